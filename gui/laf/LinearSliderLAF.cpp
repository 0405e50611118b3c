// The linear looks declared in SliderLAF.h: the cut-off range sliders, the horizontal sliders
// and the manual dropout key.

#include "gui/laf/SliderLAF.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

#include <cmath>

using SliderLookDetail::kernedBaiBold;
using SliderLookDetail::vertical;

SepiaLinearPalette SepiaLinearPalette::light()
{
    return { juce::Colour (0xff8897a6), juce::Colour (0xffc7d0d9), juce::Colour (0xff373e45), juce::Colour (0xff1d2024),
             juce::Colour (0xff373e45) };
}

SepiaLinearPalette SepiaLinearPalette::dark()
{
    return { juce::Colour (0xff0e0f0f), juce::Colour (0xff373e45), juce::Colour (0xffc7d0d9), juce::Colour (0xff717d8a),
             juce::Colour (0xff8897a6) };
}

namespace
{
// Works on any look that has these six members by name. All six are overwritten, so a colour
// chosen by hand has to be set after the palette is applied.
template <typename Look>
void applyLinearPalette (Look& look, bool dark)
{
    const auto p = dark ? SepiaLinearPalette::dark() : SepiaLinearPalette::light();
    look.darkUI = dark;
    look.trackTopColour = p.trackTopColour;
    look.trackBottomColour = p.trackBottomColour;
    look.thumbTopColour = p.thumbTopColour;
    look.thumbBottomColour = p.thumbBottomColour;
    look.textColour = p.textColour;
}

juce::Colour captionColour (juce::Colour textColour, const juce::Component& c)
{
    // The alpha is replaced, not scaled: a text colour that was already translucent also ends at
    // 0x80 when disabled.
    return c.isEnabled() ? textColour : textColour.withAlpha ((juce::uint8) 0x80);
}

// The caption row and the track of the compact sliders, in whole pixels.
struct CompactFrame
{
    juce::Rectangle<int> caption;
    float x, top, width, height;
};

CompactFrame compactFrame (int x, int y, int width, float s)
{
    // The width is cut to whole design units, then to whole pixels: 130 pixels at scale 1.5 are 86
    // units, giving 129. The track can therefore end slightly short of the width passed in.
    const auto scaledWidth = (int) ((float) (int) ((float) width / s) * s);
    const auto inset = (int) (4.0f * s);
    const auto rowHeight = juce::jmax (0, (int) (6.0f * s));
    // At scale 1 with y = 0 the caption fills 2 to 8 and the track 19 to 25. Both use the same row
    // height, so changing it alters the two together.
    return { { x + inset, (int) ((float) y + 2.0f * s), juce::jmax (0, scaledWidth - 2 * inset), rowHeight },
             (float) x,
             (float) (int) ((float) y + 19.0f * s),
             (float) juce::jmax (0, scaledWidth),
             (float) rowHeight };
}

// The track of the compact sliders: body gradient, then the inner shade of the theme (a device
// pixel shorter than the body at any scale).
void drawCompactTrack (juce::Graphics& g, juce::Rectangle<float> track, float s, juce::Colour top, juce::Colour bottom,
                       bool dark)
{
    const auto x0 = track.getX() + track.getWidth() / 2.0f;
    g.setGradientFill (vertical (top, bottom, x0, track.getY(), track.getBottom()));
    g.fillRoundedRectangle (track, 3.0f * s);
    // The dark theme lightens the track towards its bottom, from clear to about 15 percent; the
    // light theme darkens it at the top, from about 18 percent black to clear. The light shade
    // fades into the body's own bottom colour with alpha 0, so no foreign tint shows on the way.
    g.setGradientFill (dark ? vertical (juce::Colour (0x000e0f0fu), juce::Colour (0x26a5b0bau), x0, track.getY(),
                                        track.getBottom())
                            : vertical (juce::Colour (0x2e000000u), bottom.withAlpha ((juce::uint8) 0), x0,
                                        track.getY(), track.getBottom()));
    g.fillRoundedRectangle (track.withHeight (juce::jmax (0.0f, track.getHeight() - 1.0f)), 3.0f * s);
}

// Where a thumb's cut-off acts once the master level pulls it towards its end of the range.
double effectiveCutoff (double rangeEnd, double value, float masterLevel)
{
    // Moves the value geometrically: level 1 keeps it, level 0 gives the range end. With end 20,
    // value 320 and level 0.5 the ratio 16 becomes 4, so the result is 80. The range end must not
    // be 0, and the ratio must be positive for the power to make sense at fractional levels.
    return rangeEnd * std::pow (value / rangeEnd, (double) masterLevel);
}

// gradientTop is separate from y so that a caller can raise the circle while its shading stays
// aligned with the track. The horizontal centre of the gradient has no effect on a vertical blend.
void fillThumb (juce::Graphics& g, juce::Colour top, juce::Colour bottom, float left, float y, float d, float gradientTop)
{
    g.setGradientFill (vertical (top, bottom, left + (float) (int) (d / 2.0f), gradientTop, gradientTop + d));
    g.fillEllipse (left, y, d, d);
}
} // namespace

