#pragma once

#include "gui/laf/ArtworkCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The fader cap of the input and output strips. Only the cap is drawn: the strip's level bars
// and scale show through where a track would be.
class LinearSliderMeterLAF : public juce::LookAndFeel_V4
{
    ArtworkHolder artwork;

public:
    LinearSliderMeterLAF();

    bool isLight = true;
    juce::Image lightThumb, darkThumb;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    // The cap's travel scales with the window, so its ends meet the 0 dB and -60 dB ticks at
    // every size.
    int getSliderThumbRadius (juce::Slider&) override;
};
