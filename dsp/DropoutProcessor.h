#pragma once

#include "dsp/RandomSeed.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace DropoutIDs
{
const juce::String drift_and_ripple_modes { "drift_and_ripple_modes" };
const juce::String drift_modes { "drift_modes" };
const juce::String drift_level { "drift_level" };
const juce::String drift_and_ripple_level { "drift_and_ripple_level" };
const juce::String ripple_modes { "ripple_modes" };
const juce::String ripple_level { "ripple_level" };
const juce::String width_level { "width_level" };
const juce::String dropout_modes { "dropout_modes" };
const juce::String dropout_level { "dropout_level" };
const juce::String dropout_SyncToBpm { "dropout_SyncToBpm" };
const juce::String dropout_interval { "dropout_interval" };
const juce::String dropout_triggerManualDropout { "dropout_triggerManualDropout" };
} // namespace DropoutIDs

// A fast random flicker of one channel's level.
class RippleProcessor
{
public:
    RippleProcessor();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    void prepare (double newSampleRate);
    void configure();
    void setRippleLevel (float newLevel) { level.setTargetValue (newLevel); }
    // Steps the ripple once and returns its gain factor (0 or more, around 1). Defined here so
    // the block loop, which runs it for every frame and channel, can inline it.
    float getRippleValue() noexcept
    {
        const auto currentLevel = level.getNextValue();
        if (! (currentLevel > 0.0f))
        {
            value = 0.0f;
            target = 0.0f;
            counter = 0;
            return 1.0f;
        }

        if (++counter >= interval)
        {
            target = (2.0f * random.nextFloat() - 1.0f) * targetScale;
            counter = 0;
            interval = juce::jmax ((int) ((1.0f + random.nextFloat()) * (float) baseInterval), 1);
        }

        const auto k = value > target ? fallCoefficient : riseCoefficient;
        value = juce::jlimit (-1.0f, 1.0f, value + (target - value) * (1.0f - k));
        return juce::jmax (0.0f, 1.0f + depth * currentLevel * value);
    }

    int mode = 1;
    juce::Random random;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> level { 0.0f };
    float target = 0.0f;
    int counter = 0;
    double sampleRate = 44100.0;
    float intervalSeconds = 0.008f;
    int baseInterval = 352;
    int interval = 352;
    float value = 0.0f;
    float depth = 1.0f;
    float targetScale = 2.5f;
    float fallTime = 10.0f, riseTime = 10.0f;

private:
    void updateCoefficients();
    float fallCoefficient = 0.0f, riseCoefficient = 0.0f;
};

// A slow sinusoidal wander of one channel's level whose rate itself wanders.
class DriftProcessor
{
public:
    DriftProcessor();
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    void prepare (double newSampleRate);
    void updatePhaseIncrement();
    // The gain of this step (1 − depth … 1); moves the phase on. 1 while the depth is 0.
    float nextGain (float currentDepth);
    // The gains of the next numSamples steps, the same as that many nextGain calls.
    void fillGains (float* gains, int numSamples, float currentDepth) noexcept;

    int mode = 0;
    juce::Random random;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> rate { 0.0f };
    double sampleRate = 44100.0;
    float baseRate = 0.2f;
    std::atomic<float> depth { 0.0f };
    float phase = 0.0f, phaseIncrement = 0.0f;
};

