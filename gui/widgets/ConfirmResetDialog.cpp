#include "gui/widgets/ConfirmResetDialog.h"

namespace ConfirmReset
{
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
    auto window = std::make_unique<juce::AlertWindow> ("Confirm Reset", message, juce::MessageBoxIconType::QuestionIcon,
                                                       nullptr);
    window->addButton ("Yes", 1);
    window->addButton ("No", 0);
    if (look != nullptr)
        window->setLookAndFeel (look);

    // Replacing an open question cancels it; its late answer finds `holder` changed and does nothing.
    holder = std::move (window);
    auto* asked = holder.get();
    asked->enterModalState (true,
                            juce::ModalCallbackFunction::create (makeAnswerHandler (&owner, holder, asked,
                                                                                    std::move (onConfirmed))),
                            false);
}
} // namespace ConfirmReset
