#include "dsp/SampleGuard.h"
#include "dsp/ZUVCompressor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using TestSignals::processInBlocks;

struct CompressorSetup
{
    int model;
    float limit; // "compressorGainReductionLimit", 0..100 (beyond 100 only owners reach)
    float master;
    bool autoMakeup;
    float makeupDb = 0.0f;
};

// Set up the way the main chain sets up its compressor: limit, model and master level from the
// parameters, then the −35 dB threshold and the automatic make-up.
std::unique_ptr<ZUVCompressor> makeCompressor (const CompressorSetup& s, double sampleRate = 48000.0,
                                               juce::uint32 channels = 2)
{
    auto c = std::make_unique<ZUVCompressor>();
    c->parameterChanged ("compressorGainReductionLimit", s.limit);
    c->setCompressorModel (s.model);
    c->masterLevel = s.master;
    c->threshold = -35.0f;
    c->autoMakeup = s.autoMakeup;
    c->parameterChanged ("compressorMakeup", s.makeupDb);
    c->prepare ({ sampleRate, 512, channels });
    return c;
}

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

float decibels (float ratio) { return juce::Decibels::gainToDecibels (ratio, -200.0f); }

// The ducking owners' set-up: the reverb's ducker, keyed from a side chain, model 0 as built.
std::unique_ptr<ZUVCompressor> makeDucker (double sampleRate = 48000.0)
{
    auto c = std::make_unique<ZUVCompressor>();
    c->threshold = -40.0f;
    c->setRatio (10.0f);
    c->setAttackTime (0.02f);
    c->setReleaseTime (0.25f);
    c->useSideChain = true;
    c->range = -20.0f;
    c->applyAll();
    c->prepare ({ sampleRate, 512, 2 });
    return c;
}
} // namespace

// Steady-state gain on a constant or a 1 kHz input. Expected figures follow the gain computer
// by hand: threshold −35 dB, overshoot o, reduction S·o (hard knee) or S·(o + W)²/(2K) in the
// knee, limited to limit × master level (lifted at −40 dB or below), plus the make-up.
TEST (Compressor, SteadyStateGain)
{
    struct Case
    {
        const char* what;
        CompressorSetup setup;
        float input;       // amplitude
        double frequency;  // 0 = constant
        float expectedDb;
    };
    const Case cases[] {
        { "Glue, limit reached", { 1, 100.0f, 1.0f, true }, 0.5f, 0.0, -20.0f + 6.5625f },
        { "Glue, half limit", { 1, 50.0f, 1.0f, true }, 0.5f, 0.0, -10.0f + 5.0f },
        { "Glue, master level halves limit and make-up", { 1, 100.0f, 0.5f, true }, 0.5f, 0.0, -10.0f + 2.5f },
        { "limit 0 stops all reduction", { 1, 0.0f, 1.0f, true }, 0.5f, 0.0, 0.0f },
        { "no automatic make-up", { 1, 100.0f, 1.0f, false }, 0.5f, 0.0, -20.0f },
        { "manual make-up times master level", { 1, 100.0f, 0.5f, false, 6.0f }, 0.5f, 0.0, -10.0f + 3.0f },
        { "below threshold: make-up only", { 1, 100.0f, 1.0f, true }, 0.01f, 0.0, 6.5625f },
        { "limit beyond -40 dB is lifted", { 1, 250.0f, 1.0f, true }, 0.5f, 0.0, -0.8f * 28.9794f + 6.5625f },
        { "wide knee, inside it", { 2, 100.0f, 1.0f, false }, 0.0316228f, 0.0, -5.0f / 6.0f * 21.0f * 21.0f / 64.0f },
        { "look-ahead model, inside its knee", { 5, 100.0f, 1.0f, false }, 0.0316228f, 0.0,
          -0.9f * 17.0f * 17.0f / 48.0f },
        // Half dry, half compressed by 20 dB with 7.78 dB make-up: 20·log10(0.5 + 0.5·0.2447).
        { "NYC mixes dry and compressed", { 0, 100.0f, 1.0f, true }, 0.5f, 1000.0, -4.1197f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto compressor = makeCompressor (c.setup);
        const auto total = 24000;
        const auto measured = 4800;
        auto buffer = c.frequency > 0.0 ? TestSignals::sine (2, total, c.frequency, 48000.0, c.input)
                                        : constant (2, total, c.input);
        const auto input = buffer;
        processInBlocks (*compressor, buffer, 512);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto out = TestSignals::rms (buffer, ch, total - measured, measured);
            const auto in = TestSignals::rms (input, ch, total - measured, measured);
            EXPECT_NEAR (decibels (out / in), c.expectedDb, c.frequency > 0.0 ? 0.15f : 0.05f) << "channel " << ch;
        }
    }
}