//==============================================================================
SepiaCutoffSliderSmallLAF::SepiaCutoffSliderSmallLAF()
    : thumbShadow (artwork->getImage ("horizontalSliderShadow_light_png")), font (kernedBaiBold (9.0f))
{
}

SepiaCutoffSliderSmallLAF::~SepiaCutoffSliderSmallLAF() = default;

void SepiaCutoffSliderSmallLAF::applyPalette (bool dark) { applyLinearPalette (*this, dark); }

juce::String SepiaCutoffSliderSmallLAF::getCaption (const juce::Slider& slider) const
{
    // JUCE reports 1 for the minimum thumb, 2 for the maximum and -1 when nothing is dragged. The
    // caption is thus a reading such as 440.0Hz only during a drag, and the fixed text otherwise.
    const auto thumb = slider.getThumbBeingDragged();
    if (thumb == 2)
        return juce::String (slider.getMaxValue(), 1) + "Hz";
    if (thumb == 1)
        return juce::String (slider.getMinValue(), 1) + "Hz";
    return "HP/LP";
}

// The height, the thumb positions and the style that JUCE passes are ignored. The thumbs are
// placed again from the slider's values, because the track drawn here uses the truncated width and
// the passed positions need not agree with it.
void SepiaCutoffSliderSmallLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int, float, float, float,
                                                  juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto f = compactFrame (x, y, width, s);

    g.setFont (font.at (9.0f * s));
    g.setColour (captionColour (textColour, slider));
    g.drawFittedText (getCaption (slider), f.caption, juce::Justification::centred, 1);

    drawCompactTrack (g, { f.x, f.top, f.width, f.height }, s, trackTopColour, trackBottomColour, darkUI);

    const auto d = (float) juce::jmax (0, (int) (9.0f * s));
    // The offset is 4 units for a thumb of 9, so the centre lands about half a unit right of the
    // exact value: at scale 1, proportion 0.5 of a track 100 wide gives left edge 46 and centre
    // 50.5. The proportion comes from the slider, so a skewed range is respected.
    const auto xLo = (float) (int) ((float) slider.valueToProportionOfLength (slider.getMinValue()) * f.width + f.x - 4.0f * s);
    const auto xHi = (float) (int) ((float) slider.valueToProportionOfLength (slider.getMaxValue()) * f.width + f.x - 4.0f * s);
    const auto cLo = xLo + d / 2.0f, cHi = xHi + d / 2.0f;

    // With side 41 and offset 16 at scale 1, the shadow's centre is 20.5 - 16 = 4.5 right of the
    // thumb's left edge, exactly under its centre. Its top is 16 units from the top of the
    // component and does not follow y.
    const auto shadowSide = juce::jmax (0.0f, 32.0f * s + d);
    SliderLookDetail::drawFitted (layers, g, thumbShadow, { xHi - 16.0f * s, 16.0f * s, shadowSide, shadowSide });
    SliderLookDetail::drawFitted (layers, g, thumbShadow, { xLo - 16.0f * s, 16.0f * s, shadowSide, shadowSide });

    // The low thumb is pulled towards the minimum and the high one towards the maximum, so a lower
    // masterLevel widens the band that passes. At level 0 the two marks sit on the ends of the
    // range.
    const auto eLo = effectiveCutoff (slider.getMinimum(), slider.getMinValue(), masterLevel);
    const auto eHi = effectiveCutoff (slider.getMaximum(), slider.getMaxValue(), masterLevel);
    const auto pLo = (float) slider.valueToProportionOfLength (eLo) * f.width + f.x;
    const auto pHi = (float) slider.valueToProportionOfLength (eHi) * f.width + f.x;

    // The bars are 2 units high, so their middle is at top + d / 2 - s. That is also the height of
    // the line between the thumbs and of the thumb centres, which are raised by s; a change to one
    // of these offsets has to be made in all of them.
    const auto barTop = f.top + d / 2.0f - 2.0f * s;
    g.setColour (thumbTopColour.withAlpha ((juce::uint8) (darkUI ? 0x4c : 0x80)));
    // The faint bars join each thumb to its effective cut-off. The low one is shifted right by 3
    // units: from 20 to a thumb centre at 50 it covers 23 to 53, and the overrun is hidden under
    // the thumb, which is painted later. The high one is shortened by 3 units instead, so it stops
    // short of its far end.
    g.fillRoundedRectangle (juce::jmin (pLo, cLo) + 3.0f * s, barTop, std::abs (pLo - cLo), 2.0f * s, s);
    g.fillRoundedRectangle (juce::jmin (pHi, cHi), barTop, juce::jmax (0.0f, std::abs (pHi - cHi) - 3.0f * s), 2.0f * s, s);

    g.setColour (thumbTopColour);
    g.drawLine (cLo, f.top + d / 2.0f - s, cHi, f.top + d / 2.0f - s, 2.0f * s);

    // One gradient serves both thumbs because it varies only vertically. It starts at the track's
    // top although the circles start s higher.
    g.setGradientFill (vertical (thumbTopColour, thumbBottomColour, xLo + (float) (int) (d / 2.0f), f.top, f.top + d));
    g.fillEllipse (xLo, f.top - s, d, d);
    g.fillEllipse (xHi, f.top - s, d, d);
}

