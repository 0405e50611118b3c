/*
 * Builds the simple and the advanced saturation page, both with a model carousel on top. The
 * advanced page can tie its output knob to the drive: while the auto gain switch is on, each drive
 * change goes through sliderValueChanged() to followDrive(), which asks SaturationAutoGain for a
 * level and writes it to the output slider as a complete host gesture. The output knob is open to
 * the user only while both auto gain and bypass are off, a rule that bypassChanged() and
 * pageButtonClicked() keep together. Ticks carry the master level into the looks, except the one
 * for mix.
 */
#include "gui/tabs/SaturationPages.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "dsp/Distortion.h"

#include <cmath>

namespace
{
const juce::Colour pageThumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
const juce::Colour saturationAccent { 0xffff9c6c };

// The two pages share everything but the undo flag: the simple page passes true, the advanced page
// false.
EffectPage::Header saturationHeader (bool newUndoStepPerClick)
{
    EffectPage::Header header;
    header.titleResource = "saturation_label_svg";
    header.titleLeft = 32;
    header.titleWidth = 95;
    header.bypassParameterID = DistortionIDs::paramBypass;
    header.resetMessage = "Are you sure you want to reset all\nSaturation parameters to their default values?";
    header.newUndoStepPerClick = newUndoStepPerClick;
    return header;
}

// typeWord lands in the middle of both help texts, which is why the two pages can differ in its
// capital letter.
CarouselPage::Carousel modelCarousel (ZUVBasePluginAudioProcessor& p, const juce::String& typeWord)
{
    return { { "Tape_svg", "Soft_Clipper_svg", "Tube_svg", "Fuzz_svg", "Diode_svg" },
             EffectPage::choiceOf (p.apvts, DistortionIDs::paramDistortionModel),
             saturationAccent,
             "Navigates to the previous " + typeWord + " type.",
             "Navigates to the " + typeWord + " type." };
}
const juce::StringArray saturationParameterIds { DistortionIDs::paramDistortionModel, DistortionIDs::paramBypass,
                                                 DistortionIDs::linkParam,            DistortionIDs::paramDrive,
                                                 DistortionIDs::paramTone,            DistortionIDs::paramOutput,
                                                 DistortionIDs::paramMix };
} // namespace

// Scales the drive so that 24 dB gives -10 for model 0 and -15 for the others, then drops the
// fraction towards zero. At 12 dB model 0 gives -5, while the others compute 7.5 and give -7. The
// drive is not clamped, so staying within 0 to 24 is up to the caller.
float SaturationAutoGain::outputFor (int modelIndex, float driveDecibels) noexcept
{
    // A NaN or infinite drive would otherwise carry through to the output parameter; 0 dB leaves
    // the level neutral.
    if (! std::isfinite (driveDecibels))
        return 0.0f;
    const auto k = modelIndex == 0 ? 10.0f : 15.0f;
    // Small drives come out as -0.0, which compares equal to 0.0, so followDrive() sees no change
    // when the output already stands at 0.
    return -std::trunc (driveDecibels * k / 24.0f);
}

//==============================================================================
SimpleTab_3::SimpleTab_3 (ZUVBasePluginAudioProcessor& p, bool)
    : CarouselPage (p, saturationHeader (true), modelCarousel (p, "Saturation"))
{
    driveSlider.setName ("DRIVE");
    addKnob (driveSlider, driveSliderLAF);
    driveSliderLAF.thumbColour = pageThumbColour;
    driveSliderLAF.valueSuffix = "dB";
    // Set before settleLevel(), which is given the look with its level in place.
    driveSliderLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (driveSliderLAF);

    Utility::attachSliders (driveAttachment, DistortionIDs::paramDrive, driveSlider, p.apvts);
    finishSetUp (parametersOf (p.apvts, saturationParameterIds), { DistortionIDs::paramDistortionModel });

    driveSlider.setHelpText ("Controls the amount of Saturation.");
}

SimpleTab_3::~SimpleTab_3() { releaseControls(); }

void SimpleTab_3::layoutPage (juce::Rectangle<int>, float) { driveSlider.setBounds (place (20, 234, 116, 186)); }

void SimpleTab_3::tick (float masterLevel)
{
    driveSliderLAF.masterLevel = masterLevel;
}

void SimpleTab_3::applyTheme (bool dark) { driveSliderLAF.setDarkUI (dark); }

