#pragma once

// A module product keeps its presets in a flat folder of its own, with the module form of this
// class; the form is chosen by the product's build configuration.
#if QUILLMOOR_MODULE_PRODUCT
 #include "presets/ModulePresetManager.h"
#else

#include "core/DSPOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Names of the preset category folders, in the order they are created and listed.
extern const juce::String directories[7];

class ZUVBasePluginAudioProcessor;

namespace Service
{
class PresetManager : juce::ValueTree::Listener
{
public:
    static const juce::File defaultDirectory;
    static const juce::String extension;
    static const juce::String presetNameProperty;

    PresetManager (ZUVBasePluginAudioProcessor& processor,
                   juce::AudioProcessorValueTreeState& apvts,
                   DSPOrder& dspOrder,
                   OrderFifo& orderFromEditorFifo,
                   std::atomic<bool>& restoredOrderPending,
                   std::atomic<bool>& modulationUIState,
                   std::atomic<bool>& distUIState,
                   std::atomic<bool>& reverbUIState,
                   std::atomic<bool>& noiseUIState);
    ~PresetManager() override;

    // The folder for a product on this platform (exposed so tests can check the rule).
    static juce::File folderForProduct (const juce::String& productName);

    // Makes the preset folder and its category folders where missing. Failures are ignored: a
    // read-only or blocked location must never keep the plug-in from loading.
    static void createFolders (const juce::File& root);

    OrderFifo orderFifo;

private:
    ZUVBasePluginAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    DSPOrder& dspOrder;
    OrderFifo& orderFromEditorFifo;
    std::atomic<bool>& restoredOrderPending;
    std::atomic<bool>& modulationUIState;
    std::atomic<bool>& distUIState;
    std::atomic<bool>& reverbUIState;
    std::atomic<bool>& noiseUIState;
    juce::Value currentPreset;
};
} // namespace Service
#endif