//==============================================================================
SepiaCutoffSliderLAF::SepiaCutoffSliderLAF()
    : thumbShadow (artwork->getImage ("lowCutSlider_thumb_shadow_png")), font (kernedBaiBold (11.0f))
{
}

SepiaCutoffSliderLAF::~SepiaCutoffSliderLAF() = default;

void SepiaCutoffSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int, float, float, float,
                                             juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto scaledWidth = (int) ((float) (int) ((float) width / s) * s);
    const auto inset = (int) (4.0f * s);
    const juce::Rectangle<int> captionBox (x + inset, (int) ((float) y + 14.0f * s),
                                           juce::jmax (0, scaledWidth - 2 * inset), juce::jmax (0, (int) (6.0f * s)));
    const auto top = (float) (int) ((float) y + 44.0f * s);
    const auto tw = scaledWidth;
    const auto th = (int) (22.0f * s);

    g.setFont (font.at (11.0f * s));
    g.setColour (captionColour (textColour, slider));
    g.drawFittedText ("HP/LP", captionBox, juce::Justification::centred, 1);

    // The body reaches 11 units beyond the thumbs' travel on both sides.
    const auto x0 = (float) (x + tw / 2);
    // At scale 1 with x = 0 and a travel of 200 the body spans -11 to 211. A thumb of 18 centred
    // on either end reaches -9 or 209, so it stays 2 units inside the body.
    const juce::Rectangle<float> body ((float) x - 11.0f * s, top, juce::jmax (0.0f, (float) tw + 22.0f * s),
                                       (float) juce::jmax (0, th));
    g.setGradientFill (vertical (juce::Colour (0xff0e0f0fu), juce::Colour (0xff373e45u), x0, top, top + (float) th));
    g.fillRoundedRectangle (body, 10.0f * s);
    g.setGradientFill (vertical (juce::Colour (0x000e0f0fu), juce::Colour (0x26a5b0bau), x0, top, top + (float) th));
    // The shade is stroked here, not filled as on the compact track, and its line stays one device
    // pixel thick at any scale.
    g.drawRoundedRectangle (body.withHeight ((float) juce::jmax (0, th - 1)), 10.0f * s, 1.0f);

    const auto d = (float) juce::jmax (0, (int) (18.0f * s));
    const auto xLo = (float) (int) ((float) slider.valueToProportionOfLength (slider.getMinValue()) * (float) tw + (float) x - 9.0f * s);
    const auto xHi = (float) (int) ((float) slider.valueToProportionOfLength (slider.getMaxValue()) * (float) tw + (float) x - 9.0f * s);

    // Side 98 less twice the offset of 40 leaves 18, the thumb's diameter, so the shadow is
    // centred on the thumb horizontally. Vertically its centre lies 48 units below the track's
    // top, against 11 for the thumb.
    const auto shadowSide = juce::jmax (0.0f, 80.0f * s + d);
    SliderLookDetail::drawFitted (layers, g, thumbShadow, { xHi - 40.0f * s, top - s, shadowSide, shadowSide });
    SliderLookDetail::drawFitted (layers, g, thumbShadow, { xLo - 40.0f * s, top - s, shadowSide, shadowSide });

    const auto eLo = effectiveCutoff (slider.getMinimum(), slider.getMinValue(), masterLevel);
    const auto eHi = effectiveCutoff (slider.getMaximum(), slider.getMaxValue(), masterLevel);
    const auto pLo = (float) slider.valueToProportionOfLength (eLo) * (float) tw + (float) x;
    const auto pHi = (float) slider.valueToProportionOfLength (eHi) * (float) tw + (float) x;
    // Truncated so that the centres stay on whole pixels: at scale 1.5 the diameter is 27 and half
    // is 13. The opaque line further down uses the untruncated 13.5.
    const auto half = (float) (int) (d / 2.0f);
    const auto cLo = xLo + half, cHi = xHi + half;

    g.setColour (juce::Colour (0x4ce6ecf2u));
    // Body, bars, line and thumbs share one middle: at scale 1 the bars cover top + 9 to top + 13,
    // and the thumbs run from top + 2 to top + 20, each centred on top + 11. Unlike the compact
    // slider, both bars run the full distance between thumb and effective cut-off.
    g.fillRoundedRectangle (juce::jmin (pLo, cLo), top + d / 2.0f, std::abs (pLo - cLo), 4.0f * s, 2.0f * s);
    g.fillRoundedRectangle (juce::jmin (pHi, cHi), top + d / 2.0f, std::abs (pHi - cHi), 4.0f * s, 2.0f * s);

    g.setColour (juce::Colour (0xffe6ecf2u));
    g.drawLine (xLo + d / 2.0f, top + d / 2.0f + 2.0f * s, xHi + d / 2.0f, top + d / 2.0f + 2.0f * s, 4.0f * s);

    // Two layers: the outer one shows as a light rim along the top of each thumb.
    g.setGradientFill (vertical (juce::Colour (0xffffffffu), juce::Colour (0xff717d8au), cLo, top, top + d));
    g.fillEllipse (xLo, top + 2.0f * s, d, d);
    g.fillEllipse (xHi, top + 2.0f * s, d, d);
    g.setGradientFill (vertical (juce::Colour (0xffc7d0d9u), juce::Colour (0xff717d8au), cLo, top, top + d));
    // The inner ellipse starts one unit lower and is one unit less high, so both layers end at top
    // + 20 at scale 1 and no rim shows at the bottom.
    g.fillEllipse (xLo, top + 3.0f * s, d, juce::jmax (0.0f, d - s));
    g.fillEllipse (xHi, top + 3.0f * s, d, juce::jmax (0.0f, d - s));
}

