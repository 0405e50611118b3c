/*
 * Paints icon toggles and round plus or minus buttons from cached artwork, with gradients and
 * shapes worked out from the button's size at each paint. Drawables are fetched in the
 * constructors and recoloured in the object's own copy. The reverse toggle is animated:
 * sweepPosition turns clock time into a position, litLevel turns that into an opacity for each
 * mark, and markArea places the mark. Painting and sweepChange both go through these helpers, so
 * the area reported for repainting agrees with what is drawn.
 */
#include "gui/laf/IconToggleLAF.h"

#include "gui/laf/KeyLAF.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

#include <cmath>

ReverseButtonLAF::ReverseButtonLAF()
    : background (artwork->getDrawable ("adv_button_bg_light_svg")), backgroundShadow (artwork->getImage ("light_bg_shadow_png"))
{
}

ReverseButtonLAF::~ReverseButtonLAF() = default;

// Maps the time since animationStart to a position that climbs from 0 towards marksPerSide and
// wraps once per period. With 5 marks and a period of 2 seconds, 0.5 s gives 1.25: mark 0 is full
// and mark 1 a quarter lit. Painting and sweepChange both call this, and whichever first sees a
// changed toggle state restarts the sweep.
float ReverseButtonLAF::sweepPosition (bool toggleState, double now)
{
    if (toggleState != lastState || animationStart <= 0.0)
    {
        lastState = toggleState;
        animationStart = now;
    }
    // A time before the start counts as the start. The period must not be zero, since fmod would
    // then give NaN.
    const auto phase = std::fmod (juce::jmax (0.0, now - animationStart), period);
    return (float) ((double) marksPerSide * phase / period);
}

// Marks step outwards from the icon's edges, with mark 0 nearest. At scale 1 with the default
// sizes the centres lie 4.5, 10.5, 16.5 and so on from the edge: gap plus radius, then one
// diameter plus one gap per step.
juce::Rectangle<float> ReverseButtonLAF::markArea (float w, float h, float scale, bool rightRow, int i) const
{
    const auto iw = juce::jmin (w, iconWidth * scale), ih = juce::jmin (h, iconHeight * scale);
    const auto ix = (w - iw) / 2.0f, iy = (h - ih) / 2.0f;
    const auto cy = iy + ih / 2.0f;
    const auto dm = markDiameter * scale, gap = markGap * scale, r = dm / 2.0f;
    const auto o = (dm + gap) * (float) i + gap + r;
    const auto x = rightRow ? ix + iw + o : ix - o;
    // Asks for a whole diameter between the centre and the button's edge, so outer marks drop out
    // first on a narrow button. With the defaults at scale 1, all five fit from a width of 89.
    if (x - dm < 0.0f || x + dm > w)
        return {};
    return { x - r, cy - r, dm, dm };
}

// Mark i fades in while p runs from i to i + 1, then stays full until the sweep wraps. The result
// is an 8-bit alpha: p = 1.25, i = 1 and alpha = 0.4 give u = 0.25, full = 64 and a level of 26.
int ReverseButtonLAF::litLevel (float p, int i, float alpha) const
{
    const auto u = juce::jlimit (0.0f, 1.0f, p - (float) i);
    if (! animating || u <= 0.01f)
        return 0;
    const auto full = u >= 1.0f ? 255 : juce::roundToInt (u * 255.0f);
    return juce::jmin (255, juce::roundToInt ((float) full * alpha));
}

