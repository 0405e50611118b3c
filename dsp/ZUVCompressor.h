#pragma once

#include "dsp/EQ.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace CompressorIDs
{
const juce::String processAfterChain { "comprProcessAfterChain" };
const juce::String choices { "compChoices" };
const juce::String paramRange { "compressorGainReductionLimit" };
const juce::String paramMix { "compressorMix" };
const juce::String paramMakeup { "compressorMakeup" };
const juce::String paramBypass { "compressorBypass" };
} // namespace CompressorIDs

// Shell: the settings its owners write and the operations they call; compression comes later.
class ZUVCompressor : public juce::dsp::ProcessorBase,
                      public juce::AudioProcessorValueTreeState::Listener
{
public:
    ZUVCompressor();
    ~ZUVCompressor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();
    void setCompressorModel (int model);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::AudioParameterBool* processAfterChain = nullptr;

    float threshold = 0.0f;
    float ratio = 1.0f;
    float slope = 0.0f;
    float attackTime = 0.01f;
    float releaseTime = 0.1f;
    float range = 0.0f;
    std::atomic<float> masterLevel { 1.0f };
    bool autoMakeup = false;
    bool useSideChain = false;
    bool bypassed = false;
    int model = 1;
    juce::AudioBuffer<float> sideChainBuffer;

    EQ toneEQ;
};
