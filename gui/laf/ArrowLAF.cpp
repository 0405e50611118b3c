#include "gui/laf/ArrowLAF.h"

#include "gui/laf/UiScale.h"

void ArrowLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto s = Ui::scaleOf (button);
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // The chevron sits in the middle of the button less the strip of the name and dots below.
    const auto cx = std::max (w - 2.0f, 0.0f) * 0.5f + 1.0f;
    const auto cy = std::max (std::max (h - 2.0f, 0.0f) - 26.0f, 0.0f) * 0.5f + 1.0f + (shouldDrawButtonAsDown ? 1.0f : 0.0f);
    const auto outerX = pointsLeft ? cx + 5.0f * s : cx - 5.0f * s;

    g.setColour (juce::Colour (0xff8f9bac));
    const auto thickness = 2.0f * s;
    g.drawLine (outerX, cy - 5.0f * s, cx, cy + 0.5f, thickness);
    g.drawLine (outerX, cy + 5.0f * s, cx, cy - 0.5f, thickness);
}
