#pragma once

// A module product keeps its presets in a flat folder of its own, with the module form of this
// class; the form is chosen by the product's build configuration.
#if QUILLMOOR_MODULE_PRODUCT
 #include "presets/ModulePresetManager.h"
#else

#include "core/DSPOptions.h"
#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNameBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Names of the preset category folders, in the order they are created and listed.
extern const juce::String directories[7];

class ZUVBasePluginAudioProcessor;

namespace Service
{
// The main plug-in's preset store: its folder with the category folders, loading a preset into
// the parameter state while the master controls stay as they are, handing the file's module
// order to the audio thread and the editor, and saving. Everything but valueTreeRedirected runs
// on the message thread.
class PresetManager : public PresetNameBinding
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

    // Makes the preset folder and its category folders where missing, ignoring failures.
    static void createFolders (const juce::File& root);

    // Loads the preset of that name ("Category/name", a user preset's bare name, or a deeper
    // path below the preset folder). True when it was loaded; a name that does not resolve
    // inside the folder, or a file that is missing, unreadable or refused, changes nothing.
    bool loadPreset (const juce::String& presetName);

    // Every preset name in the folder, in a stable order (see PresetFolder::listPresets).
    juce::StringArray getAllPresets() const;

    // Step from the current preset to the next or previous listed one, wrapping round, and
    // past any that fails to load. False when none loaded.
    bool loadNextPreset();
    bool loadPreviousPreset();

    // Saves the current settings as the user preset named after the chosen file (its name
    // without a trailing ".preset"; the folder it was chosen in plays no part). True when the
    // file was written; otherwise the current preset's name stays as it was.
    bool savePreset (const juce::File& chosenFile);

    // The current preset's name, with the binding brought up to date first.

    const PresetFolder& getFolder() const { return folder; }


    OrderFifo presetOrderFifo;
    ZUVBasePluginAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    DSPOrder* dspOrder;
    OrderFifo* orderFromEditorFifo;
    std::atomic<bool>* restoredOrderPending;
    std::atomic<bool>* modulationUIState;
    std::atomic<bool>* distUIState;
    std::atomic<bool>* reverbUIState;
    std::atomic<bool>* noiseUIState;


private:
    bool stepPreset (int direction);

    PresetFolder folder;
    PresetFile::Schema schema;
};
} // namespace Service
#endif
