#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A 16 ms tick for a component that animates or watches what it draws from. Every running tick of
// a plug-in's windows is called in one round: a timer each wakes the process on a phase of its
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

    // Calls every running tick once, now, as a round does; for tests that step windows on a
    // clock of their own.
    static void tickAllNow();

    class Round;

    // The framework refreshes every window on screen from a timer of its own; a window that
    // holds one of these has the rounds run from that refresh, at most one round per period
    // however many windows refresh, instead of from a second timer beside it. While no window
    // refreshes (none is on screen), the rounds run from their own timer.
    class FromRefresh
    {
    public:
        explicit FromRefresh (juce::Component& window);
        ~FromRefresh();

    private:
        juce::SharedResourcePointer<Round> sharedRound;
        juce::VBlankAttachment attachment;

        JUCE_DECLARE_NON_COPYABLE (FromRefresh)
    };

private:
    bool tickRunning = false;
    juce::SharedResourcePointer<Round> sharedRound;

    JUCE_DECLARE_NON_COPYABLE (SharedTick)
};
