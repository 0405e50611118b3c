#include "dsp/HalfTimeProcessor.h"

#include "core/ParameterBinding.h"

HalfTimeEngine::HalfTimeEngine (HalfTimeProcessor& owner) : processor (owner) {}
HalfTimeEngine::~HalfTimeEngine() = default;

void HalfTimeEngine::parameterChanged (const juce::String& id, float v)
{
    if (id == TimeStretchParamIDs::mix)
    {
        processor.mix = v;
        processor.setMasterLevel (processor.masterLevel);
    }
}

void HalfTimeEngine::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TimeStretchParamIDs;
    Binding::fillList (apvts, parameters, { bypass, speed, interval, reverse, mix });
    for (const auto& id : { bypass, speed, interval, reverse, mix })
        parameterChanged (id, Binding::value (apvts, id));
}

void HalfTimeEngine::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TimeStretchParamIDs;
    Binding::listen (apvts, *this, { bypass, speed, interval, reverse, mix });
}

HalfTimeProcessor::HalfTimeProcessor() = default;
HalfTimeProcessor::~HalfTimeProcessor() = default;

void HalfTimeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    mixer.prepare (spec);
    inputDisplayFifo.prepare ((int) spec.numChannels, (int) spec.maximumBlockSize);
    outputDisplayFifo.prepare ((int) spec.numChannels, (int) spec.maximumBlockSize);
}

void HalfTimeProcessor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void HalfTimeProcessor::reset() {}

void HalfTimeProcessor::setMasterLevel (float level) { masterLevel = level; }

void HalfTimeProcessor::setTransport (bool, double tempo, double position)
{
    bpm = tempo;
    ppq = position;
}
