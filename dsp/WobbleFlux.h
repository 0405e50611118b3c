#pragma once

#include "dsp/AgeProcessor.h" // RandomRun
#include "dsp/TapeSaturation.h"
#include "dsp/UsableRate.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_core/juce_core.h>

#include <array>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

// Shared by the wow and flutter stages: the random "sticking" of a worn transport (flux) and the
// per-sample helpers both sweeps use.
namespace WobbleFlux
{
// A draw in [0, 1) that can never round up to 1 once it has been through float arithmetic.
// Random is a juce::Random or a RandomRun stepping one inline.
template <typename Random>
forcedinline float draw (Random& random) noexcept { return std::min (random.nextFloat(), 0.99999988f); }

// Delay lines interpolate between neighbouring samples: a non-finite sample would poison the
// line for its whole length, and two huge ones could overflow their difference.
inline float sanitise (float x)
{
    constexpr float limit = 1.0e6f;
    return std::isfinite (x) ? juce::jlimit (-limit, limit, x) : 0.0f;
}

// sanitise over a whole channel in place, written without branches so that the compiler can
// run it in vector lanes: the sweeps then take their inputs as they are.
inline void sanitise (float* samples, int numSamples) noexcept
{
    constexpr float limit = 1.0e6f;
    for (int i = 0; i < numSamples; ++i)
    {
        // Each comparison is written the way the vector max and min instructions compare, so the
        // compiler can use them; for every finite value this is jlimit's result.
        const auto x = samples[i];
        const auto raised = x > -limit ? x : -limit;
        const auto limited = raised < limit ? raised : limit;
        samples[i] = std::abs (x) <= std::numeric_limits<float>::max() ? limited : 0.0f;
    }
}

// How long each phase of the flux lasts, in seconds: base + span × r.
struct Timings
{
    double leaveSlowBase, leaveSlowSpan;
    double enterSlowBase, enterSlowSpan;
    double stayNormalBase, stayNormalSpan;
};

// Alternates between normal running and short slow-downs at random moments. The envelope it
// returns scales the sweep's speed: it sinks towards 0.01 while slow and climbs back to 1.
class Envelope
{
public:
    template <typename Random>
    forcedinline float next (Random& random, float probability, double sampleRate, const Timings& t,
                             std::atomic<bool>& publishedSlow) noexcept
    {
        if (countdown-- <= 1)
        {
            double duration;
            if (slow)
            {
                slow = false;
                duration = draw (random) * t.leaveSlowSpan + t.leaveSlowBase;
            }
            else
            {
                const auto r1 = draw (random);
                const auto r2 = draw (random);
                if (probability > r1)
                {
                    slow = true;
                    duration = r2 * t.enterSlowSpan + t.enterSlowBase;
                }
                else
                {
                    duration = r2 * t.stayNormalSpan + t.stayNormalBase;
                }
            }
            countdown = (std::int64_t) (duration * sampleRate);
            publishedSlow.store (slow, std::memory_order_relaxed);
        }

        if (slow)
        {
            speed *= 0.99f;
            if (speed < 0.01f)
                speed = 0.01f;
        }
        else
        {
            speed *= 1.01f;
            if (speed > 0.9999f)
                speed = 1.0f;
        }
        return speed;
    }

private:
    float speed = 1.0f;
    bool slow = false;
    std::int64_t countdown = 0;
};

// Tempo from the host may be missing, zero or garbage; a synced sweep then simply stands still.
inline double syncedRate (double tempo, double beatsPerPeriod) noexcept
{
    if (! std::isfinite (tempo) || tempo <= 0.0 || beatsPerPeriod <= 0.0)
        return 0.0;
    return (juce::jmin (tempo, 1000.0) / 60.0) / beatsPerPeriod;
}

// The synced rate for one of a stage's interval choices, the index held to its table.
template <size_t numIntervals>
double syncedRateFor (double tempo, const std::array<double, numIntervals>& intervalBeats, int intervalIndex) noexcept
{
    const auto index = juce::jlimit (0, (int) numIntervals - 1, intervalIndex);
    return syncedRate (tempo, intervalBeats[(size_t) index]);
}

// The interval a stage's choice holds, or its default while no parameter is bound.
inline int intervalIndexOf (const juce::AudioParameterChoice* parameter, int fallback) noexcept
{
    return parameter != nullptr ? parameter->getIndex() : fallback;
}

// A single-channel delay line read at a fractional delay with linear interpolation. A delay of 0
// returns the sample just written; delays are limited to 0..maxDelay. The ring is a power of two
// so that moving through it costs a mask rather than a division.
class SweptDelay
{
public:
    explicit SweptDelay (int maxDelaySamples)
        : maxDelay ((float) maxDelaySamples),
          buffer ((size_t) juce::nextPowerOfTwo (maxDelaySamples + 2), 0.0f),
          mask ((int) buffer.size() - 1)
    {
    }

    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    // Writes one sample and reads the line `delay` samples behind it.
    float process (float input, float delay) noexcept
    {
        buffer[(size_t) writeIndex] = input;
        const auto d = juce::jlimit (0.0f, maxDelay, delay);
        const auto whole = (int) d;
        const auto fraction = d - (float) whole;
        const auto newer = buffer[(size_t) ((writeIndex - whole) & mask)];
        const auto older = buffer[(size_t) ((writeIndex - whole - 1) & mask)];
        writeIndex = (writeIndex + 1) & mask;
        return newer + fraction * (older - newer);
    }

private:
    float maxDelay;
    std::vector<float> buffer;
    int mask;
    int writeIndex = 0;
};

// Two SweptDelay lines, left and right, written in step: every stage writes both on every
// sample, so the ring position is one and, at a shared delay, so are the clamp, the split into
// whole and fraction and the read positions. The results are those of two SweptDelay lines.
class SweptDelayPair
{
public:
    explicit SweptDelayPair (int maxDelaySamples)
        : maxDelay ((float) maxDelaySamples),
          size ((size_t) juce::nextPowerOfTwo (maxDelaySamples + 2)),
          buffer (2 * size, 0.0f),
          mask ((int) size - 1)
    {
    }

    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    // The lines' layout and position held locally through a block, so that they stay in
    // registers while the block's samples are written; handed back with end().
    struct Run
    {
        float* left;
        float* right;
        float maxDelay;
        int mask;
        int writeIndex;

