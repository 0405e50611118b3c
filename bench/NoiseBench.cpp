#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>


namespace
{
void set (ZUVBasePluginAudioProcessor& processor, const char* id, float value)
{
    if (auto* parameter = processor.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The noise slot at its heaviest: follow, duck and age all working on a stereo loop.
void setHeaviestNoise (ZUVBasePluginAudioProcessor& processor)
{
    set (processor, "paramTab1Choices", 7.0f); // weather
    set (processor, "Weather Type", 2.0f);     // thunderstorm, stereo at 48 kHz
    set (processor, "tab1_follow", 50.0f);
    set (processor, "tab1_duck", 50.0f);
    set (processor, "tab1_age", 50.0f);
}

void BM_NoiseSlotAlone (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<ZUVBasePluginAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, BenchSupport::sampleRate, BenchSupport::blockSize);
    processor->prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
    setHeaviestNoise (*processor);

    auto& noise = processor->noiseChoice.dsp;
    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    BenchSupport::runBlocks (state, [&] {
        buffer.makeCopyOf (input, true);
        // What the frame hands every player each block while the host plays.
        for (auto* player : noise.allPlayers)
        {
            player->ageStage.tapeSaturation.active = true;
            player->setPlaying (true);
        }
        juce::dsp::AudioBlock<float> block (buffer);
        noise.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

// The whole chain with the host playing, every module on; argument 1 bypasses the noise slot,
// so the pair shows what the noise costs inside the chain.
void BM_NoiseInFullChain (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (true);
    chain.everyModuleOn();
    setHeaviestNoise (*chain.processor);
    chain.set ("noiseBypassParam", state.range (0) != 0 ? 1.0f : 0.0f);
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}

// What the players hold of their recordings beyond the embedded data they read in place.
double recordingStorageBytes (const ZUVBasePluginAudioProcessor& processor)
{
    double bytes = 0.0;
    for (const auto* player : processor.noiseChoice.dsp.allPlayers)
        bytes += (double) player->getRecordingStorageBytes();
    return bytes;
}

// One instance as a host makes it: construction time, heap held after construction and after
// preparing, and how much of it the noise players hold for their recordings at common host rates.
void BM_MainProcessorInstanceFootprint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double megabyte = 1024.0 * 1024.0;
    double constructed = 0.0, prepared = 0.0;
    double recordings[3] {};
    for (auto _ : state)
    {
        const auto before = BenchSupport::heapInUse();
        auto processor = std::make_unique<ZUVBasePluginAudioProcessor>();
        constructed = (double) (BenchSupport::heapInUse() - before) / megabyte;

        state.PauseTiming();
        processor->setPlayConfigDetails (2, 2, BenchSupport::sampleRate, BenchSupport::blockSize);
        processor->prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
        prepared = (double) (BenchSupport::heapInUse() - before) / megabyte;
        int i = 0;
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        {
            processor->prepareToPlay (rate, BenchSupport::blockSize);
            recordings[i++] = recordingStorageBytes (*processor) / megabyte;
        }
        processor.reset();
        state.ResumeTiming();
    }
    state.counters["heap_after_construction_MB"] = constructed;
    state.counters["heap_after_prepare_48k_MB"] = prepared;
    state.counters["recordings_44k1_MB"] = recordings[0];
    state.counters["recordings_48k_MB"] = recordings[1];
    state.counters["recordings_96k_MB"] = recordings[2];
}
} // namespace

BENCHMARK (BM_NoiseSlotAlone)->MinTime (1.0);
BENCHMARK (BM_NoiseInFullChain)->Arg (0)->Arg (1)->MinTime (1.0);
BENCHMARK (BM_MainProcessorInstanceFootprint)->Unit (benchmark::kMillisecond)->Iterations (5);
