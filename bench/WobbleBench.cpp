#include "BenchSupport.h"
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

struct WobbleFixture
{
    explicit WobbleFixture (bool heaviest)
    {
        processor.setPlayConfigDetails (2, 2, BenchSupport::sampleRate, BenchSupport::blockSize);
        processor.prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
        if (heaviest)
            heaviestModulation (processor.apvts);
    }

    void processWobbleOnly()
    {
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        processor.wobbleChoice.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    ZUVBasePluginAudioProcessor processor;
    juce::AudioBuffer<float> input = BenchSupport::noiseBlock();
    juce::AudioBuffer<float> buffer = input;
    juce::MidiBuffer midi;
};

void BM_WobbleDefaults (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    WobbleFixture fixture (false);
    BenchSupport::runBlocks (state, [&] { fixture.processWobbleOnly(); });
}

void BM_WobbleStereoFullFlux (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    WobbleFixture fixture (true);
    BenchSupport::runBlocks (state, [&] { fixture.processWobbleOnly(); });
}

// The whole main chain with every module on and the modulation slot at its heaviest.
void BM_WobbleInFullChain (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    WobbleFixture fixture (true);
    for (const auto* id : { "timeStretch_bypass", "timeBypass" })
        setParameter (fixture.processor.apvts, id, 0.0f);
    BenchSupport::runBlocks (state, [&] {
        fixture.buffer.makeCopyOf (fixture.input, true);
        fixture.processor.processBlock (fixture.buffer, fixture.midi);
    });
}
} // namespace

BENCHMARK (BM_WobbleDefaults)->MinTime (1.0);
BENCHMARK (BM_WobbleStereoFullFlux)->MinTime (1.0);
BENCHMARK (BM_WobbleInFullChain)->MinTime (1.0);