//==============================================================================
SepiaHorizontalSliderAF::SepiaHorizontalSliderAF()
    : thumbShadow (artwork->getImage ("horizontalSliderShadow_light_png")), font (kernedBaiBold (9.0f))
{
}

SepiaHorizontalSliderAF::~SepiaHorizontalSliderAF() = default;

void SepiaHorizontalSliderAF::applyPalette (bool dark) { applyLinearPalette (*this, dark); }

juce::String SepiaHorizontalSliderAF::getCaption (const juce::Slider& slider) const
{
    // Index 0 is the thumb of a single-value slider, so the reading, such as 12.5%, appears only
    // while it is being dragged.
    return slider.getThumbBeingDragged() == 0 ? juce::String (slider.getValue(), 1) + "%" : juce::String ("FLUX");
}

void SepiaHorizontalSliderAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int, float, float, float,
                                                juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto f = compactFrame (x, y, width, s);

    g.setFont (font.at (9.0f * s));
    g.setColour (captionColour (textColour, slider));
    g.drawFittedText (getCaption (slider), f.caption, juce::Justification::centred, 1);

    drawCompactTrack (g, { f.x, f.top, f.width, f.height }, s, trackTopColour, trackBottomColour, darkUI);

    const auto d = (float) juce::jmax (0, (int) (9.0f * s));
    const auto p = (float) slider.valueToProportionOfLength (slider.getValue()) * f.width + f.x;
    const auto xt = (float) (int) (p - 4.0f * s);

    const auto shadowSide = juce::jmax (0.0f, 32.0f * s + d);
    SliderLookDetail::drawFitted (layers, g, thumbShadow, { xt - 16.0f * s, 16.0f * s, shadowSide, shadowSide });

    // The level scales the value linearly here, not as a power as for the cut-offs: 60 at level
    // 0.5 acts as 30. For levels from 0 to 1 the product stays within a range that starts at 0.
    const auto effective = slider.getValue() * (double) masterLevel;
    const auto pe = (float) slider.valueToProportionOfLength (effective) * f.width + f.x;

    // The widths are end coordinates less a constant: both bars end near the thumb and near
    // the effective value for the framework's usual thumb indent.
    const auto barTop = f.top + f.height / 2.0f - s / 2.0f;
    g.setColour (thumbTopColour.withAlpha ((juce::uint8) (darkUI ? 0x4c : 0x80)));
    // With f.x = 7, s = 1 and the thumb at 60, this bar runs from 10 to 61 and ends under the
    // thumb. With pe = 40 the brighter one runs from 10 to 38. The faint bar must be drawn first,
    // since the bright one lies on top and shows the part still in effect.
    g.fillRoundedRectangle (f.x + 3.0f * s, barTop, juce::jmax (0.0f, xt - 9.0f * s), 2.0f * s, s);
    g.setColour (thumbTopColour);
    g.fillRoundedRectangle (f.x + 3.0f * s, barTop, juce::jmax (0.0f, pe - 12.0f * s), 2.0f * s, s);

    fillThumb (g, thumbTopColour, thumbBottomColour, xt, f.top - s, d, f.top);
}

