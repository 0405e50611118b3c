/*
 * Builds the page for the resampling effect and keeps its picture in step with the running
 * processor. The constructor dresses the controls, binds them to parameters in the processor's
 * value tree and hands the parameter list to the page base. After that, tick() pulls the live
 * state out of the effect through atomics, turns it into picture amounts with amountsFor() and
 * passes the master level to the knob and range looks. Edits travel the other way through the
 * attachments, so tick() writes no parameter.
 */
#include "gui/tabs/ResamplingPage.h"

#include "core/UtilityFunctions.h"
#include "gui/tabs/PageModules.h"

namespace
{
// One id for each value the page edits, passed to finishSetUp() in this order. The two cutoffs are
// separate parameters although a single two-thumb slider edits both.
const juce::StringArray resamplingParameterIds { ResamplingIDs::bypass,    ResamplingIDs::mode,
                                                 ResamplingIDs::downsample, ResamplingIDs::bitCrush,
                                                 ResamplingIDs::smooth,    ResamplingIDs::lowCutoff,
                                                 ResamplingIDs::highCutoff };

EffectPage::Header resamplingHeader()
{
    EffectPage::Header header;
    header.titleResource = "crumble_label_svg";
    header.titleLeft = 48;
    header.titleWidth = 62;
    header.bypassParameterID = ResamplingIDs::bypass;
    header.resetMessage = "Are you sure you want to reset all\nCrumble parameters to their default values?";
    header.newUndoStepPerClick = false;
    return header;
}
} // namespace

SimpleTab_6::Amounts SimpleTab_6::amountsFor (float degradeRatio, float crushRatio) noexcept
{
    // A NaN would pass through jlimit, because its comparisons with both limits are false, so
    // values that are not finite become 0 first. Ratios above 1 turn negative here and also end at
    // 0.
    const auto clamp = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };
    return { clamp (0.9f - 0.9f * degradeRatio), clamp (1.2f - 1.2f * crushRatio) };
}

SimpleTab_6::SimpleTab_6 (ZUVBasePluginAudioProcessor& p, bool) : EffectPage (p, resamplingHeader())
{
    smoothSlider.setName ("SMOOTH");
    degradeSlider.setName ("DEGRADE");
    crushSlider.setName ("CRUSH");
    modeButton.setName ("TYPE");
    modeButton.setClickingTogglesState (true);

    addKnob (smoothSlider, knobLAF);
    // Degrade has a look of its own because fromEnd belongs to the look, not the slider. Set on
    // knobLAF, it would turn the arcs of smooth and crush round as well.
    addKnob (degradeSlider, degradeLAF);
    addKnob (crushSlider, knobLAF);
    // Degrading runs from 0 down to -100: its arc grows from the top of the range.
    degradeLAF.fromEnd = true;

    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    auto* low = p.apvts.getParameter (ResamplingIDs::lowCutoff);
    auto* high = p.apvts.getParameter (ResamplingIDs::highCutoff);
    // The attachment takes both parameters by reference, so it is made only when both exist.
    // Otherwise the slider still appears but edits nothing.
    if (low != nullptr && high != nullptr)
        rangeAttachment = std::make_unique<TwoValueSliderAttachment> (rangeSlider, *low, *high);
    addSlider (rangeSlider, rangeLAF);
    rangeSlider.setMouseDragSensitivity (500);

    addPageButton (modeButton, &modeLAF);

    knobLAF.thumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
    for (auto* look : { &knobLAF, &degradeLAF })
    {
        // The level has to be in the look before settleLevel() is called on it.
        look->masterLevel = currentMasterLevel();
        EffectPage::settleLevel (*look);
    }

    addAndMakeVisible (display);
    addDependent (display);

    Utility::attachSliders (smoothAttachment, ResamplingIDs::smooth, smoothSlider, p.apvts);
    Utility::attachSliders (degradeAttachment, ResamplingIDs::downsample, degradeSlider, p.apvts);
    Utility::attachSliders (crushAttachment, ResamplingIDs::bitCrush, crushSlider, p.apvts);
    // The second list is empty because this page has no type carousel; the carousel pages name
    // their type parameter there.
    finishSetUp (parametersOf (p.apvts, resamplingParameterIds), {});
    Utility::attachButtons (modeAttachment, ResamplingIDs::mode, modeButton, p.apvts);

    degradeSlider.setHelpText ("Controls the Sample Rate amount.");
    crushSlider.setHelpText ("Sets the bitcrush amount.");
    smoothSlider.setHelpText ("Smoothes the resampled and bitcrushed signal, removing some of the harshness.");
    modeButton.setHelpText ("Switch between 'Sampler' and 'Digital' mode. 'Sampler' mode imitates the sound of old "
                            "analog samplers.");
    rangeSlider.setHelpText ("Controls the frequencies being affected by the Crumble processor.");
}

SimpleTab_6::~SimpleTab_6()
{
    releaseControls();
    modeAttachment.reset();
    rangeAttachment.reset();
}

void SimpleTab_6::layoutPage (juce::Rectangle<int>, float)
{
    const auto row = place (15, 203, 126, 100);
    const auto half = (int) ((float) row.getWidth() * 0.5f);
    // Crush takes whatever degrade leaves, so an odd width loses no pixel: 127 splits into 63 and
    // 64.
    degradeSlider.setBounds (row.withWidth (half));
    crushSlider.setBounds (row.withTrimmedLeft (half));
    // Reaches into the lower part of the row above; the knob pictures leave that part empty.
    smoothSlider.setBounds (place (47, 277, 63, 100));
    modeButton.setBounds (place (44, 359, 68, 24));
    rangeSlider.setBounds (place (16, 391, 124, 45));
}

void SimpleTab_6::tick (float masterLevel)
{
    auto* resampling = PageModules::find<ResamplingProcessor> (processor);
    // The picture counts as active only while the effect exists, the host plays and bypass is off.
    // Relaxed loads are enough, since no other data is read on the strength of these flags and
    // factors.
    display.isActive = resampling != nullptr && resampling->hostPlaying.load (std::memory_order_relaxed)
                       && ! bypassButton.getToggleState();
    // Without the effect the amounts keep their earlier values, and isActive is already false.
    if (resampling != nullptr)
    {
        const auto amounts = amountsFor (resampling->effectiveDegradeFactor.load (std::memory_order_relaxed),
                                         resampling->effectiveCrushFactor.load (std::memory_order_relaxed));
        display.amount = amounts.degrade;
        display.crush = amounts.crush;
    }
    // Comes after the writes above, so the picture advances with this tick's state.
    display.advance();

    knobLAF.masterLevel = masterLevel;
    rangeLAF.masterLevel = masterLevel;
    degradeLAF.masterLevel = masterLevel;
}

void SimpleTab_6::applyTheme (bool dark)
{
    knobLAF.setDarkUI (dark);
    rangeLAF.applyPalette (dark);
    degradeLAF.setDarkUI (dark);
    modeLAF.darkUI = dark;
}
