// Paint cost of the knob and slider looks: a window shows dozens of them and repaints them on
// the pages' 16 ms timers. Each case paints one control into an image at window scale 1 or 2.

#include "gui/laf/SliderLAF.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/TwoValueRangeSlider.h"

#include <benchmark/benchmark.h>

namespace
{
// A window root holding one control with its look, the way a page holds them.
template <typename Look>
struct Bench
{
    // The design size is the control's size at scale 1; root, slider and image all get it
    // multiplied by s. The trailing arguments go unchanged to the look's constructor, so each case
    // passes whatever its look needs.
    template <typename... Args>
    Bench (float s, int designWidth, int designHeight, std::unique_ptr<juce::Slider> control, Args&&... args)
        : look (std::forward<Args> (args)...), slider (std::move (control))
    {
        Ui::setWindowScale (root, s);
        root.setSize (juce::roundToInt ((float) designWidth * s), juce::roundToInt ((float) designHeight * s));
        // With no text box, the slider's whole area is left for the look to draw.
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setLookAndFeel (&look);
        root.addAndMakeVisible (*slider);
        slider->setBounds (root.getLocalBounds());
        image = juce::Image (juce::Image::ARGB, root.getWidth(), root.getHeight(), true);
    }

    // Cuts the link while slider and look are both alive, since the slider holds only a plain
    // reference to a look it does not own.
    ~Bench() { slider->setLookAndFeel (nullptr); }

    // Draws the slider and its children straight into the image, with no window or message loop.
    // The image is not cleared in between, so each paint goes over the last one. Creating the
    // Graphics context is part of the measured time.
    void paintOnce()
    {
        juce::Graphics g (image);
        slider->paintEntireComponent (g, false);
    }

    // Members are destroyed in reverse order, so the slider goes before the look it draws with and
    // before the root that is its parent. Keep this order.
    juce::Component root;
    Look look;
    std::unique_ptr<juce::Slider> slider;
    juce::Image image;
};

std::unique_ptr<juce::Slider> knob (double value)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    s->setName ("LEVEL");
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

// The range must be set before the value, because setValue clamps to the range in force. A new
// slider spans 0 to 10, so a value of 50 set first would end up as 10.
std::unique_ptr<juce::Slider> linear (double minimum, double maximum, double value)
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    s->setRange (minimum, maximum);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

std::unique_ptr<juce::Slider> range()
{
    auto s = std::make_unique<TwoValueRangeSlider>();
    s->setRange (20.0, 20000.0);
    // 632 is about the geometric mean of 20 and 20000, so the track's midpoint falls there and the
    // scale is close to logarithmic. The thumbs at 200 and 6000 then sit at roughly 39% and 79% of
    // the track. The skew is worked out from the range, so setRange has to come first.
    s->setSkewFactorFromMidPoint (632.0);
    s->setMinAndMaxValues (200.0, 6000.0, juce::dontSendNotification);
    return s;
}

// Puts a knob look at rest: the level last shown equals the current one, and its last change lies
// 10 seconds back, so the timed paints do not catch a level change in progress. It fits looks that
// have these members; the other cases set their look up directly.
template <typename Look>
void settle (Look& knobLook)
{
    knobLook.masterLevel = 0.7f;
    knobLook.setDarkUI (true);
    knobLook.lastShownLevel = knobLook.masterLevel;
    // The counter is unsigned, so if it is still below 10000 the subtraction wraps round, and an
    // unsigned difference taken later still comes to 10 seconds.
    knobLook.levelChangedAtMs = juce::Time::getMillisecondCounter() - 10000u;
}

// Expects a look that is fully set up, so that the untimed first paint already uses the final
// palette and level. ClobberMemory makes the pixel writes count as used, so they cannot be
// optimised away.
template <typename Look>
void run (benchmark::State& state, Bench<Look>& bench)
{
    bench.paintOnce(); // first paint builds the font at this scale
    for (auto _ : state)
    {
        bench.paintOnce();
        benchmark::ClobberMemory();
    }
}

float scaleOf (const benchmark::State& state) { return (float) state.range (0); }

void BM_PaintSmallKnob (benchmark::State& state)
{
    // Declared first so that it is destroyed last: the components, fonts and images of the bench
    // need JUCE running until they are gone. The other cases follow the same order.
    juce::ScopedJuceInitialiser_GUI juce;
    // 63 by 100 is the size at scale 1; at scale 2 the image is 126 by 200.
    Bench<SepiaSliderSmallLAF> b (scaleOf (state), 63, 100, knob (0.6), true, false, false, false);
    settle (b.look);
    run (state, b);
}

void BM_PaintMediumKnob (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaSliderMediumLAF> b (scaleOf (state), 82, 111, knob (0.6), true, false, false);
    settle (b.look);
    run (state, b);
}

void BM_PaintLargeKnob (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaSliderLargeLAF> b (scaleOf (state), 116, 186, knob (0.6), true, false, false);
    settle (b.look);
    run (state, b);
}

void BM_PaintWidthKnob (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaWidthSliderLAF> b (scaleOf (state), 124, 45, knob (0.6), "WIDTH", true);
    b.look.applyPalette (true);
    run (state, b);
}

void BM_PaintWhiteKnob (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // This look takes no constructor arguments, so nothing follows the control.
    Bench<FigmaSliderWhiteSmallLAF> b (scaleOf (state), 64, 80, knob (0.6));
    b.look.darkUI = true;
    run (state, b);
}

void BM_PaintValueBox (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<DelayRateSliderLAF> b (scaleOf (state), 110, 26, knob (0.6), true);
    run (state, b);
}

void BM_PaintCutoffSmall (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // Uses the two-thumb slider from range(), so one paint covers both cutoff thumbs.
    Bench<SepiaCutoffSliderSmallLAF> b (scaleOf (state), 124, 45, range());
    b.look.applyPalette (true);
    b.look.masterLevel = 0.5f;
    run (state, b);
}

void BM_PaintCutoffEq (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaCutoffSliderLAF> b (scaleOf (state), 260, 85, range());
    b.look.masterLevel = 0.5f;
    run (state, b);
}

void BM_PaintFluxSlider (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaHorizontalSliderAF> b (scaleOf (state), 124, 45, linear (0.0, 100.0, 50.0));
    b.look.applyPalette (false);
    b.look.masterLevel = 0.5f;
    run (state, b);
}

void BM_PaintDropoutModeSlider (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // The value 2 on a range of 0 to 3 places the thumb two thirds of the way along.
    Bench<SepiaHorizontalDropoutModeSliderLAF> b (scaleOf (state), 145, 45, linear (0.0, 3.0, 2.0));
    b.look.applyPalette (true);
    run (state, b);
}

void BM_PaintSpeedSlider (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Bench<SepiaHorizontalIntervalSliderLAF> b (scaleOf (state), 124, 45, linear (0.0, 2.0, 1.0));
    b.look.applyPalette (false);
    run (state, b);
}
} // namespace

// Arg is the window scale that scaleOf reads. Scale 2 has four times the pixels of scale 1, so
// comparing the two times shows how far a paint's cost follows its area.
BENCHMARK (BM_PaintSmallKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintMediumKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintLargeKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintWidthKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintWhiteKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintValueBox)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintCutoffSmall)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintCutoffEq)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintFluxSlider)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintDropoutModeSlider)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSpeedSlider)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