//==============================================================================
namespace
{
struct StepFrame
{
    float x0, top, width, height;
};

StepFrame stepFrame (int x, int y, int width, float s)
{
    const auto scaledWidth = (int) ((float) (int) ((float) width / s) * s);
    // Inset by 8 units on each side, which leaves room for the half of the thumb that overhangs
    // the track at the first and last step: a width of 130 at scale 1 gives a track from 8 to 122.
    const auto inset = (int) (8.0f * s);
    return { (float) (x + inset), (float) (int) ((float) y + 19.0f * s),
             (float) juce::jmax (0, scaledWidth - 2 * inset), (float) juce::jmax (0, (int) (6.0f * s)) };
}

struct StepLook
{
    // The cache and the images are held by reference to the look's own members. The struct is
    // built for one drawStepSlider call and must not outlive the look.
    SliderLookDetail::LayerCache& fitted;
    bool darkUI;
    const juce::Image& thumbShadow;
    const juce::Image& trackOverlay;
    juce::Colour trackTop, trackBottom, thumbTop, thumbBottom;
};

// Track, shadow and thumb of the step sliders; the thumb sits linearly in the value.
void drawStepSlider (juce::Graphics& g, const StepFrame& f, float s, juce::Slider& slider, const StepLook& look)
{
    const juce::Rectangle<float> track (f.x0, f.top, f.width, f.height);
    // The light theme takes its inner shade from the stretched overlay picture; the dark theme
    // uses the gradient shade and never touches that picture.
    if (look.darkUI)
    {
        drawCompactTrack (g, track, s, look.trackTop, look.trackBottom, true);
    }
    else
    {
        g.setGradientFill (vertical (look.trackTop, look.trackBottom, f.x0 + f.width / 2.0f, f.top, f.top + f.height));
        g.fillRoundedRectangle (track, 3.0f * s);
        SliderLookDetail::drawFitted (look.fitted, g, look.trackOverlay, track);
    }

    const auto start = (float) slider.getMinimum(), end = (float) slider.getMaximum();
    // Computed from the value directly, so a skew set on the slider has no effect. For 0 to 3 with
    // value 1, x0 = 8 and width 114, p is 38 + 8 = 46. The maximum must differ from the minimum,
    // or this divides by zero.
    const auto p = ((float) slider.getValue() - start) * f.width / (end - start) + f.x0;
    const auto d = (float) juce::jmax (0, (int) (9.0f * s));

    const auto shadowSide = juce::jmax (0.0f, 44.0f * s + d);
    SliderLookDetail::drawFitted (look.fitted, g, look.thumbShadow, { p - 27.0f * s, 14.0f * s, shadowSide, shadowSide });

    const auto xt = (float) (int) ((double) p - 4.5 * (double) s);
    // The lift is in whole pixels: 1 at scale 1.5, and none below scale 1. The same yt is passed
    // as the gradient's top, so the shading moves with the thumb.
    const auto yt = f.top - (float) (int) s;
    fillThumb (g, look.thumbTop, look.thumbBottom, xt, yt, d, yt);
}
} // namespace

