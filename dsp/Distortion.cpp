#include "dsp/Distortion.h"

#include "core/ParameterBinding.h"

Distortion::Distortion() = default;
Distortion::~Distortion() = default;

void Distortion::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    tape.prepare (spec);
}

void Distortion::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void Distortion::reset() {}

void Distortion::parameterChanged (const juce::String& id, float v)
{
    if (id == DistortionIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::linkParam)
        inOutLink = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::paramDistortionModel && (int) v >= 0 && (int) v <= 4)
        model = (int) v;
}

DistortionWithMultiband::DistortionWithMultiband() = default;
DistortionWithMultiband::~DistortionWithMultiband() = default;

void DistortionWithMultiband::prepare (const juce::dsp::ProcessSpec& spec)
{
    for (auto& band : bandDistortions)
        band.prepare (spec);
    analyserRing1.prepare ((int) spec.maximumBlockSize);
    analyserRing0.prepare ((int) spec.maximumBlockSize);
}

void DistortionWithMultiband::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! bypassed)
        processMultibandFilters (context);
}

void DistortionWithMultiband::reset() {}

void DistortionWithMultiband::parameterChanged (const juce::String& id, float v)
{
    if (id == DistortionIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::linkParam)
    {
        for (size_t i = 1; i < bandDistortions.size(); ++i)
            bandDistortions[i].inOutLink = ! juce::approximatelyEqual (v, 0.0f);
    }
    else if (id == DistortionIDs::paramDrive) { drive = v; applyAll(); }
    else if (id == DistortionIDs::paramTone) { tone = v; applyAll(); }
    else if (id == DistortionIDs::paramOutput) { output = v; applyAll(); }
    else if (id == DistortionIDs::paramMix) { mix = v; applyAll(); }
    else if (id == DistortionIDs::paramDistortionModel)
    {
        if ((int) v >= 0 && (int) v <= 4)
            for (auto& band : bandDistortions)
                band.model = (int) v;
    }
    else if (id == DistortionIDs::lowFreqCutoff) { lowCutoff = v; applyAll(); }
    else if (id == DistortionIDs::highFreqCutoff) { highCutoff = v; applyAll(); }
}

void DistortionWithMultiband::applyAll() {}

void DistortionWithMultiband::processMultibandFilters (const juce::dsp::ProcessContextReplacing<float>&) {}

void DistortionWithMultiband::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::fillList (apvts, boundParameters,
                       { DistortionIDs::paramDistortionModel, DistortionIDs::paramBypass, DistortionIDs::linkParam,
                         DistortionIDs::paramDrive, DistortionIDs::paramTone, DistortionIDs::paramOutput,
                         DistortionIDs::paramMix });
    modelParameter = Binding::typed<juce::AudioParameterChoice> (apvts, DistortionIDs::paramDistortionModel);
    if (modelParameter != nullptr)
        for (auto& band : bandDistortions)
            band.model = modelParameter->getIndex();

    for (const auto& id : { DistortionIDs::lowFreqCutoff, DistortionIDs::highFreqCutoff, DistortionIDs::paramBypass,
                            DistortionIDs::linkParam, DistortionIDs::paramDrive, DistortionIDs::paramTone,
                            DistortionIDs::paramOutput, DistortionIDs::paramMix })
        parameterChanged (id, Binding::value (apvts, id));
}

void DistortionWithMultiband::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { DistortionIDs::paramBypass, DistortionIDs::linkParam, DistortionIDs::paramDrive,
                       DistortionIDs::paramTone, DistortionIDs::paramOutput, DistortionIDs::paramMix,
                       DistortionIDs::paramDistortionModel, DistortionIDs::lowFreqCutoff, DistortionIDs::highFreqCutoff });
}
