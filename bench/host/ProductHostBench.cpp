// Every built product as a host loads it: its VST3 bundle at its default settings with the
// transport playing, timed per 512-sample stereo block at 48 kHz, the memory one instance
// holds once prepared, and the time its window takes to open.
#include "host/HostedBundle.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

namespace
{
bool prepareStereo (juce::AudioPluginInstance& plugin, juce::AudioPlayHead& head)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (! plugin.setBusesLayout (layout))
        return false;
    plugin.setPlayHead (&head);
    plugin.prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
    return true;
}

void playingAtDefaults (benchmark::State& state, juce::File bundle)
{
    auto plugin = loadBundle (bundle);
    BenchSupport::MovingPlayHead head;
    if (plugin == nullptr || ! prepareStereo (*plugin, head))
    {
        state.SkipWithError ("the bundle does not load");
        return;
    }

    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    juce::MidiBuffer midi;
    BenchSupport::runBlocks (state, [&]
    {
        buffer.makeCopyOf (input, true);
        plugin->processBlock (buffer, midi);
        head.ppq += BenchSupport::blockSize * 2.0 / BenchSupport::sampleRate;
    });
    plugin->releaseResources();
}

// A host whose transport stands still, as most do while a mix is being set up.
struct StoppedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (false);
        info.setBpm (120.0);
        info.setPpqPosition (0.0);
        return info;
    }
};

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

// The main plug-in's two modules that start bypassed: with them on, all six slots run.
const juce::StringArray moduleBypassesOffByDefault { "Vivuzeri Bypass", "Reverb Bypass" };

// The main plug-in with every module on and the transport stopped, the load a session sits at
// between takes. Run in several processes (scripts/bench-spread) to see how it varies between
// loads of the library, not only within one.
void everyModuleOnStopped (benchmark::State& state, juce::File bundle)
{
    auto plugin = loadBundle (bundle);
    StoppedPlayHead head;
    if (plugin == nullptr || ! prepareStereo (*plugin, head))
    {
        state.SkipWithError ("the bundle does not load");
        return;
    }
    for (const auto& name : moduleBypassesOffByDefault)
        if (auto* parameter = parameterNamed (*plugin, name))
            parameter->setValueNotifyingHost (0.0f);

    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    juce::MidiBuffer midi;
    BenchSupport::runBlocksBesideProbe (state, [&]
    {
        buffer.makeCopyOf (input, true);
        plugin->processBlock (buffer, midi);
    });
    plugin->releaseResources();
}

// A first instance stays loaded, so that what every instance shares (the library, its static
// tables, the framework's singletons) is not counted against the measured one.
void instanceMemory (benchmark::State& state, juce::File bundle)
{
    mallopt (M_MMAP_THRESHOLD, 64 * 1024);
    constexpr double megabyte = 1024.0 * 1024.0;
    BenchSupport::MovingPlayHead head;
    auto first = loadBundle (bundle);
    if (first == nullptr || ! prepareStereo (*first, head))
    {
        state.SkipWithError ("the bundle does not load");
        return;
    }

    double heap = 0.0, resident = 0.0;
    for (auto _ : state)
    {
        const auto heapBefore = BenchSupport::heapInUse();
        const auto residentBefore = BenchSupport::residentBytes();
        auto plugin = loadBundle (bundle);
        prepareStereo (*plugin, head);
        heap = (BenchSupport::heapInUse() - heapBefore) / megabyte;
        resident = (BenchSupport::residentBytes() - residentBefore) / megabyte;
        plugin->releaseResources();
    }
    state.counters["heap_prepared_MB"] = heap;
    state.counters["resident_prepared_MB"] = resident;
}
// The product's window as a host opens it: from the editor request to a full picture of it,
// pictures and fonts decoded afresh each time (nothing else holds them), then closed.
void windowOpens (benchmark::State& state, juce::File bundle)
{
    auto plugin = loadBundle (bundle);
    BenchSupport::MovingPlayHead head;
    if (plugin == nullptr || ! prepareStereo (*plugin, head) || ! plugin->hasEditor())
    {
        state.SkipWithError ("the bundle does not load or has no window");
        return;
    }

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (picture.getWidth());
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    }
    plugin->releaseResources();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    for (const auto& path : juce::StringArray::fromTokens (QUILLMOOR_PRODUCT_BUNDLES, "|", {}))
    {
        const juce::File bundle (path);
        const auto name = bundle.getFileNameWithoutExtension().removeCharacters (" ");
        benchmark::RegisterBenchmark (("BM_Hosted" + name + "PlayingAtDefaults").toRawUTF8(), playingAtDefaults, bundle);
        // Only the main plug-in has both modules (a module product may carry one of them).
        if (auto probe = loadBundle (bundle))
            if (std::all_of (moduleBypassesOffByDefault.begin(), moduleBypassesOffByDefault.end(),
                             [&] (const auto& id) { return parameterNamed (*probe, id) != nullptr; }))
                benchmark::RegisterBenchmark (("BM_Hosted" + name + "EveryModuleOnStopped").toRawUTF8(),
                                              everyModuleOnStopped, bundle);
        benchmark::RegisterBenchmark (("BM_Hosted" + name + "InstanceMemory").toRawUTF8(), instanceMemory, bundle)
            ->Iterations (3)
            ->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark (("BM_Hosted" + name + "WindowOpens").toRawUTF8(), windowOpens, bundle)
            ->Iterations (20)
            ->Unit (benchmark::kMillisecond);
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
