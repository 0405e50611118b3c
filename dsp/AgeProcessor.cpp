#include "dsp/AgeProcessor.h"

AgeProcessor::AgeProcessor()
{
    equaliser.ignoreParameterChanges = true;
}

AgeProcessor::~AgeProcessor() = default;

void AgeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    tapeSaturation.prepare (spec);
    equaliser.prepare (spec);
}

void AgeProcessor::process (const juce::dsp::ProcessContextReplacing<float>&) {}
void AgeProcessor::reset() {}

void AgeProcessor::setAgeLevel (float target) { ageLevel.setTargetValue (target); }
void AgeProcessor::setMasterLevel (float target) { masterLevel.setTargetValue (target); }
