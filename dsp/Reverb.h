#pragma once

#include "dsp/HybridReverb.h"
#include "dsp/ZUVCompressor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace ReverbIDs
{
const juce::String bypass { "timeBypass" };
const juce::String width { "stereoWidth" };
const juce::String lowCut { "reverbLowCut" };
const juce::String highCut { "reverbHighCut" };
const juce::String reverbDiffussionParam { "lateDiffusion" };
const juce::String decay { "decayParam" };
const juce::String duck { "reverbDuck" };
const juce::String mix { "reverbMixParam" };
const juce::String choices { "reverbChoices" };
} // namespace ReverbIDs

namespace ZUVaudio
{
// Shell: the reverb slot's interface; the reverb itself comes later.
class Reverb : public juce::dsp::ProcessorBase,
               public juce::AudioProcessorValueTreeState::Listener
{
public:
    Reverb();
    ~Reverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    ZUVCompressor duckingCompressor;
    HybridReverb hybridReverb;

    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::AudioParameterChoice* choiceParameter = nullptr;
    std::atomic<int> reverbType { 0 };
    std::atomic<bool> bypassed { true };
    std::atomic<float> masterLevel { 1.0f };
};
} // namespace ZUVaudio
