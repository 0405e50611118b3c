/*
 * Paints JUCE toggle buttons in several shapes: two-part rockers, a single rocker half, ring
 * icons, sliding switches and a text-and-arrow label. Each drawToggleButton first reads the
 * button's scale `s` and multiplies its design units by it, then paints back to front, so wells,
 * tracks and shadows go down before the caps, thumbs and labels that partly cover them. The
 * helpers in the anonymous namespace supply the shapes, gradients and face fills that the rocker
 * styles share. Artwork is fetched once in the constructors, while the font members are resized
 * during painting, so one instance can serve buttons of different scales.
 */
#include "gui/laf/SwitchLAF.h"

#include "core/UtilityFunctions.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

using ColourMath::brightened;
using ColourMath::darkened;

RockerPalette RockerPalette::dark() noexcept
{
    // The colours are positional, so their order here has to follow the order in which the struct
    // takes them; a swap would still compile and merely paint the wrong part. The first two
    // entries are the same in the dark and the light palette.
    return { juce::Colour (0xfff06b1f), juce::Colour (0xff131313), juce::Colour (0xfff06b1f), juce::Colour (0xff292e33),
             juce::Colour (0xff1d2024), juce::Colour (0xff1a1e24), juce::Colour (0xff33383e), juce::Colour (0xffa7b3c4) };
}

RockerPalette RockerPalette::light() noexcept
{
    return { juce::Colour (0xfff06b1f), juce::Colour (0xff131313), juce::Colour (0xffa04714), juce::Colour (0xffcad2da),
             juce::Colour (0xffc1cbd4), juce::Colour (0xff8e9cab), juce::Colour (0xffc1cbd4), juce::Colour (0xff373e45) };
}

namespace
{
// Works on its own copy of the bold typeface, so the later resizing of one look's font does not
// reach another's. The height given here is a starting value that the draw methods replace with a
// scaled one.
juce::Font boldBai (float pointHeight)
{
    auto f = Utility::getBaiJamjureeBold();
    FontHelpers::setPointHeight (f, pointHeight);
    return f;
}

// A template because it relies on matching member names alone, not on a common base class. A
// colour added to RockerPalette must be copied here too, or the looks that use this function keep
// their old value for it.
template <typename Look>
void assignPalette (Look& look, const RockerPalette& p) noexcept
{
    look.glowColour = p.glowColour;
    look.wellColour = p.wellColour;
    look.selectedTextColour = p.selectedTextColour;
    look.capColour = p.capColour;
    look.faceColour = p.faceColour;
    look.pressedTopColour = p.pressedTopColour;
    look.pressedBottomColour = p.pressedBottomColour;
    look.textColour = p.textColour;
}

// A rocker half's shape with inset q: the outer corners rounded; `overlap` widens the inner
// edge so that the two halves of one button meet without a seam.
juce::Path halfSegment (juce::Rectangle<float> r, bool left, float q, float corner, float overlap)
{
    // The inset moves the outer edge only, and the overlap pushes the inner edge past the middle.
    // With halves of 0 to 50 and 50 to 100, q = 3 and overlap = 0.5, the left shape runs from 3 to
    // 50.5 and the right one from 49.5 to 97.
    const auto x = left ? r.getX() + q : r.getX() - overlap;
    return LafDrawing::outerRounded (LafDrawing::box (x, r.getY() + q, r.getWidth() - q + overlap, r.getHeight() - 2.0f * q),
                                     corner, left);
}

// Runs from the outer to the inner edge whichever half is drawn: left to right for the left half,
// right to left for the right half. Callers can therefore name colours by outer and inner and get
// mirrored shading.
juce::ColourGradient horizontal (juce::Colour outer, juce::Colour inner, juce::Rectangle<float> r, bool left)
{
    const auto cy = r.getCentreY();
    return { outer, left ? r.getX() : r.getRight(), cy, inner, left ? r.getRight() : r.getX(), cy, false };
}

juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float x, float y0, float y1)
{
    return { top, x, y0, bottom, x, y1, false };
}

// The two halves of a rocker key `h` high in a button `w` wide.
std::array<juce::Rectangle<float>, 2> rockerHalves (float w, float h)
{
    // The second width is taken as the remainder, so the halves add up to `w`, and neither width
    // can go below zero. The height is passed through as it is; the callers clamp it beforehand.
    return { juce::Rectangle<float> { 0.0f, 0.0f, juce::jmax (0.0f, w / 2.0f), h },
             juce::Rectangle<float> { w / 2.0f, 0.0f, juce::jmax (0.0f, w - w / 2.0f), h } };
}

