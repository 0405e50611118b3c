// One timer calls every running tick of a plug-in's windows. A tick may stop, destroy or start
// other ticks from inside its own call: no stopped or destroyed one may be called afterwards.
#include "gui/widgets/SharedTick.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace juce
{
// JUCE's own one-message step of the Linux message loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
struct Counted : SharedTick
{
    int calls = 0;
    std::function<void()> onCall;
    void timerCallback() override
    {
        ++calls;
        if (onCall)
            onCall();
    }
};

// Runs the message loop until `tick` has been called `rounds` more times (or a second passes).
void runRounds (Counted& tick, int rounds)
{
    const auto until = tick.calls + rounds;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    while (tick.calls < until && juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace

TEST (SharedTick, ATickChangedDuringARoundIsCalledOnlyWhileItRuns)
{
    Counted first;
    auto destroyed = std::make_unique<Counted>();
    Counted stopped, started, runsOn;
    int callsOfTheDestroyed = 0;
    destroyed->onCall = [&] { ++callsOfTheDestroyed; };

    first.onCall = [&] {
        if (first.calls == 1)
        {
            destroyed.reset();
            stopped.stopTimer();
            started.startTimer();
        }
    };
    for (auto* tick : { &first, destroyed.get(), &stopped, &runsOn })
        tick->startTimer();

    runRounds (first, 1);
    EXPECT_EQ (callsOfTheDestroyed, 0);
    EXPECT_EQ (stopped.calls, 0);
    EXPECT_EQ (started.calls, 0) << "started inside a round, first called in the next";
    EXPECT_EQ (runsOn.calls, 1);

    runRounds (first, 2);
    EXPECT_EQ (callsOfTheDestroyed, 0);
    EXPECT_EQ (stopped.calls, 0);
    EXPECT_EQ (started.calls, 2);
    EXPECT_EQ (runsOn.calls, 3);

    // A tick that stops itself, and one restarted in the same round, each called once per round.
    started.onCall = [&] { started.stopTimer(); };
    runsOn.onCall = [&] {
        runsOn.stopTimer();
        runsOn.startTimer();
    };
    runRounds (first, 2);
    EXPECT_EQ (started.calls, 3);
    EXPECT_FALSE (started.isTimerRunning());
    EXPECT_EQ (runsOn.calls, 5);
}
