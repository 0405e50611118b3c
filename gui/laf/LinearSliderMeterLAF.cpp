/*
 * Draws a fader cap image fitted to a box around the slider and reports the cap's radius, both
 * scaled with the slider's window.
 */
#include "gui/laf/LinearSliderMeterLAF.h"

#include "gui/laf/UiScale.h"

// `artwork` is declared before the images, so it already exists when they are fetched from it.
LinearSliderMeterLAF::LinearSliderMeterLAF()
    : lightThumb (artwork->getImage ("MainMeterSliderThumb_png")),
      darkThumb (artwork->getImage ("MainMeterSliderThumb_png"))
{
}

void LinearSliderMeterLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                             juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto& thumb = isLight ? lightThumb : darkThumb;
    if (! thumb.isValid())
        return;

    const auto s = Ui::scaleOf (slider);
    // Cut to whole pixels: at scale 1.5 the margin is 9 on each side, so the box is 18 wider than
    // the slider.
    const auto d = (float) (int) (6.0f * s);
    const juce::Rectangle<float> box ((float) slider.getX() - d, sliderPos - 68.0f * s,
                                      std::max ((float) slider.getWidth() + 2.0f * d, 0.0f),
                                      std::max ((float) slider.getHeight() + 2.0f * d, 0.0f));
    g.drawImage (thumb, box, juce::RectanglePlacement::centred);
}

int LinearSliderMeterLAF::getSliderThumbRadius (juce::Slider& slider)
{
    return juce::roundToInt (12.0f * Ui::scaleOf (slider));
}
