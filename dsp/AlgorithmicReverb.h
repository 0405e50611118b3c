#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <random>
#include <vector>

namespace ZUVaudio
{
// The late tail: a stereo input spread over eight channels, smeared by four diffusion stages and
// fed into an eight-line feedback delay network with slowly modulated lines and a Householder
// feedback mix.
class AlgorithmicReverb : public juce::dsp::ProcessorBase
{
public:
    static constexpr int numChannels = 8;

    // Which part of a ring, written from position 0 on since its last clearing, can still hold
    // samples from before it. Reads reach at most `reach` samples behind the write, so a clearing
    // only zeroes the ring's last `reach` samples: a full clearing of the tail's rings (about 1.5 MB
    // at 48 kHz) on every reverb type change took longer than the block it happened in. A longer
    // reach later zeroes the part of the older samples it could then see, before it reads them.
    struct StaleSpan
    {
        // [first, end): the part of the ring to zero.
        struct Range
        {
            int first = 0, end = 0;
        };

        Range clear (int ringSize, int reach) noexcept;
        Range extend (int reach) noexcept;
        void advance (int numSamples) noexcept { written = juce::jmin (size, written + numSamples); }

        int size = 0, written = 0, cleanFrom = 0;
    };

    struct DelayLine
    {
        void allocate (int minimumSize);
        void clear (int reach) noexcept;
        void extendReach (int reach) noexcept;

        std::vector<float> buffer;
        StaleSpan stale;
        int writePosition = 0;
        int mask = 0;
    };

    struct DiffusionStage
    {
        void prepare (double sampleRate, float maximumDelayMs);
        void configure (double sampleRate, std::mt19937& generator);
        void processBlock (float* const* channels, int numSamples) noexcept;
        void clear() noexcept;

        std::array<int, numChannels> delays {};
        std::array<DelayLine, numChannels> lines;
        std::array<float, numChannels> signs {};
        float delayTimeMs = 0.0f;
    };

    // Quadrature oscillators, one per feedback line, kept as arrays so the eight rotate together.
    struct Modulators
    {
        alignas (16) std::array<float, numChannels> sine {};
        alignas (16) std::array<float, numChannels> cosine {};
        alignas (16) std::array<float, numChannels> stepSine {};
        alignas (16) std::array<float, numChannels> stepCosine {};
    };

    AlgorithmicReverb();
    ~AlgorithmicReverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    void setRoomSizeMs (float newRoomSizeMs);
    void setSpinHz (float newSpinHz);
    // Modulation depth in milliseconds; once prepared it becomes a depth in samples at once.
    void setWanderMs (float newWanderMs);

    // Per-pass gain that makes a tail fall by 60 dB in decaySeconds for a given room size.
    static float feedbackGainFor (float decaySeconds, float roomSizeMs);

    double sampleRate = 44100.0;
    int channels = 2;
    float roomSizeMs = 80.0f;
    // Written by the reverb's parameter hand-over; read once per block.
    std::atomic<float> decayTime { 2.0f };
    float wetAmount = 0.33f;
    float spinHz = 0.0f;
    float wanderMs = 0.0f;
    std::array<DiffusionStage, 4> stages;
    std::array<int, numChannels> lineLengths {};
    // The eight feedback lines one after another, networkStride apart, so four neighbouring samples
    // of a line are read or written as one vector. A gap of networkGap samples sits in front of each
    // line; its last sample repeats the line's last, so an interpolated read never has to wrap
    // between its two samples.
    std::vector<float> network;
    static constexpr int networkGap = 4;
    int networkStride = 0;
    int networkMask = 0;
    int networkWrite = 0;
    StaleSpan networkStale;
    Modulators modulators;
    // Read by other threads when they derive a feedback gain from a decay time.
    std::atomic<float> roomSizeInForce { 80.0f };
    std::atomic<float> feedbackGain { 0.66069f };
    float modulationDepth = 0.0f;
    juce::AudioBuffer<float> scratch;
    // Where each line reads on each sample of a block, and how far between its two samples.
    std::vector<int> readPositions;
    std::vector<float> readFractions;
    // Per sample of a block, a bit for each line whose whole delay differs from the sample before.
    std::vector<std::uint8_t> wholeChanges;
    bool prepared = false;

private:
    void computeLineLengths();
    void computeModulationDepth();
    int networkReach() const noexcept;
    void zeroNetwork (StaleSpan::Range range) noexcept;
    void computePhaseSteps();
    void resetModulatorPhases();
};
} // namespace ZUVaudio
