#pragma once

#include "BenchSupport.h"
#include "core/PluginProcessor.h"

// The whole main chain as a host runs it, for the cases that measure a module among all others.
namespace BenchSupport
{
class MainChain
{
public:
    explicit MainChain (bool hostPlaying)
    {
        if (hostPlaying)
            processor->setPlayHead (&playHead);
        processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    // A parameter in its own units, as a host or control sets it.
    void set (const char* id, float value)
    {
        if (auto* parameter = processor->apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The two modules that start bypassed switched on, so all six slots run.
    void everyModuleOn()
    {
        set ("timeStretch_bypass", 0.0f);
        set ("timeBypass", 0.0f);
    }

    void processOneBlock()
    {
        buffer.makeCopyOf (input, true);
        processor->processBlock (buffer, midi);
        playHead.ppq += blockSize * 2.0 / sampleRate;
    }

    MovingPlayHead playHead;
    std::unique_ptr<ZUVBasePluginAudioProcessor> processor = std::make_unique<ZUVBasePluginAudioProcessor>();
    juce::AudioBuffer<float> input = noiseBlock();
    juce::AudioBuffer<float> buffer = input;
    juce::MidiBuffer midi;
};
} // namespace BenchSupport
