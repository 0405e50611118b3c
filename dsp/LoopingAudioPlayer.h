#pragma once

#include "dsp/AgeProcessor.h"
#include "dsp/ZUVCompressor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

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

    // The data must outlive the player: a recording in a format the player can read in place
    // (16- or 24-bit PCM, 32-bit float) is played from it directly, not copied.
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

    // The normalised recording at its own rate.
    int getRecordingLength() const noexcept { return recording.length; }
    int getRecordingChannels() const noexcept { return recording.channels; }
    float getRecordingSample (int channel, int index) const noexcept;
    // All of it in a new buffer, for checks away from the audio thread.
    juce::AudioBuffer<float> copyRecording() const;
    // Memory the player holds for the recording itself: none when it plays from the data.
    size_t getRecordingStorageBytes() const noexcept { return decodedStorage.size() * sizeof (float); }

    ZUVCompressor compressor;
    AgeProcessor ageStage;

    float lastReleaseMs = 0.0f;
    float minReleaseMs = 120.0f;
    float maxReleaseMs = 6000.0f;
    std::atomic<bool> resetRequested { true };

    juce::AudioFormatManager formatManager;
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

    // Where the samples of the recording are and how to turn them into the normalised loop.
    // The embedded recordings are read in place: each instance decoding its own float copy held
    // 11.6 MB, and a second copy at a host rate other than a recording's own 24 MB more (at
    // 96 kHz); at other host rates the loop is interpolated as it plays instead.
    struct Recording
    {
        enum class Encoding { int16, int24, float32 };

        const unsigned char* frames = nullptr; // the first byte of the first frame
        int channels = 0;
        int length = 0;
        int frameBytes = 0;
        int sampleBytes = 0;
        Encoding encoding = Encoding::float32;
        // Full scale to the level, then (for loops too loud for their peaks) down to a peak of
        // 1: two roundings, as when a decoded copy was scaled twice.
        float levelGain = 1.0f;
        float peakGain = 1.0f;
    };

    float rawSample (int channel, int index) const noexcept;
    void readRecording (int channel, int start, int count, float* destination) const noexcept;

    Recording recording;
    // Only for a recording the player cannot read in place: its samples decoded, interleaved.
    std::vector<float> decodedStorage;

    int playbackLength = 0;
    bool resampling = false;
    double playbackStep = 1.0;
    int fileLoopStart = 0;
    juce::AudioBuffer<float> playbackScratch;

    JUCE_DECLARE_NON_COPYABLE (LoopingAudioPlayer)
};
