#pragma once

#include "gui/laf/IconToggleLAF.h"
#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/TwoValueRangeSlider.h"

// The output level, in whole decibels, that auto gain sets for a drive (0 to 24 dB): the
// louder models are pulled down further.
namespace SaturationAutoGain
{
float outputFor (int modelIndex, float driveDecibels) noexcept;
}

// The saturation module's simple page: the drive under the model carousel.
class SimpleTab_3 : public CarouselPage
{
public:
    SimpleTab_3 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_3() override;

    SepiaSliderLargeLAF driveSliderLAF { true };
    juce::Slider driveSlider;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driveAttachment;
};

// The saturation module's advanced page: drive and output (linked by auto gain), mix, tone and
// the band of frequencies that is saturated.
class AdvancedTab_3 : public CarouselPage,
                      public juce::Slider::Listener
{
public:
    AdvancedTab_3 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~AdvancedTab_3() override;

    void sliderValueChanged (juce::Slider*) override;

    SepiaSliderMediumLAF mainKnobLAF { true, false };
    SepiaSliderSmallLAF mixLAF { true, false, false };
    SepiaSliderSmallLAF toneLAF { true, false, true };
    SepiaCutoffSliderSmallLAF rangeLAF;
    FigmaDistortionAutoGainButtonLAF autoGainLAF;
    TwoValueRangeSlider rangeSlider;
    juce::Slider driveSlider, mixSlider, toneSlider, outputSlider;
    juce::ToggleButton autoGainButton;
    std::unique_ptr<juce::Drawable> leftLinkLine, rightLinkLine;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;
    void bypassChanged (bool bypassed) override;
    void pageButtonClicked (juce::Button*) override;

private:
    void followDrive();

    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> driveAttachment, outputAttachment,
        mixAttachment, toneAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> autoGainAttachment;
};
