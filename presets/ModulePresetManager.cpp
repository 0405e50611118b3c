#include "presets/PresetManager.h"

#include "core/PluginProcessor.h"

namespace Service
{
namespace
{
// The root properties a module product's state and preset files carry; anything else in a file
// is left out of the loaded state.
std::vector<PresetFile::Schema::RootProperty> rootProperties()
{
    using Kind = PresetFile::Schema::Kind;
    return { { PresetManager::presetNameProperty, Kind::text, {}, 1024 },
             { "distUIState", Kind::flag },
             { "isShowingLightMode", Kind::flag },
             { PresetManager::simplePageProperty, Kind::flag } };
}

// A flat folder: no categories and nothing below the root.
PresetFolder::Limits flatFolder()
{
    PresetFolder::Limits limits;
    limits.maxDepth = 0;
    return limits;
}
} // namespace

const juce::File PresetManager::defaultDirectory = PresetFolder::forProduct (QUILLMOOR_PRODUCT_NAME);
const juce::String PresetManager::extension { "preset" };
const juce::String PresetManager::presetNameProperty { "presetName" };
const juce::Identifier PresetManager::simplePageProperty { "showSimpleUI" };

juce::File PresetManager::folderForProduct (const juce::String& productName)
{
    return PresetFolder::forProduct (productName);
}

PresetManager::PresetManager (ZUVBasePluginAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& apvts)
    : PresetNameBinding (apvts, presetNameProperty),
      processor (processorToUse),
      valueTreeState (apvts),
      simplePage (&processorToUse.distUIState),
      folder (defaultDirectory, extension, {}, flatFolder()),
      schema (PresetFile::Schema::forState (apvts, rootProperties()))
{
    PresetFolder::createFolders (defaultDirectory, {});

}

PresetManager::~PresetManager() = default;

bool PresetManager::loadPreset (const juce::String& presetName)
{
    catchUpWithState();
    if (presetName.isEmpty())
        return false;

    // Everything is read and checked before anything changes, so a refused file leaves the
    // parameters, the name and the page exactly as they were.
    const auto file = folder.resolve (presetName);
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    auto loaded = PresetFile::read (file, schema);
    if (! loaded)
        return false;
    auto& tree = *loaded;

    // The name is the one the file is listed under, whatever the file stored, so that the
    // list, previous and next always find the preset that is loaded.
    tree.setProperty (presetNameProperty, presetName, nullptr);

    if (! processor.replaceParameterState (tree))
        return false;

    if (tree.hasProperty (simplePageProperty))
        simplePage->exchange ((bool) tree.getProperty (simplePageProperty));
    return true;
}

juce::StringArray PresetManager::getAllPresets() const { return folder.listPresets(); }

int PresetManager::loadNextPreset (juce::StringArray& listing) { return stepPreset (1, listing); }
int PresetManager::loadPreviousPreset (juce::StringArray& listing) { return stepPreset (-1, listing); }

int PresetManager::stepPreset (int direction, juce::StringArray& listing)
{
    listing = getAllPresets();
    const auto count = listing.size();
    const auto current = listing.indexOf (getCurrentPresetName());

    auto position = current;
    for (int attempt = 0; attempt < count; ++attempt)
    {
        if (position < 0)
            position = direction > 0 ? 0 : count - 1;
        else
            position = (position + direction + count) % count;

        if (loadPreset (listing[position]))
            return position;
    }
    return -1;
}

bool PresetManager::savePreset (const juce::File& chosenFile)
{
    catchUpWithState();
    const auto name = PresetFolder::nameOfChosenFile (chosenFile, extension);
    const auto target = folder.fileForSaving (name);
    if (target == juce::File())
        return false;

    // The file is written from a copy that already carries the new name, so a failed write
    // leaves the live state, and the name it shows, as they were.
    auto copy = valueTreeState.copyState();
    copy.setProperty (presetNameProperty, name, nullptr);
    copy.setProperty (simplePageProperty, simplePage->load(), nullptr);
    if (! PresetFile::write (copy, target))
        return false;

    currentPreset.setValue (name);
    return true;
}
} // namespace Service
