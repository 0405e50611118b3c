// The resampling module's processor: its seven parameters and what they set, the band split it
// degrades the middle of, its bypass, its transport flag and its saved state.
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/AutomatedBlocks.h"
#include "support/PresetFolderFixture.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
namespace ids = ResamplingIDs;

// Tests also use this as a sample count: (int) rate frames make a one-second signal, and starting
// at rate / 2 measures its second half.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The input stays untouched, so callers can compare it with the result. The rig keeps its
// processor between calls, which lets consecutive calls act as one continuous stream.
juce::AudioBuffer<float> run (ProcessorHarness& rig, const juce::AudioBuffer<float>& input) { return rig.processed (input, blockSize); }

using TestSignals::bitIdentical;

// Measures channel 0 from `start` to the end of the buffer, so `start` must lie inside it. Silence
// comes back as JUCE's floor of -100 dB rather than minus infinity, which keeps level differences
// finite.
float levelDb (const juce::AudioBuffer<float>& buffer, int start)
{
    return juce::Decibels::gainToDecibels (TestSignals::rms (buffer, 0, start, buffer.getNumSamples() - start));
}
} // namespace

TEST (CrumbleModule, ListsItsSevenParametersInOneGroupAtTheirDefaults)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Crumble Module"));
    // Its crossover rings on for a moment once the input falls silent.
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.25);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Row order matters: row i is compared with the processor's parameter i, so reordering the
    // parameters fails the test even if each one is otherwise correct.
    const struct
    {
        const char* id;
        const char* name;
        float start, end, defaultValue;
        const char* label;
    } expected[] { { "resampleBypass", "Crumble Bypass", 0.0f, 1.0f, 0.0f, "" },
                   { "resampleMode", "Crumble Type", 0.0f, 1.0f, 0.0f, "" },
                   { "resampleDownsample", "Crumble Degrade", -100.0f, 0.0f, -16.0f, "" },
                   { "resampleBitCrush", "Crumble Crush", 0.0f, 100.0f, 15.0f, "" },
                   { "resampleSmooth", "Crumble Smooth", 0.0f, 100.0f, 0.0f, "" },
                   { "resampleLowCutoff", "Crumble Low Cut", 20.0f, 20000.0f, 20.0f, " Hz" },
                   { "resampleHighCutoff", "Crumble High Cut", 20.0f, 20000.0f, 20000.0f, " Hz" } };

    const auto& parameters = processor.getParameters();
    // Stops the test on a wrong count, because the loop runs over the processor's list and would
    // index past the end of `expected` if that list were longer.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        // Casting to a reference throws on a parameter of another type, where a pointer cast would
        // give a null to dereference.
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (parameter.getParameterID(), juce::String (e.id));
        EXPECT_EQ (parameter.getName (100), juce::String (e.name));
        EXPECT_EQ (parameter.getNormalisableRange().start, e.start);
        EXPECT_EQ (parameter.getNormalisableRange().end, e.end);
        // The default is held as a normalised value from 0 to 1, so it is converted back to the
        // control's units first; that conversion can round, hence the tolerance that the range
        // ends do not get.
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getDefaultValue()), e.defaultValue);
        EXPECT_EQ (parameter.getLabel(), juce::String (e.label));
    }
    // Compares addresses: the bypass the host is given must be the very parameter in the first
    // row, not a second one with the same name.
    EXPECT_EQ (processor.getBypassParameter(), parameters[0]);

    // The cut-offs put 632 Hz at the middle of their travel.
    for (const auto* id : { "resampleLowCutoff", "resampleHighCutoff" })
        EXPECT_NEAR (processor.apvts.getParameter (id)->convertFrom0to1 (0.5f), 632.0f, 0.5f) << id;

    // Passing false keeps this query and the parameter query below from descending into groups.
    // One group here and no loose parameter there together mean that all seven sit inside
    // "sample".
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("sample"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Crumble"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";
    EXPECT_EQ (processor.effect.parameters.size(), 7) << "the page's reset walks this list";
}

TEST (CrumbleModule, AcceptsOnlyAnInputEqualToItsOutput)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, false);
}

