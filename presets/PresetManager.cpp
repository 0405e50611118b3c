#include "presets/PresetManager.h"

#include "core/ParameterIDs.h"
#include "core/PluginProcessor.h"

const juce::String directories[7] { "Vinyl", "Tape", "Radio", "Weather", "Mood", "Instrument", "Degraded" };

namespace Service
{
namespace
{
    const juce::Identifier dspOrderProperty { "dspOrder" };
    const juce::Identifier forceMainLevelProperty { "forceMainLevel" };

    juce::StringArray categoryNames() { return juce::StringArray (directories, (int) std::size (directories)); }

    // The root properties the main plug-in's state and preset files carry; anything else in a
    // file is left out of the loaded state.
    std::vector<PresetFile::Schema::RootProperty> rootProperties()
    {
        using Kind = PresetFile::Schema::Kind;
        return {
            { "presetName", Kind::text, {}, 1024 },
            { dspOrderProperty, Kind::binary, {}, (int) (4 * DSP_Options::maxOrderLength) },
            { "modulationUIState", Kind::flag },
            { "distUIState", Kind::flag },
            { "reverbUIState", Kind::flag },
            { "noiseUIState", Kind::flag },
            { "showToolTips", Kind::flag },
            { "editorSize", Kind::number, { 1.0, 7.0 } },
            { "isShowingLightMode", Kind::flag },
            { "hasExtraProcessor", Kind::flag },
            // Only its presence is ever looked at.
            { forceMainLevelProperty, Kind::flag },
        };
    }