//==============================================================================
AdvancedTab_3::AdvancedTab_3 (ZUVBasePluginAudioProcessor& p, bool)
    : CarouselPage (p, saturationHeader (false), modelCarousel (p, "saturation"))
{
    auto* low = p.apvts.getParameter (DistortionIDs::lowFreqCutoff);
    auto* high = p.apvts.getParameter (DistortionIDs::highFreqCutoff);
    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    // The range slider is bound only if both cutoff parameters exist, because the attachment takes
    // references to the two of them.
    if (low != nullptr && high != nullptr)
        rangeAttachment = std::make_unique<TwoValueSliderAttachment> (rangeSlider, *low, *high);

    driveSlider.setName ("DRIVE");
    mixSlider.setName ("MIX");
    toneSlider.setName ("TONE");
    outputSlider.setName ("OUTPUT");
    // All four knobs start with the shared look and this page as listener; the destructor has to
    // remove the same four.
    for (auto* knob : { &driveSlider, &mixSlider, &outputSlider, &toneSlider })
    {
        addKnob (*knob, mainKnobLAF);
        knob->addListener (this);
    }
    // Mix and tone swap the shared look for their own after the loop. The suffix and the -24 to 24
    // display range set on mainKnobLAF below are therefore meant for drive and output only.
    mixSlider.setLookAndFeel (&mixLAF);
    toneSlider.setLookAndFeel (&toneLAF);
    toneLAF.valueSuffix = "dB";
    mainKnobLAF.valueSuffix = "dB";
    mainKnobLAF.displayRangeLow = -24.0f;
    mainKnobLAF.displayRangeHigh = 24.0f;
    addSlider (rangeSlider, rangeLAF);

    addPageButton (autoGainButton, &autoGainLAF);
    leftLinkLine = artwork->getDrawable ("distMakeupLeftLine_svg");
    rightLinkLine = artwork->getDrawable ("distMakeupRightLine_svg");
    // Either drawing may be null, and the page then works without it. The lines are decoration, so
    // neither they nor their children take mouse clicks.
    for (auto* line : { leftLinkLine.get(), rightLinkLine.get() })
        if (line != nullptr)
        {
            line->setInterceptsMouseClicks (false, false);
            addAndMakeVisible (*line);
        }
    // The switch sits between the drive and output knobs and must stay clickable over them.
    autoGainButton.toFront (false);

    mainKnobLAF.thumbColour = pageThumbColour;
    toneLAF.thumbColour = pageThumbColour;
    // The mix is a proportion of this module alone: the master level never scales it.
    mixLAF.masterLevel = 1.0f;
    mainKnobLAF.masterLevel = currentMasterLevel();
    toneLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (mainKnobLAF);
    EffectPage::settleLevel (toneLAF);
    EffectPage::settleLevel (mixLAF);

    Utility::attachSliders (driveAttachment, DistortionIDs::paramDrive, driveSlider, p.apvts);
    Utility::attachSliders (outputAttachment, DistortionIDs::paramOutput, outputSlider, p.apvts);
    Utility::attachSliders (mixAttachment, DistortionIDs::paramMix, mixSlider, p.apvts);
    Utility::attachSliders (toneAttachment, DistortionIDs::paramTone, toneSlider, p.apvts);
    finishSetUp (parametersOf (p.apvts, saturationParameterIds), { DistortionIDs::paramDistortionModel });
    // The switch gets its stored state only after the drive has its value. Until then it reads as
    // off, so loading the drive does not set off followDrive() and overwrite the stored output.
    Utility::attachButtons (autoGainAttachment, DistortionIDs::linkParam, autoGainButton, p.apvts);

    driveSlider.setHelpText ("Controls the amount of saturation.");
    outputSlider.setHelpText ("Adjusts the final output level after distortion.");
    mixSlider.setHelpText ("Blends between the distorted and clean signal.");
    toneSlider.setHelpText ("Adjusts the tone of the signal making it brighter or darker.");
    rangeSlider.setHelpText ("Controls the frequencies being affected by the saturation.");
    autoGainButton.setHelpText ("Automatically adjusts output level to match input level changes");
}

AdvancedTab_3::~AdvancedTab_3()
{
    releaseControls();
    // The sliders are members of this page and outlive this destructor body, so the page takes
    // itself off their listener lists before its own parts go.
    for (auto* knob : { &driveSlider, &mixSlider, &outputSlider, &toneSlider })
        knob->removeListener (this);
    autoGainAttachment.reset();
    rangeAttachment.reset();
}

