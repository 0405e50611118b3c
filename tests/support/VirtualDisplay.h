#pragma once

// On a virtual display with no window manager, X reports harmless errors (an unknown
// WM_STATE atom when a window is shown). A JUCE application ignores them; a test process has
// to say so itself, or Xlib's default handler ends the process at the first one.
namespace VirtualDisplay
{
void ignoreXErrors();
}
