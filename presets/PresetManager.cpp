#include "presets/PresetManager.h"

const juce::String directories[7] { "Vinyl", "Tape", "Radio", "Weather", "Mood", "Instrument", "Degraded" };

namespace Service
{
juce::File PresetManager::folderForProduct (const juce::String& productName)
{
#if JUCE_MAC
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("Library")
                          .getChildFile ("Application Support");
#elif JUCE_WINDOWS
    const auto root = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
#else
    // A relative XDG_DATA_HOME is invalid and must be ignored, or a host's working folder
    // would decide where presets are written.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto root = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
#endif
    return root.getChildFile ("ZUV").getChildFile (productName);
}

void PresetManager::createFolders (const juce::File& root)
{
    if (root.getFullPathName().isEmpty() || ! root.exists())
        (void) root.createDirectory();

    for (const auto& name : directories)
    {
        const auto folder = root.getChildFile (name);
        if (! folder.exists())
            (void) folder.createDirectory();
    }
}

const juce::File PresetManager::defaultDirectory = PresetManager::folderForProduct (QUILLMOOR_PRODUCT_NAME);
const juce::String PresetManager::extension { "preset" };
const juce::String PresetManager::presetNameProperty { "presetName" };

PresetManager::PresetManager (ZUVBasePluginAudioProcessor& processorToUse,
                              juce::AudioProcessorValueTreeState& apvts,
                              DSPOrder& order,
                              OrderFifo& toAudioThread,
                              std::atomic<bool>& pending,
                              std::atomic<bool>& modulation,
                              std::atomic<bool>& dist,
                              std::atomic<bool>& reverb,
                              std::atomic<bool>& noise)
    : processor (processorToUse),
      valueTreeState (apvts),
      dspOrder (order),
      orderFromEditorFifo (toAudioThread),
      restoredOrderPending (pending),
      modulationUIState (modulation),
      distUIState (dist),
      reverbUIState (reverb),
      noiseUIState (noise)
{
    orderFifo.reserve (DSP_Options::maxOrderLength);

    createFolders (defaultDirectory);

    valueTreeState.state.addListener (this);
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr));
}

PresetManager::~PresetManager()
{
    valueTreeState.state.removeListener (this);
}
} // namespace Service
