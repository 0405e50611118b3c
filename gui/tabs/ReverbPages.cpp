/*
 * Builds the simple and the advanced reverb page on one shared base, which owns the amount and
 * decay knobs and the type carousel. The base constructor prepares those two knobs but does not
 * bind them: each page's constructor calls bindKnobs() once its own controls are ready, and that
 * call also finishes the set-up. On every tick feedKnobs() works out the decay range of the
 * selected type again, so the decay knob's seconds follow a type change without the knob being
 * moved. Each page's destructor releases the controls itself.
 */
#include "gui/tabs/ReverbPages.h"

#include "core/UtilityFunctions.h"
#include "gui/tabs/PageModules.h"

namespace
{
// The cast picks the overload of withAlpha() that takes 0 to 255; a plain int would be ambiguous
// between that one and the float one. 0xe6 is 230 of 255, about 90 percent opaque.
const juce::Colour pageThumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);

// The order a reset walks, which is also the reverb's own parameter order.
const juce::StringArray reverbParameterIds { ReverbIDs::bypass, ReverbIDs::choices, ReverbIDs::decay,
                                             ReverbIDs::duck,   ReverbIDs::mix,     ReverbIDs::lowCut,
                                             ReverbIDs::highCut, ReverbIDs::width };

EffectPage::Header reverbHeader()
{
    EffectPage::Header header;
    header.titleResource = "reverb_label_svg";
    header.titleLeft = 50;
    header.titleWidth = 57;
    header.bypassParameterID = ReverbIDs::bypass;
    header.resetMessage = "Are you sure you want to reset all Reverb\nparameters to their default values?";
    return header;
}

CarouselPage::Carousel typeCarousel (ZUVBasePluginAudioProcessor& p)
{
    return { { "Spring_icon_svg", "Room_icon_svg", "Hall_icon_svg", "Chamber_icon_svg", "Plate_icon_svg" },
             EffectPage::choiceOf (p.apvts, ReverbIDs::choices),
             ReverbPage::accent, // the stroke of the type pictures
             "Navigates to the previous Reverb type.",
             "Navigates to the Reverb type." };
}
} // namespace

ReverbDecay::Range ReverbDecay::of (ZUVBasePluginAudioProcessor& p)
{
    // The range of the type the parameter names, not the one the engine holds: the engine
    // takes a type only while audio runs, and before that holds its start-up range.
    const auto* type = p.apvts.getRawParameterValue (ReverbIDs::choices);
    // The effect pointer is only tested here, never read: a product without the reverb gets the
    // empty range 0 to 0, as does a missing type parameter.
    if (type == nullptr || PageModules::find<ZUVaudio::Reverb> (p) == nullptr)
        return {};

    using Types = ZUVaudio::HybridReverb;
    // The raw value is a float holding the choice's index, so 2.0 selects entry 2. The clamp keeps
    // the array access below in bounds whatever the parameter holds.
    const auto index = juce::jlimit (0, Types::numTypes - 1, (int) type->load (std::memory_order_relaxed));
    const auto& settings = Types::typeSettings[(size_t) index];
    return { settings.decayMin, settings.decayMax };
}

//==============================================================================
ReverbPage::ReverbPage (ZUVBasePluginAudioProcessor& p, bool advanced)
    : CarouselPage (p, reverbHeader(), typeCarousel (p))
{
    reverbSlider.setName ("REVERB");
    decaySlider.setName ("DECAY");
    addKnob (reverbSlider, reverbLAF);
    addKnob (decaySlider, decayLAF);
    reverbSlider.setHelpText ("Controls the amount of reverb effect.");
    decaySlider.setHelpText (advanced ? "Sets how long the reverb tail takes to fade out."
                                      : "Controls the decay time of the reverb effect.");
    // Only the advanced page overrides the thumb colour and adds the unit; the simple page keeps
    // the look's own thumb.
    if (advanced)
    {
        decaySlider.setTextValueSuffix (" Sec");
        reverbLAF.thumbColour = pageThumbColour;
        decayLAF.thumbColour = pageThumbColour;
    }
    // Must precede the settleLevel() calls, which work on looks that already hold the master
    // level. It reaches only the base's two looks, because a derived page's members do not exist
    // yet at this point.
    feedKnobs (currentMasterLevel());
    // The decay knob shows seconds in the range of the reverb type the audio side is using.
    watchToo (decaySlider, [this] (DrawnFrom& d) { d << decayLAF.displayRangeLow << decayLAF.displayRangeHigh; });
    EffectPage::settleLevel (reverbLAF);
    EffectPage::settleLevel (decayLAF);
}

