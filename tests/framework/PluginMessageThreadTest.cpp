// The framework's plug-in message thread, as our patched copy of it builds into every product
// (cmake/juce-patches/): it sleeps until it has work, and every kind of work still reaches it at
// once. It runs here in a test process of its own (quillmoor_message_thread_tests), because it
// takes the message thread over and, when it ends, tells the message loop to quit.
// gtest first: Xlib's macros (None, Bool) would rename its identifiers.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include QUILLMOOR_PLUGIN_MESSAGE_THREAD_HEADER

#include <atomic>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
// Times the thread went to sleep and was woken.
long wakeUps (long thread)
{
    std::ifstream status ("/proc/self/task/" + std::to_string (thread) + "/status");
    std::string line;
    long switches = 0;
    while (std::getline (status, line))
        if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
            switches += std::stol (line.substr (line.find (':') + 1));
    return switches;
}

double now() { return juce::Time::getMillisecondCounterHiRes(); }

// One thread serves every test: ending it tells the framework's message loop to quit, after
// which nothing can be posted in this process any more.
struct PluginMessageThread : ::testing::Test
{
    static void SetUpTestSuite()
    {
        // Other programs' windows on a display would wake the thread with X events, rightly;
        // these tests are about the thread alone.
        setenv ("DISPLAY", ":65535", 1); // which nobody serves
        thread = std::make_unique<juce::MessageThread>();
        std::atomic<long> id { 0 };
        juce::WaitableEvent known;
        juce::MessageManager::callAsync ([&] { id = (long) syscall (SYS_gettid); known.signal(); });
        known.wait (2000);
        kernelId = id;
    }

    // Unloading the library ends the thread the same way: at once, not when work wakes it.
    static void TearDownTestSuite()
    {
        juce::Thread::sleep (200);
        const auto start = now();
        thread.reset();
        EXPECT_LT (now() - start, 100.0);
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    // How long a call posted from this thread takes to run, in ms (a large number if never).
    double roundTrip()
    {
        juce::WaitableEvent ran;
        const auto start = now();
        juce::MessageManager::callAsync ([&] { ran.signal(); });
        return ran.wait (2000) ? now() - start : 1.0e9;
    }

    static inline std::unique_ptr<juce::MessageThread> thread;
    static inline long kernelId = 0;
};

struct Updater : juce::AsyncUpdater
{
    void handleAsyncUpdate() override { handled.signal(); }
    juce::WaitableEvent handled;
};

struct CountingTimer : juce::Timer
{
    void timerCallback() override { ++ticks; }
    std::atomic<int> ticks { 0 };
};
} // namespace

TEST_F (PluginMessageThread, WakesOnlyForWork)
{
    ASSERT_NE (kernelId, 0);
    juce::Thread::sleep (100);
    const auto before = wakeUps (kernelId);
    juce::Thread::sleep (1000);
    // It used to wake every millisecond.
    EXPECT_LT (wakeUps (kernelId) - before, 10);
}

// Each kind of work arrives as a message posted to the queue the thread sleeps on.
TEST_F (PluginMessageThread, RunsPostedCallsAsyncUpdatesTimersAndLocksPromptly)
{
    juce::Thread::sleep (200); // asleep by now
    EXPECT_LT (roundTrip(), 100.0);

    Updater updater;
    juce::Thread::sleep (200);
    auto start = now();
    updater.triggerAsyncUpdate();
    ASSERT_TRUE (updater.handled.wait (2000));
    EXPECT_LT (now() - start, 100.0);

    CountingTimer timer;
    timer.startTimer (20);
    juce::Thread::sleep (500);
    timer.stopTimer();
    EXPECT_GE (timer.ticks.load(), 10);
    EXPECT_LE (timer.ticks.load(), 26);

    juce::Thread::sleep (200);
    start = now();
    {
        const juce::MessageManagerLock lock;
        EXPECT_TRUE (lock.lockWasGained());
    }
    EXPECT_LT (now() - start, 100.0);
}

// A host that takes the event loop over stops the thread (and gives it back when it is done):
// stopping does not wait for work to wake it.
TEST_F (PluginMessageThread, StopsAtOnceWhileAsleep)
{
    juce::Thread::sleep (200);
    const auto start = now();
    thread->stop();
    EXPECT_FALSE (thread->isRunning());
    EXPECT_LT (now() - start, 100.0);

    thread->start();
    EXPECT_TRUE (thread->isRunning());
    EXPECT_LT (roundTrip(), 100.0);
}
