// One round calls every running tick of a plug-in's windows. A tick may stop, destroy or start
// other ticks from inside its own call: no stopped or destroyed one may be called afterwards.
#include "gui/widgets/HalfTimeDisplays.h"
#include "gui/widgets/SharedTick.h"
#include "support/MessageLoop.h"
#include "support/ThreadWakeUps.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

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

// Windows on screen run the rounds from their refresh: however many refresh, each tick is called
// about once per period, and it goes on when they close. Runs under xvfb-run (ctest's
// SharedTickOnAVirtualDisplay).
TEST (SharedTickOnScreen, WindowsRefreshingRunOneRoundAPeriodAndTheTimerTakesOverWhenTheyClose)
{
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VirtualDisplay::ignoreXErrors();

    const auto callsPerSecond = [] (Counted& tick) {
        const auto start = tick.calls;
        const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return tick.calls - start;
    };

    Counted tick;
    tick.startTimer();
    const auto alone = callsPerSecond (tick);

    struct Window : juce::Component
    {
        SharedTick::FromRefresh refresh { *this };
    };
    std::vector<std::unique_ptr<Window>> windows;
    for (int i = 0; i < 3; ++i)
    {
        auto& w = *windows.emplace_back (std::make_unique<Window>());
        w.setBounds (40 + 60 * i, 40, 50, 50);
        w.addToDesktop (0);
        w.setVisible (true);
    }
    const auto onScreen = callsPerSecond (tick);
    windows.clear();
    const auto closed = callsPerSecond (tick);

    const auto aboutOncePerPeriod = [] (int calls) { return calls >= 30 && calls <= 1000 / (SharedTick::periodMs - 4); };
    EXPECT_TRUE (aboutOncePerPeriod (alone)) << alone << " calls in a second without a window";
    EXPECT_TRUE (aboutOncePerPeriod (onScreen)) << onScreen << " calls in a second with three windows refreshing";
    EXPECT_TRUE (aboutOncePerPeriod (closed)) << closed << " calls in a second after they closed";
}

namespace
{
// A tick inside a window: it copies what it draws from, as a meter or a page does.
struct Drawing : juce::Component, SharedTick
{
    int calls = 0, shown = 0;
    const int* source = nullptr;
    Drawing() { startTimer(); }
    void timerCallback() override
    {
        ++calls;
        shown = *source;
    }
};

struct Window : juce::Component
{
    Window()
    {
        addAndMakeVisible (drawing);
        addAndMakeVisible (history);
        setSize (80, 60);
    }
    void resized() override
    {
        drawing.setBounds (getLocalBounds().reduced (10));
        history.setBounds (getLocalBounds().removeFromBottom (8));
    }
    void paintOverChildren (juce::Graphics&) override { refresh.windowPainted(); }

    SharedTick::FromRefresh refresh { *this };
    Drawing drawing;
    Gui::Histogram history; // scrolls on the screen's refresh, not on a tick
};

// The ways a window goes out of sight: by the framework, by X unmapping it (as xdotool
// windowunmap does), or by a host hiding its own window around ours (our window stays mapped,
// but nothing of it is viewable).
struct Way
{
    const char* name;
    std::function<void (Window&, juce::Component& host, bool shown)> show;
    bool inHost;
};

const std::vector<Way>& waysToHide()
{
    static const std::vector<Way> ways {
        { "the framework hides it", [] (Window& w, juce::Component&, bool shown) { w.setVisible (shown); }, false },
        { "X unmaps it", [] (Window& w, juce::Component&, bool shown) { w.getPeer()->setVisible (shown); }, false },
        { "the host hides its window around it", [] (Window&, juce::Component& host, bool shown) { host.setVisible (shown); },
          true },
    };
    return ways;
}

// On the screen as the way will hide it: inside the host's window, or a window of its own.
void putOnScreen (const Way& way, Window& window, juce::Component& host)
{
    if (way.inHost)
    {
        host.setBounds (100, 100, 200, 150);
        host.addToDesktop (0);
        host.setVisible (true);
    }
    window.setTopLeftPosition (way.inHost ? juce::Point<int> (10, 10) : juce::Point<int> (400, 100));
    window.addToDesktop (0, way.inHost ? host.getWindowHandle() : nullptr);
    window.setVisible (true);
}
} // namespace

