/*
 * Declares a panel that ties eight sliders and four toggle buttons to the processor's parameters
 * through JUCE attachments; the manual dropout button has no attachment and a write method of its
 * own. Looks, controls and attachments are plain members, so their declaration order sets their
 * lifetimes: on destruction the attachments go first, then the controls, then the looks. Clicks
 * arrive through the button listener base and periodic work through the shared tick.
 */
#pragma once

#include "gui/laf/KeyLAF.h"
#include "gui/laf/SliderLAF.h"
#include "gui/laf/SwitchLAF.h"
#include "gui/widgets/RepaintWhenChanged.h"
#include "gui/widgets/SharedTick.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A declaration is enough because this header only holds a reference; code that uses the
// processor's members has to include its full definition.
class ZUVBasePluginAudioProcessor;

// The main window's tall panel of what runs after the modules: the tape stop (play/stop, start
// and stop times in milliseconds or synced note intervals), the volume drift and ripple, and the
// dropouts with their manual trigger.
class LastParametersTab : public juce::Component,
                          public juce::Button::Listener,
                          public SharedTick
{
public:
    explicit LastParametersTab (ZUVBasePluginAudioProcessor& processor);
    ~LastParametersTab() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override;

    static const juce::StringArray intervalNames;
    // "400 ms": the whole milliseconds of a tape-stop time.
    static juce::String speedText (float milliseconds);
    // The interval's name for a choice value; empty outside the list.
    static juce::String intervalText (float choiceValue);

    // Held by reference, so the processor has to outlive the panel and its attachments.
    ZUVBasePluginAudioProcessor& processor;
    SepiaSliderMediumLAF dropoutLevelLAF { true, false };
    MainButtonLAF playStopLAF;
    ManualDropoutButtonLAF manualDropoutLAF;
    SepiaHorizontalDropoutModeSliderLAF dropoutModeLAF;
    SepiaWidthSliderLAF widthLAF { "WIDTH", true };
    SepiaSyncOrMsButtonLAF startSyncLAF { false, "SYNC\nSTART", "MS\nSTART" };
    SepiaSyncOrMsButtonLAF stopSyncLAF { true, "SYNC\nSTOP", "MS\nSTOP" };
    SepiaSliderSmallLAF startSpeedLAF { false, false, false }, stopSpeedLAF { false, false, false },
        startIntervalLAF { false, false, false }, stopIntervalLAF { false, false, false };
    SepiaSliderSmallLAF driftRippleLAF { true, false, false };
    SepiaWobbleStyleButtonLAF driftRippleModeLAF { "SLOW", "FAST" };
    juce::Slider startSpeedSlider { "START\nSPEED" }, stopSpeedSlider { "STOP\nSPEED" },
        startIntervalSlider { "START\nINTERVAL" }, stopIntervalSlider { "STOP\nINTERVAL" }, driftRippleSlider { "WOBBLE" },
        widthSlider { "WIDTH" }, dropoutModeSlider { "DROPOUT MODE" }, dropoutLevelSlider { "DROPOUTS" };
    juce::ToggleButton playStopButton { "START/STOP" }, startSyncButton { "SYNC START" }, stopSyncButton { "SYNC STOP" },
        driftRippleModeButton { "Wobble Mode" };
    juce::TextButton manualDropoutButton { "Manual" };
    // juce::Array does not delete the pointers it holds, so these lists own no control.
    juce::Array<juce::Slider*> sliders;
    juce::Array<juce::Button*> buttons;

private:
    void applySyncVisibility();
    void watchLooks();

    RepaintWhenChanged changes;
    void writeManualDropout();

    // Declared after the sliders so that they are destroyed before them: an attachment's
    // destructor removes its listener from the slider and would otherwise touch a dead object.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> startSpeedAttachment, stopSpeedAttachment,
        startIntervalAttachment, stopIntervalAttachment, driftRippleAttachment, widthAttachment, dropoutModeAttachment,
        dropoutLevelAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> playStopAttachment, startSyncAttachment,
        stopSyncAttachment, driftRippleModeAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LastParametersTab)
};
