// The modulation module's processor: its thirteen parameters with the two macros, the host's tempo
// and play state, the bypass that hands the audio back, its bus layouts, and the style macro that
// keeps still while a saved state or a preset replaces the parameters.
#include "core/ParameterBinding.h"
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/PresetFolderFixture.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
namespace IDs = WobbleProcessorIDs;

constexpr double rate = 48000.0;
// Each rig is prepared with this size unless a test says otherwise, and run hands it on as the
// length of the blocks the input is cut into. The signals passed to run are eight such blocks
// long.
constexpr int blockSize = 512;

juce::AudioBuffer<float> run (ProcessorHarness& rig, const juce::AudioBuffer<float>& input) { return rig.processed (input, blockSize); }

using TestSignals::bitIdentical;

// Takes a snapshot keyed by parameter ID, so two processors compare equal only if they have the
// same parameters and every normalised value matches exactly, with no tolerance.
std::map<juce::String, float> parameterValues (ZUVBasePluginAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
    {
        // The cast is to a reference, so a parameter of another type throws and fails the test
        // instead of being left out of the snapshot.
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        values[ranged.getParameterID()] = ranged.getValue();
    }
    return values;
}

// Settings no style and level of the macro would give: a macro that ran on the way in would
// leave at least one of them changed.
void setHandMadeSettings (ProcessorHarness& rig)
{
    // The two macros have to be set first: a change to either can rewrite amounts such as flutter
    // depth and rate, which would replace the hand-made values if it came after them.
    rig.set (IDs::choices, 4.0f);
    rig.set (IDs::combinedLevels, 80.0f);
    rig.set (IDs::flutterDepth, 42.0f);
    rig.set (IDs::flutterRate, 11.0f);
    rig.set (IDs::wowDepth, 3.0f);
    rig.set (IDs::wowRate, 0.05f);
    rig.set (IDs::flux, 7.0f);
    rig.set (IDs::stereo, 0.0f);
    rig.set (IDs::width, 12.0f);
    rig.set (IDs::syncToHost, 1.0f);
}
} // namespace

TEST (ModulationModule, ListsItsThirteenParametersWithTheTwoMacrosInHostOrder)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Modulation Module"));

    // The order of the rows is part of the check: row i is compared with parameter i as the host
    // sees it. The defaults are plain values, not normalised ones.
    const struct
    {
        const char* id;
        const char* name;
        float defaultValue;
        bool meta;
    } expected[] { { "wobbleBypass", "Modulation Bypass", 0.0f, false },
                   { "wobbleChoices", "Modulation Style", 0.0f, true },
                   { "wobbleCombinedLevel", "Modulation Level", 50.0f, true },
                   { "flutterRate", "Flutter Rate", 6.0f, false },
                   { "flutterDepth", "Flutter Depth", 13.5f, false },
                   { "flutterSyncedRate", "Flutter Interval", 3.0f, false },
                   { "wowRate", "Wow Rate", 0.5f, false },
                   { "wowDepth", "Wow Depth", 28.125f, false },
                   { "wowInterval", "Wow Interval", 6.0f, false },
                   { "flutterSyncToBpm", "Modulation Sync to Host", 0.0f, false },
                   { "wobbleFluxParam", "Modulation Flux", 0.0f, false },
                   { "wobbleStereoParam", "Wow Mono/Stereo", 0.0f, false },
                   { "wobbleWidthParam", "Wow Width", 100.0f, false } };

    const auto& parameters = processor.getParameters();
    // This must stop the test on a mismatch, since the loop below uses the parameter index to read
    // the table and would run past its end if there were more parameters than rows.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (parameter.getParameterID(), juce::String (e.id));
        EXPECT_EQ (parameter.getName (100), juce::String (e.name));
        EXPECT_EQ (parameter.isMetaParameter(), e.meta);
        EXPECT_TRUE (parameter.getLabel().isEmpty());
        EXPECT_NEAR (processor.apvts.getRawParameterValue (e.id)->load(), e.defaultValue, 1.0e-3f);
    }

    for (const auto* absent : { "flutterMix", "wowMix", "wowSyncToBpm", "mainLevel" })
        EXPECT_EQ (processor.apvts.getParameter (absent), nullptr) << absent;

    const auto& groups = processor.getParameterTree().getSubgroups (false);
    // It asserts, because the next lines read groups[0]. The search is not recursive, so a group
    // nested inside this one would not be counted here.
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("modulation"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Modulation"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";

    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // Compares pointers: the bypass the host operates must be the very parameter in the tree, not
    // a second one with the same meaning.
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("wobbleBypass"));
}

TEST (ModulationModule, NeedsNoneOfTheMainPlugInsParametersAndRunsAtFullLevel)
{
    // The list is reached without a processor and may already hold entries from earlier tests, so
    // only its growth while this processor is built counts.
    const auto missingBefore = Binding::missingIds().size();
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (Binding::missingIds().size(), missingBefore) << Binding::missingIds().joinIntoString (", ");
    EXPECT_EQ (processor.effect.masterLevel.load(), 1.0f);
    EXPECT_EQ (processor.effect.state, &processor.apvts);
}

