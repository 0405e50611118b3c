#include "dsp/ResamplingProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <set>

namespace
{
namespace ids = ResamplingIDs;

struct ResamplingRig
{
    explicit ResamplingRig (double rate = 48000.0, int block = 512, int channels = 2) : blockSize (block)
    {
        processor.crusher.setRandomSeed (8);
        processor.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
    }

    void set (const juce::String& id, float value) { processor.parameterChanged (id, value); }

    void run (juce::AudioBuffer<float>& buffer)
    {
        for (int offset = 0; offset < buffer.getNumSamples(); offset += blockSize)
        {
            auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (
                (size_t) offset, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - offset));
            processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    ResamplingProcessor processor;
    int blockSize;
};

// The crusher's settings as the processor derives them from its parameters at master level 1.
ResamplingCrusher::Settings settingsFor (float modeValue, float downsample, float bitCrush, float smooth = 0.0f)
{
    ResamplingProcessor p;
    p.parameterChanged (ids::mode, modeValue);
    p.parameterChanged (ids::downsample, downsample);
    p.parameterChanged (ids::bitCrush, bitCrush);
    p.parameterChanged (ids::smooth, smooth);

    ResamplingCrusher::Settings s;
    s.mode = p.mode.load();
    s.degrade = p.effectiveDegradeFactor.load();
    s.crush = p.effectiveCrushFactor.load();
    s.smoothing = p.effectiveSmoothing.load();
    s.outputGain = p.outputGain.load();
    return s;
}

juce::AudioBuffer<float> crush (ResamplingCrusher& crusher, const ResamplingCrusher::Settings& settings,
                                juce::AudioBuffer<float> buffer)
{
    crusher.process (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples(), settings);
    return buffer;
}
} // namespace

// Every output sample lies on the quantiser's grid: multiples of quantum x (1 - quantum), times
// the output gain, in the linear form; the same grid seen through the mu-law compander in the
// companded form (up to its one-unit dither).
TEST (Resampling, OutputLevelsLieOnTheGridOfTheSetCrush)
{
    for (const auto modeValue : { 1.0f, 0.0f })
        for (const auto bitCrush : { 100.0f, 75.0f, 50.0f, 25.0f })
        {
            SCOPED_TRACE (testing::Message() << "mode " << modeValue << " crush " << bitCrush);
            const auto settings = settingsFor (modeValue, 0.0f, bitCrush);
            ResamplingCrusher crusher;
            // Long enough for the quantum to settle on its target, (crush / 100)^3 / 3; it glides
            // there in single precision, so the grid is taken from where it settled.
            crush (crusher, settings, TestSignals::sine (2, 30000, 110.0, 48000.0, 0.9f));
            EXPECT_NEAR (crusher.quantum, std::pow (bitCrush / 100.0f, 3.0f) / 3.0f, 1.0e-3f * crusher.quantum);
            const auto levelStep = crusher.quantum * (1.0f - crusher.quantum);
            const auto out = crush (crusher, settings, TestSignals::sine (2, 4800, 110.0, 48000.0, 0.9f));

            std::set<long> levels;
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                auto y = out.getSample (0, i);
                if (modeValue == 0.0f)
                    y = std::copysign (ResamplingCrusher::compandingConstant * std::log (1.0f + 255.0f * std::abs (y)), y);
                else
                    y /= settings.outputGain;
                const auto steps = y / levelStep;
                ASSERT_NEAR (steps, std::round (steps), 2.0e-3) << i << " " << out.getSample (0, i);
                levels.insert (std::lround (steps));
            }
            EXPECT_LE ((float) levels.size(), 2.0f / levelStep + 2.0f);
            EXPECT_GE (levels.size(), 2u);
        }
}

