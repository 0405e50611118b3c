#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// On a virtual display with no window manager, X reports harmless errors (an unknown
// WM_STATE atom when a window is shown). A JUCE application ignores them; a test process has
// to say so itself, or Xlib's default handler ends the process at the first one.
namespace VirtualDisplay
{
void ignoreXErrors();

// What the display itself shows of a window on the desktop, pixel for pixel as the server holds
// it (not what the window would paint now): a picture its owner forgot to repaint shows here.
// Taken over a connection of its own, so the window's event queue is left as it was. Invalid
// when the window has no peer or the display cannot be reached.
juce::Image screenPicture (const juce::Component& window);

// Maps or unmaps, over a connection of its own as another client would, the innermost native
// window inside `window` that can be seen (following each window's last child that is not
// input-only): a plug-in's window inside the window a host gave it. Returns whether there was one.
bool mapInnermostWindow (const juce::Component& window, bool mapped);
}
