// The saturation module's processor: its nine parameters, the bypass that hands the audio back,
// the host's play state that the tape model follows, its bus layouts and its preset folder.
#include "core/ParameterBinding.h"
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/AutomatedBlocks.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The harness and the sine generators both take this rate, so a 220 Hz tone is 220 Hz only while
// they agree; the bad-input test sets its own.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The input stays const and the result comes back separately, so a test can compare the two
// afterwards.
juce::AudioBuffer<float> run (ProcessorHarness& rig, const juce::AudioBuffer<float>& input) { return rig.processed (input, blockSize); }

using TestSignals::bitIdentical;
} // namespace

// The table's order is part of the check: entry i is compared with the processor's parameter i, so
// moving a parameter fails here even if its ID and name stay the same.
TEST (SaturationModule, ListsItsNineParametersInOneGroupInHostOrder)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Saturation Module"));

    const struct
    {
        const char* id;
        const char* name;
        float defaultValue;
        const char* label;
    } expected[] { { "distModel", "Saturation Model", 0.0f, "" },
                   { "distBypass", "Saturation Bypass", 0.0f, "" },
                   { "autoGain", "Saturation In/Out Link", 1.0f, "" },
                   { "distDrive", "Saturation Drive", 12.0f, "" },
                   { "paramTone", "Saturation Tone", 0.0f, "" },
                   { "lowFreqCutoff", "Saturation Low Cut", 20.0f, " Hz" },
                   { "highFreqCutoff", "Saturation High Cut", 20000.0f, " Hz" },
                   { "paramDistOutput", "Saturation Output", 0.0f, "" },
                   { "distMix", "Saturation Mix", 1.0f, "" } };

    const auto& parameters = processor.getParameters();
    // This has to stop the test on a mismatch, because the loop runs to the processor's own count
    // and would read past the table if there were a tenth parameter.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (parameter.getParameterID(), juce::String (e.id));
        EXPECT_EQ (parameter.getName (100), juce::String (e.name));
        EXPECT_EQ (parameter.getLabel(), juce::String (e.label));
        EXPECT_FALSE (parameter.isMetaParameter());
        EXPECT_TRUE (parameter.isAutomatable());
        // The raw value is in the parameter's own units, not 0 to 1, and on a fresh processor it
        // is the default.
        EXPECT_NEAR (processor.apvts.getRawParameterValue (e.id)->load(), e.defaultValue, 1.0e-3f);
    }

    auto* model = dynamic_cast<juce::AudioParameterChoice*> (parameters[0]);
    ASSERT_NE (model, nullptr);
    // The default index 0 picks the first entry, so this order also decides that a new instance
    // starts on Tape, which the play state tests below rely on without setting a model.
    EXPECT_EQ (model->choices, juce::StringArray ({ "Tape", "Soft Clipper", "Tube", "Fuzz", "Diode" }));

    // Passing false keeps both queries at the first level, so one group and no loose parameters
    // together place all nine inside that group.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("dist"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Saturation"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";

    // Both crossovers share one range, with 632 Hz at its middle.
    for (const auto* id : { "lowFreqCutoff", "highFreqCutoff" })
    {
        const auto& range = processor.apvts.getParameterRange (id);
        // The middle is the geometric mean of the ends: the square root of 20 x 20000 is about
        // 632.5. Each half of the travel therefore spans the same ratio, about 31.6 to 1.
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.0f, 1.0f) << id;
        EXPECT_EQ (range.convertFrom0to1 (0.0f), 20.0f);
        EXPECT_NEAR (range.convertFrom0to1 (1.0f), 20000.0f, 0.01f);
    }

    // Its crossover rings on for a moment once the input falls silent.
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.25);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("distBypass"));
}

TEST (SaturationModule, NeedsNoneOfTheMainPlugInsParametersAndRunsAtFullLevel)
{
    // The list is reached without a processor and may already hold entries from earlier tests, so
    // only its growth while this processor is built counts.
    const auto missingBefore = Binding::missingIds().size();
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (Binding::missingIds().size(), missingBefore) << Binding::missingIds().joinIntoString (", ");
    EXPECT_EQ (processor.effect.masterLevel.load(), 1.0f);
}

TEST (SaturationModule, BypassHandsBackTheInputBitForBitWhileTheHostPlays)
{
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        rig.playHead.set (true);
        // Strong drive and a raised low cut make sure that processed audio differs clearly from
        // the input; the last check of the loop proves it with the same settings.
        rig.set ("distDrive", 24.0f);
        rig.set ("lowFreqCutoff", 200.0f);
        rig.set ("distBypass", 1.0f);

        const auto input = TestSignals::noise (channels, 6 * blockSize, 0.5f);
        // The bypass is on before the first block, so no switch-over falls into the compared audio
        // and even the first sample has to match.
        EXPECT_TRUE (bitIdentical (run (rig, input), input));

        rig.set ("distBypass", 0.0f);
        EXPECT_GT (TestSignals::maxDifference (run (rig, input), input), 1.0e-3f) << "running again, it saturates";
    }
}

