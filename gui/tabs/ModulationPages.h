/*
 * Declares the two pages of the modulation module: a carousel page with one level knob, and a
 * detailed page with four pads, two sliders and two buttons. Both leave the frame to their base
 * class and supply layout, tick and theme through overrides. Looks are declared before the sliders
 * and buttons that use them and attachments after, so destruction runs from attachment to control
 * to look.
 */
#pragma once

#include "gui/laf/SliderLAF.h"
#include "gui/laf/SwitchLAF.h"
#include "gui/tabs/EffectPage.h"
#include "gui/widgets/RectangleWithDragThumbs.h"

// The modulation module's simple page: one combined level under the style carousel.
class SimpleTab_2 : public CarouselPage
{
public:
    // The constructor ignores the second argument; colours arrive through applyTheme.
    SimpleTab_2 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_2() override;

    SepiaSliderLargeLAF levelSliderLAF { true };
    juce::Slider levelSlider;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> levelAttachment;
};

// The modulation module's advanced page: flutter and wow each on a rate/depth pad (free or
// synced to the host's tempo), flux, stereo and width.
class AdvancedTab_2 : public EffectPage,
                      public juce::Slider::Listener
{
public:
    AdvancedTab_2 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~AdvancedTab_2() override;

    void sliderValueChanged (juce::Slider*) override;

    // Tempo at the last refresh of the synced pads. A host already running at 120 causes no
    // refresh on the first tick.
    double lastTempo = 120.0;
    SepiaWidthSliderLAF widthLAF { {}, false };
    juce::Colour labelColour { 0xff373e45 };
    SepiaHorizontalSliderAF fluxLAF;
    SepiaWobbleStyleButtonLAF syncLAF { "MS", "SYNC" };
    SepiaWidthButtonLAF stereoLAF;
    juce::Label widthLabel { "WIDTH", "WIDTH" };
    juce::Font labelFont;
    juce::Slider widthSlider, fluxSlider;
    juce::ToggleButton stereoButton, syncButton;

    // All four exist throughout the page's life; sync decides which two are visible.
    RectangleWithDragThumbs flutterPad, wowPad, wowSyncedPad, flutterSyncedPad;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;
    void bypassChanged (bool bypassed) override;
    void pageButtonClicked (juce::Button*) override;

private:
    void showPadsForSync();
    void updateWidthEnabled();
    void updateLabelColour();

    TypefaceHolder typefaces;
    // Declared after the controls, so they detach before the controls are destroyed.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> stereoAttachment, syncAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> fluxAttachment, widthAttachment;
};
