/*
 * Describes the saturation window by an opaque orange accent and two pages, simple and advanced,
 * for the given processor.
 */
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/SaturationPages.h"

ModuleWindow::Description ProductModule::describeWindow (ZUVBasePluginAudioProcessor& processor)
{
    ModuleWindow::Description window;
    window.accent = juce::Colour (0xffff9c6c);
    window.simplePage = ModuleWindow::page<SimpleTab_3> (processor);
    window.advancedPage = ModuleWindow::page<AdvancedTab_3> (processor);
    return window;
}
