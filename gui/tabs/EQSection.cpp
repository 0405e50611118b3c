/*
 * Lays out, binds and refreshes the compressor and EQ strip. The constructor gathers the controls
 * in two lists, gives them their looks, then ties them to parameters; clicks from those bindings
 * reach buttonClicked, which enables or dims a unit. Each tick carries the processor's master
 * level into the looks, picks name or value for the two knob labels, and ends with the repaint
 * check. Layout and painting read the window scale afresh and give the compressor the left 35
 * percent of the width.
 */
#include "gui/tabs/EQSection.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"
#include "gui/tabs/EffectPage.h"
#include "gui/tabs/SectionPicture.h"

#include <cmath>

namespace
{
const juce::Colour labelColour { 0xff8897a6 }, dimmedLabelColour { 0x808897a6 };
const juce::Colour panelOutline { 0xff292e33 };
} // namespace

juce::String EQSection::cutFrequencyText (double hertz)
{
    if (! std::isfinite (hertz))
        return {};
    // The range slider's skew hands back 13999.998 for a stored 14000: read to the hundredth.
    const auto snapped = std::round (hertz * 100.0) / 100.0;
    // Only the whole part is compared, so 10000.6 still reads 10000.6Hz; above that the integer
    // division drops the remainder and 14999 reads 14kHz.
    const auto whole = (juce::int64) snapped;
    if (whole > 10000)
        return juce::String (whole / 1000) + "kHz";
    // Adding 0.5 before the floor rounds to one decimal: 765.26 gives 7652.6, then 7653, and reads
    // 765.3Hz.
    return juce::String (std::floor (snapped * 10.0 + 0.5) / 10.0, 1) + "Hz";
}

EQSection::EQSection (ZUVBasePluginAudioProcessor& p) : processor (p)
{
    // A slider has separate minimum and maximum thumbs only in the two- and three-value styles, so
    // the style is set before anything binds or reads the two ends.
    cutRangeSlider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    auto* low = p.apvts.getParameter (EqIDs::paramLowCutFilterFreq);
    auto* high = p.apvts.getParameter (EqIDs::paramHighCutFilterFreq);
    if (low != nullptr && high != nullptr)
        cutRangeAttachment = std::make_unique<TwoValueSliderAttachment> (cutRangeSlider, *low, *high);

    // The loops below and the destructor work from these lists. A control left out would get no
    // common set-up and would keep its look and listener at destruction.
    sliders.addArray (std::initializer_list<juce::Slider*> { &highGainSlider, &compAmountSlider, &cutRangeSlider });
    buttons.addArray (std::initializer_list<juce::Button*> { &compBypassButton, &eqBypassButton, &compOrderButton, &eqOrderButton, &shelfOrPeakButton,
                        &compStyleButton });

    startTimer();

    for (auto* label : { &compressionLabel, &lowCutLabel, &highCutLabel, &highLabel })
    {
        addAndMakeVisible (*label);
        // Labels are added before the controls and so lie beneath them, and some bounds overlap:
        // compressionLabel spans its whole side of the strip.
        label->setInterceptsMouseClicks (false, false);
        label->setColour (juce::Label::textColourId, labelColour);
        label->setBorderSize ({});
    }
    for (auto* slider : sliders)
    {
        addAndMakeVisible (*slider);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    }
    highGainSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    compAmountSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    highGainSlider.setLookAndFeel (&highGainLAF);
    compAmountSlider.setLookAndFeel (&compAmountLAF);
    cutRangeSlider.setLookAndFeel (&cutoffLAF);

    for (auto* button : buttons)
    {
        addAndMakeVisible (*button);
        button->setClickingTogglesState (true);
        // Listening starts before the attachments are made: a bypass that is already on changes
        // its button's state on attaching, and that click has to reach buttonClicked to dim the
        // unit.
        button->addListener (this);
    }
    compBypassButton.setLookAndFeel (&bypassLAF);
    eqBypassButton.setLookAndFeel (&bypassLAF);
    compOrderButton.setLookAndFeel (&compOrderLAF);
    eqOrderButton.setLookAndFeel (&eqOrderLAF);
    shelfOrPeakButton.setLookAndFeel (&shelfOrPeakLAF);
    compStyleButton.setLookAndFeel (&compStyleLAF);

    compAmountSlider.setHelpText ("Sets the total level of compression applied to the signal.");
    cutRangeSlider.setHelpText ("Sets the frequency range of the EQ high and low cut filters.");
    highGainSlider.setHelpText ("Sets the gain value for the high shelf or high band filter.");
    compOrderButton.setHelpText ("Choose between applying compression before or after the FX Chain.");
    compStyleButton.setHelpText ("Choose between 'Glue' and 'NYC' compression. NYC adds a slight EQ curve and mixes "
                                 "the compressed signal with the Dry signal.");
    compBypassButton.setHelpText ("Bypass the compressor.");
    eqOrderButton.setHelpText ("Choose between applying EQ before or after the FX Chain.");
    eqBypassButton.setHelpText ("Bypass the EQ.");
    shelfOrPeakButton.setHelpText ("Choose between a high shelf or a high band.");

    lowCutLabel.setJustificationType (juce::Justification::right);
    highCutLabel.setJustificationType (juce::Justification::left);
    compressionLabel.setJustificationType (juce::Justification::centred);
    highLabel.setJustificationType (juce::Justification::centred);

    // The strip is drawn dark in both themes of the window.
    for (auto* look : { &highGainLAF, &compAmountLAF })
    {
        look->valueSuffix = {};
        look->thumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
        look->setDarkUI (true);
    }
    compStyleLAF.darkUI = true;
    compStyleLAF.labelColour = labelColour;

    Utility::attachButtons (compBypassAttachment, CompressorIDs::paramBypass, compBypassButton, p.apvts);
    Utility::attachButtons (compOrderAttachment, CompressorIDs::processAfterChain, compOrderButton, p.apvts);
    Utility::attachSliders (compAmountAttachment, CompressorIDs::paramRange, compAmountSlider, p.apvts);
    Utility::attachButtons (compStyleAttachment, CompressorIDs::choices, compStyleButton, p.apvts);
    Utility::attachButtons (eqBypassAttachment, EqIDs::paramGlobalBypass, eqBypassButton, p.apvts);
    Utility::attachButtons (eqOrderAttachment, EqIDs::processAfterChain, eqOrderButton, p.apvts);
    Utility::attachSliders (highGainAttachment, EqIDs::paramHighGain, highGainSlider, p.apvts);
    Utility::attachButtons (shelfOrPeakAttachment, EqIDs::useHighPeakOrShelf, shelfOrPeakButton, p.apvts);

    cutRangeSlider.onValueChange = [this] { showCutFrequencies(); };
    // The attachment may have set both ends before the callback above was installed, so the labels
    // are filled once by hand.
    showCutFrequencies();
    for (auto* look : { &highGainLAF, &compAmountLAF })
    {
        look->masterLevel = masterLevel();
        EffectPage::settleLevel (*look);
    }

    // The master level reaches the knobs' looks only through the tick.
    changes.watch (*this, [this] (DrawnFrom& d)
                   {
                       d << highGainLAF.masterLevel << compAmountLAF.masterLevel << cutoffLAF.masterLevel;
                       SectionPicture::readControls (d, *this);
                   });
}

