#include "dsp/Reverb.h"

#include "core/ParameterBinding.h"

namespace ZUVaudio
{
Reverb::Reverb() = default;
Reverb::~Reverb() = default;

void Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    duckingCompressor.prepare (spec);
    hybridReverb.prepare (spec);
}

void Reverb::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void Reverb::reset() { hybridReverb.reset(); }

void Reverb::parameterChanged (const juce::String& id, float v)
{
    if (id == ReverbIDs::bypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == ReverbIDs::choices)
    {
        reverbType = (int) v;
        hybridReverb.reverbType = (int) v;
    }
}

void Reverb::applyAll() {}

void Reverb::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace ReverbIDs;
    Binding::fillList (apvts, parameters, { bypass, choices, decay, duck, mix, lowCut, highCut, width });
    choiceParameter = Binding::typed<juce::AudioParameterChoice> (apvts, choices);

    parameterChanged (choices, Binding::value (apvts, choices));
    parameterChanged (bypass, Binding::value (apvts, bypass));
    for (const auto& id : { mix, duck, decay, lowCut, highCut, width })
    {
        parameterChanged (id, Binding::value (apvts, id));
        applyAll();
    }
}

void Reverb::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace ReverbIDs;
    Binding::listen (apvts, *this, { bypass, mix, choices, duck, lowCut, highCut, width, decay });
}
} // namespace ZUVaudio
