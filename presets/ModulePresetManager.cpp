#include "presets/PresetManager.h"

#include "core/PluginProcessor.h"

namespace Service
{
namespace
{
// INTERIM: the shared hardened store replaces these.
juce::File resolveInFolder (const juce::File& folder, const juce::String& name)
{
    if (name.isEmpty() || name.containsAnyOf ("/\\") || name == "." || name == "..")
        return {};
    return folder.getChildFile (name + "." + PresetManager::extension);
}

juce::StringArray listFolder (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*." + PresetManager::extension))
        names.add (file.getFileNameWithoutExtension());
    names.sort (false);
    return names;
}

std::optional<juce::ValueTree> readFile (const juce::File& file, const juce::AudioProcessorValueTreeState&)
{
    if (! file.existsAsFile() || file.getSize() > (1 << 20))
        return std::nullopt;
    const auto xml = juce::XmlDocument::parse (file);
    if (xml == nullptr)
        return std::nullopt;
    return juce::ValueTree::fromXml (*xml);
}

bool writeFile (const juce::ValueTree& tree, const juce::File& file)
{
    const auto xml = tree.createXml();
    return xml != nullptr && xml->writeTo (file);
}
} // namespace

juce::File PresetManager::folderForProduct (const juce::String& productName)
{
#if JUCE_MAC
    const auto root = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("Library")
                          .getChildFile ("Application Support");
#elif JUCE_WINDOWS
    const auto root = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
#else
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto root = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
#endif
    return root.getChildFile ("ZUV").getChildFile (productName);
}

const juce::File PresetManager::defaultDirectory = PresetManager::folderForProduct (QUILLMOOR_PRODUCT_NAME);
const juce::String PresetManager::extension { "preset" };
const juce::String PresetManager::presetNameProperty { "presetName" };
const juce::Identifier PresetManager::simplePageProperty { "showSimpleUI" };

PresetManager::PresetManager (ZUVBasePluginAudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& apvts)
    : processor (processorToUse),
      valueTreeState (apvts),
      simplePage (&processorToUse.distUIState)
{
    // A read-only or blocked location must never keep the plug-in from loading.
    if (defaultDirectory.getFullPathName().isEmpty() || ! defaultDirectory.exists())
        (void) defaultDirectory.createDirectory();

    valueTreeState.state.addListener (this);
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr));
}

PresetManager::~PresetManager()
{
    valueTreeState.state.removeListener (this);
}

juce::File PresetManager::fileForName (const juce::String& presetName) const
{
    return resolveInFolder (defaultDirectory, presetName);
}

bool PresetManager::loadPreset (const juce::String& presetName)
{
    const auto file = fileForName (presetName);
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    const auto tree = readFile (file, valueTreeState);
    if (! tree.has_value() || ! tree->hasType (valueTreeState.state.getType()))
        return false;

    if (tree->hasProperty (simplePageProperty))
        simplePage->exchange ((bool) tree->getProperty (simplePageProperty));

    // Nothing of the current settings survives: the file's tree, its "presetName" included,
    // becomes the state (valueTreeRedirected follows the name).
    valueTreeState.replaceState (*tree);
    return true;
}

juce::StringArray PresetManager::getAllPresets() const { return listFolder (defaultDirectory); }

int PresetManager::loadNextPreset (juce::StringArray& listing) { return stepPreset (1, listing); }
int PresetManager::loadPreviousPreset (juce::StringArray& listing) { return stepPreset (-1, listing); }

int PresetManager::stepPreset (int direction, juce::StringArray& listing)
{
    listing = getAllPresets();
    const auto count = listing.size();
    if (count == 0)
        return -1;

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
    const auto name = chosenFile.getFileNameWithoutExtension();
    const auto target = fileForName (name);
    if (target == juce::File())
        return false;

    // The file is written from a copy that already carries the new name, so a failed write leaves
    // the live state, and the name it shows, as they were.
    auto copy = valueTreeState.copyState();
    copy.setProperty (presetNameProperty, name, nullptr);
    copy.setProperty (simplePageProperty, simplePage->load(), nullptr);
    if (! writeFile (copy, target))
        return false;

    currentPreset.setValue (name);
    return true;
}

juce::String PresetManager::getCurrentPresetName() const { return currentPreset.toString(); }

void PresetManager::valueTreeRedirected (juce::ValueTree& redirectedTree)
{
    currentPreset.referTo (redirectedTree.getPropertyAsValue (presetNameProperty, nullptr));
}
} // namespace Service