EQSection::~EQSection()
{
    // The tick reads the knobs and writes to their looks, so it stops before either is taken
    // apart.
    stopTimer();
    for (auto* button : buttons)
        button->removeListener (this);
    // cutRangeSlider is declared ahead of cutoffLAF and is therefore destroyed after it; clearing
    // the looks here keeps a slider from outliving a look it still uses.
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
    cutRangeAttachment.reset();
}

// Relaxed order is enough because the level is read on its own, with no other data depending on
// when it was written.
float EQSection::masterLevel() const { return processor.mainLevelValue.load (std::memory_order_relaxed); }

// Runs on slider changes and again on each tick. A label whose text is unchanged does not repaint,
// so the repetition costs little.
void EQSection::showCutFrequencies()
{
    lowCutLabel.setText (cutFrequencyText (cutRangeSlider.getMinValue()), juce::dontSendNotification);
    highCutLabel.setText (cutFrequencyText (cutRangeSlider.getMaxValue()), juce::dontSendNotification);
}

// Labels take no clicks, so they are only recoloured, to the same hue at about half opacity (alpha
// 0x80 of 0xff).
void EQSection::dimUnit (bool bypassed, std::initializer_list<juce::Component*> controls,
                         std::initializer_list<juce::Label*> labels)
{
    for (auto* control : controls)
        control->setEnabled (! bypassed);
    for (auto* label : labels)
        label->setColour (juce::Label::textColourId, bypassed ? dimmedLabelColour : labelColour);
}

// Neither call lists the bypass button itself, so a bypassed unit can still be switched back on.
// The other buttons need nothing here, since their attachments write the parameters.
void EQSection::buttonClicked (juce::Button* button)
{
    // The bindings report every change of a bypass with a click, so host and preset changes
    // dim a unit just as a click does.
    if (button == &eqBypassButton)
        dimUnit (eqBypassButton.getToggleState(), { &cutRangeSlider, &highGainSlider, &shelfOrPeakButton, &eqOrderButton },
                 { &highLabel, &lowCutLabel, &highCutLabel });
    else if (button == &compBypassButton)
        dimUnit (compBypassButton.getToggleState(), { &compAmountSlider, &compStyleButton, &compOrderButton },
                 { &compressionLabel });
}

