/*
 * Builds the two modulation pages on one shared parameter list. The constructors create the
 * controls, attach them to parameters and then call finishSetUp; the destructors start with
 * releaseControls while those controls still exist. The advanced page stacks a free and a
 * tempo-synced pad in each of two bands and shows one of each pair, following the sync button. Its
 * tick polls tempo, play state, the stereo flag and the flux flags from the processor and pushes
 * them into the pads' curves, so the drawing follows the engine without callbacks from it.
 */
#include "gui/tabs/ModulationPages.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "dsp/WobbleProcessor.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"

namespace
{
// Alpha 0xe6 is 230 of 255, so the thumb is about 90 percent opaque.
const juce::Colour pageThumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
const juce::String resetQuestion { "Are you sure you want to reset all Modulation\nparameters to their default values?" };

// Both pages take their header from here, so title, bypass parameter and reset question cannot
// differ between them.
EffectPage::Header modulationHeader()
{
    EffectPage::Header header;
    header.titleResource = "modulation_text_svg";
    header.titleLeft = 32;
    header.titleWidth = 95;
    header.bypassParameterID = WobbleProcessorIDs::bypass;
    header.resetMessage = resetQuestion;
    return header;
}

// Curve colours: the rgb of each pad, drawn at the curve's own alpha.
juce::Colour curveColour (juce::uint32 rgb) { return juce::Colour (0xe6000000u | (rgb & 0x00ffffffu)); }

// Paired by position with the beat lengths below, so an entry added or moved here needs the same
// change there; both lists have 14 entries.
const juce::StringArray wowIntervalLabels { "8/1", "6/1", "8/1T", "4/1", "3/1", "4/1T", "2/1",
                                            "3/2", "2/1T", "1/1", "3/4", "2/3", "1/2", "1/2T" };
// Lengths in quarter notes. "4/1" at index 3 is 16 beats, which lasts 8 seconds at 120 BPM, and a
// T entry is two thirds of the plain one: "8/1T" is 32 * 2 / 3 = 21.333.
const std::vector<double> wowIntervalBeats { 32, 24, 21.333, 16, 12, 10.667, 8, 6, 5.333, 4, 3, 2.667, 2, 1.333 };
const juce::StringArray flutterIntervalLabels { "1/4D", "1/4", "1/8D", "1/4T", "1/8", "1/16D",
                                                "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/32T" };
// Same pairing by position, with 12 entries in each list. A D entry is one and a half times the
// plain length: "1/8D" is 0.5 * 1.5 = 0.75 beats.
const std::vector<double> flutterIntervalBeats { 1.5,   1,   0.75,      0.6666667, 0.5,   0.375,
                                                 0.3333333, 0.25, 0.1875, 0.1666667, 0.125, 0.0833333 };
// Both pages hand this whole list to finishSetUp, so the simple page also covers parameters it has
// no control for, such as flux and width. A new modulation parameter has to be added here by hand.
const juce::StringArray wobbleParameterIds { WobbleProcessorIDs::bypass,       WobbleProcessorIDs::combinedLevels,
                                             WobbleProcessorIDs::flutterRate,  WobbleProcessorIDs::flutterDepth,
                                             WobbleProcessorIDs::syncToHost,   WobbleProcessorIDs::flutterInterval,
                                             WobbleProcessorIDs::wowRate,      WobbleProcessorIDs::wowDepth,
                                             WobbleProcessorIDs::wowInterval,  WobbleProcessorIDs::flux,
                                             WobbleProcessorIDs::stereo,       WobbleProcessorIDs::width,
                                             WobbleProcessorIDs::choices };

// The modulation engine whose play state, flux dips and stereo flag the curves show.
WobbleProcessor& wobbleOf (ZUVBasePluginAudioProcessor& p)
{
#if QUILLMOOR_MAIN_PLUGIN
    // Which member holds the engine is settled at compile time. The result is a reference into the
    // processor, so it is valid only as long as the processor is.
    return p.wobbleChoice.dsp;
#else
    return p.effect;
#endif
}

const juce::String padBackground { "rate_depth_rectangle_background_svg" };
} // namespace

