// A preset file's bytes, as a user may have edited, synced or been handed them, loaded by the
// main plug-in's preset store: the file reader and everything the load then does with the tree
// (the module order, the master controls kept). Whatever the bytes, nothing crashes, the
// processor runs an order it accepts with finite parameters and audio, and saves cleanly.
#include "tests/fuzz/FuzzSupport.h"

namespace
{
Fuzz::Rig* rig = nullptr;
const juce::String presetName { "Fuzzed" };

juce::File presetFile() { return Service::PresetManager::defaultDirectory.getChildFile (presetName + ".preset"); }

void writeSeeds (const juce::File& folder)
{
    auto& manager = *rig->processor.presetManager;
    const auto keep = [&] (const juce::String& name) {
        Fuzz::require (manager.savePreset (juce::File ("/" + name + ".preset")), "the seed " + name + " was not saved");
        Service::PresetManager::defaultDirectory.getChildFile (name + ".preset").copyFileTo (folder.getChildFile (name + ".preset"));
    };

    // What a new instance saves, then one with every parameter, page and the order moved.
    keep ("initial");
    auto& processor = rig->processor;
    Fuzz::moveEveryParameter (processor);
    processor.modulationUIState = false;
    processor.noiseUIState = false;
    processor.setOrderFromMessageThread ({ DSP_Options::HalfTime, DSP_Options::Noise, DSP_Options::Saturation,
                                           DSP_Options::ExtraEffects, DSP_Options::NoSelection });
    rig->runBlock();
    keep ("moved");
    rig->startInput();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    rig = Fuzz::startRig();
    if (const auto folder = Fuzz::seedFolder(); folder != juce::File())
        writeSeeds (folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    rig->startInput();
    Fuzz::require (presetFile().replaceWithData (data, size), "the input could not be written as a preset file");
    rig->processor.presetManager->loadPreset (presetName);
    Fuzz::requireSafeAfterInput (*rig);
    return 0;
}
