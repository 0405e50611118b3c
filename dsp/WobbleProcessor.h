#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace WobbleProcessorIDs
{
const juce::String bypass { "wobbleBypass" };
const juce::String choices { "wobbleChoices" };
const juce::String combinedLevels { "wobbleCombinedLevel" };
const juce::String flutterMix { "flutterMix" };
const juce::String flutterRate { "flutterRate" };
const juce::String flutterDepth { "flutterDepth" };
const juce::String flutterInterval { "flutterSyncedRate" };
const juce::String syncToHost { "flutterSyncToBpm" };
const juce::String wowMix { "wowMix" };
const juce::String wowRate { "wowRate" };
const juce::String wowDepth { "wowDepth" };
const juce::String wowInterval { "wowInterval" };
const juce::String wowSync { "wowSyncToBpm" };
const juce::String flux { "wobbleFluxParam" };
const juce::String stereo { "wobbleStereoParam" };
const juce::String width { "wobbleWidthParam" };
} // namespace WobbleProcessorIDs

// Shell: the modulation slot's interface; wow and flutter come later.
class WobbleProcessor : public juce::dsp::ProcessorBase,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit WobbleProcessor (juce::AudioProcessorValueTreeState& apvts);
    ~WobbleProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setMasterLevel (float level);

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Array<juce::RangedAudioParameter*> parameterList;
    juce::AudioParameterChoice* styleParameter = nullptr;
    juce::AudioParameterChoice* wowIntervalParameter = nullptr;
    juce::AudioParameterChoice* flutterIntervalParameter = nullptr;

    // Written by the processor's transport update every block.
    std::atomic<bool> hostIsPlaying { false };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> tempo { 120.0 };

    std::atomic<bool> bypassed { false };
    std::atomic<float> masterLevel { 1.0f };
};
