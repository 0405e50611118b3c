/*
 * Checks the processor's frame around its modules: bus layouts, bypass, gains, width, meters,
 * latency, and the clean-up of bad samples. Most tests build a ProcessorHarness, set parameters by
 * their ID, and then either read the processor's atomic targets or run a buffer through it in
 * place. The width stage and SampleGuard are also called directly, with expected values worked out
 * in the test itself.
 */
#include "core/MidSideProcessor.h"
#include "dsp/SampleGuard.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

using juce::AudioChannelSet;

TEST (Frame, BusLayoutsThatHostsMayOffer)
{
    ZUVBasePluginAudioProcessor processor;
    // Mono may widen to stereo, but stereo may not narrow to mono, and an output-only layout is
    // refused.
    const struct { AudioChannelSet in, out; bool supported; } cases[] {
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::mono(), AudioChannelSet::mono(), true },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::stereo(), AudioChannelSet::mono(), false },
        { AudioChannelSet::disabled(), AudioChannelSet::stereo(), false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false },
        { AudioChannelSet::stereo(), AudioChannelSet::createLCR(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Frame, MasterBypassPassesInputThroughExactly)
{
    for (const auto inputs : { 1, 2 })
    {
        SCOPED_TRACE (inputs);
        ProcessorHarness h (48000.0, 512, inputs, 2);
        h.set ("mainBypass", 1.0f);
        // The 12 dB of input gain is there to be ignored: if bypass still applied it, the exact
        // comparison below would fail.
        h.set ("mainInput", 12.0f);

        auto input = TestSignals::noise (2, 512);
        if (inputs == 1)
            input.copyFrom (1, 0, input, 0, 0, 512); // what a mono input becomes on both sides
        // With one input, channel 1 is not given the input here, so the processor itself has to
        // fill it with a copy of channel 0.
        auto buffer = TestSignals::noise (2, 512);
        buffer.copyFrom (0, 0, input, 0, 0, 512);
        if (inputs == 2)
            buffer.copyFrom (1, 0, input, 1, 0, 512);

        h.process (buffer);
        EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);
        // A bypassed block must not reach the output meter either.
        EXPECT_EQ (h.processor->outputMeterFifo.getNumAvailableForReading(), 0);
    }
}

TEST (Frame, WidthStageFoldsWidensAndLeavesUnityAlone)
{
    // Up to a width of 1 only the side is scaled. At 2 the side doubles while the mid drops to
    // 2^-1.3, about 0.41, and a width of 3 must give the same result as 2.
    const struct { float width; float midGain; float sideGain; } cases[] {
        { 1.0f, 1.0f, 1.0f }, { 0.0f, 1.0f, 0.0f }, { 0.7f, 1.0f, 0.7f }, { 2.0f, std::pow (2.0f, -1.3f), 2.0f },
        { 3.0f, std::pow (2.0f, -1.3f), 2.0f }, // limited to 2
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        auto buffer = TestSignals::noise (2, 64);
        // The stage works in place, so the expected values need a copy of the input.
        const auto original = buffer;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> width { c.width };
        juce::dsp::AudioBlock<float> block (buffer);
        MidSideProcessor::process (block, width);

        for (int i = 0; i < 64; ++i)
        {
            // Mid is half the sum and side half the difference, so left is mid + side and right is
            // mid - side. With l = 0.8, r = 0.4 and width 0.7, mid is 0.6 and side 0.2 * 0.7 =
            // 0.14, which gives 0.74 and 0.46.
            const auto l = original.getSample (0, i), r = original.getSample (1, i);
            const auto mid = 0.5f * (l + r) * c.midGain, side = 0.5f * (l - r) * c.sideGain;
            EXPECT_NEAR (buffer.getSample (0, i), mid + side, 1e-6f);
            EXPECT_NEAR (buffer.getSample (1, i), mid - side, 1e-6f);
        }
    }

    // One channel: nothing changes and the ramp does not move.
    juce::AudioBuffer<float> mono (1, 16);
    mono.clear();
    mono.setSample (0, 3, 0.5f);
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ramp { 1.0f };
    // The ramp is as long as the block, so a stage that advanced it would leave it at 0 rather
    // than at its starting value of 1.
    ramp.reset (16);
    ramp.setTargetValue (0.0f);
    juce::dsp::AudioBlock<float> monoBlock (mono);
    MidSideProcessor::process (monoBlock, ramp);
    EXPECT_EQ (mono.getSample (0, 3), 0.5f);
    EXPECT_EQ (ramp.getCurrentValue(), 1.0f);
}

