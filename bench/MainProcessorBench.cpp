#include "BenchSupport.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
struct MainProcessorFixture
{
    explicit MainProcessorFixture (bool everyModuleOn)
    {
        processor.setPlayConfigDetails (2, 2, BenchSupport::sampleRate, BenchSupport::blockSize);
        processor.prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
        if (everyModuleOn)
            for (const auto* id : { "timeStretch_bypass", "timeBypass" })
                if (auto* p = processor.apvts.getParameter (id))
                    p->setValueNotifyingHost (0.0f);
    }

    ZUVBasePluginAudioProcessor processor;
    juce::AudioBuffer<float> input = BenchSupport::noiseBlock();
    juce::AudioBuffer<float> buffer = input;
    juce::MidiBuffer midi;
};

void BM_MainProcessorDefaults (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MainProcessorFixture fixture (false);
    BenchSupport::runBlocks (state, [&] {
        fixture.buffer.makeCopyOf (fixture.input, true);
        fixture.processor.processBlock (fixture.buffer, fixture.midi);
    });
}

void BM_MainProcessorEveryModuleOn (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MainProcessorFixture fixture (true);
    BenchSupport::runBlocks (state, [&] {
        fixture.buffer.makeCopyOf (fixture.input, true);
        fixture.processor.processBlock (fixture.buffer, fixture.midi);
    });
}

void BM_MainProcessorConstruction (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        auto processor = std::make_unique<ZUVBasePluginAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
}
} // namespace

BENCHMARK (BM_MainProcessorDefaults)->MinTime (1.0);
BENCHMARK (BM_MainProcessorEveryModuleOn)->MinTime (1.0);
BENCHMARK (BM_MainProcessorConstruction)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK_MAIN();
