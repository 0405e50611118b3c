#pragma once

#include "gui/laf/MenuLAF.h"
#include "gui/laf/SliderLAF.h"
#include "gui/tabs/EffectPage.h"

#include <array>

// What both noise pages share: the category carousel and, under it, the one variant box of the
// category shown. Every box stays bound while hidden, so a family keeps its variant while
// another is shown.
class NoisePage : public CarouselPage
{
public:
    NoisePage (ZUVBasePluginAudioProcessor& processor);
    ~NoisePage() override;

    // Shows the variant box of the current category (none for an index outside the table).
    void refreshFamilyChoice();

    void initializeSingleCombobox (juce::RangedAudioParameter* parameter, juce::ComboBox& box, juce::LookAndFeel& look,
                                   std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment);

    static constexpr int numFamilies = 8;
    // The noise module's colour: the carousel's current dot and name, the theme switch's knob.
    static inline const juce::Colour accent { 0xffa983d8 };

    GeneralComboBoxLAF comboBoxLAF;
    juce::ComboBox vinylComboBox, tapeComboBox, vhsComboBox, gramophoneComboBox, radioComboBox, filmProjectorComboBox,
        noiseComboBox, weatherComboBox;
    // In category order.
    const std::array<juce::ComboBox*, numFamilies> comboBoxes { &vinylComboBox, &tapeComboBox, &vhsComboBox,
                                                                &gramophoneComboBox, &radioComboBox,
                                                                &filmProjectorComboBox, &noiseComboBox,
                                                                &weatherComboBox };
    int currentNoiseType = 0;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    // The tick's share: follow a category changed elsewhere.
    void followCategory();
    void arrowClicked() override { refreshFamilyChoice(); }

private:
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>, numFamilies> familyAttachments;
};

// The noise module's simple page: the level knob under the category and variant choice.
class SimpleTab_1 : public NoisePage
{
public:
    SimpleTab_1 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~SimpleTab_1() override;

    SepiaSliderLargeLAF levelSliderLAF { true };
    juce::Slider levelSlider;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;
    void resetAnswered (int) override { refreshFamilyChoice(); }

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> levelAttachment;
};

// The noise module's advanced page: level, follow, duck and age.
class AdvancedTab_1 : public NoisePage
{
public:
    AdvancedTab_1 (ZUVBasePluginAudioProcessor& processor, bool unusedTheme = true);
    ~AdvancedTab_1() override;

    SepiaSliderMediumLAF levelSliderLAF { true, true };
    SepiaSliderSmallLAF smallSliderLAF { true, true, false };
    juce::Slider levelSlider, followSlider, duckSlider, ageSlider;

protected:
    void layoutPage (juce::Rectangle<int> area, float s) override;
    void tick (float masterLevel) override;
    void applyTheme (bool dark) override;

private:
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> levelAttachment, followAttachment,
        duckAttachment, ageAttachment;
};
