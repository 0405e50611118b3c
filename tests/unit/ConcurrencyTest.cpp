#include "core/StateStream.h"
#include "support/EditorHarness.h"
#include "support/HostileStates.h"
#include "support/MacroHandOver.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// An audio thread that plays blocks until running is cleared.
std::thread playWhile (ProcessorHarness& h, const std::atomic<bool>& running)
{
    return std::thread ([&h, &running] {
        auto buffer = TestSignals::noise (2, 256);
        while (running.load())
        {
            h.process (buffer);
            std::this_thread::yield();
        }
    });
}

// A host's thread that restores the states in turn, saving right after each restore, until
// running is cleared; saved sees every save with the index of the state just restored.
template <size_t numStates, typename Saved>
std::thread restoreInTurnWhile (ZUVBasePluginAudioProcessor& p, const juce::MemoryBlock (&states)[numStates],
                                const std::atomic<bool>& running, Saved saved)
{
    return std::thread ([&p, &states, &running, saved] {
        for (size_t i = 0; running.load(); ++i)
        {
            const auto& state = states[i % numStates];
            p.setStateInformation (state.getData(), (int) state.getSize());
            juce::MemoryBlock block;
            p.getStateInformation (block);
            saved (i % numStates, block);
        }
    });
}

// A processor with nothing of its own but two parameters, for a parameter state built as a host
// builds a product: on its own thread.
class TwoParameterProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Two parameters"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// A parameter that, the first time its default is asked for, runs `hold` first: the parameter
// state asks while it is being built, after it started its timer and before it made its tree.
class HoldingParameter : public juce::AudioParameterFloat
{
public:
    explicit HoldingParameter (std::function<void()> holdToRun)
        : AudioParameterFloat (juce::ParameterID { "holding", 1 }, "Holding", 0.0f, 1.0f, 0.25f), hold (std::move (holdToRun))
    {
    }

    float getDefaultValue() const override
    {
        if (! held.exchange (true))
            hold();
        return 0.25f;
    }

private:
    std::function<void()> hold;
    mutable std::atomic<bool> held { false };
};

struct HeldParameterState
{
    // As a product's processor does, it names no preset yet.
    explicit HeldParameterState (std::function<void()> hold) : apvts (processor, nullptr, "parameters", layout (std::move (hold)))
    {
        apvts.state.setProperty ("presetName", juce::String(), nullptr);
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout (std::function<void()> hold)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout result;
        result.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "first", 1 }, "First", 0.0f, 1.0f, 0.5f));
        result.add (std::make_unique<HoldingParameter> (std::move (hold)));
        return result;
    }

    TwoParameterProcessor processor;
    juce::AudioProcessorValueTreeState apvts;
    StateStream::HandOver handOver { apvts, [] (const juce::ValueTree&) {}, [] (const juce::ValueTree&) {}, [] {},
                                     "presetName" };
};
} // namespace

// A host's thread takes the framework's message lock for a moment, and the lock ends with the
// call: the plug-in client does so on the host's thread each time a host releases a product. The
// message thread that hands the lock over must be done with it by then. It used to signal the
// lock's event after telling the holder that it held the lock, so a holder that had not begun to
// wait went on and ended the lock while the message thread still locked the event's mutex: under
// load, a host's abort in the C library's mutex code. The message thread here dispatches as fast
// as it can, so that the lock is often handed over before the holder waits; each lock lives on
// the heap, so that a touch after its end is seen. Under either sanitizer nothing is reported.
TEST (Concurrency, AMessageLockTakenFromAnotherThreadIsLetGoBeforeItEnds)
{
    constexpr int locks = 50000;
    std::atomic<bool> done { false };
    std::atomic<int> gained { 0 };
    std::thread host ([&] {
        for (int i = 0; i < locks; ++i)
        {
            auto lock = std::make_unique<juce::MessageManagerLock>();
            if (lock->lockWasGained())
                ++gained;
        }
        done = true;
        juce::MessageManager::callAsync ([] {}); // wakes the loop below if it sleeps
    });
    while (! done.load())
        juce::dispatchNextMessageOnSystemQueue (true);
    host.join();
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    EXPECT_EQ (gained.load(), locks);
}