// The hold takes a new value at the rate the degrade amount sets: (degrade factor)^3 of the
// sample rate, never below one value in 2000 samples. Each new value shows as one blended
// sample and then a plateau, so plateaus are counted; at no degrade every sample is new.
TEST (Resampling, HeldSamplesFollowTheDownsampleFactor)
{
    struct Case
    {
        float downsample;
        double newValuesPerSample;
    };
    for (const auto c : { Case { 0.0f, 1.0 }, Case { -50.0f, 0.125 + 0.0005 }, Case { -70.0f, 0.027 + 0.0005 },
                          Case { -80.0f, 0.008 + 0.0005 }, Case { -100.0f, 0.0005 } })
    {
        SCOPED_TRACE (c.downsample);
        const auto settings = settingsFor (1.0f, c.downsample, 0.0f);
        ResamplingCrusher crusher;
        crush (crusher, settings, TestSignals::noise (2, 20000));

        const int length = 400000;
        const auto out = crush (crusher, settings, TestSignals::noise (2, length, 0.5f, 9));

        // The one-pole smoother may settle on a value in two steps one unit apart.
        auto differs = [&] (int i) { return std::abs (out.getSample (0, i) - out.getSample (0, i - 1)) > 1.0e-6f; };
        int changes = 0, plateaus = 0;
        for (int i = 2; i < length; ++i)
        {
            changes += differs (i) ? 1 : 0;
            plateaus += ! differs (i) && differs (i - 1) ? 1 : 0;
        }

        const auto measured = c.newValuesPerSample == 1.0 ? (double) changes / length : (double) plateaus / length;
        EXPECT_NEAR (measured, c.newValuesPerSample, c.newValuesPerSample * 0.03);
    }
}

TEST (Resampling, BypassLeavesTheBlockUntouched)
{
    ResamplingRig rig;
    rig.set (ids::bitCrush, 80.0f);
    rig.set (ids::bypass, 1.0f);
    const auto input = TestSignals::noise (2, 4096);
    auto out = input;
    rig.run (out);
    EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
}

// At master level 0 nothing is degraded and the crossover sums to an all-pass: the level of
// every frequency comes through.
TEST (Resampling, MasterLevelZeroPassesEveryFrequencyAtItsLevel)
{
    for (const auto frequency : { 50.0, 1000.0, 8000.0 })
    {
        SCOPED_TRACE (frequency);
        ResamplingRig rig;
        rig.set (ids::downsample, -90.0f);
        rig.set (ids::bitCrush, 90.0f);
        rig.set (ids::lowCutoff, 500.0f);
        rig.set (ids::highCutoff, 4000.0f);
        rig.processor.masterLevel = 0.0f;
        rig.processor.applyAll();
        rig.processor.prepare ({ 48000.0, 512, 2 });

        auto out = TestSignals::sine (2, 48000, frequency, 48000.0, 0.5f);
        rig.run (out);
        EXPECT_NEAR (TestSignals::rms (out, 0, 24000), 0.5f / std::sqrt (2.0f), 0.01f);
        EXPECT_NEAR (TestSignals::rms (out, 1, 24000), 0.5f / std::sqrt (2.0f), 0.01f);
    }
}

// Only the band between the cut-offs is degraded: a tone below the low cut passes at its level
// while the same tone inside the band is crushed.
TEST (Resampling, OnlyTheMiddleBandIsDegraded)
{
    struct Case
    {
        double frequency;
        bool degraded;
    };
    for (const auto c : { Case { 100.0, false }, Case { 2000.0, true }, Case { 15000.0, false } })
    {
        SCOPED_TRACE (c.frequency);
        ResamplingRig rig;
        rig.set (ids::mode, 1.0f);
        rig.set (ids::bitCrush, 100.0f);
        rig.set (ids::downsample, -95.0f);
        rig.set (ids::lowCutoff, 1000.0f);
        rig.set (ids::highCutoff, 5000.0f);
        rig.processor.prepare ({ 48000.0, 512, 2 });

        auto out = TestSignals::sine (2, 96000, c.frequency, 48000.0, 0.5f);
        rig.run (out);
        const auto level = TestSignals::rms (out, 0, 48000);
        if (c.degraded)
            EXPECT_LT (level, 0.2f);
        else
            EXPECT_NEAR (level, 0.5f / std::sqrt (2.0f), 0.02f);
    }
}

