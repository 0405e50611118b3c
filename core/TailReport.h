#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Tells the host when a change of settings changes how long the processor's output outlasts its
// input. Every setting reaches the parameter tree on the message thread (the parameter state
// copies the values there on its own timer, whatever thread changed them), so listening to the
// tree keeps the notification off the audio thread without a timer of its own. The tempo is no
// setting: a host that changes it reads the new tail when it asks.
class TailReport : private juce::ValueTree::Listener,
                   private juce::AsyncUpdater
{
public:
    TailReport (juce::AudioProcessor& owner, juce::ValueTree& parameterTree) : processor (owner), tree (parameterTree) {}

    ~TailReport() override
    {
        tree.removeListener (this);
        cancelPendingUpdate();
    }

    // Message thread, once the owner's settings are in place: notes the tail and starts listening.
    void start()
    {
        reported = processor.getTailLengthSeconds();
        tree.addListener (this);
    }

    // Message thread: tells the host if the tail differs from the one last reported.
    void check()
    {
        const auto tail = processor.getTailLengthSeconds();
        if (reported && *reported == tail)
            return;
        reported = tail;
        // The framework has no flag of its own for the tail; the latency's is the one for how the
        // output lies in time, and a wrapper that finds the latency unchanged passes nothing on.
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withLatencyChanged (true));
    }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        // A host saving from a thread of its own writes the values into the tree there too.
        if (juce::MessageManager::existsAndIsCurrentThread())
            check();
        else
            triggerAsyncUpdate();
    }

    // A replaced tree reaches the effects only after its listeners have heard of it.
    void valueTreeRedirected (juce::ValueTree&) override { triggerAsyncUpdate(); }

    void handleAsyncUpdate() override { check(); }

    juce::AudioProcessor& processor;
    juce::ValueTree& tree;
    std::optional<double> reported;
};
