#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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

// Shell: dropouts, drift and ripple are driven by the processor sample by sample; the level
// faults themselves come later.
class DropoutAndVolumeProcessor : public juce::AudioProcessorValueTreeState::Listener
{
public:
    DropoutAndVolumeProcessor();
    ~DropoutAndVolumeProcessor() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void applyAll();

    // Run by the processor's prepareToPlay with the host sample rate.
    void prepare (double sampleRate);
    // Run by the processor's block after the tape stop; right may be null for a mono block.
    void processBlock (float* left, float* right, int numSamples);
    // The host position in quarter notes, handed over every block.
    void setPosition (double ppqPosition);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::Array<juce::RangedAudioParameter*> parameters;
    std::atomic<float> masterLevel { 1.0f };
    double sampleRate = 44100.0;
};
