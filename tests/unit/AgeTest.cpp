#include "dsp/AgeProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace
{
template <typename Processor>
void runBlocks (Processor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                            (size_t) start, (size_t) n);
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

juce::dsp::ProcessSpec spec (double rate, int channels = 2, int block = 512)
{
    return { rate, (juce::uint32) block, (juce::uint32) channels };
}

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

// An age stage with its amounts set before preparation, as its owners do.
std::unique_ptr<AgeProcessor> makeStage (float age, float master, double rate = 48000.0, int channels = 2)
{
    auto stage = std::make_unique<AgeProcessor>();
    stage->setRandomSeed (1);
    stage->setAgeLevel (age);
    stage->setMasterLevel (master);
    stage->prepare (spec (rate, channels, 4096));
    return stage;
}
} // namespace

// Age at 0, or master level at 0: rumble, drift, jitter and tape are skipped and the shelf is
// flat, so the audio comes out as it went in (to the shelf's rounding).
TEST (Age, AmountZeroLeavesAudioUntouched)
{
    const struct { float age, master; } cases[] { { 0.0f, 1.0f }, { 0.55f, 0.0f } };
    for (const auto& c : cases)
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.age) + " × " + juce::String (c.master) + ", " + juce::String (channels) + " ch");
            auto stage = makeStage (c.age, c.master, 48000.0, channels);
            const auto input = TestSignals::noise (channels, 48000, 0.5f, 1);
            auto out = input;
            runBlocks (*stage, out, 512);
            EXPECT_LT (TestSignals::maxDifference (out, input), 1.0e-5f);
        }
}

// The rumble swells with the signal's envelope and the other effects multiply, so silence stays
// silent at any amount.
TEST (Age, SilenceInGivesSilenceOut)
{
    for (const auto amount : { 0.3f, 1.0f })
    {
        SCOPED_TRACE (amount);
        auto stage = makeStage (amount, 1.0f);
        juce::AudioBuffer<float> out (2, 96000);
        out.clear();
        runBlocks (*stage, out, 512);
        EXPECT_EQ (TestSignals::peak (out), 0.0f);
    }
}

TEST (Age, FullAmountCutsTheTrebleAndKeepsTheBass)
{
    auto stage = makeStage (1.0f, 1.0f);
    const auto level = [&] (double hz) {
        auto tone = TestSignals::sine (2, 48000, hz, 48000.0, 0.5f);
        const auto in = TestSignals::rms (tone, 0, 24000);
        runBlocks (*stage, tone, 512);
        return juce::Decibels::gainToDecibels (TestSignals::rms (tone, 0, 24000) / in);
    };
    // The shelf gives −16 dB up high; the random drift may add ±2 dB on top.
    EXPECT_NEAR (level (16000.0), -16.0f, 3.0f);
    EXPECT_NEAR (level (200.0), 0.0f, 2.5f);
}

// The jitter gain never leaves 0.98 … 1.02, however loud the signal, and uses that range.
TEST (Age, JitterStaysWithinTwoPercent)
{
    for (const auto level : { 0.001f, 1.0f, 1.0e4f })
    {
        SCOPED_TRACE (level);
        EnvelopeJitterProcessor jitter;
        jitter.setRandomSeed (2);
        jitter.prepare (spec (8000.0));
        jitter.amount = 1.0f;
        auto out = constant (2, 8000 * 10, level);
        runBlocks (jitter, out, 256);
        const auto range = out.findMinMax (0, 0, out.getNumSamples());
        EXPECT_GE (range.getStart() / level, 0.98f - 1.0e-6f);
        EXPECT_LE (range.getEnd() / level, 1.02f + 1.0e-6f);
        if (level >= 1.0e4f)
        {
            EXPECT_GT (range.getLength() / level, 0.03f);
        }
    }
}

// The random gain drift takes the whole-number part of the amount: nothing just below full age,
// up to ±2 dB at full age, a new gain for each block.
TEST (Age, RandomGainDriftsOnlyAtFullAmount)
{
    for (const auto amount : { 0.999f, 1.0f })
    {
        auto stage = makeStage (amount, 1.0f);
        auto block = constant (2, 64, 0.5f);
        runBlocks (*stage, block, 64);
        EXPECT_EQ (stage->randomGainVariation.amount, amount < 1.0f ? 0.0f : 1.0f) << amount;
    }

    RandomGainVariationProcessor drift;
    drift.setRandomSeed (3);
    drift.prepare (spec (8000.0));
    drift.amount = 1.0f;
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 4000; ++i)
    {
        auto block = constant (2, 64, 1.0f);
        runBlocks (drift, block, 64);
        EXPECT_EQ (block.getSample (0, 0), block.getSample (1, 63));
        const auto dB = juce::Decibels::gainToDecibels (block.getSample (0, 0));
        lowest = juce::jmin (lowest, dB);
        highest = juce::jmax (highest, dB);
    }
    EXPECT_GE (lowest, -2.0f - 1.0e-4f);
    EXPECT_LE (highest, 2.0f + 1.0e-4f);
    EXPECT_GT (highest - lowest, 1.0f);

    drift.amount = 0.0f;
    auto untouched = constant (2, 64, 0.5f);
    runBlocks (drift, untouched, 64);
    EXPECT_EQ (untouched.getSample (0, 10), 0.5f);
}

