/*
 * Draws a stereo level strip: two bars that rise at once and fall smoothly, tick marks on both
 * sides, and a gain fader laid over them. Levels enter through pushLevels, which moves each bar
 * one step and asks for a repaint where the drawn level changed. How far a bar falls per step
 * depends on setDecayForSampleRate; until that has run, bars drop straight to the new level.
 * Painting leaves the meter state alone but sets the label texts, so a plain repaint is enough to
 * refresh them.
 */
#include "gui/widgets/LinearDualMeterWithSlider.h"

#include "core/UtilityFunctions.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

#include <cmath>

namespace Gui
{
LinearGainMeter::LinearGainMeter()
{
    setInterceptsMouseClicks (false, false);
}

void LinearGainMeter::pushLevel (float newLevel) noexcept
{
    // NaN (a broken block) reads as silence rather than sticking the bar.
    level = std::isnan (newLevel) ? floorDb : juce::jlimit (floorDb, 0.0f, newLevel);

    // With a coefficient of 0.958, a fall from 0 towards -60 dB starts with 0 * 0.958 - 60 *
    // 0.042, about -2.5 dB, and slows as the bar nears its target. A coefficient of 0 gets there
    // in one step.
    if (smoothedLevel > level)
        smoothedLevel = smoothedLevel * decayCoefficient + level * (1.0f - decayCoefficient);
    else
        smoothedLevel = level;

    // The hold follows the smoothed level, not the raw input. An equal level does not count as a
    // new peak, so the hold also runs out under a steady signal.
    if (smoothedLevel > peakLevel)
    {
        peakLevel = smoothedLevel;
        peakHoldCount = 0;
    }
    else if (peakHoldCount >= peakHoldSteps - 1)
    {
        // The count runs from 0 to 59, so the sixtieth step without a new peak lands here. The
        // peak goes to the floor, not to the bar; the next step lifts it to the smoothed level if
        // that is above -60.
        peakLevel = floorDb;
        peakHoldCount = 0;
    }
    else
    {
        ++peakHoldCount;
    }
}

void LinearGainMeter::setDecayForSampleRate (double sampleRate) noexcept
{
    const auto r = (float) (int) sampleRate / 1024.0f;
    const auto steps = decayTime * r;
    // At 48000 Hz, r is 46.875, steps is 0.5 * 46.875 = 23.44 and the coefficient is exp (-1 /
    // 23.44), about 0.958. The test keeps a zero sample rate or decay time out of the division.
    decayCoefficient = steps > 0.0f && std::isfinite (steps) ? std::exp (-1.0f / steps) : 0.0f;
}

void LinearGainMeter::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f * s);

    const auto drawn = juce::jlimit (floorDb, 0.0f, smoothedLevel);
    const auto bottom = h - 3.0f * s;
    // At scale 1 and height 206, bottom is 203 and the travel is 200, so -30 dB puts top at 203 -
    // 0.5 * 200 = 103. The max stops a very low box from giving a negative travel.
    const auto top = bottom - (drawn - floorDb) / -floorDb * std::max (h - 6.0f * s, 0.0f);
    const auto barHeight = bottom - top;
    if (barHeight <= 0.0f)
        return;

    g.setColour (barColour);
    g.fillRoundedRectangle (2.0f * s, top, std::max (w - 4.0f * s, 0.0f), barHeight, s);
}

void LinearGainMeter::resized() {}
} // namespace Gui

//==============================================================================
LinearDualMeterWithSlider::LinearDualMeterWithSlider (juce::String name)
    : gainSlider (name), nameLabel (name, name), stripName (name)
{
    // The strip is a slider only by type: no value box of its own, and presses go to the fader.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setInterceptsMouseClicks (false, true);

    nameFont = juce::Font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr())
                               .withPointHeight (10.0f)
                               .withKerningFactor (0.08f));
    readoutFont = juce::Font (juce::FontOptions (Utility::getInterBoldFont().getTypefacePtr()).withPointHeight (9.0f));

    addAndMakeVisible (leftMeter);
    addAndMakeVisible (rightMeter);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (readoutLabel);

    gainSlider.setSliderStyle (juce::Slider::LinearVertical);
    gainSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    nameLabel.setFont (nameFont);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setColour (juce::Label::textColourId, labelTextColour);
    nameLabel.setInterceptsMouseClicks (false, false);
    readoutLabel.setFont (readoutFont);
    readoutLabel.setJustificationType (juce::Justification::centred);
    readoutLabel.setColour (juce::Label::textColourId, readoutColour);
    readoutLabel.setInterceptsMouseClicks (false, false);

    leftMeter.backgroundColour = meterBackgroundColour;
    rightMeter.backgroundColour = meterBackgroundColour;

    // Child components without a look of their own inherit this one, so it reaches the fader too.
    setLookAndFeel (&laf);
    // Added last, so the fader lies above the bars and labels it overlaps and receives the
    // presses.
    addAndMakeVisible (gainSlider);
    gainSlider.onValueChange = [this] { repaint(); };
    // The name line turns into the gain readout while the fader is held, and back on release.
    gainSlider.onDragStart = [this] { repaint(); };
    gainSlider.onDragEnd = [this] { repaint(); };
}

