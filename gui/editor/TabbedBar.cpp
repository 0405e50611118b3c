#include "gui/editor/TabbedBar.h"

#include "gui/editor/ExtendedTabBarButton.h"

namespace
{
juce::ScaledImage makeInvisibleDragImage()
{
    // Something must be handed to the drag; the column itself is what the user sees moving.
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    return juce::ScaledImage (image, 1.0);
}
} // namespace

TabbedBar::TabbedBar (ZUVBasePluginAudioProcessor& p)
    : juce::TabbedButtonBar (juce::TabbedButtonBar::TabsAtTop),
      processor (p),
      dragImage (makeInvisibleDragImage())
{
    setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TabbedButtonBar::frontOutlineColourId, juce::Colours::transparentBlack);
    setLookAndFeel (&tabbedBarLAF);
}

TabbedBar::~TabbedBar()
{
    setLookAndFeel (nullptr);
    tabButtonOrder.clear();
    listeners.clear();
}

DSP_Options::Option TabbedBar::optionForTabName (const juce::String& tabName)
{
    for (auto option : { DSP_Options::Modulation, DSP_Options::Saturation, DSP_Options::HalfTime,
                         DSP_Options::Resampling, DSP_Options::Reverb, DSP_Options::Noise,
                         DSP_Options::ExtraEffects })
        if (tabName == DSP_Options::getTabName (option))
            return option;
    return DSP_Options::NoSelection;
}

juce::TabBarButton* TabbedBar::createTabButton (const juce::String& tabName, int)
{
    auto* button = new ExtendedTabBarButton (processor, tabName, *this, optionForTabName (tabName));
    button->addMouseListener (this, false);
    return button;
}

void TabbedBar::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    listeners.call ([newCurrentTabIndex] (Listener& l) { l.selectedTabChanged (newCurrentTabIndex); });
}

void TabbedBar::clearAllTabs()
{
    tabButtonOrder.clear();
    clearTabs();
}

juce::Array<juce::TabBarButton*> TabbedBar::getTabButtonsInOrder() const
{
    juce::Array<juce::TabBarButton*> buttons;
    for (int i = 0; i < getNumTabs(); ++i)
        buttons.add (getTabButton (i));
    return buttons;
}

DSPOrder TabbedBar::getOrderOfButtons (const juce::Array<juce::TabBarButton*>& buttons) const
{
    DSPOrder order;
    order.reserve ((size_t) buttons.size());
    for (auto* button : buttons)
    {
        const auto* column = dynamic_cast<const ExtendedTabBarButton*> (button);
        order.push_back (column != nullptr ? column->option : DSP_Options::Modulation);
    }
    return order;
}

void TabbedBar::prepareDrag (ExtendedTabBarButton& pressed)
{
    tabButtonOrder = getTabButtonsInOrder();
    dropHandled = false;
    // Crossings are counted from the pressed column's own centre; where an earlier drag ended
    // says nothing about this one and could hide its first crossing.
    lastDragCentre = { pressed.getX() + pressed.getWidth() / 2, pressed.getY() + pressed.getHeight() / 2 };

    const auto index = tabButtonOrder.indexOf (&pressed);
    if (index >= 0)
        setCurrentTabIndex (index);
}

void TabbedBar::mouseDown (const juce::MouseEvent& e)
{
    auto* pressed = dynamic_cast<ExtendedTabBarButton*> (e.eventComponent);
    if (pressed == nullptr)
        return;

    prepareDrag (*pressed);
    startDragging (pressed->getTitle(), pressed, dragImage, false, nullptr, &e.source);
}

bool TabbedBar::isInterestedInDragSource (const SourceDetails& details)
{
    return dynamic_cast<ExtendedTabBarButton*> (details.sourceComponent.get()) != nullptr;
}

void TabbedBar::itemDragMove (const SourceDetails& details)
{
    auto* src = dynamic_cast<ExtendedTabBarButton*> (details.sourceComponent.get());
    if (src == nullptr)
        return;

    listeners.call ([] (Listener& l) { l.tabDragStateChanged(); });

    const auto i = tabButtonOrder.indexOf (src);
    if (i < 0)
        return;

    auto* left = i > 0 ? tabButtonOrder[i - 1] : nullptr;
    auto* right = i + 1 < tabButtonOrder.size() ? tabButtonOrder[i + 1] : nullptr;

    const auto centre = src->getX() + src->getWidth() / 2;
    const auto last = lastDragCentre.x;

    // One neighbour at most per move: only the edge the centre crossed since the previous move
    // counts, so a fast jump past two columns moves the nearer one only.
    if (centre > last)
    {
        if (right != nullptr && last < right->getX() && right->getX() <= centre)
        {
            const auto x = left != nullptr ? left->getRight() + 1 : 0;
            right->setBounds (x, right->getY(), right->getWidth(), right->getHeight());
            tabButtonOrder.swap (i, i + 1);
        }
    }
    else if (centre < last)
    {
        if (left != nullptr && centre <= left->getRight() && left->getRight() < last)
        {
            const auto x = (right != nullptr ? right->getX() : getWidth()) - left->getWidth() - 1;
            left->setBounds (x, left->getY(), left->getWidth(), left->getHeight());
            tabButtonOrder.swap (i, i - 1);
        }
    }

    src->toFront (false);
    lastDragCentre = { src->getX() + src->getWidth() / 2, src->getY() + src->getHeight() / 2 };
}

void TabbedBar::itemDropped (const SourceDetails&)
{
    dropHandled = true;
    bool moved = false;

    for (;;)
    {
        const auto current = getTabButtonsInOrder();
        if (tabButtonOrder.isEmpty() || current == tabButtonOrder)
            break;

        int from = -1, to = -1;
        for (int p = 0; p < tabButtonOrder.size() && from < 0; ++p)
        {
            const auto q = current.indexOf (tabButtonOrder[p]);
            if (q >= 0 && q != p)
                from = q, to = p;
        }
        if (from < 0)
            break;

        moveTab (from, to, false);
        moved = true;
    }

    if (! moved)
        resized();

    tabButtonOrder = getTabButtonsInOrder();
    const auto order = getOrderOfButtons (tabButtonOrder);
    listeners.call ([&order] (Listener& l) { l.tabOrderChanged (order); });
}

void TabbedBar::dragOperationEnded (const SourceDetails& details)
{
    dragEndedAt (getMouseXYRelative(), details);
}

void TabbedBar::dragEndedAt (juce::Point<int> release, const SourceDetails& details)
{
    if (dropHandled)
        return;

    // A column dragged to the first or last place stops at the bar's end while the hand goes
    // on: a release beside either end, level with the columns, drops the order it shows.
    const auto besideAnEnd = release.y >= 0 && release.y < getHeight() && (release.x < 0 || release.x >= getWidth());
    if (besideAnEnd)
    {
        itemDropped (details);
        return;
    }

    // Released above or below the bar: nothing is reordered, and the columns the drag slid
    // aside go back to their places instead of staying where the drag left them.
    dropHandled = true;
    tabButtonOrder = getTabButtonsInOrder();
    resized();
}
