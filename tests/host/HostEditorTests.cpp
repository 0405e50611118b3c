// The plug-in's window as a host opens it: from the built bundle, on a (virtual) display, while
// another thread processes blocks. Skipped without a display; ctest runs it under xvfb-run
// (HostEditorOnAVirtualDisplay).
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostMacro.h"
#include "host/HostSupport.h"
#include "support/ThreadWakeUps.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace
{
bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

// Runs the message loop until the window has the size or two seconds passed (a loaded machine
// may need more than one timer tick of the plug-in and one resize round trip).
bool settlesAt (juce::Component& window, int width, int height)
{
    for (int waited = 0; waited < 2000; waited += 20)
    {
        if (window.getWidth() == width && window.getHeight() == height)
            return true;
        pump (20);
    }
    return window.getWidth() == width && window.getHeight() == height;
}

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::atol (line.c_str() + 6);
    return 0;
}

// For the tests that CTest runs once per product with a window (Host.<Target>.Editor), under
// xvfb-run.
#define QUILLMOOR_REQUIRE_PRODUCT_WINDOW()                                                                  \
    if (juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_EXPECT_WINDOW_SIZE", {}).isEmpty())          \
        GTEST_SKIP() << "run through CTest's Host.<product>.Editor tests, which name the product";       \
    if (! hasDisplay())                                                                                     \
        GTEST_SKIP() << "needs a display (run under xvfb-run)";                                            \
    VirtualDisplay::ignoreXErrors()

struct AudioThread
{
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (11);
        while (! stop)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.5f);
            plugin.processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

TEST (HostedEditor, OpensClosesAndResizesTenTimesWhileAudioRuns)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VirtualDisplay::ignoreXErrors();

    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (plugin->hasEditor());

    AudioThread audio (*plugin);
    long residentAfterWarmUp = 0;

    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (settlesAt (*editor, 1337, 678)) << editor->getWidth() << " x " << editor->getHeight();

        for (int id = 1; id <= 7; ++id)
        {
            ASSERT_TRUE (HostSupport::restoreWithSize (*plugin, id));
            constexpr float scales[] { 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.5f, 2.0f };
            EXPECT_TRUE (settlesAt (*editor, (int) (1337.0f * scales[id - 1]), (int) (678.0f * scales[id - 1])))
                << "size " << id << ": " << editor->getWidth() << " x " << editor->getHeight();
        }
        ASSERT_TRUE (HostSupport::restoreWithSize (*plugin, 3));
        EXPECT_TRUE (settlesAt (*editor, 1337, 678));
        // JUCE's own hosting side answers a resize of the embedded window with a call posted
        // to the message loop that points at the embedding component; closing before it ran
        // would crash this test host (not the plug-in), so the last resize is let through first.
        pump (500);

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);

        if (round == 2)
            residentAfterWarmUp = residentKilobytes();
    }

    // Seven more windows opened, resized seven times and closed: what they used is given back.
    const auto growth = residentKilobytes() - residentAfterWarmUp;
    EXPECT_LT (growth, 16 * 1024) << growth << " kB kept";
    RecordProperty ("residentGrowthKilobytes", (int) growth);
    EXPECT_GT (audio.blocks.load(), 100);
}

// Any product's window as a host opens it, while the transport plays: CTest runs this once per
// product with a window (Host.<Target>.Editor), naming the bundle and the window's size.
TEST (HostedProductEditor, OpensAtItsSizeAndClosesWhileAudioRuns)
{
    const auto expectedSize = juce::StringArray::fromTokens (
        juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_EXPECT_WINDOW_SIZE", {}), false);
    if (expectedSize.size() != 2)
        GTEST_SKIP() << "run through CTest's Host.<product>.Editor tests, which name the product";
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    VirtualDisplay::ignoreXErrors();

    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    HostSupport::PlayingHead playing;
    plugin->setPlayHead (&playing);
    plugin->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (plugin->hasEditor());

    AudioThread audio (*plugin);
    const auto width = expectedSize[0].getIntValue(), height = expectedSize[1].getIntValue();
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (settlesAt (*editor, width, height)) << editor->getWidth() << " x " << editor->getHeight();
        pump (300);

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }
    EXPECT_GT (audio.blocks.load(), 50);
    plugin->setPlayHead (nullptr);
}

