#pragma once

#include "gui/widgets/SharedTick.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The animated sine of one wow or flutter modulation, drawn behind an XY pad's thumbs. The
// owner (the pad, and the modulation page's timer) writes the public fields; the curve only
// advances its phase and draws.
class FlutterAndWowLineComponent : public juce::Component,
                                   public SharedTick
{
public:
    FlutterAndWowLineComponent();
    ~FlutterAndWowLineComponent() override;

    float masterLevel = 1.0f;   // scales the amplitude and the animation speed
    bool slowMotion = false;    // kept for the page (flux dip); not read here
    int margin = 12;            // pixels above and below the curve
    float rate = 2.0f;          // cycles per second
    float depth = 0.5f;         // 0..1
    float phase = 0.0f;         // radians at the right edge
    float phaseStep = 0.01f;    // radians per pixel
    float secondCurveShift = 0.0f;
    float maxCyclesShown = 0.5f;
    bool showSecondCurve = false;
    bool isAnimating = false;   // kept for the page (whether it lets the curve run); not read here
    float phaseIncrement = juce::MathConstants<float>::twoPi / 30.0f; // radians per tick at full level
    juce::Colour colour { 0xe6ffffff };

    void paint (juce::Graphics&) override;
    void resized() override;

    // One animation tick (the 16 ms timer calls it; tests call it directly). A standing curve
    // stops its timer.
    void advance();
    // Starts the timer again after the owner has given a standing curve a speed.
    void resumeIfMoving();

    // Radians per pixel for `rate`: the width stands for one second of modulation, with at most
    // `maxCyclesShown` cycles across it and 0.01 cycle for a standing rate.
    void updatePhaseStep();
    static float phaseStepFor (float rate, float maxCyclesShown, int width) noexcept;

private:
    void timerCallback() override;

    juce::Path mainTrace, secondTrace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlutterAndWowLineComponent)
};
