#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <malloc.h>

namespace
{
void BM_MainProcessorDefaults (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain fixture (false);
    BenchSupport::runBlocks (state, [&] { fixture.processOneBlock(); });
}

void BM_MainProcessorEveryModuleOn (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain fixture (false);
    fixture.everyModuleOn();
    BenchSupport::runBlocksBesideProbe (state, [&] { fixture.processOneBlock(); });
}

// The noise players and the tape stages only run while the host plays, so this is the chain's
// heaviest ordinary load.
void BM_MainProcessorEveryModuleOnPlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain fixture (true);
    fixture.everyModuleOn();
    BenchSupport::runBlocks (state, [&] { fixture.processOneBlock(); });
}

// Hosts load many instances: the time to build `count` of them and the resident memory each
// adds, once built and once prepared at 48 kHz.
void BM_MainProcessorConstruction (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // A fixed threshold keeps large blocks mapped on their own, so what one round frees goes back
    // to the system and the next round's growth is measured afresh.
    mallopt (M_MMAP_THRESHOLD, 64 * 1024);

    const auto count = (size_t) state.range (0);
    double constructSeconds = 0.0, builtBytes = 0.0, preparedBytes = 0.0;
    for (auto _ : state)
    {
        const auto before = BenchSupport::residentBytes();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<ZUVBasePluginAudioProcessor>> instances;
        for (size_t i = 0; i < count; ++i)
            instances.push_back (std::make_unique<ZUVBasePluginAudioProcessor>());
        constructSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        builtBytes = BenchSupport::residentBytes() - before;

        for (auto& instance : instances)
        {
            instance->setPlayConfigDetails (2, 2, BenchSupport::sampleRate, BenchSupport::blockSize);
            instance->prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
        }
        preparedBytes = BenchSupport::residentBytes() - before;
        benchmark::DoNotOptimize (instances.data());
    }
    const auto perInstance = [count] (double value) { return value / (double) count; };
    state.counters["construct_ms_per_instance"] = perInstance (constructSeconds) * 1000.0;
    state.counters["built_MB_per_instance"] = perInstance (builtBytes) / (1024.0 * 1024.0);
    state.counters["prepared_MB_per_instance"] = perInstance (preparedBytes) / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (BM_MainProcessorDefaults)->MinTime (1.0);
BENCHMARK (BM_MainProcessorEveryModuleOn)->MinTime (1.0);
BENCHMARK (BM_MainProcessorEveryModuleOnPlaying)->MinTime (1.0);
BENCHMARK (BM_MainProcessorConstruction)->Arg (1)->Arg (10)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK_MAIN();
