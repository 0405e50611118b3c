#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Colour arithmetic of the switches and keys, as plain functions so that tests can pin the
// exact channel values the looks rely on (a brightened cap, a dimmed label).
namespace ColourMath
{
// Each of red, green and blue becomes 255 - (255 - c) / (1 + amount), truncated; alpha kept.
juce::Colour brightened (juce::Colour c, float amount) noexcept;
// Each of red, green and blue becomes c / (1 + amount), truncated; alpha kept.
juce::Colour darkened (juce::Colour c, float amount) noexcept;
// Red, green and blue kept, alpha replaced.
juce::Colour withAlphaByte (juce::Colour c, juce::uint8 alpha) noexcept;
// Alpha times `factor`, rounded to the nearest integer and capped at 255.
juce::Colour withAlphaScaled (juce::Colour c, float factor) noexcept;
} // namespace ColourMath

// The whole numbers the knobs and labels show for a value at a level.
namespace Readout
{
// value x level, truncated toward zero. Both come from single-precision parameters, whose
// nearest floats can lie a hair below what the user set (0.7f is 0.69999999), so the product is
// first moved away from zero by a millionth of itself: 100 at 0.7 shows 70, not 69.
int whole (double value, float level = 1.0f) noexcept;
// That number followed by `unit` with no space.
juce::String text (double value, float level, const juce::String& unit);
} // namespace Readout

// Drawing steps shared by several looks.
namespace LafDrawing
{
// A rectangle whose negative width or height is taken as 0, so that a control smaller than
// the insets draws nothing there instead of a flipped shape.
juce::Rectangle<float> box (float x, float y, float w, float h) noexcept;

// Pictures that failed to load (or are empty) are skipped; the rest of a control still draws.
bool hasPixels (const juce::Image& image) noexcept;
void drawImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                juce::RectanglePlacement placement);
void drawDrawable (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area,
                   juce::RectanglePlacement placement);

// A rounded rectangle with only the corners of one side rounded: the left side for the left
// half of a rocker, the right side for the right half.
juce::Path outerRounded (juce::Rectangle<float> r, float corner, bool leftHalf);

// A power symbol: a ring open by 60 degrees at the top and a stem from `stemTopY` down to the
// centre; two open sub-paths, stroked by the caller.
juce::Path powerSymbol (float cx, float cy, float radius, float stemTopY);

// Lines of `text` (split at line breaks) centred in `columnX..columnX+columnWidth`, stacked
// around `centreY` with a pitch of 0.6 font heights, as the rocker keys label their halves.
void drawStackedLabel (juce::Graphics& g, const juce::String& text, float columnX, float columnWidth,
                       float centreY, float pitch);
} // namespace LafDrawing
