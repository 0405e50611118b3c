#include "dsp/WowEffect.h"

namespace
{
constexpr WobbleFlux::Timings wowTimings { 0.2, 1.0, 0.2, 0.5, 1.0, 1.0 };
constexpr int defaultIntervalIndex = 6; // "2/1"
constexpr float delaySmoothing = 0.0002f;
constexpr float linkedDelayLimit = 4095.0f;
} // namespace

WoWEffect::WoWEffect() { random.setSeedRandomly(); }

void WoWEffect::prepare (double newSampleRate)
{
    sampleRate = WobbleFlux::usableSampleRate (newSampleRate);

    lines.clear();

    if (sync)
        syncedRate = (float) syncedRateFor (tempo, currentIntervalIndex());

    // The stereo sweep starts half a period apart: a quarter from these phases, a quarter from
    // the right channel's read offset.
    leftPhase = 0.0;
    rightPhase = juce::MathConstants<double>::halfPi;
    monoPhase = 0.0;

    widthRamp.reset (sampleRate, 0.1);
    widthRamp.setCurrentAndTargetValue (juce::jlimit (0.0f, 1.0f, widthTarget));
    prepared = true;
}

double WoWEffect::syncedRateFor (double tempo, int intervalIndex) noexcept
{
    return WobbleFlux::syncedRateFor (tempo, intervalBeats, intervalIndex);
}

int WoWEffect::currentIntervalIndex() const noexcept
{
    return WobbleFlux::intervalIndexOf (intervalParameter, defaultIntervalIndex);
}

void WoWEffect::takeWidthTarget() noexcept
{
    // setTargetValue starts a fresh 100 ms ramp from wherever the width is now, and does nothing
    // when the target has not moved.
    widthRamp.setTargetValue (juce::jlimit (0.0f, 1.0f, widthTarget));
}

void WoWEffect::process (float* left, float* right, int numSamples) noexcept
{
    if (! prepared || left == nullptr || numSamples <= 0)
        return;

    if (sync)
        syncedRate = (float) syncedRateFor (tempo, currentIntervalIndex());

    const double rate = sync ? syncedRate : juce::jmax (0.0f, freeRate);
    const double radiansPerSample = rate / sampleRate * juce::MathConstants<double>::twoPi;

    takeWidthTarget();
    widthRamp.skip (numSamples);

    if (wowStereo.load (std::memory_order_relaxed) && right != nullptr)
        processStereo (left, right, numSamples, radiansPerSample);
    else
        processLinked (left, right, numSamples, radiansPerSample);
}

void WoWEffect::processLinked (float* left, float* right, int numSamples, double radiansPerSample) noexcept
{
    const float stageDepth = juce::jmax (0.0f, depth);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto speed = flux.next (random, fluxProbability, sampleRate, wowTimings, wowFluxEventActive);
        const auto jitter = 1.0 + 0.005 * (WobbleFlux::draw (random) - 0.5);
        WobbleFlux::advancePhase (monoPhase, speed * radiansPerSample * jitter);

        const auto target = juce::jlimit (0.0f, linkedDelayLimit, stageDepth * (WobbleFlux::sineOfPhase ((float) monoPhase) + 1.0f));
        smoothedDelay += (target - smoothedDelay) * delaySmoothing;

        const auto inLeft = WobbleFlux::sanitise (left[i]);
        const auto inRight = right != nullptr ? WobbleFlux::sanitise (right[i]) : inLeft;

        // A mono block feeds both lines, so a later stereo block finds the right line current.
        float outLeft, outRight;
        lines.process (inLeft, inRight, smoothedDelay, outLeft, outRight);
        left[i] = outLeft;
        if (right != nullptr)
            right[i] = outRight;
    }
}

void WoWEffect::processStereo (float* left, float* right, int numSamples, double radiansPerSample) noexcept
{
    const float stageDepth = juce::jmax (0.0f, depth);
    constexpr auto quarterTurn = juce::MathConstants<double>::halfPi;

    for (int i = 0; i < numSamples; ++i)
    {
        // The ramp has already been moved on by the whole block; stepping it here as well makes a
        // width change settle in about half its nominal time in this form.
        const auto w = widthRamp.getNextValue();

        const auto speed = flux.next (random, fluxProbability, sampleRate, wowTimings, wowFluxEventActive);
        const auto ra = WobbleFlux::draw (random);
        const auto rb = WobbleFlux::draw (random);
        WobbleFlux::advancePhase (leftPhase, speed * radiansPerSample * (1.0 + 0.005 * (ra - 0.5)));
        WobbleFlux::advancePhase (rightPhase, speed * radiansPerSample * (1.0 + 0.005 * (rb - 0.5)));

        const auto targetLeft = stageDepth * (WobbleFlux::sineOfPhase ((float) leftPhase) + 1.0f);
        const auto targetRight = stageDepth * (WobbleFlux::sineOfPhase ((float) (rightPhase + quarterTurn)) + 1.0f);
        smoothedLeft += (targetLeft - smoothedLeft) * delaySmoothing;
        smoothedRight += (targetRight - smoothedRight) * delaySmoothing;

        float yL, yR;
        lines.process (WobbleFlux::sanitise (left[i]), WobbleFlux::sanitise (right[i]), smoothedLeft, smoothedRight, yL, yR);

        const auto own = 0.5f + w * 0.5f;
        const auto other = 0.5f - w * 0.5f;
        left[i] = yL * own + yR * other;
        right[i] = yR * own + yL * other;
    }
}
