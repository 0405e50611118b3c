#include "dsp/ResamplingProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
namespace ids = ResamplingIDs;

struct ResamplingRig
{
    explicit ResamplingRig (double rate = 48000.0, int block = 512, int channels = 2) : blockSize (block)
    {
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