// A worn tape transport's level faults on the main chain's output: dropouts at random moments (or
// on the tempo grid), drift, ripple and how independently the two channels wander. Driven by the
// processor sample by sample after the tape stop.
class DropoutAndVolumeProcessor : public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum DropoutMode
    {
        Instant,
        Gradual,
        ShortDropLongRise,
        LongDropShortRise
    };

    DropoutAndVolumeProcessor();
    ~DropoutAndVolumeProcessor() override;

    // Any thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyAll();

    // Run by the processor's prepareToPlay with the host sample rate.
    void prepare (double sampleRate);
    // Run by the processor's block after the tape stop; right may be null for a mono block.
    void processBlock (float* left, float* right, int numSamples);
    // The host's transport, handed over before every block.
    void setTransport (bool isPlaying, double tempo, double ppqPosition);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // Tests fix the dropouts', drift's and ripple's sequences; products keep the system's seeds.
    void setRandomSeed (juce::int64 seed) noexcept
    {
        random.setSeed (RandomSeed::derive (seed, 0));
        rippleLeft.setRandomSeed (RandomSeed::derive (seed, 1));
        rippleRight.setRandomSeed (RandomSeed::derive (seed, 2));
        driftLeft.setRandomSeed (RandomSeed::derive (seed, 3));
        driftRight.setRandomSeed (RandomSeed::derive (seed, 4));
    }

    // The current dropout gain (audio thread; for tests and displays).
    float getDropoutGain() const noexcept { return (float) gain; }
    bool isInDropout() const noexcept { return inDropout; }
    float getDropTarget() const noexcept { return (float) dropTarget; }
    int getWaitSamples() const noexcept { return waitSamples; }

    RippleProcessor rippleLeft, rippleRight;
    DriftProcessor driftLeft, driftRight;
    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::Random random;

    std::atomic<float> effectiveDropoutLevel { 0.0f };
    std::atomic<float> dropoutLevel { 0.0f };
    std::atomic<float> widthLevel { 0.0f };
    std::atomic<float> driftAndRippleLevel { 0.0f };
    std::atomic<float> masterLevel { 1.0f };
    double sampleRate = 44100.0;

private:
    void applyPendingSettings();
    void setDropoutMode (DropoutMode mode);
    void calculateWaitTimeBeforeDropout (DropoutMode mode);
    void startDropout (float level);
    void processDropoutsAndModulations (float* samples, int index, float factor, float level) noexcept;
    void processFrames (float* left, float* right, int numFrames, float level, int& nextHit) noexcept;
    int framesAtRest (int firstFrame, int numFrames, int stepsPerFrame, float level, int& nextHit) const noexcept;
    void findGridHits (int numSamples);

    // Written by the listener on any thread, taken over by the audio thread at block start.
    std::atomic<int> requestedDropoutMode { Instant };
    std::atomic<int> dropoutModeRequests { 0 };
    std::atomic<int> requestedDriftAndRippleMode { 0 };
    std::atomic<bool> manualDropout { false };
    std::atomic<bool> syncToBpm { false };
    std::atomic<int> syncInterval { 9 };
    std::atomic<float> widthTarget { 0.0f }, rippleLevelTarget { 0.0f };

    // Transport, written by the processor before every block.
    bool hostPlaying = false;
    double bpm = 120.0;
    double ppq = 0.0;
    bool wasPlaying = false;
    juce::int64 lastGridIndex = 0;
    // Frames of this block at which a grid line falls (a dropout may start there).
    static constexpr int maxGridHits = 64;
    int gridHits[maxGridHits] {};
    int numGridHits = 0;
    bool gridActive = false;

    // Audio-thread state.
    int appliedDropoutModeRequests = -1;
    int appliedDriftAndRippleMode = -1;
    DropoutMode dropoutMode = Instant;
    // The gain state is kept in double: with one-pole steps of a few millionths, a float gain
    // stops short of its goal (the step rounds away) and a dropout would never end.
    double dropRate = 0.0, riseRate = 0.0;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> width { 0.0f };
    bool inDropout = false;
    bool gridHitPending = false;
    double gain = 1.0;
    double dropTarget = 1.0;
    double holdSamples = 0.0;
    int waitSamples = 0;
    double attackCoefficient = 0.0, releaseCoefficient = 0.0;

    // Per-frame drift, ripple and width of the frames being processed, filled a stretch at a time
    // so that each generator runs in its own tight loop.
    static constexpr int framesPerStretch = 256;
    float driftGainsLeft[framesPerStretch] {}, driftGainsRight[framesPerStretch] {};
    float rippleGainsLeft[framesPerStretch] {}, rippleGainsRight[framesPerStretch] {};
    float widths[framesPerStretch] {};
    int stretchStart = 0;
};
