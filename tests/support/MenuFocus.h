#pragma once

#include "support/HostWindows.h"
#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <vector>

// A product window's drop-down used inside a host as a user uses it, on a display with a window
// manager: the window put in a host's plug-in window beside the host's main window, and every
// step a real click of the display's pointer.
namespace MenuFocus
{
// Why such a test cannot run here, or empty when it can. It moves the display's pointer, so it
// runs only on a display of its own, which ctest says it is.
inline juce::String whyItCannotRun()
{
    if (juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_DISPLAY_OF_ITS_OWN", {}) != "1")
        return "clicks on the display: run by ctest on a virtual display of its own";
    if (! VirtualDisplay::hasWindowManager())
        return "needs a window manager (tests/host/under-window-manager)";
    VirtualDisplay::ignoreXErrors();
    return {};
}

// The levels of an open menu, each a window of its own, the root level first.
inline std::vector<juce::Component*> openLevels (const juce::Component& window)
{
    std::vector<juce::Component*> levels;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != &window && c->isShowing())
            levels.push_back (c);
    return levels;
}

inline bool clickOnMiddle (const juce::Component& c) { return VirtualDisplay::click (c, c.getLocalBounds().getCentre()); }

// How a menu is closed: by the click on its last entry, or by Escape after the clicks (the last
// of which, on an entry that cannot be picked, left it open).
enum class Close
{
    byPick, byEscape
};

// Shows `window` in a host's plug-in window and gives it the focus with a click on a bare spot
// of it; opens the list of `box`, one of its controls, with a click and clicks one entry at each
// level: the entry at `path`'s index there (counted from the end when negative), one with a
// sub-menu opening the next level. Then holds that once the menu has closed, the keyboard focus
// and the window manager's active window are still the plug-in window's.
inline void closeAndExpectTheFocusKept (juce::Component& window, juce::ComboBox& box, const std::vector<int>& path,
                                        Close close = Close::byPick)
{
    VirtualDisplay::HostWindows host (window.getWidth(), window.getHeight());
    ASSERT_TRUE (host.isValid());
    window.addToDesktop (0, host.pluginWindow());
    window.setVisible (true);
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return host.ready(); }, 5000.0)) << host.describeFocus();

    ASSERT_TRUE (VirtualDisplay::click (window, { 3, 3 }));
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return host.focusIsInPluginWindow() && host.pluginWindowIsActive(); }, 3000.0))
        << host.describeFocus();

    ASSERT_TRUE (box.isShowing());
    const auto before = box.getText();
    ASSERT_TRUE (clickOnMiddle (box));
    for (size_t depth = 0; depth < path.size(); ++depth)
    {
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return openLevels (window).size() == depth + 1; }, 3000.0))
            << "level " << depth << " of the menu opened";
        auto* level = openLevels (window).back();
        const auto count = level->getNumChildComponents();
        const auto index = path[depth] < 0 ? count + path[depth] : path[depth];
        ASSERT_TRUE (juce::isPositiveAndBelow (index, count)) << count << " entries at level " << depth;
        // The level's own window is on the screen before it is clicked.
        MessageLoop::runUntil ([] { return false; }, 200.0);
        ASSERT_TRUE (clickOnMiddle (*level->getChildComponent (index)));
    }
    if (close == Close::byEscape)
    {
        ASSERT_EQ (openLevels (window).size(), path.size()) << "the last click left the menu open";
        // The key is handed to the menu's window directly: the test extension's key did not
        // always reach a menu of this process (a user's does), and what is held here is where
        // the focus goes once the menu has closed.
        ASSERT_NE (openLevels (window).back()->getPeer(), nullptr);
        openLevels (window).back()->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    }
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return openLevels (window).empty(); }, 3000.0))
        << "the menu closed; " << host.describeFocus();
    if (close == Close::byPick)
        EXPECT_NE (box.getText(), before) << "an entry was picked";
    else
        EXPECT_EQ (box.getText(), before);

    // The window manager moves the focus elsewhere, if it does, as it answers the menu's going.
    ASSERT_TRUE (host.waitForTheWindowManager());
    EXPECT_TRUE (host.focusIsInPluginWindow()) << host.describeFocus();
    EXPECT_TRUE (host.pluginWindowIsActive()) << host.describeFocus();

    // The host's windows go after the product's window has left them.
    window.removeFromDesktop();
    MessageLoop::runUntil ([] { return false; }, 100.0);
}
} // namespace MenuFocus