TEST (Frame, WidthTargetFollowsWidthAndMasterLevel)
{
    ProcessorHarness h;
    EXPECT_NEAR (h.processor->widthTarget.load(), 0.7f, 1e-6f); // defaults: width 100 %, level 0.7

    // The target is the width as a fraction times the master level: 150 % at level 0.5 gives 1.5 *
    // 0.5 = 0.75.
    const struct { float width, level, expected; } cases[] {
        { 100.0f, 1.0f, 1.0f }, { 150.0f, 0.5f, 0.75f }, { 200.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 200.0f, 1.0f, 2.0f },
    };
    for (const auto& c : cases)
    {
        h.set ("paramWidthLevel", c.width);
        h.set ("mainLevel", c.level);
        EXPECT_NEAR (h.processor->widthTarget.load(), c.expected, 1e-5f) << c.width << " " << c.level;
        // The stored width stays in percent; only widthTarget is a factor.
        EXPECT_NEAR (h.processor->widthLevelValue.load(), c.width, 1e-4f);
        EXPECT_NEAR (h.processor->mainLevelValue.load(), c.level, 1e-6f);
    }
}

TEST (Frame, GainsAndTheirLink)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // Decibels become a linear factor by 10^(dB / 20), so 6 dB is about 1.995 and its mirror
    // image, -6 dB, about 0.501.
    const auto sixDb = std::pow (10.0f, 6.0f / 20.0f);

    h.set ("mainInput", 6.0f);
    EXPECT_NEAR (p.inputGainTarget.load(), sixDb, 1e-4f);
    EXPECT_NEAR (p.outputGainTarget.load(), 1.0f, 1e-6f);

    h.set ("linkInOutGain", 1.0f); // the output mirrors the input at once
    EXPECT_NEAR (p.outputGainTarget.load(), 1.0f / sixDb, 1e-4f);
    EXPECT_NEAR (p.inputGainTarget.load(), sixDb, 1e-4f);

    // While linked, the side that was moved last leads: +3 dB at the output, about 1.413, sets the
    // input target to -3 dB, about 0.708.
    h.set ("mainOutput", 3.0f);
    EXPECT_NEAR (p.inputGainTarget.load(), std::pow (10.0f, -3.0f / 20.0f), 1e-4f);
    EXPECT_NEAR (p.outputGainTarget.load(), std::pow (10.0f, 3.0f / 20.0f), 1e-4f);
    // The link acts on the gain targets and not on the parameters, so from here mainInput reads 6
    // dB while the input target stands at -3 dB.
    EXPECT_NEAR (p.apvts.getRawParameterValue ("mainInput")->load(), 6.0f, 1e-6f); // the other parameter keeps its value

    h.set ("linkInOutGain", 0.0f); // unlinking moves nothing
    // The input target must not jump back to the 6 dB its parameter still shows.
    EXPECT_NEAR (p.inputGainTarget.load(), std::pow (10.0f, -3.0f / 20.0f), 1e-4f);
    EXPECT_FALSE (p.linkInOutGains.load());
}

