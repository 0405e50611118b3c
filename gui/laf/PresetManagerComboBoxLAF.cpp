/*
 * Paints a combo box as a rounded field with a small downward wedge, then places the name label to
 * the right of it. Static helpers work out the geometry from a plain scale factor, so they need no
 * live component. Painting reads the inherited colours, while the layout call also rescales the
 * inherited item font.
 */
#include "gui/laf/PresetManagerComboBoxLAF.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

PresetManagerComboBoxLAF::~PresetManagerComboBoxLAF() = default;

std::array<juce::Point<float>, 3> PresetManagerComboBoxLAF::wedgeCorners (float s, int buttonY, int buttonH) noexcept
{
    // Integer halving keeps the wedge's flat top on a whole pixel. At scale 1 with buttonY 0 and
    // buttonH 24, the top edge lies at y 12 and the tip at 24 / 1.5 = 16.
    const auto cy = (float) (buttonY + buttonH / 2);
    return { juce::Point<float> { 10.0f * s, cy }, juce::Point<float> { 18.0f * s, cy },
             juce::Point<float> { 14.0f * s, (float) ((double) buttonY + (double) buttonH / 1.5) } };
}

juce::Rectangle<int> PresetManagerComboBoxLAF::textBounds (float s, int width, int height) noexcept
{
    // The right end lies under the previous and next arrows.
    return { (int) (25.0f * s), (int) s, (int) ((float) width - 75.0f * s), (int) ((float) height - 2.0f * s) };
}

float PresetManagerComboBoxLAF::tickTop (juce::Rectangle<int> row, float s) const
{
    return (float) row.getY() + 10.0f * s;
}

void PresetManagerComboBoxLAF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int buttonY, int,
                                             int buttonH, juce::ComboBox& box)
{
    const auto s = Ui::scaleOf (box);
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f * s);

    const auto c = wedgeCorners (s, buttonY, buttonH);
    juce::Path wedge;
    wedge.addTriangle (c[0], c[1], c[2]);
    g.setColour (box.isEnabled() ? textColour : textColour.withAlpha ((juce::uint8) 0x33));
    g.fillPath (wedge);
}

void PresetManagerComboBoxLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The shared item font is resized before the label takes it, so the name follows the scale in
    // force at this layout call.
    const auto s = Ui::scaleOf (box);
    FontHelpers::setPointHeight (itemFont, 12.0f * s);
    label.setBounds (textBounds (s, box.getWidth(), box.getHeight()));
    label.setColour (juce::Label::textColourId, textColour);
    label.setFont (itemFont);
}
