#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
// One instance at a host's sample rate (the argument, in Hz): the heap it holds and the resident
// memory it adds once prepared, and once it has run every module with the host playing for half a
// minute (pages that only processing touches count then too).
void BM_MainProcessorMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Large blocks mapped on their own go back to the system when freed, so every round starts
    // afresh.
    mallopt (M_MMAP_THRESHOLD, 64 * 1024);
    constexpr double megabyte = 1024.0 * 1024.0;
    const auto rate = (double) state.range (0);

    // One instance first, kept alive, so that what every instance shares (JUCE's singletons,
    // static tables) is not counted against the measured one, and the measured one cannot reuse
    // pages that another instance freed.
    auto first = std::make_unique<ZUVBasePluginAudioProcessor>();
    first->prepareToPlay (rate, BenchSupport::blockSize);

    double heapPrepared = 0.0, residentPrepared = 0.0, residentPlaying = 0.0;
    for (auto _ : state)
    {
        const auto heapBefore = BenchSupport::heapInUse();
        const auto residentBefore = BenchSupport::residentBytes();

        BenchSupport::MovingPlayHead playHead;
        auto processor = std::make_unique<ZUVBasePluginAudioProcessor>();
        processor->setPlayHead (&playHead);
        processor->setPlayConfigDetails (2, 2, rate, BenchSupport::blockSize);
        processor->prepareToPlay (rate, BenchSupport::blockSize);
        // Later rounds can reuse small blocks an earlier round freed without the process growing;
        // the largest figure of the rounds is the one that counts them all.
        heapPrepared = juce::jmax (heapPrepared, (BenchSupport::heapInUse() - heapBefore) / megabyte);
        residentPrepared = juce::jmax (residentPrepared, (BenchSupport::residentBytes() - residentBefore) / megabyte);

        for (const auto* id : { "timeStretch_bypass", "timeBypass" })
            if (auto* parameter = processor->apvts.getParameter (id))
                parameter->setValueNotifyingHost (0.0f);
        auto buffer = BenchSupport::noiseBlock();
        juce::MidiBuffer midi;
        for (int block = 0; block < (int) (30.0 * rate) / BenchSupport::blockSize; ++block)
        {
            processor->processBlock (buffer, midi);
            playHead.ppq += BenchSupport::blockSize * 2.0 / rate;
        }
        residentPlaying = juce::jmax (residentPlaying, (BenchSupport::residentBytes() - residentBefore) / megabyte);
        processor.reset();
    }
    state.counters["heap_prepared_MB"] = heapPrepared;
    state.counters["resident_prepared_MB"] = residentPrepared;
    state.counters["resident_after_playing_MB"] = residentPlaying;
}
} // namespace

BENCHMARK (BM_MainProcessorMemory)->Arg (44100)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond)->Iterations (3);
