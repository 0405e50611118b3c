#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
void setParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The heaviest form: both stages sweeping deep, stereo wow with two sweeps, flux at its busiest.
void heaviestModulation (juce::AudioProcessorValueTreeState& apvts)
{
    setParameter (apvts, "mainLevel", 1.0f);
    setParameter (apvts, WobbleProcessorIDs::choices, 5.0f);
    setParameter (apvts, WobbleProcessorIDs::combinedLevels, 100.0f);
}

// Runs only the modulation slot of a prepared chain.
void processWobbleOnly (BenchSupport::MainChain& chain)
{
    chain.buffer.makeCopyOf (chain.input, true);
    juce::dsp::AudioBlock<float> block (chain.buffer);
    chain.processor->wobbleChoice.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void BM_WobbleDefaults (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (false);
    BenchSupport::runBlocks (state, [&] { processWobbleOnly (chain); });
}

void BM_WobbleStereoFullFlux (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (false);
    heaviestModulation (chain.processor->apvts);
    BenchSupport::runBlocks (state, [&] { processWobbleOnly (chain); });
}

// The whole main chain with every module on and the modulation slot at its heaviest.
void BM_WobbleInFullChain (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (false);
    heaviestModulation (chain.processor->apvts);
    chain.everyModuleOn();
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}
} // namespace

BENCHMARK (BM_WobbleDefaults)->MinTime (1.0);
BENCHMARK (BM_WobbleStereoFullFlux)->MinTime (1.0);
BENCHMARK (BM_WobbleInFullChain)->MinTime (1.0);
