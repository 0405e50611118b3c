#pragma once

#include "dsp/EQ.h"
#include "dsp/RandomSeed.h"
#include "dsp/TapeSaturation.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

// A linear glide whose target may be set from any thread: the new target waits in an atomic
// until the audio thread picks it up at the start of its next block, so only the audio thread
// ever touches the glide itself.
class HandedOverGlide
{
public:
    explicit HandedOverGlide (float initial) : target (initial), glide (initial) {}

    void setTargetValue (float newTarget) noexcept { target = newTarget; }
    float getTargetValue() const noexcept { return target.load(); }

    // Audio thread.
    void prepare (double sampleRate, double seconds)
    {
        glide.reset (sampleRate, seconds);
        glide.setCurrentAndTargetValue (target.load());
    }
    void pickUpTarget() noexcept { glide.setTargetValue (target.load()); }
    void skip (int numSamples) noexcept { glide.skip (numSamples); }
    float getCurrentValue() const noexcept { return glide.getCurrentValue(); }

private:
    std::atomic<float> target;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> glide;
};

// juce::Random's sequence stepped inline: the seed is taken from the Random and handed back at
// the end, so the numbers are the Random's own, without a call for each.
class RandomRun
{
public:
    explicit RandomRun (juce::Random& r) noexcept : owner (r), seed (r.getSeed()) {}
    ~RandomRun() { owner.setSeed (seed); }

    // setSeed looks up the system Random, which is made on first use: owners call this where
    // they are built, so that first use never falls on the audio thread.
    static void makeSystemRandomNow() { juce::Random::getSystemRandom(); }

    forcedinline float nextFloat() noexcept
    {
        seed = (juce::int64) ((((juce::uint64) seed) * 0x5deece66dLL + 11) & 0xffffffffffffLL);
        // The quotient can round up to 1, which juce::Random turns into the float just below; as
        // it never exceeds 1, a min gives the same without a branch.
        const auto result = (float) (juce::uint32) (int) (seed >> 16) / 4294967296.0f;
        return std::min (result, 1.0f - std::numeric_limits<float>::epsilon());
    }

private:
    juce::Random& owner;
    juce::int64 seed;

    JUCE_DECLARE_NON_COPYABLE (RandomRun)
};

// The peak level of juce::dsp::BallisticsFilter for one channel, with the same coefficients and
// arithmetic, small enough to live in registers through a block.
struct PeakFollower
{
    void prepare (double sampleRate, float attackMs, float releaseMs) noexcept
    {
        const auto expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
        attack = coefficient (expFactor, attackMs);
        release = coefficient (expFactor, releaseMs);
        state = 0.0f;
    }

    forcedinline float process (float input) noexcept
    {
        const auto x = std::abs (input);
        const auto c = x > state ? attack : release;
        state = x + c * (state - x);
        return state;
    }

    static float coefficient (double expFactor, float timeMs) noexcept
    {
        return timeMs < 1.0e-3f ? 0.0f : (float) std::exp (expFactor / timeMs);
    }

    float attack = 0.0f, release = 0.0f, state = 0.0f;
};

// A slow random swing of the whole block's gain, up to ±2 dB at full amount.
class RandomGainVariationProcessor : public juce::dsp::ProcessorBase
{
public:
    RandomGainVariationProcessor();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Moves the swing on by one block and returns the gain for it: 1 while the amount is 0, when
    // neither the swing nor the random sequence moves.
    float nextBlockGain();

    float amount = 0.0f;
    juce::Random random;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> variation { 0.0f };
    juce::dsp::Gain<float> gain;
};

// A fast, small amplitude jitter that grows with the signal's envelope (never beyond ±2 %).
class EnvelopeJitterProcessor : public juce::dsp::ProcessorBase
{
public:
    EnvelopeJitterProcessor();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // One block's worth of the stage with its state held locally; written back when it ends.
    class Run
    {
    public:
        explicit Run (EnvelopeJitterProcessor& p) noexcept
            : owner (p), random (p.random), envelope (p.envelope), jitter (p.jitter), scale (0.01f * p.amount)
        {
        }
        ~Run()
        {
            owner.envelope = envelope;
            owner.jitter = jitter;
        }

        // The gain for a frame whose mean magnitude is given.
        forcedinline float gainFor (float magnitude) noexcept
        {
            const auto e = envelope.process (magnitude);
            if (! jitter.isSmoothing())
                jitter.setTargetValue (2.0f * random.nextFloat() - 1.0f);
            const auto j = jitter.getNextValue();
            return juce::jlimit (0.98f, 1.02f, 1.0f + scale * j * e);
        }

    private:
        EnvelopeJitterProcessor& owner;
        RandomRun random;
        PeakFollower envelope;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> jitter;
        float scale;

