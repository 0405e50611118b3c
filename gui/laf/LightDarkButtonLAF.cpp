/*
 * Draws the theme switch in two steps: geometry() turns the scale and toggle state into track and
 * knob rectangles, and drawToggleButton() outlines the one and fills the other. Keeping the layout
 * in a static function lets it be computed without a button.
 */
#include "gui/laf/LightDarkButtonLAF.h"

#include "core/UtilityFunctions.h"
#include "gui/laf/UiScale.h"

LightDarkButtonLAF::~LightDarkButtonLAF() = default;

LightDarkButtonLAF::Geometry LightDarkButtonLAF::geometry (float s, bool on) noexcept
{
    // Measured from a one-pixel inset of the switch; the knob sits 3 in from the track's end.
    const juce::Rectangle<int> inset { 1, 1, 0, 0 };
    Geometry r;
    r.track = Utility::getFigmaPosition (s, inset, 10, 24, 15, 0, 0);
    // The on position counts from the button's left edge, the off position from the track's, so
    // moving the track shifts only the latter.
    const auto knobLeft = on ? 12.0f * s : (float) r.track.getX() + 3.0f * s;
    r.knob = { knobLeft, (float) r.track.getY() + 3.0f * s, 9.0f * s, 9.0f * s };
    return r;
}

void LightDarkButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    const auto r = geometry (s, on);
    const auto track = r.track.toFloat();

    const juce::ColourGradient metal (juce::Colour (0xff9fa8b5), track.getX(), track.getY(), juce::Colour (0xffd8dce3),
                                      track.getRight(), track.getBottom(), false);
    g.setGradientFill (metal);
    g.drawRoundedRectangle (track, 8.0f * s, 1.0f * s);

    if (on)
        g.setColour (thumbColour);
    else
        g.setGradientFill (metal);
    // While off, the knob shows just its own stretch of the track-wide gradient.
    g.fillEllipse (r.knob);
}
