/*
 * Describes the noise window by its accent colour and two pages, simple and advanced, for the
 * given processor.
 */
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/NoisePages.h"

ModuleWindow::Description ProductModule::describeWindow (ZUVBasePluginAudioProcessor& processor)
{
    ModuleWindow::Description window;
    window.accent = NoisePage::accent;
    window.simplePage = ModuleWindow::page<SimpleTab_1> (processor);
    window.advancedPage = ModuleWindow::page<AdvancedTab_1> (processor);
    return window;
}
