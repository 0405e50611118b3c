#include "dsp/EQ.h"

#include "core/ParameterBinding.h"
#include "core/ParameterIDs.h"

EQ::EQ() = default;
EQ::~EQ() = default;

void EQ::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = (int) spec.numChannels;
    leftChannelFifo.prepare ((int) spec.maximumBlockSize);
    rightChannelFifo.prepare ((int) spec.maximumBlockSize);
    coefficientsDirty = true;
}

void EQ::process (const juce::dsp::ProcessContextReplacing<float>&) {}

void EQ::reset() {}

void EQ::parameterChanged (const juce::String& id, float v)
{
    if (ignoreParameterChanges)
        return;

    if (id == EqIDs::paramGlobalBypass)
        globalBypass = v > 0.5f;
    else if (id == EqIDs::paramLowCutFilterFreq)
        lowCutFreq = v;
    else if (id == EqIDs::paramHighCutFilterFreq)
        highCutFreq = v;
    else if (id == EqIDs::useHighPeakOrShelf)
    {
        highShelfBypassed = juce::approximatelyEqual (v, 0.0f);
        highPeakBypassed = ! highShelfBypassed;
        coefficientsDirty = true;
    }
    else if (id == EqIDs::paramHighGain)
    {
        setHighPeakGain (v);
        setHighShelfFilterGain (v);
    }
}

void EQ::setHighPeakFrequency (float hz) { highPeak.frequency = hz; }
void EQ::setHighPeakGain (float dB) { highPeak.gain = dB; }
void EQ::setHighShelfFrequency (float hz) { highShelf.frequency = hz; }
void EQ::setHighShelfFilterGain (float dB) { highShelf.gain = dB; }
void EQ::setAmount (float newAmount) { amount = newAmount; }

void EQ::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("eqParameters", "EQ Parameters", "|");
    group->addChild (Layout::boolParam (EqIDs::paramGlobalBypass, "EQ Bypass", false));
    group->addChild (Layout::boolParam (EqIDs::processAfterChain, "EQ Process After Chain", true));
    group->addChild (Layout::floatParam (EqIDs::paramLowCutFilterFreq, "EQ Low Cut", Layout::frequencyRange(), 765.0f, " Hz"));
    group->addChild (Layout::floatParam (EqIDs::paramHighCutFilterFreq, "EQ High Cut", Layout::frequencyRange(), 14000.0f, " Hz"));
    group->addChild (Layout::boolParam (EqIDs::useHighPeakOrShelf, "EQ High Peak or Shelf", true));
    group->addChild (Layout::floatParam (EqIDs::paramHighGain, "EQ High Gain", { -24.0f, 24.0f, 0.1f, 1.0f }, 0.0f, " dB"));
    layout.add (std::move (group));
}

void EQ::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    processAfterChain = Binding::typed<juce::AudioParameterBool> (apvts, EqIDs::processAfterChain);
    for (const auto& id : { EqIDs::paramGlobalBypass, Params::MainParamIDs::mainLevel, EqIDs::paramLowCutFilterFreq,
                            EqIDs::paramHighCutFilterFreq, EqIDs::useHighPeakOrShelf, EqIDs::paramHighGain })
    {
        const auto v = Binding::value (apvts, id);
        if (id == Params::MainParamIDs::mainLevel)
            setAmount (v);
        else
            parameterChanged (id, v);
    }
}

void EQ::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { EqIDs::paramGlobalBypass, EqIDs::processAfterChain, EqIDs::paramLowCutFilterFreq,
                       EqIDs::paramHighCutFilterFreq, EqIDs::useHighPeakOrShelf, EqIDs::paramHighGain });
}