// What each control sets in the effect, with no master level to scale it.
TEST (CrumbleModule, MapsEachControlOntoTheEffectsAmounts)
{
    const struct
    {
        float type, degrade, crush, smooth, low, high;
        // The rows follow rate = 1 + degrade / 100, depth = 1 - crush / 100 and smoothing = 0.003
        // * smooth, so a rate or depth of 1 means untouched and 0 means fully degraded. Gain stays
        // 1 for type 0; for type 1 it is 1 - 0.75 * crush / 100, so crush 60 gives 1 - 0.45 =
        // 0.55.
        float rateAmount, depthAmount, smoothing, gain, lowTarget, highTarget;
    } cases[] {
        // type, degrade, crush, smooth, low, high -> rate, depth, smoothing, gain, low, high
        { 0, -16, 15, 0, 20, 20000, 0.84f, 0.85f, 0.0f, 1.0f, 20, 20000 },
        { 0, 0, 0, 100, 632, 5000, 1.0f, 1.0f, 0.3f, 1.0f, 632, 5000 },
        { 0, -100, 100, 50, 20, 20000, 0.0f, 0.0f, 0.15f, 1.0f, 20, 20000 },
        { 1, -50, 100, 0, 20, 20000, 0.5f, 0.0f, 0.0f, 0.25f, 20, 20000 },
        { 1, -50, 0, 0, 20, 20000, 0.5f, 1.0f, 0.0f, 1.0f, 20, 20000 },
        { 1, -50, 60, 0, 8000, 400, 0.5f, 0.4f, 0.0f, 0.55f, 8000, 400 }, // a low cut above the high one stays
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << ", degrade " << c.degrade << ", crush " << c.crush);
        // A new rig for each row, so no value left by the previous row can hide a control that
        // fails to reach the effect.
        ProcessorHarness rig (rate, blockSize);
        rig.set (ids::mode, c.type);
        rig.set (ids::downsample, c.degrade);
        rig.set (ids::bitCrush, c.crush);
        rig.set (ids::smooth, c.smooth);
        rig.set (ids::lowCutoff, c.low);
        rig.set (ids::highCutoff, c.high);

        // The test runs no audio block before these reads: setting a parameter has to be enough to
        // update the effect's amounts.
        const auto& effect = rig.processor->effect;
        EXPECT_NEAR (effect.effectiveDegradeFactor.load(), c.rateAmount, 1.0e-5f);
        EXPECT_NEAR (effect.effectiveCrushFactor.load(), c.depthAmount, 1.0e-5f);
        EXPECT_NEAR (effect.effectiveSmoothing.load(), c.smoothing, 1.0e-6f);
        EXPECT_NEAR (effect.outputGain.load(), c.gain, 1.0e-5f);
        EXPECT_NEAR (effect.lowTarget.load(), c.lowTarget, 0.05f);
        EXPECT_NEAR (effect.highTarget.load(), c.highTarget, 0.05f);
    }
}

// The crossover under the degrader: with nothing degraded, the low, middle and high bands add
// up to the input's level at every frequency, around both cut-offs too.
TEST (CrumbleModule, ThreeBandSplitSumsBackToTheInputLevelWhenNothingDegrades)
{
    for (const double frequency : { 40.0, 200.0, 300.0, 450.0, 700.0, 1000.0, 1500.0, 4000.0, 12000.0 })
    {
        SCOPED_TRACE (frequency);
        ProcessorHarness rig (rate, blockSize);
        // Degrade and crush at 0 give rate and depth amounts of 1, and the type keeps its default
        // of 0, whose gain is 1. Any level change therefore comes from the band split.
        rig.set (ids::downsample, 0.0f);
        rig.set (ids::bitCrush, 0.0f);
        rig.set (ids::smooth, 0.0f);
        rig.set (ids::lowCutoff, 300.0f);
        rig.set (ids::highCutoff, 1000.0f);
        // Called after the controls are set, so preparation already sees the cut-offs under test.
        rig.processor->prepareToPlay (rate, blockSize);

        // The degrader's rate settles within the first half second.
        const auto input = TestSignals::sine (2, (int) rate, frequency, rate, 0.5f);
        const auto output = run (rig, input);
        // Both levels cover the same last half second, in which each of these frequencies
        // completes whole cycles: 450 Hz makes 225. Comparing levels instead of samples lets the
        // crossover shift the phase without failing the test.
        EXPECT_NEAR (levelDb (output, (int) rate / 2), levelDb (input, (int) rate / 2), 0.1f);
    }
}

