/*
 * Fills the hooks of the shared effect page for the half-time module. A tick drains the
 * processor's display queues, turns the newest output block into one peak for the histogram, and
 * hands tempo, host position and interval to the ramp drawn with it. The same tick refreshes what
 * the looks draw from (master level, interval caption, sweep time), so painting reads stored
 * values and not the processor. The constructor registers controls before binding them to
 * parameters, and the destructor detaches them before the members go.
 */
#include "gui/tabs/HalfTimePage.h"

#include "core/UtilityFunctions.h"
#include "gui/tabs/PageModules.h"

#include <cmath>

namespace
{
const juce::StringArray halfTimeParameterIds { TimeStretchParamIDs::bypass, TimeStretchParamIDs::speed,
                                               TimeStretchParamIDs::interval, TimeStretchParamIDs::reverse,
                                               TimeStretchParamIDs::mix };

EffectPage::Header halfTimeHeader()
{
    EffectPage::Header header;
    header.titleResource = "halftime_label_svg";
    header.titleLeft = 43;
    header.titleWidth = 70;
    header.bypassParameterID = TimeStretchParamIDs::bypass;
    header.resetMessage = "Are you sure you want to reset all Vivuzeri\nparameters to their default values?";
    header.newUndoStepPerClick = false;
    header.bypassName = "BYPASS";
    return header;
}

// Reads the parameter's real value, not its 0..1 form, so a choice arrives as its index: 2 for the
// third entry. An ID the tree does not hold gives the fallback. Relaxed loads are enough because
// the page shows independent values and orders nothing by them.
float rawValue (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float fallback)
{
    if (auto* value = apvts.getRawParameterValue (id))
        return value->load (std::memory_order_relaxed);
    return fallback;
}
} // namespace

const juce::StringArray SimpleTab_5::intervalNames { "1/8", "1/8T", "1/4", "1/2", "1/1", "2/1", "4/1" };

juce::String SimpleTab_5::intervalName (float choiceValue)
{
    // The range is tested before the cast, as converting a NaN or a huge float to int is
    // undefined, and -0.5 would truncate to 0 and pass for "1/8". With seven names, 2.0 gives
    // "1/4", 6.9 still gives "4/1", and 7.0 gives an empty string.
    if (! std::isfinite (choiceValue) || choiceValue < 0.0f || choiceValue >= (float) intervalNames.size())
        return {};
    return intervalNames[(int) choiceValue];
}

float SimpleTab_5::peakOf (const juce::AudioBuffer<float>& block)
{
    // A buffer marked clear is silent by definition, so its samples need no scan. The constructor
    // clears both blocks, which makes a tick before the first pulled block measure 0.
    if (block.hasBeenCleared())
        return 0.0f;
    float peak = 0.0f;
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto range = juce::FloatVectorOperations::findMinAndMax (block.getReadPointer (ch), block.getNumSamples());
        // A non-finite sample poisons the block: the display skips it rather than pinning full scale.
        if (! std::isfinite (range.getStart()) || ! std::isfinite (range.getEnd()))
            return std::numeric_limits<float>::infinity();
        // Both ends of the range count, since the loudest sample may be negative: a channel
        // spanning -0.8 to 0.5 raises the peak to 0.8.
        peak = std::max ({ peak, std::abs (range.getStart()), std::abs (range.getEnd()) });
    }
    return peak;
}

SimpleTab_5::SimpleTab_5 (ZUVBasePluginAudioProcessor& p, bool) : EffectPage (p, halfTimeHeader()), histogram (p)
{
    // A processor not yet prepared may report a block size of 0; the blocks keep room for at least
    // one sample.
    inputBlock.setSize (p.getTotalNumInputChannels(), std::max (1, p.getBlockSize()));
    outputBlock.setSize (p.getTotalNumOutputChannels(), std::max (1, p.getBlockSize()));
    inputBlock.clear();
    outputBlock.clear();

    speedSlider.setName ("SPEED");
    intervalSlider.setName ("INTERVAL");
    mixSlider.setName ("MIX");
    reverseButton.setName ("REVERSE");
    reverseButton.setClickingTogglesState (true);

    addSlider (speedSlider, speedLAF);
    speedSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    speedSlider.setMouseDragSensitivity (500);
    addKnob (intervalSlider, intervalLAF);
    addKnob (mixSlider, mixLAF);
    // The interval knob shows its name and, under it, the interval: no value text of its own.
    intervalLAF.valueSuffix = {};
    addPageButton (reverseButton, &reverseLAF);

    // The interval's name under the knob. The reverse switch is drawn whole when its sweep starts
    // or stops; while it runs, each tick repaints only the marks it lit further, drawn at the
    // tick's time.
    watchToo (intervalSlider, [this] (DrawnFrom& d) { d << intervalLAF.caption; });
    // Only the start or stop of the sweep and the toggle state are watched here. Adding the sweep
    // time would change the reading at each tick and redraw the whole switch.
    watchToo (reverseButton, [this] (DrawnFrom& d) { d << reverseLAF.animating << reverseButton.getToggleState(); });
    sweepTime = juce::Time::getMillisecondCounterHiRes() * 0.001;
    // The look takes its time from the stored tick value, so a paint that comes later than the
    // tick draws the same marks the tick asked to repaint.
    reverseLAF.clock = [this] { return sweepTime; };

    // The cast selects the overload that takes alpha as 0 to 255; 0xe6 is 230, about 90 % opaque.
    mixLAF.thumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
    // The level has to be in place before settleLevel, which copies it as the one already shown.
    // In the other order the first tick would look like a move of the master level.
    mixLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (mixLAF);

    addAndMakeVisible (histogram);
    addDependent (histogram);
    addDependent (histogram.ramp);

    Utility::attachSliders (speedAttachment, TimeStretchParamIDs::speed, speedSlider, p.apvts);
    Utility::attachSliders (intervalAttachment, TimeStretchParamIDs::interval, intervalSlider, p.apvts);
    Utility::attachSliders (mixAttachment, TimeStretchParamIDs::mix, mixSlider, p.apvts);
    finishSetUp (parametersOf (p.apvts, halfTimeParameterIds), {});
    // The switch was registered above, so a stored "on" state that this binding applies already
    // reaches the page's buttonClicked.
    Utility::attachButtons (reverseAttachment, TimeStretchParamIDs::reverse, reverseButton, p.apvts);

    speedSlider.setHelpText ("Controls the speed of the processed signal. At 0.5x, the processed signal is 1/2 the "
                             "speed and 1 octave lower.");
    intervalSlider.setHelpText ("Controls the interval at which the signal gets processed. At 1/1 and 0.5x speed, it "
                                "takes 1/2 of the bar stretches it over 1 bar.");
    mixSlider.setHelpText ("Controls the mix between the original and processed signal (0% = Full Dry, 100% = Full "
                           "Wet).");
    reverseButton.setHelpText ("Reverses the processed signal. Use it for for nice swelling effects.");

    // Gives the knob its caption for a paint that comes before the first tick; from then on tick
    // keeps it current.
    intervalLAF.caption = intervalName (rawValue (p.apvts, TimeStretchParamIDs::interval, 0.0f));
}

