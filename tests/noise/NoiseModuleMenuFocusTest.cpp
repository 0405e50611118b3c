// A pick from the noise module window's drop-downs, clicked as a user clicks, with the window put
// in a host's window the way a host embeds it and the host's main window beside it, on a display
// with a window manager: the keyboard focus and the manager's active window stay with the
// plug-in window. ctest runs these under xvfb-run with openbox (MenuFocusUnderAWindowManager);
// they move the display's pointer, so anywhere else they skip.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/NoisePages.h"
#include "support/MessageLoop.h"
#include "support/PresetFolderFixture.h"
#include "support/HostWindows.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Window = AudioPluginAudioProcessorEditor;

// The menus' tests save presets, so the preset bar's menu has entries: they own the test home's
// preset folder while they run.
class PresetStoreMenuFocus : public PresetFolderFixture
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_DISPLAY_OF_ITS_OWN", {}) != "1")
            GTEST_SKIP() << "clicks on the display: run by ctest on a virtual display of its own";
        if (! VirtualDisplay::hasWindowManager())
            GTEST_SKIP() << "needs a window manager (tests/host/under-window-manager)";
        VirtualDisplay::ignoreXErrors();
        PresetFolderFixture::SetUp();
    }

    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};

juce::Component* openMenu (const juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != &window && c->isShowing())
            return c;
    return nullptr;
}

bool clickOnMiddle (const juce::Component& c) { return VirtualDisplay::click (c, c.getLocalBounds().getCentre()); }
} // namespace

TEST_F (PresetStoreMenuFocus, APickLeavesTheFocusWithThePluginWindow)
{
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Dusty.preset")));
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Hiss.preset")));

    const struct
    {
        const char* name;
        std::function<juce::ComboBox& (Window&)> box;
    } menus[] { { "the noise variant", [] (Window& w) -> juce::ComboBox& { return dynamic_cast<NoisePage&> (*w.simpleTab).vinylComboBox; } },
                { "the preset bar", [] (Window& w) -> juce::ComboBox& { return w.presetPanel.presetList; } } };

    for (const auto& menu : menus)
    {
        SCOPED_TRACE (menu.name);
        VirtualDisplay::HostWindows host (400, 545);
        ASSERT_TRUE (host.isValid());
        std::unique_ptr<Window> window (dynamic_cast<Window*> (processor().createEditor()));
        ASSERT_NE (window, nullptr);
        window->addToDesktop (0, host.pluginWindow());
        window->setVisible (true);
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return host.ready(); }, 5000.0)) << host.describeFocus();

        // The user works in the plug-in window: a click on a bare spot of it gives it the focus.
        ASSERT_TRUE (VirtualDisplay::click (*window, { 3, 3 }));
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return host.focusIsInPluginWindow() && host.pluginWindowIsActive(); },
                                            3000.0))
            << host.describeFocus();

        auto& box = menu.box (*window);
        ASSERT_TRUE (box.isShowing());
        const auto before = box.getSelectedItemIndex();
        ASSERT_TRUE (clickOnMiddle (box));
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return openMenu (*window) != nullptr; }, 3000.0)) << "the menu opened";
        auto* list = openMenu (*window);
        ASSERT_GE (list->getNumChildComponents(), 2);
        auto* entry = list->getChildComponent (before == 1 ? 0 : 1);
        // The menu's own window is on the screen before it is clicked.
        MessageLoop::runUntil ([] { return false; }, 200.0);
        ASSERT_TRUE (clickOnMiddle (*entry));
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return openMenu (*window) == nullptr; }, 3000.0)) << "the pick closed it";
        EXPECT_NE (box.getSelectedItemIndex(), before) << "the entry was picked";

        // The window manager moves the focus elsewhere, if it does, as it answers the menu's
        // going: that shows within a moment.
        MessageLoop::runUntil ([&] { return ! host.focusIsInPluginWindow() || ! host.pluginWindowIsActive(); }, 1000.0);
        EXPECT_TRUE (host.focusIsInPluginWindow()) << host.describeFocus();
        EXPECT_TRUE (host.pluginWindowIsActive()) << host.describeFocus();

        window.reset();
        MessageLoop::runUntil ([] { return false; }, 100.0);
    }
}