TEST (Frame, MeterRingsCarryTheBlocksAfterTheGains)
{
    ProcessorHarness h (48000.0, 256);
    auto buffer = TestSignals::sine (2, 256, 1000.0, 48000.0, 0.25f);
    h.process (buffer);
    EXPECT_EQ (h.processor->inputMeterFifo.getNumAvailableForReading(), 1);
    EXPECT_EQ (h.processor->outputMeterFifo.getNumAvailableForReading(), 1);

    juce::AudioBuffer<float> seen;
    ASSERT_TRUE (h.processor->inputMeterFifo.pull (seen));
    EXPECT_EQ (seen.getNumSamples(), 256);
    // At 48 samples per cycle the nearest sample is at most 3.75 degrees from a crest, where the
    // sine still reaches about 0.2495, so the tolerance holds whatever the phase.
    EXPECT_NEAR (seen.getMagnitude (0, 0, 256), 0.25f, 1e-3f);
}

TEST (Frame, OddBlocksAndSampleRatesGiveFiniteOutput)
{
    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        ProcessorHarness h (rate, 512);
        // One harness takes all the sizes in turn, so state left by one block meets the next. It
        // covers an empty block and, with 600 and 4096, blocks longer than the 512 the harness was
        // built with.
        for (const auto size : { 0, 1, 17, 512, 600, 4096 })
        {
            auto buffer = TestSignals::sine (2, size, 440.0, rate);
            h.process (buffer);
            EXPECT_TRUE (TestSignals::allFinite (buffer)) << rate << " " << size;
        }
    }
}

TEST (Frame, LatencyIsReportedAsZero)
{
    ProcessorHarness h;
    EXPECT_EQ (h.processor->getLatencySamples(), 0);
    auto buffer = TestSignals::sine (2, 512, 440.0, 48000.0);
    juce::MidiBuffer midi;
    // A bypassed block followed by a normal one must not change the reported latency.
    h.processor->processBlockBypassed (buffer, midi);
    h.process (buffer);
    EXPECT_EQ (h.processor->getLatencySamples(), 0);
    // The noise slot is on by default and plays whatever the input.
    EXPECT_TRUE (std::isinf (h.processor->getTailLengthSeconds()));
}

TEST (Frame, HostFacingNames)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor"));
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), juce::String ("ZUV Quillmoor"));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
}

// The clean-up skips blocks its compare-only pass finds clean; that pass runs four samples at a
// time with a scalar tail, so a bad value must be caught in either part, at any length.
TEST (Frame, SanitiseCatchesABadSampleAnywhereInTheBlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Values that are not finite become 0, while finite ones are limited to 1000 on either side.
    // The limit itself counts as within; 1000.001f is a distinct float above it, so it has to be
    // caught.
    const struct { float value; float expected; bool within; } cases[] {
        { nan, 0.0f, false },          { inf, 0.0f, false },         { -inf, 0.0f, false },
        { 1000.001f, 1000.0f, false }, { -1.0e9f, -1000.0f, false }, { 1000.0f, 1000.0f, true },
        { -1000.0f, -1000.0f, true }, { -0.0f, -0.0f, true },
    };
    // Lengths 1 to 3 are all tail, 4, 8 and 12 have none, and 13 is three groups of four plus one.
    // Each value is tried at every position of every length, 91 placements in all.
    for (const auto& c : cases)
        for (size_t length = 1; length <= 13; ++length)
            for (size_t position = 0; position < length; ++position)
            {
                SCOPED_TRACE (testing::Message() << c.value << " at " << position << " of " << length);
                std::vector<float> data (length, 0.25f);
                data[position] = c.value;
                EXPECT_EQ (SampleGuard::allWithin (data.data(), length, SampleGuard::maxMagnitude), c.within);

                SampleGuard::sanitise (data.data(), length);
                for (size_t i = 0; i < length; ++i)
                {
                    // The neighbours of a bad sample must come through unchanged, even those in
                    // the same group of four.
                    const auto expected = i == position ? c.expected : 0.25f;
                    EXPECT_EQ (data[i], expected);
                    // Zero and minus zero compare equal, so the sign is checked apart: -0.0 has to
                    // keep its sign, while -inf has to become a positive zero.
                    EXPECT_EQ (std::signbit (data[i]), std::signbit (expected));
                }
            }
}