SimpleTab_5::~SimpleTab_5()
{
    // Has to run here and not in the base destructor: the looks are declared after the controls
    // and so die before them, and by the time the base destructor runs, this class's tick can no
    // longer be called.
    releaseControls();
    reverseAttachment.reset();
}

void SimpleTab_5::layoutPage (juce::Rectangle<int>, float)
{
    mixSlider.setBounds (place (47, 201, 63, 100));
    intervalSlider.setBounds (place (47, 296, 63, 100));
    speedSlider.setBounds (place (16, 391, 124, 45));
    // Across the gap between the two knobs.
    reverseButton.setBounds (place (16, 276, 124, 14));
}

void SimpleTab_5::feedDisplay (HalfTimeProcessor& halfTime)
{
    // Pulling until the queue is empty leaves the newest block in the buffer and keeps the display
    // from lagging when several blocks arrive between two ticks. If nothing arrived, the buffer
    // keeps its earlier content.
    while (halfTime.inputDisplayFifo.pull (inputBlock)) {}
    while (halfTime.outputDisplayFifo.pull (outputBlock)) {}
    // The newest block is measured again at every tick until a newer one arrives.
    histogram.pushPeak (peakOf (outputBlock));
}

void SimpleTab_5::tick (float masterLevel)
{
    const auto playing = processor.isPlaying.load (std::memory_order_relaxed);
    const auto bypassed = bypassButton.getToggleState();
    // Set before feedDisplay and stepFade, so the peak and the fade of this tick both follow the
    // current play and bypass state.
    histogram.isActive = playing && ! bypassed;

    if (auto* halfTime = PageModules::find<HalfTimeProcessor> (processor))
        feedDisplay (*halfTime);

    auto& ramp = histogram.ramp;
    // Keeps the ramp's tempo at 1 or more: a reported 0 becomes 1, while 120 passes unchanged.
    ramp.setTempo (std::max (1.0, processor.bpm.load (std::memory_order_relaxed)));
    ramp.setHostPosition (processor.ppqPosition.load (std::memory_order_relaxed));
    ramp.setPlaying (playing);
    const auto interval = rawValue (processor.apvts, TimeStretchParamIDs::interval, 0.0f);
    ramp.cycleBeats = BPMRampComponent::beatsForInterval (interval);
    ramp.isActive = rawValue (processor.apvts, TimeStretchParamIDs::bypass, 0.0f) < 0.5f;

    histogram.stepFade (histogram.isActive);

    mixLAF.masterLevel = masterLevel;
    intervalLAF.caption = intervalName (interval);
    reverseLAF.animating = playing && ! bypassed;
    // The time moves on before sweepChange is asked, because the look reads it through its clock.
    // An empty result means no mark changed and nothing is repainted.
    sweepTime = juce::Time::getMillisecondCounterHiRes() * 0.001;
    if (const auto marks = reverseLAF.sweepChange (reverseButton); ! marks.isEmpty())
        reverseButton.repaint (marks);
}

void SimpleTab_5::bypassChanged (bool) { histogram.repaint(); }

void SimpleTab_5::applyTheme (bool dark)
{
    mixLAF.setDarkUI (dark);
    speedLAF.applyPalette (dark);
    intervalLAF.setDarkUI (dark);
    reverseLAF.darkUI = dark;
    // Of the colours set from here on, the chevron and the outline depend on the theme;
    // background, outline fade and bars are the same in both.
    reverseLAF.chevronColour = juce::Colour (dark ? 0xffa1adb9 : 0xff525c66);
    histogram.backgroundColour = juce::Colour (0xff14171a);
    histogram.outlineFadeColour = juce::Colour (0xff14171a);
    histogram.barColour = juce::Colour (0xff8be59d);
    histogram.outlineColour = dark ? juce::Colour (0x33737373) : juce::Colours::white;
    histogram.repaint();
}
