#pragma once

#include "dsp/SingleChannelSampleFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace EqIDs
{
const juce::String processAfterChain { "eqProcessAfterChain" };
const juce::String paramGlobalBypass { "eqBypass" };
const juce::String paramLowCutFilterFreq { "lowCutFreq" };
const juce::String paramHighCutFilterFreq { "highCutFreq" };
const juce::String paramLowFreq { "lowPeakFreq" };
const juce::String paramLowQuality { "lowPeakQuality" };
const juce::String paramLowGain { "lowPeakGain" };
const juce::String paramLowBypass { "lowPeakBypass" };
const juce::String paramMidFreq { "lowMidFreq" };
const juce::String paramMidQuality { "lowMidQuality" };
const juce::String paramMidGain { "lowMidGain" };
const juce::String paramMidBypass { "lowMidBypass" };
const juce::String paramHighFreq { "midHighFreq" };
const juce::String paramHighQuality { "midHighQuality" };
const juce::String paramHighGain { "midHighGain" };
const juce::String paramHighBypass { "midHighBypass" };
const juce::String useHighPeakOrShelf { "eqUseHighPeakOrShelf" };
const juce::String paramLowShelfFreq { "lowShelfFreq" };
const juce::String paramLowShelfQuality { "lowShelfQuality" };
const juce::String paramLowShelfGain { "lowShelfGain" };
const juce::String paramLowShelfBypass { "lowShelfBypass" };
const juce::String paramHighShelfFreq { "highShelfFreq" };
const juce::String paramHighShelfQuality { "highShelfQuality" };
const juce::String paramHighShelfGain { "highShelfGain" };
const juce::String paramHighShelfBypass { "highShelfBypass" };
const juce::String simpleEQChoices { "eqChoices" };
} // namespace EqIDs

// Shell: keeps the interface the frame and the other processors use; filtering comes later.
class EQ : public juce::dsp::ProcessorBase,
           public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Slope
    {
        Slope_12,
        Slope_24,
        Slope_36,
        Slope_48
    };

    struct BandSettings
    {
        float frequency = 1000.0f;
        float gain = 0.0f;
        float quality = 0.71f;
    };

    EQ();
    ~EQ() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setHighPeakFrequency (float hz);
    void setHighPeakGain (float dB);
    void setHighShelfFrequency (float hz);
    void setHighShelfFilterGain (float dB);

    // The master level bends the EQ: called from the processor's fan-out on any thread.
    void setAmount (float newAmount);

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    // Main-chain binding: keeps the placement switch and hands over the current values.
    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::AudioParameterBool* processAfterChain = nullptr;
    Slope lowCutSlope = Slope_12;

    float amount = 1.0f;
    float lowCutFreq = 20.0f;
    float highCutFreq = 20000.0f;
    BandSettings lowPeak { 300.0f, 0.0f, 0.71f };
    BandSettings lowMidPeak { 300.0f, 0.0f, 0.71f };
    BandSettings highPeak { 2000.0f, 0.0f, 0.71f };
    BandSettings lowShelf { 60.0f, 0.0f, 0.71f };
    BandSettings highShelf { 6000.0f, 0.0f, 0.71f };

    bool lowCutBypassed = false;
    bool highCutBypassed = false;
    bool lowPeakBypassed = false;
    bool lowMidBypassed = false;
    bool highPeakBypassed = false;
    bool lowShelfBypassed = true;
    bool highShelfBypassed = false;
    bool ignoreParameterChanges = false;
    bool globalBypass = false;
    std::atomic<bool> coefficientsDirty { true };

    double sampleRate = 48000.0;
    int numChannels = 2;

    SingleChannelSampleFifo<juce::AudioBuffer<float>> leftChannelFifo { 1 };
    SingleChannelSampleFifo<juce::AudioBuffer<float>> rightChannelFifo { 0 };
};
