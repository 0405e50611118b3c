#include "dsp/HalfTimeEngine.h"
#include "gui/widgets/HalfTimeDisplays.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct HistogramRig
{
    HistogramRig (int width = 300, int height = 124)
    {
        root.addAndMakeVisible (histogram);
        root.setSize (width, height);
        histogram.setBounds (0, 0, width, height);
    }

    // Refreshes at `hz` for `seconds`, starting at `t`; returns the time after the last frame.
    double run (double t, double seconds, double hz = 60.0)
    {
        const auto frames = (int) std::lround (seconds * hz);
        for (int i = 0; i < frames; ++i)
            histogram.refresh (t += 1.0 / hz);
        return t;
    }

    size_t columnsWritten (size_t before) const
    {
        const auto n = histogram.values.size();
        return (histogram.writeIndex.load() + n - before) % n;
    }

    WidgetTestSupport::Root root;
    Gui::Histogram histogram;
};
} // namespace

TEST (HalfTimeIntervals, EngineAndRampShareOneTable)
{
    EXPECT_EQ (&BPMRampComponent::SyncIntervals, &HalfTimeSync::intervals);
    struct Case
    {
        double choice, beats;
    };
    for (const auto& c : { Case { 0, 0.5 }, Case { 1, 1.0 / 3.0 }, Case { 1.4, 1.0 / 3.0 }, Case { 3, 2.0 }, Case { 6, 16.0 },
                           Case { 9, 16.0 }, Case { -2, 0.5 }, Case { NAN, 0.5 } })
        EXPECT_DOUBLE_EQ (BPMRampComponent::beatsForInterval (c.choice), c.beats) << c.choice;
}

// At 120 pixels per second and a 3-pixel pitch one column is added every 25 ms, and the first
// refresh only stores its time.
TEST (Histogram, AddsFortyColumnsPerSecond)
{
    HistogramRig rig;
    auto& h = rig.histogram;
    ASSERT_EQ (h.values.size(), 100u);
    h.refresh (10.0);
    EXPECT_EQ (h.writeIndex.load(), 0u);
    EXPECT_EQ (h.columnOffset, 0);
    rig.run (10.0, 1.0);
    EXPECT_EQ (rig.columnsWritten (0), 40u);

    // At 144 Hz the same second gives the same columns.
    HistogramRig fast;
    fast.histogram.refresh (0.0);
    fast.run (0.0, 2.0, 144.0); // the frame-time estimate settles in the first second
    const auto before = fast.histogram.writeIndex.load();
    fast.run (2.0, 1.0, 144.0);
    EXPECT_NEAR ((double) fast.columnsWritten (before), 40.0, 1.0);
}

TEST (Histogram, LongPauseCountsAsHalfASecond)
{
    HistogramRig a, b;
    for (auto* rig : { &a, &b })
        rig->run (0.0, 1.0);
    a.histogram.refresh (1.0 + 0.5);
    b.histogram.refresh (1.0 + 30.0);
    EXPECT_EQ (a.histogram.writeIndex.load(), b.histogram.writeIndex.load());
    EXPECT_EQ (a.histogram.columnOffset, b.histogram.columnOffset);
    EXPECT_NEAR (a.histogram.pixelAccumulator, b.histogram.pixelAccumulator, 1e-9);
}

// A column takes the highest peak since the last one; a column without a new peak repeats the
// last; several columns in one frame share the value.
TEST (Histogram, ColumnsTakeThePendingPeakOrRepeat)
{
    HistogramRig rig;
    auto& h = rig.histogram;
    h.refresh (0.0);
    h.pushPeak (0.3f);
    h.pushPeak (0.7f);
    h.pushPeak (0.5f);
    h.pushPeak (INFINITY); // skipped
    auto t = rig.run (0.0, 0.025);
    ASSERT_EQ (h.writeIndex.load(), 1u);
    EXPECT_FLOAT_EQ (h.values[0], 0.7f);
    EXPECT_FALSE (h.hasPendingPeak);
    EXPECT_EQ (h.pendingPeak, 0.0f);

    t = rig.run (t, 0.05);
    EXPECT_FLOAT_EQ (h.values[1], 0.7f);
    h.pushPeak (2.0f); // limited to 1
    rig.run (t, 0.025);
    EXPECT_FLOAT_EQ (h.values[h.writeIndex.load() - 1], 1.0f);
}

