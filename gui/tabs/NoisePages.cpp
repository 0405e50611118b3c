/*
 * Builds the noise pages on a common base that holds the category carousel and eight variant
 * boxes. The base fills and attaches each box, and refreshFamilyChoice shows the one matching the
 * current category. The simple page adds a level knob, the advanced page also follow, duck and
 * age, and each ends its constructor by picking the visible box. Their ticks pass on the master
 * level and compare the category with the one last shown, so a change made outside the page also
 * swaps the box.
 */
#include "gui/tabs/NoisePages.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "dsp/NoiseProcessor.h"

namespace
{
const juce::Colour pageThumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);

EffectPage::Header noiseHeader()
{
    EffectPage::Header header;
    header.titleResource = "noise_label_svg";
    header.titleLeft = 57;
    header.titleWidth = 43;
    header.bypassParameterID = NoiseIDs::bypass;
    header.resetMessage = "Are you sure you want to reset all Noise\nparameters to their default values?";
    return header;
}

// The order of the drawings is the category order, and it has to match both comboBoxes and the
// variant entries in noiseParameterIds, because one index is used for all three.
CarouselPage::Carousel noiseCarousel (ZUVBasePluginAudioProcessor& p)
{
    return { { "vinyl_svg", "Tape_noise_svg", "VHS_svg", "Gramophone_svg", "Radio_svg", "Film_Projector_svg",
               "Noises_svg", "Weather_svg" },
             EffectPage::choiceOf (p.apvts, NoiseIDs::choices),
             NoisePage::accent,
             "Navigates to the previous noise type.",
             "Navigates to the noise type." };
}

// What a reset returns to its default, and what the pages listen to.
const juce::StringArray noiseParameterIds { NoiseIDs::bypass,
                                            NoiseIDs::choices,
                                            NoiseIDs::Choices::vinylChoices,
                                            NoiseIDs::Choices::tapeChoices,
                                            NoiseIDs::Choices::vhsChoices,
                                            NoiseIDs::Choices::gramophoneChoices,
                                            NoiseIDs::Choices::radioChoices,
                                            NoiseIDs::Choices::filmProjectorChoices,
                                            NoiseIDs::Choices::whitePinkNoiseChoices,
                                            NoiseIDs::Choices::weatherChoices,
                                            NoiseIDs::level,
                                            NoiseIDs::age,
                                            NoiseIDs::follow,
                                            NoiseIDs::duck };
} // namespace

NoisePage::NoisePage (ZUVBasePluginAudioProcessor& p) : CarouselPage (p, noiseHeader(), noiseCarousel (p))
{
    // One index ties box, attachment and parameter together: k = 0 takes entry 2, the vinyl
    // choices, and k = 7 takes entry 9, the weather choices. Inserting an ID ahead of the variants
    // would bind the boxes to the wrong parameters.
    for (size_t k = 0; k < comboBoxes.size(); ++k)
    {
        auto& box = *comboBoxes[k];
        addDependent (box);
        box.setHelpText ("Selects the noise type.");
        // Category k's variants are the list's entry after the bypass and the category.
        initializeSingleCombobox (p.apvts.getParameter (noiseParameterIds[(int) k + 2]), box, comboBoxLAF,
                                  familyAttachments[k]);
    }
}

NoisePage::~NoisePage()
{
    // Runs a second time here when a derived page is destroyed, because the derived destructors
    // call it first, while their own sliders still exist.
    releaseControls();
    // Detaches the shared look from the boxes before either is destroyed.
    for (auto* box : comboBoxes)
        box->setLookAndFeel (nullptr);
}

void NoisePage::initializeSingleCombobox (juce::RangedAudioParameter* parameter, juce::ComboBox& box,
                                          juce::LookAndFeel& look,
                                          std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&look);
    // Without a parameter the box stays a child of the page, but empty and unattached.
    if (parameter == nullptr)
        return;
    // Item IDs start at 1 because JUCE reserves 0 for no selection. The items must be in place
    // before attaching, since the attachment selects by position among the items it finds.
    box.addItemList (parameter->getAllValueStrings(), 1);
    Utility::attachComboBox (attachment, parameter->getParameterID(), box, processor.apvts);
}

// Hides the whole row before showing one, so two boxes are never visible at the same spot. A
// missing choice parameter counts as category 0.
void NoisePage::refreshFamilyChoice()
{
    const auto k = choice != nullptr ? choice->getIndex() : 0;
    // Stored even when no box matches the index, so followCategory does not repeat the refresh on
    // each tick.
    currentNoiseType = k;
    for (auto* box : comboBoxes)
        box->setVisible (false);
    if (juce::isPositiveAndBelow (k, numFamilies))
        comboBoxes[(size_t) k]->setVisible (true);
}

void NoisePage::followCategory()
{
    if (choice != nullptr && choice->getIndex() != currentNoiseType)
        refreshFamilyChoice();
}