// Degrading the middle band leaves the bands outside it as they were.
TEST (CrumbleModule, DegradesOnlyTheBandBetweenTheCutOffs)
{
    // One tone per band for cut-offs of 500 and 5000 Hz. The outer tones sit well clear of the
    // cut-offs, about three octaves below and one and a half above, so little of them reaches the
    // degraded band.
    const struct
    {
        double frequency;
        bool changed;
    } cases[] { { 60.0, false }, { 2000.0, true }, { 15000.0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        ProcessorHarness rig (rate, blockSize);
        // With the crush below, this leaves rate and depth amounts of 0.1 each, strong enough to
        // move the level of a tone in the middle band.
        rig.set (ids::downsample, -90.0f);
        rig.set (ids::bitCrush, 90.0f);
        rig.set (ids::lowCutoff, 500.0f);
        rig.set (ids::highCutoff, 5000.0f);
        rig.processor->prepareToPlay (rate, blockSize);

        const auto input = TestSignals::sine (2, (int) rate, c.frequency, rate, 0.5f);
        const auto output = run (rig, input);
        // The absolute value counts a louder result as a change just like a quieter one. The
        // limits below, over 1 dB and under 0.2 dB, leave a gap so that a borderline result fails
        // either way.
        const auto change = std::abs (levelDb (output, (int) rate / 2) - levelDb (input, (int) rate / 2));
        if (c.changed)
            EXPECT_GT (change, 1.0f);
        else
            EXPECT_LT (change, 0.2f);
    }
}

// While the module's switch is on the host's audio comes back bit for bit and nothing inside
// moves, so switching it off continues where an instance that never saw those blocks would be.
TEST (CrumbleModule, BypassHandsBackTheInputAndFreezesEverything)
{
    ProcessorHarness bypassed (rate, blockSize), reference (rate, blockSize);
    for (auto* rig : { &bypassed, &reference })
    {
        rig->set (ids::downsample, -60.0f);
        rig->set (ids::bitCrush, 40.0f);
        rig->set (ids::smooth, 30.0f);
        rig->set (ids::lowCutoff, 200.0f);
        rig->set (ids::highCutoff, 8000.0f);
        rig->playHead.set (true);
    }
    // Gives both rigs the same non-zero filter history. Starting from silence, a bypass that reset
    // the state instead of freezing it could go unnoticed.
    const auto lead = TestSignals::noise (2, 3000, 0.3f, 3);
    run (bypassed, lead);
    run (reference, lead);

    bypassed.set (ids::bypass, 1.0f);
    // The reference rig never receives this stretch. The NaN and the huge sample would linger in
    // any filter that still ran behind the bypass, and the NaN is why the check compares bits: a
    // NaN never equals itself.
    auto held = TestSignals::noise (2, 5000, 0.3f, 4);
    held.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    held.setSample (1, 20, -1.0e30f);
    EXPECT_TRUE (bitIdentical (run (bypassed, held), held));

    bypassed.set (ids::bypass, 0.0f);
    const auto tail = TestSignals::noise (2, 4096, 0.3f, 5);
    // An exact zero leaves no room for a fade when the switch goes off; the first sample after it
    // must already match the reference.
    EXPECT_EQ (TestSignals::maxDifference (run (bypassed, tail), run (reference, tail)), 0.0f);
}

TEST (CrumbleModule, TellsThePageWhetherTheHostPlays)
{
    ProcessorHarness rig (rate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();

    EXPECT_FALSE (rig.processor->effect.hostPlaying.load());
    rig.playHead.set (true, 133.0, 2.0);
    // A host's transport position is read during the block callback, so each change of the
    // playhead is followed by a block before the flags are checked.
    rig.process (buffer);
    EXPECT_TRUE (rig.processor->effect.hostPlaying.load());
    EXPECT_EQ (rig.processor->bpm.load(), 133.0);
    rig.playHead.set (false);
    rig.process (buffer);
    EXPECT_FALSE (rig.processor->effect.hostPlaying.load());
    EXPECT_FALSE (rig.processor->isPlaying.load());
}

TEST (CrumbleModule, SavesAndRestoresItsParametersAndBothWindowFlags)
{
    ProcessorHarness a, b;
    // Each value differs from its parameter's default, so one that was not restored in `b` shows
    // up as a mismatch.
    const std::pair<juce::String, float> settings[] { { ids::mode, 1.0f },       { ids::downsample, -70.0f },
                                                      { ids::bitCrush, 33.0f },  { ids::smooth, 12.0f },
                                                      { ids::lowCutoff, 150.0f }, { ids::highCutoff, 9000.0f },
                                                      { ids::bypass, 1.0f } };
    for (const auto& [id, value] : settings)
        a.set (id, value);
    a.processor->isShowingLightMode = true;
    juce::MemoryBlock state;
    a.processor->getStateInformation (state);

    b.processor->setStateInformation (state.getData(), (int) state.getSize());
    // The tolerance grows with the value because the settings span very different ranges: about
    // 0.9 Hz at 9000 Hz, but 0.0002 for a switch at 1.
    for (const auto& [id, value] : settings)
        EXPECT_NEAR (b.processor->apvts.getRawParameterValue (id)->load(), value, std::abs (value) * 1.0e-4f + 1.0e-4f) << id;
    EXPECT_TRUE (b.processor->isShowingLightMode.load());
    EXPECT_TRUE (b.processor->distUIState.load());
    EXPECT_TRUE (b.processor->effect.bypass.load());
    // The restored degrade of -70 must also reach the effect, as 1 - 0.7 = 0.3, and not just the
    // parameter.
    EXPECT_NEAR (b.processor->effect.effectiveDegradeFactor.load(), 0.3f, 1.0e-4f);
}

TEST (CrumbleModule, BadInputGivesFiniteOutputAtAnyBlockSizeAndRate)
{
    for (const double sampleRate : { 22050.0, 44100.0, 192000.0 })
        for (const int size : { 1, 17, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << size);
            // Prepared for 512 samples whatever `size` is, so the 4096 case hands over blocks
            // larger than announced.
            ProcessorHarness rig (sampleRate, 512);
            rig.set (ids::downsample, -80.0f);
            rig.set (ids::bitCrush, 70.0f);
            // Odd sizes, 1 and 17, run type 1; the even ones, 512 and 4096, run type 0.
            rig.set (ids::mode, (float) (size % 2));
            auto buffer = TestSignals::noise (2, 20 * size, 0.5f);
            buffer.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample (1, size - 1, 1.0e30f);
            // The bad samples land at the first block's two edges and at the start of the sixth.
            // Fourteen blocks follow, enough to reveal a non-finite value stuck in the processor's
            // state.
            buffer.setSample (0, 5 * size, -std::numeric_limits<float>::infinity());
            rig.processInBlocks (buffer, size);
            EXPECT_TRUE (TestSignals::allFinite (buffer));
            EXPECT_LT (TestSignals::peak (buffer), 2.0e3f);
        }
}

TEST (CrumbleModule, ProcessingAllocatesNothingThroughAutomationStartsAndStops)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        auto buffer = TestSignals::noise (channels, blockSize, 0.3f);
        rig.playHead.set (true);
        // One ordinary block goes first, so that whatever a first block sets up is done before the
        // automated run.
        rig.process (buffer);

        // The transport plays for 40 blocks and rests for 10: block 39 plays, 40 is stopped and 50
        // starts again.
        expectAutomatedBlocksAllocateNothing (rig, buffer, blockSize, 300, 11, 2, [&] (int block) { rig.playHead.set (block % 50 < 40); });
    }
}

namespace
{
class PresetStoreCrumbleModule : public PresetFolderFixture
{
protected:
    // Deletes everything below `root`, then recreates the folder itself so a test can save into it
    // straight away.
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};
} // namespace

TEST_F (PresetStoreCrumbleModule, KeepsItsPresetsInAFlatFolderOfItsOwn)
{
    EXPECT_EQ (root, juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})).getChildFile ("ZUV/ZUV Quillmoor Crumble Module"));
    harness->set (ids::bitCrush, 64.0f);
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Gritty.preset")));
    // Moves the control away from the saved 64 so that loading has something to undo: the amount
    // must return to 1 - 0.64 = 0.36, where a load without effect would leave 0.99.
    harness->set (ids::bitCrush, 1.0f);
    ASSERT_TRUE (manager().loadPreset ("Gritty"));
    EXPECT_NEAR (processor().effect.effectiveCrushFactor.load(), 0.36f, 1.0e-5f);
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray ("Gritty"));
}
