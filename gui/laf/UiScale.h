#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The user-interface scale. Each window root (the main editor, a module window, a gallery
// sheet) stores its own scale; every drawing length is design units times the scale of the
// window the component sits in. The desktop's global scale factor is never set: it is shared
// by every plug-in instance in the host process and would scale our top-level windows twice.
namespace Ui
{
// The scale of the nearest enclosing window root. Without one (a component not yet added to a
// window, a popup menu with no target, or null) the scale most recently set on any window
// root, 1.0 before any has been set.
float scaleOf (const juce::Component& component) noexcept;
float scaleOf (const juce::Component* component) noexcept;

// Marks `windowRoot` as a window root with scale `s` (values that are not finite and positive
// count as 1). The root still sizes itself; its children read the scale in paint and resized.
void setWindowScale (juce::Component& windowRoot, float s);
} // namespace Ui
