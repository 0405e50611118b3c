#pragma once

// The preset store of a module product: one flat folder named after the product, files that hold
// the parameter tree and the page the window shows ("showSimpleUI"). Included through
// presets/PresetManager.h. Everything here runs on the message thread.

#include "presets/PresetFile.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNameBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ZUVBasePluginAudioProcessor;

namespace Service
{
class PresetManager : public PresetNameBinding
{
public:
    static const juce::File defaultDirectory;
    static const juce::String extension;
    static const juce::String presetNameProperty;
    static const juce::Identifier simplePageProperty;

    PresetManager (ZUVBasePluginAudioProcessor& processor, juce::AudioProcessorValueTreeState& apvts);
    ~PresetManager() override;

    // The folder for a product on this platform (exposed so tests can check the rule).
    static juce::File folderForProduct (const juce::String& productName);

    // Replaces the whole parameter state with the named preset's and takes the page it names; the
    // name asked for becomes the current one. True when it loaded; a name that does not stand
    // for a file inside the folder, or a file that is missing or refused, changes nothing.
    bool loadPreset (const juce::String& presetName);

    // The presets in the folder, in a stable order.
    juce::StringArray getAllPresets() const;

    // Steps from the current preset to the next or previous one of a fresh listing, wrapping
    // round, past any that fails to load; a current name not in the listing steps to the first
    // (next) or the last (previous). The position of the loaded preset in `listing`, which is
    // filled with that fresh listing so the caller can show the same list; -1 when none loaded.
    int loadNextPreset (juce::StringArray& listing);
    int loadPreviousPreset (juce::StringArray& listing);

    // Saves the current settings under the chosen file's name (without a trailing ".preset") in the
    // preset folder, whatever folder it was chosen in. True when the file was written; when it
    // was not, nothing changes: the current name stays as it was.
    bool savePreset (const juce::File& chosenFile);

    // The current preset's name, with the binding brought up to date first.

    const PresetFolder& getFolder() const { return folder; }

private:
    int stepPreset (int direction, juce::StringArray& listing);

    ZUVBasePluginAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::atomic<bool>* simplePage;
    PresetFolder folder;
    PresetFile::Schema schema;
};
} // namespace Service