// Places the boxes from the carousel's bounds, so the carousel must already be laid out. With s =
// 2 and a carousel bottom at 200, they start at 210 and are 70 high. They can share one rectangle
// because one at most is shown.
void NoisePage::layoutPage (juce::Rectangle<int>, float s)
{
    const auto c = carousel.getBounds();
    const juce::Rectangle<int> box { c.getX(), (int) ((float) c.getBottom() + 5.0f * s), c.getWidth(), (int) (35.0f * s) };
    for (auto* combo : comboBoxes)
        combo->setBounds (box);
}

//==============================================================================
SimpleTab_1::SimpleTab_1 (ZUVBasePluginAudioProcessor& p, bool) : NoisePage (p)
{
    levelSlider.setName ("LEVEL");
    addKnob (levelSlider, levelSliderLAF);
    levelSliderLAF.thumbColour = pageThumbColour;
    levelSliderLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (levelSliderLAF);

    Utility::attachSliders (levelAttachment, NoiseIDs::level, levelSlider, p.apvts);
    // The same IDs serve as reset list and as listening list, so a change to any noise parameter
    // concerns the page, not just the category.
    finishSetUp (parametersOf (p.apvts, noiseParameterIds), noiseParameterIds);

    levelSlider.setHelpText ("Adjusts the level of the noise signal.");
    // Needed at the end of construction because the base added the eight boxes visible, one on top
    // of the other.
    refreshFamilyChoice();
}

SimpleTab_1::~SimpleTab_1() { releaseControls(); }

void SimpleTab_1::layoutPage (juce::Rectangle<int> area, float s)
{
    // The override replaces the base version, so the variant boxes get bounds only through this
    // explicit call.
    NoisePage::layoutPage (area, s);
    levelSlider.setBounds (place (20, 249, 116, 186));
}

void SimpleTab_1::tick (float masterLevel)
{
    levelSliderLAF.masterLevel = masterLevel;
    followCategory();
}

void SimpleTab_1::applyTheme (bool dark) { levelSliderLAF.setDarkUI (dark); }

//==============================================================================
AdvancedTab_1::AdvancedTab_1 (ZUVBasePluginAudioProcessor& p, bool) : NoisePage (p)
{
    levelSlider.setName ("LEVEL");
    followSlider.setName ("FOLLOW");
    duckSlider.setName ("DUCK");
    ageSlider.setName ("AGE");
    addKnob (levelSlider, levelSliderLAF);
    // Three knobs share one look, so its thumb colour, master level and theme are set once for the
    // group.
    for (auto* knob : { &followSlider, &duckSlider, &ageSlider })
        addKnob (*knob, smallSliderLAF);

    levelSliderLAF.thumbColour = pageThumbColour;
    smallSliderLAF.thumbColour = pageThumbColour;
    levelSliderLAF.masterLevel = currentMasterLevel();
    smallSliderLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (levelSliderLAF);
    EffectPage::settleLevel (smallSliderLAF);

    Utility::attachSliders (levelAttachment, NoiseIDs::level, levelSlider, p.apvts);
    Utility::attachSliders (followAttachment, NoiseIDs::follow, followSlider, p.apvts);
    Utility::attachSliders (duckAttachment, NoiseIDs::duck, duckSlider, p.apvts);
    Utility::attachSliders (ageAttachment, NoiseIDs::age, ageSlider, p.apvts);
    finishSetUp (parametersOf (p.apvts, noiseParameterIds), noiseParameterIds);

    levelSlider.setHelpText ("Adjusts the level of the noise signal.");
    followSlider.setHelpText (
        "Adjusts the way the noise follows the signal: The louder the signal, the louder the noise.");
    duckSlider.setHelpText (
        "Controls the ducking of the noise signal: Reduces the noise on peaks and raises it after to the base level.");
    ageSlider.setHelpText ("Adjusts the 'age' feel of the noise signal.");
    refreshFamilyChoice();
}

AdvancedTab_1::~AdvancedTab_1() { releaseControls(); }

void AdvancedTab_1::layoutPage (juce::Rectangle<int> area, float s)
{
    NoisePage::layoutPage (area, s);
    levelSlider.setBounds (place (36, 225, 82, 111));
    const auto row = place (15, 305, 126, 100);
    // The row is split by integer division, and trimming the same half off the left gives any odd
    // pixel to the duck knob: 95 pixels become 47 and 48, without gap or overlap.
    followSlider.setBounds (row.withWidth (row.getWidth() / 2));
    duckSlider.setBounds (row.withTrimmedLeft (row.getWidth() / 2));
    ageSlider.setBounds (place (47, 360, 63, 100));
}

void AdvancedTab_1::tick (float masterLevel)
{
    levelSliderLAF.masterLevel = masterLevel;
    smallSliderLAF.masterLevel = masterLevel;
    // Also brings the box back in line after a reset, since this page does not override
    // resetAnswered as the simple one does.
    followCategory();
}

void AdvancedTab_1::applyTheme (bool dark)
{
    levelSliderLAF.setDarkUI (dark);
    smallSliderLAF.setDarkUI (dark);
}
