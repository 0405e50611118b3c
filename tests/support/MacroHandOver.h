#pragma once

// A change of the modulation macro made on another thread (host automation) is handed to the
// message thread at once, whether a window is open or has closed again, and never applied on the
// thread that made it. For every window that shows the modulation effect.

#include "dsp/WobbleProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

inline void expectMacroRequestsFromOtherThreadsLandPromptly (juce::AudioProcessorValueTreeState& apvts,
                                                           const std::function<std::unique_ptr<juce::Component>()>& openWindow)
{
    namespace IDs = WobbleProcessorIDs;
    auto& style = *apvts.getParameter (IDs::choices);
    auto& level = *apvts.getParameter (IDs::combinedLevels);
    const auto depth = [&] { return apvts.getRawParameterValue (IDs::flutterDepth)->load(); };
    style.setValueNotifyingHost (style.convertTo0to1 (5.0f)); // on the message thread: applied at once

    // The message loop runs only once the request is made, so nothing that was already waiting
    // to run (a timer's tick) carries it.
    const auto landsPromptly = [&] (float value, const char* when) {
        const auto before = depth();
        std::thread ([&] { level.setValueNotifyingHost (value); }).join();
        EXPECT_EQ (depth(), before) << "applied off the message thread " << when;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (MessageLoop::runUntil ([&] { return depth() != before; })) << "never applied " << when;
        // The effect's timer used to take a request within a 30th of a second.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 100.0) << when;
    };

    {
        const auto window = openWindow();
        ASSERT_NE (window, nullptr);
        landsPromptly (0.9f, "with the window open");
    }
    landsPromptly (0.2f, "once the window has closed");
    landsPromptly (0.6f, "with no window");
}
