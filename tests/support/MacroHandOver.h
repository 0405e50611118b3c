#pragma once

// A change of the modulation macro made on another thread (host automation) waits for the message
// thread: while a window is open its own tick applies it, and once the window has closed the
// effect's timer does so again. For every window that shows the modulation effect.

#include "dsp/WobbleProcessor.h"
#include "gui/widgets/SharedTick.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

inline void expectMacroRequestsTakenByTheWindowThenTheTimer (juce::AudioProcessorValueTreeState& apvts,
                                                            const std::function<std::unique_ptr<juce::Component>()>& openWindow)
{
    namespace IDs = WobbleProcessorIDs;
    auto& style = *apvts.getParameter (IDs::choices);
    auto& level = *apvts.getParameter (IDs::combinedLevels);
    const auto depth = [&] { return apvts.getRawParameterValue (IDs::flutterDepth)->load(); };
    const auto fromAnotherThread = [] (juce::RangedAudioParameter& p, float v) {
        std::thread ([&] { p.setValueNotifyingHost (v); }).join();
    };
    style.setValueNotifyingHost (style.convertTo0to1 (5.0f)); // on the message thread: applied at once

    {
        const auto window = openWindow();
        ASSERT_NE (window, nullptr);
        const auto before = depth();
        fromAnotherThread (level, 0.9f);
        EXPECT_EQ (depth(), before) << "applied off the message thread";
        SharedTick::tickAllNow();
        EXPECT_NE (depth(), before) << "the window's tick left the request waiting";
    }

    const auto before = depth();
    fromAnotherThread (level, 0.2f);
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return depth() != before; }))
        << "the timer did not take over once the window closed";
}
