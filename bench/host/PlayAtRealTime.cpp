// A product's VST3 bundle playing noise at real-time pace (48 kHz, 512-sample stereo blocks,
// transport running), with its window open on the display or closed, for a given time. It
// measures nothing itself: bench/window-cpu reads this process's CPU time from the system, once
// with the window open and once closed.
//   quillmoor_host_play BUNDLE SECONDS [--editor] [--size=ID]
// --size sets the window size id (1 to 7) through the saved state, as a host restoring a session does.
// It prints "playing" once the blocks run (and the window is shown).
#include "host/HostSupport.h"
#include "host/HostedBundle.h"
#include "support/VirtualDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
// Processes one block every 512 samples' worth of wall-clock time, as an audio device asks,
// with the transport moving on.
class RealTimeAudio
{
public:
    explicit RealTimeAudio (juce::AudioPluginInstance& p) : plugin (p)
    {
        plugin.setPlayHead (&head);
        thread = std::thread ([this] { run(); });
    }

    ~RealTimeAudio()
    {
        stop = true;
        thread.join();
        plugin.setPlayHead (nullptr);
    }

private:
    void run()
    {
        const auto input = BenchSupport::noiseBlock();
        auto buffer = input;
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (BenchSupport::blockSize / BenchSupport::sampleRate));
        auto next = std::chrono::steady_clock::now();
        while (! stop)
        {
            buffer.makeCopyOf (input, true);
            plugin.processBlock (buffer, midi);
            head.ppq += BenchSupport::blockSize * 2.0 / BenchSupport::sampleRate;
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::AudioPluginInstance& plugin;
    BenchSupport::MovingPlayHead head;
    std::atomic<bool> stop { false };
    std::thread thread;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: quillmoor_host_play BUNDLE SECONDS [--editor] [--size=ID]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    VirtualDisplay::ignoreXErrors();

    const auto bundle = juce::File (juce::String (argv[1]));
    const auto seconds = juce::String (argv[2]).getDoubleValue();
    bool withEditor = false;
    int sizeId = 0;
    for (int i = 3; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--editor")
            withEditor = true;
        else if (arg.startsWith ("--size="))
            sizeId = arg.fromFirstOccurrenceOf ("=", false, false).getIntValue();
    }

    auto plugin = loadBundle (bundle);
    if (plugin == nullptr)
    {
        std::cerr << "cannot load " << bundle.getFullPathName() << "\n";
        return 1;
    }
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    if (! plugin->setBusesLayout (layout))
    {
        std::cerr << "no stereo layout\n";
        return 1;
    }
    if (sizeId > 0 && ! HostSupport::restoreWithSize (*plugin, sizeId))
    {
        std::cerr << "the state holds no window size\n";
        return 1;
    }

    plugin->prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
    auto audio = std::make_unique<RealTimeAudio> (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (withEditor && plugin->hasEditor())
    {
        editor.reset (plugin->createEditorIfNeeded());
        editor->addToDesktop (0);
        editor->setVisible (true);
    }
    std::cout << "playing" << std::endl;

    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));

    audio.reset();
    if (editor != nullptr)
    {
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }
    plugin->releaseResources();
    return 0;
}
