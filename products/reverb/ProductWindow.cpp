#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/ReverbPages.h"

// Both reverb pages, the main plug-in's own, which draw their knobs at full level in a product
// without a master level; the light/dark knob takes the module's blue.
ModuleWindow::Description ProductModule::describeWindow (ZUVBasePluginAudioProcessor& processor)
{
    ModuleWindow::Description window;
    window.accent = ReverbPage::accent;
    window.simplePage = ModuleWindow::page<SimpleTab_4> (processor);
    window.advancedPage = ModuleWindow::page<AdvancedTab_4> (processor);
    return window;
}