//==============================================================================
SimpleTab_2::SimpleTab_2 (ZUVBasePluginAudioProcessor& p, bool)
    : CarouselPage (p, modulationHeader(),
                    { { "turntable_svg", "waped_LP_svg", "Off_center_svg", "Reel_to_Reel_svg", "Worn_Casette_svg",
                        "Microcasette_svg", "VHS_Camcorder_svg" },
                      EffectPage::choiceOf (p.apvts, WobbleProcessorIDs::choices),
                      juce::Colour (0xfff3584c),
                      "Navigates to the previous Modulation type.",
                      "Navigates to the Modulation type." })
{
    levelSlider.setName ("LEVEL");
    addKnob (levelSlider, levelSliderLAF);
    levelSliderLAF.thumbColour = pageThumbColour;
    // Seeds the level from its current value before the look is settled, since tick has not
    // delivered one yet.
    levelSliderLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (levelSliderLAF);

    Utility::attachSliders (levelAttachment, WobbleProcessorIDs::combinedLevels, levelSlider, p.apvts);
    finishSetUp (parametersOf (p.apvts, wobbleParameterIds), { WobbleProcessorIDs::choices });

    levelSlider.setHelpText ("Sets the combined wow and flutter levels depending on the selected Modulation type.");
}

// Has to happen in this destructor: the slider and its look are members of this class and are
// already gone when the base class destructor runs.
SimpleTab_2::~SimpleTab_2() { releaseControls(); }

void SimpleTab_2::layoutPage (juce::Rectangle<int>, float) { levelSlider.setBounds (place (20, 234, 116, 186)); }

void SimpleTab_2::tick (float masterLevel)
{
    levelSliderLAF.masterLevel = masterLevel;
}

void SimpleTab_2::applyTheme (bool dark) { levelSliderLAF.setDarkUI (dark); }

//==============================================================================
AdvancedTab_2::AdvancedTab_2 (ZUVBasePluginAudioProcessor& p, bool)
    : EffectPage (p, modulationHeader()),
      flutterPad (p, { WobbleProcessorIDs::flutterRate, WobbleProcessorIDs::flutterDepth }, padBackground, false, {}, {}),
      wowPad (p, { WobbleProcessorIDs::wowRate, WobbleProcessorIDs::wowDepth }, padBackground, false, {}, {}),
      wowSyncedPad (p, { WobbleProcessorIDs::wowInterval, WobbleProcessorIDs::wowDepth }, padBackground, true,
                    wowIntervalLabels, wowIntervalBeats),
      flutterSyncedPad (p, { WobbleProcessorIDs::flutterInterval, WobbleProcessorIDs::flutterDepth }, padBackground,
                        true, flutterIntervalLabels, flutterIntervalBeats)
{
    labelFont = juce::FontOptions (typefaces->baiJamjureeBold).withPointHeight (9.0f).withKerningFactor (0.08f);
    // The label spans the full page width from 375 to 420 and so overlaps the width slider and the
    // stereo button; it is there to be read and takes no clicks.
    widthLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (widthLabel);

    stereoButton.setName ("STEREO");
    syncButton.setName ("SYNC");
    addPageButton (stereoButton, &stereoLAF);
    addPageButton (syncButton, &syncLAF);

    fluxSlider.setName ("STICK");
    widthSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    fluxSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    addSlider (widthSlider, widthLAF);
    addSlider (fluxSlider, fluxLAF);
    // A rotary drag needs 500 pixels to cover the full range, twice JUCE's default, which makes
    // fine settings easier.
    widthSlider.setMouseDragSensitivity (500);
    fluxSlider.setMouseDragSensitivity (500);
    widthSlider.addListener (this);

    Utility::attachButtons (stereoAttachment, WobbleProcessorIDs::stereo, stereoButton, p.apvts);
    Utility::attachButtons (syncAttachment, WobbleProcessorIDs::syncToHost, syncButton, p.apvts);
    Utility::attachSliders (fluxAttachment, WobbleProcessorIDs::flux, fluxSlider, p.apvts);
    Utility::attachSliders (widthAttachment, WobbleProcessorIDs::width, widthSlider, p.apvts);

    struct PadStyle
    {
        RectangleWithDragThumbs* pad;
        juce::uint32 rgb;
        bool synced, flutter;
    };
    for (const auto& style : { PadStyle { &flutterSyncedPad, 0xf06b1f, true, true },
                               PadStyle { &flutterPad, 0xf3584c, false, true },
                               PadStyle { &wowSyncedPad, 0x83d283, true, false },
                               PadStyle { &wowPad, juce::Colours::aquamarine.getARGB(), false, false } })
    {
        auto& pad = *style.pad;
        // Added hidden because the two pads of a band share the same bounds; showPadsForSync at
        // the end of the constructor reveals one of each pair.
        addChildComponent (pad);
        addDependent (pad);
        pad.stackCurves = true;
        pad.curvesFollowTempo = style.synced;
        // Used here as an expression, so the macro must be defined as a number. An undefined name
        // would count as 0 in the #if above but does not compile here.
        pad.followMasterLevel = QUILLMOOR_MAIN_PLUGIN != 0;
        for (auto& curve : pad.curves)
        {
            // The table's alpha is dropped: 0xf3584c becomes 0xe6f3584c, and aquamarine's own 0xff
            // alpha is likewise replaced by 0xe6.
            curve->colour = curveColour (style.rgb);
            if (style.flutter)
                curve->maxCyclesShown = 2.0f;
        }
        for (auto& thumb : pad.thumbs)
            thumb->setHelpText ("Vertical movement controls depth. Horizontal movement controls rate.");
    }

    finishSetUp (parametersOf (p.apvts, wobbleParameterIds), { WobbleProcessorIDs::choices });

    syncButton.setHelpText ("Sets the Rate of Wow and Flutter in Milliseconds or Time Intervals.");
    fluxSlider.setHelpText ("Controls the amount of random variations applied to the signal.");
    widthSlider.setHelpText ("Controls the amount of stereo width applied to the signal.");

    // These calls read the toggle states, so they come after the attachments have set the buttons
    // from their parameters.
    showPadsForSync();
    updateWidthEnabled();
    // Called by hand because the slider notifies its listeners only when its value changes; if the
    // attachment found the value already in place, the curves would have no spread yet.
    sliderValueChanged (&widthSlider);
    widthLabel.setJustificationType (juce::Justification::centred);
}

