#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The one confirmation every reset asks: "Confirm Reset" with "Yes" (1) and "No" (0).
//
// The question outlives nothing it refers to. It is kept in `holder`, a member of `owner` (the
// page or window that asked); the answer is acted on only while `owner` still exists and
// `holder` still shows this very question. A tab rebuild after a preset load or a restored
// state, the host closing the window, or a second click that replaced the question therefore
// turn a late answer into nothing instead of a call into a deleted object.
namespace ConfirmReset
{
void open (juce::Component& owner, std::unique_ptr<juce::AlertWindow>& holder, juce::LookAndFeel* look,
           const juce::String& message, std::function<void()> onConfirmed);

// What runs with the answer; split out so the guard can be checked without a display.
std::function<void (int)> makeAnswerHandler (juce::Component::SafePointer<juce::Component> owner,
                                             std::unique_ptr<juce::AlertWindow>& holder,
                                             const juce::AlertWindow* asked, std::function<void()> onConfirmed);
} // namespace ConfirmReset
