#pragma once

#include "dsp/WobbleFlux.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

// The fast pitch wobble of a capstan or belt running unevenly: a short delay line whose delay a
// sine sweeps at 6 to 12 Hz (or at a note value of the host tempo). The same delay is used on
// both channels so the image never shifts.
class Flutter
{
public:
    static constexpr int maxDelaySamples = 4096;

    // Beats per sweep for each "flutterSyncedRate" choice.
    static constexpr std::array<double, 12> intervalBeats { 1.5,  1.0,       0.75, 0.6666667, 0.5,       0.375,
                                                            0.3333333, 0.25, 0.1875, 0.1666667, 0.125, 0.0833333 };

    Flutter();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    // Allocates; call off the audio thread or from prepareToPlay.
    void prepare (double newSampleRate);

    // Processes one block in place. `right` may be null for a mono block.
    void process (float* left, float* right, int numSamples) noexcept;

    // The tempo-synced rate for a tempo and interval choice.
    static double syncedRateFor (double tempo, int intervalIndex) noexcept;

    juce::AudioParameterChoice* intervalParameter = nullptr;

    // True while a flux slow-down is under way; the advanced page polls it.
    std::atomic<bool> flutterFluxEventActive { false };

    // Settings for the coming block, written by the owner on the audio thread just before process.
    float freeRate = 1.0f;       // Hz, already scaled by the master level
    float depth = 1.0f;          // samples, already scaled by the master level
    float fluxProbability = 0.0f; // 0..1
    bool sync = false;
    double tempo = 120.0;        // BPM

    // Hz, from the host tempo and the interval choice while sync is on.
    float syncedRate = 0.0f;

private:
    int currentIntervalIndex() const noexcept;

    WobbleFlux::SweptDelayPair lines { maxDelaySamples };

    double sampleRate = 44100.0;
    double phase = 0.0;
    float smoothedDelay = 0.0f;
    WobbleFlux::Envelope flux;
    juce::Random random;
    bool prepared = false;
};
