#pragma once

#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The settings pop-over: the close button "X", small outlined switches with their text, and a
// plain slider showing milliseconds. Light grey and orange in both themes; text and shapes follow
// the window's scale.
class AdvancedSettingsPanelLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    AdvancedSettingsPanelLAF();
    ~AdvancedSettingsPanelLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    // The switch is placed from the button's position in the panel, so that every toggle of
    // the panel lines its switch up on the same column.
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The switch rectangle of a toggle at `positionInPanel`, in the toggle's own coordinates.
    static juce::Rectangle<float> switchArea (float scale, juce::Point<int> positionInPanel) noexcept;

    juce::Font font; // at 10 points; drawn at 10 points times the window's scale

private:
    juce::Font fontAt (float scale) const;

public:

    static constexpr juce::uint32 brightText = 0xffd8dce3, restText = 0xffb4b7bd, outlineStart = 0xff9fa8b5,
                                  knobOn = 0xffd35500;
};