// A host may restore a state, the editor may reorder modules and parameters may move on the
// message thread while the audio thread is inside a block. Under ThreadSanitizer this test must
// report nothing; in a normal build it proves the chain keeps producing finite audio.
TEST (Concurrency, StateRestoresOrdersAndParametersWhileBlocksRun)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    h.everyModuleOn();

    juce::MemoryBlock stateA, stateB;
    p.getStateInformation (stateA);
    {
        ZUVBasePluginAudioProcessor other;
        TestSignals::setParameter (other.apvts, "reverbChoices", 3.0f);
        TestSignals::setParameter (other.apvts, "mainLevel", 0.3f);
        other.setOrderFromMessageThread ({ DSP_Options::Option (5), DSP_Options::Option (1) });
        other.getStateInformation (stateB);
    }

    std::atomic<bool> running { true };
    std::thread messageThread ([&] {
        juce::Random random (5);
        const auto& parameters = p.getParameters();
        for (int i = 0; running.load(); ++i)
        {
            switch (i % 4)
            {
                case 0: p.setStateInformation (stateA.getData(), (int) stateA.getSize()); break;
                case 1: p.setStateInformation (stateB.getData(), (int) stateB.getSize()); break;
                case 2:
                    p.setOrderFromMessageThread ({ DSP_Options::Option (random.nextInt (8)),
                                                   DSP_Options::Option (random.nextInt (8)),
                                                   DSP_Options::Option (random.nextInt (8)) });
                    break;
                default:
                {
                    auto* parameter = parameters[random.nextInt (parameters.size())];
                    if (parameter != p.mainBypassParam)
                        parameter->setValueNotifyingHost (random.nextFloat());
                    juce::MemoryBlock saved;
                    p.getStateInformation (saved);
                    break;
                }
            }
        }
    });

    auto buffer = TestSignals::noise (2, 256);
    for (int block = 0; block < 400; ++block)
    {
        h.playHead.set (block % 50 < 40, 120.0, block * 0.25);
        auto input = TestSignals::noise (2, 256, 0.5f, block);
        buffer.makeCopyOf (input, true);
        h.process (buffer);
        ASSERT_TRUE (TestSignals::allFinite (buffer)) << block;
    }
    running = false;
    messageThread.join();
}

// Hosts may restore state from a thread of their own while the plug-in's message thread applies
// the style macro, from the editor or on behalf of automation. The two must take turns: under
// ThreadSanitizer nothing is reported, and a restore made once both have stopped comes back
// exactly as saved.
TEST (Concurrency, StyleMacroAndStateRestoresFromAnotherThread)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    auto& wobble = p.wobbleChoice.dsp;
    auto* style = p.apvts.getParameter ("wobbleChoices");
    auto* level = p.apvts.getParameter ("wobbleCombinedLevel");

    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    std::atomic<bool> running { true };
    std::thread hostThread ([&] {
        juce::Random random (3);
        for (int i = 0; running.load(); ++i)
        {
            if (i % 3 == 0)
                p.setStateInformation (saved.getData(), (int) saved.getSize());
            else
                (i % 3 == 1 ? style : level)->setValueNotifyingHost (random.nextFloat());
        }
    });

    juce::Random random (4);
    for (int i = 0; i < 2000; ++i)
    {
        if (i % 2 == 0)
            wobble.applyPendingMacro();
        else
            (i % 4 == 1 ? style : level)->setValueNotifyingHost (random.nextFloat());
    }
    running = false;
    hostThread.join();

    level->setValueNotifyingHost (0.123f);
    wobble.applyPendingMacro();
    juce::MemoryBlock last;
    p.getStateInformation (last);
    p.setStateInformation (last.getData(), (int) last.getSize());
    wobble.applyPendingMacro();
    juce::MemoryBlock again;
    p.getStateInformation (again);
    EXPECT_EQ (last, again);
}

// A host restoring a project from its own thread while the window is open: the window reorders
// columns and ticks on the message thread and the audio thread takes orders, all at once. Under
// ThreadSanitizer nothing is reported; once all have stopped the last restore is what runs,
// shows and is saved. (Messages are not dispatched meanwhile: the parameter state's own timer
// writes the tree that a restore replaces, which the framework leaves to the host to keep apart.)
TEST (Concurrency, OrdersRestoredFromAnotherThreadWhileTheWindowIsOpen)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    auto window = std::make_unique<ZUVBasePluginAudioProcessorEditor> (p);
    // A drop as the column bar reports it.
    const auto drop = [&window] (const DSPOrder& order)
    { window->tabbedBar.listeners.call ([&order] (TabbedBar::Listener& l) { l.tabOrderChanged (order); }); };

    const auto stateWithOrder = [] (const DSPOrder& order, bool extraTab)
    {
        ZUVBasePluginAudioProcessor source;
        source.setOrderFromMessageThread (order);
        source.apvts.state.setProperty ("hasExtraProcessor", extraTab, nullptr);
        juce::MemoryBlock block;
        source.getStateInformation (block);
        return block;
    };
    const auto last = EditorTesting::orderOf ({ 5, 4, 3, 2, 1, 0 });
    const juce::MemoryBlock states[] { stateWithOrder (EditorTesting::orderOf ({ 2, 0, 1 }), true), stateWithOrder (last, false) };

    std::atomic<bool> running { true };
    auto audioThread = playWhile (h, running);
    auto hostThread = restoreInTurnWhile (p, states, running, [] (size_t, const juce::MemoryBlock&) {});

    juce::Random random (9);
    for (int i = 0; i < 300; ++i)
    {
        if (i % 3 == 0)
            drop (EditorTesting::orderOf ({ random.nextInt (6), random.nextInt (6), random.nextInt (6) }));
        window->timerCallback();
    }
    running = false;
    hostThread.join();
    audioThread.join();

    // Room in the ring, then one more restore from the host's thread.
    EditorTesting::runOneBlock (h);
    std::thread ([&] { p.setStateInformation (states[1].getData(), (int) states[1].getSize()); }).join();
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto savedOrder = juce::ValueTree::readFromData (saved.getData(), saved.getSize())["dspOrder"];
    EXPECT_EQ (juce::VariantConverter<DSPOrder>::fromVar (savedOrder), last);

    EditorTesting::pumpMessages();
    window->timerCallback();
    EditorTesting::runOneBlock (h);
    EXPECT_EQ (p.dspOrder, last);
    EXPECT_EQ (p.audioThreadOrder, last);
    EXPECT_EQ (EditorTesting::shownOrder (*window), last);
}