TEST (Resampling, CutoffChangesGlideOverFiftyMilliseconds)
{
    ResamplingRig rig (48000.0, 480);
    rig.set (ids::lowCutoff, 20.0f);
    auto buffer = TestSignals::noise (2, 480);
    rig.run (buffer);

    rig.set (ids::lowCutoff, 2020.0f);
    rig.run (buffer); // 10 ms
    EXPECT_NEAR (rig.processor.lowCutRamp.getCurrentValue(), 20.0f + 2000.0f * 0.2f, 1.0f);
    for (int i = 0; i < 4; ++i)
        rig.run (buffer);
    EXPECT_FLOAT_EQ (rig.processor.lowCutRamp.getCurrentValue(), 2020.0f);
}

// The cut-off range reaches 20 kHz; at host rates up to 40 kHz that is at or above Nyquist.
// Every rate and block size, with both forms, gives finite output at a sane level, and a burst
// of non-finite or huge samples does not break the filters for the samples after it.
TEST (Resampling, OutputStaysFiniteAcrossRatesBlockSizesAndBadInput)
{
    for (const auto rate : { 22050.0, 32000.0, 40000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto modeValue : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " mode " << modeValue);
            ResamplingRig rig (rate, 512);
            rig.set (ids::mode, modeValue);
            rig.set (ids::lowCutoff, 20000.0f);
            rig.set (ids::highCutoff, 20000.0f);
            rig.processor.prepare ({ rate, 512, 2 });

            for (const auto size : { 0, 1, 17, 512, 4096, 1000 })
            {
                auto buffer = TestSignals::sine (2, size, 440.0, rate);
                if (size >= 17)
                {
                    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
                    buffer.setSample (1, 5, -std::numeric_limits<float>::infinity());
                    buffer.setSample (0, 9, 1.0e30f);
                }
                juce::dsp::AudioBlock<float> block (buffer);
                rig.processor.process (juce::dsp::ProcessContextReplacing<float> (block));
                ASSERT_TRUE (TestSignals::allFinite (buffer)) << size;
            }

            auto clean = TestSignals::sine (2, (int) rate, 440.0, rate, 0.5f);
            rig.run (clean);
            ASSERT_TRUE (TestSignals::allFinite (clean));
            const auto level = TestSignals::rms (clean, 0, (int) rate / 2);
            EXPECT_GT (level, 0.05f);
            EXPECT_LT (level, 1.0f);
        }
}

// On a mono block both lanes run on channel 0 and nothing beyond it is touched.
TEST (Resampling, MonoBlocksTouchOnlyTheirChannel)
{
    for (const auto preparedChannels : { 1, 2 })
    {
        SCOPED_TRACE (preparedChannels);
        ResamplingRig rig (48000.0, 512, preparedChannels);
        rig.set (ids::bitCrush, 60.0f);

        auto buffer = TestSignals::sine (2, 48000, 1000.0, 48000.0, 0.5f);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (1, i, 7.0f);

        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            auto mono = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, 1).getSubBlock (
                (size_t) start, (size_t) juce::jmin (512, buffer.getNumSamples() - start));
            rig.processor.process (juce::dsp::ProcessContextReplacing<float> (mono));
        }

        EXPECT_TRUE (TestSignals::allFinite (buffer));
        EXPECT_EQ (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 7.0f);
        EXPECT_EQ (buffer.getRMSLevel (1, 0, buffer.getNumSamples()), 7.0f);
        EXPECT_GT (TestSignals::rms (buffer, 0, 24000), 0.1f);
    }
}