SepiaHorizontalDropoutModeSliderLAF::SepiaHorizontalDropoutModeSliderLAF()
    : thumbShadow (artwork->getImage ("horizontalSliderShadow_light_png")),
      trackOverlay (artwork->getImage ("horizontal_slider_dropshadow_png"))
{
    for (int k = 0; k < 4; ++k)
        icons[k] = modeIcon (k);
}

SepiaHorizontalDropoutModeSliderLAF::~SepiaHorizontalDropoutModeSliderLAF() = default;

void SepiaHorizontalDropoutModeSliderLAF::applyPalette (bool dark) { applyLinearPalette (*this, dark); }

// The paths live in an 8 x 8 box with y growing downwards, so a line running to y = 8 is the drop
// and one back to 0 the recovery. k equals the slider value of the mode; any value other than 0 to
// 2 yields the last shape.
juce::Path SepiaHorizontalDropoutModeSliderLAF::modeIcon (int k)
{
    juce::Path p;
    switch (k)
    {
        case 0: // instant
            p.startNewSubPath (2, 0);
            p.lineTo (4, 8);
            p.lineTo (6, 0);
            break;
        case 1: // gradual
            p.startNewSubPath (0, 0);
            p.quadraticTo (0, 8, 4, 8);
            p.quadraticTo (8, 8, 8, 0);
            break;
        case 2: // short drop, long rise
            p.startNewSubPath (0, 0);
            p.quadraticTo (0, 8, 2, 8);
            p.lineTo (8, 0);
            break;
        default: // long drop, short rise
            p.startNewSubPath (0, 0);
            p.lineTo (6, 8);
            p.quadraticTo (8, 8, 8, 0);
            break;
    }
    return p;
}

void SepiaHorizontalDropoutModeSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int, float,
                                                            float, float, juce::Slider::SliderStyle,
                                                            juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto f = stepFrame (x, y, width, s);

    // The icons are drawn in device pixels: 8 x 8 with 1-pixel strokes at every scale.
    constexpr float positions[] { 0.0f, 0.33333334f, 0.6666667f, 1.0f };
    // Centres the 8-pixel icon in the caption row. At scale 1 with y = 0 the row is only 6 high,
    // so the icon starts at 2 - 1 = 1; at scale 2 it starts at 4 + 2 = 6.
    const auto iconTop = (float) (int) ((float) y + 2.0f * s) + (float) (juce::jmax (0, (int) (6.0f * s)) - 8) / 2.0f;
    const auto enabled = slider.isEnabled();
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int k = 0; k < 4; ++k)
    {
        // An exact comparison: an icon lights up only when the value is precisely 0, 1, 2 or 3,
        // and between those none does.
        const auto selected = enabled && slider.getValue() == (double) k;
        g.setColour (! enabled ? textColour.withAlpha ((juce::uint8) 0x80)
                               : (selected ? juce::Colour (selectedIconColour) : textColour));
        // Subtracting 4 centres the icon on its position. The thirds match the thumb's linear
        // placement for a range of 0 to 3: with x0 = 8 and width 114 the second icon is centred on
        // 46, where p falls for value 1.
        g.strokePath (icons[k], stroke,
                      juce::AffineTransform::translation (f.x0 + positions[k] * f.width - 4.0f, iconTop));
    }

    drawStepSlider (g, f, s, slider,
                    { layers, darkUI, thumbShadow, trackOverlay, trackTopColour, trackBottomColour, thumbTopColour,
                      thumbBottomColour });
}