// Compares each mark's level with the one stored by the previous call and joins the areas of those
// that differ. The new levels are stored at once, so the caller must repaint the returned area: a
// second call at the same clock time reports nothing. Only levels are remembered, not the row or
// the chevrons, so a change of toggle state needs the whole button repainted.
juce::Rectangle<int> ReverseButtonLAF::sweepChange (juce::ToggleButton& button)
{
    const auto on = button.getToggleState();
    const auto p = sweepPosition (on, clock());
    const auto alpha = button.isEnabled() ? 1.0f : 0.4f;
    const auto s = Ui::scaleOf (button);
    // New entries start at 0, the unlit level, so a first call reports only marks that are already
    // lit.
    shownLevels.resize ((size_t) juce::jmax (0, marksPerSide), 0);

    juce::Rectangle<float> changed;
    for (int i = 0; i < marksPerSide; ++i)
    {
        const auto level = litLevel (p, i, alpha);
        auto& shown = shownLevels[(size_t) i];
        if (level == shown)
            continue;
        shown = level;
        // The lit row is the one the chevrons point to.
        const auto mark = markArea ((float) button.getWidth(), (float) button.getHeight(), s, ! on, i);
        if (! mark.isEmpty())
            changed = changed.isEmpty() ? mark : changed.getUnion (mark);
    }
    // Every pixel a mark's soft edge touches lies inside the whole pixels around it.
    return changed.getSmallestIntegerContainer();
}

void ReverseButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    // Dims the marks only; the track and the chevrons look the same on a disabled button.
    const auto a = button.isEnabled() ? 1.0f : 0.4f;

    const auto track = LafDrawing::box (48.0f * s, 0.0f, w - 96.0f * s, h);
    if (darkUI)
    {
        g.setColour (juce::Colour (0x66a5b0ba));
        g.fillRoundedRectangle (track, 6.0f * s);
        const auto cx = 48.0f * s + (w - 96.0f * s) / 2.0f;
        // The gradient runs from 48 units down over the height beyond 96 units; on a toggle lower
        // than that (the page's is) the two ends meet, and the track's own height is used so that
        // it still reads as a recessed slot.
        const auto span = juce::jmax (0.0f, h - 96.0f * s);
        const auto y0 = span > 0.0f ? 48.0f * s : 0.0f, y1 = span > 0.0f ? 48.0f * s + span : h;
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e0f0f), cx, y0, juce::Colour (0xff373e45), cx, y1, false));
        // Shorter than the track by one scaled unit, so a strip of the first fill stays visible
        // along the bottom.
        g.fillRoundedRectangle (LafDrawing::box (48.0f * s, 0.0f, w - 96.0f * s, h - s), 6.0f * s);
    }
    else
    {
        LafDrawing::drawDrawable (g, background.get(), track, juce::RectanglePlacement::stretchToFit);
        LafDrawing::drawImage (g, backgroundShadow, track, juce::RectanglePlacement::stretchToFit);
    }

    const auto p = sweepPosition (on, clock());

    // The same icon box as in markArea. Change both together, or the spacing between chevrons and
    // marks shifts.
    const auto iw = juce::jmin (w, iconWidth * s), ih = juce::jmin (h, iconHeight * s);
    const auto ix = (w - iw) / 2.0f, iy = (h - ih) / 2.0f;
    const auto cx = ix + iw / 2.0f, cy = iy + ih / 2.0f;
    // Each chevron is 3 units wide and the second starts 5.4 after the first, so the pair spans
    // 8.4 units; starting 4.2 left of the centre centres it.
    const auto hh = 0.24f * ih, x0 = cx - 4.2f * s;

    juce::Path chevrons;
    for (const auto start : { x0, x0 + 5.4f * s })
    {
        // Swapping the tip and tail positions turns the chevrons round within the same space.
        const auto tip = on ? start : start + 3.0f * s, tail = on ? start + 3.0f * s : start;
        chevrons.startNewSubPath (tail, cy - hh);
        chevrons.lineTo (tip, cy);
        chevrons.lineTo (tail, cy + hh);
    }
    g.setColour (chevronColour);
    g.strokePath (chevrons, juce::PathStrokeType (chevronThickness * s, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));

    for (const auto rightRow : { true, false })
    {
        const auto lit = rightRow != on; // the row the chevrons point to
        for (int i = 0; i < marksPerSide; ++i)
        {
            const auto mark = markArea (w, h, s, rightRow, i);
            if (mark.isEmpty())
                continue;

            // The grey dot is drawn in both rows, at an alpha of 128 when enabled and 51 when
            // disabled.
            g.setColour (markColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (a * 128.0f))));
            g.fillEllipse (mark);

            // Laid over the grey dot, so a mark blends from grey into the chevron colour as its
            // level rises.
            if (const auto level = lit ? litLevel (p, i, a) : 0; level > 0)
            {
                g.setColour (chevronColour.withAlpha ((juce::uint8) level));
                g.fillEllipse (mark);
            }
        }
    }
}

