/*
 * Builds the complete parameter set that the processor's state is constructed with. Groups
 * declared here are mixed with parameters that the effects add themselves, and the order of the
 * calls is the order in which JUCE gives the parameters to the processor. Saved states and
 * automation refer to the IDs, ranges and choice lists, so changing one changes how existing
 * sessions load.
 */
#include "core/ParameterBinding.h"
#include "core/PluginProcessor.h"

namespace
{
// Eight lengths, each in its plain, T and D form, so index 9 is "1/4" and index 12 is "1/2". A
// choice is stored by index: an entry put in the middle would shift the meaning of the later ones.
juce::StringArray noteValues()
{
    return { "1/32", "1/32T", "1/32D", "1/16", "1/16T", "1/16D", "1/8", "1/8T", "1/8D", "1/4", "1/4T", "1/4D",
             "1/2",  "1/2T",  "1/2D",  "1/1",  "1/1T",  "1/1D",  "2/1", "2/1T", "2/1D", "4/1", "4/1T", "4/1D" };
}

// Takes ownership of the parameters and adds them to the group from left to right, an order that
// the comma fold guarantees. They may differ in type, hence the pack.
template <typename... Parameters>
void addGroup (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const juce::String& id,
               const juce::String& name, std::unique_ptr<Parameters>... parameters)
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> (id, name, "|");
    (group->addChild (std::move (parameters)), ...);
    layout.add (std::move (group));
}
} // namespace

// Static because the constructor calls it while initialising apvts, before the members declared
// after that exist.
juce::AudioProcessorValueTreeState::ParameterLayout ZUVBasePluginAudioProcessor::createParameterLayout()
{
    using namespace Layout;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The age and width levels are percentages, which the processor divides by 100. The master
    // level is already a fraction, so its default of 0.7 is used as it stands.
    addGroup (layout, "mainParameters", "Main Parameters",
              std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "Selected Tab", 1 }, "Selected Tab", 0, 6, 5),
              boolParam (Params::MainParamIDs::mainBypass, "Master Bypass", false),
              boolParam (Params::MainParamIDs::linkInOutGain, "Link Input & Output", false),
              plainFloat (Params::MainParamIDs::mainInput, "Master Input", -24.0f, 24.0f, 0.0f),
              plainFloat (Params::MainParamIDs::mainOutput, "Master Output", -24.0f, 24.0f, 0.0f),
              plainFloat (Params::AgeParameterIds::level, "Master Age", 0.0f, 100.0f, 55.0f),
              plainFloat (Params::MidSideProcessorParamIds::level, "Master Width", 0.0f, 200.0f, 100.0f),
              plainFloat (Params::MainParamIDs::mainLevel, "Master Level", 0.0f, 1.0f, 0.7f));

    WobbleProcessor::addParameters (layout);

    DistortionWithMultiband::addParameters (layout, DistortionWithMultiband::Steps::hundredths);

    ResamplingProcessor::addParameters (layout);
    HalfTimeProcessor::addParameters (layout, true);

    const auto frequency = frequencyRange();

    ZUVaudio::Reverb::addReverbParameters (layout, true);

    NoiseProcessor::addParameters (layout);

    addGroup (layout, "compressor", "Compressor Tab",
              boolParam (CompressorIDs::choices, "Compressor Style", true),
              boolParam (CompressorIDs::paramBypass, "Compressor Bypass", false),
              boolParam (CompressorIDs::processAfterChain, "Compressor Process After Chain", false),
              plainFloat (CompressorIDs::paramRange, "Compressor Level", 0.0f, 100.0f, 0.0f));

    EQ::addParameters (layout);

    // The stop defaults are twice the start ones in either form: 800 against 400, and "1/2" (index
    // 12) against "1/4" (index 9).
    addGroup (layout, "tapeStop", "Tape Stop",
              boolParam (TapestopIDs::tapeStop_stop, "Tapestop Stop", false),
              plainFloat (TapestopIDs::tapeStop_startSpeed, "Tapestop Start Speed", 0.0f, 8000.0f, 400.0f),
              plainFloat (TapestopIDs::tapeStop_stopSpeed, "Tapestop Stop Speed", 0.0f, 8000.0f, 800.0f),
              boolParam (TapestopIDs::tapeStop_stopSync, "Tapestop Stop Sync to Bpm", false),
              choiceParam (TapestopIDs::tapeStop_stopInterval, "Tapestop Stop Interval", noteValues(), 12),
              boolParam (TapestopIDs::tapeStop_startSync, "Tapestop Start Sync to Bpm", false),
              choiceParam (TapestopIDs::tapeStop_startInterval, "Tapestop Start Interval", noteValues(), 9));

    addGroup (layout, "dropouts", "Dropouts, Drift, Ripple",
              boolParam (DropoutIDs::drift_and_ripple_modes, "Drift & Ripple Mode", false),
              plainFloat (DropoutIDs::drift_and_ripple_level, "Ripple & Drift Level", 0.0f, 1.0f, 0.25f),
              plainFloat (DropoutIDs::width_level, "Ripple & Drift Width", 0.0f, 100.0f, 0.0f),
              choiceParam (DropoutIDs::dropout_modes, "Dropout Mode",
                           { "Instant", "Gradual", "Short Drop - Long Rise", "Long Drop - Short Rise" }, 0),
              plainFloat (DropoutIDs::dropout_level, "Dropout Level", 0.0f, 1.0f, 0.0f),
              boolParam (DropoutIDs::dropout_SyncToBpm, "Dropout Sync to Bpm", false),
              choiceParam (DropoutIDs::dropout_interval, "Dropout Sync Interval", noteValues(), 9),
              boolParam (DropoutIDs::dropout_triggerManualDropout, "Manual Dropout", false));

    return layout;
}
