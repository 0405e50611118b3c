#pragma once

#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/TwoValueRangeSlider.h"

namespace ZUVaudio
{
class Reverb;
}

// The decay knob's seconds: the decay range of the type the reverb's type parameter names.
namespace ReverbDecay
{
struct Range
{
    float low = 0.0f, high = 0.0f;
};
Range of (ZUVBasePluginAudioProcessor&);
} // namespace ReverbDecay

// What both reverb pages share: the type carousel under the header, the decay knob that reads
// in seconds of the selected type.
class ReverbPage : public CarouselPage
{
public:
    ReverbPage (ZUVBasePluginAudioProcessor& processor, bool advanced);

    // The reverb's colour: the carousel's type name and current dot, and the reverb module's
    // theme switch.
    static inline const juce::Colour accent { 0xff6ab4f1 };

    SepiaSliderMediumLAF reverbLAF { true, false }, decayLAF { true, false };
    juce::Slider reverbSlider, decaySlider;

protected:
    // The master level and the current decay range into the two knob looks.
    void feedKnobs (float masterLevel);
    void applyTheme (bool dark) override;
    void bindKnobs();

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> reverbAttachment, decayAttachment;
};

// The reverb's simple page: amount and decay under the type carousel.
class SimpleTab_4 : public ReverbPage
{
public:
    SimpleTab_4 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_4() override;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
};

// The reverb's advanced page: adds width, ducking and the band the reverb is fed from.
class AdvancedTab_4 : public ReverbPage,
                      public juce::Slider::Listener
{
public:
    AdvancedTab_4 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~AdvancedTab_4() override;

    void sliderValueChanged (juce::Slider*) override {}

    SepiaWidthSliderLAF widthLAF { "WIDTH", true };
    SepiaCutoffSliderSmallLAF rangeLAF;
    SepiaSliderSmallLAF duckLAF { true, false, false };
    juce::Slider duckSlider, widthSlider;
    TwoValueRangeSlider rangeSlider;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;

private:
    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> duckAttachment, widthAttachment;
};
