#pragma once

#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestSignals.h"

// A main processor prepared like a host would, with a play head the test controls.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, int inputs = 2, int outputs = 2)
        : processor (std::make_unique<ZUVBasePluginAudioProcessor>())
    {
        // Fixed random sequences: statistical checks run on the same numbers every time.
        processor->setRandomSeed (7);
        configure (sampleRate, blockSize, inputs, outputs);
    }

    void configure (double sampleRate, int blockSize, int inputs = 2, int outputs = 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
        processor->setBusesLayout (layout);
        processor->setPlayHead (&playHead);
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }

    // Runs a long buffer through in host-sized blocks.
    void processInBlocks (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            process (view);
        }
    }

    // A processed copy of input, in host-sized blocks.
    juce::AudioBuffer<float> processed (const juce::AudioBuffer<float>& input, int blockSize)
    {
        auto buffer = input;
        processInBlocks (buffer, blockSize);
        return buffer;
    }

    // As the window's controls set it. A change of the modulation macro lands through the
    // message loop, which runs here until it has.
    void set (const juce::String& id, float value)
    {
        TestSignals::setParameter (processor->apvts, id, value);
        letTheMacroLand (*processor);
    }

    template <typename Processor>
    static void letTheMacroLand (Processor& p)
    {
        const auto land = [] (auto& macro)
        { MessageLoop::runUntil ([&] { return (macro.macroFlags.load() & macro.pendingMacro) == 0; }); };
        if constexpr (requires { p.wobbleChoice.dsp.macroFlags; })
            land (p.wobbleChoice.dsp);
        else if constexpr (requires { p.effect.macroFlags; })
            land (p.effect);
    }

    // Every module of the chain switched on, with the level faults, ducking and follow active
    // and the host playing, so that every stage does real work.
    void everyModuleOn()
    {
        for (const auto* id : { "timeStretch_bypass", "timeBypass" })
            set (id, 0.0f);
        set ("timeStretch_mix", 0.5f);
        set ("dropout_level", 0.6f);
        set ("drift_and_ripple_modes", 1.0f);
        set ("width_level", 50.0f);
        set ("reverbDuck", 30.0f);
        set ("tab1_duck", 30.0f);
        set ("tab1_follow", 30.0f);
        set ("tab1_age", 50.0f);
        playHead.set (true, 120.0, 0.0);
    }

    TestSignals::FakePlayHead playHead;
    std::unique_ptr<ZUVBasePluginAudioProcessor> processor;
};
