#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The module window's theme switch: a small outlined track with a round knob, at the left in
// the light theme and at the right, in the product's accent colour, in the dark one. The
// button's text is not drawn, and hovering or pressing changes nothing.
class LightDarkButtonLAF : public juce::LookAndFeel_V4
{
public:
    LightDarkButtonLAF() = default;
    explicit LightDarkButtonLAF (juce::Colour accent) : thumbColour (accent) {}
    ~LightDarkButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool pressed) override;

    struct Geometry
    {
        juce::Rectangle<int> track;
        juce::Rectangle<float> knob;
    };
    // Where the track and the knob go in a switch at window scale s.
    static Geometry geometry (float s, bool on) noexcept;

    // The knob while the switch is on (dark theme): the product's accent.
    juce::Colour thumbColour { 0xffa983d8 };
};
