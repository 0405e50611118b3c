#pragma once

#include "dsp/HalfTimeSyncIntervals.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace TimeStretchParamIDs
{
const juce::String bypass { "timeStretch_bypass" };
const juce::String speed { "timeStretch_speed" };
const juce::String timeMS { "timeStretch_timeSec" };
const juce::String syncToBpm { "timeStretch_syncToBpm" };
const juce::String interval { "timeStretch_interval" };
const juce::String reverse { "timeStretch_reverse" };
const juce::String mix { "timeStretch_mix" };
} // namespace TimeStretchParamIDs

class HalfTimeProcessor;

// The half-time slot's parameter listener and playback engine: it records every sample into a
// circular capture and reads it back in segments at the chosen speed, forwards or backwards.
//
// Threads: parameterChanged runs on whichever thread changes a parameter and only writes the
// atomics in the first group below; everything after them belongs to the audio thread (the
// owner's prepare/process and the transport hand-over, which runs on the audio thread too).
class HalfTimeEngine : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit HalfTimeEngine (HalfTimeProcessor& owner);
    ~HalfTimeEngine() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // Audio thread (or before playback starts). Sizes the capture for sixteen beats at the
    // slowest covered tempo.
    void prepare (double newSampleRate, int numChannels);

    // Audio thread: the transport stopped; the next start re-positions the playback.
    void stopPlayback();

    // Audio thread: records the block and, when `writeOutput` is set, replaces it with the
    // played-back (wet) signal. Channels beyond the capture's are neither read nor written.
    void render (juce::dsp::AudioBlock<float> block, bool writeOutput);

    // The segment length in samples at the current tempo and sample rate.
    double currentSegmentLength() const;
    // The segment length in seconds at a tempo, as the settings now stand. Any thread.
    double segmentSecondsAt (double bpm) const noexcept;

    static constexpr std::array<double, 3> speedIndices { 0.5, 1.0, 2.0 };

    // Samples beyond this magnitude (and any non-finite one) never enter the capture, so one
    // bad sample cannot keep coming back for seconds as the capture is replayed.
    static constexpr float maxCapturedMagnitude = 1000.0f;

    // The capture holds the longest interval (sixteen beats) at this tempo, whatever the tempo
    // at prepare: most hosts start at 120 BPM and slow down later, when nothing may allocate.
    // Slower still, a segment longer than the capture restarts before its read runs off the end.
    // Memory sets the floor: 24 s of stereo at 96 kHz is 18 MB.
    static constexpr double slowestCoveredTempo = 40.0;

    // Each jump of the playback is crossfaded over this long.
    static constexpr double crossfadeSeconds = 0.02;

    // The buses are mono or stereo; channels past this many are left as they are.
    static constexpr int maxChannels = 8;

    HalfTimeProcessor& processor;
    juce::Array<juce::RangedAudioParameter*> parameters;

    // Written by parameter listeners on any thread.
    std::atomic<bool> bypass { false };
    std::atomic<float> speed { 1.0f };
    std::atomic<double> timeLengthSeconds { 2.0 / 44100.0 };
    std::atomic<bool> sync { true };
    std::atomic<int> intervalIndex { 0 };
    std::atomic<bool> reverse { false };
    std::atomic<bool> restart { true };
    // Raised with a reverse switch so the audio thread drops a crossfade under way.
    std::atomic<bool> cancelCrossfade { false };

    // Audio thread only.
    juce::AudioBuffer<float> circularBuffer;
    int bufferLength = 0;
    int mixingRuleState = 0;
    double sampleRate = 44100.0;
    int writeIndex = 0;
    double readPosition = 0.0;
    double intervalLength = 1.0;
    double tempo = 120.0;
    bool crossfadeActive = false;
    double crossfadePosition = 0.0;
    int crossfadeCounter = 0;
    int crossfadeLength = 441;
    int segmentCounter = 0;
    double hostPosition = 0.0;
    bool hostPositionKnown = false;
    std::int64_t samplesSincePrepare = 0;
    bool playing = true;

private:
    float readAt (const float* data, double position) const noexcept;
    double wrap (double position) const noexcept;
    double lagBehindWrite (double position) const noexcept;
    void startCrossfade (double target) noexcept;
    void rearmGrid() noexcept;

    // The grid position carried from block to block when the host hands the same position
    // again (a host block the frame splits into pieces), and the last grid line that fired.
    double localPosition = 0.0;
    double lastHandedPosition = std::numeric_limits<double>::quiet_NaN();
    double lastTriggeredGridLine = std::numeric_limits<double>::lowest();
};
