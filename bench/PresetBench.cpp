/*
 * Times two preset operations: listing a tree of 2,000 preset files, and loading a stored preset
 * into a full processor. The listing case builds a throwaway tree and points a PresetFolder
 * straight at it, so it needs no processor. The loading case works through the processor's own
 * manager and the default preset directory, so it first requires that directory to lie under the
 * temporary folder. It then saves two presets, loads them alternately and deletes them at the end.
 */
#include "BenchSupport.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
// 2,000 presets spread over the root and the seven category folders, as a large factory set
// plus a user's own would be.
struct ListingFixture
{
    ListingFixture()
    {
        folder.createDirectory();
        const juce::String text = "<parameters/>";
        // The empty entry stands for the root. With seven categories there are 8 places, so i % 8
        // puts preset 0 in the root, preset 7 in the last category and preset 8 in the root again:
        // 250 files each.
        juce::StringArray places { "" };
        for (const auto& category : directories)
            places.add (category);
        for (int i = 0; i < 2000; ++i)
        {
            const auto& place = places[i % places.size()];
            auto file = place.isEmpty() ? folder : folder.getChildFile (place);
            file.createDirectory();
            file.getChildFile ("Preset " + juce::String (i) + ".preset").replaceWithText (text);
        }
    }
    ~ListingFixture() { folder.deleteRecursively(); }

    // The random Uuid gives each fixture a folder of its own, so the recursive delete in the
    // destructor takes away only what this fixture wrote.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quillmoor-preset-bench-" + juce::Uuid().toString());
};

void BM_PresetListing2000In8Folders (benchmark::State& state)
{
    ListingFixture fixture;
    const Service::PresetFolder presets (fixture.folder, "preset",
                                         juce::StringArray (directories, (int) std::size (directories)), {});
    int listed = 0;
    for (auto _ : state)
    {
        const auto names = presets.listPresets();
        listed = names.size();
        benchmark::DoNotOptimize (names);
    }
    state.counters["presets"] = listed;
}

// Two presets that differ in every parameter and in the module order, loaded in turn, so every
// load replaces the whole state and hands a new order to the audio thread.
void BM_PresetLoad (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto root = Service::PresetManager::defaultDirectory;
    if (! root.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
    {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return before anything is saved.
        state.SkipWithError ("run with XDG_DATA_HOME in the temporary folder, so no real presets are touched");
        return;
    }

    ZUVBasePluginAudioProcessor processor;
    processor.prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
    auto& manager = *processor.presetManager;

    // The fixed seed gives the same parameter values on each run, and one generator serves both
    // presets, so the second continues the sequence instead of repeating the first.
    juce::Random random (3);
    const DSPOrder orders[] { { DSP_Options::Option (5), DSP_Options::Option (4), DSP_Options::Option (3),
                                DSP_Options::Option (2), DSP_Options::Option (1), DSP_Options::Option (0) },
                              { DSP_Options::Option (0), DSP_Options::Option (1), DSP_Options::Option (2),
                                DSP_Options::Option (3), DSP_Options::Option (4), DSP_Options::Option (5) } };
    const juce::String names[] { "bench-load-a", "bench-load-b" };
    for (int i = 0; i < 2; ++i)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        processor.setOrderFromMessageThread (orders[i]);
        manager.savePreset (juce::File (names[i] + ".preset"));
    }

    auto buffer = BenchSupport::noiseBlock();
    juce::MidiBuffer midi;
    int which = 0;
    for (auto _ : state)
    {
        manager.loadPreset (names[which]);
        // Flips between 0 and 1. Preset b was saved last and is still the current state, so
        // starting with a makes even the first load a real change.
        which ^= 1;

        state.PauseTiming();
        processor.processBlock (buffer, midi); // the audio thread takes the order
        state.ResumeTiming();
    }

    for (const auto& name : names)
        root.getChildFile (name + ".preset").deleteFile();
}
} // namespace

BENCHMARK (BM_PresetListing2000In8Folders)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PresetLoad)->Unit (benchmark::kMillisecond);
