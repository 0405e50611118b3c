#pragma once

#include "gui/laf/MenuLAF.h"

// The preset menu: the field of the general combo box with its wedge at the left end, where the
// preset bar's arrows do not cover it, and the selected preset's name beside it. The list it
// opens is the general combo box's list, so both menus of the window read alike.
class PresetManagerComboBoxLAF : public GeneralComboBoxLAF
{
public:
    ~PresetManagerComboBoxLAF() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The wedge's three corners for a button area starting at `buttonY`, `buttonH` high.
    static std::array<juce::Point<float>, 3> wedgeCorners (float scale, int buttonY, int buttonH) noexcept;
    // Where the name goes in a combo box of that size.
    static juce::Rectangle<int> textBounds (float scale, int width, int height) noexcept;

protected:
    // The selected preset's dot keeps a fixed distance from the row's top, whatever the row's
    // height.
    float tickTop (juce::Rectangle<int> row, float scale) const override;
};
