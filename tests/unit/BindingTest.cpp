/*
 * Pins down how the processor's parameters reach the modules that use them. One test records the
 * listener registrations made while a processor is constructed and compares them, order included,
 * with the wiring table. The others read the modules directly: the parameter lists they keep, the
 * values a fresh instance starts with, and the spread of one main level change to the effects.
 * Adding, removing or reordering a parameter therefore means updating the tables here as well.
 */
#include "core/ParameterBinding.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for a listener in the static wiring table, which is built before a processor exists
// and so cannot hold addresses. listenerOf turns it into a pointer for one given processor.
enum class Who { Processor, Noise, Wobble, Reverb, Multiband, HalfTime, Resampling, Eq, Compressor, TapeStop, Dropouts };

// Returning the Listener base pointer matters: the conversion may shift the address, and the
// recorder's entries are compared as pointers of that same type. For HalfTime the listener is the
// engine inside the dsp, not the dsp itself.
const juce::AudioProcessorValueTreeState::Listener* listenerOf (ZUVBasePluginAudioProcessor& p, Who who)
{
    switch (who)
    {
        case Who::Processor:  return &p;
        case Who::Noise:      return &p.noiseChoice.dsp;
        case Who::Wobble:     return &p.wobbleChoice.dsp;
        case Who::Reverb:     return &p.reverbChoice.dsp;
        case Who::Multiband:  return &p.multibandChoice.dsp;
        case Who::HalfTime:   return &p.halfTimeChoice.dsp.engine;
        case Who::Resampling: return &p.resamplingChoice.dsp;
        case Who::Eq:         return &p.eq;
        case Who::Compressor: return &p.compressor;
        case Who::TapeStop:   return &p.tapeStop;
        case Who::Dropouts:   return &p.dropoutProcessor;
    }
    // Reached only by a value outside the enumeration, since the switch covers the named ones.
    return nullptr;
}

// The registrations, in the order they are made.
const std::pair<Who, std::vector<const char*>> wiring[] {
    { Who::Processor, { "mainInput", "mainOutput", "linkInOutGain", "mainLevel" } },
    { Who::Noise, { "noiseBypassParam", "paramTab1Choices", "Vinyl Type", "Tape Type", "VHS Type", "Gramophone Type",
                    "Radio Type", "Film Projector Type", "Noise Type", "Weather Type", "tab1_level", "tab1_age",
                    "tab1_follow", "tab1_duck" } },
    { Who::Wobble, { "wobbleBypass", "wobbleCombinedLevel", "flutterRate", "flutterDepth", "flutterSyncedRate",
                     "flutterSyncToBpm", "wowRate", "wowDepth", "wowInterval", "wobbleFluxParam", "wobbleStereoParam",
                     "wobbleWidthParam", "wobbleChoices" } },
    { Who::Reverb, { "timeBypass", "reverbMixParam", "reverbChoices", "reverbDuck", "reverbLowCut", "reverbHighCut",
                     "stereoWidth", "decayParam" } },
    { Who::Multiband, { "distBypass", "autoGain", "distDrive", "paramTone", "paramDistOutput", "distMix", "distModel",
                        "lowFreqCutoff", "highFreqCutoff" } },
    { Who::HalfTime, { "timeStretch_bypass", "timeStretch_speed", "timeStretch_interval", "timeStretch_reverse",
                       "timeStretch_mix" } },
    { Who::Resampling, { "resampleBypass", "resampleMode", "resampleDownsample", "resampleBitCrush", "resampleSmooth",
                         "resampleLowCutoff", "resampleHighCutoff" } },
    { Who::Eq, { "eqBypass", "eqProcessAfterChain", "lowCutFreq", "highCutFreq", "eqUseHighPeakOrShelf", "midHighGain" } },
    { Who::Compressor, { "compChoices", "compressorBypass", "comprProcessAfterChain", "compressorGainReductionLimit",
                         "mainLevel" } },
    { Who::TapeStop, { "tapeStop_stop", "tapeStop_startSpeed", "tapeStop_endSpeed", "tapeStop_startSync",
                       "tapeStop_stopSync", "tapeStop_startInterval", "tapeStop_stopInterval" } },
    { Who::Dropouts, { "drift_and_ripple_modes", "drift_and_ripple_level", "width_level", "dropout_modes",
                       "dropout_level", "dropout_SyncToBpm", "dropout_interval", "dropout_triggerManualDropout" } },
    { Who::Processor, { "paramAgeLevel", "paramWidthLevel" } },
};
} // namespace

