#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The image carousel's previous and next arrows: a thin chevron, pressed one pixel down.
class ArrowLAF : public juce::LookAndFeel_V4
{
public:
    bool pointsLeft = false;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
};
