#pragma once

#include "dsp/AgeProcessor.h"
#include "dsp/ZUVCompressor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

// One embedded noise recording played as an endless loop on top of the signal: faded out when
// the host stops, shaped by the input's level (follow), ducked under the input, levelled and
// aged by its own stages.
//
// Threads: loadFromBinaryData and prepare run while no audio is processed; setPlaying and
// process run on the audio thread. The settings (age, level, follow, duck, masterLevel) and
// applyAll may run on any thread: applyAll only publishes targets through atomics, and the
// audio thread takes them up at the start of each block, so it alone moves the ramps and
// touches the ducking compressor.
class LoopingAudioPlayer
{
public:
    LoopingAudioPlayer();
    void setRandomSeed (juce::int64 seed) noexcept { ageStage.setRandomSeed (seed); }
    ~LoopingAudioPlayer();

    void loadFromBinaryData (const void* data, int sizeInBytes);
    void prepare (const juce::dsp::ProcessSpec& spec);
    void applyAll();
    void setPlaying (bool hostPlaying);
    void process (const juce::dsp::ProcessContextReplacing<float>& context);

    // Playing, or still fading out after the host stopped.
    bool isActive() const noexcept { return playing || stopping; }

    // The loop's length as it plays at the host's rate.
    int getPlaybackLength() const noexcept { return playbackLength; }
    // `count` samples of one of the recording's channels as the loop plays at the host's rate,
    // from `start` on (within the playback length).
    void readPlayback (int channel, int start, int count, float* destination) const noexcept;
    // Where later passes of the loop start; the first pass starts at 0.
    int getLoopStart() const noexcept;

    ZUVCompressor compressor;
    AgeProcessor ageStage;

    float lastReleaseMs = 0.0f;
    float minReleaseMs = 120.0f;
    float maxReleaseMs = 6000.0f;
    std::atomic<bool> resetRequested { true };

    juce::AudioFormatManager formatManager;
    // The recording at its own rate. At another host rate it is interpolated as it plays, not
    // kept in a second copy: two dozen recordings at 96 kHz would hold 24 MB more.
    juce::AudioBuffer<float> loopBuffer;
    juce::SpinLock loadLock;
    juce::dsp::BallisticsFilter<float> followEnvelope;
    juce::AudioBuffer<float> envelopeBuffer;
    juce::AudioBuffer<float> workBuffer;

    float targetLevelDb = -18.0f;
    double stopFadeSeconds = 0.05;
    double fadeRemaining = 0.0;
    float fadeGain = 0.0f;
    std::atomic<float> followAmount { 0.0f };
    std::atomic<float> duckDepthDb { 0.0f };
    bool stopping = false;

    std::atomic<float> age { 0.0f };
    std::atomic<float> level { 0.0f };
    std::atomic<float> follow { 0.0f };
    std::atomic<float> duck { 0.0f };

    float heldPeak = 0.0f;
    int holdCounter = 0;
    int holdSamples = 0;
    std::atomic<float> masterLevel { 1.0f };
    double hostSampleRate = 44100.0;
    double fileSampleRate = 48000.0;
    int readPosition = 0;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> levelRamp { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> followSwitch { 0.0f };

    bool loaded = false;
    bool playing = false;

    // The embedded data the loop was decoded from, null when nothing is loaded.
    const void* sourceData = nullptr;

private:
    void processChunk (juce::dsp::AudioBlock<float>& block);
    void takeSettings();
    void fillFromLoop (int numChannels, int numSamples);
    void applyStopFade (int numChannels, int numSamples);
    void runFollowDetector (const juce::dsp::AudioBlock<float>& input, int numSamples);
    void applyFollowGain (float* const* work, int numChannels, int numSamples, const float* envelope,
                          float levelNow) noexcept;
    void applyLevelRamp (float* const* work, int numChannels, int numSamples) noexcept;

    // Targets published by applyAll for the audio thread.
    std::atomic<float> levelTarget { 0.0f };
    std::atomic<float> compressorRangeTarget { 0.0f };
    float appliedCompressorRange = 0.0f;

    int playbackLength = 0;
    bool resampling = false;
    double playbackStep = 1.0;
    int fileLoopStart = 0;
    juce::AudioBuffer<float> playbackScratch;

    JUCE_DECLARE_NON_COPYABLE (LoopingAudioPlayer)
};
