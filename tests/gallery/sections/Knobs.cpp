/*
 * Builds the gallery's knob pictures: a builder function makes a row that holds one look, sets the
 * look up for the theme, adds one or more sliders drawn with it and returns the row to its caller.
 * The entries at the end pair the builders with a title and a size. The look is a member of the
 * row, so it is there for as long as the sliders that use it. Where sliders stand side by side
 * with a set gap, the entry's width is their widths plus the gaps, so the two must change
 * together.
 */
#include "gallery/sections/SliderDemo.h"
#include "gui/laf/SliderLAF.h"

using GalleryDemo::LookRow;
using GalleryDemo::settle;

namespace
{
constexpr auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;

// The master level as the pages copy it from the processor.
constexpr float masterLevel = 0.7f;

// Shared set-up for the large, medium and small looks that follow the page theme. settle() comes
// last, once both the dark flag and the level are in place; masterKnob() sets its own values but
// keeps the same order. The width, white and delay looks are themed through other members and do
// not pass through here.
template <typename Knob>
void theme (Knob& knob, const Gallery::Context& c, float level = masterLevel)
{
    knob.setDarkUI (c.dark);
    knob.masterLevel = level;
    settle (knob);
}

std::unique_ptr<juce::Component> largeKnobs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderLargeLAF>> (c, true, false, false);
    theme (row->look, c);
    row->addSlider (row->look, "LEVEL", rotary, 116, 186, "wobbleCombinedLevel", 62.0);
    return row;
}

// The value in place of the name, as for a third of a second after the master level moves.
std::unique_ptr<juce::Component> largeKnobShowingValue (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderLargeLAF>> (c, true, false, false);
    theme (row->look, c);
    row->look.valueSuffix = "dB";
    // Stamping the look with the present time makes the level seem to have just moved, which is
    // what brings up the value. The suffix is set so that the value has its unit.
    row->look.levelChangedAtMs = juce::Time::getMillisecondCounter();
    row->addSlider (row->look, "DRIVE", rotary, 116, 186, "distDrive", 18.0);
    return row;
}

// The main window's master knob: accent arc only, always dark.
std::unique_ptr<juce::Component> masterKnob (const Gallery::Context& c)
{
    // theme() is not used here because it would bring in the page's dark flag and the 0.7 level.
    // This look is fixed to dark and a level of 1.0; the 0.7 below is the slider's own value, not
    // masterLevel.
    auto row = std::make_unique<LookRow<SepiaSliderLargeLAF>> (c, false, false, false);
    row->look.setDarkUI (true);
    row->look.masterLevel = 1.0f;
    settle (row->look);
    row->addSlider (row->look, "MASTER", rotary, 116, 186, "mainLevel", 0.7);
    return row;
}

std::unique_ptr<juce::Component> mediumKnobs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderMediumLAF>> (c, true, false, false);
    theme (row->look, c);
    // The row is three knobs and two gaps wide: 3 * 82 + 2 * 4 = 254, the width given in its entry
    // below. smallKnobs() works out the same way, 3 * 63 + 2 * 4 = 197.
    row->gap = 4.0f;
    row->addSlider (row->look, "REVERB", rotary, 82, 111, "reverbMixParam", 64.0);
    row->addSlider (row->look, "DECAY", rotary, 82, 111, "decayParam", 35.0);
    // With {} in place of a parameter ID the value lies between 0 and 1, here and in the other
    // builders, while the named sliders get values such as 64.0. addSlider() returns the slider,
    // so it can be disabled in the same statement.
    row->addSlider (row->look, "OUTPUT", rotary, 82, 111, {}, 0.5).setEnabled (false);
    return row;
}

std::unique_ptr<juce::Component> mediumKnobSeconds (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderMediumLAF>> (c, true, false, false);
    theme (row->look, c, 1.0f);
    // The range 1 to 8 is given to the look alone; the slider below still gets 50.0. The level is
    // 1.0 here in place of theme()'s default of 0.7.
    row->look.displayRangeLow = 1.0f;
    row->look.displayRangeHigh = 8.0f;
    row->look.levelChangedAtMs = juce::Time::getMillisecondCounter();
    row->addSlider (row->look, "DECAY", rotary, 82, 111, "decayParam", 50.0);
    return row;
}

std::unique_ptr<juce::Component> smallKnobs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderSmallLAF>> (c, true, false, false);
    theme (row->look, c);
    row->gap = 4.0f;
    row->addSlider (row->look, "MIX", rotary, 63, 100, "distMix", 80.0);
    row->addSlider (row->look, "DUCK", rotary, 63, 100, "reverbDuck", 25.0);
    row->addSlider (row->look, "CRUSH", rotary, 63, 100, "resampleBitCrush", 45.0).setEnabled (false);
    return row;
}

// The pages that give their knobs a pale thumb in place of the accent.
std::unique_ptr<juce::Component> paleThumbs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderMediumLAF>> (c, true, false, false);
    theme (row->look, c);
    // The cast picks the overload that takes alpha as a byte, not as a float from 0 to 1; a bare
    // 0xe6 would fit neither exactly and be ambiguous. 0xe6 is 230 of 255, about 90 % opaque.
    row->look.thumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
    row->addSlider (row->look, "OUTPUT", rotary, 82, 111, "paramDistOutput", 0.0);
    return row;
}

std::unique_ptr<juce::Component> smallKnobCentred (const Gallery::Context& c)
{
    // The last flag is what sets this look apart from the one in smallKnobs(). One knob has a
    // named parameter and one has none, and the label of the second breaks over two lines.
    auto row = std::make_unique<LookRow<SepiaSliderSmallLAF>> (c, true, false, true);
    theme (row->look, c);
    row->gap = 4.0f;
    row->addSlider (row->look, "TONE", rotary, 63, 100, "paramTone", 3.0);
    row->addSlider (row->look, "HIGH\nGAIN", rotary, 63, 100, {}, 0.3);
    return row;
}