        JUCE_DECLARE_NON_COPYABLE (Run)
    };

    float amount = 0.0f;
    juce::Random random;
    PeakFollower envelope;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> jitter { 0.0f };
};

// Low rumble (white noise limited to 45–90 Hz) that swells with the signal.
class LowRumbleProcessor : public juce::dsp::ProcessorBase
{
public:
    LowRumbleProcessor();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Second-order section in transposed direct form, in double: the 45 and 90 Hz poles sit so
    // close to 1 at high sample rates that float coefficients would smear them.
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;

        forcedinline float processSample (float x) noexcept
        {
            const auto in = (double) x;
            const auto y = b0 * in + z1;
            z1 = b1 * in - a1 * y + z2;
            z2 = b2 * in - a2 * y;
            return (float) y;
        }
    };

    // One block's worth of the stage with its state held locally; written back when it ends.
    class Run
    {
    public:
        explicit Run (LowRumbleProcessor& p) noexcept
            : owner (p), random (p.random), highPass (p.highPass), lowPass (p.lowPass), rumbleGain (p.rumbleGain),
              envelope (p.envelope), level (p.level)
        {
        }
        ~Run()
        {
            owner.highPass = highPass;
            owner.lowPass = lowPass;
            owner.rumbleGain = rumbleGain;
            owner.envelope = envelope;
        }

        // The rumble to add to every channel of a frame whose mean magnitude is given.
        forcedinline float next (float magnitude) noexcept
        {
            const auto s = swellFor (magnitude);
            return nextNoise() * s;
        }

        // The band-limited noise at its random level, before the swell. It does not depend on
        // the signal, so a stretch of it can be made ahead of the frames it goes into.
        forcedinline float nextNoise() noexcept
        {
            if (! rumbleGain.isSmoothing())
                rumbleGain.setTargetValue (0.7f + 0.6f * random.nextFloat());

            const auto white = 2.0f * random.nextFloat() - 1.0f;
            const auto y = lowPass.processSample (highPass.processSample (white));
            return y * rumbleGain.getNextValue() * 0.2f * level;
        }

        // How far the rumble has swelled for a frame whose mean magnitude is given.
        forcedinline float swellFor (float magnitude) noexcept
        {
            const auto e = envelope.process (magnitude);
            // The swell only shapes the rumble's level: a rational tanh (within 1e-4 up to 5,
            // where tanh is 1 to four places) saves an exp per sample.
            return juce::dsp::FastMathApproximations::tanh (juce::jmin (5.0f * e, 5.0f));
        }

    private:
        LowRumbleProcessor& owner;
        RandomRun random;
        Biquad highPass, lowPass;
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rumbleGain;
        PeakFollower envelope;
        float level;

        JUCE_DECLARE_NON_COPYABLE (Run)
    };

    // The swell's envelope lets go over this time constant (times 2 pi).
    static constexpr float releaseMs = 300.0f;

    juce::Random random;
    float level = 0.0f;
    Biquad highPass, lowPass;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rumbleGain { 1.0f };
    float sampleRate = 44100.0f;
    PeakFollower envelope;

private:
    void designFilters();
};

// The wear of an old recording: one amount drives rumble, random gain drift, envelope jitter,
// tape saturation and a treble shelf cut at once.
class AgeProcessor : public juce::dsp::ProcessorBase
{
public:
    AgeProcessor();
    ~AgeProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Ramp targets, safe to call from any thread.
    void setAgeLevel (float target);
    void setMasterLevel (float target);

    // Seconds that the rumble can still sound after the input falls silent: its swell dying away
    // until it has fallen 90 dB. None while the age is off. Any thread.
    double tailSeconds (double sampleRate) const noexcept;

    // Tests fix every random sequence of the stage; products keep the system's seeds.
    void setRandomSeed (juce::int64 seed) noexcept
    {
        tapeSaturation.setRandomSeed (RandomSeed::derive (seed, 0));
        randomGainVariation.setRandomSeed (RandomSeed::derive (seed, 1));
        envelopeJitter.setRandomSeed (RandomSeed::derive (seed, 2));
        lowRumble.setRandomSeed (RandomSeed::derive (seed, 3));
    }

    TapeSaturation tapeSaturation;
    EQ equaliser;
    RandomGainVariationProcessor randomGainVariation;
    EnvelopeJitterProcessor envelopeJitter;
    LowRumbleProcessor lowRumble;
    HandedOverGlide ageLevel { 0.0f };
    HandedOverGlide masterLevel { 1.0f };

private:
    template <size_t fixedChannels>
    void runWear (juce::dsp::AudioBlock<float>& block, float blockGain);
};
