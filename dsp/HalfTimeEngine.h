#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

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

// Note lengths in beats of the half-time interval choices, in choice order.
struct BPMRampComponent
{
    static constexpr std::array<double, 7> SyncIntervals { 0.5, 1.0 / 3.0, 1.0, 2.0, 4.0, 8.0, 16.0 };
};

class HalfTimeProcessor;

// Shell: the half-time processor's parameter listener.
class HalfTimeEngine : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit HalfTimeEngine (HalfTimeProcessor& owner);
    ~HalfTimeEngine() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    static constexpr std::array<double, 3> speedIndices { 0.5, 1.0, 2.0 };

    HalfTimeProcessor& processor;
    juce::Array<juce::RangedAudioParameter*> parameters;
};
