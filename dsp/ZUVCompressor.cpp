#include "dsp/ZUVCompressor.h"

#include "core/ParameterBinding.h"
#include "core/ParameterIDs.h"

ZUVCompressor::ZUVCompressor() = default;
ZUVCompressor::~ZUVCompressor() = default;

void ZUVCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sideChainBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    toneEQ.prepare (spec);
}

void ZUVCompressor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void ZUVCompressor::reset() {}

void ZUVCompressor::parameterChanged (const juce::String& id, float v)
{
    if (id == CompressorIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == CompressorIDs::paramRange)
    {
        range = v * -20.0f / 100.0f;
        applyAll();
    }
    else if (id == CompressorIDs::choices)
        setCompressorModel ((int) v);
}

void ZUVCompressor::applyAll() {}

void ZUVCompressor::setCompressorModel (int newModel)
{
    model = newModel;
    applyAll();
}

void ZUVCompressor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    processAfterChain = Binding::typed<juce::AudioParameterBool> (apvts, CompressorIDs::processAfterChain);
    parameterChanged (CompressorIDs::paramBypass, Binding::value (apvts, CompressorIDs::paramBypass));
    parameterChanged (CompressorIDs::paramRange, Binding::value (apvts, CompressorIDs::paramRange));
    setCompressorModel ((int) Binding::value (apvts, CompressorIDs::choices));
    masterLevel = Binding::value (apvts, Params::MainParamIDs::mainLevel);
    applyAll();
}

void ZUVCompressor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { CompressorIDs::choices, CompressorIDs::paramBypass, CompressorIDs::processAfterChain,
                       CompressorIDs::paramRange, Params::MainParamIDs::mainLevel });
}