LinearDualMeterWithSlider::~LinearDualMeterWithSlider()
{
    // laf is a member and is destroyed before the Component base, which must not be left pointing
    // at it.
    setLookAndFeel (nullptr);
}

void LinearDualMeterWithSlider::setDarkUI (bool dark)
{
    darkUI = dark;
    laf.isLight = ! dark;
    readoutColour = juce::Colour (dark ? 0xff929aa5 : 0xff8f9bac);
    for (auto* meter : { &leftMeter, &rightMeter })
    {
        meter->backgroundColour = meterBackgroundColour;
        meter->barColour = juce::Colour (dark ? 0xffe6ecf2 : 0xff4c596a);
        meter->repaint();
    }
    // labelTextColour itself is never overwritten: the light look returns to it here, and the
    // ticks in paint use it in both looks.
    nameLabel.setColour (juce::Label::textColourId, dark ? juce::Colour (0xff929aa5) : labelTextColour);
    readoutLabel.setColour (juce::Label::textColourId, readoutColour);
    repaint();
}

void LinearDualMeterWithSlider::setDecayForSampleRate (double sampleRate) noexcept
{
    leftMeter.setDecayForSampleRate (sampleRate);
    rightMeter.setDecayForSampleRate (sampleRate);
}

void LinearDualMeterWithSlider::pushLevels (float leftDb, float rightDb)
{
    // A bar draws its smoothed level only: one that did not move is not repainted.
    for (auto [meter, db] : { std::pair { &leftMeter, leftDb }, std::pair { &rightMeter, rightDb } })
    {
        const auto drawn = meter->smoothedLevel;
        meter->pushLevel (db);
        if (meter->smoothedLevel != drawn)
            meter->repaint();
    }
}

juce::String LinearDualMeterWithSlider::nameText() const
{
    // The cast drops the fraction towards zero, so a gain of -3.7 reads "-3dB".
    if (gainSlider.isMouseButtonDown())
        return juce::String ((int) gainSlider.getValue()) + "dB";
    return stripName;
}

juce::String LinearDualMeterWithSlider::readoutText() const
{
    // Held peaks of -12.4 and -20.8 give "-20dB". The bar that is lower decides, so one silent
    // channel is enough for "-inf".
    const auto peak = std::min (leftMeter.peakLevel, rightMeter.peakLevel);
    if (peak <= -59.0f)
        return "-inf";
    return juce::String ((int) peak) + "dB";
}

void LinearDualMeterWithSlider::resized()
{
    const auto s = Ui::scaleOf (*this);
    FontHelpers::setPointHeight (nameFont, 10.0f * s);
    nameFont.setExtraKerningFactor (0.08f * s);
    // A Label keeps its own copy of the font, so the resized font has to be handed over again.
    nameLabel.setFont (nameFont);
    FontHelpers::setPointHeight (readoutFont, 9.0f * s);
    readoutLabel.setFont (readoutFont);

    const auto area = getLocalBounds();
    leftMeter.setBounds (Utility::getFigmaPosition (s, area, 26, 6, 207, 23));
    rightMeter.setBounds (Utility::getFigmaPosition (s, area, 26, 6, 207, 33));
    nameLabel.setBounds (0, 0, getWidth(), (int) (15.0f * s));

    const auto top = (int) (15.0f * s);
    // At scale 1 and height 240 the fader starts at 15 and is 240 - 15 - 10 = 215 high. Both steps
    // stop at 0 for a strip too low to hold it.
    const auto height = std::max (std::max (getHeight() - top, 0) - (int) (10.0f * s), 0);
    gainSlider.setBounds (0, top, getWidth(), height);
}

void LinearDualMeterWithSlider::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    g.setColour (labelTextColour.withAlpha ((juce::uint8) 0xb2));

    // At scale 1 the 61 ticks run from y = 229 for -60 dB up to y = 29 for 0 dB, with -30 dB at
    // 129.
    const auto top = (int) (29.0f * s), span = (int) (200.0f * s);
    const auto a = (float) (int) (7.0f * s), b = (float) (int) (10.0f * s), c = (float) (int) (45.0f * s);
    const auto shortBy = 5.0f * s;
    for (int v = -60; v <= 0; ++v)
    {
        // On whole pixels, so every tick is one crisp line at any scale.
        const auto y = std::round ((float) top + (float) span - (float) (v + 60) / 60.0f * (float) span);
        // Every fifth dB gets a full tick, 7 to 17 on the left and 45 to 55 on the right at scale
        // 1. The others are 5 shorter and keep the end nearer the middle: 12 to 17 and 45 to 50.
        const auto major = v % 5 == 0;
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (major ? a : a + shortBy, y, a + b, y + 1.0f));
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (c, y, major ? c + b : c + b - shortBy, y + 1.0f));
    }

    // setText repaints a label only when its text differs, so calling it from paint does not cause
    // endless repaints.
    nameLabel.setText (nameText(), juce::dontSendNotification);
    readoutLabel.setText (readoutText(), juce::dontSendNotification);
}