// One instance steps through the cases in order, so each row also shows what the one before it
// leaves behind: the tempo stays at the last one a host reported.
TEST (ModulationModule, PublishesTheHostTempoAndARunningFlagFromThePlayHead)
{
    ProcessorHarness rig (rate, blockSize);
    TestSignals::FakePlayHead noPosition; // returns no position at all
    TestSignals::FakePlayHead withoutTempo;
    withoutTempo.info.setIsPlaying (true);

    EXPECT_EQ (rig.processor->bpm.load(), 120.0) << "before the first block";

    const struct
    {
        const char* name;
        juce::AudioPlayHead* head;
        bool playing;
        double bpm;
        bool bypassed;
        double expectedBpm;
        bool expectedRunning;
    } cases[] {
        { "no play head", nullptr, false, 0.0, false, 120.0, false },
        { "stopped with a tempo", &rig.playHead, false, 90.0, false, 90.0, false },
        { "playing", &rig.playHead, true, 135.0, false, 135.0, true },
        { "no position", &noPosition, false, 0.0, false, 135.0, false },
        { "playing again", &rig.playHead, true, 100.0, false, 100.0, true },
        { "no play head after playing", nullptr, false, 0.0, false, 100.0, false },
        { "playing without a tempo", &withoutTempo, true, 0.0, false, 100.0, true },
        { "playing and bypassed", &rig.playHead, true, 150.0, true, 150.0, false },
    };

    juce::AudioBuffer<float> buffer (2, blockSize);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.set (IDs::bypass, c.bypassed ? 1.0f : 0.0f);
        // Only the rig's own play head takes its values from the row. The other two heads are
        // fixed and a null one has none, so the 0.0 tempos in those rows are never used.
        if (c.head == &rig.playHead)
            rig.playHead.set (c.playing, c.bpm);
        rig.processor->setPlayHead (c.head);
        buffer.clear();
        rig.process (buffer);

        auto& wobble = rig.processor->effect;
        EXPECT_EQ (rig.processor->bpm.load(), c.expectedBpm);
        EXPECT_EQ (wobble.tempo.load(), c.expectedBpm);
        EXPECT_EQ (wobble.bpm.load(), c.expectedBpm);
        // The two flags are checked apart because they differ in the last row: this one follows
        // the host, while the effect's flag also needs the bypass to be off.
        EXPECT_EQ (rig.processor->isPlaying.load(), c.playing);
        EXPECT_EQ (wobble.hostIsPlaying.load(), c.expectedRunning);
    }
}

TEST (ModulationModule, BypassHandsBackTheInputBitForBitWhileTheHostPlays)
{
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        rig.playHead.set (true);
        // Large depths with the host playing mean that an effect still at work behind the bypass
        // would visibly alter the samples.
        rig.set (IDs::flutterDepth, 200.0f);
        rig.set (IDs::wowDepth, 800.0f);
        rig.set (IDs::bypass, 1.0f);

        const auto input = TestSignals::noise (channels, 8 * blockSize, 0.5f);
        EXPECT_TRUE (bitIdentical (run (rig, input), input));

        // The counterpart of the check above: with the same rig and input, the output must now
        // differ, so the bypass did not pass merely because these settings do nothing.
        rig.set (IDs::bypass, 0.0f);
        EXPECT_GT (TestSignals::maxDifference (run (rig, input), input), 1.0e-3f) << "running again, it bends the pitch";
    }
}

TEST (ModulationModule, AcceptsOnlyAnInputEqualToItsOutputAndProcessesMono)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, false);

    ProcessorHarness mono (rate, blockSize, 1, 1);
    mono.playHead.set (true);
    const auto input = TestSignals::sine (1, 8 * blockSize, 440.0, rate, 0.6f);
    const auto output = run (mono, input);
    EXPECT_TRUE (TestSignals::allFinite (output));
    // Finite output alone would also be met by a module that copies mono straight through, hence
    // the demand for a real difference from the input.
    EXPECT_GT (TestSignals::maxDifference (output, input), 1.0e-3f);
}

// The macros still work in the module: a new style rewrites the amounts it owns.
TEST (ModulationModule, AStyleChangeRewritesTheAmountsItOwns)
{
    ProcessorHarness rig (rate, blockSize);
    rig.set (IDs::choices, 5.0f); // Microcassette
    rig.set (IDs::combinedLevels, 100.0f);
    const auto value = [&] (const juce::String& id) { return rig.processor->apvts.getRawParameterValue (id)->load(); };
    // These three start at 13.5, 6 and 0 by default, so none of the checks can pass on a value the
    // macro left untouched.
    EXPECT_NEAR (value (IDs::flutterDepth), 100.0f, 0.002f);
    EXPECT_NEAR (value (IDs::flutterRate), 12.0f, 1.0e-4f);
    EXPECT_EQ (value (IDs::stereo), 1.0f);
}

