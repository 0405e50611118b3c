/*
 * Checks the plugin's parameter list, as a host sees it, against hand-written tables. One table
 * holds a row per parameter and another a pair per group, both in the order the processor must
 * expose them, so a row's position counts as much as its contents. Each test builds its own
 * processor, so values set in one do not reach the next and the defaults are read before anything
 * changes them. The remaining tests check how ranges skew and snap values, and that certain IDs
 * resolve to no parameter.
 */
#include "core/PluginProcessor.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
// Selects which JUCE parameter class a row must have and which of its numeric fields are compared.
// Float rows use every number, Int rows the range ends and default, Choice rows `end` and the
// default, and Bool rows the default alone.
enum class Kind { Float, Bool, Choice, Int };

// One expected parameter. The rows are brace-initialised by position, so reordering the fields
// silently changes what the numbers mean, because five of them share the type float.
struct Row
{
    const char* group;
    const char* id;
    const char* name;
    Kind kind;
    // A step of 0 means no snapping, so the range is continuous. A skew of 1 is linear, and a skew
    // below 1 gives the low end of the range more of the travel.
    float start, end, step, skew; // floats; for a choice `end` is its item count; for the int its range
    float defaultValue;           // plain value, or choice index
    // Rows that leave this out take the default given here, and it is still compared with the
    // parameter's label, so adding a unit in the processor needs a matching entry in the row.
    const char* label = "";
};

// The skew follows from log(0.5) / log((mid - start) / (end - start)). With 20 to 20000 Hz and a
// middle of 632, that is log(0.5) / log(612 / 19980), or about 0.19885. It only holds for that
// range, so a frequency row with other limits needs its own value.
constexpr float F = 0.19885139f; // frequency skew: 632 Hz at mid travel

