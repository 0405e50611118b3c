/*
 * Draws the close button, the switches and the sliders of a settings panel. JUCE calls the draw
 * methods as it paints each control, and each of them asks for that control's scale afresh, so a
 * resized window needs no notice here. Text takes its size from fontAt, and a switch takes its
 * outline from switchArea. The one object they share is the stored font, which painting leaves as
 * it was.
 */
#include "gui/laf/AdvancedSettingsPanelLAF.h"

#include "core/UtilityFunctions.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

AdvancedSettingsPanelLAF::AdvancedSettingsPanelLAF() : font (Utility::getBaiJamjureeBold())
{
    FontHelpers::setPointHeight (font, 10.0f);
}

AdvancedSettingsPanelLAF::~AdvancedSettingsPanelLAF() = default;

juce::Font AdvancedSettingsPanelLAF::fontAt (float scale) const
{
    // The text grows with its window like the switches beside it.
    auto scaled = font;
    // Works on a copy and starts from 10 points each time, so repeated paints can't compound the
    // scale: at 1.5 the text is 15 points high.
    FontHelpers::setPointHeight (scaled, 10.0f * scale);
    return scaled;
}

void AdvancedSettingsPanelLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    g.setColour (juce::Colour (highlighted || down ? brightText : restText));
    g.setFont (fontAt (Ui::scaleOf (button)));
    // Every text button of the panel is its close button.
    g.drawText ("X", button.getLocalBounds(), juce::Justification::centred, true);
}

juce::Rectangle<float> AdvancedSettingsPanelLAF::switchArea (float s, juce::Point<int> positionInPanel) noexcept
{
    // The button's position goes in with zero width and height, so only its place and the scale
    // decide the outline, not the button's own size.
    const auto placed = Utility::getFigmaFloatPosition (s, juce::Rectangle<float> ((float) positionInPanel.x,
                                                                                   (float) positionInPanel.y, 0.0f, 0.0f),
                                                        -12.0f, 24.0f, 15.0f, -39.0f);
    return placed;
}

void AdvancedSettingsPanelLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const auto s = Ui::scaleOf (button);
    const auto on = button.getToggleState();
    const auto sw = switchArea (s, button.getPosition());

    const juce::ColourGradient outline (juce::Colour (outlineStart), sw.getX(), sw.getY(), juce::Colour (brightText),
                                        sw.getRight(), sw.getBottom(), false);
    // This gradient stays the current fill after the outline is drawn, and the knob of a switch
    // that is off relies on it.
    g.setGradientFill (outline);
    g.drawRoundedRectangle (sw, 8.0f * s, s);

    const auto k = juce::jmax (0.0f, 9.0f * s);
    if (on)
    {
        g.setColour (juce::Colour (knobOn));
        g.fillEllipse (14.0f * s, sw.getY() + 3.0f * s, k, k);
    }
    else
    {
        // No colour is set in this branch: the knob takes the outline's gradient, so a colour set
        // any earlier would show here.
        g.fillEllipse (sw.getX() + 3.0f * s, sw.getY() + 3.0f * s, k, k);
    }

    g.setColour (juce::Colour (highlighted || on ? brightText : restText));
    g.setFont (fontAt (s));
    // The text box may reach past the button's right edge; the button clips it.
    g.drawText (button.getButtonText(),
                juce::Rectangle<int> (juce::roundToInt (sw.getX()) + (int) (32.0f * s), (int) ((float) juce::roundToInt (sw.getY()) - 4.0f * s),
                                      (int) (100.0f * s), (int) (25.0f * s)),
                juce::Justification::centredLeft, true);
}

void AdvancedSettingsPanelLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    // The filled part grows from the minimum end: the left edge when horizontal, the bottom when
    // vertical. sliderPos is already a pixel position, not the slider's value.
    const auto start = horizontal ? juce::Point<float> ((float) x, (float) y + (float) height / 2.0f)
                                  : juce::Point<float> ((float) x + (float) width / 2.0f, (float) (y + height));
    const auto value = horizontal ? juce::Point<float> (sliderPos, (float) y + (float) height / 2.0f)
                                  : juce::Point<float> ((float) x + (float) width / 2.0f, sliderPos);

    g.setColour (juce::Colour (brightText));
    g.drawRoundedRectangle (start.x, start.y - 2.0f, (float) width, 4.0f * s, s, s);

    const auto lineColour = juce::Colour (slider.isEnabled() ? brightText : restText);
    juce::Path line;
    line.startNewSubPath (start);
    line.lineTo (value);
    // Set once for the line, the thumb and the text, so a disabled slider dims all three while the
    // track keeps its bright outline.
    g.setColour (lineColour);
    g.strokePath (line, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // Used as the circle's full width: a result of 12 reaches 6 pixels to each side of the value
    // point.
    const auto d = (float) getSliderThumbRadius (slider);
    g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (value));

    g.setFont (fontAt (s));
    const auto showValue = slider.isMouseOverOrDragging();
    // The name gives way to the rounded value under the mouse or during a drag, so 12.6 reads
    // "13ms".
    const auto text = showValue ? juce::String (juce::roundToInt (slider.getValue())) + "ms" : slider.getName();
    // The text gets the lower half, including the odd pixel: a height of 25 leaves 12 above and 13
    // for the text.
    const auto half = height / 2;
    g.drawText (text, juce::Rectangle<int> (x, y + half, width, juce::jmax (0, height - half)), juce::Justification::centred,
                true);
}