// Moves the output to the level that belongs to the current model and drive. It does not check the
// switch itself: both callers do so first. Without a choice parameter it falls back to model 0.
void AdvancedTab_3::followDrive()
{
    const auto model = choice != nullptr ? choice->getIndex() : 0;
    const auto target = (double) SaturationAutoGain::outputFor (model, (float) driveSlider.getValue());
    // Targets are whole decibels, so small drive moves often change nothing: with model 0, 12.0
    // and 12.5 dB both give -5. Returning here spares the host empty gestures.
    if (outputSlider.getValue() == target)
        return;

    // One complete gesture, so hosts record the follow as an edit of its own.
    auto* output = processor.apvts.getParameter (DistortionIDs::paramOutput);
    if (output != nullptr)
        output->beginChangeGesture();
    // The notification must be synchronous so that the parameter is written between the begin and
    // end of the gesture. It also calls this page's sliderValueChanged(), which ignores the output
    // slider, so there is no recursion.
    outputSlider.setValue (target, juce::sendNotificationSync);
    if (output != nullptr)
        output->endChangeGesture();
}

void AdvancedTab_3::bypassChanged (bool bypassed)
{
    // Leaving bypass must not unlock the output while auto gain still drives it, so both states
    // are checked.
    outputSlider.setEnabled (! bypassed && ! autoGainButton.getToggleState());
}

void AdvancedTab_3::pageButtonClicked (juce::Button* button)
{
    // The base handles its own buttons first; the rest concerns the auto gain switch alone.
    CarouselPage::pageButtonClicked (button);
    if (button != &autoGainButton)
        return;

    if (autoGainButton.getToggleState())
    {
        // Applies the level at once, without waiting for the next drive move. Switching off later
        // does not bring the former output back: after a drive of 24 dB on model 1 the knob stays
        // at -15 and merely becomes editable.
        followDrive();
        outputSlider.setEnabled (false);
    }
    else
    {
        outputSlider.setEnabled (! bypassButton.getToggleState());
    }
}

void AdvancedTab_3::sliderValueChanged (juce::Slider* slider)
{
    // The page listens to all four knobs, but only the drive leads the output, and only with the
    // switch on.
    if (slider == &driveSlider && autoGainButton.getToggleState())
        followDrive();
}

void AdvancedTab_3::layoutPage (juce::Rectangle<int>, float)
{
    autoGainButton.setBounds (place (69, 285, 21, 21));
    // The lines are scaled by a transform fitted to their box instead of by bounds. An empty box,
    // as on a page without a size, offers nothing to fit, so the transform is left as it was.
    if (leftLinkLine != nullptr)
        if (const auto box = place (38, 286, 26, 10).toFloat(); ! box.isEmpty())
            leftLinkLine->setTransformToFit (box, juce::RectanglePlacement::centred);
    if (rightLinkLine != nullptr)
        if (const auto box = place (94, 286, 26, 10).toFloat(); ! box.isEmpty())
            rightLinkLine->setTransformToFit (box, juce::RectanglePlacement::centred);

    driveSlider.setBounds (place (0, 200, 82, 111));
    outputSlider.setBounds (place (75, 200, 82, 111));
    const auto row = place (15, 310, 126, 100);
    // Integer halves: at an odd width of 127 mix gets 63 and tone the remaining 64.
    mixSlider.setBounds (row.withWidth (row.getWidth() / 2));
    toneSlider.setBounds (row.withTrimmedLeft (row.getWidth() / 2));
    rangeSlider.setBounds (place (16, 391, 124, 45));
}

void AdvancedTab_3::tick (float masterLevel)
{
    // mixLAF is left out on purpose, so the fixed level of 1 from the constructor stays in force.
    rangeLAF.masterLevel = masterLevel;
    mainKnobLAF.masterLevel = masterLevel;
    toneLAF.masterLevel = masterLevel;
}

void AdvancedTab_3::applyTheme (bool dark)
{
    // One call covers drive and output, which share this look; mix and tone need their own calls
    // below.
    mainKnobLAF.setDarkUI (dark);
    autoGainLAF.darkUI = dark;
    rangeLAF.applyPalette (dark);
    toneLAF.setDarkUI (dark);
    mixLAF.setDarkUI (dark);
}
