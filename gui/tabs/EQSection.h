#pragma once

#include "gui/laf/KeyLAF.h"
#include "gui/laf/SliderLAF.h"
#include "gui/laf/SwitchLAF.h"
#include "gui/widgets/RepaintWhenChanged.h"
#include "gui/widgets/SharedTick.h"
#include "gui/widgets/TwoValueRangeSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZUVBasePluginAudioProcessor;

// The main window's strip of the frame's compressor (left) and EQ (right): amount, style and
// order of the compressor; cut range, high band gain and shape and order of the EQ; a bypass
// each. Values show in the section's own labels rather than on the knobs.
class EQSection : public juce::Component,
                  public juce::AudioProcessorValueTreeState::Listener,
                  public juce::Button::Listener,
                  public SharedTick
{
public:
    explicit EQSection (ZUVBasePluginAudioProcessor& processor);
    ~EQSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parameterChanged (const juce::String&, float) override {}
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    // "765.0Hz", "10000.0Hz", "14kHz": whole kilohertz only above 10 kHz, where the label is short of room.
    static juce::String cutFrequencyText (double hertz);
    // While a value shows after the master level moved.
    static constexpr juce::uint32 levelShownMs = 332;

    ZUVBasePluginAudioProcessor& processor;
    TwoValueRangeSlider cutRangeSlider;
    std::unique_ptr<TwoValueSliderAttachment> cutRangeAttachment;
    SepiaCutoffSliderLAF cutoffLAF;
    SepiaSliderSmallLAF highGainLAF { true, false, true };
    SepiaSliderSmallLAF compAmountLAF { true, false, false };
    SepiaShelfOrPeakButtonLAF shelfOrPeakLAF;
    SepiaCompSideToggleSliderLAF compStyleLAF { "GLUE", "NYC" };
    SmallBypassButtonLAF bypassLAF;
    ProcessingOrderButtonLAF eqOrderLAF { "EQ" }, compOrderLAF { "COMP" };
    juce::Slider highGainSlider, compAmountSlider;
    juce::Array<juce::Slider*> sliders;
    juce::ToggleButton compBypassButton, eqBypassButton, compOrderButton, eqOrderButton, shelfOrPeakButton,
        compStyleButton;
    juce::Array<juce::Button*> buttons;
    juce::Label lowCutLabel, highCutLabel, compressionLabel { "COMPRESSION", "COMPRESSION" }, highLabel { "HIGH", "HIGH" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> eqBypassAttachment, eqOrderAttachment,
        shelfOrPeakAttachment, compBypassAttachment, compOrderAttachment, compStyleAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> highGainAttachment, compAmountAttachment;
    float lastMasterLevel = 0.7f;
    juce::uint32 lastMasterChangeMs = 0;
    RepaintWhenChanged changes;

private:
    float masterLevel() const;
    void showCutFrequencies();
    void dimUnit (bool bypassed, std::initializer_list<juce::Component*> controls,
                  std::initializer_list<juce::Label*> labels);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQSection)
};
