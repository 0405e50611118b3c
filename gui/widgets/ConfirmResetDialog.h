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

class QuestionWindow;

// Any other question or notice a window asks, with the same guard, scale and placement: the
// window (its buttons added) is shown modally in `holder`, centred on the owner's display, and
// `onConfirmed` runs on the answer 1.
void ask (juce::Component& owner, std::unique_ptr<juce::AlertWindow>& holder, std::unique_ptr<QuestionWindow> window,
          juce::LookAndFeel* look, std::function<void()> onConfirmed);

// What runs with the answer; split out so the guard can be checked without a display.
std::function<void (int)> makeAnswerHandler (juce::Component::SafePointer<juce::Component> owner,
                                             std::unique_ptr<juce::AlertWindow>& holder,
                                             const juce::AlertWindow* asked, std::function<void()> onConfirmed);

// The question's window. It is drawn at the scale of the window that asked, so it grows with
// that window's size setting; and its text breaks only where the message itself does.
// (JUCE's own layout narrows the text to balance the last two lines, which splits a message
// whose lines differ in length a second time and can leave a single word on a line.)
class QuestionWindow : public juce::AlertWindow
{
public:
    QuestionWindow (const juce::String& title, const juce::String& message, float scale,
                    juce::MessageBoxIconType icon = juce::MessageBoxIconType::QuestionIcon);

    float getDesktopScaleFactor() const override;
    void paint (juce::Graphics&) override;
    void lookAndFeelChanged() override;

    // Sizes the window round its text and buttons again; call after adding buttons.
    void fitToText();

    const juce::TextLayout& getTextLayout() const noexcept { return layout; }
    float getScale() const noexcept { return scale; }

private:
    const juce::String message;
    const float scale;
    juce::TextLayout layout;
};
} // namespace ConfirmReset
