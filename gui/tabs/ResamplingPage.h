#pragma once

#include "gui/laf/SliderLAF.h"
#include "gui/laf/SwitchLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/Aliasingspectrumcomponent.h"
#include "gui/widgets/TwoValueRangeSlider.h"

// The resampling module's page: the aliasing picture, degrade, crush and smooth, the mode
// switch and the band the effect works on.
class SimpleTab_6 : public EffectPage
{
public:
    SimpleTab_6 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_6() override;

    // What the picture shows for the processor's current sample-rate and bit-depth ratios
    // (1 = untouched): how far it is downsampled and crushed, each 0 to 1.
    struct Amounts
    {
        float degrade = 0.0f, crush = 0.0f;
    };
    static Amounts amountsFor (float degradeRatio, float crushRatio) noexcept;

    AliasingSpectrumComponent display;
    SepiaSliderSmallLAF knobLAF { true, false, false };
    SepiaSliderSmallLAF degradeLAF { true, false, false };
    SepiaCutoffSliderSmallLAF rangeLAF;
    SepiaResamplingButtonLAF modeLAF;
    juce::Slider smoothSlider, degradeSlider, crushSlider;
    juce::ToggleButton modeButton;
    TwoValueRangeSlider rangeSlider;

protected:
    juce::Component* band() override { return &display; }
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;

private:
    std::unique_ptr<TwoValueSliderAttachment> rangeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> smoothAttachment, degradeAttachment,
        crushAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> modeAttachment;
};