// A rocker cap's face: sunk under the finger while pressed, flat and slightly darker while
// selected, and shaded from its outer edge inwards while raised.
void setFaceFill (juce::Graphics& g, bool pressed, bool selected, juce::Rectangle<float> r, bool left, juce::Colour cap,
                  juce::Colour face, juce::Colour pressedTop, juce::Colour pressedBottom)
{
    // The pressed case has to come first: the callers set `pressed` only on the selected half, so
    // testing `selected` first would hide the sunk gradient.
    if (pressed)
        g.setGradientFill (vertical (pressedTop, pressedBottom, r.getCentreX(), r.getY(), r.getBottom()));
    else if (selected)
        g.setColour (darkened (face, 0.1f));
    else
        g.setGradientFill (horizontal (cap, darkened (face, 0.1f), r, left));
}
} // namespace

//==============================================================================
SepiaWobbleStyleButtonLAF::SepiaWobbleStyleButtonLAF (juce::String leftLabel, juce::String rightLabel)
    : leftShadow (artwork->getImage ("left_slanted_shadow_png")),
      rightShadow (artwork->getImage ("left_slanted_shadow_right_png")), font (boldBai (11.0f)),
      leftText (std::move (leftLabel)), rightText (std::move (rightLabel))
{
    // Starts in the dark palette through installPalette, so that the colours and `darkUI` agree
    // from the first paint; a later call with false switches both to light.
    installPalette (true);
}

SepiaWobbleStyleButtonLAF::~SepiaWobbleStyleButtonLAF() = default;

// The colours and the flag must change together, because drawToggleButton picks its bevel
// strengths from `darkUI` and applies them to `capColour`. Nothing here repaints, so a visible
// button shows the new palette at its next paint.
void SepiaWobbleStyleButtonLAF::installPalette (bool dark) noexcept
{
    assignPalette (*this, dark ? RockerPalette::dark() : RockerPalette::light());
    darkUI = dark;
}