// Rumble: low noise (45–90 Hz) at most 0.2 × 1.3 × level, swelling with the signal.
TEST (Age, RumbleIsLowAndFollowsTheSignal)
{
    LowRumbleProcessor rumble;
    rumble.setRandomSeed (4);
    rumble.prepare (spec (48000.0));
    rumble.level = 1.0f;

    auto quiet = constant (2, 48000, 0.0f);
    runBlocks (rumble, quiet, 512);
    EXPECT_EQ (TestSignals::peak (quiet), 0.0f);

    auto loud = constant (2, 48000 * 4, 1.0f);
    runBlocks (rumble, loud, 512);
    double energy = 0.0, slope = 0.0;
    float largest = 0.0f;
    for (int i = 48000; i < loud.getNumSamples(); ++i)
    {
        const auto r = loud.getSample (0, i) - 1.0f;
        const auto previous = loud.getSample (0, i - 1) - 1.0f;
        energy += (double) r * r;
        slope += (double) (r - previous) * (r - previous);
        largest = juce::jmax (largest, std::abs (r));
        ASSERT_EQ (loud.getSample (0, i), loud.getSample (1, i));
    }
    EXPECT_GT (energy, 1.0e-6 * 48000);
    EXPECT_LT (largest, 0.26f);
    EXPECT_LT (std::sqrt (slope / energy), 0.05); // a 90 Hz band changes little per sample
}

// The amounts may come from any thread; the audio thread takes them up at its next block and
// glides there over 50 ms. Before preparation a new amount holds at once.
TEST (Age, AmountsArriveFromAnyThreadAndGlide)
{
    AgeProcessor stage;
    stage.setAgeLevel (0.8f);
    stage.prepare (spec (48000.0));
    EXPECT_EQ (stage.ageLevel.getCurrentValue(), 0.8f);

    std::thread other ([&] {
        stage.setAgeLevel (0.2f);
        stage.setMasterLevel (0.5f);
    });
    other.join();
    EXPECT_EQ (stage.ageLevel.getTargetValue(), 0.2f);
    EXPECT_EQ (stage.masterLevel.getTargetValue(), 0.5f);

    auto block = TestSignals::noise (2, 1200, 0.1f); // 25 ms
    runBlocks (stage, block, 1200);
    EXPECT_NEAR (stage.ageLevel.getCurrentValue(), 0.5f, 1.0e-4f);
    EXPECT_NEAR (stage.masterLevel.getCurrentValue(), 0.75f, 1.0e-4f);
    runBlocks (stage, block, 1200);
    EXPECT_EQ (stage.ageLevel.getCurrentValue(), 0.2f);
    EXPECT_EQ (stage.masterLevel.getCurrentValue(), 0.5f);
}

TEST (Age, BadInputRatesAndBlockSizesGiveFiniteOutput)
{
    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 17, 4096 })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " ch, blocks of "
                              + juce::String (blockSize));
                auto stage = makeStage (1.0f, 1.0f, rate, channels);
                auto out = TestSignals::noise (channels, 16384, 0.5f, 2);
                out.setSample (0, 20, std::numeric_limits<float>::quiet_NaN());
                out.setSample (channels - 1, 3000, std::numeric_limits<float>::infinity());
                out.setSample (0, 6000, 1.0e30f);
                runBlocks (*stage, out, blockSize);
                juce::dsp::AudioBlock<float> empty (out.getArrayOfWritePointers(), (size_t) channels, 0);
                stage->process (juce::dsp::ProcessContextReplacing<float> (empty));
                EXPECT_TRUE (TestSignals::allFinite (out));

                // Nothing was left poisoned: ordinary audio afterwards comes out ordinary, not
                // silenced or flooded by a follower stuck at NaN.
                auto after = TestSignals::sine (channels, 8192, 100.0, rate, 0.5f);
                runBlocks (*stage, after, blockSize);
                EXPECT_TRUE (TestSignals::allFinite (after));
                EXPECT_LT (TestSignals::peak (after), 1.0f);
                EXPECT_GT (TestSignals::rms (after, 0, 4096), 0.25f);
            }
}

