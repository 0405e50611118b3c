#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Shell: the tape model's settings; its processing comes later.
class TapeSaturation : public juce::dsp::ProcessorBase
{
public:
    TapeSaturation();
    ~TapeSaturation() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Follows the host's transport; written by the processor every block.
    std::atomic<bool> active { false };
    float inputLevel = 0.5f;
    float emphasis = 0.4f;
    float crossover = 0.5f;
    float delayModDepth = 0.0f;
    float delayModSpeed = 0.0f;
    float bias = 0.5f;
    float headBump = 0.65f;
    float headBumpFrequency = 0.3f;
    float outputLevel = 0.5f;
    float sampleRate = 44100.0f;
};