std::unique_ptr<juce::Component> smallKnobFromEnd (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderSmallLAF>> (c, true, false, false);
    theme (row->look, c);
    row->look.fromEnd = true;
    row->addSlider (row->look, "DEGRADE", rotary, 63, 100, "resampleDownsample", -40.0);
    return row;
}

// The tape-stop knobs: no arcs, no value text, the time written under the knob.
std::unique_ptr<juce::Component> smallKnobCaption (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaSliderSmallLAF>> (c, false, false, false);
    theme (row->look, c);
    row->look.valueSuffix = {};
    // The caption is fixed text and does not follow the slider, so it has to be kept in step by
    // hand with the 400.0 given below.
    row->look.caption = "400 ms";
    row->addSlider (row->look, "START\nSPEED", rotary, 63, 90, "tapeStop_startSpeed", 400.0);
    return row;
}

std::unique_ptr<juce::Component> widthKnobs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaWidthSliderLAF>> (c, "WIDTH", true);
    // This look takes its theme through applyPalette() and its level by direct assignment, with no
    // settle() call; the other two width builders do the same.
    row->look.applyPalette (c.dark);
    row->look.masterLevel = masterLevel;
    row->addSlider (row->look, "Width", rotary, 124, 45, "stereoWidth", 80.0);
    return row;
}

std::unique_ptr<juce::Component> widthValue (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaWidthSliderLAF>> (c, juce::String(), true);
    row->look.applyPalette (c.dark);
    row->look.masterLevel = masterLevel;
    row->addSlider (row->look, "Width", rotary, 124, 45, "wobbleWidthParam", 60.0);
    return row;
}

std::unique_ptr<juce::Component> widthBarOnly (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaWidthSliderLAF>> (c, juce::String(), false);
    row->look.applyPalette (c.dark);
    row->look.masterLevel = 0.4f;
    row->addSlider (row->look, "Width", rotary, 116, 45, {}, 0.9);
    return row;
}

std::unique_ptr<juce::Component> whiteKnobs (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<FigmaSliderWhiteSmallLAF>> (c);
    row->look.darkUI = c.dark;
    row->gap = 6.0f;
    row->addSlider (row->look, "RATE", rotary, 64, 80, "flutterRate", 4.0);
    row->addSlider (row->look, "DEPTH", rotary, 64, 80, "flutterDepth", 120.0);
    row->addSlider (row->look, "MIX", rotary, 64, 80, {}, 0.0);
    return row;
}

std::unique_ptr<juce::Component> scrollingText (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SliderWithScrollingTextLAF>> (c);
    auto& gain = row->addSlider (row->look, "INTERVAL", rotary, 110, 26);
    // The range goes in before the value because setValue() clamps to the current range: with a
    // minimum of 0, the -6 would end up as 0.
    gain.setRange (-24.0, 24.0, 1.0);
    gain.setValue (-6.0);
    return row;
}

std::unique_ptr<juce::Component> delayRate (const Gallery::Context& c, bool sideBySide)
{
    auto row = std::make_unique<LookRow<DelayRateSliderLAF>> (c, sideBySide);
    row->look.applyTheme (c.dark);
    // The flag that goes to the look also picks the slider's size and value, 110 by 26 at 7 or 60
    // by 44 at 5, so layout and bounds cannot drift apart. Both values are whole steps within 0 to
    // 11.
    auto& rate = row->addSlider (row->look, "RATE", rotary, sideBySide ? 110.0f : 60.0f, sideBySide ? 26.0f : 44.0f);
    rate.setRange (0.0, 11.0, 1.0);
    rate.setValue (sideBySide ? 7.0 : 5.0);
    return row;
}
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Knobs", "SepiaSliderLargeLAF", 116, 186, largeKnobs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Large: value after a level change", 116, 186, largeKnobShowingValue);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Large (false): master knob, dark", 116, 186, masterKnob);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "SepiaSliderMediumLAF  (disabled right)", 254, 111, mediumKnobs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Medium: decay in seconds", 82, 111, mediumKnobSeconds);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Medium: pale thumb colour", 160, 111, paleThumbs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "SepiaSliderSmallLAF  (disabled right)", 197, 100, smallKnobs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Small: arcs from the centre", 130, 100, smallKnobCentred);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Small: arcs from the end", 63, 100, smallKnobFromEnd);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Small: no arcs, caption", 63, 90, smallKnobCaption);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "SepiaWidthSliderLAF  WIDTH", 124, 45, widthKnobs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Width: no name, value", 124, 45, widthValue);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "Width: bar only, level 0.4", 116, 45, widthBarOnly);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "FigmaSliderWhiteSmallLAF", 204, 80, whiteKnobs);
QUILLMOOR_GALLERY_ENTRY ("Knobs", "SliderWithScrollingTextLAF", 110, 26, scrollingText);
// delayRate() takes a second argument, unlike the builders named directly above, so a lambda fixes
// it and leaves a callable that needs the context alone.
QUILLMOOR_GALLERY_ENTRY ("Knobs", "DelayRateSliderLAF  side by side", 190, 26,
                         [] (const Gallery::Context& c) { return delayRate (c, true); });
QUILLMOOR_GALLERY_ENTRY ("Knobs", "DelayRateSliderLAF  stacked", 170, 44,
                         [] (const Gallery::Context& c) { return delayRate (c, false); });
