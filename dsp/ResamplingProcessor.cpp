#include "dsp/ResamplingProcessor.h"

#include "core/ParameterBinding.h"

ResamplingProcessor::ResamplingProcessor() = default;
ResamplingProcessor::~ResamplingProcessor() = default;

void ResamplingProcessor::prepare (const juce::dsp::ProcessSpec&) {}
void ResamplingProcessor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void ResamplingProcessor::reset() {}
void ResamplingProcessor::parameterChanged (const juce::String&, float) {}
void ResamplingProcessor::applyAll() {}

void ResamplingProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace ResamplingIDs;
    Binding::fillList (apvts, parameters, { bypass, mode, downsample, bitCrush, smooth, lowCutoff, highCutoff });
    parameterChanged (bypass, Binding::value (apvts, bypass));
    for (const auto& id : { mode, downsample, bitCrush, smooth, lowCutoff, highCutoff })
    {
        parameterChanged (id, Binding::value (apvts, id));
        applyAll();
    }
}

void ResamplingProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace ResamplingIDs;
    Binding::listen (apvts, *this, { bypass, mode, downsample, bitCrush, smooth, lowCutoff, highCutoff });
}