// Draws in two passes: wells, glow and shadows for both halves, then caps and labels for both. A
// raised half's shadow reaches 3 units into its neighbour, so with a single pass the right half's
// shadow would land on top of the finished left cap.
void SepiaWobbleStyleButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState(), enabled = button.isEnabled();
    const auto w = (float) button.getWidth();
    // The bottom 50 units are kept free for the shadow below the key. At scale 1 a button 100 high
    // gets a key 50 high, and the shadow area runs from 4 to 60. A button shorter than 50 units
    // gives a key of height zero instead of a negative one.
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 50.0f * s);
    const auto halves = rockerHalves (w, h);

    for (int i = 0; i < 2; ++i)
    {
        const auto left = i == 0;
        const auto r = halves[(size_t) i];
        // Off selects the left half and on the right one, the opposite of
        // SepiaShelfOrPeakButtonLAF.
        const auto selected = left ? ! on : on;

        g.setColour (wellColour);
        g.fillPath (halfSegment (r, left, s, 10.0f * s, 0.5f));

        // Shrinking by half a unit leaves a thin outline of the well around the outer side. At
        // scale 1 the 0.5 overlap cancels the shrink at the inner edge, so both inner shapes still
        // meet in the middle.
        const auto inner = halfSegment (r.reduced (0.5f * s), left, s, 10.0f * s, 0.5f);
        if (selected && enabled)
        {
            // The glow is strongest in the outer bottom corner and fades to about a tenth (0x1a of
            // 0xff) at a point 12 units short of the inner edge and 30 units up. The cap drawn
            // later starts 3 units in, so what remains visible is a narrow rim around it.
            const auto outerX = left ? r.getX() : r.getRight();
            const auto innerX = left ? r.getRight() - 12.0f * s : r.getX() + 12.0f * s;
            g.setGradientFill (juce::ColourGradient (glowColour, outerX, r.getBottom(), glowColour.withAlpha ((juce::uint8) 0x1a),
                                                     innerX, r.getBottom() - 30.0f * s, false));
        }
        else
        {
            g.setColour (wellColour);
        }
        g.fillPath (inner);

        if (! selected)
            LafDrawing::drawImage (g, left ? leftShadow : rightShadow,
                                   LafDrawing::box (r.getX() - 3.0f * s, r.getY() + 4.0f * s, r.getWidth() + 6.0f * s,
                                                    r.getHeight() + 6.0f * s),
                                   juce::RectanglePlacement::stretchToFit);
    }

    // The size depends on this button's scale, so it is set on every paint before any text is
    // drawn; otherwise a size left by a button of another scale would carry over.
    FontHelpers::setPointHeight (font, 9.0f * s);
    for (int i = 0; i < 2; ++i)
    {
        const auto left = i == 0;
        const auto r = halves[(size_t) i];
        const auto selected = left ? ! on : on;
        // `down` covers the whole button and does not tell which half the pointer is on. The half
        // that is currently selected shows the press, and the raised one stays raised until the
        // toggle state changes.
        const auto pressed = down && selected;

        // A raised half gets a bright outer edge and a selected one a dark edge, which is what
        // makes one stand out and the other look pushed in. The amounts differ by theme because
        // they act on different cap colours.
        const auto bevelOuter = selected ? darkened (capColour, darkUI ? 0.4f : 0.1f)
                                         : brightened (capColour, darkUI ? 0.4f : 3.0f);
        const auto bevelInner = selected || ! darkUI ? darkened (capColour, 0.1f) : capColour;
        g.setGradientFill (horizontal (bevelOuter, bevelInner, r, left));
        g.fillPath (halfSegment (r, left, 3.0f * s, 8.0f * s, 0.5f));

        setFaceFill (g, pressed, selected, r, left, capColour, faceColour, pressedTopColour, pressedBottomColour);
        // The face starts 2 units lower than the bevel, so a band of the bevel shows above it.
        const auto faceX = left ? r.getX() + 3.0f * s : r.getX() - 0.5f;
        // Bevel and face end on the same line, 3 units above the bottom of the key. With a key 50
        // high at scale 1 the bevel covers 3 to 47 and the face 5 to 47, so the bright band
        // appears at the top but not below.
        g.fillPath (LafDrawing::outerRounded (LafDrawing::box (faceX, r.getY() + 5.0f * s, r.getWidth() - 3.0f * s + 0.5f,
                                                               r.getHeight() - 8.0f * s),
                                              8.0f * s, left));

        // Disabled is tested first, so a selected half on a disabled button loses its highlight
        // colour and takes the half-transparent plain one.
        g.setColour (! enabled ? textColour.withAlpha ((juce::uint8) 0x80) : selected ? selectedTextColour : textColour);
        g.setFont (font);
        LafDrawing::drawStackedLabel (g, left ? leftText : rightText, r.getX(), r.getWidth(), r.getCentreY(),
                                      0.6f * font.getHeight());
    }
}

//==============================================================================
SepiaSyncOrMsButtonLAF::SepiaSyncOrMsButtonLAF (bool rightHalf, juce::String labelWhenOn, juce::String labelWhenOff)
    : shadow (artwork->getImage ("large_button_shadow_png")), isRightHalf (rightHalf), onText (std::move (labelWhenOn)),
      offText (std::move (labelWhenOff)), font (boldBai (11.0f))
{
    assignPalette (*this, RockerPalette::dark());
}

SepiaSyncOrMsButtonLAF::~SepiaSyncOrMsButtonLAF() = default;

