/*
 * Draws one or two sine curves that drift left as the phase grows. Each timer tick runs advance(),
 * which moves the phase and repaints, or stops the timer once phaseIncrement times masterLevel is
 * zero; after giving it speed again, the owner has to call resumeIfMoving(). paint() reads
 * phaseStep and not rate, so a new rate or maxCyclesShown shows only after updatePhaseStep() or a
 * resize.
 */
#include "gui/widgets/FlutterAndWowLineComponent.h"

#include <cmath>

FlutterAndWowLineComponent::FlutterAndWowLineComponent()
{
    setInterceptsMouseClicks (false, false);
    startTimer();
}

FlutterAndWowLineComponent::~FlutterAndWowLineComponent() = default;

float FlutterAndWowLineComponent::phaseStepFor (float rate, float maxCyclesShown, int width) noexcept
{
    // With a rate of 2 and at most 0.5 cycles shown, a width of 100 gets half a turn across it,
    // about 0.031 radians per pixel. Widths below 2 count as 1, which avoids dividing by zero.
    const auto cycles = rate < 0.01f ? 0.01f : std::min (maxCyclesShown, rate);
    const auto w = width < 2 ? 1.0f : (float) width;
    return cycles * juce::MathConstants<float>::twoPi / w;
}

void FlutterAndWowLineComponent::updatePhaseStep() { phaseStep = phaseStepFor (rate, maxCyclesShown, getWidth()); }

void FlutterAndWowLineComponent::resized() { updatePhaseStep(); }

void FlutterAndWowLineComponent::advance()
{
    const auto step = phaseIncrement * masterLevel;
    if (step == 0.0f)
    {
        stopTimer(); // a standing curve needs no new frame; resumeIfMoving starts it again
        return;
    }

    // Kept small so that float precision does not coarsen the curve after hours of running.
    phase = std::fmod (phase + step, juce::MathConstants<float>::twoPi * 64.0f);
    repaint();
}

void FlutterAndWowLineComponent::timerCallback() { advance(); }

void FlutterAndWowLineComponent::resumeIfMoving()
{
    if (phaseIncrement * masterLevel != 0.0f && ! isTimerRunning())
        startTimer();
}

void FlutterAndWowLineComponent::paint (juce::Graphics& g)
{
    const auto n = std::max (getWidth(), 0);
    if (n <= 0)
        return;

    const auto a = (float) std::max (getHeight() - 2 * margin, 0) * 0.5f;
    const auto c = (float) margin + a;
    const auto amplitude = a * depth * masterLevel;
    // The clamp keeps the second curve between 18 and 90 degrees ahead, so it does not coincide
    // with the main one even at a shift of 0.
    const auto shift = std::clamp (secondCurveShift, 0.2f, 1.0f) * juce::MathConstants<float>::halfPi;

    mainTrace.clear();
    secondTrace.clear();
    mainTrace.preallocateSpace (3 * n + 3);
    if (showSecondCurve)
        secondTrace.preallocateSpace (3 * n + 3);

    for (int x = 0; x < n; ++x)
    {
        // The phase belongs to the right edge and columns further left show earlier angles, so a
        // growing phase carries the shape leftwards.
        const auto phi = phase - (float) (n - x) * phaseStep;
        const auto y = c + amplitude * std::sin (phi);
        if (x == 0)
            mainTrace.startNewSubPath ((float) x, y);
        else
            mainTrace.lineTo ((float) x, y);

        if (showSecondCurve)
        {
            const auto y2 = c + amplitude * std::sin (phi + shift);
            if (x == 0)
                secondTrace.startNewSubPath ((float) x, y2);
            else
                secondTrace.lineTo ((float) x, y2);
        }
    }

    const juce::PathStrokeType stroke (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    const auto rgb = colour.withAlpha ((juce::uint8) 0xff);
    // Both ends fade to transparent 10 pixels inside the edges. The alpha of `colour` is dropped;
    // only middleAlpha sets the strength.
    const auto gradient = [&] (juce::uint8 middleAlpha) {
        juce::ColourGradient grad (rgb.withAlpha ((juce::uint8) 0), 10.0f, c, rgb.withAlpha ((juce::uint8) 0),
                                   (float) getWidth() - 10.0f, c, false);
        grad.addColour (0.5, rgb.withAlpha (middleAlpha));
        return grad;
    };

    if (showSecondCurve)
    {
        g.setGradientFill (gradient (0x80));
        g.strokePath (secondTrace, stroke);
    }
    g.setGradientFill (gradient (0xff));
    g.strokePath (mainTrace, stroke);
}