TEST (Resampling, ProcessingNeverAllocates)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    ResamplingRig rig (48000.0, 512);
    auto buffer = TestSignals::noise (2, 512);
    juce::Random random (5);

    for (int block = 0; block < 300; ++block)
    {
        AllocationCounter::Scope counter;
        rig.set (ids::mode, block / 17 % 2 == 0 ? 0.0f : 1.0f);
        rig.set (ids::downsample, -100.0f * random.nextFloat());
        rig.set (ids::bitCrush, 100.0f * random.nextFloat());
        rig.set (ids::smooth, 100.0f * random.nextFloat());
        rig.set (ids::lowCutoff, 20.0f + 19980.0f * random.nextFloat());
        rig.set (ids::highCutoff, 20.0f + 19980.0f * random.nextFloat());
        rig.set (ids::bypass, block % 40 < 3 ? 1.0f : 0.0f);
        rig.processor.masterLevel = random.nextFloat();
        rig.processor.applyAll();
        const auto size = block % 9 == 0 ? 17 : 512;
        auto sub = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) size);
        rig.processor.process (juce::dsp::ProcessContextReplacing<float> (sub));
        ASSERT_EQ (counter.allocations(), 0u) << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// In the whole plug-in the module takes its parameters and the master level from the host.
TEST (Resampling, FollowsItsParametersAndTheMasterLevelInTheMainChain)
{
    ProcessorHarness h (44100.0, 512);
    auto& r = h.processor->resamplingChoice.dsp;
    h.set ("resampleDownsample", -50.0f);
    h.set ("resampleBitCrush", 40.0f);
    h.set ("mainLevel", 1.0f);
    EXPECT_NEAR (r.effectiveDegradeFactor.load(), 0.5f, 1e-6f);
    EXPECT_NEAR (r.effectiveCrushFactor.load(), 0.6f, 1e-6f);

    h.set ("mainLevel", 0.5f);
    EXPECT_NEAR (r.effectiveDegradeFactor.load(), 0.75f, 1e-6f);
    EXPECT_NEAR (r.effectiveCrushFactor.load(), 0.8f, 1e-6f);

    // The cut-offs open towards 20 Hz - 20 kHz as the master level falls.
    h.set ("resampleHighCutoff", 5000.0f);
    auto buffer = TestSignals::sine (2, 512, 1000.0, 44100.0);
    h.process (buffer);
    EXPECT_TRUE (TestSignals::allFinite (buffer));
    EXPECT_NEAR (r.highCutRamp.getTargetValue(), 10000.0f, 1.0f);
}

namespace
{
// The slot as it ran before its crossover moved to our Linkwitz-Riley filter: JUCE's filter,
// sample by sample, the three sections interleaved. Shares the crusher code, whose starting
// state is copied from the slot under test.
struct JuceCrossoverSlot
{
    JuceCrossoverSlot (const ResamplingProcessor& slot, double rate, int block, int channels)
        : crusher (slot.crusher), sampleRate (rate), maxBlockSize (block)
    {
        lowSplit.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        lowBand.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
        highSplit.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
        for (auto* f : { &lowSplit, &lowBand, &highSplit })
            f->prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        for (auto& b : bands)
            b.setSize (channels, block);
        const auto steps = (int) std::floor (rate * 0.05);
        lowRamp.reset (steps);
        highRamp.reset (steps);
        lowRamp.setCurrentAndTargetValue (slot.lowTarget.load());
        highRamp.setCurrentAndTargetValue (slot.highTarget.load());
        setCutoffs (lowRamp.getCurrentValue(), highRamp.getCurrentValue());
    }

    void setCutoffs (float low, float high)
    {
        const auto ceiling = (float) juce::jmax (1.0, sampleRate * ResamplingProcessor::maxCutoffRatio);
        const auto floor = juce::jmin (20.0f, ceiling);
        low = juce::jlimit (floor, ceiling, low);
        high = juce::jlimit (floor, ceiling, high);
        if (low != appliedLow)
            lowSplit.setCutoffFrequency (appliedLow = low);
        if (high != appliedHigh)
        {
            appliedHigh = high;
            lowBand.setCutoffFrequency (high);
            highSplit.setCutoffFrequency (high);
        }
    }

