// A host session at rest, for bench/rest-cpu to read this process's CPU time from the outside:
// a product's VST3 bundle loaded and prepared, no audio running, its window never opened, open,
// or opened and closed again by the host; or no product at all, the session's own floor.
//   quillmoor_host_rest SECONDS [BUNDLE never|open|closed]
// It prints "resting" and the kernel's ids of the threads the product started once the session
// is in that state, then waits for its own events only (the framework's blocking message loop,
// which sleeps until it has work) for SECONDS.
#include "host/HostSupport.h"
#include "host/HostedBundle.h"
#include "support/VirtualDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::cerr << "usage: quillmoor_host_rest SECONDS [BUNDLE never|open|closed]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    VirtualDisplay::ignoreXErrors();
    const auto seconds = juce::String (argv[1]).getDoubleValue();
    // The session's end is a timer: the host's timer thread exists before the product loads, so
    // every thread that appears then is the product's.
    juce::Timer::callAfterDelay ((int) (seconds * 1000.0), [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    pump (100); // the framework starts its timer thread from the message loop
    const auto hostThreads = HostSupport::threadsOfThisProcess();

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    if (argc == 4)
    {
        const juce::String window (argv[3]);
        plugin = loadBundle (juce::File (juce::String (argv[2])));
        if (plugin == nullptr)
        {
            std::cerr << "cannot load " << argv[2] << "\n";
            return 1;
        }
        plugin->prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
        if (window != "never")
        {
            editor.reset (plugin->createEditorIfNeeded());
            if (editor == nullptr)
            {
                std::cerr << "no window\n";
                return 1;
            }
            editor->addToDesktop (0);
            editor->setVisible (true);
            pump (1500);
            if (window == "closed")
            {
                plugin->editorBeingDeleted (editor.get());
                editor.reset();
                pump (200);
            }
        }
    }

    std::cout << "resting";
    for (auto thread : HostSupport::threadsOfThisProcess())
        if (hostThreads.count (thread) == 0)
            std::cout << " " << thread;
    std::cout << std::endl;
    juce::MessageManager::getInstance()->runDispatchLoop();

    if (editor != nullptr)
    {
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
    }
    if (plugin != nullptr)
        plugin->releaseResources();
    return 0;
}