// About 10 ms at the processing rate, the same count for the audio delay and the gain ring. The
// dry part of a mix is held back as long, so an impulse comes out once, not twice.
TEST (Compressor, LookAheadLengthAndDelay)
{
    const std::pair<double, int> cases[] { { 44100.0, 440 }, { 48000.0, 479 }, { 96000.0, 959 } };
    for (const auto& [rate, expected] : cases)
        for (const auto mixPercent : { 100.0f, 50.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, mix " << mixPercent);
            auto compressor = makeCompressor ({ 5, 0.0f, 1.0f, false }, rate);
            compressor->parameterChanged ("compressorMix", mixPercent);
            compressor->prepare ({ rate, 512, 2 });
            EXPECT_EQ (compressor->getLookAheadSamples(), expected);

            juce::AudioBuffer<float> buffer (2, 4096);
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            buffer.setSample (1, 0, 1.0f);
            processInBlocks (*compressor, buffer, 512);
            for (int ch = 0; ch < 2; ++ch)
            {
                EXPECT_NEAR (buffer.getSample (ch, expected), 1.0f, 1e-5f);
                buffer.setSample (ch, expected, 0.0f);
                EXPECT_LT (buffer.getMagnitude (ch, 0, 4096), 1e-5f) << "anything besides the delayed impulse";
            }
        }
}

// With look-ahead the reduction for a loud part begins lookAheadSamples before it reaches the
// output and falls in a straight dB line, so a quiet signal just before it is already turned
// down by the right share.
TEST (Compressor, LookAheadRampsDownBeforeTheLoudPart)
{
    auto compressor = makeCompressor ({ 5, 100.0f, 1.0f, false });
    const auto lookAhead = compressor->getLookAheadSamples();
    constexpr int loudStart = 2000;
    constexpr float quiet = 0.001f; // −60 dB: far below the threshold

    auto buffer = constant (2, 4096, quiet);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch) + loudStart, 0.5f, 4096 - loudStart);
    processInBlocks (*compressor, buffer, 512);

    for (const auto before : { 1, lookAhead / 4, lookAhead / 2, 3 * lookAhead / 4, lookAhead + 10 })
    {
        SCOPED_TRACE (before);
        const auto at = loudStart + lookAhead - before;
        const auto expected = -20.0f + 20.0f * (float) juce::jmin (before, lookAhead) / (float) lookAhead;
        EXPECT_NEAR (decibels (buffer.getSample (0, at) / quiet), expected, 0.05f);
        EXPECT_NEAR (decibels (buffer.getSample (1, at) / quiet), expected, 0.05f);
    }
}

TEST (Compressor, BypassLeavesAudioUntouchedAndHoldsTheEnvelope)
{
    ProcessorHarness h;
    auto& compressor = h.processor->compressor;
    h.set ("compressorGainReductionLimit", 100.0f);
    auto loud = TestSignals::noise (2, 4800, 0.9f);
    processInBlocks (compressor, loud, 512);
    const auto envelope = compressor.envelopeDb;
    ASSERT_LT (envelope, -5.0f);

    h.set ("compressorBypass", 1.0f);
    const auto input = TestSignals::noise (2, 4800, 0.9f, 3);
    auto buffer = input;
    processInBlocks (compressor, buffer, 512);
    EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);
    EXPECT_EQ (compressor.envelopeDb, envelope);
}