// Paints one half of a rocker as a button of its own, with `isRightHalf` deciding which side is
// rounded. The overlap is 0 here, since JUCE clips painting to the component by default and an
// edge pushed past the bounds would be cut off.
void SepiaSyncOrMsButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState(), enabled = button.isEnabled();
    const auto left = ! isRightHalf;
    const auto w = (float) button.getWidth();
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 50.0f * s);
    const juce::Rectangle<float> r (0.0f, 0.0f, w, h);

    g.setColour (wellColour);
    g.fillPath (halfSegment (r, left, s, 10.0f * s, 0.0f));
    // A flat glow at about 70 percent (0xb2 of 0xff) replaces the gradient used by the two-part
    // rocker. A button that is on but disabled gets the plain well.
    g.setColour (on && enabled ? glowColour.withAlpha ((juce::uint8) 0xb2) : wellColour);
    g.fillPath (halfSegment (r.reduced (0.5f * s), left, s, 10.0f * s, 0.0f));

    // Only the raised state casts a shadow, and it is drawn before the cap so that the cap hides
    // its middle. Its area ends 27 units below the key, inside the 50 kept free above.
    if (! on)
        LafDrawing::drawImage (g, shadow, LafDrawing::box (-8.0f * s, 11.0f * s, w + 16.0f * s, h + 16.0f * s),
                               juce::RectanglePlacement::centred);

    g.setColour (on ? capColour : brightened (capColour, 0.2f));
    g.fillPath (halfSegment (r, left, 3.0f * s, 8.0f * s, 0.0f));

    // The whole button is one key, so the sunk gradient follows `down` in either toggle state,
    // unlike the two-part rockers where it also needs the half to be selected.
    g.setGradientFill (down ? vertical (pressedTopColour, pressedBottomColour, w / 2.0f, 0.0f, h)
                            : vertical (capColour, faceColour, w / 2.0f, 0.0f, h));
    // Sunk while on: the face covers the bevel, so no bright band shows.
    const auto faceTop = on ? 3.0f * s : 5.0f * s;
    // Top and height change as a pair so that the lower edge stays put: 3 + (h - 6) and 5 + (h -
    // 8) both give h - 3 units. Changing one without the other would make the face jump at the
    // bottom when toggled.
    const auto faceHeight = on ? h - 6.0f * s : h - 8.0f * s;
    const auto faceX = left ? 3.0f * s : 0.0f;
    g.fillPath (LafDrawing::outerRounded (LafDrawing::box (faceX, faceTop, w - 3.0f * s, faceHeight), 8.0f * s, left));

    FontHelpers::setPointHeight (font, 9.0f * s);
    g.setFont (font);
    g.setColour (! enabled ? textColour.withAlpha ((juce::uint8) 0x80) : on ? selectedTextColour : textColour);
    LafDrawing::drawStackedLabel (g, on ? onText : offText, 0.0f, w, h / 2.0f,
                                  (float) (0.6 * (double) font.getHeight()));
}

//==============================================================================
SepiaWidthButtonLAF::~SepiaWidthButtonLAF() = default;

void SepiaWidthButtonLAF::installPalette (bool dark) noexcept
{
    iconColour = juce::Colour (dark ? 0xff949eacu : 0xff525c66u);
}

void SepiaWidthButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    // Full strength needs both on and enabled. Off and disabled share the same 80 percent alpha
    // (0xcc), so for those states the number of rings is the remaining cue.
    g.setColour (on && button.isEnabled() ? iconColour : iconColour.withAlpha ((juce::uint8) 0xcc));

    // The diameter is cut to whole pixels and halved with integer division, so the rings grow in
    // steps: scale 1 gives 10 and 5, scale 1.25 gives 12 and 6. `k` serves both as the radius for
    // centring and as the distance from the top.
    const auto d = (int) (10.0f * s);
    const auto k = d / 2;
    const auto c = (float) button.getWidth() / 2.0f;
    const auto ring = [&] (float x) { g.drawEllipse (x, (float) k, (float) d, (float) d, 1.5f * s); };
    if (on)
    {
        // Two overlapping rings stand for on, one centred ring for off. In a button 40 wide at
        // scale 1 the pair covers 11 to 21 and 18 to 28, and the single ring covers 15 to 25.
        ring (c - (float) k - 4.0f * s);
        ring (c - 2.0f * s);
    }
    else
    {
        ring (c - (float) k);
    }
}

//==============================================================================
SepiaResamplingButtonLAF::SepiaResamplingButtonLAF()
    : background { artwork->getDrawable ("resampling_mode_background_svg"),
                   artwork->getDrawable ("resampling_mode_background_dark_svg") },
      dropShadow (artwork->getImage ("resampling_mode_dropshadow_png")),
      thumbImage (artwork->getImage ("adv_button_dark_shadow_png"))
{
}

SepiaResamplingButtonLAF::~SepiaResamplingButtonLAF() = default;

void SepiaResamplingButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    const auto w = (float) button.getWidth();
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 4.0f * s);

    // The index must match the constructor's order, with the light drawing at 0 and the dark one
    // at 1.
    LafDrawing::drawDrawable (g, background[darkUI ? 1 : 0].get(), { 0.0f, 0.0f, w, h }, juce::RectanglePlacement::centred);

    // The switch sits in the middle part, 20 units in from either side. The drop shadow and the
    // lamp are placed from this rectangle, so changing the margin moves both; the lamp's own
    // shadow repeats the 40 units in its width and has to be adjusted separately.
    const auto m = LafDrawing::box (20.0f * s, 0.0f, w - 40.0f * s, h);
    if (! darkUI)
        LafDrawing::drawImage (g, dropShadow, m.translated (0.0f, -s), juce::RectanglePlacement::centred);

    const auto lamp = Utility::getFigmaFloatPosition (s, m, 4.0f, 11.0f, 11.0f, 2.0f);
    const auto lampFill = vertical (juce::Colour (darkUI ? 0xff717d8a : 0xff373e45), juce::Colour (darkUI ? 0xffc7d0d9 : 0xff1d2024),
                                    lamp.getCentreX(), lamp.getY(), lamp.getBottom());

    // The lamp and its shadow slide 13 and 14 units to the right when the switch turns on.
    LafDrawing::drawImage (g, thumbImage,
                           LafDrawing::box ((on ? 27.0f : 13.0f) * s + 1.0f, 6.0f * s, w - 40.0f * s - 2.0f, h - 2.0f),
                           juce::RectanglePlacement::centred);
    // The gradient was built from the lamp's off position. It varies only from top to bottom, so
    // it still fits after the lamp has moved sideways.
    g.setGradientFill (lampFill);
    g.fillEllipse (lamp.translated (on ? 13.0f * s : 0.0f, 0.0f));
}

//==============================================================================
SepiaShelfOrPeakButtonLAF::SepiaShelfOrPeakButtonLAF()
    : leftShadow (artwork->getImage ("left_slanted_shadow_png")),
      rightShadow (artwork->getImage ("left_slanted_shadow_right_png"))
{
}

SepiaShelfOrPeakButtonLAF::~SepiaShelfOrPeakButtonLAF() = default;

// Follows the two-part rocker but keeps 20 units free below the key and places the halves edge to
// edge without overlap. The shadow stays 3 units inside its own half, so one is enough and a
// single loop can draw both caps after it.
void SepiaShelfOrPeakButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState(), enabled = button.isEnabled();
    const auto w = (float) button.getWidth();
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 20.0f * s);
    const auto halves = rockerHalves (w, h);

    g.setColour (wellColour);
    g.fillPath (LafDrawing::outerRounded (LafDrawing::box (s, s, halves[0].getWidth() - s, h - 2.0f * s), 6.0f * s, true));
    g.fillPath (LafDrawing::outerRounded (LafDrawing::box (w / 2.0f, s, halves[1].getWidth() - s, h - 2.0f * s), 6.0f * s,
                                          false));

    // The shadow belongs to the raised half: on selects the left one, so the right one casts it.
    // This test must stay the reverse of `selected` in the loop below.
    if (on)
        LafDrawing::drawImage (g, rightShadow,
                               LafDrawing::box (w / 2.0f + 3.0f * s, 9.0f * s, halves[1].getWidth() - 6.0f * s, h - 6.0f * s),
                               juce::RectanglePlacement::stretchToFit);
    else
        LafDrawing::drawImage (g, leftShadow, LafDrawing::box (3.0f * s, 9.0f * s, halves[0].getWidth() - 6.0f * s, h - 6.0f * s),
                               juce::RectanglePlacement::stretchToFit);

    for (int i = 0; i < 2; ++i)
    {
        const auto left = i == 0;
        const auto r = halves[(size_t) i];
        const auto selected = left ? on : ! on;
        const auto pressed = selected && down;
        const auto q = 3.0f * s;
        const auto x = left ? r.getX() + q : r.getX();

        // The bevel fades from a darkened or brightened outer edge to the plain cap colour at the
        // inner edge, with the same strengths in both themes.
        g.setGradientFill (horizontal (selected ? darkened (capColour, 0.2f) : brightened (capColour, 0.2f), capColour, r, left));
        g.fillPath (LafDrawing::outerRounded (LafDrawing::box (x, r.getY() + q, r.getWidth() - q, r.getHeight() - 2.0f * q),
                                              5.0f * s, left));

        setFaceFill (g, pressed, selected, r, left, capColour, faceColour, pressedTopColour, pressedBottomColour);
        g.fillPath (LafDrawing::outerRounded (LafDrawing::box (x, r.getY() + 5.0f * s, r.getWidth() - q, r.getHeight() - 8.0f * s),
                                              5.0f * s, left));

        // The icon fills the middle half of the cap's width, between 36 and 64 percent of its
        // height. For a left half 60 wide and 50 high, `x0` is 15, `xm` is 30 and the curve ends
        // at 45, with its low line at 32 and its high line at 18.
        const auto x0 = r.getX() + r.getWidth() / 4.0f, c = r.getWidth() / 2.0f, xm = r.getX() + r.getWidth() / 2.0f;
        const auto yl = r.getY() + 0.64f * r.getHeight(), yh = r.getY() + 0.36f * r.getHeight();
        juce::Path curve;
        curve.startNewSubPath (x0, yl);
        if (left)
        {
            // The left icon is a shelf: flat, an S-shaped step, then flat at the higher level. In
            // the 60-wide half the step runs from 25.5 to 34.5. Control points level with the ends
            // let it leave and join the flat parts without a corner.
            curve.lineTo (xm - 0.15f * c, yl);
            curve.cubicTo (xm, yl, xm, yh, xm + 0.15f * c, yh);
            curve.lineTo (x0 + c, yh);
        }
        else
        {
            // The right icon is a peak made of two mirrored curves. Both are level where they meet
            // at `xm`, so the top is round instead of pointed, and the ends return to the low
            // line.
            curve.cubicTo (xm - c / 4.0f, yl, xm - c / 4.0f, yh, xm, yh);
            curve.cubicTo (xm + c / 4.0f, yh, xm + c / 4.0f, yl, x0 + c, yl);
        }
        g.setColour (! enabled ? iconColour.withAlpha ((juce::uint8) 0x80) : selected ? selectedIconColour : iconColour);
        g.strokePath (curve, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

//==============================================================================
SepiaCompSideToggleSliderLAF::SepiaCompSideToggleSliderLAF()
    : thumbDrawable (artwork->getDrawable ("adv_button_thumb_light_svg")),
      thumbShadow (artwork->getImage ("adv_button_dark_shadow_png")),
      font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr()).withPointHeight (10.0f))
{
}

