#include "gui/widgets/ConfirmResetDialog.h"

#include "gui/laf/UiScale.h"

#include <cmath>

namespace ConfirmReset
{
namespace
{
// The measures JUCE's alert window lays itself out with, kept so the question looks like
// every other alert apart from its line breaks.
constexpr int titleHeight = 24;
constexpr int iconWidth = 80;
constexpr int edgeGap = 10;
constexpr int buttonGap = 16;
constexpr int minimumWidth = 350;
} // namespace

QuestionWindow::QuestionWindow (const juce::String& title, const juce::String& messageText, float s,
                                juce::MessageBoxIconType icon)
    : juce::AlertWindow (title, messageText, icon, nullptr),
      message (messageText),
      scale (std::isfinite (s) && s > 0.0f ? s : 1.0f)
{
    fitToText();
}

float QuestionWindow::getDesktopScaleFactor() const
{
    return scale * juce::AlertWindow::getDesktopScaleFactor();
}

void QuestionWindow::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();
    fitToText();
}

void QuestionWindow::fitToText()
{
    auto& lf = getLookAndFeel();
    juce::AttributedString shown;
    shown.append (getName(), lf.getAlertWindowTitleFont());
    if (message.isNotEmpty())
        shown.append ("\n\n" + message, lf.getAlertWindowMessageFont());
    shown.setColour (findColour (juce::AlertWindow::textColourId));
    shown.setJustification (juce::Justification::topLeft);

    // Laid out wide enough that only the message's own line breaks break it.
    layout.createLayout (shown, 1.0e6f);

    juce::Array<juce::Component*> answers;
    int buttonsWidth = -buttonGap, buttonHeight = 0;
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            answers.add (button);
            buttonsWidth += button->getWidth() + buttonGap;
            buttonHeight = juce::jmax (buttonHeight, button->getHeight());
        }

    const auto w = juce::jmax (minimumWidth, (int) std::ceil (layout.getWidth()) + iconWidth + edgeGap * 4,
                               buttonsWidth + 40 + buttonGap);
    auto h = 16 + titleHeight + (int) std::ceil (layout.getHeight());
    if (! answers.isEmpty())
        h += 20 + buttonHeight;
    setSize (w, h);

    auto x = (w - juce::jmax (0, buttonsWidth)) / 2;
    for (auto* button : answers)
    {
        button->setTopLeftPosition (x, proportionOfHeight (0.95f) - button->getHeight());
        x += button->getWidth() + buttonGap;
    }
}

void QuestionWindow::paint (juce::Graphics& g)
{
    getLookAndFeel().drawAlertBox (g, *this, { edgeGap, edgeGap, getWidth() - edgeGap * 2, getHeight() - edgeGap },
                                   layout);
}

std::function<void (int)> makeAnswerHandler (juce::Component::SafePointer<juce::Component> owner,
                                             std::unique_ptr<juce::AlertWindow>& holder,
                                             const juce::AlertWindow* asked, std::function<void()> onConfirmed)
{
    return [owner, &holder, asked, onConfirmed = std::move (onConfirmed)] (int result)
    {
        // `holder` lives inside `owner`: it is only touched once `owner` is known to be alive.
        if (owner == nullptr || holder.get() != asked)
            return;

        if (result == 1 && onConfirmed)
            onConfirmed();

        // The confirmation may have rebuilt or closed things; look again before deleting.
        if (owner != nullptr && holder.get() == asked)
            holder.reset();
    };
}

void open (juce::Component& owner, std::unique_ptr<juce::AlertWindow>& holder, juce::LookAndFeel* look,
           const juce::String& message, std::function<void()> onConfirmed)
{
    auto window = std::make_unique<QuestionWindow> ("Confirm Reset", message, Ui::scaleOf (owner));
    window->addButton ("Yes", 1);
    window->addButton ("No", 0);
    ask (owner, holder, std::move (window), look, std::move (onConfirmed));
}

void ask (juce::Component& owner, std::unique_ptr<juce::AlertWindow>& holder, std::unique_ptr<QuestionWindow> window,
          juce::LookAndFeel* look, std::function<void()> onConfirmed)
{
    if (look != nullptr)
        window->setLookAndFeel (look);
    window->fitToText();

    // Centred on the display the owner is on. The window's coordinates are in its own scale,
    // so the display's centre is divided by it.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (owner.getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display != nullptr)
        window->setCentrePosition ((display->userArea.getCentre().toFloat() / window->getScale()).roundToInt());

    // Replacing an open question cancels it; its late answer finds `holder` changed and does nothing.
    holder = std::move (window);
    auto* asked = holder.get();
    asked->enterModalState (true,
                            juce::ModalCallbackFunction::create (makeAnswerHandler (&owner, holder, asked,
                                                                                    std::move (onConfirmed))),
                            false);
}
} // namespace ConfirmReset