// A window that is not on screen rests, however it was hidden (waysToHide). Shown again, its
// ticks are called at once with what is current.
TEST (SharedTickOnScreen, AHiddenWindowsTicksRestAndCatchUpWhenItShowsAgain)
{
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VirtualDisplay::ignoreXErrors();

    for (const auto& way : waysToHide())
    {
        SCOPED_TRACE (way.name);
        int state = 1;
        juce::Component host;
        Window window;
        window.drawing.source = &state;
        putOnScreen (way, window, host);

        ASSERT_TRUE (MessageLoop::runUntil ([&] { return window.drawing.calls > 5; }));
        ASSERT_TRUE (window.refresh.isOnScreen());

        way.show (window, host, false);
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return ! window.refresh.isOnScreen(); })) << "still counted as on screen";
        const auto restingFrom = window.drawing.calls;
        const auto scrolledAt = window.history.lastTimestamp;
        state = 2;
        MessageLoop::runUntil ([] { return false; }, 500.0);
        EXPECT_EQ (window.drawing.calls, restingFrom) << "ticked while off screen";
        EXPECT_EQ (window.history.lastTimestamp, scrolledAt) << "the history scrolled while off screen";
        EXPECT_EQ (window.drawing.shown, 1);

        state = 3;
        const auto shownAt = juce::Time::getMillisecondCounterHiRes();
        way.show (window, host, true);
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return window.drawing.calls > restingFrom; })) << "did not wake";
        const auto waited = juce::Time::getMillisecondCounterHiRes() - shownAt;
        EXPECT_EQ (window.drawing.shown, 3) << "the first tick after showing draws what is current";
        // It looks again within a quarter second; the rest is slack for a loaded machine.
        EXPECT_LT (waited, 1000.0) << "woke only " << waited << " ms after it showed";
        EXPECT_TRUE (window.refresh.isOnScreen());
        EXPECT_TRUE (MessageLoop::runUntil ([&] { return window.drawing.calls > restingFrom + 10; }))
            << "the rounds did not go on after the catch-up";
        EXPECT_NE (window.history.lastTimestamp, scrolledAt) << "the history stood still once shown";
    }
}

// Out of sight, a window wakes nothing: neither its ticks nor the framework's refresh of it, so
// the framework's timer thread sleeps as it does with no window at all (it looks at its timers
// ten times a second). The refresh, a hundred times a second on a display that reports no rate,
// used to go on for as long as the window existed, hidden or not. Shown again, it refreshes at
// once.
TEST (SharedTickOnScreen, AHiddenWindowWakesNothingAndRefreshesAtOnceWhenShown)
{
    if (const auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VirtualDisplay::ignoreXErrors();

    for (const auto& way : waysToHide())
    {
        SCOPED_TRACE (way.name);
        int state = 1;
        juce::Component host;
        Window window;
        window.drawing.source = &state;
        int refreshes = 0;
        juce::VBlankAttachment counted (&window, [&] { ++refreshes; });
        putOnScreen (way, window, host);
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return window.drawing.calls > 5 && refreshes > 5; }));

        const auto timerThread = ThreadWakeUps::named ("JUCE Timer");
        ASSERT_EQ (timerThread.size(), 1u);
        const auto wakeUpsInASecond = [&] {
            const auto before = ThreadWakeUps::of (timerThread);
            MessageLoop::runUntil ([] { return false; }, 1000.0);
            return ThreadWakeUps::of (timerThread) - before;
        };
        const auto shownWakeUps = wakeUpsInASecond();

        way.show (window, host, false);
        ASSERT_TRUE (MessageLoop::runUntil ([&] { return ! window.refresh.isOnScreen(); }));
        MessageLoop::runUntil ([] { return false; }, 300.0); // the timer that watched the refresh stops
        const auto refreshedAt = refreshes;
        const auto hiddenWakeUps = wakeUpsInASecond();
        const auto key = juce::String (way.name).replace (" ", "_");
        RecordProperty ((key + "_timerThreadWakeUpsShown").toStdString(), (int) shownWakeUps);
        RecordProperty ((key + "_timerThreadWakeUpsHidden").toStdString(), (int) hiddenWakeUps);
        EXPECT_EQ (refreshes, refreshedAt) << "the framework refreshed a window out of sight";
        EXPECT_LT (hiddenWakeUps, 40) << "the timer thread woke " << hiddenWakeUps << " times in a second while hidden, "
                                      << shownWakeUps << " while shown";

        way.show (window, host, true);
        EXPECT_TRUE (MessageLoop::runUntil ([&] { return refreshes > refreshedAt; })) << "not refreshed once shown";
    }
}