//==============================================================================
SepiaLinkButtonLAF::SepiaLinkButtonLAF()
    : shadow (artwork->getImage ("link_button_shadow_png")), linkedIcon (artwork->getDrawable ("linkButton_chain_svg")),
      icon (artwork->getDrawable ("linkButton_chain_svg"))
{
    // The two icons are separate copies of one resource, so this turns only the linked one orange.
    if (linkedIcon != nullptr)
        linkedIcon->replaceColour (juce::Colour (0xffa8b4bf), juce::Colour (0xfff06b1f));
}

SepiaLinkButtonLAF::~SepiaLinkButtonLAF() = default;

void SepiaLinkButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    static const KeyDrawing::Shape linkKey { 20.0f, 1.0f, 10.0f, 26.0f, 24.0f, 8.0f };
    const auto s = Ui::scaleOf (button);
    // A disabled key is drawn as unlinked even when its toggle state is on.
    const auto linked = button.getToggleState() && button.isEnabled();
    const auto key = KeyDrawing::draw (g, (float) button.getWidth(), (float) button.getHeight(), s, linkKey,
                                       { linked ? glowColour : wellColour, capColour, faceColour, pressedTopColour,
                                         pressedBottomColour },
                                       shadow, down);
    LafDrawing::drawDrawable (g, (linked ? linkedIcon : icon).get(), key.reduced (7.0f * s), juce::RectanglePlacement::centred);
}

//==============================================================================
FigmaShowTooltipsButtonLAF::FigmaShowTooltipsButtonLAF() : icon (artwork->getDrawable ("showTooltips_svg")) {}

FigmaShowTooltipsButtonLAF::~FigmaShowTooltipsButtonLAF() = default;

// The icon is recoloured in place and keeps its colour between paints. Each branch therefore
// replaces the other branch's colour, and changes nothing when the icon already has the wanted
// one. Choosing again on every paint lets one object serve several buttons in different states.
void FigmaShowTooltipsButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                                   bool down)
{
    if (icon == nullptr)
        return;
    // The framework's over state is the pointer being over the button; a state set directly
    // shows the same look.
    if (button.getToggleState() || highlighted || down || button.isMouseOver (false))
        icon->replaceColour (juce::Colour (0xff8f9bac), juce::Colour (0xffbbc5d4));
    else
        icon->replaceColour (juce::Colour (0xffbbc5d4), juce::Colour (0xff8f9bac));
    LafDrawing::drawDrawable (g, icon.get(), button.getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

//==============================================================================
FigmaDistortionAutoGainButtonLAF::FigmaDistortionAutoGainButtonLAF() : icon (artwork->getDrawable ("distChain_murk_svg")) {}

FigmaDistortionAutoGainButtonLAF::~FigmaDistortionAutoGainButtonLAF() = default;

void FigmaDistortionAutoGainButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // A disabled button is drawn as if it were off.
    const auto lit = button.getToggleState() && button.isEnabled();
    const auto disc = LafDrawing::box (s, s, w - 2.0f * s, h - 2.0f * s);
    const auto cx = s + (w - 2.0f * s) / 2.0f, y0 = s, y1 = s + (h - 2.0f * s);
    // The gradient runs over the full disc height whichever area is filled, so the layers stay
    // aligned with each other.
    const auto fill = [&] (juce::uint32 top, juce::uint32 bottom, juce::Rectangle<float> area)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (top), cx, y0, juce::Colour (bottom), cx, y1, false));
        g.fillEllipse (area);
    };

    const juce::Colour darkInk (0xff373e45), lightInk (0xff8897a6);
    if (darkUI)
    {
        fill (0xff0e0f0f, 0xff545d67, disc);
        fill (0xff0e0f0f, 0xff373e45, LafDrawing::box (s, s, w - 2.0f * s, h - 3.0f * s)); // a lighter crescent stays below
        // A shade of about a quarter black at the top, fading to nothing at the bottom.
        fill (0x40000000, 0x00000000, disc);
        // Replaces the unwanted ink with the wanted one: light when lit and dark when not. The
        // light theme below does the opposite. An icon already in the right ink is left as it is.
        if (icon != nullptr)
            icon->replaceColour (lit ? darkInk : lightInk, lit ? lightInk : darkInk);
    }
    else
    {
        fill (0xff8897a6, 0xffc7d0d9, disc);
        fill (0x26000000, 0x00000000, disc);
        if (icon != nullptr)
            icon->replaceColour (lit ? lightInk : darkInk, lit ? darkInk : lightInk);
    }
    LafDrawing::drawDrawable (g, icon.get(), disc.reduced (4.0f * s), juce::RectanglePlacement::centred);
}