TEST (Histogram, BarHeights)
{
    HistogramRig rig (300, 100);
    // A full peak spans 2 x 0.92 x H/2 around the middle; silence still draws a 2-pixel bar.
    EXPECT_EQ (rig.histogram.barSpan (1.0f), juce::Range<float> (4.0f, 96.0f));
    EXPECT_EQ (rig.histogram.barSpan (0.0f), juce::Range<float> (49.0f, 51.0f));
    EXPECT_EQ (rig.histogram.barSpan (-1.0f), rig.histogram.barSpan (0.0f));
    EXPECT_EQ (rig.histogram.barSpan (NAN), rig.histogram.barSpan (0.0f));
}

// The ramp starts one cycle per interval: with 1/8T at 120 BPM that is every 1/6 second, 20 px.
TEST (TempoRamp, CyclePeriodAtSeveralTempi)
{
    struct Case
    {
        double bpm;
        int interval;
        int width, cycles;
    };
    for (const auto& c : { Case { 120, 1, 120, 6 }, Case { 60, 1, 120, 3 }, Case { 180, 1, 120, 9 }, Case { 120, 3, 240, 2 },
                           Case { 90, 0, 160, 4 } })
    {
        BPMRampComponent ramp;
        ramp.bpm = c.bpm;
        ramp.cycleBeats = BPMRampComponent::beatsForInterval (c.interval);
        ramp.displayBeat = 0.01;
        juce::Path path;
        EXPECT_EQ (ramp.buildCurve (path, c.width, 80), c.cycles) << c.bpm << " BPM, interval " << c.interval;
    }

    BPMRampComponent ramp;
    ramp.bpm = 0.0;
    juce::Path path;
    EXPECT_EQ (ramp.buildCurve (path, 100, 80), 0);
    EXPECT_TRUE (path.isEmpty());
}

// A jump of more than a quarter beat snaps the ramp; a smaller drift is eased by 4 % per refresh.
TEST (TempoRamp, ResynchronisesWithTheHost)
{
    BPMRampComponent ramp;
    ramp.setHostPosition (8.0);
    ramp.setPlaying (true);
    EXPECT_DOUBLE_EQ (ramp.displayBeat, 8.0);

    // 60 px per beat at 120 BPM: 2 px are 1/30 beat. The host says 0.1 beat further.
    ramp.setHostPosition (8.1 + 2.0 / 60.0);
    EXPECT_FALSE (ramp.forceResync);
    ramp.scroll (120.0, 2);
    EXPECT_NEAR (ramp.currentBeat(), 8.0 + 2.0 / 60.0 + 0.1 * 0.04, 1e-9);

    ramp.setHostPosition (12.0);
    EXPECT_TRUE (ramp.forceResync);
    ramp.scroll (120.0, 2);
    EXPECT_DOUBLE_EQ (ramp.currentBeat(), 12.0);
    EXPECT_FALSE (ramp.forceResync);

    // A tempo change keeps the position: the scrolled pixels are folded in at the old tempo.
    ramp.scroll (120.0, 30); // half a beat at 120
    const auto before = ramp.currentBeat();
    ramp.setTempo (90.0);
    EXPECT_NEAR (ramp.currentBeat(), before, 1e-12);
    EXPECT_EQ (ramp.scrolledPixels, 0.0);

    // Stopped: the ramp stands at the host's position and fades out.
    ramp.fadeCounter = 30.0f;
    ramp.setPlaying (false);
    ramp.setHostPosition (20.0);
    ramp.scroll (120.0, 2);
    EXPECT_DOUBLE_EQ (ramp.currentBeat(), 20.0);
    EXPECT_EQ (ramp.fadeCounter, 29.0f);
}