// Delegates first, so artwork and font are set up in one place, then replaces the two labels.
SepiaCompSideToggleSliderLAF::SepiaCompSideToggleSliderLAF (juce::String left, juce::String right)
    : SepiaCompSideToggleSliderLAF()
{
    leftText = std::move (left);
    rightText = std::move (right);
}

SepiaCompSideToggleSliderLAF::~SepiaCompSideToggleSliderLAF() = default;

void SepiaCompSideToggleSliderLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    const auto bounds = button.getLocalBounds().toFloat();
    const auto track = Utility::getFigmaFloatPosition (s, bounds, 3.12f, 34.0f, 20.0f, 28.0f);
    // On puts the thumb at the left and off at the right. In a track 34 wide a thumb of 16 covers
    // 2 to 18 or 16 to 32, which leaves a margin of 2 units on both ends, the same as above and
    // below it.
    const auto thumb = juce::Rectangle<float> (16.0f * s, 16.0f * s).withPosition (track.getPosition())
                           .translated ((on ? 2.0f : 16.0f) * s, 2.0f * s);
    // The shadow image is 30 units square and centred across the thumb (7 + 16 + 7). It starts
    // level with the thumb's top, so the extra 14 units hang below.
    const juce::Rectangle<float> thumbShadowArea (thumb.getX() - 7.0f * s, thumb.getY(), 30.0f * s, 30.0f * s);

    FontHelpers::setPointHeight (font, 9.0f * s);
    g.setFont (font);
    // Being disabled fades the labels alone; track and thumb look the same as when enabled.
    g.setColour (button.isEnabled() ? labelColour : labelColour.withAlpha ((juce::uint8) 0x80));
    g.drawText (leftText, juce::Rectangle<float> (0.0f, 8.0f * s, 33.0f * s, 10.0f * s), juce::Justification::centredLeft, true);
    g.drawText (rightText, juce::Rectangle<float> (55.0f * s, 8.0f * s, 30.0f * s, 10.0f * s), juce::Justification::centredRight,
                true);

    // An s-high rim of the lighter fill stays visible along the bottom of the track.
    g.setColour (juce::Colour (0x66a5b0ba));
    g.fillRoundedRectangle (track, 10.0f);
    g.setGradientFill (vertical (juce::Colour (0xff0e0f0f), juce::Colour (0xff373e45), track.getCentreX(), track.getY(),
                                 track.getBottom()));
    g.fillRoundedRectangle (LafDrawing::box (track.getX(), track.getY(), track.getWidth(), track.getHeight() - s), 10.0f);

    LafDrawing::drawImage (g, thumbShadow, thumbShadowArea, juce::RectanglePlacement::stretchToFit);
    LafDrawing::drawDrawable (g, thumbDrawable.get(), thumb, juce::RectanglePlacement::stretchToFit);
}