//==============================================================================
TabEditButtonLAF::TabEditButtonLAF (bool plusSign)
    : shadows { artwork->getImage ("smallSlider_Shadow_png"), artwork->getImage ("smallSlider_Shadow_DARK_png") }, plus (plusSign)
{
}

TabEditButtonLAF::~TabEditButtonLAF() = default;

// Only stores values, so a button already on screen shows them at its next repaint.
void TabEditButtonLAF::installDarkColours() noexcept
{
    darkUI = true;
    rimTopColour = juce::Colour (0xff929aa5);
    rimBottomColour = juce::Colour (0xff1f2229);
    signColour = juce::Colour (0xff929aa5);
    faceTopColour = juce::Colour (0xff434951);
    faceBottomColour = juce::Colour (0xff212429);
}

// Works in fixed pixels, not in the window's scale. The rim lies 10 pixels inside the button,
// leaving room for the shadow, and the face 1 pixel inside the rim. A 40-pixel button gets a
// 20-pixel rim, an 18-pixel face and a sign 6 pixels long.
void TabEditButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                             bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto o = down ? 3.0f : highlighted ? 1.0f : 0.0f; // the button sinks; its gradients stay

    LafDrawing::drawImage (g, shadows[darkUI ? 1 : 0], { 5.0f, 5.0f + o, w + 2.0f, h + 2.0f }, juce::RectanglePlacement::centred);

    const auto sw = w - 20.0f, sh = h - 20.0f;
    const auto cx = sw / 2.0f + 10.0f, cy = sh / 2.0f + 10.0f;
    const auto gradient = [&] (juce::Colour top, juce::Colour bottom)
    { return juce::ColourGradient (top, cx, 10.0f, bottom, cx, sh + 10.0f, false); };

    g.setGradientFill (gradient (rimTopColour, rimBottomColour));
    g.fillEllipse (LafDrawing::box (10.0f, 10.0f + o, sw, sh));
    g.setGradientFill (gradient (faceTopColour, faceBottomColour));
    g.fillEllipse (LafDrawing::box (11.0f, 11.0f + o, w - 22.0f, h - 22.0f));

    const auto len = 0.3f * sw;
    g.setColour (signColour);
    g.fillRect (LafDrawing::box (cx - len / 2.0f, cy - 1.0f + o, len, 2.0f));
    // The plus is the minus bar crossed at its centre by an upright bar of the same length.
    if (plus)
        g.fillRect (LafDrawing::box (cx - 1.0f, cy - len / 2.0f + o, 2.0f, len));
}
