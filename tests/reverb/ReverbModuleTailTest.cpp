// The reverb module tells its host when a setting changes how long its sound outlasts the input:
// on the message thread, whichever thread changed the setting, and only when the tail moved.
#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct ChangeListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++calls;
        allOnMessageThread = allOnMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        allLatencyFlagged = allLatencyFlagged && details.latencyChanged;
    }
    std::atomic<int> calls { 0 };
    std::atomic<bool> allOnMessageThread { true }, allLatencyFlagged { true };
};

void setFromThisThread (juce::AudioProcessor& processor, const juce::String& id, float normalised)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
            ranged->setValueNotifyingHost (normalised);
}
} // namespace

TEST (ReverbModuleTail, TellsTheHostWhenASettingChangesTheTail)
{
    ZUVBasePluginAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    ChangeListener listener;
    processor.addListener (&listener);

    // The editor turns the decay up.
    const auto before = processor.getTailLengthSeconds();
    setFromThisThread (processor, "decayParam", 1.0f);
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return listener.calls.load() == 1; }));
    EXPECT_GT (processor.getTailLengthSeconds(), before);

    // The width leaves the tail as it was: the host hears nothing.
    setFromThisThread (processor, "stereoWidth", 0.2f);
    MessageLoop::runUntil ([] { return false; }, 700.0);
    EXPECT_EQ (listener.calls.load(), 1);

    // Host automation on the audio thread switches to the hall: the host hears of it on the
    // message thread.
    std::thread automation ([&] { setFromThisThread (processor, "reverbChoices", 0.5f); });
    automation.join();
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return listener.calls.load() == 2; }));

    // Switched off, the reverb has no tail, and the host is told.
    setFromThisThread (processor, "timeBypass", 1.0f);
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return listener.calls.load() == 3; }));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);

    EXPECT_TRUE (listener.allOnMessageThread.load());
    EXPECT_TRUE (listener.allLatencyFlagged.load());
    processor.removeListener (&listener);
}