//==============================================================================
ProcessingOrderButtonLAF::ProcessingOrderButtonLAF (juce::String processorName)
    : font (boldBai (10.0f)), text (std::move (processorName))
{
}

ProcessingOrderButtonLAF::~ProcessingOrderButtonLAF() = default;

// Shows the order of two stages as text, arrow, text: off puts the processor's name before FX, on
// puts it after. Both texts are measured first, because the row is centred as a whole and later
// positions follow from the widths.
void ProcessingOrderButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto after = button.getToggleState();
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // One branch of each conditional is a temporary string, so the result is a temporary as well.
    // Binding it to a const reference keeps it alive until the method ends, long enough for both
    // measuring and drawing.
    const auto& first = after ? juce::String ("FX") : text;
    const auto& second = after ? text : juce::String ("FX");

    FontHelpers::setPointHeight (font, 11.0f * s);
    g.setFont (font);
    const auto w1 = FontHelpers::getStringWidth (font, first), w2 = FontHelpers::getStringWidth (font, second);

    // Arrow and gaps scale with whichever of height or width is tighter, while the text follows
    // `s` alone. At scale 1 a button 174 by 36 gives min(1, 2), so `k` is 1.35, the gaps are 10.8
    // and the arrow 35.1. Texts 40 and 20 wide then make a row of 116.7 that starts at 28.65.
    const auto k = 1.35f * juce::jmin ((h - 12.0f * s) / 24.0f, (w - 24.0f * s) / 75.0f);
    const auto gap = 8.0f * k, arrowWidth = 26.0f * k;
    const auto total = w1 + gap + arrowWidth + gap + w2;
    const auto x0 = w / 2.0f - total / 2.0f;

    if (highlighted || down)
    {
        // A press takes precedence over hovering and uses black instead of the accent tint. The
        // radius is half the height, which gives fully round ends.
        g.setColour (juce::Colour (down ? 0x1a000000u : 0x0f8897a6u));
        g.fillRoundedRectangle (LafDrawing::box (x0 - 10.0f, 4.0f, total + 20.0f, h - 8.0f), (h - 8.0f) / 2.0f);
    }

    const juce::Colour accent (0xff8897a6);
    // Measured widths are exact; a hair more keeps the ellipsis from firing on rounding.
    g.setColour (button.isEnabled() ? accent : accent.withAlpha ((juce::uint8) 0x80));
    g.drawText (first, LafDrawing::box (x0, 0.0f, w1 + 0.5f, h), juce::Justification::centredLeft, true);

    // `b` stretches a 24-step grid over the arrow's width, since 24 * 13k / 12 = 26k. For k = 1
    // the shaft runs from about 4.3 to 20.6, leaving some room at both ends in addition to the
    // gaps.
    const auto x1 = x0 + w1 + gap, b = 13.0f * k / 12.0f, m = h / 2.0f;
    juce::Path arrow;
    arrow.startNewSubPath (x1 + 4.0f * b, m);
    arrow.lineTo (x1 + 19.0f * b, m);
    arrow.startNewSubPath (x1 + 15.0f * b, m - 4.0f * k);
    arrow.lineTo (x1 + 19.0f * b, m);
    arrow.lineTo (x1 + 15.0f * b, m + 4.0f * k);
    g.setColour (accent);
    g.strokePath (arrow, juce::PathStrokeType (1.875f * k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The second text is at half strength in any state, so the first one leads; on a disabled
    // button both are equally faint.
    g.setColour (accent.withAlpha ((juce::uint8) 0x80));
    g.drawText (second, LafDrawing::box (x1 + arrowWidth + gap, 0.0f, w2 + 0.5f, h), juce::Justification::centredLeft, true);
}

//==============================================================================
FigmaSimpleAdvancedButtonLAF::FigmaSimpleAdvancedButtonLAF()
    : lightTrack (artwork->getDrawable ("adv_button_bg_light_svg")),
      darkTrack (artwork->getDrawable ("adv_button_dark_bg_svg")),
      lightThumb (artwork->getDrawable ("adv_button_thumb_light_svg")),
      darkThumb (artwork->getDrawable ("adv_button_thumb_dark_svg")),
      lightTrackShadow (artwork->getImage ("light_bg_shadow_png")), darkTrackShadow (artwork->getImage ("dark_bg_shadow_png")),
      thumbShadowSmall (artwork->getImage ("advButton_thumb_shadow_small_png")),
      lightThumbShadow (artwork->getImage ("adv_button_light_shadow_png")),
      darkThumbShadow (artwork->getImage ("adv_button_dark_shadow_png")),
      font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr()).withPointHeight (11.0f))
{
}