AdvancedTab_2::~AdvancedTab_2()
{
    releaseControls();
    widthSlider.removeListener (this);
}

// Switches visibility and nothing else. The two pads of a pair share their depth parameter but
// have separate rate and interval parameters, so switching sync keeps the depth while each mode
// keeps its own rate.
void AdvancedTab_2::showPadsForSync()
{
    const auto synced = syncButton.getToggleState();
    flutterSyncedPad.setVisible (synced);
    wowSyncedPad.setVisible (synced);
    flutterPad.setVisible (! synced);
    wowPad.setVisible (! synced);
}

// Width is usable only with the module active and stereo on; bypassed with stereo on still
// disables it. The label is a separate component, so its colour has to be refreshed along with the
// slider.
void AdvancedTab_2::updateWidthEnabled()
{
    widthSlider.setEnabled (! bypassButton.getToggleState() && stereoButton.getToggleState());
    updateLabelColour();
}

// Alpha 0x80 is about half. In JUCE isEnabled is also false when a parent is disabled, so the
// label can be dimmed although the slider's own flag is set.
void AdvancedTab_2::updateLabelColour()
{
    widthLabel.setColour (juce::Label::textColourId,
                          widthSlider.isEnabled() ? labelColour : labelColour.withAlpha ((juce::uint8) 0x80));
}

// Ignores the argument and reads the bypass button again, so the button must already show the new
// state when this is called.
void AdvancedTab_2::bypassChanged (bool) { updateWidthEnabled(); }

void AdvancedTab_2::pageButtonClicked (juce::Button* button)
{
    if (button == &syncButton)
        showPadsForSync();
    else if (button == &stereoButton)
        updateWidthEnabled();
}

// Turns the percentage into a fraction, so 50 becomes 0.5. Both wow pads are written, the hidden
// one too, so a change of sync needs no recalculation.
void AdvancedTab_2::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &widthSlider)
        return;
    const auto spread = (float) widthSlider.getValue() / 100.0f;
    for (auto* pad : { &wowPad, &wowSyncedPad })
        for (auto& curve : pad->curves)
            curve->secondCurveShift = spread;
}