// A host that opens the window hands the product its own run loop, and takes it back when the
// window closes. Through all of that, a change of the modulation macro from the host's thread or
// from an audio thread with a block lands on both sides within a second: in the product and in
// the host's own copy of each dependent. With the window open the host's thread runs the
// product's messages, so nothing may change while that thread is kept busy elsewhere: a change
// that lands then was applied on the audio thread.
TEST (HostedProductEditor, MacroChangesReachTheHostBeforeWhileAndAfterItsWindowIsOpen)
{
    QUILLMOOR_REQUIRE_PRODUCT_WINDOW();

    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    HostMacro::Probe probe (*plugin);
    if (! probe.hasMacro())
        GTEST_SKIP() << "this product has no modulation macro";
    plugin->prepareToPlay (48000.0, 512);

    const auto pumpHost = [] { pump (2); };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    const auto open = [&] {
        editor.reset (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (300);
    };
    const auto close = [&] {
        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
    };

    juce::Random random (31);
    const auto nextLevel = [&] { return 0.05f + 0.9f * random.nextFloat(); };
    const struct
    {
        const char* phase;
        bool opens, closes;
    } phases[] { { "before any window", false, false },
                 { "with the window open", true, false },
                 { "after it closed", false, true },
                 { "with the window open again", true, false },
                 { "after it closed again", false, true } };

    for (const auto& phase : phases)
    {
        SCOPED_TRACE (phase.phase);
        if (phase.opens)
            open();
        if (phase.closes)
            close();
        // A host may start its audio threads afresh at any time; the system hands a new thread
        // the id of one that ended, the product's own message thread among them.
        HostMacro::AudioThread audio (*plugin, *probe.level);

        const auto fromAudio = [&] {
            const auto value = nextLevel();
            const auto before = HostMacro::savedValue (*plugin, "flutterDepth");
            const auto setBefore = audio.levelsSet.load();
            audio.setLevelBeforeNextBlock (value);
            while (audio.levelsSet.load() == setBefore)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            const auto blocks = audio.blocks.load();
            while (audio.blocks.load() < blocks + 3)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            if (editor != nullptr)
                EXPECT_EQ (HostMacro::savedValue (*plugin, "flutterDepth"), before)
                    << "the macro ran while the host's thread, which runs the product's messages, was busy";
            EXPECT_TRUE (probe.landsWithinASecond (value, pumpHost)) << "from the audio thread: " << probe.describe();
        };
        const auto fromHost = [&] {
            const auto value = nextLevel();
            probe.level->setValue (value);
            EXPECT_TRUE (probe.landsWithinASecond (value, pumpHost)) << "from the host's thread: " << probe.describe();
        };

        fromHost();
        fromAudio();
        fromAudio();
        fromHost();
    }
    plugin->releaseResources();
}

// A host may hide a product's window instead of closing it (Ardour does, until its session
// closes): hidden, the product's threads wake no more than with its window never opened, and
// shown again its refresh comes back at once. Hidden by the host, around the product's window,
// and by another client unmapping the product's window itself.
TEST (HostedProductEditor, AHiddenWindowWakesItsThreadsNoMoreThanOneNeverOpened)
{
    QUILLMOOR_REQUIRE_PRODUCT_WINDOW();

    // The host's timer thread exists before the product loads: every thread that comes after is
    // the product's.
    struct Idle : juce::Timer
    {
        void timerCallback() override {}
    } idle;
    idle.startTimer (1000000);
    pump (100);
    const auto hostThreads = HostSupport::threadsOfThisProcess();
    auto plugin = HostSupport::loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);
    pump (300);
    std::set<int> productThreads;
    for (auto thread : HostSupport::threadsOfThisProcess())
        if (hostThreads.count (thread) == 0)
            productThreads.insert (thread);
    ASSERT_FALSE (productThreads.empty());
    const auto wakeUpsInASecond = [&] {
        const auto before = ThreadWakeUps::of (productThreads);
        pump (1000);
        return ThreadWakeUps::of (productThreads) - before;
    };
    const auto neverOpened = wakeUpsInASecond();
    RecordProperty ("neverOpenedWakeUps", (int) neverOpened);

    struct Way
    {
        const char* name;
        std::function<void (juce::Component& hostWindow, bool shown)> show;
    };
    const Way ways[] {
        { "the host hides its window around it", [] (juce::Component& w, bool shown) { w.setVisible (shown); } },
        { "another client unmaps it",
          [] (juce::Component& w, bool shown) { EXPECT_TRUE (VirtualDisplay::mapInnermostWindow (w, shown)); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (1000);
        const auto shown = wakeUpsInASecond();

        way.show (*editor, false);
        pump (1000); // the product sees its window out of sight and its ticks stop
        const auto hidden = wakeUpsInASecond();

        way.show (*editor, true);
        pump (300);
        const auto shownAgain = wakeUpsInASecond();
        RecordProperty (juce::String (way.name).replace (" ", "_").toStdString() + "_shown_hidden_shownAgain",
                        (juce::String (shown) + " " + juce::String (hidden) + " " + juce::String (shownAgain)).toStdString());

        // Never opened, the framework's timer thread looks at its timers ten times a second.
        EXPECT_LT (hidden, neverOpened + 50) << "woke " << hidden << " times in a second while hidden, " << neverOpened
                                             << " never opened, " << shown << " shown";
        // The refresh, a hundred times a second on this display, is back.
        EXPECT_GT (shownAgain, neverOpened + 50) << shownAgain << " wake-ups once shown again";

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pump (50);
    }
    plugin->releaseResources();
}