//==============================================================================
SepiaHorizontalIntervalSliderLAF::SepiaHorizontalIntervalSliderLAF()
    : thumbShadow (artwork->getImage ("horizontalSliderShadow_light_png")),
      trackOverlay (artwork->getImage ("horizontal_slider_dropshadow_png")),
      font (kernedBaiBold (9.0f))
{
}

SepiaHorizontalIntervalSliderLAF::~SepiaHorizontalIntervalSliderLAF() = default;

void SepiaHorizontalIntervalSliderLAF::applyPalette (bool dark) { applyLinearPalette (*this, dark); }

void SepiaHorizontalIntervalSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int, float, float,
                                                         float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    // Only the caption row is taken from this frame. It is inset by 4 units and the step track by
    // 8, so the outer labels reach about 4 units past the track's ends. The labels are fixed at
    // left, middle and right and do not follow the slider's range.
    const auto labels = compactFrame (x, y, width, s).caption;
    g.setFont (font.at (9.0f * s));
    g.setColour (captionColour (textColour, slider));
    g.drawFittedText ("0.5X", labels, juce::Justification::centredLeft, 1);
    g.drawFittedText ("1X", labels, juce::Justification::centred, 1);
    g.drawFittedText ("2X", labels, juce::Justification::centredRight, 1);

    drawStepSlider (g, stepFrame (x, y, width, s), s, slider,
                    { layers, darkUI, thumbShadow, trackOverlay, trackTopColour, trackBottomColour, thumbTopColour,
                      thumbBottomColour });
}

//==============================================================================
ManualDropoutButtonLAF::ManualDropoutButtonLAF()
    : shadow (artwork->getImage ("large_button_shadow_png")), font (Utility::getBaiJamjureeBold())
{
    font.at (11.0f);
}

ManualDropoutButtonLAF::~ManualDropoutButtonLAF() = default;

// Layers the cap from the bottom up: well, shadow, lighter bevel, face. The shadow has to precede
// the bevel, which covers its middle. The toggle state is not read, so only pressing changes the
// look.
void ManualDropoutButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                   bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto w = (float) button.getWidth();
    // The lowest 30 units of the button belong to no part of the cap.
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 30.0f * s);

    g.setColour (wellColour);
    g.fillRoundedRectangle (s, s, juce::jmax (0.0f, w - 2.0f * s), juce::jmax (0.0f, h - 2.0f * s), 10.0f * s);

    SliderLookDetail::drawFitted (layers, g, shadow, { -22.0f * s, 3.0f * s, juce::jmax (0.0f, w + 44.0f * s), juce::jmax (0.0f, h + 44.0f * s) });

    g.setColour (capColour.brighter (0.2f));
    const auto rimHeight = juce::jmax (0.0f, h - 6.0f * s);
    g.fillRoundedRectangle (3.0f * s, 3.0f * s, juce::jmax (0.0f, w - 6.0f * s), rimHeight, 8.0f * s);

    g.setGradientFill (down ? vertical (pressedTopColour, pressedBottomColour, w / 2.0f, 0.0f, h)
                            : vertical (capColour, faceColour, w / 2.0f, 0.0f, h));
    // The face starts 2 units below the bevel and is 2 units less high, so both end together: for
    // h = 44 at scale 1 the bevel spans 3 to 41 and the face 5 to 41, leaving a lighter strip at
    // the top.
    g.fillRoundedRectangle (3.0f * s, 5.0f * s, juce::jmax (0.0f, w - 6.0f * s), juce::jmax (0.0f, rimHeight - 2.0f * s),
                            8.0f * s);
}

void ManualDropoutButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    // Has to subtract the same 30 units as drawButtonBackground, or the label would no longer be
    // centred on the cap: a button 74 high at scale 1 centres it on 22.
    const auto h = juce::jmax (0.0f, (float) button.getHeight() - 30.0f * s);
    g.setFont (font.at (11.0f * s));
    // The disabled label is a faded textColour, not a faded labelColour, so changing labelColour
    // alone leaves the disabled look as it is.
    g.setColour (button.isEnabled() ? labelColour : textColour.withAlpha ((juce::uint8) 0x80));
    g.drawText ("MANUAL", juce::Rectangle<float> (0.0f, 0.0f, (float) button.getWidth(), h), juce::Justification::centred,
                true);
}
