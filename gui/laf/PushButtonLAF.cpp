/*
 * Draws push buttons and alert boxes, choosing colours from the enabled, pointer and pressed state
 * handed in at each paint. The icon buttons recolour a stored drawable in place and then fit it to
 * the button, so the colour left by one paint is the starting point of the next. The settings
 * button generates its cog as a path and draws its text in the background pass, leaving the text
 * pass empty. Fonts are either set up in a constructor or resized from the button's scale while
 * drawing.
 */
#include "gui/laf/PushButtonLAF.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

namespace
{
juce::Font boldInter (float pointHeight)
{
    auto f = Utility::getInterBoldFont();
    FontHelpers::setPointHeight (f, pointHeight);
    return f;
}

// The framework's over state is the pointer being over the button (also while pressed); a
// button whose state is set directly shows the same look.
bool pointerOver (juce::Button& b, bool highlighted, bool down)
{
    // Passing false leaves child components out, so the pointer must be over the button itself.
    return highlighted || down || b.isMouseOver (false);
}
} // namespace

AlertWindowLAF::AlertWindowLAF() : messageFont (boldInter (12.0f)), titleFont (boldInter (16.0f)) {}

AlertWindowLAF::~AlertWindowLAF() = default;

void AlertWindowLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool)
{
    // The outline is two pixels wide and centred on this rectangle's edge, so it reaches one pixel
    // outwards. The two-pixel inset keeps it from being cut off at the component's border.
    const auto r = LafDrawing::box (2.0f, 2.0f, (float) button.getWidth() - 4.0f, (float) button.getHeight() - 4.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (highlighted ? 0xb2 : 0x4c)));
    g.drawRoundedRectangle (r, 4.0f, 2.0f);
}

void AlertWindowLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    messageFont.setBold (highlighted);
    g.setFont (messageFont);
    g.setColour (highlighted ? juce::Colours::whitesmoke : juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void AlertWindowLAF::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                   juce::TextLayout& layout)
{
    drawAlertBoxIn (g, window.getWidth(), window.getHeight(), textArea, layout);
}

void AlertWindowLAF::drawAlertBoxIn (juce::Graphics& g, int width, int height, juce::Rectangle<int> textArea,
                                     juce::TextLayout& layout)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (juce::Colour (0xff242936));
    g.fillRect (0.0f, 0.0f, w, h);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
    // The rim's three pixels grow inwards from this rectangle, which leaves the outermost pixel of
    // the window in the plain background colour.
    g.drawRect (LafDrawing::box (1.0f, 1.0f, w - 2.0f, h - 2.0f), 3.0f);

    const auto t = textArea.toFloat();
    // The text keeps 30 pixels free at each side and 10 above and below: a text area of 300 by 100
    // leaves 240 by 80 for the layout.
    layout.draw (g, LafDrawing::box (t.getX() + 30.0f, t.getY() + 10.0f, t.getWidth() - 60.0f, t.getHeight() - 20.0f));
}

juce::Font AlertWindowLAF::getAlertWindowTitleFont()
{
    return titleFont;
}

juce::Font AlertWindowLAF::getAlertWindowMessageFont()
{
    return messageFont;
}

FigmaResetButtonLAF::FigmaResetButtonLAF() : icon (artwork->getDrawable ("resetIcon_svg")) {}

// Delegating first means the icon is already loaded when the body runs. The colours are just
// stored here; the icon takes them on at the next background draw.
FigmaResetButtonLAF::FigmaResetButtonLAF (juce::Colour dimmedAccent, juce::Colour accent, bool darkTheme)
    : FigmaResetButtonLAF()
{
    dimmedAccentColour = dimmedAccent;
    accentColour = accent;
    darkUI = darkTheme;
}

FigmaResetButtonLAF::~FigmaResetButtonLAF() = default;

void FigmaResetButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (icon == nullptr)
        return;
    // The swap changes the drawable itself and matches exact colours, so each state must search
    // for the colour the other state leaves behind. Repeating a state finds nothing to replace and
    // leaves the icon as it is.
    if (button.isEnabled())
        icon->replaceColour (dimmedAccentColour, accentColour);
    else
        icon->replaceColour (accentColour, dimmedAccentColour);
    LafDrawing::drawDrawable (g, icon.get(), button.getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

FigmaResetALLButtonLAF::FigmaResetALLButtonLAF() : icon (artwork->getDrawable ("resetAllButton_svg")) {}

FigmaResetALLButtonLAF::~FigmaResetALLButtonLAF() = default;

void FigmaResetALLButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                   bool)
{
    LafDrawing::drawDrawable (g, icon.get(), button.getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

PresetBarIconButtonLAF::PresetBarIconButtonLAF (const char* iconResource) : icon (artwork->getDrawable (iconResource)) {}

PresetBarIconButtonLAF::~PresetBarIconButtonLAF() = default;

void PresetBarIconButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool down)
{
    if (icon == nullptr)
        return;
    // The swap stays in the drawable: an icon stored in both colours turns single-coloured.
    if (pointerOver (button, highlighted, down))
        icon->replaceColour (juce::Colour (restColour), juce::Colour (hoverColour));
    else
        icon->replaceColour (juce::Colour (hoverColour), juce::Colour (restColour));
    // The icon is fitted to the whole button with its proportions kept, so a button of another
    // shape leaves free space around it.
    LafDrawing::drawDrawable (g, icon.get(), button.getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

CogWheelLAF::CogWheelLAF()
{
    font = Utility::getBaiJamjureeBold();
    FontHelpers::setPointHeight (font, 11.0f);
    font.setExtraKerningFactor (0.05f);
}

CogWheelLAF::~CogWheelLAF() = default;

juce::Path CogWheelLAF::createCogPath (juce::Rectangle<float> area, int teeth, float toothDepth, float holeRadius)
{
    const auto c = area.getCentre();
    const auto outer = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const auto depth = toothDepth * outer;
    // The outline swings between this root radius and the outer one. For an outer radius of 10 and
    // a tooth depth of 0.2 the root is 8, and the sine moves the radius between 8 and 10.
    const auto root = outer - depth;
    const auto radiusAt = [&] (float theta) { return root + depth * (0.5f + 0.5f * std::sin ((float) teeth * theta)); };

    juce::Path p;
    p.startNewSubPath (c.x + radiusAt (0.0f), c.y);
    constexpr int segments = 256;
    // The last step reaches a full turn and lands on the starting point again. That needs a whole
    // number of teeth, since otherwise the sine would end at another radius than it began with.
    for (int i = 1; i <= segments; ++i)
    {
        const auto theta = (float) i * (1.0f / (float) segments) * juce::MathConstants<float>::twoPi;
        const auto r = radiusAt (theta);
        p.lineTo (c.x + r * std::cos (theta), c.y + r * std::sin (theta));
    }
    p.closeSubPath();

    const auto hole = holeRadius * outer;
    // The hole starts its own sub-path, so no line joins it to the teeth. Both callers' strokes in
    // this class then show it as a separate circle.
    p.addCentredArc (c.x, c.y, hole, hole, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    p.closeSubPath();
    return p;
}

void CogWheelLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                        bool down)
{
    const auto s = Ui::scaleOf (button);
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    const auto strip = juce::jmin (w, 28.0f * s);
    const auto q = juce::jmin (h, strip);
    // The cog's side leaves 12 pixels of margin and one for the stroke, none of them scaled. A
    // button 100 by 28 at scale 1 gives a strip of 28 and a side of 15, centred 14 pixels from the
    // right edge. The clamps keep a tiny button from producing a negative size.
    const auto side = juce::jmax (juce::jmax (q - 12.0f, 0.0f) - 1.0f, 0.0f);
    const juce::Rectangle<float> area (w - strip / 2.0f - side / 2.0f, h / 2.0f - side / 2.0f, side, side);

    auto colour = cogColour;
    // Opacity has three steps: lowest when disabled, higher at rest and the full colour under the
    // pointer. The disabled test comes first, so a disabled button does not light up.
    if (! button.isEnabled())
        colour = cogColour.withAlpha ((juce::uint8) 0x99);
    else if (! pointerOver (button, highlighted, down))
        colour = cogColour.withAlpha ((juce::uint8) 0xcc);

    const auto cog = createCogPath (area, 8, 0.2f, 0.34f);
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    // The dark copy lies a quarter pixel lower and is stroked first, so the coloured cog covers
    // all but its lower edge.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.strokePath (cog, stroke, juce::AffineTransform::translation (0.0f, 0.25f));
    g.setColour (colour);
    g.strokePath (cog, stroke);

    // The font is resized at each paint because the scale can differ from the last one. The text
    // is drawn with the cog's colour still set, so both dim and light up together.
    FontHelpers::setPointHeight (font, 11.0f * s);
    g.setFont (font);
    g.drawText (button.getButtonText(), juce::Rectangle<float> (0.0f, 0.0f, juce::jmin (w, 72.0f * s), h),
                juce::Justification::centredLeft, true);
}

PreviousNextButtonLAF::~PreviousNextButtonLAF() = default;

void PreviousNextButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    g.setColour (juce::Colour (highlighted || down ? 0xff8b9299 : 0xff525c66));
    // The font is built anew for each draw, so this class keeps no state between buttons of
    // different scale.
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f * Ui::scaleOf (button), juce::Font::bold));
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, true);
}
