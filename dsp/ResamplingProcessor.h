#pragma once

#include "dsp/EQ.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace ResamplingIDs
{
const juce::String bypass { "resampleBypass" };
const juce::String mode { "resampleMode" };
const juce::String downsample { "resampleDownsample" };
const juce::String bitCrush { "resampleBitCrush" };
const juce::String smooth { "resampleSmooth" };
const juce::String lowCutoff { "resampleLowCutoff" };
const juce::String highCutoff { "resampleHighCutoff" };
} // namespace ResamplingIDs

// Shell: the resampling slot's interface; the degradation comes later.
class ResamplingProcessor : public juce::dsp::ProcessorBase,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    ResamplingProcessor();
    ~ResamplingProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::Array<juce::RangedAudioParameter*> parameters;
    std::atomic<float> masterLevel { 1.0f };
    std::atomic<bool> hostPlaying { false };
};