// clang-format off
const Row layout[] = {
    { "mainParameters", "Selected Tab", "Selected Tab", Kind::Int, 0, 6, 1, 1, 5 },
    { "mainParameters", "mainBypass", "Master Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "mainParameters", "linkInOutGain", "Link Input & Output", Kind::Bool, 0, 1, 1, 1, 0 },
    { "mainParameters", "mainInput", "Master Input", Kind::Float, -24, 24, 0.01f, 1, 0 },
    { "mainParameters", "mainOutput", "Master Output", Kind::Float, -24, 24, 0.01f, 1, 0 },
    { "mainParameters", "paramAgeLevel", "Master Age", Kind::Float, 0, 100, 0.01f, 1, 55 },
    { "mainParameters", "paramWidthLevel", "Master Width", Kind::Float, 0, 200, 0.01f, 1, 100 },
    { "mainParameters", "mainLevel", "Master Level", Kind::Float, 0, 1, 0.01f, 1, 0.7f },
    { "modulation", "wobbleBypass", "Modulation Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "modulation", "wobbleChoices", "Modulation Style", Kind::Choice, 0, 7, 1, 1, 0 },
    { "modulation", "wobbleCombinedLevel", "Modulation Level", Kind::Float, 0, 100, 0.001f, 1, 50 },
    { "modulation", "flutterRate", "Flutter Rate", Kind::Float, 6, 12, 0, 1, 6 },
    { "modulation", "flutterDepth", "Flutter Depth", Kind::Float, 0, 200, 0.001f, 0.36536813f, 13.5f },
    { "modulation", "flutterSyncedRate", "Flutter Interval", Kind::Choice, 0, 12, 1, 1, 3 },
    { "modulation", "wowRate", "Wow Rate", Kind::Float, 0.01f, 2, 0, 1, 0.5f },
    { "modulation", "wowDepth", "Wow Depth", Kind::Float, 0, 800, 0.001f, 0.41407225f, 28.125f },
    { "modulation", "wowInterval", "Wow Interval", Kind::Choice, 0, 14, 1, 1, 6 },
    { "modulation", "flutterSyncToBpm", "Modulation Sync to Host", Kind::Bool, 0, 1, 1, 1, 0 },
    { "modulation", "wobbleFluxParam", "Modulation Flux", Kind::Float, 0, 100, 0, 1, 0 },
    { "modulation", "wobbleStereoParam", "Wow Mono/Stereo", Kind::Bool, 0, 1, 1, 1, 0 },
    { "modulation", "wobbleWidthParam", "Wow Width", Kind::Float, 0, 100, 0, 1, 100 },
    { "dist", "distModel", "Saturation Model", Kind::Choice, 0, 5, 1, 1, 0 },
    { "dist", "distBypass", "Saturation Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "dist", "autoGain", "Saturation In/Out Link", Kind::Bool, 0, 1, 1, 1, 1 },
    { "dist", "distDrive", "Saturation Drive", Kind::Float, 0, 24, 0.01f, 1, 12 },
    { "dist", "paramTone", "Saturation Tone", Kind::Float, -12, 12, 0.01f, 1, 0 },
    { "dist", "lowFreqCutoff", "Saturation Low Cut", Kind::Float, 20, 20000, 0, F, 20, " Hz" },
    { "dist", "highFreqCutoff", "Saturation High Cut", Kind::Float, 20, 20000, 0, F, 20000, " Hz" },
    { "dist", "paramDistOutput", "Saturation Output", Kind::Float, -24, 24, 0.01f, 1, 0 },
    { "dist", "distMix", "Saturation Mix", Kind::Float, 0, 1, 0.01f, 1, 1 },
    { "sample", "resampleBypass", "Crumble Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "sample", "resampleMode", "Crumble Type", Kind::Bool, 0, 1, 1, 1, 0 },
    { "sample", "resampleDownsample", "Crumble Degrade", Kind::Float, -100, 0, 0.01f, 1, -16 },
    { "sample", "resampleBitCrush", "Crumble Crush", Kind::Float, 0, 100, 0.01f, 1, 15 },
    { "sample", "resampleSmooth", "Crumble Smooth", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "sample", "resampleLowCutoff", "Crumble Low Cut", Kind::Float, 20, 20000, 0, F, 20, " Hz" },
    { "sample", "resampleHighCutoff", "Crumble High Cut", Kind::Float, 20, 20000, 0, F, 20000, " Hz" },
    { "halftimeStretchParams", "timeStretch_bypass", "Vivuzeri Bypass", Kind::Bool, 0, 1, 1, 1, 1 },
    { "halftimeStretchParams", "timeStretch_speed", "Vivuzeri Speed", Kind::Choice, 0, 3, 1, 1, 0 },
    { "halftimeStretchParams", "timeStretch_interval", "Vivuzeri Interval", Kind::Choice, 0, 7, 1, 1, 3 },
    { "halftimeStretchParams", "timeStretch_reverse", "Vivuzeri Reverse", Kind::Bool, 0, 1, 1, 1, 1 },
    { "halftimeStretchParams", "timeStretch_mix", "Vivuzeri Mix", Kind::Float, 0, 1, 0.01f, 1, 0 },
    { "reverbParameters", "timeBypass", "Reverb Bypass", Kind::Bool, 0, 1, 1, 1, 1 },
    { "reverbParameters", "reverbChoices", "Reverb Type", Kind::Choice, 0, 5, 1, 1, 0 },
    { "reverbParameters", "reverbMixParam", "Reverb Level", Kind::Float, 0, 100, 1, 1, 50, " %" },
    { "reverbParameters", "decayParam", "Reverb Decay", Kind::Float, 0, 100, 1, 1, 50, " %" },
    { "reverbParameters", "stereoWidth", "Reverb Width", Kind::Float, 0, 100, 1, 1, 100, " %" },
    { "reverbParameters", "reverbDuck", "Reverb Duck", Kind::Float, 0, 100, 0.1f, 1, 0, " %" },
    { "reverbParameters", "reverbLowCut", "Reverb Low Cut", Kind::Float, 20, 20000, 0, F, 20, " Hz" },
    { "reverbParameters", "reverbHighCut", "Reverb High Cut", Kind::Float, 20, 20000, 0, F, 11000, " Hz" },
    { "noise", "noiseBypassParam", "Noise Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "noise", "paramTab1Choices", "Noise Type", Kind::Choice, 0, 8, 1, 1, 0 },
    { "noise", "Vinyl Type", "Vinyl Type", Kind::Choice, 0, 3, 1, 1, 2 },
    { "noise", "Tape Type", "Tape Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "VHS Type", "VHS Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "Gramophone Type", "Gramophone Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "Radio Type", "Radio Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "Film Projector Type", "Film Projector Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "Noise Type", "Noise Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "Weather Type", "Weather Type", Kind::Choice, 0, 3, 1, 1, 0 },
    { "noise", "tab1_level", "Noise Level", Kind::Float, 0, 100, 0.01f, 1, 22 },
    { "noise", "tab1_age", "Age Level", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "noise", "tab1_follow", "Noise Follow", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "noise", "tab1_duck", "Noise Duck", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "compressor", "compChoices", "Compressor Style", Kind::Bool, 0, 1, 1, 1, 1 },
    { "compressor", "compressorBypass", "Compressor Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "compressor", "comprProcessAfterChain", "Compressor Process After Chain", Kind::Bool, 0, 1, 1, 1, 0 },
    { "compressor", "compressorGainReductionLimit", "Compressor Level", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "eqParameters", "eqBypass", "EQ Bypass", Kind::Bool, 0, 1, 1, 1, 0 },
    { "eqParameters", "eqProcessAfterChain", "EQ Process After Chain", Kind::Bool, 0, 1, 1, 1, 1 },
    { "eqParameters", "lowCutFreq", "EQ Low Cut", Kind::Float, 20, 20000, 0, F, 765, " Hz" },
    { "eqParameters", "highCutFreq", "EQ High Cut", Kind::Float, 20, 20000, 0, F, 14000, " Hz" },
    { "eqParameters", "eqUseHighPeakOrShelf", "EQ High Peak or Shelf", Kind::Bool, 0, 1, 1, 1, 1 },
    { "eqParameters", "midHighGain", "EQ High Gain", Kind::Float, -24, 24, 0.1f, 1, 0, " dB" },
    { "tapeStop", "tapeStop_stop", "Tapestop Stop", Kind::Bool, 0, 1, 1, 1, 0 },
    { "tapeStop", "tapeStop_startSpeed", "Tapestop Start Speed", Kind::Float, 0, 8000, 0.01f, 1, 400 },
    { "tapeStop", "tapeStop_endSpeed", "Tapestop Stop Speed", Kind::Float, 0, 8000, 0.01f, 1, 800 },
    { "tapeStop", "tapeStop_stopSync", "Tapestop Stop Sync to Bpm", Kind::Bool, 0, 1, 1, 1, 0 },
    { "tapeStop", "tapeStop_stopInterval", "Tapestop Stop Interval", Kind::Choice, 0, 24, 1, 1, 12 },
    { "tapeStop", "tapeStop_startSync", "Tapestop Start Sync to Bpm", Kind::Bool, 0, 1, 1, 1, 0 },
    { "tapeStop", "tapeStop_startInterval", "Tapestop Start Interval", Kind::Choice, 0, 24, 1, 1, 9 },
    { "dropouts", "drift_and_ripple_modes", "Drift & Ripple Mode", Kind::Bool, 0, 1, 1, 1, 0 },
    { "dropouts", "drift_and_ripple_level", "Ripple & Drift Level", Kind::Float, 0, 1, 0.01f, 1, 0.25f },
    { "dropouts", "width_level", "Ripple & Drift Width", Kind::Float, 0, 100, 0.01f, 1, 0 },
    { "dropouts", "dropout_modes", "Dropout Mode", Kind::Choice, 0, 4, 1, 1, 0 },
    { "dropouts", "dropout_level", "Dropout Level", Kind::Float, 0, 1, 0.01f, 1, 0 },
    { "dropouts", "dropout_SyncToBpm", "Dropout Sync to Bpm", Kind::Bool, 0, 1, 1, 1, 0 },
    { "dropouts", "dropout_interval", "Dropout Sync Interval", Kind::Choice, 0, 24, 1, 1, 9 },
    { "dropouts", "dropout_triggerManualDropout", "Manual Dropout", Kind::Bool, 0, 1, 1, 1, 0 },
};
// clang-format on

const std::pair<const char*, const char*> groups[] {
    { "mainParameters", "Main Parameters" }, { "modulation", "Modulation" },
    { "dist", "Saturation" },                { "sample", "Crumble" },
    { "halftimeStretchParams", "Vivuzeri Parameters" }, { "reverbParameters", "Reverb Parameters" },
    { "noise", "Noise" },                    { "compressor", "Compressor Tab" },
    { "eqParameters", "EQ Parameters" },     { "tapeStop", "Tape Stop" },
    { "dropouts", "Dropouts, Drift, Ripple" },
};

// Returns the ID of the outermost group below the root that contains the parameter. JUCE lists the
// enclosing groups from the outside in and leaves out the tree it is called on.
juce::String groupIdOf (const juce::AudioProcessorParameterGroup& tree, juce::AudioProcessorParameter* parameter)
{
    // getFirst() on an empty JUCE array of pointers gives nullptr, so a parameter outside every
    // group skips the branch instead of dereferencing nothing.
    if (auto* group = tree.getGroupsForParameter (parameter).getFirst())
        return group->getID();
    // An ungrouped parameter yields an empty string, which matches no group in the table, so the
    // comparison in the caller fails as a normal test failure.
    return {};
}
} // namespace

// Walks the processor's flat parameter list and the table side by side. Index i must be the same
// parameter in both, so inserting or moving one in the processor means doing the same at that
// position in the table.
TEST (ParameterLayout, EveryParameterMatchesTheTableInHostOrder)
{
    ZUVBasePluginAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // This has to be an ASSERT: it leaves the test on a mismatch, which keeps the loop from
    // reading past the end of the table. The cast matches JUCE's signed size.
    ASSERT_EQ (parameters.size(), (int) std::size (layout));
    // The literal pins the total separately, so dropping a parameter from both the processor and
    // the table still fails. Change it together with the table.
    ASSERT_EQ (parameters.size(), 89);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = layout[i];
        // Adds the row's ID to any failure message in this iteration; without it a failed check
        // would not say which parameter it concerns.
        SCOPED_TRACE (row.id);
        // The ID, range and similar accessors live on RangedAudioParameter, not on the base type
        // in the list. A failed cast ends the whole test, so later rows are not reached, whereas a
        // failed EXPECT lets the loop go on.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), juce::String (row.id));
        // The argument is the maximum length of the returned name. 100 is longer than any name in
        // the table, so the full text is compared.
        EXPECT_EQ (ranged->getName (100), juce::String (row.name));
        EXPECT_EQ (ranged->getLabel(), juce::String (row.label));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_EQ (groupIdOf (processor.getParameterTree(), ranged), juce::String (row.group));

        // Only these two must report themselves as meta parameters, which tells a host that
        // changing them may change other parameters. The juce::String wrapper makes this a
        // comparison of text rather than of pointers.
        const auto isMacro = juce::String (row.id) == "wobbleChoices" || juce::String (row.id) == "wobbleCombinedLevel";
        EXPECT_EQ (ranged->isMetaParameter(), isMacro);

        switch (row.kind)
        {
            case Kind::Float:
            {
                auto* p = dynamic_cast<juce::AudioParameterFloat*> (ranged);
                ASSERT_NE (p, nullptr);
                EXPECT_FLOAT_EQ (p->range.start, row.start);
                EXPECT_FLOAT_EQ (p->range.end, row.end);
                EXPECT_FLOAT_EQ (p->range.interval, row.step);
                // Skew is a fraction that may come out of a logarithm, so it gets an absolute
                // tolerance instead of the tighter float comparison used for the limits.
                EXPECT_NEAR (p->range.skew, row.skew, 1e-5);
                EXPECT_FALSE (p->range.symmetricSkew);
                // get() returns plain units, not the normalised 0 to 1 value, and nothing has
                // altered the new processor, so this is the default. For the master age row it is
                // 55.
                EXPECT_FLOAT_EQ (p->get(), row.defaultValue);
                break;
            }
            case Kind::Bool:
            {
                auto* p = dynamic_cast<juce::AudioParameterBool*> (ranged);
                ASSERT_NE (p, nullptr);
                // The table stores booleans as 0 or 1 in a float field, and the threshold turns
                // them back into a bool.
                EXPECT_EQ (p->get(), row.defaultValue > 0.5f);
                break;
            }
            case Kind::Choice:
            {
                auto* p = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (p, nullptr);
                // `end` is a count here, not the highest index: 7 items means valid indices 0 to
                // 6.
                EXPECT_EQ (p->choices.size(), (int) row.end);
                EXPECT_EQ (p->getIndex(), (int) row.defaultValue);
                break;
            }
            case Kind::Int:
            {
                auto* p = dynamic_cast<juce::AudioParameterInt*> (ranged);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->getRange().getStart(), (int) row.start);
                // Unlike a choice, the upper limit of an int is itself a valid value, so a row
                // with 0 and 6 allows seven settings.
                EXPECT_EQ (p->getRange().getEnd(), (int) row.end);
                EXPECT_EQ (p->get(), (int) row.defaultValue);
                break;
            }
        }
    }
}

// Checks the group tree itself, which the per-parameter test only sees through group IDs: order,
// display names, separators and nesting.
TEST (ParameterLayout, ElevenFlatGroupsInOrderWithTheirNames)
{
    ZUVBasePluginAudioProcessor processor;
    // Passing false returns direct children only, so nested groups would not be counted here.
    const auto topLevel = processor.getParameterTree().getSubgroups (false);
    // Stops the test on a mismatch, so that groups[i] stays inside the table.
    ASSERT_EQ (topLevel.size(), (int) std::size (groups));
    for (int i = 0; i < topLevel.size(); ++i)
    {
        EXPECT_EQ (topLevel[i]->getID(), juce::String (groups[i].first));
        EXPECT_EQ (topLevel[i]->getName(), juce::String (groups[i].second));
        EXPECT_EQ (topLevel[i]->getSeparator(), juce::String ("|"));
        // Together with the parameter check after the loop, this keeps the tree exactly one level
        // deep.
        EXPECT_TRUE (topLevel[i]->getSubgroups (false).isEmpty());
    }
    // With false, only parameters attached directly to the root are listed, so an empty result
    // means each one sits in some group.
    EXPECT_TRUE (processor.getParameterTree().getParameters (false).isEmpty());
}

// Exercises the ranges by converting and setting values, where the table test only compares their
// stored numbers.
TEST (ParameterLayout, RangesSnapAndMapAsHostsSeeThem)
{
    ZUVBasePluginAudioProcessor processor;
    auto& apvts = processor.apvts;

    // A frequency control is continuous with 632 Hz at the middle of its travel.
    auto* lowCut = apvts.getParameter ("reverbLowCut");
    // Half travel gives 20 + 19980 * 0.5^(1 / 0.19885), which is about 632.
    EXPECT_NEAR (lowCut->convertFrom0to1 (0.5f), 632.0f, 0.5f);
    // Converting there and back goes through a power and its inverse in float, so the result is
    // close rather than exact. The value is not a round number, so a range that snapped to whole
    // hertz would miss the tolerance.
    EXPECT_NEAR (lowCut->convertFrom0to1 (lowCut->convertTo0to1 (1234.5f)), 1234.5f, 0.05f);

    // Values are in plain units and snap to the nearest step counted from the start of the range.
    // For midHighGain, 1.26 lies 252.6 steps of 0.1 above -24, which rounds to 253 and gives 1.3;
    // mainLevel's 0.7049 is 70.49 steps of 0.01 and falls to 0.7.
    const struct { const char* id; float set; float expected; } snaps[] {
        { "mainLevel", 0.7049f, 0.7f },  { "reverbMixParam", 33.4f, 33.0f }, { "reverbDuck", 12.34f, 12.3f },
        { "mainInput", 3.333f, 3.33f },  { "midHighGain", 1.26f, 1.3f },
    };
    for (const auto& s : snaps)
    {
        SCOPED_TRACE (s.id);
        TestSignals::setParameter (apvts, s.id, s.set);
        // The raw value is the atomic float that holds the parameter in plain units, so it is
        // compared with the snapped number directly. The tolerance is far below the finest step in
        // the list, 0.01.
        EXPECT_NEAR (apvts.getRawParameterValue (s.id)->load(), s.expected, 1e-4);
    }

    // Flutter and wow depth are skewed so their musically useful values sit mid travel.
    EXPECT_NEAR (apvts.getParameter ("flutterDepth")->convertFrom0to1 (0.5f), 30.0f, 0.01f);
    // Raising 0.5 to 1 / skew gives 0.1875 here, and 0.1875 * 800 = 150. For the flutter depth it
    // gives 0.15, and 0.15 * 200 = 30.
    EXPECT_NEAR (apvts.getParameter ("wowDepth")->convertFrom0to1 (0.5f), 150.0f, 0.01f);
}

// Guards against these IDs turning into real parameters. Adding one of them to the layout means
// removing it from this list as well as adding a table row.
TEST (ParameterLayout, VocabularyIdsThatAreNotParametersFindNothing)
{
    ZUVBasePluginAudioProcessor processor;
    // getParameter returns nullptr for an ID it does not know. The ID is streamed into the message
    // because there is no trace scope in this loop, and EXPECT lets the remaining IDs be checked
    // after a failure.
    for (const auto* id : { "masterOS", "OS4X", "OS8X", "compressorMix", "compressorMakeup", "lateDiffusion",
                            "distBias", "distThreshold", "timeStretch_timeSec", "Ambient Noise Type", "eqChoices",
                            "tapeStop_bypass", "drift_modes" })
        EXPECT_EQ (processor.apvts.getParameter (id), nullptr) << id;
}