TEST (Age, ProcessesWithoutAllocatingWhileAmountsMove)
{
    auto stage = makeStage (1.0f, 1.0f);
    auto buffer = TestSignals::noise (2, 512, 0.5f, 4);
    juce::Random random (6);
    for (int block = 0; block < 400; ++block)
    {
        AllocationCounter::Scope counter;
        stage->setAgeLevel (block % 50 < 10 ? 1.0f : random.nextFloat());
        stage->setMasterLevel (block % 50 < 10 ? 1.0f : random.nextFloat());
        stage->tapeSaturation.active = block % 30 < 15;
        runBlocks (*stage, buffer, block % 7 == 0 ? 17 : 512);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// The stage steps juce::Random's sequence and BallisticsFilter's peak follower inline; both must
// give exactly what the JUCE classes give. The last seed makes the generator's next output
// round up to 1, which nextFloat turns into the largest float below 1.
TEST (Age, InlineRandomAndFollowerMatchJuce)
{
    // The seed whose successor has all of the 32 bits nextFloat uses set.
    const auto seedBeforeTopOutput = []
    {
        constexpr juce::uint64 multiplier = 0x5deece66dULL, mask = 0xffffffffffffULL;
        auto inverse = multiplier; // Newton's iteration for the inverse modulo 2^64
        for (int i = 0; i < 6; ++i)
            inverse *= 2 - multiplier * inverse;
        const juce::uint64 target = 0xffffffffULL << 16;
        return (juce::int64) (((target - 11) * inverse) & mask);
    }();

    for (const juce::int64 seed : { (juce::int64) 0, (juce::int64) 1, (juce::int64) 123456789, (juce::int64) 0xffffffffffff,
                                    seedBeforeTopOutput })
    {
        juce::Random reference (seed), stepped (seed);
        {
            RandomRun run (stepped);
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (run.nextFloat(), reference.nextFloat()) << "seed " << seed << ", draw " << i;
        }
        EXPECT_EQ (stepped.getSeed(), reference.getSeed());
    }
    {
        juce::Random random (seedBeforeTopOutput);
        RandomRun run (random);
        EXPECT_EQ (run.nextFloat(), 1.0f - std::numeric_limits<float>::epsilon());
    }

    const struct { double rate; float attack, release; } followers[] {
        { 48000.0, 5.0f, 80.0f }, { 44100.0, 10.0f, 300.0f }, { 8000.0, 1.0f, 100.0f }, { 192000.0, 0.0f, 50.0f },
    };
    for (const auto& f : followers)
    {
        juce::dsp::BallisticsFilter<float> reference;
        reference.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
        reference.prepare ({ f.rate, 512, 1 });
        reference.setAttackTime (f.attack);
        reference.setReleaseTime (f.release);
        PeakFollower follower;
        follower.prepare (f.rate, f.attack, f.release);

        juce::Random random (5);
        for (int i = 0; i < 20000; ++i)
        {
            // Bursts and silences, so both the attack and the release are taken.
            const auto x = (i / 500) % 2 == 0 ? 4.0f * random.nextFloat() - 2.0f : 0.0f;
            ASSERT_EQ (follower.process (x), reference.processSample (0, x)) << f.rate << " Hz, sample " << i;
        }
    }
}

// The stage runs rumble, drift and jitter frame by frame in one pass, with the common channel
// counts fixed at compile time; it must give exactly what the stages give run over the block
// one after another, for any channel count, with and without the drift, through bad samples.
TEST (Age, OnePassMatchesTheStagesRunInTurn)
{
    for (const auto channels : { 1, 2, 3 })
        for (const auto amount : { 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (channels) + " ch, amount " + juce::String (amount));
            AgeProcessor fused, stages;
            for (auto* stage : { &fused, &stages })
            {
                stage->lowRumble.random.setSeed (11);
                stage->envelopeJitter.random.setSeed (12);
                stage->randomGainVariation.random.setSeed (13);
                stage->setAgeLevel (amount);
                stage->setMasterLevel (1.0f);
                stage->prepare (spec (48000.0, channels, 512));
            }

            auto input = TestSignals::noise (channels, 48000, 0.5f, 3);
            input.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
            input.setSample (channels - 1, 20000, std::numeric_limits<float>::infinity());
            input.setSample (0, 30000, 3.0e38f);

            auto out = input;
            runBlocks (fused, out, 500);

            auto expected = input;
            for (int start = 0; start < expected.getNumSamples(); start += 500)
            {
                juce::dsp::AudioBlock<float> block (expected.getArrayOfWritePointers(), (size_t) channels,
                                                    (size_t) start, (size_t) juce::jmin (500, expected.getNumSamples() - start));
                for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
                    for (size_t i = 0; i < block.getNumSamples(); ++i)
                        if (! std::isfinite (block.getSample ((int) ch, (int) i)))
                            block.setSample ((int) ch, (int) i, 0.0f);

                const juce::dsp::ProcessContextReplacing<float> context (block);
                stages.lowRumble.level = amount;
                stages.randomGainVariation.amount = (float) (int) amount;
                stages.envelopeJitter.amount = amount;
                stages.lowRumble.process (context);
                stages.randomGainVariation.process (context);
                stages.envelopeJitter.process (context);
                stages.equaliser.setHighShelfFilterGain (-16.0f * amount);
                stages.equaliser.process (context);
            }

            int mismatches = 0;
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    mismatches += out.getSample (ch, i) != expected.getSample (ch, i);
            EXPECT_EQ (mismatches, 0);
            EXPECT_GT (TestSignals::maxDifference (out, input), 0.0f);
        }
}