// The play state reaches every band's tape stage before the block runs; a host without a play
// head or without a position counts as stopped, whatever it said before.
TEST (SaturationModule, TheTapeStagesFollowTheHostsPlayState)
{
    ProcessorHarness rig (rate, blockSize);
    TestSignals::FakePlayHead noPosition; // returns no position at all

    // One rig runs all cases in this order. Both cases without a position come straight after a
    // playing one, so a play state left over from the block before would show up as true.
    const struct
    {
        const char* name;
        juce::AudioPlayHead* head;
        bool playing, expected;
    } cases[] { { "playing", &rig.playHead, true, true },
                { "no play head", nullptr, false, false },
                { "playing again", &rig.playHead, true, true },
                { "no position", &noPosition, false, false },
                { "stopped", &rig.playHead, false, false } };

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.playHead.set (c.playing, 100.0);
        noPosition.info = {};
        rig.processor->setPlayHead (c.head);
        buffer.clear();
        // The flags change only when a block is processed; until then they still hold the previous
        // case's state.
        rig.process (buffer);
        EXPECT_EQ (rig.processor->isPlaying.load(), c.expected);
        for (auto& band : rig.processor->effect.bandDistortions)
            EXPECT_EQ (band.tape.active.load(), c.expected);
    }
}

TEST (SaturationModule, TheTapeModelSoundsDifferentlyWhileTheHostPlays)
{
    const auto input = TestSignals::sine (2, 8 * blockSize, 220.0, rate, 0.7f);
    juce::AudioBuffer<float> outputs[2];
    // Each pass builds a new rig, so both start from the same state and the play state is the only
    // difference between outputs[0], stopped, and outputs[1], playing.
    for (const bool playing : { false, true })
    {
        ProcessorHarness rig (rate, blockSize);
        rig.playHead.set (playing);
        outputs[playing ? 1 : 0] = run (rig, input);
        EXPECT_TRUE (TestSignals::allFinite (outputs[playing ? 1 : 0]));
    }
    EXPECT_GT (TestSignals::maxDifference (outputs[0], outputs[1]), 1.0e-3f);
}

TEST (SaturationModule, AcceptsOnlyAnInputEqualToItsOutputAndProcessesMono)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, false);

    ProcessorHarness mono (rate, blockSize, 1, 1);
    mono.playHead.set (true);
    const auto input = TestSignals::sine (1, 4 * blockSize, 440.0, rate, 0.6f);
    const auto output = run (mono, input);
    EXPECT_TRUE (TestSignals::allFinite (output));
    // Finite output alone would also pass if mono went through untouched, so the output has to
    // differ from the input too.
    EXPECT_GT (TestSignals::maxDifference (output, input), 1.0e-3f);
}

TEST (SaturationModule, BadInputGivesFiniteOutputAtAnyBlockSize)
{
    // The harness is set up for 512 samples, so these sizes cover blocks far shorter than that,
    // the exact size, and one eight times as long.
    for (const int size : { 1, 17, 512, 4096 })
    {
        SCOPED_TRACE (size);
        ProcessorHarness rig (44100.0, 512);
        rig.playHead.set (true);
        auto buffer = TestSignals::badInput (2, size);
        rig.process (buffer);
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}

TEST (SaturationModule, ProcessingAllocatesNothingThroughAutomationStartsAndStops)
{
    // Skipping returns from the function it stands in, so this belongs in the test body itself,
    // ahead of any work.
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        rig.playHead.set (true);
        auto buffer = TestSignals::noise (channels, blockSize, 0.3f);
        // One block runs before the counting starts, which keeps anything allocated on first use
        // out of the count.
        rig.process (buffer);

        // The transport plays for 30 blocks and stops for 10, so 200 blocks hold five such rounds;
        // blocks 0 to 29 play and 30 to 39 stand still.
        expectAutomatedBlocksAllocateNothing (rig, buffer, blockSize, 200, 5, 3, [&] (int block) { rig.playHead.set (block % 40 < 30, 100.0 + block, block * 0.5); });
    }
}

TEST (SaturationModule, KeepsItsPresetsInAFlatFolderOfItsOwn)
{
    const auto folder = Service::PresetManager::defaultDirectory;
    EXPECT_EQ (folder.getFileName(), "ZUV Quillmoor Saturation Module");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "ZUV");

    ZUVBasePluginAudioProcessor processor;
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";
    // A missing property would also read as an empty string, so its presence is checked before its
    // value.
    EXPECT_TRUE (processor.apvts.state.hasProperty ("presetName"));
    EXPECT_EQ (processor.apvts.state.getProperty ("presetName").toString(), juce::String());
}