void EQSection::timerCallback()
{
    const auto m = masterLevel();
    highGainLAF.masterLevel = m;
    cutoffLAF.masterLevel = m;
    compAmountLAF.masterLevel = m;

    // The counter is unsigned and wraps after about 49 days, and the subtraction below stays right
    // across the wrap: a change at 4294967196 seen at 100 gives 200 ms.
    const auto now = juce::Time::getMillisecondCounter();
    if (m != lastMasterLevel)
    {
        lastMasterLevel = m;
        lastMasterChangeMs = now;
    }
    const auto levelJustMoved = now - lastMasterChangeMs <= levelShownMs;

    const auto show = [&] (juce::Label& label, juce::Slider& knob, const char* name, const char* unit) {
        // Thumb 0 is the knob's only thumb, and the call returns -1 when nothing is dragged. For
        // an idle knob and a level that moved at 1000 ms, the tick at 1332 still shows the value
        // and one at 1333 shows the name. A bypassed knob keeps its name throughout.
        const auto showValue = knob.isEnabled() && (knob.getThumbBeingDragged() == 0 || levelJustMoved);
        label.setText (showValue ? Readout::text (knob.getValue(), m, unit) : juce::String (name), juce::dontSendNotification);
    };
    show (highLabel, highGainSlider, "HIGH", "dB");
    show (compressionLabel, compAmountSlider, "COMPRESSION", "%");
    showCutFrequencies();

    // Comes last because the watch compares the levels written to the looks above.
    changes.check();
}

void EQSection::resized()
{
    const auto s = Ui::scaleOf (*this);
    const auto area = getLocalBounds();
    // The compressor's width in pixels: 350 of 1000. Compressor positions count from the section's
    // left edge, while eqAt shifts its result right by this many pixels.
    const auto L = std::min (getWidth(), (int) (0.35f * (float) getWidth()));
    const auto at = [&] (int x, int y, int w, int h) { return Utility::getFigmaPosition (s, area, y, w, h, x); };
    const auto eqAt = [&] (int x, int y, int w, int h) { return at (x, y, w, h).translated (L, 0); };

    compressionLabel.setFont (SliderLookDetail::kernedBaiBold (11.0f * s));
    // The helper takes design units, so the pixel width is divided by the scale first: 350 pixels
    // at scale 2 go in as 175.
    compressionLabel.setBounds (at (0, 5, (int) ((float) L / s), 27));
    compBypassButton.setBounds (at (285, 6, 30, 32));
    compAmountSlider.setBounds (at (133, 9, 63, 91));
    compOrderButton.setBounds (at (20, 42, 100, 25));
    compStyleButton.setBounds (at (205, 43, 100, 25));
    eqOrderButton.setBounds (eqAt (20, 42, 60, 25));
    eqBypassButton.setBounds (eqAt (571, 6, 30, 32));
    highGainSlider.setBounds (eqAt (493, 10, 63, 74));
    highLabel.setFont (SliderLookDetail::kernedBaiBold (10.0f * s));
    highLabel.setBounds (eqAt (460, 46, 40, 15));
    shelfOrPeakButton.setBounds (eqAt (557, 44, 40, 40));
    const auto range = eqAt (140, 1, 260, 85);
    cutRangeSlider.setBounds (range);

    const auto labelFont = SliderLookDetail::kernedBaiBold (10.0f * s);
    const auto y = (int) ((float) range.getY() + 0.5f * (float) range.getHeight());
    const auto w = (int) (55.0f * s), h = (int) (21.0f * s);
    lowCutLabel.setFont (labelFont);
    highCutLabel.setFont (labelFont);
    // The two labels flank the slider from outside, starting at half its height. Their right and
    // left justification puts each text next to its end of the range.
    lowCutLabel.setBounds ((int) ((float) range.getX() - 55.0f * s), y, w, h);
    highCutLabel.setBounds (range.getRight(), y, w, h);
}

void EQSection::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    // Two pixels less than the bounds, so that the one-pixel outlines starting at 1 stay inside.
    // For a width of 1000, W is 998 and P is 349: the compressor's frame runs from 1 to 348 and
    // the EQ's from 352 to 999.
    const auto W = std::max (0, getWidth() - 2), H = std::max (0, getHeight() - 2);
    const auto P = std::min (W, (int) (0.35f * (float) W));
    g.setColour (panelOutline);
    g.drawRoundedRectangle ((float) (P + 3), 1.0f, (float) std::max (0, W - P - 2), (float) H, 17.0f * s, 1.0f);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) std::max (0, P - 2), (float) H, 17.0f, 1.0f);
}
