#pragma once

#include "dsp/EQ.h"
#include "dsp/TapeSaturation.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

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

// A slow random swing of the whole block's gain, up to ±2 dB at full amount.
class RandomGainVariationProcessor : public juce::dsp::ProcessorBase
{
public:
    RandomGainVariationProcessor();
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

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
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    float amount = 0.0f;
    juce::Random random;
    juce::dsp::BallisticsFilter<float> envelope;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> jitter { 0.0f };
};

// Low rumble (white noise limited to 45–90 Hz) that swells with the signal.
class LowRumbleProcessor : public juce::dsp::ProcessorBase
{
public:
    LowRumbleProcessor();
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    float generateRumbleSample (float rumbleLevel);

    // Second-order section in transposed direct form, in double: the 45 and 90 Hz poles sit so
    // close to 1 at high sample rates that float coefficients would smear them.
    struct Biquad
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double z1 = 0.0, z2 = 0.0;

        float processSample (float x) noexcept
        {
            const auto in = (double) x;
            const auto y = b0 * in + z1;
            z1 = b1 * in - a1 * y + z2;
            z2 = b2 * in - a2 * y;
            return (float) y;
        }
    };

    juce::Random random;
    float level = 0.0f;
    Biquad highPass, lowPass;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rumbleGain { 1.0f };
    float sampleRate = 44100.0f;
    juce::dsp::BallisticsFilter<float> envelope;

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

    TapeSaturation tapeSaturation;
    EQ equaliser;
    RandomGainVariationProcessor randomGainVariation;
    EnvelopeJitterProcessor envelopeJitter;
    LowRumbleProcessor lowRumble;
    HandedOverGlide ageLevel { 0.0f };
    HandedOverGlide masterLevel { 1.0f };
};