// Left to the derived constructors so that the advanced page can add and attach duck, width and
// range before finishSetUp() runs. A new page built on this base has to call it too, at the end of
// its own set-up.
void ReverbPage::bindKnobs()
{
    Utility::attachSliders (reverbAttachment, ReverbIDs::mix, reverbSlider, processor.apvts);
    Utility::attachSliders (decayAttachment, ReverbIDs::decay, decaySlider, processor.apvts);
    finishSetUp (parametersOf (processor.apvts, reverbParameterIds), { ReverbIDs::choices });
}

// Runs once during construction and then from each page's tick(). Both ends of the range are
// written together, so the knob never pairs the low end of one type with the high end of another.
void ReverbPage::feedKnobs (float masterLevel)
{
    reverbLAF.masterLevel = masterLevel;
    decayLAF.masterLevel = masterLevel;
    const auto range = ReverbDecay::of (processor);
    decayLAF.displayRangeLow = range.low;
    decayLAF.displayRangeHigh = range.high;
}

void ReverbPage::applyTheme (bool dark)
{
    reverbLAF.setDarkUI (dark);
    decayLAF.setDarkUI (dark);
}

//==============================================================================
SimpleTab_4::SimpleTab_4 (ZUVBasePluginAudioProcessor& p, bool) : ReverbPage (p, false) { bindKnobs(); }

// Called here and not in the base, since members of a derived page are already destroyed when a
// base destructor runs.
SimpleTab_4::~SimpleTab_4() { releaseControls(); }

void SimpleTab_4::layoutPage (juce::Rectangle<int>, float)
{
    reverbSlider.setBounds (place (36, 215, 82, 111));
    // The two knob boxes overlap by 20 units; the knob pictures leave that band empty.
    decaySlider.setBounds (place (36, 306, 82, 111));
}

void SimpleTab_4::tick (float masterLevel)
{
    feedKnobs (masterLevel);
}

//==============================================================================
AdvancedTab_4::AdvancedTab_4 (ZUVBasePluginAudioProcessor& p, bool) : ReverbPage (p, true)
{
    duckSlider.setName ("DUCK");
    widthSlider.setName ("Width");
    addKnob (duckSlider, duckLAF);
    addKnob (widthSlider, widthLAF);

    rangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    auto* low = p.apvts.getParameter (ReverbIDs::lowCut);
    auto* high = p.apvts.getParameter (ReverbIDs::highCut);
    // Needs both cut parameters, as the attachment holds one for each thumb; with either missing
    // the slider stays unbound.
    if (low != nullptr && high != nullptr)
        rangeAttachment = std::make_unique<TwoValueSliderAttachment> (rangeSlider, *low, *high);
    addSlider (rangeSlider, rangeLAF);
    rangeSlider.setMouseDragSensitivity (500);

    duckLAF.thumbColour = pageThumbColour;
    // The base's feedKnobs() does not know this look, so its level is set here before it is
    // settled, and again in tick().
    duckLAF.masterLevel = currentMasterLevel();
    EffectPage::settleLevel (duckLAF);

    Utility::attachSliders (widthAttachment, ReverbIDs::width, widthSlider, p.apvts);
    Utility::attachSliders (duckAttachment, ReverbIDs::duck, duckSlider, p.apvts);
    bindKnobs();

    duckSlider.setHelpText ("Controls how much the reverb is ducked (lowered) when the input signal is present.");
    widthSlider.setHelpText ("Determines how the reverb spreads through the stereo field.");
    rangeSlider.setHelpText ("Controls the frequencies being affected by the Reverb.");
}

AdvancedTab_4::~AdvancedTab_4()
{
    // Goes first, while the sliders, looks and attachments of this class are all still alive. The
    // duck and width attachments need no reset: they are declared after their sliders and so are
    // destroyed before them.
    releaseControls();
    rangeAttachment.reset();
}

void AdvancedTab_4::layoutPage (juce::Rectangle<int>, float)
{
    reverbSlider.setBounds (place (0, 200, 82, 111));
    decaySlider.setBounds (place (75, 200, 82, 111));
    // The width bar starts 16 units above the bottom of the two knob boxes: they end at 200 + 111
    // = 311, the bar begins at 295.
    widthSlider.setBounds (place (16, 295, 124, 45));
    // Overlaps the width bar and the range; the knob picture leaves the overlap empty.
    duckSlider.setBounds (place (45, 325, 63, 95));
    rangeSlider.setBounds (place (16, 391, 124, 45));
}

void AdvancedTab_4::tick (float masterLevel)
{
    feedKnobs (masterLevel);
    rangeLAF.masterLevel = masterLevel;
    duckLAF.masterLevel = masterLevel;
    widthLAF.masterLevel = masterLevel;
}

void AdvancedTab_4::applyTheme (bool dark)
{
    // The base covers the amount and decay looks; without this call those two knobs would keep the
    // previous theme.
    ReverbPage::applyTheme (dark);
    widthLAF.applyPalette (dark);
    duckLAF.setDarkUI (dark);
    rangeLAF.applyPalette (dark);
}
