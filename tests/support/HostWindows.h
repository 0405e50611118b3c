#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A display with a window manager, used as a user and a host use it: the host's windows, and the
// user's clicks. For tests that run on a display of their own (they move its pointer).
namespace VirtualDisplay
{
// Whether a window manager runs on the display (it has named its check window on the root).
bool hasWindowManager();

// A press and release of the pointer's first button at a point of a component (in its own
// coordinates), made by the display's test extension: the server delivers it as a user's click,
// to whichever window is there, and the window manager sees it as one. False when the component
// has no window or the display or its test extension cannot be reached.
bool click (const juce::Component& component, juce::Point<int> position);

// The windows a host makes, over a connection of their own as a host's toolkit does, on a
// display with a window manager: its main window, and a window of its own for a product's
// window to be put in (addToDesktop with pluginWindow()), as a host embeds a plug-in's view.
// As Ardour's, the plug-in window is a tool window over the main window, both of one
// application: a window manager takes such a window for the main window's helper (openbox hands
// the focus back to a helper only from a window of its own application). Both are shown, the
// plug-in's last, and left to the manager.
class HostWindows
{
public:
    HostWindows (int pluginWidth, int pluginHeight);
    ~HostWindows();

    // The connection is open and both windows are made.
    bool isValid() const noexcept;
    // Both windows are framed by the window manager and on the screen, the product's window
    // shown inside the plug-in window.
    bool ready() const;

    void* pluginWindow() const noexcept;

    // Runs the message loop until the window manager has answered all the display told it
    // before this call (false if it did not within a few seconds): it names the main window
    // anew and waits for the manager to show that name, which the manager does in its turn.
    bool waitForTheWindowManager();

    // The keyboard focus is on the plug-in window or a window inside it.
    bool focusIsInPluginWindow() const;
    // The window manager calls the plug-in window its active window.
    bool pluginWindowIsActive() const;
    // Where the keyboard focus and the manager's active window are, for a failure's message.
    juce::String describeFocus() const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
} // namespace VirtualDisplay
