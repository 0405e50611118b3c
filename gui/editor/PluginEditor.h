#pragma once

#include "core/PluginProcessor.h"
#include "gui/editor/AdvancedSettingsTab.h"
#include "gui/editor/PresetPanel.h"
#include "gui/editor/TabbedBar.h"
#include "gui/laf/ArtworkCache.h"
#include "gui/laf/ButtonLAF.h"
#include "gui/laf/CustomTypefaces.h"
#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EQSection.h"
#include "gui/tabs/LastParametersTab.h"
#include "gui/widgets/LinearDualMeterWithSlider.h"
#include "gui/widgets/RectangleWithDragThumbs.h"
#include "gui/widgets/SharedTick.h"

#include <juce_audio_processors/juce_audio_processors.h>


// The main plug-in's window: the module columns in the running order (dragged to reorder the
// chain), the meters with their gain faders, the master controls and the logos, on a fixed
// design of 1337 by 678 units drawn at the window's own scale.
class ZUVBasePluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                          public juce::Button::Listener,
                                          public juce::Slider::Listener,
                                          public SharedTick,
                                          private TabbedBar::Listener
{
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    explicit ZUVBasePluginAudioProcessorEditor (ZUVBasePluginAudioProcessor&);
    ~ZUVBasePluginAudioProcessorEditor() override;

    static constexpr int designWidth = 1337;
    static constexpr int designHeight = 678;

    // The window scale of a size id as the settings store it (1 to 7); anything else is 1.0.
    static float scaleForSizeId (float sizeId) noexcept;

    // The scale the window shows for a chosen scale on a display of that area: the chosen one
    // when the window fits, else the largest offered size that does (the smallest when none
    // does). The choice itself stays stored, so a larger display gets it back. An empty area
    // (no display known) keeps the chosen scale.
    static float fittedScale (float chosenScale, juce::Rectangle<int> displayArea) noexcept;
    // Whether the window at that scale fits the area; any scale fits an empty one.
    static bool fitsDisplay (float scale, juce::Rectangle<int> displayArea) noexcept;
    // The usable area of the display a window opens on.
    static juce::Rectangle<int> displayAreaOf (const juce::Component& window);
    // Where the window reads that area; replaceable so a smaller display can be tried.
    static inline std::function<juce::Rectangle<int> (const juce::Component&)> displayAreaFor = displayAreaOf;

    // Where each part of the window sits, in design units (left, top, width, height).
    enum class Place
    {
        makerLogo, productLogo, presetBar, eqSection, tabBar, inputMeter, outputMeter, link, masterLevel,
        xyPad, masterBypass, lastParametersTab, resetAll, settingsButton
    };
    static juce::Rectangle<int> designBox (Place) noexcept;
    // The same in this window's pixels, as resized() places the children.
    juce::Rectangle<int> boundsOf (Place) const;
    // The settings panel's place, anchored to the bottom-right corner.
    juce::Rectangle<int> settingsPanelBounds() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

    // What the description line says while the pointer is over `component`: the help text of the
    // control it is or lies in, nothing for anything else.
    static juce::String descriptionFor (const juce::Component* component);

    void calculateInitialScaleOnConstruction();
    void timerCallback() override;
    void addTabsFromDSPOrder (DSPOrder order);

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void setGuiState();
    void setDarkUI (bool dark);
    void resetAllParameters();

    // Runs after every size change, with the id applied (the settings panel's size choice
    // follows it here).
    std::function<void (int sizeId)> onSizeApplied;

    // The order the message thread last asked for or received; what the columns show.
    const DSPOrder& getEditorOrder() const noexcept { return editorOrder; }
    float getLastAppliedSize() const noexcept { return lastAppliedSize; }
    juce::String getDescriptionText() const { return descriptionText; }
    juce::Rectangle<int> descriptionLineBounds() const;

private:
    void tabOrderChanged (DSPOrder newOrder) override;
    void selectedTabChanged (int newCurrentTabIndex) override;
    void tabDragStateChanged() override;

    void applySize (float sizeId);
    void paintFrame (juce::Graphics&) const;
    void feedMeters();
    void followOrders();
    void onSelectedTabParameter (float value);

public:
    bool hasExtraProcessor = false;

private:
    DSPOrder editorOrder;

public:
    ZUVBasePluginAudioProcessor& audioProcessor;
    PresetPanel presetPanel;
    std::unique_ptr<juce::ParameterAttachment> selectedTabAttachment;
    juce::Array<juce::String> xyPadParameterIDs { "paramWidthLevel", "paramAgeLevel" };
    RectangleWithDragThumbs xyPad;
    TabbedBar tabbedBar;
    EQSection eqSection;
    LastParametersTab lastParametersTab;
    AdvancedSettingsTab settingsPanel;
    LinearDualMeterWithSlider inputMeter { "IN" }, outputMeter { "OUT" };
    float inputLevelLeft = -60.0f, inputLevelRight = -60.0f, outputLevelLeft = -60.0f, outputLevelRight = -60.0f;
    juce::AudioBuffer<float> inputMeterBuffer, outputMeterBuffer;
    juce::Slider masterLevelSlider;
    juce::ToggleButton masterBypassButton { "Master Bypass" };
    juce::ToggleButton linkButton { "LINK" };
    juce::TextButton resetAllButton { "Reset" };
    juce::TextButton settingsButton { "SETTINGS" };
    AlertWindowLAF alertWindowLAF;
    FigmaResetALLButtonLAF resetAllButtonLAF;
    CogWheelLAF cogWheelLAF;
    MainButtonLAF mainButtonLAF;
    SepiaLinkButtonLAF linkButtonLAF;
    std::unique_ptr<juce::Drawable> makerLogo, productLogo;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputGainAttachment, outputGainAttachment,
        masterLevelAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> masterBypassAttachment, linkAttachment;
    SepiaSliderLargeLAF masterSliderLAF { false, false, false };
    std::unique_ptr<juce::AlertWindow> resetAlertWindow;
    const DSPOrder defaultOrder { DSP_Options::Modulation, DSP_Options::Saturation, DSP_Options::Resampling,
                                  DSP_Options::HalfTime, DSP_Options::Reverb, DSP_Options::Noise };

private:
    float lastAppliedSize = 3.0f;
    juce::String descriptionText;
    juce::Font descriptionFont;
    juce::String descriptionDrawn; // what the description line shows, as last repainted
    double meterSampleRate = -1.0;
    // The window's frame, drawn once per size: everything else lies on it.
    juce::Image frameLayer;
    float frameLayerScale = 0.0f;

public:
    // Whether the window is on screen; while it is not, its ticks rest.
    SharedTick::FromRefresh refresh { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZUVBasePluginAudioProcessorEditor)
};