// The modulation macro's requests from other threads reach the message thread at once, with the
// main window open or not; under ThreadSanitizer the hand-over reports nothing.
TEST (Concurrency, AMacroChangeFromAnotherThreadLandsPromptlyWithOrWithoutTheWindow)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    expectMacroRequestsFromOtherThreadsLandPromptly (processor.apvts, [&processor] {
        return std::unique_ptr<juce::Component> (processor.createEditor());
    });
}

// A host restoring projects from a thread of its own while the message loop runs (the parameter
// state's timer, the processor's update that takes a restored tree over, the preset bar reading
// the name) and the audio thread plays. Under ThreadSanitizer nothing is reported; a save the
// host makes right after a restore gives back exactly what a restore on the message thread
// would; once the loop has caught up, the last restore is the live state.
TEST (Concurrency, StatesRestoredFromAnotherThreadWhileTheMessageLoopRuns)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;

    const auto stateOf = [] (juce::int64 seed, const char* name)
    {
        ZUVBasePluginAudioProcessor source;
        juce::Random random (seed);
        for (auto* parameter : source.getParameters())
            if (parameter != source.getBypassParameter())
                parameter->setValueNotifyingHost (random.nextFloat());
        source.apvts.state.setProperty ("presetName", name, nullptr);
        juce::MemoryBlock block;
        source.getStateInformation (block);
        return block;
    };
    const juce::MemoryBlock states[] { stateOf (1, "One"), stateOf (2, "Two") };
    // What each state comes back as when the message thread restores it.
    std::vector<juce::MemoryBlock> expected;
    for (const auto& state : states)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
        p.getStateInformation (expected.emplace_back());
    }

    std::atomic<bool> running { true };
    std::atomic<int> restores { 0 }, mismatches { 0 };
    auto audioThread = playWhile (h, running);
    auto hostThread = restoreInTurnWhile (p, states, running, [&] (size_t index, const juce::MemoryBlock& saved) {
        if (saved != expected[index])
            ++mismatches;
        ++restores;
    });

    // The message thread reads the live tree as the window and the preset bar do.
    juce::String shownName;
    MessageLoop::runUntil ([&] {
        shownName = p.presetManager->getCurrentPresetName();
        shownName = p.apvts.state.getProperty ("presetName").toString();
        return restores.load() >= 150;
    }, 60000.0);
    running = false;
    hostThread.join();
    audioThread.join();

    EXPECT_GE (restores.load(), 150);
    EXPECT_EQ (mismatches.load(), 0);

    MessageLoop::runUntil ([] { return false; }, 100.0);
    const auto last = (size_t) (restores.load() - 1) % 2;
    EXPECT_EQ (p.presetManager->getCurrentPresetName(), last == 0 ? "One" : "Two");
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    EXPECT_EQ (saved, expected[last]);
}

// A host builds a product on its own thread while the plug-in's message thread runs timers, the
// parameter state's among them, which the state starts before it has a tree. Here that timer
// runs while the state is half built: one parameter is in it, the other not yet; the message
// thread then waits until the state and the processor's hand-over are built. The host's first
// save must hold both parameters' values: it used to hold the first one's id alone.
TEST (Concurrency, AParameterStateBuiltWhileItsTimerRunsSavesEveryValue)
{
    juce::WaitableEvent timersRan, built;
    struct AfterTheStatesTimer : juce::Timer
    {
        juce::WaitableEvent &ran, &built;
        AfterTheStatesTimer (juce::WaitableEvent& r, juce::WaitableEvent& b) : ran (r), built (b) {}
        void timerCallback() override
        {
            stopTimer();
            ran.signal();
            built.wait (60000);
        }
    } afterTheStatesTimer (timersRan, built);

    std::unique_ptr<HeldParameterState> made;
    juce::MemoryBlock saved;
    std::atomic<bool> finished { false };
    std::thread host ([&] {
        made = std::make_unique<HeldParameterState> ([&] {
            // Started after the state's own timer with the same period, so it runs after it.
            afterTheStatesTimer.startTimer (100);
            timersRan.wait (60000);
        });
        built.signal();
        made->handOver.save (saved, [] (juce::ValueTree&) {});
        finished = true;
        juce::MessageManager::callAsync ([] {});
    });
    const bool hostFinished = MessageLoop::runUntil ([&] { return finished.load(); }, 60000.0);
    host.join();
    ASSERT_TRUE (hostFinished);

    juce::String why;
    EXPECT_TRUE (HostileStates::isClean (saved, 2, why)) << why;
}
