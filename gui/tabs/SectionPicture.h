#pragma once

#include "gui/widgets/RepaintWhenChanged.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the main window's panels draw from that their controls keep themselves. A control
// repaints only its own box, which cuts through the panel's outlines and its neighbours; a panel
// that repaints whole whenever any of this changes keeps every edge pixel what a fresh picture
// gives, and costs nothing while nothing changes.
namespace SectionPicture
{
inline void readControl (DrawnFrom& d, const juce::Component& c)
{
    d << c.isEnabled() << c.isVisible() << c.isMouseOverOrDragging();
    if (const auto* slider = dynamic_cast<const juce::Slider*> (&c))
    {
        if (slider->isTwoValue())
            d << slider->getMinValue() << slider->getMaxValue();
        else
            d << slider->getValue();
        d << slider->isMouseButtonDown() << slider->getThumbBeingDragged();
    }
    else if (const auto* button = dynamic_cast<const juce::Button*> (&c))
    {
        d << button->getToggleState() << (int) button->getState();
    }
    else if (const auto* label = dynamic_cast<const juce::Label*> (&c))
    {
        d << label->getText() << label->findColour (juce::Label::textColourId);
    }
}

// Every direct child of `panel`.
inline void readControls (DrawnFrom& d, const juce::Component& panel)
{
    for (const auto* child : panel.getChildren())
        readControl (d, *child);
}
} // namespace SectionPicture