TEST (Binding, EveryParameterIsWiredToItsListenerInOrder)
{
    // The recorder has to exist before the processor, because the registrations are made during
    // the processor's construction. It is also destroyed after it.
    Binding::Recorder recorder;
    ZUVBasePluginAudioProcessor processor;

    // Flattens the table into one pair per registration. Processor appears twice in the table,
    // first and last, because its registrations are split around those of the modules.
    std::vector<std::pair<const juce::AudioProcessorValueTreeState::Listener*, juce::String>> expected;
    for (const auto& [who, ids] : wiring)
        for (const auto* id : ids)
            expected.emplace_back (listenerOf (processor, who), id);

    // The rows add up to 4 + 14 + 13 + 8 + 9 + 5 + 7 + 6 + 5 + 7 + 8 + 2 = 88. Checking the size
    // first gives a short message when an entry is missing, instead of two long vectors.
    ASSERT_EQ (recorder.registrations.size(), 88u);
    EXPECT_EQ (recorder.registrations, expected);
    EXPECT_TRUE (Binding::missingIds().isEmpty()) << Binding::missingIds().joinIntoString (", ");

    // Every parameter but the two read through pointers has a listener.
    std::set<juce::String> registered;
    // The set folds mainLevel into one entry; both the processor and the compressor listen to it.
    for (const auto& [listener, id] : expected)
        registered.insert (id);
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        // Comparing two truth values checks both directions: an ordinary parameter must be
        // registered, and the two exceptions must not be.
        EXPECT_EQ (registered.count (id) == 1, id != "Selected Tab" && id != "mainBypass") << id;
    }
    // The two exceptions are reached through these pointers, so each must be the very object held
    // by the parameter tree.
    EXPECT_EQ (processor.mainBypassParam, processor.apvts.getParameter ("mainBypass"));
    EXPECT_EQ (processor.selectedTabParam, processor.apvts.getParameter ("Selected Tab"));
}

// The order in these lists is separate from the registration order. The wobble list has
// flutterSyncToBpm before flutterSyncedRate, the other way round from the wiring, and the
// multiband list starts with distModel and leaves out the two cutoffs.
TEST (Binding, ModulesHoldTheirParameterListsWithoutGaps)
{
    ZUVBasePluginAudioProcessor p;
    // The list member is a reference to the module's own array, so p must outlive this table.
    const struct { const char* name; const juce::Array<juce::RangedAudioParameter*>& list; std::vector<const char*> ids; } lists[] {
        { "noise", p.noiseChoice.dsp.parameters,
          { "noiseBypassParam", "paramTab1Choices", "Vinyl Type", "Tape Type", "VHS Type", "Gramophone Type", "Radio Type",
            "Film Projector Type", "Noise Type", "Weather Type", "tab1_level", "tab1_age", "tab1_follow", "tab1_duck" } },
        { "wobble", p.wobbleChoice.dsp.parameterList,
          { "wobbleBypass", "wobbleCombinedLevel", "flutterRate", "flutterDepth", "flutterSyncToBpm", "flutterSyncedRate",
            "wowRate", "wowDepth", "wowInterval", "wobbleFluxParam", "wobbleStereoParam", "wobbleWidthParam",
            "wobbleChoices" } },
        { "multiband", p.multibandChoice.dsp.boundParameters,
          { "distModel", "distBypass", "autoGain", "distDrive", "paramTone", "paramDistOutput", "distMix" } },
        { "reverb", p.reverbChoice.dsp.parameters,
          { "timeBypass", "reverbChoices", "decayParam", "reverbDuck", "reverbMixParam", "reverbLowCut", "reverbHighCut",
            "stereoWidth" } },
        { "half-time", p.halfTimeChoice.dsp.engine.parameters,
          { "timeStretch_bypass", "timeStretch_speed", "timeStretch_interval", "timeStretch_reverse", "timeStretch_mix" } },
        { "resampling", p.resamplingChoice.dsp.parameters,
          { "resampleBypass", "resampleMode", "resampleDownsample", "resampleBitCrush", "resampleSmooth",
            "resampleLowCutoff", "resampleHighCutoff" } },
        { "tape stop", p.tapeStop.parameters,
          { "tapeStop_stop", "tapeStop_startSpeed", "tapeStop_endSpeed", "tapeStop_startSync", "tapeStop_stopSync",
            "tapeStop_startInterval", "tapeStop_stopInterval" } },
        { "dropouts", p.dropoutProcessor.parameters,
          { "drift_and_ripple_modes", "drift_and_ripple_level", "width_level", "dropout_modes", "dropout_level",
            "dropout_SyncToBpm", "dropout_interval", "dropout_triggerManualDropout" } },
    };
    for (const auto& l : lists)
    {
        SCOPED_TRACE (l.name);
        // This has to stop the test on a mismatch, because the loop below indexes ids by the size
        // of the list.
        ASSERT_EQ (l.list.size(), (int) l.ids.size());
        for (int i = 0; i < l.list.size(); ++i)
        {
            ASSERT_NE (l.list[i], nullptr);
            EXPECT_EQ (l.list[i]->getParameterID(), juce::String (l.ids[(size_t) i]));
        }
    }
    // Besides the lists, some modules keep a direct pointer to a parameter. It must point to the
    // same object that the tree finds by id.
    EXPECT_EQ (p.noiseChoice.dsp.categoryParameter, p.apvts.getParameter ("paramTab1Choices"));
    for (auto* typeParameter : p.noiseChoice.dsp.typeParameters)
        EXPECT_NE (typeParameter, nullptr);
    EXPECT_EQ (p.multibandChoice.dsp.modelParameter, p.apvts.getParameter ("distModel"));
    EXPECT_EQ (p.reverbChoice.dsp.choiceParameter, p.apvts.getParameter ("reverbChoices"));
    EXPECT_EQ (p.eq.processAfterChain, p.apvts.getParameter ("eqProcessAfterChain"));
    EXPECT_EQ (p.compressor.processAfterChain, p.apvts.getParameter ("comprProcessAfterChain"));
}

