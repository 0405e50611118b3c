#pragma once

#include "gui/laf/IconToggleLAF.h"
#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/HalfTimeDisplays.h"

class HalfTimeProcessor;

// The half-time module's page: the output level history with the tempo ramp of the sync
// interval over it, the mix and interval knobs, the reverse switch and the speed slider.
class SimpleTab_5 : public EffectPage
{
public:
    SimpleTab_5 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_5() override;

    static const juce::StringArray intervalNames;
    // The name under the interval knob for a choice value; empty outside the list.
    static juce::String intervalName (float choiceValue);
    // The largest magnitude of a display block; 0 for a block marked clear or without channels.
    static float peakOf (const juce::AudioBuffer<float>& block);

    Gui::Histogram histogram;
    juce::AudioBuffer<float> inputBlock, outputBlock;
    juce::Slider speedSlider, intervalSlider, mixSlider;
    juce::ToggleButton reverseButton;
    ReverseButtonLAF reverseLAF;
    SepiaSliderSmallLAF mixLAF { true, false, false };
    SepiaSliderSmallLAF intervalLAF { false, false, false };
    SepiaHorizontalIntervalSliderLAF speedLAF;

protected:
    juce::Component* band() override { return &histogram; }
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;
    void bypassChanged (bool bypassed) override;

private:
    void feedDisplay (HalfTimeProcessor&);

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> speedAttachment, intervalAttachment,
        mixAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> reverseAttachment;
    double sweepTime = 0.0; // the reverse sweep's time as of the last tick, in seconds
};
