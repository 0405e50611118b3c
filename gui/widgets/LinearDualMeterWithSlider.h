#pragma once

#include "gui/laf/CustomTypefaces.h"
#include "gui/laf/LinearSliderMeterLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Gui
{
// One vertical level bar in dB (-60..0): rises at once, falls with the owner's decay
// coefficient, and holds its peak for 60 steps.
class LinearGainMeter : public juce::Component
{
public:
    LinearGainMeter();

    float level = -60.0f;           // dB, written by the owner
    float peakLevel = -60.0f;       // the held peak, dB
    int peakHoldCount = 0;          // steps since the peak was last raised
    float smoothedLevel = -60.0f;   // the level drawn, dB
    float decayCoefficient = 0.0f;  // per step; see setDecayForSampleRate
    float decayTime = 0.5f;         // seconds
    juce::Colour barColour { 0xff4c596a };
    juce::Colour backgroundColour { 0xffbbc5d4 };

    static constexpr float floorDb = -60.0f;
    static constexpr int peakHoldSteps = 60;

    // One meter frame: takes `newLevel` (dB) and moves the drawn level and the held peak. The
    // owner's 16 ms timer calls it once per tick, then repaints; painting moves nothing, so
    // extra repaints neither speed up the fall nor shorten the hold.
    void pushLevel (float newLevel) noexcept;

    // The owner's decay for a meter fed once per 1024 samples' worth of time:
    // exp (-1 / (decayTime * sampleRate / 1024)), 0 (no smoothing) without a sample rate.
    void setDecayForSampleRate (double sampleRate) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearGainMeter)
};
} // namespace Gui

// The main window's input or output strip: left and right level bars behind a gain fader, a dB
// scale on both sides and the strip's name on top ("IN" or "OUT"), which shows the gain while
// the fader is held. The owner attaches gainSlider and feeds the two meters on its timer.
class LinearDualMeterWithSlider : public juce::Slider
{
    TypefaceHolder typefaces;

public:
    explicit LinearDualMeterWithSlider (juce::String name);
    ~LinearDualMeterWithSlider() override;

    juce::Slider gainSlider;
    Gui::LinearGainMeter leftMeter, rightMeter;
    juce::Colour meterBackgroundColour { 0xff14171a };
    juce::Colour labelTextColour { 0xffe6ecf2 };
    juce::Font nameFont;
    juce::Font readoutFont;
    juce::Colour readoutColour { 0xff8f9bac };
    juce::Label nameLabel;
    juce::Label readoutLabel;
    LinearSliderMeterLAF laf;
    bool darkUI = false;

    // The strip's two looks. Dark: bars 0xffe6ecf2, readout and name 0xff929aa5; light: bars
    // 0xff4c596a, readout 0xff8f9bac, name 0xffe6ecf2; the bar background is 0xff14171a in both.
    void setDarkUI (bool dark);

    // Both meters' decay for the host's sample rate (see Gui::LinearGainMeter).
    void setDecayForSampleRate (double sampleRate) noexcept;

    // One meter frame for both bars (dB), each repainting only itself and only when it moved.
    void pushLevels (float leftDb, float rightDb);

    void paint (juce::Graphics&) override;
    void resized() override;

    // The name line: the gain in whole dB while the fader is held, else the strip's name.
    juce::String nameText() const;
    // The lower of the two held peaks in whole dB, or "-inf" near the floor.
    juce::String readoutText() const;

private:
    juce::String stripName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearDualMeterWithSlider)
};
