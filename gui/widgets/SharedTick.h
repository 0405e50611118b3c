#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A 16 ms tick for a component that animates or watches what it draws from. Every running tick of
// a plug-in's windows is called in one round: a timer each wakes the process on a phase of its
// own, and at rest those wake-ups were nearly all an open window cost. Named as juce::Timer's
// members are, so a component swaps one for the other.
//
// A tick that is a component (deriving publicly from both) rests while the window it lies in is
// off screen (see FromRefresh): it is not called until the window shows again.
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

    // Whether `component` lies in a window that is off screen: what it draws nobody sees, so
    // something that animates from a refresh of its own should skip it too.
    static bool rests (const juce::Component& component);

    class Round;

    // The framework refreshes every window on screen from a timer of its own; a window that
    // holds one of these has the rounds run from that refresh, at most one round per period
    // however many windows refresh, instead of from a second timer beside it. While no window
    // refreshes (none is on screen), the rounds run from their own timer.
    //
    // It also watches whether its window is on screen: a host may hide a window instead of
    // closing it. While the window is hidden, minimised or unmapped (or lies in a window that
    // is), its ticks rest; once it shows again they are called at once in one round, so what it
    // draws is current before it is seen. Out of sight, the framework's refresh of it stops too
    // (cmake/juce-patches/window-refresh-rests-while-not-viewable.patch), so the window is
    // looked at when the framework hides or shows it, when its refresh stops or comes again, and
    // when it paints: nothing of it wakes while it is out of sight.
    class FromRefresh : private juce::ComponentMovementWatcher,
                        private juce::AsyncUpdater
    {
    public:
        explicit FromRefresh (juce::Component& window);
        ~FromRefresh() override;

        bool isOnScreen() const noexcept { return onScreen; }

        // Told when the window goes off screen (false) and when it is back (true), before the
        // round that catches its ticks up.
        std::function<void (bool onScreen)> onScreenChanged;

        // The window painted. While it rests, a paint is how the screen showing it again is
        // usually seen first (it exposes the window); the check follows after the paint.
        void windowPainted();

        // Looks now whether the window is on screen. A window that was never put on a screen
        // (no native window) is not watched: its ticks run as they always did.
        void checkScreen();

        juce::Component& window;

    private:
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentMovedOrResized (bool, bool) override {}
        // Looked at after the call that made the change, not inside it: coming back, the ticks run.
        void componentPeerChanged() override { triggerAsyncUpdate(); }
        void componentVisibilityChanged() override { triggerAsyncUpdate(); }
        void handleAsyncUpdate() override { checkScreen(); }
        void refreshed();

        friend class SharedTick::Round;

        class Screen;
        juce::SharedResourcePointer<Round> sharedRound;
        juce::SharedResourcePointer<Screen> screen;
        juce::VBlankAttachment attachment;
        // When it last refreshed, or was looked at.
        double seenAt = 0.0;
        bool onScreen = true;

        JUCE_DECLARE_NON_COPYABLE (FromRefresh)
    };

private:
    bool tickRunning = false;
    juce::SharedResourcePointer<Round> sharedRound;

    JUCE_DECLARE_NON_COPYABLE (SharedTick)
};