// Ducking owners key the compressor from another signal: the louder key channel rules and a
// negative excursion counts like a positive one.
TEST (Compressor, SideChainDucksByTheLouderKeyChannel)
{
    struct Case
    {
        float key0, key1, expectedDb;
    };
    const Case cases[] {
        { 0.0f, 0.0f, 0.0f },
        { 0.0f, -0.5f, -20.0f },       // 34 dB over the threshold, held at the −20 dB range
        { 0.5f, 0.0f, -20.0f },
        { 0.01f, 0.0f, 0.0f },         // at the threshold: nothing
        { 0.0f, 0.02f, -0.9f * 6.0206f }, // 6 dB over: ratio 10
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.key0 << " / " << c.key1);
        auto ducker = makeDucker();
        auto buffer = TestSignals::sine (2, 48 * 512, 1000.0, 48000.0, 0.25f);
        const auto input = buffer;
        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            juce::FloatVectorOperations::fill (ducker->sideChainBuffer.getWritePointer (0), c.key0, 512);
            juce::FloatVectorOperations::fill (ducker->sideChainBuffer.getWritePointer (1), c.key1, 512);
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) start, 512);
            ducker->process (juce::dsp::ProcessContextReplacing<float> (block));
        }
        const auto ratio = TestSignals::rms (buffer, 0, 19200) / TestSignals::rms (input, 0, 19200);
        EXPECT_NEAR (decibels (ratio), c.expectedDb, 0.1f);
    }
}

// Every rate from 22.05 to 192 kHz, every block size (longer than prepared, single samples,
// empty), mono and stereo, with NaN, infinite and huge samples in the input or the key: the
// output stays finite and bounded and the compressor still passes audio afterwards.
TEST (Compressor, EverySampleRateGivesFiniteOutput)
{
    struct Settings
    {
        const char* name;
        CompressorSetup setup;
        bool sideChain;
    };
    const Settings settings[] {
        { "NYC at full limit", { 0, 100.0f, 1.0f, true }, false },
        { "Glue at default level", { 1, 100.0f, 0.7f, true }, false },
        { "look-ahead", { 5, 100.0f, 1.0f, true }, false },
        { "heavy shelf, limit lifted", { 4, 250.0f, 1.0f, true }, false },
        { "keyed from a bad key", { 0, 100.0f, 1.0f, false }, true },
    };

    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const auto& s : settings)
            for (const auto channels : { 1, 2 })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << s.name << ", " << channels << " channels");
                auto compressor = makeCompressor (s.setup, rate, (juce::uint32) channels);
                compressor->useSideChain = s.sideChain;

                auto input = TestSignals::noise (channels, 8192, 0.5f);
                input.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
                input.setSample (0, 101, std::numeric_limits<float>::infinity());
                input.setSample (channels - 1, 102, -1.0e30f);
                int start = 0;
                for (const auto size : { 1, 17, 0, 4096, 512, 17, 1, 3548 })
                {
                    auto& key = compressor->sideChainBuffer;
                    key.clear();
                    key.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
                    key.setSample (1, 1, std::numeric_limits<float>::infinity());
                    key.setSample (1, 2, 0.5f);
                    juce::dsp::AudioBlock<float> block (input.getArrayOfWritePointers(), (size_t) channels,
                                                        (size_t) start, (size_t) size);
                    compressor->process (juce::dsp::ProcessContextReplacing<float> (block));
                    start += size;
                }
                ASSERT_EQ (start, input.getNumSamples());
                ASSERT_TRUE (TestSignals::allFinite (input));
                EXPECT_LT (TestSignals::peak (input), 4.0f * SampleGuard::maxMagnitude);

                // Once the bad samples have passed, audio comes through at a sane level.
                auto sine = TestSignals::sine (channels, (int) rate / 2, 1000.0, rate, 0.25f);
                compressor->useSideChain = false;
                processInBlocks (*compressor, sine, 512);
                ASSERT_TRUE (TestSignals::allFinite (sine));
                const juce::AudioBuffer<float> settled (sine.getArrayOfWritePointers(), channels, (int) rate / 4,
                                                        (int) rate / 4);
                EXPECT_GT (TestSignals::rms (settled, 0), 0.02f);
                EXPECT_LT (TestSignals::peak (settled), 1.0f);
            }
}

