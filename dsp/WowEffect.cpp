#include "dsp/WowEffect.h"

namespace
{
constexpr WobbleFlux::Timings wowTimings { 0.2, 1.0, 0.2, 0.5, 1.0, 1.0 };
constexpr int defaultIntervalIndex = 6; // "2/1"
constexpr float delaySmoothing = 0.0002f;
constexpr float linkedDelayLimit = 4095.0f;
} // namespace

WoWEffect::WoWEffect()
{
    random.setSeedRandomly();
    RandomRun::makeSystemRandomNow();
}

void WoWEffect::prepare (double newSampleRate)
{
    sampleRate = UsableRate::of (newSampleRate);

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

    RandomRun draws (random);
    WobbleFlux::SharedSweep { flux, lines, monoPhase, smoothedDelay, fluxProbability, sampleRate, wowTimings, wowFluxEventActive }
        .run (left, right, numSamples, draws, radiansPerSample, delaySmoothing,
              [] (RandomRun& r) { return 1.0 + 0.005 * (WobbleFlux::draw (r) - 0.5); },
              [stageDepth] (float sine) { return juce::jlimit (0.0f, linkedDelayLimit, stageDepth * (sine + 1.0f)); });
}

void WoWEffect::processStereo (float* left, float* right, int numSamples, double radiansPerSample) noexcept
{
    const float stageDepth = juce::jmax (0.0f, depth);
    constexpr auto quarterTurn = juce::MathConstants<double>::halfPi;

    WobbleFlux::sanitise (left, numSamples);
    WobbleFlux::sanitise (right, numSamples);

    // The state is held locally through the block, where the compiler can keep it in registers.
    RandomRun draws (random);
    auto envelope = flux;
    auto line = lines.begin();
    auto width = widthRamp;
    auto phaseLeft = leftPhase, phaseRight = rightPhase;
    auto delayLeft = smoothedLeft, delayRight = smoothedRight;

    for (int i = 0; i < numSamples; ++i)
    {
        // The ramp has already been moved on by the whole block; stepping it here as well makes a
        // width change settle in about half its nominal time in this form.
        const auto w = width.getNextValue();

        const auto speed = envelope.next (draws, fluxProbability, sampleRate, wowTimings, wowFluxEventActive);
        const auto ra = WobbleFlux::draw (draws);
        const auto rb = WobbleFlux::draw (draws);
        WobbleFlux::advancePhase (phaseLeft, speed * radiansPerSample * (1.0 + 0.005 * (ra - 0.5)));
        WobbleFlux::advancePhase (phaseRight, speed * radiansPerSample * (1.0 + 0.005 * (rb - 0.5)));

        const auto targetLeft = stageDepth * (WobbleFlux::sineOfPhase ((float) phaseLeft) + 1.0f);
        const auto targetRight = stageDepth * (WobbleFlux::sineOfPhase ((float) (phaseRight + quarterTurn)) + 1.0f);
        delayLeft += (targetLeft - delayLeft) * delaySmoothing;
        delayRight += (targetRight - delayRight) * delaySmoothing;

        float yL, yR;
        line.process (left[i], right[i], delayLeft, delayRight, yL, yR);

        const auto own = 0.5f + w * 0.5f;
        const auto other = 0.5f - w * 0.5f;
        left[i] = yL * own + yR * other;
        right[i] = yR * own + yL * other;
    }

    flux = envelope;
    lines.end (line);
    widthRamp = width;
    leftPhase = phaseLeft;
    rightPhase = phaseRight;
    smoothedLeft = delayLeft;
    smoothedRight = delayRight;
}
