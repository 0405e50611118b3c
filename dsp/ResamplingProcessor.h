#pragma once

#include "dsp/LinkwitzRileyFilter.h"

#if ! QUILLMOOR_MODULE_PRODUCT
 #include "dsp/EQ.h"
#endif

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace ResamplingIDs
{
const juce::String bypass { "resampleBypass" };
const juce::String mode { "resampleMode" };
const juce::String downsample { "resampleDownsample" };
const juce::String bitCrush { "resampleBitCrush" };
const juce::String smooth { "resampleSmooth" };
const juce::String lowCutoff { "resampleLowCutoff" };
const juce::String highCutoff { "resampleHighCutoff" };
} // namespace ResamplingIDs

// The degrader of the resampling slot's middle band: a sample-and-hold with a fractional phase
// lowers the rate, a quantiser lowers the resolution (inside a mu-law compander in the
// companded form, with a dither of about one unit in the last place), a one-pole low-pass
// smooths the result. Two lanes (left, right) share the phase, step and quantum.
struct ResamplingCrusher
{
    struct Settings
    {
        float mode = 0.0f;        // 0 companded, 1 linear
        float degrade = 1.0f;     // effective degrade factor, 1 = full rate
        float crush = 1.0f;       // effective crush factor, 1 = no quantisation
        float smoothing = 0.0f;   // effective smoothing amount, 0 = none
        float outputGain = 1.0f;
    };

    struct Lane
    {
        float previousInput = 0.0f;
        float heldValue = 0.0f;
        float lastOutput = 0.0f;
        float smoothingState = 0.0f;
        std::uint32_t randomState = 0x4002u;
        // The last quantiser input, quantum and result, reused while they repeat.
        float lastQuantiserInput = 0.0f, lastQuantum = -1.0f, lastQuantiserOutput = 0.0f;
    };

    ResamplingCrusher();
    // Tests fix the dither's sequence; products keep the system's seed from construction.
    void setRandomSeed (juce::int64 seed) noexcept;

    // Processes in place. `right` may be the same channel as `left` (a one-channel block): both
    // lanes then read that channel and the right lane's result is the one kept.
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;

    static constexpr float compandingConstant = 0.18033688f; // 1 / ln 256

    // The expanded quantiser levels of the companded form by step count, each with the quantum
    // it was made for (0 until made: quantising needs a quantum above 0.0005). The quantum settles
    // within a fifth of a second of a change and the input then revisits the same few hundred
    // levels, so most samples find theirs here instead of in exp2.
    struct Level
    {
        float quantum = 0.0f;
        float expanded = 0.0f;
    };
    static constexpr int numLevels = 2048; // above 1 / 0.0005, the most steps a quantum allows
    std::array<Level, numLevels> levels {};

    std::array<Lane, 2> lanes;
    float phase = 0.0f;
    float step = 0.0f;
    float quantum = 0.0f;
};

// The resampling slot: a three-band Linkwitz-Riley crossover whose middle band goes through the
// crusher; the bands below the low cut and above the high cut pass clean.
//
// Threads: parameterChanged, applyAll and the core's master-level writes run on any thread and
// only write atomics; the audio thread reads them at the start of each block. The cut-off ramps
// belong to the audio thread, which picks up new targets from `lowTarget`/`highTarget`.
class ResamplingProcessor : public juce::dsp::ProcessorBase,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    ResamplingProcessor();
    ~ResamplingProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();

    // Seconds that the crossover still rings once the input falls silent; none while off. Any thread.
    double tailSeconds (double) const noexcept
    {
        return bypass.load (std::memory_order_relaxed) ? 0.0 : ZUVaudio::LinkwitzRileyFilter::crossoverRingSeconds;
    }

    // The parameter group, in host order.
    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    // Tests fix the dither's sequence; products keep the system's seed from construction.
    void setRandomSeed (juce::int64 seed) noexcept { crusher.setRandomSeed (seed); }

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // Highest cut-off the crossover is designed at, as a share of the sample rate: the cut-off
    // range reaches 20 kHz, which is at or above half the rate at 40 kHz and below.
    static constexpr double maxCutoffRatio = 0.45;

    juce::Array<juce::RangedAudioParameter*> parameters;
    std::atomic<bool> bypass { false };
    std::atomic<bool> hostPlaying { false };

    ResamplingCrusher crusher;

    std::atomic<float> effectiveDegradeFactor { 1.0f }, degradeFactor { 1.0f };
    std::atomic<float> effectiveCrushFactor { 1.0f }, crushFactor { 1.0f };
    std::atomic<float> mode { 0.0f };
    std::atomic<float> effectiveSmoothing { 0.0f }, smoothingAmount { 0.0f };
    std::atomic<float> outputGain { 1.0f };
    std::atomic<float> masterLevel { 1.0f };

    // The low split at the low cut (low-pass output and its complementary high-pass), the low
    // band's all-pass at the high cut, the high split at the high cut.
    using Filter = ZUVaudio::LinkwitzRileyFilter;
    Filter lowSplitLowPass, lowBandAllPass, highSplitLowPass;
    std::array<juce::AudioBuffer<float>, 3> bandBuffers;

    std::atomic<float> lowCut { 20.0f }, highCut { 20000.0f };
    std::atomic<float> lowTarget { 20.0f }, highTarget { 20000.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> lowCutRamp, highCutRamp;

#if ! QUILLMOOR_MODULE_PRODUCT
    // Built and prepared with the slot but never run. A module product leaves them out: they
    // would cost it some 500 allocations and 20 kB per instance for nothing it plays.
    juce::dsp::Oversampling<float> oversampler { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                 true, false };
    std::array<EQ, 2> cutEQs;
#endif

private:
    void processChunk (juce::dsp::AudioBlock<float> block);
    void setCutoffs (float low, float high);

    double sampleRate = 44100.0;
    int preparedChannels = 0;
    int maxBlockSize = 0;
    float appliedLow = -1.0f, appliedHigh = -1.0f;
};
