#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/ModulationPages.h"

// The knob of the theme switch takes the red in which the simple page marks the current style.
ModuleWindow::Description ProductModule::describeWindow (ZUVBasePluginAudioProcessor& processor)
{
    ModuleWindow::Description window;
    window.accent = juce::Colour (0xfff3584c);
    window.simplePage = ModuleWindow::page<SimpleTab_2> (processor);
    window.advancedPage = ModuleWindow::page<AdvancedTab_2> (processor);
    return window;
}