// A saved state holds the macros and every amount as the user left them, hand-made ones
// included; restoring it must not let the macro recompute the amounts from the restored style
// and level, nor let a macro change that was still waiting land on top of them.
TEST (ModulationModule, ARestoredStateKeepsEveryAmountAsSaved)
{
    ProcessorHarness source (rate, blockSize);
    setHandMadeSettings (source);
    const auto expected = parameterValues (*source.processor);
    juce::MemoryBlock saved;
    source.processor->getStateInformation (saved);

    ProcessorHarness target (rate, blockSize);
    // The change is made off the message thread so that its macro is left waiting. Joining before
    // the restore fixes the order: first the pending change, then the saved state.
    std::thread automation ([&] { target.processor->apvts.getParameter (IDs::combinedLevels)->setValueNotifyingHost (0.9f); });
    automation.join();
    target.processor->setStateInformation (saved.getData(), (int) saved.getSize());
    // Runs whatever is still waiting now, without a message loop. If the restore had not dropped
    // the earlier level change, it would overwrite the restored amounts here.
    target.processor->effect.applyPendingMacro();

    EXPECT_EQ (parameterValues (*target.processor), expected);
}

namespace
{
class PresetStoreModulationModule : public PresetFolderFixture
{
protected:
    // Deletes the preset folder with everything in it, then creates it again, so the folder exists
    // but holds neither presets nor subfolders.
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};
} // namespace

TEST_F (PresetStoreModulationModule, LivesInAFlatFolderNamedAfterTheProduct)
{
    EXPECT_EQ (root, juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})).getChildFile ("ZUV/ZUV Quillmoor Modulation Module"));
    EXPECT_TRUE (root.isDirectory());
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";
}

TEST_F (PresetStoreModulationModule, ALoadedPresetKeepsEveryAmountAsSaved)
{
    setHandMadeSettings (*harness);
    const auto expected = parameterValues (processor());
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Hand Made.preset")));

    harness->set (IDs::choices, 1.0f);
    harness->set (IDs::combinedLevels, 20.0f);
    // Proves the settings really moved away from the saved ones. Without it, a load that changed
    // nothing could pass the final comparison.
    ASSERT_NE (parameterValues (processor()), expected);

    ASSERT_TRUE (manager().loadPreset ("Hand Made"));
    processor().effect.applyPendingMacro();
    EXPECT_EQ (parameterValues (processor()), expected);
}

TEST (ModulationModule, BadInputGivesFiniteOutputAtAnyBlockSize)
{
    // The rig is prepared for 512 samples, so these sizes cover a single sample, an odd short
    // block, the exact size and one eight times larger than announced.
    for (const int size : { 1, 17, 512, 4096 })
    {
        SCOPED_TRACE (size);
        ProcessorHarness rig (44100.0, 512);
        rig.playHead.set (true);
        rig.set (IDs::flux, 100.0f);
        rig.set (IDs::stereo, 1.0f);
        auto buffer = TestSignals::badInput (2, size);
        rig.process (buffer);
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}

// Host automation, the two macros among it, arrives on the audio thread between blocks.
TEST (ModulationModule, ProcessingAllocatesNothingThroughAutomationStartsAndStops)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        rig.playHead.set (true);
        auto buffer = TestSignals::noise (channels, blockSize, 0.3f);
        // One block runs before any counting, so work done only on the first call is not held
        // against the blocks below.
        rig.process (buffer);

        const auto& parameters = rig.processor->getParameters();
        // The fixed seed repeats the same moves on every run, so a block number reported by a
        // failure can be reproduced.
        juce::Random random (5);
        for (int block = 0; block < 200; ++block)
        {
            // The moves are drawn here, outside the counted thread, because filling the vector
            // allocates. One parameter may be drawn twice, and the bypass can be among them.
            std::vector<std::pair<juce::AudioProcessorParameter*, float>> moves;
            for (int k = 0; k < 3; ++k)
                moves.emplace_back (parameters[random.nextInt (parameters.size())], random.nextFloat());
            // The host plays for 30 blocks and stops for 10, five times over in 200 blocks, while
            // the tempo climbs from 100 to 299. Every seventh block is cut to 17 samples.
            rig.playHead.set (block % 40 < 30, 100.0 + block, block * 0.5);
            const auto size = block % 7 == 0 ? 17 : blockSize;

            bool failed = false;
            std::thread audio ([&] {
                // Opened inside the running thread, so creating the thread stays out of the count,
                // while the parameter changes and the block are both in it.
                AllocationCounter::Scope counter;
                for (auto& [parameter, value] : moves)
                    parameter->setValueNotifyingHost (value);
                // The view refers to the buffer's own samples, so a short block is processed in
                // place without copying.
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, size);
                rig.process (view);
                failed = counter.allocations() != 0u;
            });
            audio.join();
            // The flag is read only after the join, so it needs no atomic. Asserting out here also
            // keeps the test framework's own allocations away from the counter.
            ASSERT_FALSE (failed) << "block " << block;
        }
        // The buffer is never refilled: each block's output is the next one's input, so a bad
        // sample would have had up to 200 blocks to spread.
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}
