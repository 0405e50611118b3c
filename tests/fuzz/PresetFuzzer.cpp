// A preset file's bytes, as a user may have edited, synced or been handed them, loaded by the
// main plug-in's preset store: the file reader and everything the load then does with the tree
// (the module order, the master controls kept). Whatever the bytes, nothing crashes, the
// processor runs an order it accepts with finite parameters and audio, and saves cleanly.
#include "tests/fuzz/FuzzSupport.h"

namespace
{
const juce::String presetName { "Fuzzed" };

juce::File presetFile (const juce::String& name)
{
    return Service::PresetManager::defaultDirectory.getChildFile (name + "." + Service::PresetManager::extension);
}
} // namespace

namespace Fuzz
{
// What a new instance saves as a preset, then one with every parameter, page and the order moved.
void writeSeeds (Rig& rig, const juce::File& folder)
{
    auto& processor = rig.processor;
    const auto keep = [&] (const juce::String& name) {
        require (processor.presetManager->savePreset (presetFile (name)), "the seed " + name + " was not saved");
        presetFile (name).moveFileTo (folder.getChildFile (presetFile (name).getFileName()));
    };

    keep ("initial");

    // The preset form of the states whose one root property is no finite number.
    for (const auto& [file, attribute] : { std::pair { "x-nan", "x=\"nan\"" }, std::pair { "x-inf", "x=\"inf\"" },
                                           std::pair { "name-nan", "presetName=\"nan\"" } })
        require (folder.getChildFile (juce::String (file) + "." + Service::PresetManager::extension)
                     .replaceWithText (juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<parameters ")
                                       + attribute + "/>\n"),
                 juce::String ("the seed ") + file + " was not written");
    moveEveryParameter (processor);
    processor.modulationUIState = false;
    processor.noiseUIState = false;
    processor.setOrderFromMessageThread ({ DSP_Options::HalfTime, DSP_Options::Noise, DSP_Options::Saturation,
                                           DSP_Options::ExtraEffects, DSP_Options::NoSelection });
    rig.runBlock();
    keep ("moved");
}

void feed (Rig& rig, const std::uint8_t* data, size_t size)
{
    require (presetFile (presetName).replaceWithData (data, size), "the input could not be written as a preset file");
    rig.processor.presetManager->loadPreset (presetName);
}
} // namespace Fuzz