    void setParameterInTree (juce::ValueTree& tree, const juce::String& id, double value)
    {
        auto parameter = tree.getChildWithProperty (PresetFile::idProperty, id);
        if (! parameter.isValid())
        {
            parameter = juce::ValueTree (PresetFile::parameterType);
            parameter.setProperty (PresetFile::idProperty, id, nullptr);
            tree.appendChild (parameter, nullptr);
        }
        parameter.setProperty (PresetFile::valueProperty, value, nullptr);
    }
} // namespace

const juce::File PresetManager::defaultDirectory = PresetFolder::forProduct (QUILLMOOR_PRODUCT_NAME);
const juce::String PresetManager::extension { "preset" };
const juce::String PresetManager::presetNameProperty { "presetName" };

juce::File PresetManager::folderForProduct (const juce::String& productName)
{
    return PresetFolder::forProduct (productName);
}

void PresetManager::createFolders (const juce::File& root)
{
    PresetFolder::createFolders (root, categoryNames());
}

PresetManager::PresetManager (ZUVBasePluginAudioProcessor& processorToUse,
                              juce::AudioProcessorValueTreeState& state,
                              DSPOrder& order,
                              OrderFifo& toAudioThread,
                              std::atomic<bool>& pending,
                              std::atomic<bool>& modulation,
                              std::atomic<bool>& dist,
                              std::atomic<bool>& reverb,
                              std::atomic<bool>& noise)
    : PresetNameBinding (state, presetNameProperty),
      processor (processorToUse),
      apvts (state),
      dspOrder (&order),
      orderFromEditorFifo (&toAudioThread),
      restoredOrderPending (&pending),
      modulationUIState (&modulation),
      distUIState (&dist),
      reverbUIState (&reverb),
      noiseUIState (&noise),
      folder (defaultDirectory, extension, categoryNames(), {}),
      schema (PresetFile::Schema::forState (state, rootProperties()))
{
    presetOrderFifo.reserve (DSP_Options::maxOrderLength);

    createFolders (defaultDirectory);

}

PresetManager::~PresetManager() = default;

bool PresetManager::loadPreset (const juce::String& presetName)
{
    catchUpWithState();
    processor.catchUpWithRestoredOrder();
    if (presetName.isEmpty())
        return false;

    // Everything is read and checked before anything changes, so a refused file leaves the
    // parameters, the name, the rings and the flags exactly as they were.
    const auto file = folder.resolve (presetName);
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    auto loaded = PresetFile::read (file, schema);
    if (! loaded)
        return false;
    auto& tree = *loaded;

    std::optional<DSPOrder> changedOrder;
    if (tree.hasProperty (dspOrderProperty))
    {
        if (const auto order = DSP_Options::acceptedOrder (tree.getProperty (dspOrderProperty)))
        {
            // Compared with the order that runs (the message thread's copy), not the one the state
            // stored: a drag does not rewrite the state, and loading a preset again after a drag
            // must bring its order back.
            if (*order != *dspOrder)
                changedOrder = *order;
            tree.setProperty (dspOrderProperty, juce::VariantConverter<DSPOrder>::toVar (*order), nullptr);
        }
        else
        {
            tree.removeProperty (dspOrderProperty, nullptr);
        }
    }

    // The master controls go into the tree itself: the replacement then never passes through
    // the file's gains, and the undo history holds no step back to them.
    using namespace Params::MainParamIDs;
    const bool forceMainLevel = tree.hasProperty (forceMainLevelProperty);
    for (const auto* id : { &mainLevel, &linkInOutGain, &mainInput, &mainOutput })
        if (const auto* current = apvts.getRawParameterValue (*id))
            setParameterInTree (tree, *id, (*id == mainLevel && forceMainLevel) ? 1.0 : (double) current->load());

    // A parameter the file does not list keeps its value; the state replacement alone would
    // give it its default.
    for (const auto& [id, range] : schema.parameterRanges)
        if (! tree.getChildWithProperty (PresetFile::idProperty, id).isValid())
            if (const auto* current = apvts.getRawParameterValue (id))
                setParameterInTree (tree, id, (double) current->load());

    // The name is the one asked for, whatever the file stored, and is in place before the state
    // is: nothing ever sees the file's own name as the current one.
    tree.setProperty (presetNameProperty, presetName, nullptr);

    // With the ring towards the audio thread full (no audio has run for a while) the order cannot
    // be handed on; it stays as it runs, and the loaded state says so.
    if (changedOrder && orderFromEditorFifo->getAvailableSpace() <= 0)
    {
        tree.setProperty (dspOrderProperty, juce::VariantConverter<DSPOrder>::toVar (*dspOrder), nullptr);
        changedOrder.reset();
    }

    // The processor's one way to replace the state: it keeps the style macro from rewriting the
    // modulation values the preset holds.
    if (! processor.replaceParameterState (tree))
        return false;

    if (changedOrder && processor.setOrderFromMessageThread (*changedOrder))
    {
        presetOrderFifo.push (*changedOrder);
        restoredOrderPending->exchange (true);
    }

    const std::pair<const char*, std::atomic<bool>*> pageFlags[] { { "modulationUIState", modulationUIState },
                                                                   { "distUIState", distUIState },
                                                                   { "reverbUIState", reverbUIState },
                                                                   { "noiseUIState", noiseUIState } };
    for (const auto& [name, flag] : pageFlags)
        if (tree.hasProperty (name))
            flag->exchange ((bool) tree.getProperty (name));

    currentPreset.setValue (presetName);
    return true;
}

juce::StringArray PresetManager::getAllPresets() const { return folder.listPresets(); }

bool PresetManager::stepPreset (int direction)
{
    const auto presets = getAllPresets();
    const auto count = presets.size();
    if (count == 0)
        return false;

    // The current preset is found by its full name. Only a name the listing lacks is taken for
    // a category preset of that name; any other ending would match "Very Warm" for "Warm" and
    // step from there for ever.
    const auto current = getCurrentPresetName();
    int index = current.isEmpty() ? -1 : presets.indexOf (current);
    if (index < 0 && current.isNotEmpty())
        for (int i = 0; i < count && index < 0; ++i)
            if (presets[i].endsWith ("/" + current))
                index = i;

    int candidate = 0;
    if (direction > 0)
        candidate = (index < 0 || index == count - 1) ? 0 : index + 1;
    else
        candidate = index <= 0 ? count - 1 : index - 1;

    for (int tried = 0; tried < count; ++tried)
    {
        if (loadPreset (presets[candidate]))
            return true;
        candidate = (candidate + direction + count) % count;
    }
    return false;
}

bool PresetManager::loadNextPreset() { return stepPreset (1); }
bool PresetManager::loadPreviousPreset() { return stepPreset (-1); }

bool PresetManager::savePreset (const juce::File& chosenFile)
{
    catchUpWithState();
    processor.catchUpWithRestoredOrder();
    const auto name = PresetFolder::nameOfChosenFile (chosenFile, extension);
    const auto target = folder.fileForSaving (name);
    if (target == juce::File())
        return false;

    auto copy = apvts.copyState();
    copy.setProperty (presetNameProperty, name, nullptr);
    copy.setProperty (dspOrderProperty, juce::VariantConverter<DSPOrder>::toVar (*dspOrder), nullptr);
    copy.setProperty ("modulationUIState", modulationUIState->load(), nullptr);
    copy.setProperty ("distUIState", distUIState->load(), nullptr);
    copy.setProperty ("reverbUIState", reverbUIState->load(), nullptr);
    copy.setProperty ("noiseUIState", noiseUIState->load(), nullptr);

    (void) folder.getRoot().createDirectory();
    if (! PresetFile::write (copy, target))
        return false;

    currentPreset.setValue (name);
    return true;
}
} // namespace Service