// Model switches (look-ahead on and off), limit, master level, bypass and side chain moving
// between blocks; blocks longer than prepared; the first block after preparation.
TEST (Compressor, ProcessesWithoutAllocatingWhileSettingsMove)
{
    ProcessorHarness h;
    auto& compressor = h.processor->compressor;
    auto& apvts = h.processor->apvts;
    compressor.prepare ({ 48000.0, 512, 2 });
    const auto input = TestSignals::noise (2, 4096, 0.7f);
    auto buffer = input;
    juce::Random random (11);

    // Looked up before counting: building an ID string allocates.
    auto* const limit = apvts.getParameter ("compressorGainReductionLimit");
    auto* const level = apvts.getParameter ("mainLevel");
    auto* const choice = apvts.getParameter ("compChoices");
    auto* const bypass = apvts.getParameter ("compressorBypass");

    for (int block = 0; block < 300; ++block)
    {
        buffer.makeCopyOf (input, true);
        AllocationCounter::Scope counter;
        limit->setValueNotifyingHost (random.nextFloat());
        if (block % 3 == 0)
            level->setValueNotifyingHost (random.nextFloat());
        if (block % 7 == 0)
            choice->setValueNotifyingHost ((float) (block % 2));
        if (block % 11 == 0)
            compressor.setCompressorModel (block % 6);
        bypass->setValueNotifyingHost (block % 13 == 12 ? 1.0f : 0.0f);
        compressor.useSideChain = block % 17 == 5;

        const auto size = block % 9 == 0 ? 4096 : (block % 5 == 0 ? 17 : 512);
        juce::dsp::AudioBlock<float> audio (buffer.getArrayOfWritePointers(), 2, 0, (size_t) size);
        compressor.process (juce::dsp::ProcessContextReplacing<float> (audio));
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// Listeners and owners write settings from other threads while a block runs; the hand-over
// through atomics must keep both processors consistent (run under the thread sanitizer too).
TEST (Compressor, SettingsWrittenFromAnotherThreadWhileProcessing)
{
    ProcessorHarness h;
    auto& compressor = h.processor->compressor;
    auto& eq = h.processor->eq;
    h.set ("compressorGainReductionLimit", 100.0f);

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        juce::Random random (5);
        for (int i = 0; ! done.load(); ++i)
        {
            compressor.setCompressorModel (i % 6);
            compressor.parameterChanged ("compressorGainReductionLimit", random.nextFloat() * 100.0f);
            compressor.masterLevel = random.nextFloat();
            compressor.applyAll();
            eq.setAmount (random.nextFloat());
            eq.parameterChanged ("lowCutFreq", 20.0f + random.nextFloat() * 19980.0f);
            eq.parameterChanged ("highCutFreq", 20.0f + random.nextFloat() * 19980.0f);
            eq.parameterChanged ("midHighGain", random.nextFloat() * 48.0f - 24.0f);
            eq.parameterChanged ("eqUseHighPeakOrShelf", (float) (i % 2));
        }
    });

    const auto input = TestSignals::noise (2, 512, 0.5f);
    auto buffer = input;
    bool finite = true;
    for (int block = 0; block < 2000 && finite; ++block)
    {
        buffer.makeCopyOf (input, true);
        processInBlocks (compressor, buffer, 512);
        processInBlocks (eq, buffer, 512);
        finite = TestSignals::allFinite (buffer) && TestSignals::peak (buffer) < 100.0f;
    }
    done = true;
    writer.join();
    EXPECT_TRUE (finite);
}
