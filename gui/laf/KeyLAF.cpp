/*
 * Paints toggle buttons in three ways: a bare power symbol, a raised key, and a picture over a
 * shadow. The raised keys go through KeyDrawing::draw, which lays rim, shadow, bevel and face over
 * each other and returns the key's area without the space left for the shadow; the symbol or label
 * is then placed in that area. The large and small keys share one drawToggleButton and differ in
 * the shape, shadow and flag their constructors pass. The picture toggle works in plain pixels
 * instead of scaled units.
 */
#include "gui/laf/KeyLAF.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

PowerButtonLAF::PowerButtonLAF() = default;

PowerButtonLAF::PowerButtonLAF (juce::Colour on, juce::Colour off, bool darkTheme)
    : onColour (on), offColour (off), darkUI (darkTheme)
{
}

PowerButtonLAF::~PowerButtonLAF() = default;

void PowerButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    // The inset is cut to whole pixels: 3 at scale 1, 7 at scale 2.
    const auto q = (int) ((double) s * 3.5);
    const auto area = button.getLocalBounds().reduced (q).toFloat();
    const auto d = juce::jmin (area.getWidth(), area.getHeight());
    // Centres the largest square that fits, so the ring stays round in an oblong button: 30 x 20
    // at scale 1 leaves 24 x 14, hence d = 14, x = 8 and y0 = 3.
    const auto x = area.getX() + (area.getWidth() - d) / 2.0f, y0 = area.getY() + (area.getHeight() - d) / 2.0f;
    const auto r = d / 2.0f;

    const auto symbol = LafDrawing::powerSymbol (x + r, y0 + r, r, y0 - 1.0f);
    g.setColour (button.getToggleState() || ! button.isEnabled() ? onColour : offColour);
    g.strokePath (symbol, juce::PathStrokeType (1.5f * s, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

namespace KeyDrawing
{
juce::Rectangle<float> draw (juce::Graphics& g, float width, float height, float s, const Shape& shape,
                             const Colours& colours, const juce::Image& shadow, bool down)
{
    // A large key keeps 30 units free, so a button 74 high at scale 1 has a key of 44. A button
    // lower than that space gets height 0, not a negative one.
    const auto h = juce::jmax (0.0f, height - shape.bottomSpace * s);
    const juce::Rectangle<float> key (0.0f, 0.0f, width, h);

    g.setColour (colours.rim);
    g.fillRoundedRectangle (key.reduced (shape.rimInset * s), shape.rimCorner * s);

    // Must come after the rim and before the bevel: it shades the rim, and the bevel then covers
    // its middle. For the large key at scale 1 the box runs from y = 3 to h + 57.
    LafDrawing::drawImage (g, shadow,
                           juce::Rectangle<float> (0.0f, shape.shadowTop * s, width, h).expanded (shape.shadowExpand * s),
                           juce::RectanglePlacement::centred);

    // A cap red of 41 becomes 76.
    g.setColour (ColourMath::brightened (colours.cap, 0.2f));
    g.fillRoundedRectangle (LafDrawing::box (3.0f * s, 3.0f * s, width - 6.0f * s, h - 6.0f * s), shape.bevelCorner * s);

    // The face starts 2 units below the bevel, leaving a brighter band along the top edge.
    g.setGradientFill (juce::ColourGradient (down ? colours.pressedTop : colours.cap, width / 2.0f, 0.0f,
                                             down ? colours.pressedBottom : colours.face, width / 2.0f, h, false));
    g.fillRoundedRectangle (LafDrawing::box (3.0f * s, 5.0f * s, width - 6.0f * s, h - 8.0f * s), shape.bevelCorner * s);
    return key;
}
} // namespace KeyDrawing

namespace
{
// The values follow the field order of Shape. All six are floats, so two swapped by mistake would
// still compile.
const KeyDrawing::Shape largeKey { 30.0f, 1.0f, 10.0f, 30.0f, 27.0f, 8.0f };
const KeyDrawing::Shape smallKey { 10.0f, 1.5f, 8.0f, 13.0f, 5.0f, 6.0f };
} // namespace

MainButtonLAF::MainButtonLAF() : MainButtonLAF ("large_button_shadow_png", largeKey, false) {}

MainButtonLAF::MainButtonLAF (const char* shadowResource, const KeyDrawing::Shape& keyShape, bool smallKey)
    : shadow (artwork->getImage (shadowResource)), font (Utility::getBaiJamjureeBold()), shape (keyShape), small (smallKey)
{
    FontHelpers::setPointHeight (font, 11.0f);
}

MainButtonLAF::~MainButtonLAF() = default;

SmallBypassButtonLAF::SmallBypassButtonLAF() : MainButtonLAF ("mainSliderKnobShadow_DARK_png", smallKey, true) {}

void MainButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState(), enabled = button.isEnabled();
    const auto w = (float) button.getWidth();

    // The member font is resized at each paint, so afterwards it keeps the size for the button
    // drawn last.
    FontHelpers::setPointHeight (font, 11.0f * s);
    g.setFont (font);

    const auto key = KeyDrawing::draw (g, w, (float) button.getHeight(), s, shape,
                                       { on || ! enabled ? wellColour : glowColour, capColour, faceColour,
                                         pressedTopColour, pressedBottomColour },
                                       shadow, down);
    const auto h = key.getHeight();

    // An empty onText selects the symbol whatever labelStyle says; offText is not consulted.
    if (onText.isEmpty() || labelStyle == 0)
    {
        juce::Path symbol;
        float thickness;
        if (small)
        {
            // The radius comes from the width alone, and the stem's top is worked out from the
            // centre, so it stays one pixel above the ring even if the area is not square.
            const auto a = key.reduced (10.5f * s);
            const auto r = a.getWidth() / 2.0f;
            symbol = LafDrawing::powerSymbol (a.getCentreX(), a.getCentreY(), r,
                                              a.getY() + (a.getHeight() - a.getWidth()) / 2.0f - 1.0f);
            thickness = 1.5f * s;
        }
        else
        {
            // Each term is truncated on its own, so the symbol stays on whole pixels: scale 1.5
            // gives x = 90 + 7 = 97, y = 13 + 7 = 20 and n = 37 - 14 = 23. The place does not
            // follow the key's width.
            const auto x = (float) ((int) (60.0f * s) + (int) (5.0f * s));
            const auto y = (float) ((int) (9.0f * s) + (int) (5.0f * s));
            const auto n = (float) juce::jmax (0, (int) (25.0f * s) - 2 * (int) (5.0f * s));
            const auto r = n / 2.0f;
            symbol = LafDrawing::powerSymbol (x + r, y + r, r, y - 1.0f);
            thickness = 2.0f * s;
        }
        g.setColour (on || ! enabled ? textColour : selectedTextColour);
        g.strokePath (symbol, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        return;
    }

    auto colour = on ? textColour : selectedTextColour;
    if (! enabled)
        colour = small ? wellColour : textColour.withAlpha ((juce::uint8) 0x80);
    g.setColour (colour);

    if (labelStyle == 1)
    {
        // The play triangle and the stop square share the left edge x0 and the width 1.6 k, so the
        // symbol does not jump when toggled. With w = 130, h = 44 and s = 1, k is 8.8 and both
        // span 79.72 to 93.8.
        const auto m = juce::jmin (w, h), k = 0.2f * m;
        const auto ix = w / 2.0f + 20.0f * s, iy = h / 2.0f, x0 = ix - 0.6f * k;
        if (on)
        {
            juce::Path play;
            play.addTriangle (x0, iy - k, x0, iy + k, ix + k, iy);
            g.fillPath (play);
        }
        else
        {
            g.fillRect (x0, iy - 0.8f * k, 1.6f * k, 1.6f * k);
        }
        // The label is centred in the part of the key left of the symbol.
        g.drawText (on ? onText : offText, LafDrawing::box (0.0f, 0.0f, w - 20.0f * s, h), juce::Justification::centred,
                    true);
    }
    else
    {
        // onText is drawn in both states here; only the colours tell them apart.
        g.drawText (onText, LafDrawing::box (0.0f, 0.0f, w, h), juce::Justification::centred, true);
    }
}

// Index 0 is the picture for a toggle that is off, although its resource name says On.
FigmaMasterBypassButtonLAF::FigmaMasterBypassButtonLAF()
    : icons { artwork->getDrawable ("masterBypassOn_svg"), artwork->getDrawable ("masterBypassButton_OFF_svg") },
      shadow (artwork->getImage ("bypass_shadow_png"))
{
}

FigmaMasterBypassButtonLAF::~FigmaMasterBypassButtonLAF() = default;

void FigmaMasterBypassButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    LafDrawing::drawImage (g, shadow, { -5.0f, -5.0f, w + 10.0f, h + 10.0f }, juce::RectanglePlacement::centred);
    LafDrawing::drawDrawable (g, icons[button.getToggleState() ? 1 : 0].get(), LafDrawing::box (20.5f, 20.5f, w - 41.0f, h - 41.0f),
                              juce::RectanglePlacement::centred);
}