    void process (juce::dsp::AudioBlock<float> block, const ResamplingProcessor& slot)
    {
        if (slot.lowTarget.load() != lowRamp.getTargetValue())
            lowRamp.setTargetValue (slot.lowTarget.load());
        if (slot.highTarget.load() != highRamp.getTargetValue())
            highRamp.setTargetValue (slot.highTarget.load());

        for (size_t start = 0; start < block.getNumSamples(); start += (size_t) maxBlockSize)
        {
            const auto n = (int) juce::jmin ((size_t) maxBlockSize, block.getNumSamples() - start);
            const auto channels = (int) block.getNumChannels();
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const auto x = block.getSample (ch, (int) start + i);
                    bands[0].setSample (ch, i, std::isfinite (x) ? juce::jlimit (-1000.0f, 1000.0f, x) : 0.0f);
                }

            lowRamp.skip (n);
            highRamp.skip (n);
            setCutoffs (lowRamp.getCurrentValue(), highRamp.getCurrentValue());

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    float below = 0.0f, above = 0.0f, mid = 0.0f, high = 0.0f;
                    lowSplit.processSample (ch, bands[0].getSample (ch, i), below, above);
                    bands[0].setSample (ch, i, lowBand.processSample (ch, below));
                    highSplit.processSample (ch, above, mid, high);
                    bands[1].setSample (ch, i, mid);
                    bands[2].setSample (ch, i, high);
                }

            ResamplingCrusher::Settings s;
            s.mode = slot.mode.load();
            s.degrade = slot.effectiveDegradeFactor.load();
            s.crush = slot.effectiveCrushFactor.load();
            s.smoothing = slot.effectiveSmoothing.load();
            s.outputGain = slot.outputGain.load();
            crusher.process (bands[1].getWritePointer (0), bands[1].getWritePointer (channels > 1 ? 1 : 0), n, s);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    block.setSample (ch, (int) start + i,
                                     bands[0].getSample (ch, i) + bands[1].getSample (ch, i) + bands[2].getSample (ch, i));
        }
    }

    ResamplingCrusher crusher;
    juce::dsp::LinkwitzRileyFilter<float> lowSplit, lowBand, highSplit;
    std::array<juce::AudioBuffer<float>, 3> bands;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> lowRamp, highRamp;
    double sampleRate;
    int maxBlockSize;
    float appliedLow = -1.0f, appliedHigh = -1.0f;
};
} // namespace