TEST (Binding, StartStateOfAFreshInstance)
{
    ZUVBasePluginAudioProcessor p;
    EXPECT_NEAR (p.mainLevelValue.load(), 0.7f, 1e-6f);
    EXPECT_NEAR (p.ageLevelValue.load(), 55.0f, 1e-6f);
    EXPECT_NEAR (p.widthLevelValue.load(), 100.0f, 1e-6f);
    // The width target is the width level as a fraction times the main level: 100 % of 0.7 is 0.7.
    EXPECT_NEAR (p.widthTarget.load(), 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ (p.inputGainTarget.load(), 1.0f);
    EXPECT_FLOAT_EQ (p.outputGainTarget.load(), 1.0f);
    EXPECT_FALSE (p.linkInOutGains.load());
    EXPECT_FALSE (p.noiseChoice.dsp.bypassed.load());
    // The age level is held as a percentage in the processor and as a fraction here, so 55 becomes
    // 0.55. The target is read because a smoothed value's current value lags behind until it is
    // advanced.
    EXPECT_NEAR (p.ageProcessor.ageLevel.getTargetValue(), 0.55f, 1e-6f);
    EXPECT_NEAR (p.ageProcessor.masterLevel.getTargetValue(), 0.7f, 1e-6f);
    EXPECT_EQ (p.compressor.threshold, -35.0f);
    EXPECT_TRUE (p.compressor.autoMakeup);
    EXPECT_TRUE (p.eq.lowPeakBypassed);
    EXPECT_TRUE (p.eq.lowMidBypassed);
    EXPECT_TRUE (p.eq.lowShelfBypassed);
    EXPECT_EQ (p.apvts.state.getProperty ("presetName").toString(), juce::String());
    // Reading a property that does not exist also gives empty text, so the check above cannot tell
    // a missing property from an empty one.
    EXPECT_TRUE (p.apvts.state.hasProperty ("presetName"));
}

TEST (Binding, MainLevelFansOutToEveryEffect)
{
    ZUVBasePluginAudioProcessor p;
    // The test processes no audio between this change and the checks, so the new level has to
    // arrive through the listeners alone.
    TestSignals::setParameter (p.apvts, "mainLevel", 0.25f);
    EXPECT_NEAR (p.mainLevelValue.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.compressor.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.multibandChoice.dsp.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.resamplingChoice.dsp.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.reverbChoice.dsp.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.halfTimeChoice.dsp.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.dropoutProcessor.masterLevel.load(), 0.25f, 1e-6f);
    EXPECT_NEAR (p.wobbleChoice.dsp.masterLevel.load(), 0.25f, 1e-6f);
    // This level is smoothed, so its target is checked and not its current value.
    EXPECT_NEAR (p.ageProcessor.masterLevel.getTargetValue(), 0.25f, 1e-6f);
    // The noise module holds a separate level in each player, so one missed player would keep
    // playing at the old level.
    for (auto* player : p.noiseChoice.dsp.allPlayers)
        EXPECT_NEAR (player->masterLevel.load(), 0.25f, 1e-6f);
    // The width level is still at its starting 100 %, so the target equals the new main level.
    EXPECT_NEAR (p.widthTarget.load(), 0.25f, 1e-6f);
}
