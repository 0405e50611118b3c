#pragma once

#include "core/Fifo.h"
#include "dsp/HalfTimeEngine.h"

#include <juce_dsp/juce_dsp.h>

// Shell: the half-time slot's interface; playback comes later.
class HalfTimeProcessor : public juce::dsp::ProcessorBase
{
public:
    HalfTimeProcessor();
    ~HalfTimeProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // The master level scales the wet share of the dry/wet mix.
    void setMasterLevel (float level);
    // Transport, handed over by the processor at the start of every block.
    void setTransport (bool hostPlaying, double tempo, double ppqPosition);

    HalfTimeEngine engine { *this };
    juce::dsp::DryWetMixer<float> mixer;
    std::atomic<float> mix { 0.0f };
    std::atomic<float> masterLevel { 1.0f };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppq { 0.0 };

    Fifo<juce::AudioBuffer<float>, 2> inputDisplayFifo, outputDisplayFifo;
};
