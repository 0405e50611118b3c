/*
 * Holds the small calculations and drawing steps that the looks build on: channel arithmetic on
 * colours, the whole numbers shown for a value at a level, and guarded or composed drawing of
 * pictures, paths and stacked text. The functions keep no state, so each result depends on the
 * arguments alone. The drawing helpers that take a Graphics leave colour and font to the caller,
 * who must set them beforehand where text is drawn.
 */
#include "gui/laf/LafCommon.h"

#include <cmath>

namespace ColourMath
{
// The reciprocal is taken in float, as juce::Colour does, so that the channel values match
// the framework's own brighter() and darker() to the last unit.
juce::Colour brightened (juce::Colour c, float amount) noexcept
{
    // With amount 0.5 a channel of 100 becomes 255 - 103.33, cut to 151. A negative amount would
    // make k exceed 1 and could push the value out of the byte range before the cast.
    const auto k = 1.0f / (1.0f + amount);
    return juce::Colour ((juce::uint8) (255 - (k * (float) (255 - c.getRed()))),
                         (juce::uint8) (255 - (k * (float) (255 - c.getGreen()))),
                         (juce::uint8) (255 - (k * (float) (255 - c.getBlue()))), c.getAlpha());
}

juce::Colour darkened (juce::Colour c, float amount) noexcept
{
    // With amount 0.5 a channel of 100 becomes 66.67, cut to 66.
    const auto k = 1.0f / (1.0f + amount);
    return juce::Colour ((juce::uint8) (k * (float) c.getRed()), (juce::uint8) (k * (float) c.getGreen()),
                         (juce::uint8) (k * (float) c.getBlue()), c.getAlpha());
}

juce::Colour withAlphaByte (juce::Colour c, juce::uint8 alpha) noexcept
{
    return c.withAlpha (alpha);
}

juce::Colour withAlphaScaled (juce::Colour c, float factor) noexcept
{
    // The lower limit turns a negative factor into alpha 0 instead of letting the cast wrap.
    const auto a = juce::jlimit (0, 255, juce::roundToInt ((float) c.getAlpha() * factor));
    return c.withAlpha ((juce::uint8) a);
}
} // namespace ColourMath

namespace Readout
{
int whole (double value, float level) noexcept
{
    const auto product = value * (double) level;
    // copysign gives the nudge the sign of the product, so -100 at 0.7f shows -70. The nudge is
    // tiny: 69.9 still shows 69.
    return (int) std::trunc (product + std::copysign (std::abs (product) * 1.0e-6, product));
}

juce::String text (double value, float level, const juce::String& unit)
{
    return juce::String (whole (value, level)) + unit;
}
} // namespace Readout

namespace LafDrawing
{
juce::Rectangle<float> box (float x, float y, float w, float h) noexcept
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

bool hasPixels (const juce::Image& image) noexcept
{
    return image.isValid() && image.getWidth() > 0 && image.getHeight() > 0;
}

void drawImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                juce::RectanglePlacement placement)
{
    if (hasPixels (image) && ! area.isEmpty())
        g.drawImage (image, area, placement);
}

void drawDrawable (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area,
                   juce::RectanglePlacement placement)
{
    if (drawable != nullptr && ! area.isEmpty())
        drawable->drawWithin (g, area, placement, 1.0f);
}

juce::Path outerRounded (juce::Rectangle<float> r, float corner, bool leftHalf)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner,
                           leftHalf, ! leftHalf, leftHalf, ! leftHalf);
    return p;
}

juce::Path powerSymbol (float cx, float cy, float radius, float stemTopY)
{
    juce::Path p;
    // The angles are radians clockwise from the top, 30 and 330 degrees. The stem needs its own
    // sub-path, or a line would join it to the end of the arc.
    p.addCentredArc (cx, cy, radius, radius, 0.0f, 0.5235988f, 5.7595863f, true);
    p.startNewSubPath (cx, stemTopY);
    p.lineTo (cx, cy);
    return p;
}

void drawStackedLabel (juce::Graphics& g, const juce::String& text, float columnX, float columnWidth,
                       float centreY, float pitch)
{
    if (text.isEmpty())
        return;
    juce::StringArray lines;
    lines.addLines (text);
    // Two lines of pitch 10 around 50 start at 40 and 50, filling 40 to 60.
    const auto y0 = centreY - (float) lines.size() * pitch / 2.0f;
    for (int i = 0; i < lines.size(); ++i)
        g.drawText (lines[i],
                    juce::Rectangle<int> ((int) columnX, juce::roundToInt (y0 + (float) i * pitch), (int) columnWidth,
                                          (int) std::ceil (pitch)),
                    juce::Justification::centred, true);
}
} // namespace LafDrawing
