// Writes pictures of a module product's window, rendered without a display, to a folder:
//   HOME=$(mktemp -d) <Target>_pictures OUT_FOLDER
// one PNG per page (simple, advanced: a single-page product has only the first), theme (light,
// dark) and window scale (1, 2), named like "advanced-dark-2x.png". The window is shown as a
// fresh instance opens it, on the processor's defaults.
#include "gui/editor/ModuleEditor.h"
#include "gui/laf/UiScale.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " OUT_FOLDER\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    for (const auto simple : { true, false })
        for (const auto dark : { false, true })
            for (const auto scale : { 1.0f, 2.0f })
            {
                ZUVBasePluginAudioProcessor processor;
                processor.distUIState = simple;
                processor.isShowingLightMode = dark;
                std::unique_ptr<AudioPluginAudioProcessorEditor> window (
                    dynamic_cast<AudioPluginAudioProcessorEditor*> (processor.createEditor()));
                if (window == nullptr)
                {
                    std::cerr << "this product has no window of its own\n";
                    return 1;
                }
                if (! simple && ! window->hasPageSwitch())
                    continue;

                window->setWindowScale (scale);
                window->timerCallback();
                const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
                const auto file = folder.getChildFile (juce::String (simple ? "simple" : "advanced") + (dark ? "-dark-" : "-light-")
                                                       + juce::String ((int) scale) + "x.png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
                {
                    std::cerr << "cannot write " << file.getFullPathName() << "\n";
                    return 1;
                }
                std::cout << file.getFullPathName() << "\n";
            }
    return 0;
}
