#pragma once

#include <juce_events/juce_events.h>

// A 16 ms tick for a component that animates or watches what it draws from. Every running tick of
// a plug-in's windows is called from one timer: a timer each wakes the process on a phase of its
// own, and at rest those wake-ups were nearly all an open window cost. Named as juce::Timer's
// members are, so a component swaps one for the other.
//
// Message thread only. A tick started during a round is first called in the next one; a tick
// stopped or destroyed during a round is not called again.
class SharedTick
{
public:
    SharedTick();
    virtual ~SharedTick();

    virtual void timerCallback() = 0;

    void startTimer();
    void stopTimer() noexcept;
    bool isTimerRunning() const noexcept { return tickRunning; }

    static constexpr int periodMs = 16;

    // Calls every running tick once, now, as the timer does; for tests that step windows on a
    // clock of their own.
    static void tickAllNow();

    class Round;

private:
    bool tickRunning = false;
    juce::SharedResourcePointer<Round> sharedRound;

    JUCE_DECLARE_NON_COPYABLE (SharedTick)
};
