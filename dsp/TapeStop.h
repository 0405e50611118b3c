#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace TapestopIDs
{
const juce::String bypass { "tapeStop_bypass" };
const juce::String tapeStop_stop { "tapeStop_stop" };
const juce::String tapeStop_startSpeed { "tapeStop_startSpeed" };
const juce::String tapeStop_stopSpeed { "tapeStop_endSpeed" };
const juce::String tapeStop_startSync { "tapeStop_startSync" };
const juce::String tapeStop_stopSync { "tapeStop_stopSync" };
const juce::String tapeStop_startInterval { "tapeStop_startInterval" };
const juce::String tapeStop_stopInterval { "tapeStop_stopInterval" };
const juce::String tapeStop_reportLatency { "tapeStop_reportLatency" };
const juce::String tapeStop_snapToZero { "tapeStop_snapToZero" };
} // namespace TapestopIDs

// A tape machine whose motor is switched off and on: the playback slows to standstill while it
// fades out, and speeds up again while it fades in, over a time in milliseconds or a note length
// at the host's tempo. The input is recorded onto a "tape" that a lagging read head plays back.
class TapeStop : public juce::dsp::ProcessorBase,
                 public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Note lengths in quarter notes, indexed by the interval choices ("1/32", "1/32T", "1/32D", …).
    static constexpr std::array<double, 24> stopTimeSyncIntervals {
        0.125, 1.0 / 12.0, 0.1875, 0.25, 1.0 / 6.0, 0.375, 0.5, 1.0 / 3.0, 0.75, 1.0, 2.0 / 3.0, 1.5,
        2.0,   4.0 / 3.0,  3.0,    4.0,  8.0 / 3.0, 6.0,   8.0, 16.0 / 3.0, 12.0, 16.0, 32.0 / 3.0, 24.0
    };

    // The tape holds what the longest synced stop or start can lag at this tempo, and every
    // timed one: at this tempo and above every ramp sounds as on an endless tape. Slower, the
    // read head stops falling further behind instead of wrapping round to recent audio. The
    // figure is a memory trade: 18 s of stereo at 96 kHz is 14 MB.
    static constexpr double defaultSlowestCoveredTempo = 60.0;

    explicit TapeStop (double slowestCoveredTempo = defaultSlowestCoveredTempo);
    ~TapeStop() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Tests fix the speed wobble's sequence; products keep the random seed from construction.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // 0 = normal playback, 1 = standstill (audio thread).
    double getProgress() const noexcept { return progress; }
    // Seconds that the slowing tape can still sound after the input falls silent: while the stop
    // is on, the rest of its ramp; running, it plays each sample as it is recorded. Any thread.
    double tailSeconds (double sampleRate) const noexcept;

    // How far the read head lags the recording, in samples (audio thread).
    double getReadOffset() const noexcept { return readOffset; }
    int getTapeLength() const noexcept { return tapeLength; }

    juce::Array<juce::RangedAudioParameter*> parameters;

    // Written by the processor before every block.
    std::atomic<bool> hostPlaying { false };
    std::atomic<double> bpm { 120.0 };

    double sampleRate = 44100.0;

private:
    // The length of a stop or start ramp: a note value at a tempo, or a time in milliseconds.
    static double rampSeconds (bool synced, int intervalIndex, float milliseconds, double tempo) noexcept;
    void updateSteps();
    void resetWobble() noexcept;
    float nextWobble (float progressNow) noexcept;
    void advanceReadHead (double speedLoss) noexcept;
    float readTape (int channel) const noexcept;
    void wipeTape() noexcept { recordedSamples = 0; }
    void recordFrame (float* const* channels, int numChannels, int index) noexcept;
    void processRunning (float* const* channels, int numChannels, int numSamples) noexcept;

    const double slowestCoveredTempo;
    juce::Random random;
    int jitterCounter = 0;
    int jitterInterval = 1000;
    float jitterValue = 0.0f;
    float jitterTarget = 0.0f;
    int shortestJitterInterval = 62;
    int longestJitterInterval = 775;
    float jitterDepth = 0.25f;

    juce::AudioBuffer<float> tapeBuffer;
    int tapeLength = 0;
    int writeIndex = 0;
    // Samples recorded since the tape was last wiped: anything older reads as silence, so a wipe
    // costs nothing on the audio thread however long the tape is.
    int recordedSamples = 0;

    double lastBpm = 120.0;

    // Written by the parameter listener from any thread; the audio thread turns them into
    // per-sample steps at the start of every block, with the sample rate and tempo of that block.
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> startSync { false }, stopSync { false };
    std::atomic<int> startIntervalIndex { 9 }, stopIntervalIndex { 12 };
    std::atomic<float> startSpeedMs { 400.0f }, stopSpeedMs { 800.0f };
    std::atomic<bool> standstillRequested { false };

    bool stopCleared = false;
    // Double, because a float summing steps of a millionth drifts a long stop off its length.
    double stopSyncIncrement = 0.00001, startSyncIncrement = 0.0002;
    double startIncrement = 0.0002, stopIncrement = 0.00001;
    double progress = 0.0;
    // Double, because the lag reaches millions of samples and a float would lose the fraction.
    double readOffset = 0.0;
    double maxReadOffset = 0.0;
};
