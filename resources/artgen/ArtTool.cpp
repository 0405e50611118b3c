/*
 * Command-line entry that sends "render" or "preview" to its job and returns that job's result as
 * the exit code, or 2 after printing the usage line.
 */
#include <juce_gui_basics/juce_gui_basics.h>

int renderShadowArt (const juce::File& artFolder);
int renderPreviewSheets (const juce::File& artFolder, const juce::File& outFolder);

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;
    const juce::StringArray args (argv + 1, argc - 1);

    // getChildFile returns an absolute argument unchanged, so relative and absolute folders both
    // work.
    if (args.size() == 2 && args[0] == "render")
        return renderShadowArt (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    if (args.size() == 3 && args[0] == "preview")
        return renderPreviewSheets (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]),
                                    juce::File::getCurrentWorkingDirectory().getChildFile (args[2]));

    std::fprintf (stderr, "usage: quillmoor_arttool render ART_DIR | preview ART_DIR OUT_DIR\n");
    return 2;
}