// The crossover's filter is an implementation choice: against JUCE's filter run sample by
// sample, every output sample is the same float, with the cut-offs gliding and jumping, both
// forms, mono and stereo, blocks shorter and longer than the prepared size, low and high rates
// (where the cut-offs are clamped below Nyquist) and bad input samples.
TEST (Resampling, OutputIsBitIdenticalToJuceCrossoverWithMovingCutoffs)
{
    struct Case { double rate; int prepared; int channels; };
    for (const auto c : { Case { 48000.0, 512, 2 }, Case { 44100.0, 256, 1 }, Case { 22050.0, 128, 2 },
                          Case { 96000.0, 333, 2 } })
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.channels << " channels, block " << c.prepared);
        ResamplingProcessor slot;
        slot.parameterChanged (ids::lowCutoff, 150.0f);
        slot.parameterChanged (ids::highCutoff, 6000.0f);
        slot.parameterChanged (ids::bitCrush, 55.0f);
        slot.parameterChanged (ids::downsample, -40.0f);
        slot.parameterChanged (ids::smooth, 30.0f);
        slot.prepare ({ c.rate, (juce::uint32) c.prepared, (juce::uint32) c.channels });
        JuceCrossoverSlot reference (slot, c.rate, c.prepared, c.channels);

        auto input = TestSignals::noise (c.channels, (int) c.rate * 2, 0.7f, 11);
        input.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
        input.setSample (c.channels - 1, 2000, 5.0e4f);
        auto expected = input;
        juce::Random random (3);
        const int sizes[] { 1, 17, c.prepared, 2 * c.prepared + 5, 64 };

        for (int start = 0, blockIndex = 0; start < input.getNumSamples(); ++blockIndex)
        {
            if (blockIndex % 7 == 3)
                slot.parameterChanged (ids::lowCutoff, 20.0f + 3000.0f * random.nextFloat());
            if (blockIndex % 5 == 1)
                slot.parameterChanged (ids::highCutoff, 1000.0f + 19000.0f * random.nextFloat());
            if (blockIndex % 41 == 20)
                slot.parameterChanged (ids::mode, blockIndex % 2 == 0 ? 1.0f : 0.0f);

            const auto n = juce::jmin (sizes[blockIndex % 5], input.getNumSamples() - start);
            auto actualBlock = juce::dsp::AudioBlock<float> (input).getSubBlock ((size_t) start, (size_t) n);
            auto expectedBlock = juce::dsp::AudioBlock<float> (expected).getSubBlock ((size_t) start, (size_t) n);
            slot.process (juce::dsp::ProcessContextReplacing<float> (actualBlock));
            reference.process (expectedBlock, slot);
            start += n;
        }

        ASSERT_GT (TestSignals::rms (expected, 0), 0.05f);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (std::bit_cast<std::uint32_t> (input.getSample (ch, i)),
                           std::bit_cast<std::uint32_t> (expected.getSample (ch, i)))
                    << "channel " << ch << " sample " << i << ": " << input.getSample (ch, i) << " vs "
                    << expected.getSample (ch, i);
    }
}

// The companded form's dither runs both lanes at once where the processor has vector registers;
// each lane's random word must still step by its own xorshift, and each output be, bit for bit,
// the lane's state plus that word scaled to one unit in the state's last place, in double. Silence and subnormal input reach the
// states whose exponent needs frexp.
TEST (Resampling, CompandedDitherIsTheScaledRandomWordOfEachLane)
{
    const auto settings = settingsFor (0.0f, 0.0f, 0.0f);
    const struct { const char* name; std::function<float (int, int)> signal; } inputs[] {
        { "sine", [] (int i, int ch) { return 0.5f * std::sin (0.01f * (float) (i + 7 * ch)); } },
        { "silence", [] (int, int) { return 0.0f; } },
        { "subnormal", [] (int i, int ch) { return (i + ch) % 3 == 0 ? 1.0e-39f : -2.0e-40f; } },
        { "full scale", [] (int i, int ch) { return (i + ch) % 2 == 0 ? 1.0f : -1.0f; } },
    };

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.name);
        ResamplingCrusher crusher;
        crusher.lanes[0].randomState = 0x12345678u;
        crusher.lanes[1].randomState = 0x9abcdef0u;

        int mismatches = 0;
        for (int i = 0; i < 3000; ++i)
        {
            std::uint32_t words[2] { crusher.lanes[0].randomState, crusher.lanes[1].randomState };
            for (auto& word : words)
            {
                word ^= word << 13;
                word ^= word >> 17;
                word ^= word << 5;
            }

            float frame[2] { input.signal (i, 0), input.signal (i, 1) };
            crusher.process (&frame[0], &frame[1], 1, settings);
            for (size_t l = 0; l < 2; ++l)
            {
                mismatches += crusher.lanes[l].randomState != words[l];
                const auto state = crusher.lanes[l].smoothingState;
                const auto centred = (float) crusher.lanes[l].randomState - 2147483648.0f;
                int exponent = 0;
                std::frexp (state, &exponent);
                const auto expected = (float) ((double) state + std::ldexp (1.0, exponent + 62) * (double) centred * 5.5e-36)
                                      * settings.outputGain;
                mismatches += std::bit_cast<std::uint32_t> (frame[l]) != std::bit_cast<std::uint32_t> (expected);
            }
        }
        EXPECT_EQ (mismatches, 0);
    }
}
