/*
 * Modulates audio in place by lending this object's delay lines, phase, smoothed delay and flux
 * envelope to a sweep loop in WobbleFlux, one block at a time. Blocks pass through untouched until
 * prepare has run.
 */
#include "dsp/Flutter.h"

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
    sampleRate = UsableRate::of (newSampleRate);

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

    // Worked out again for each block, so a new tempo or interval choice takes effect at the next
    // block.
    if (sync)
        syncedRate = (float) syncedRateFor (tempo, currentIntervalIndex());

    const double rate = sync ? syncedRate : juce::jmax (0.0f, freeRate);
    // At 6 Hz and 48000 samples per second this is about 0.000785 radians per sample.
    const double radiansPerSample = rate / sampleRate * juce::MathConstants<double>::twoPi;
    const float stageDepth = juce::jmax (0.0f, depth);

    RandomRun draws (random);
    // The last lambda lifts the sine by one so it can't go negative: a depth of 10 gives 0 to 20
    // samples.
    WobbleFlux::SharedSweep { flux, lines, phase, smoothedDelay, fluxProbability, sampleRate, flutterTimings, flutterFluxEventActive }
        .run (left, right, numSamples, draws, radiansPerSample, delaySmoothing,
              [] (RandomRun& r) { return 1.0 + 0.02 * WobbleFlux::draw (r); },
              [stageDepth] (float sine) { return stageDepth * (sine + 1.0f); });
}
