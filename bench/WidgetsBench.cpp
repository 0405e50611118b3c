#include "core/PluginProcessor.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/Aliasingspectrumcomponent.h"
#include "gui/widgets/HalfTimeDisplays.h"
#include "gui/widgets/LinearDualMeterWithSlider.h"
#include "gui/widgets/RectangleWithDragThumbs.h"
#include "gui/widgets/SlidingImagePanel.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <limits>

// One display refresh of each moving widget at scale 1, software-rendered into an image the
// size of the widget: the refresh step plus the repaint of the widget's own bounds (its paint,
// its children's and its overlay), which is what a frame costs the message thread.
namespace
{
struct Sheet
{
    Sheet() { Ui::setWindowScale (root, 1.0f); }

    void add (juce::Component& c, int w, int h)
    {
        root.setSize (std::max (root.getWidth(), w), std::max (root.getHeight(), h));
        root.addAndMakeVisible (c);
        c.setBounds (0, 0, w, h);
        image = juce::Image (juce::Image::ARGB, w, h, true);
    }

    void paint (juce::Component& c)
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
    }

    juce::Component root;
    juce::Image image;
};

// Reports the fastest frame besides the mean: on a shared, loaded machine the mean carries other
// jobs' time, the fastest frame is close to what the frame itself costs.
template <typename Step>
void runFrames (benchmark::State& state, Step&& step)
{
    auto fastest = std::numeric_limits<double>::max();
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        fastest = std::min (fastest, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["fastest_ms"] = fastest;
}

void BM_HistogramFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Sheet sheet;
    Gui::Histogram histogram;
    sheet.add (histogram, 154, 124);
    histogram.fadeCounter = 30.0f;
    histogram.ramp.setHostPosition (0.0);
    histogram.ramp.setPlaying (true);
    histogram.ramp.fadeCounter = 30.0f;
    double t = 0.0;
    juce::Random random (1);
    for (int i = 0; i < 200; ++i)
    {
        histogram.pushPeak (random.nextFloat());
        histogram.refresh (t += 1.0 / 60.0);
    }
    runFrames (state, [&] {
        histogram.pushPeak (random.nextFloat());
        histogram.ramp.setHostPosition (t * 2.0);
        histogram.refresh (t += 1.0 / 60.0);
        sheet.paint (histogram);
    });
}
BENCHMARK (BM_HistogramFrame)->Unit (benchmark::kMicrosecond);

void BM_AliasingSpectrumFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Sheet sheet;
    AliasingSpectrumComponent spectrum (1);
    sheet.add (spectrum, 154, 124);
    spectrum.amount = 0.5f;
    spectrum.crush = 0.3f;
    spectrum.isActive = true;
    runFrames (state, [&] {
        spectrum.advance();
        sheet.paint (spectrum);
    });
}
BENCHMARK (BM_AliasingSpectrumFrame)->Unit (benchmark::kMicrosecond);

// The modulation page's pad: the curve moves every frame, so the pad under it repaints too.
void BM_XYPadFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZUVBasePluginAudioProcessor processor;
    Sheet sheet;
    RectangleWithDragThumbs pad (processor, { "wowRate", "wowDepth" }, "rate_depth_rectangle_background_svg", false, {},
                                 {});
    pad.stackCurves = true;
    sheet.add (pad, 154, 124);
    pad.curves[0]->showSecondCurve = state.range (0) != 0;
    runFrames (state, [&] {
        pad.curves[0]->advance();
        sheet.paint (pad);
    });
}
BENCHMARK (BM_XYPadFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The main window's meter tick: both bars of a strip step and repaint themselves.
void BM_MeterStripFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Sheet sheet;
    LinearDualMeterWithSlider strip ("IN");
    sheet.add (strip, 62, 250);
    strip.setDarkUI (true);
    strip.setDecayForSampleRate (48000.0);
    juce::Random random (1);
    const auto whole = state.range (0) != 0;
    runFrames (state, [&] {
        strip.pushLevels (-30.0f * random.nextFloat(), -30.0f * random.nextFloat());
        if (whole)
            sheet.paint (strip);
        else
        {
            sheet.paint (strip.leftMeter);
            sheet.paint (strip.rightMeter);
        }
    });
}
BENCHMARK (BM_MeterStripFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// A carousel repaints only when its choice or fade changes; this is one such repaint.
void BM_CarouselRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ZUVBasePluginAudioProcessor processor;
    ArtworkHolder artwork;
    Sheet sheet;
    std::vector<std::unique_ptr<juce::Drawable>> pictures;
    for (const auto* name : { "Spring_icon_svg", "Room_icon_svg", "Hall_icon_svg", "Chamber_icon_svg", "Plate_icon_svg" })
        pictures.push_back (artwork->getDrawable (name));
    SlidingImagePanel carousel (std::move (pictures), processor.apvts);
    carousel.setPresetChoices (dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("reverbChoices")));
    sheet.add (carousel, 154, 124);
    runFrames (state, [&] { sheet.paint (carousel); });
}
BENCHMARK (BM_CarouselRepaint)->Unit (benchmark::kMicrosecond);
} // namespace
