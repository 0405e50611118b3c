// The main window: how long it takes to open, what one timer tick costs, and, on a (virtual)
// display, how much of a core the open window takes with the transport stopped and with audio
// moving the meters, and how much of it is repainted. The display cases report nothing without
// a display: run them as `xvfb-run -a quillmoor_bench --benchmark_filter=Editor`.
#include "BenchSupport.h"

#include "gui/editor/PluginEditor.h"
#include "support/VirtualDisplay.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
struct PreparedProcessor
{
    PreparedProcessor()
    {
        processor.setRateAndBufferSizeDetails (BenchSupport::sampleRate, BenchSupport::blockSize);
        processor.prepareToPlay (BenchSupport::sampleRate, BenchSupport::blockSize);
    }

    void process (juce::AudioBuffer<float>& block)
    {
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
    }

    ZUVBasePluginAudioProcessor processor;
};

// The window with its own paints counted: how often the background is drawn and how much of it.
struct CountingEditor : ZUVBasePluginAudioProcessorEditor
{
    using ZUVBasePluginAudioProcessorEditor::ZUVBasePluginAudioProcessorEditor;

    void paint (juce::Graphics& g) override
    {
        if (paints == 0)
            firstPaint = std::chrono::steady_clock::now();
        ++paints;
        paintedArea += (double) g.getClipBounds().getWidth() * (double) g.getClipBounds().getHeight();
        ZUVBasePluginAudioProcessorEditor::paint (g);
    }

    int paints = 0;
    double paintedArea = 0.0;
    std::chrono::steady_clock::time_point firstPaint;
};

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

// Runs the message loop for `seconds` of wall time.
void runMessageLoop (double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (std::chrono::steady_clock::now() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}
} // namespace

// Construction to the first complete picture of the window, at scale 1.
static void BM_EditorOpensAndPaints (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PreparedProcessor p;
    for (auto _ : state)
    {
        ZUVBasePluginAudioProcessorEditor editor (p.processor);
        auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (BM_EditorOpensAndPaints)->Unit (benchmark::kMillisecond)->Iterations (20);

// One 16 ms tick with nothing arriving (transport stopped): the cost of keeping the window open.
// At 62.5 ticks a second, 1 us per tick is 0.00625 % of a core.
static void BM_EditorIdleTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PreparedProcessor p;
    ZUVBasePluginAudioProcessorEditor editor (p.processor);
    for (auto _ : state)
        editor.timerCallback();
}
BENCHMARK (BM_EditorIdleTick)->Unit (benchmark::kMicrosecond);

// One tick with a fresh block in both meter rings (the meters move and repaint their bars).
static void BM_EditorTickWithMovingMeters (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    PreparedProcessor p;
    ZUVBasePluginAudioProcessorEditor editor (p.processor);
    auto block = BenchSupport::noiseBlock();
    for (auto _ : state)
    {
        state.PauseTiming();
        p.process (block);
        state.ResumeTiming();
        editor.timerCallback();
    }
}
BENCHMARK (BM_EditorTickWithMovingMeters)->Unit (benchmark::kMicrosecond);

// The window on screen for five seconds: message-thread CPU (timer, painting, X traffic) as a
// share of one core, and what the window's own background had to repaint, first idle with the
// transport stopped, then with an audio thread feeding blocks in real time.
static void BM_EditorOnScreen (benchmark::State& state)
{
    if (! hasDisplay())
    {
        state.SkipWithError ("needs a display (xvfb-run)");
        for (auto _ : state) {}
        return;
    }

    VirtualDisplay::ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    PreparedProcessor p;
    const bool withAudio = state.range (0) != 0;
    for (auto _ : state)
    {
        const auto opened = std::chrono::steady_clock::now();
        CountingEditor editor (p.processor);
        editor.addToDesktop (0);
        editor.setVisible (true);
        runMessageLoop (1.0); // first paint and settling
        state.counters["open_to_first_paint_ms"] =
            std::chrono::duration<double, std::milli> (editor.firstPaint - opened).count();

        std::atomic<bool> stop { false };
        std::thread audio ([&]
        {
            auto block = BenchSupport::noiseBlock();
            auto next = std::chrono::steady_clock::now();
            while (withAudio && ! stop)
            {
                p.process (block);
                next += std::chrono::microseconds (10667);
                std::this_thread::sleep_until (next);
            }
        });

        const auto paintsBefore = editor.paints;
        const auto areaBefore = editor.paintedArea;
        constexpr double seconds = 5.0;
        const auto cpuBefore = threadSeconds();
        runMessageLoop (seconds);
        const auto cpu = threadSeconds() - cpuBefore;
        stop = true;
        audio.join();

        const auto windowArea = (double) editor.getWidth() * (double) editor.getHeight();
        state.counters["message_thread_core_percent"] = 100.0 * cpu / seconds;
        state.counters["background_paints_per_s"] = (double) (editor.paints - paintsBefore) / seconds;
        state.counters["background_repainted_windows_per_s"] = (editor.paintedArea - areaBefore) / windowArea / seconds;
        editor.removeFromDesktop();
    }
}
BENCHMARK (BM_EditorOnScreen)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
