// Prints a saved state of a product (built once per product: quillmoor_state for the main
// plug-in, <Target>_state for the others), in the text form the Standalone keeps it in its
// settings ("filterState"), with the given root settings changed:
//   HOME=$(mktemp -d) quillmoor_state editorSize=7 isShowingLightMode=1
//   HOME=$(mktemp -d) ZUVQuillmoorNoiseModule_state distUIState=0 isShowingLightMode=1
// (a processor makes its preset folders under HOME, so point it somewhere temporary).
// scripts/screenshot takes it through SCREENSHOT_STATE to show the window at a size or theme.
#include "core/PluginProcessor.h"

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock state;
    {
        ZUVBasePluginAudioProcessor processor;
        processor.getStateInformation (state);
        auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
        for (int i = 1; i < argc; ++i)
        {
            const auto setting = juce::String (argv[i]);
            const auto name = setting.upToFirstOccurrenceOf ("=", false, false);
            const auto value = setting.fromFirstOccurrenceOf ("=", false, false);
            if (name.isEmpty() || ! tree.hasProperty (name))
            {
                std::cerr << "unknown setting: " << setting << "\n";
                return 2;
            }
            tree.setProperty (name, value.getDoubleValue(), nullptr);
        }
        juce::MemoryOutputStream out (state, false);
        tree.writeToStream (out);
    }
    std::cout << state.toBase64Encoding() << std::endl;
    return 0;
}
