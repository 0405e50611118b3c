#include "dsp/Flutter.h"

#include <type_traits>

namespace
{
constexpr WobbleFlux::Timings flutterTimings { 0.2, 0.8, 0.2, 0.3, 0.5, 0.8 };
constexpr int defaultIntervalIndex = 3; // "1/4T"
constexpr float delaySmoothing = 0.0002f;
} // namespace

Flutter::Flutter()
{
    random.setSeedRandomly();
    RandomRun::makeSystemRandomNow();
}

void Flutter::prepare (double newSampleRate)
{
    sampleRate = WobbleFlux::usableSampleRate (newSampleRate);

    lines.clear();

    if (sync)
        syncedRate = (float) syncedRateFor (tempo, currentIntervalIndex());
    prepared = true;
}

double Flutter::syncedRateFor (double tempo, int intervalIndex) noexcept
{
    return WobbleFlux::syncedRateFor (tempo, intervalBeats, intervalIndex);
}

int Flutter::currentIntervalIndex() const noexcept
{
    return WobbleFlux::intervalIndexOf (intervalParameter, defaultIntervalIndex);
}

void Flutter::process (float* left, float* right, int numSamples) noexcept
{
    if (! prepared || left == nullptr || numSamples <= 0)
        return;

    if (sync)
        syncedRate = (float) syncedRateFor (tempo, currentIntervalIndex());

    const double rate = sync ? syncedRate : juce::jmax (0.0f, freeRate);
    const double radiansPerSample = rate / sampleRate * juce::MathConstants<double>::twoPi;
    const float stageDepth = juce::jmax (0.0f, depth);

    WobbleFlux::sanitise (left, numSamples);
    if (right != nullptr)
        WobbleFlux::sanitise (right, numSamples);

    // The state is held locally through the block, where the compiler can keep it in registers.
    RandomRun draws (random);
    auto envelope = flux;
    auto line = lines.begin();
    auto sweepPhase = phase;
    auto delay = smoothedDelay;

    // Written once for a mono and once for a stereo block, so the loop asks neither per sample.
    const auto sweep = [&] (auto stereo) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto speed = envelope.next (draws, fluxProbability, sampleRate, flutterTimings, flutterFluxEventActive);
            const auto jitter = 1.0 + 0.02 * WobbleFlux::draw (draws);
            WobbleFlux::advancePhase (sweepPhase, speed * radiansPerSample * jitter);

            const auto target = stageDepth * (WobbleFlux::sineOfPhase ((float) sweepPhase) + 1.0f);
            delay += (target - delay) * delaySmoothing;

            const auto inLeft = left[i];
            const auto inRight = decltype (stereo)::value ? right[i] : inLeft;

            // A mono block feeds both lines, so a later stereo block finds the right line current.
            float outLeft, outRight;
            line.process (inLeft, inRight, delay, outLeft, outRight);
            left[i] = outLeft;
            if constexpr (decltype (stereo)::value)
                right[i] = outRight;
        }
    };

    if (right != nullptr)
        sweep (std::true_type {});
    else
        sweep (std::false_type {});

    flux = envelope;
    lines.end (line);
    phase = sweepPhase;
    smoothedDelay = delay;
}
