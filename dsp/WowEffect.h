#pragma once

#include "dsp/WobbleFlux.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The slow pitch drift of a warped or off-centre record or a stretched tape: a delay line per
// channel swept by a sine at 0.01 to 2 Hz (or at a note value of the host tempo). In its stereo
// form the two channels sweep a quarter period apart and a width control blends them back.
class WoWEffect
{
public:
    static constexpr int maxDelaySamples = 4096;

    // Beats per sweep for each "wowInterval" choice; the triplets are kept at three decimals.
    static constexpr std::array<double, 14> intervalBeats { 32.0, 24.0, 21.333, 16.0, 12.0, 10.667, 8.0,
                                                            6.0,  5.333, 4.0,   3.0,  2.667,  2.0,    1.333 };

    WoWEffect();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Allocates; call off the audio thread or from prepareToPlay.
    void prepare (double newSampleRate);

    // Processes one block in place. `right` may be null for a mono block; the stereo form needs
    // two channels.
    void process (float* left, float* right, int numSamples) noexcept;

    static double syncedRateFor (double tempo, int intervalIndex) noexcept;

    juce::AudioParameterChoice* intervalParameter = nullptr;

    // True while a flux slow-down is under way; the advanced page polls it.
    std::atomic<bool> wowFluxEventActive { false };
    // The value of "wobbleStereoParam"; written by the parameter listener on any thread.
    std::atomic<bool> wowStereo { false };

    // Settings for the coming block, written by the owner on the audio thread just before process.
    float freeRate = 1.0f;        // Hz, already scaled by the master level
    float depth = 1.0f;           // samples, already scaled by the master level
    float fluxProbability = 0.0f; // 0..1
    bool sync = false;
    double tempo = 120.0;         // BPM
    float widthTarget = 1.0f;     // master level × width / 100, not limited

    // Hz, from the host tempo and the interval choice while sync is on.
    float syncedRate = 0.0f;

private:
    int currentIntervalIndex() const noexcept;
    void takeWidthTarget() noexcept;
    void processLinked (float* left, float* right, int numSamples, double radiansPerSample) noexcept;
    void processStereo (float* left, float* right, int numSamples, double radiansPerSample) noexcept;

    WobbleFlux::SweptDelayPair lines { maxDelaySamples };

    double sampleRate = 44100.0;
    double leftPhase = 0.0, rightPhase = juce::MathConstants<double>::halfPi;
    double monoPhase = 0.0;
    float smoothedDelay = 0.0f, smoothedLeft = 0.0f, smoothedRight = 0.0f;
    WobbleFlux::Envelope flux;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> widthRamp { 1.0f };
    juce::Random random;
    bool prepared = false;
};