FigmaSimpleAdvancedButtonLAF::~FigmaSimpleAdvancedButtonLAF() = default;

// Derives every rectangle from the scale and toggle state, not from the button's size. Both
// shadows are built from the thumb and move with it: on puts the thumb at 30 and off at 44, so
// inside a track from 28 to 62 it keeps 2 units of margin at the nearer end.
FigmaSimpleAdvancedButtonLAF::Geometry FigmaSimpleAdvancedButtonLAF::geometry (float s, bool on) noexcept
{
    const juce::Rectangle<float> origin;
    Geometry r;
    r.label = Utility::getFigmaFloatPosition (s, origin, 8.0f, 21.0f, 12.0f, 0.0f).withTrimmedBottom (2.0f * s);
    r.track = Utility::getFigmaFloatPosition (s, origin, 3.12f, 34.0f, 20.0f, 28.0f);
    r.thumb = Utility::getFigmaFloatPosition (s, origin, 5.12f, 16.0f, 16.0f, on ? 30.0f : 44.0f);
    r.wideShadow = { r.thumb.getX() - 7.0f * s, r.thumb.getY(), 30.0f * s, 30.0f * s };
    // The closer shadow is narrower than the wide one: at scale 1 it reaches 2 units left and 3
    // right of the thumb, against 7 on both sides.
    r.closeShadow = { r.wideShadow.getX() + 5.0f * s, r.wideShadow.getY() - 0.5f * s, r.wideShadow.getWidth() - 9.0f * s,
                      r.wideShadow.getHeight() - 2.0f * s };
    return r;
}

void FigmaSimpleAdvancedButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    const auto r = geometry (s, on);
    const auto stretch = juce::RectanglePlacement::stretchToFit;

    FontHelpers::setPointHeight (font, 11.0f * s);
    g.setFont (font);
    g.setColour (textColour);
    g.drawText ("Adv", r.label, juce::Justification::centredLeft, true);

    // On (simple page) the track shows the theme's own look, off the opposite theme's.
    if (on && darkUI)
    {
        // On in the dark theme is painted by hand instead of from artwork. The gradient stops one
        // unit above the bottom, which leaves the lighter fill showing as a rim.
        g.setColour (juce::Colour (0x66a5b0ba));
        g.fillRoundedRectangle (r.track, 10.0f * s);
        g.setGradientFill (vertical (juce::Colour (0xff0e0f0f), juce::Colour (0xff373e45), r.track.getCentreX(),
                                     r.track.getY(), r.track.getBottom()));
        g.fillRoundedRectangle (r.track.withTrimmedBottom (s), 10.0f * s);
    }
    else if (on != darkUI)
    {
        // Reached when on in the light theme or off in the dark one. Dark and on was handled
        // above, so the last branch is left with off in the light theme.
        LafDrawing::drawDrawable (g, lightTrack.get(), r.track, stretch);
        LafDrawing::drawImage (g, lightTrackShadow, r.track, stretch);
    }
    else
    {
        LafDrawing::drawDrawable (g, darkTrack.get(), r.track, stretch);
        LafDrawing::drawImage (g, darkTrackShadow, r.track, stretch);
    }

    // The thumb depends on the theme alone, not on the toggle state, which affects only its
    // position. Shadows go first so the thumb covers their middle, and the light theme adds the
    // second, closer one.
    if (darkUI)
    {
        LafDrawing::drawImage (g, darkThumbShadow, r.wideShadow, stretch);
        LafDrawing::drawDrawable (g, darkThumb.get(), r.thumb, stretch);
    }
    else
    {
        LafDrawing::drawImage (g, lightThumbShadow, r.wideShadow, stretch);
        LafDrawing::drawImage (g, thumbShadowSmall, r.closeShadow, stretch);
        LafDrawing::drawDrawable (g, lightThumb.get(), r.thumb, stretch);
    }
}