        // Both channels read `delay` samples behind what was just written.
        forcedinline void process (float inLeft, float inRight, float delay, float& outLeft, float& outRight) noexcept
        {
            left[writeIndex] = inLeft;
            right[writeIndex] = inRight;
            const auto d = juce::jlimit (0.0f, maxDelay, delay);
            const auto whole = (int) d;
            const auto fraction = d - (float) whole;
            const auto newer = (size_t) ((writeIndex - whole) & mask);
            const auto older = (size_t) ((writeIndex - whole - 1) & mask);
            writeIndex = (writeIndex + 1) & mask;
            outLeft = left[newer] + fraction * (left[older] - left[newer]);
            outRight = right[newer] + fraction * (right[older] - right[newer]);
        }

        // Each channel at its own delay.
        forcedinline void process (float inLeft, float inRight, float delayLeft, float delayRight, float& outLeft,
                                   float& outRight) noexcept
        {
            left[writeIndex] = inLeft;
            right[writeIndex] = inRight;
            outLeft = read (left, delayLeft);
            outRight = read (right, delayRight);
            writeIndex = (writeIndex + 1) & mask;
        }

        forcedinline float read (const float* line, float delay) const noexcept
        {
            const auto d = juce::jlimit (0.0f, maxDelay, delay);
            const auto whole = (int) d;
            const auto fraction = d - (float) whole;
            const auto newer = line[(size_t) ((writeIndex - whole) & mask)];
            const auto older = line[(size_t) ((writeIndex - whole - 1) & mask)];
            return newer + fraction * (older - newer);
        }
    };

    Run begin() noexcept { return { buffer.data(), buffer.data() + size, maxDelay, mask, writeIndex }; }
    void end (const Run& run) noexcept { writeIndex = run.writeIndex; }

    // Both channels read `delay` samples behind what was just written.
    void process (float inLeft, float inRight, float delay, float& outLeft, float& outRight) noexcept
    {
        auto run = begin();
        run.process (inLeft, inRight, delay, outLeft, outRight);
        end (run);
    }

    // Each channel at its own delay.
    void process (float inLeft, float inRight, float delayLeft, float delayRight, float& outLeft,
                  float& outRight) noexcept
    {
        auto run = begin();
        run.process (inLeft, inRight, delayLeft, delayRight, outLeft, outRight);
        end (run);
    }

private:
    float maxDelay;
    size_t size;
    std::vector<float> buffer;
    int mask;
    int writeIndex = 0;
};

// sin of a phase in [-3pi/2, 5pi/2], in place of libm's sinf, which costs a
// call per sample and sweep. The phase is folded onto [-pi/2, pi/2] in double, where the fold is
// exact, so the result stays within 4e-7 of sinf of the same float.
forcedinline float sineOfPhase (float phase) noexcept
{
    constexpr auto pi = juce::MathConstants<double>::pi;
    constexpr auto halfPi = juce::MathConstants<double>::halfPi;
    auto x = (double) phase;
    auto sign = 1.0f;
    if (x > pi)
    {
        x -= pi;
        sign = -1.0f;
    }
    if (x > halfPi)
        x = pi - x;
    else if (x < -halfPi)
        x = -pi - x;
    return sign * TapeMath::sine ((float) x);
}

forcedinline void advancePhase (double& phase, double increment) noexcept
{
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;
    phase += increment;
    if (phase > twoPi)
        phase -= twoPi;
    if (phase > twoPi) // only at absurdly low sample rates
        phase = std::fmod (phase, twoPi);
}

// A block, cleaned of bad samples, through both lines at one shared, swept delay. The sweep
// state is held locally, where the compiler keeps it in registers, and the loop is written once
// for a mono block (right is null) and once for a stereo one, so that it asks neither per
// sample. The stage gives its own jitter of the sweep's speed and the delay its sweep aims at.
struct SharedSweep
{
    Envelope& flux;
    SweptDelayPair& lines;
    double& phase;
    float& smoothedDelay;
    float fluxProbability;
    double sampleRate;
    const Timings& timings;
    std::atomic<bool>& fluxEventActive;

    template <typename Random, typename Jitter, typename Target>
    forcedinline void run (float* left, float* right, int numSamples, Random& random, double radiansPerSample,
                           float delaySmoothing, Jitter jitter, Target target) noexcept
    {
        sanitise (left, numSamples);
        if (right != nullptr)
            sanitise (right, numSamples);

        auto envelope = flux;
        auto line = lines.begin();
        auto sweepPhase = phase;
        auto delay = smoothedDelay;

        const auto sweep = [&] (auto stereo) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto speed = envelope.next (random, fluxProbability, sampleRate, timings, fluxEventActive);
                advancePhase (sweepPhase, speed * radiansPerSample * jitter (random));
                delay += (target (sineOfPhase ((float) sweepPhase)) - delay) * delaySmoothing;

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
};
} // namespace WobbleFlux
