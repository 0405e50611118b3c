#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/HalfTimePage.h"

ModuleWindow::Description ProductModule::describeWindow (ZUVBasePluginAudioProcessor& processor)
{
    ModuleWindow::Description window;
    window.accent = juce::Colour (0xff83d283);
    window.simplePage = ModuleWindow::page<SimpleTab_5> (processor);
    // A single page sits lower on the dark panel than a simple/advanced pair does.
    window.darkShadowTop = 50;
    return window;
}