void AdvancedTab_2::layoutPage (juce::Rectangle<int> area, float s)
{
    const auto upper = bandBounds (area, s);
    const auto lower = bandBounds (area, s, 260);
    // The free and synced pads of a band get identical bounds, so switching sync leaves the layout
    // unchanged.
    flutterPad.setBounds (upper);
    flutterSyncedPad.setBounds (upper);
    wowPad.setBounds (lower);
    wowSyncedPad.setBounds (lower);
    for (auto* pad : { &flutterPad, &flutterSyncedPad, &wowPad, &wowSyncedPad })
        for (auto& curve : pad->curves)
            curve->margin = (int) (35.0f * s);

    syncButton.setBounds (place (6, 185, 143, 80));
    fluxSlider.setBounds (place (16, 220, 124, 45));
    widthSlider.setBounds (place (32, 391, 116, 45));
    FontHelpers::setPointHeight (labelFont, 9.0f * s);
    widthLabel.setFont (labelFont);
    // Dividing by s turns the area's width back into the unscaled units that place is given
    // elsewhere: 320 pixels at a scale of 2 are 160 units.
    widthLabel.setBounds (place (0, 375, (int) ((float) area.getWidth() / s), 45));
    stereoButton.setBounds (place (5, 403, 22, 16));
}

void AdvancedTab_2::tick (float masterLevel)
{
    // JUCE reports -1 when no thumb is held and 0 for a single thumb, hence the comparison with
    // zero. The label shows the value during a drag and its name otherwise.
    const auto dragging = widthSlider.getThumbBeingDragged() >= 0;
    widthLabel.setText (dragging ? Readout::text (widthSlider.getValue(), masterLevel, "%")
                                 : juce::String ("WIDTH"),
                        juce::dontSendNotification);

    widthLAF.masterLevel = masterLevel;
    fluxLAF.masterLevel = masterLevel;

    auto& wobble = wobbleOf (processor);
    const auto tempo = processor.bpm.load (std::memory_order_relaxed);
    // The synced pads depend on tempo as well as on their sliders, so a tempo change has to
    // trigger their update too. Null stands for no particular slider. The exact comparison is fine
    // because lastTempo is a plain copy of the previous reading.
    if (tempo != lastTempo)
    {
        lastTempo = tempo;
        wowSyncedPad.sliderValueChanged (nullptr);
        flutterSyncedPad.sliderValueChanged (nullptr);
    }

    // Relaxed loads suffice because the flags are used independently and only for drawing; one
    // tick may mix older and newer values, and the next reads them again.
    const auto running = wobble.hostIsPlaying.load (std::memory_order_relaxed);
    const auto wowStereo = wobble.wowStereo.load (std::memory_order_relaxed);
    const auto wowSlow = wobble.wowFluxEventActive.load (std::memory_order_relaxed);
    const auto flutterSlow = wobble.flutterFluxEventActive.load (std::memory_order_relaxed);

    const auto drive = [running] (FlutterAndWowLineComponent& curve, bool slow) {
        curve.slowMotion = slow;
        curve.isAnimating = running;
        curve.updatePhaseStep();
        // A stopped host or a bypassed module (disabled) leaves the curve standing; a flux
        // dip lets it crawl.
        const auto factor = slow ? 0.08f : 1.0f;
        // Sixty steps add up to rate full turns. A rate of 2 gives 2 * pi * 2 / 60 = 0.209 radians
        // a step, or about 0.0168 during a dip. Set after updatePhaseStep and before
        // resumeIfMoving, so that this value is in place when the curve is asked to resume.
        curve.phaseIncrement = running && curve.isEnabled()
                                   ? juce::MathConstants<float>::twoPi * factor * curve.rate / 60.0f
                                   : 0.0f;
        curve.resumeIfMoving();
    };
    for (auto* pad : { &wowPad, &wowSyncedPad })
        for (auto& curve : pad->curves)
        {
            // Repaints on a change only: a curve that stands still would otherwise not show the
            // new flag, and an unconditional repaint would redraw it on every tick.
            if (curve->showSecondCurve != wowStereo)
            {
                curve->showSecondCurve = wowStereo;
                curve->repaint();
            }
            drive (*curve, wowSlow);
        }
    for (auto* pad : { &flutterPad, &flutterSyncedPad })
        for (auto& curve : pad->curves)
            drive (*curve, flutterSlow);
}

void AdvancedTab_2::applyTheme (bool dark)
{
    // Kept as a member without the dimming, so that updateLabelColour can derive the right shade
    // when the enabled state changes later.
    labelColour = juce::Colour (dark ? 0xff8897a6 : 0xff373e45);
    updateLabelColour();
    widthLAF.applyPalette (dark);
    fluxLAF.applyPalette (dark);
    syncLAF.installPalette (dark);
    stereoLAF.installPalette (dark);
}
