#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own one-message step of the Linux message loop (the library is built without modal
// loops, so runDispatchLoopUntil is not there).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace MessageLoop
{
// Runs the message loop (timers, posted messages) until `done()` holds or `milliseconds` pass;
// returns whether it holds.
template <typename Done>
bool runUntil (Done&& done, double milliseconds = 1000.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return done();
}
} // namespace MessageLoop
