#pragma once

#include "dsp/SingleChannelSampleFifo.h"
#include "dsp/TapeSaturation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

namespace DistortionIDs
{
const juce::String paramBypass { "distBypass" };
const juce::String linkParam { "autoGain" };
const juce::String paramDrive { "distDrive" };
const juce::String paramTone { "paramTone" };
const juce::String paramOutput { "paramDistOutput" };
const juce::String paramMix { "distMix" };
const juce::String paramBias { "distBias" };
const juce::String paramCeiling { "distThreshold" };
const juce::String paramDistortionModel { "distModel" };
const juce::String lowFreqCutoff { "lowFreqCutoff" };
const juce::String highFreqCutoff { "highFreqCutoff" };
} // namespace DistortionIDs

// Shell: one saturation band; its curves come later.
class Distortion : public juce::dsp::ProcessorBase,
                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    Distortion();
    ~Distortion() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    int model = 0;
    bool bypassed = false;
    bool inOutLink = false;
    TapeSaturation tape;
    float sampleRate = 48000.0f;
};

// Shell: the saturation slot's three-band split; the split and saturation come later.
class DistortionWithMultiband : public juce::dsp::ProcessorBase,
                                public juce::AudioProcessorValueTreeState::Listener
{
public:
    DistortionWithMultiband();
    ~DistortionWithMultiband() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();
    void processMultibandFilters (const juce::dsp::ProcessContextReplacing<float>& context);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::Array<juce::RangedAudioParameter*> boundParameters;
    SingleChannelSampleFifo<juce::AudioBuffer<float>> analyserRing1 { 1 };
    SingleChannelSampleFifo<juce::AudioBuffer<float>> analyserRing0 { 0 };
    std::array<Distortion, 4> bandDistortions;
    juce::AudioParameterChoice* modelParameter = nullptr;
    bool bypassed = false;
    float drive = 0.0f, tone = 0.0f, mix = 1.0f, output = 0.0f;
    float lowCutoff = 20.0f, highCutoff = 20000.0f;
    std::atomic<float> masterLevel { 1.0f };
};
