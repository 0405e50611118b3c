#pragma once

#include "dsp/EQ.h"
#include "dsp/TapeSaturation.h"

#include <juce_dsp/juce_dsp.h>

// Shell: the age stage's owners set its two amounts; the ageing itself comes later.
class AgeProcessor : public juce::dsp::ProcessorBase
{
public:
    AgeProcessor();
    ~AgeProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Ramp targets, safe to call from any thread.
    void setAgeLevel (float target);
    void setMasterLevel (float target);

    TapeSaturation tapeSaturation;
    EQ equaliser;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> ageLevel { 0.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> masterLevel { 1.0f };
};
