#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <thread>
#include <vector>

namespace
{
namespace IDs = WobbleProcessorIDs;

// A main processor whose modulation slot is driven on its own, so nothing else in the chain
// colours what the tests measure. Parameters still go through the real tree and listeners.
struct WobbleRig
{
    explicit WobbleRig (double sampleRate = 48000.0, int blockSize = 512) : h (sampleRate, blockSize) {}

    WobbleProcessor& wobble() { return h.processor->wobbleChoice.dsp; }
    juce::AudioProcessorValueTreeState& apvts() { return h.processor->apvts; }
    void set (const juce::String& id, float value) { h.set (id, value); }
    float get (const juce::String& id) { return apvts().getRawParameterValue (id)->load(); }

    void run (juce::AudioBuffer<float>& buffer, int blockSize = 512, int channels = -1)
    {
        if (channels < 0)
            channels = buffer.getNumChannels();
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) channels, (size_t) start,
                                                (size_t) n);
            wobble().process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    // Only the stage under test sweeps; the master level is full so the amounts are as set.
    void isolate (float flutterDepth, float wowDepth)
    {
        set ("mainLevel", 1.0f);
        set (IDs::flutterDepth, flutterDepth);
        set (IDs::wowDepth, wowDepth);
        set (IDs::flux, 0.0f);
        set (IDs::stereo, 0.0f);
    }

    ProcessorHarness h;
};

// Two saw ramps half a period apart: a pure (fractional) delay of a ramp is recovered exactly as
// input minus output, as long as the delayed read does not straddle the ramp's jump. One of the
// two channels is always clear of its jump, so the delay the stages applied can be read back at
// every sample.
constexpr int rampPeriod = 65536;
constexpr int rampGuard = 4100; // longer than any delay the lines can hold

juce::AudioBuffer<float> ramps (int samples, int offset)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int i = 0; i < samples; ++i)
    {
        buffer.setSample (0, i, (float) ((offset + i) % rampPeriod));
        buffer.setSample (1, i, (float) ((offset + i + rampPeriod / 2) % rampPeriod));
    }
    return buffer;
}

std::vector<float> recoveredDelay (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    std::vector<float> delay ((size_t) input.getNumSamples());
    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const int ch = input.getSample (0, i) >= (float) rampGuard ? 0 : 1;
        delay[(size_t) i] = input.getSample (ch, i) - output.getSample (ch, i);
    }
    return delay;
}

// Sweeps per second of a recovered delay curve, from its upward passes through the middle.
double sweepRate (const std::vector<float>& curve, size_t from, double sampleRate)
{
    const auto [lowest, highest] = std::minmax_element (curve.begin() + (std::ptrdiff_t) from, curve.end());
    const auto middle = 0.5f * (*lowest + *highest);
    const auto hysteresis = 0.2f * (*highest - *lowest);
    std::vector<size_t> upward;
    bool below = false;
    for (size_t i = from; i < curve.size(); ++i)
    {
        if (curve[i] < middle - hysteresis)
            below = true;
        else if (below && curve[i] > middle + hysteresis)
        {
            upward.push_back (i);
            below = false;
        }
    }
    if (upward.size() < 2)
        return 0.0;
    return (double) (upward.size() - 1) * sampleRate / (double) (upward.back() - upward.front());
}

// The largest relative departure of a sine's frequency from f0, cycle by cycle.
double maxPitchDeviation (const float* y, int from, int to, double f0, double sampleRate)
{
    double previous = -1.0, worst = 0.0;
    for (int i = from + 1; i < to; ++i)
    {
        if (y[i - 1] < 0.0f && y[i] >= 0.0f)
        {
            const auto crossing = (i - 1) + (double) -y[i - 1] / (double) (y[i] - y[i - 1]);
            if (previous >= 0.0)
                worst = std::max (worst, std::abs (sampleRate / (crossing - previous) / f0 - 1.0));
            previous = crossing;
        }
    }
    return worst;
}

struct HostSpy : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { lastValue[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    std::map<int, int> begins, ends;
    std::map<int, float> lastValue;
};

void expectSameParameters (WobbleRig& source, WobbleRig& target)
{
    for (auto* parameter : source.h.processor->getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        EXPECT_FLOAT_EQ (target.apvts().getParameter (id)->getValue(), parameter->getValue()) << id;
    }
}

const juce::String dependentIds[] { IDs::stereo,       IDs::width,     IDs::flux,    IDs::syncToHost,
                                    IDs::flutterDepth, IDs::flutterRate, IDs::wowDepth, IDs::wowRate };
} // namespace

TEST (Wobble, StyleMacroSetsEveryDependentAmount)
{
    // Expected values in the parameters' own units; width -1 means "left where it was".
    const struct
    {
        int style;
        float level, flutterDepth, flutterRate, wowDepth, wowRate, width, flux;
        bool stereo;
    } cases[] {
        { 0, 0.0f, 0.0f, 6.0f, 0.0f, 0.2f, 30.0f, 0.0f, false },           // Turntable
        { 0, 50.0f, 13.5f, 6.665f, 28.125f, 0.5f, 65.0f, 0.0f, false },
        { 0, 100.0f, 27.0f, 7.33f, 150.0f, 0.8f, 100.0f, 0.0f, false },
        { 1, 100.0f, 27.0f, 7.33f, 150.0f, 1.13f, 93.0f, 30.0f, true },     // Warped LP
        { 2, 50.0f, 16.5f, 8.335f, 35.404f, 0.7f, -1.0f, 0.0f, false },     // Off Center
        { 3, 25.0f, 3.3325f, 7.0f, 3.387f, 0.4925f, 47.5f, 0.0f, true },    // Reel to Reel
        { 4, 100.0f, 66.67f, 12.0f, 265.48f, 1.33f, 100.0f, 93.0f, true },  // Worn Cassette
        { 5, 100.0f, 100.0f, 12.0f, 647.668f, 1.13f, 100.0f, 100.0f, true }, // Microcassette
        { 6, 80.0f, 21.6f, 9.736f, 41.262f, 1.124f, 68.0f, 86.0f, true },   // VHS Camcorder
    };

    WobbleRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.style) + " at " + juce::String (c.level));
        // Marks the macro must overwrite (sync) or, for a style without a width, keep.
        rig.set (IDs::syncToHost, 1.0f);
        rig.set (IDs::width, 12.0f);

        rig.set (IDs::choices, (float) c.style);
        rig.set (IDs::combinedLevels, 37.0f);
        rig.set (IDs::combinedLevels, c.level);

        // Rates, flux and width are continuous: they take the table's values unrounded. The
        // depths keep their 0.001 steps.
        EXPECT_NEAR (rig.get (IDs::flutterDepth), c.flutterDepth, 0.002f + c.flutterDepth * 1e-4f);
        EXPECT_NEAR (rig.get (IDs::flutterRate), c.flutterRate, 1.0e-4f);
        EXPECT_NEAR (rig.get (IDs::wowDepth), c.wowDepth, 0.002f + c.wowDepth * 2e-3f);
        EXPECT_NEAR (rig.get (IDs::wowRate), c.wowRate, 1.0e-5f);
        EXPECT_NEAR (rig.get (IDs::width), c.width < 0.0f ? 12.0f : c.width, 1.0e-4f);
        EXPECT_NEAR (rig.get (IDs::flux), c.flux, 1.0e-4f);
        EXPECT_EQ (rig.get (IDs::stereo) > 0.5f, c.stereo);
        EXPECT_EQ (rig.get (IDs::syncToHost), 0.0f);

        // The processor took the new amounts through its own listener.
        auto& w = rig.wobble();
        EXPECT_FLOAT_EQ (w.flutterDepthValue.load(), rig.get (IDs::flutterDepth));
        EXPECT_FLOAT_EQ (w.wowRateValue.load(), rig.get (IDs::wowRate));
        EXPECT_EQ (w.wowStereo.load(), c.stereo);
        EXPECT_FALSE (w.syncValue.load());
    }
}

TEST (Wobble, StyleMacroWritesReachTheHostInsideGestures)
{
    for (const int style : { 5, 2 }) // one that sets the width, one that leaves it alone
    {
        SCOPED_TRACE (style);
        WobbleRig rig;
        rig.set (IDs::choices, (float) style);

        HostSpy spy;
        rig.h.processor->addListener (&spy);
        rig.set (IDs::combinedLevels, 80.0f);
        rig.h.processor->removeListener (&spy);

        for (const auto& id : dependentIds)
        {
            SCOPED_TRACE (id);
            auto* parameter = rig.apvts().getParameter (id);
            const auto index = parameter->getParameterIndex();
            const int expected = (style == 2 && id == IDs::width) ? 0 : 1;
            EXPECT_EQ (spy.begins[index], expected);
            EXPECT_EQ (spy.ends[index], expected);
            if (expected == 1)
            {
                EXPECT_NEAR (spy.lastValue[index], parameter->getValue(), 1e-6f);
            }
        }
        for (const auto& id : { IDs::bypass, IDs::flutterInterval, IDs::wowInterval, IDs::choices, IDs::combinedLevels })
            EXPECT_EQ (spy.begins[rig.apvts().getParameter (id)->getParameterIndex()], 0) << id;
    }
}

TEST (Wobble, RestoringStateKeepsEverySavedValueWhateverTheReceiverHeld)
{
    WobbleRig source;
    source.set (IDs::choices, 5.0f);        // Microcassette
    source.set (IDs::combinedLevels, 70.0f);
    // Hand edits after the macro: a restore must bring these back, not the macro's values.
    source.set (IDs::flutterDepth, 42.0f);
    source.set (IDs::wowRate, 1.7f);
    source.set (IDs::width, 12.0f);
    source.set (IDs::flux, 3.0f);
    source.set (IDs::syncToHost, 1.0f);
    source.set (IDs::flutterInterval, 7.0f);
    source.set (IDs::wowInterval, 2.0f);

    juce::MemoryBlock saved;
    source.h.processor->getStateInformation (saved);

    // Receivers holding something else, so that restoring changes the style, the level or both.
    const struct
    {
        float style, level;
    } receivers[] { { 0.0f, 50.0f }, { 5.0f, 10.0f }, { 6.0f, 70.0f } };

    for (const auto& r : receivers)
    {
        SCOPED_TRACE (juce::String (r.style) + " at " + juce::String (r.level));
        WobbleRig target;
        target.set (IDs::choices, r.style);
        target.set (IDs::combinedLevels, r.level);

        target.h.processor->setStateInformation (saved.getData(), (int) saved.getSize());

        expectSameParameters (source, target);
        EXPECT_FLOAT_EQ (target.wobble().flutterDepthValue.load(), 42.0f);
        EXPECT_TRUE (target.wobble().syncValue.load());

        // The macro is live again once the restore is over.
        target.set (IDs::combinedLevels, 20.0f);
        EXPECT_NEAR (target.get (IDs::flutterDepth), 20.0f, 0.01f);
        EXPECT_EQ (target.get (IDs::syncToHost), 0.0f);
    }
}

// Host automation moves the style or level on the audio thread, where hosts drop gestures: the
// macro's writes must happen on the message thread, each inside a gesture, and never on the
// thread that moved the macro.
TEST (Wobble, StyleMacroFromAnotherThreadIsAppliedOnTheMessageThread)
{
    struct ThreadSpy : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index != macroIndex && index != styleIndex)
                (juce::MessageManager::existsAndIsCurrentThread() ? onMessageThread : elsewhere)++;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

        int macroIndex = -1, styleIndex = -1;
        std::atomic<int> onMessageThread { 0 }, elsewhere { 0 }, begins { 0 }, ends { 0 };
    };

    WobbleRig rig;
    ThreadSpy spy;
    spy.macroIndex = rig.apvts().getParameter (IDs::combinedLevels)->getParameterIndex();
    spy.styleIndex = rig.apvts().getParameter (IDs::choices)->getParameterIndex();
    rig.h.processor->addListener (&spy);

    std::thread automation ([&] {
        rig.apvts().getParameter (IDs::choices)->setValueNotifyingHost (rig.apvts().getParameter (IDs::choices)->convertTo0to1 (5.0f));
        rig.apvts().getParameter (IDs::combinedLevels)->setValueNotifyingHost (1.0f);
    });
    automation.join();

    EXPECT_EQ (spy.elsewhere.load(), 0);
    EXPECT_NE (rig.get (IDs::flutterDepth), 100.0f);

    // What the hand-over to the message thread does.
    rig.wobble().applyPendingMacro();
    rig.h.processor->removeListener (&spy);

    EXPECT_EQ (spy.elsewhere.load(), 0);
    EXPECT_EQ (spy.onMessageThread.load(), 8);
    EXPECT_EQ (spy.begins.load(), 8);
    EXPECT_EQ (spy.ends.load(), 8);
    EXPECT_NEAR (rig.get (IDs::flutterDepth), 100.0f, 0.002f);
    EXPECT_NEAR (rig.get (IDs::flutterRate), 12.0f, 1.0e-4f);
    EXPECT_EQ (rig.get (IDs::stereo), 1.0f);
}

// A macro change still waiting for the message thread when a state is restored must not land
// on top of the restored values.
TEST (Wobble, WaitingMacroChangeIsDroppedByAStateReplacement)
{
    WobbleRig source;
    source.set (IDs::choices, 1.0f);
    source.set (IDs::combinedLevels, 30.0f);
    source.set (IDs::flutterDepth, 42.0f);
    source.set (IDs::syncToHost, 1.0f);
    juce::MemoryBlock saved;
    source.h.processor->getStateInformation (saved);

    WobbleRig target;
    std::thread automation ([&] { target.apvts().getParameter (IDs::combinedLevels)->setValueNotifyingHost (0.9f); });
    automation.join();
    target.h.processor->setStateInformation (saved.getData(), (int) saved.getSize());
    target.wobble().applyPendingMacro();

    expectSameParameters (source, target);

    // Refused trees replace nothing and leave the macro working.
    EXPECT_FALSE (target.h.processor->replaceParameterState (juce::ValueTree ("SomethingElse")));
    EXPECT_FALSE (target.h.processor->replaceParameterState ({}));
    target.set (IDs::combinedLevels, 20.0f);
    EXPECT_NEAR (target.get (IDs::flutterDepth), 5.4f, 0.002f);
}

TEST (Wobble, BypassAndZeroDepthLeaveAudioUntouched)
{
    const struct
    {
        const char* name;
        bool bypass;
        float flutterDepth, wowDepth, mainLevel, width;
        bool stereo;
    } cases[] {
        { "bypassed at full amounts", true, 200.0f, 800.0f, 1.0f, 0.0f, true },
        { "both depths 0, linked", false, 0.0f, 0.0f, 1.0f, 100.0f, false },
        { "both depths 0, stereo at full width", false, 0.0f, 0.0f, 1.0f, 100.0f, true },
        { "master level 0", false, 200.0f, 800.0f, 0.0f, 100.0f, false },
    };

    for (const auto& c : cases)
        for (const int channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.name) + ", channels " + juce::String (channels));
            WobbleRig rig;
            rig.set ("mainLevel", c.mainLevel);
            rig.set (IDs::flutterDepth, c.flutterDepth);
            rig.set (IDs::wowDepth, c.wowDepth);
            rig.set (IDs::flutterRate, 12.0f);
            rig.set (IDs::wowRate, 2.0f);
            rig.set (IDs::flux, 100.0f);
            rig.set (IDs::width, c.width);
            rig.set (IDs::stereo, c.stereo ? 1.0f : 0.0f);
            rig.set (IDs::bypass, c.bypass ? 1.0f : 0.0f);
            rig.wobble().prepare ({ 48000.0, 512, 2 }); // the width starts where it is set, without a ramp

            const auto input = TestSignals::noise (channels, 48000);
            auto buffer = input;
            rig.run (buffer);
            EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);
        }
}

TEST (Wobble, PitchDeviationOfASineStaysWithinTheSetDepth)
{
    // The steepest a delay of depth × (sin + 1) can change is depth × 2π × rate per second; the
    // pitch ratio departs from 1 by that slope. Each stage's jitter can speed its sweep slightly.
    const struct
    {
        const char* name;
        float flutterDepth, flutterRate, wowDepth, wowRate;
        bool stereo;
    } cases[] {
        { "flutter alone", 60.0f, 9.0f, 0.0f, 0.5f, false },
        { "wow alone", 0.0f, 6.0f, 300.0f, 1.0f, false },
        { "both, stereo wow", 30.0f, 12.0f, 400.0f, 0.7f, true },
    };
    constexpr double sampleRate = 48000.0, f0 = 1000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WobbleRig rig;
        rig.isolate (c.flutterDepth, c.wowDepth);
        rig.set (IDs::flutterRate, c.flutterRate);
        rig.set (IDs::wowRate, c.wowRate);
        rig.set (IDs::stereo, c.stereo ? 1.0f : 0.0f);
        rig.set (IDs::width, 100.0f);

        auto buffer = TestSignals::sine (2, (int) sampleRate * 8, f0, sampleRate);
        rig.run (buffer);

        const auto bound = (c.flutterDepth * c.flutterRate * 1.02 + c.wowDepth * c.wowRate * 1.0025)
                           * juce::MathConstants<double>::twoPi / sampleRate;
        for (int ch = 0; ch < 2; ++ch)
        {
            // The first 1.5 s hold the delays' glide in from rest.
            const auto deviation = maxPitchDeviation (buffer.getReadPointer (ch), (int) (1.5 * sampleRate),
                                                      buffer.getNumSamples(), f0, sampleRate);
            EXPECT_LE (deviation, bound * 1.02 + 2e-4) << "channel " << ch;
            EXPECT_GE (deviation, bound * 0.05) << "channel " << ch; // it does wobble
        }
    }
}

TEST (Wobble, TempoSyncedRatesFollowTheHostTempo)
{
    const struct
    {
        const char* name;
        bool wowStage;
        int interval;
        double tempo;
        double expectedHz;
    } cases[] {
        { "wow 1/2T at 120", true, 13, 120.0, 2.0 / 1.333 },
        { "wow 1/1 at 150", true, 9, 150.0, 2.5 / 4.0 },
        { "wow 1/1 at 75", true, 9, 75.0, 1.25 / 4.0 },
        { "flutter 1/16 at 120", false, 7, 120.0, 8.0 * 1.01 },  // flutter's jitter runs 1 % fast on average
        { "flutter 1/4 at 90", false, 1, 90.0, 1.5 * 1.01 },
    };
    constexpr double sampleRate = 48000.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WobbleRig rig;
        rig.isolate (c.wowStage ? 0.0f : 200.0f, c.wowStage ? 100.0f : 0.0f);
        rig.set (IDs::syncToHost, 1.0f);
        // A free rate far from the synced one, so following it would show.
        rig.set (c.wowStage ? IDs::wowRate : IDs::flutterRate, c.wowStage ? 2.0f : 12.0f);
        rig.set (c.wowStage ? IDs::wowInterval : IDs::flutterInterval, (float) c.interval);
        rig.h.playHead.set (true, c.tempo);

        const int total = (int) (sampleRate * 10);
        const auto input = ramps (total, 0);
        auto output = input;
        for (int start = 0; start < total; start += 512)
        {
            rig.h.processor->updateTransport();
            juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), 2, start, juce::jmin (512, total - start));
            rig.run (view);
        }

        const auto rate = sweepRate (recoveredDelay (input, output), (size_t) sampleRate, sampleRate);
        EXPECT_NEAR (rate, c.expectedHz, c.expectedHz * 0.02);
    }
}

TEST (Wobble, UnusableTempoStopsSyncedSweepsSafely)
{
    for (const double tempo : { 0.0, -30.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (tempo);
        WobbleRig rig;
        rig.isolate (200.0f, 400.0f);
        rig.set (IDs::syncToHost, 1.0f);
        rig.wobble().tempo = tempo; // what a module product without the frame's tempo filter could pass

        const int total = 48000 * 4;
        const auto input = ramps (total, 1000);
        auto output = input;
        rig.run (output);

        ASSERT_TRUE (TestSignals::allFinite (output));
        const auto delay = recoveredDelay (input, output);
        const auto [lowest, highest] = std::minmax_element (delay.begin() + 48000 * 2, delay.end());
        EXPECT_LT (*highest - *lowest, 0.05f); // the sweeps stand still
    }
}

TEST (Wobble, StereoWidthBlendsTheDecorrelatedSweeps)
{
    for (const float width : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (width);
        WobbleRig rig;
        rig.isolate (0.0f, 300.0f);
        rig.set (IDs::wowRate, 1.0f);
        rig.set (IDs::stereo, 1.0f);
        rig.set (IDs::width, width);

        auto buffer = TestSignals::noise (2, 48000 * 2);
        rig.run (buffer);

        // After the width's ramp: at 0 both sides carry their mean, at full width they differ.
        float largestSideDifference = 0.0f;
        for (int i = 24000; i < buffer.getNumSamples(); ++i)
            largestSideDifference = std::max (largestSideDifference, std::abs (buffer.getSample (0, i) - buffer.getSample (1, i)));
        if (width == 0.0f)
            EXPECT_LT (largestSideDifference, 1e-6f);
        else
            EXPECT_GT (largestSideDifference, 0.1f);
    }
}

TEST (Wobble, FluxSlowDownsFollowTheFluxAmount)
{
    for (const float flux : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (flux);
        WobbleRig rig;
        rig.set (IDs::flux, flux);
        bool sawWowSlow = false, sawWowNormal = false, sawFlutterSlow = false;
        auto buffer = TestSignals::noise (2, 512);
        for (int block = 0; block < 94 * 10; ++block) // 10 s
        {
            rig.run (buffer);
            sawWowSlow |= rig.wobble().wowFluxEventActive.load();
            sawWowNormal |= ! rig.wobble().wowFluxEventActive.load();
            sawFlutterSlow |= rig.wobble().flutterFluxEventActive.load();
        }
        EXPECT_EQ (sawWowSlow, flux > 0.0f);
        EXPECT_EQ (sawFlutterSlow, flux > 0.0f);
        EXPECT_TRUE (sawWowNormal); // slow-downs end again
    }
}

TEST (Wobble, OutputStaysFiniteAndBoundedAcrossRatesBlockSizesAndBadInput)
{
    WobbleRig rig;
    // The most extreme amounts the controls allow, with sync at a fast tempo.
    rig.set ("mainLevel", 1.0f);
    rig.set (IDs::choices, 5.0f);
    rig.set (IDs::combinedLevels, 100.0f);
    rig.set (IDs::flutterDepth, 200.0f);
    rig.set (IDs::wowDepth, 800.0f);
    rig.set (IDs::width, 0.0f);

    for (const double sampleRate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (const int blockSize : { 1, 17, 512, 4096 })
            for (const int channels : { 1, 2 })
            {
                SCOPED_TRACE (juce::String (sampleRate) + " Hz, block " + juce::String (blockSize) + ", channels "
                              + juce::String (channels));
                rig.wobble().prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) channels });
                rig.wobble().tempo = 300.0;
                rig.set (IDs::syncToHost, blockSize == 17 ? 1.0f : 0.0f);

                auto buffer = TestSignals::noise (channels, 12000, 1.0f, blockSize);
                for (const auto& [at, value] : { std::pair { 100, std::numeric_limits<float>::quiet_NaN() },
                                                std::pair { 101, std::numeric_limits<float>::infinity() },
                                                std::pair { 400, -std::numeric_limits<float>::infinity() },
                                                std::pair { 700, 1.0e30f },
                                                std::pair { 701, -3.0e38f } })
                    buffer.setSample (channels - 1, at, value);

                juce::AudioBuffer<float> empty (channels, 0);
                rig.run (empty, blockSize);
                rig.run (buffer, blockSize);

                ASSERT_TRUE (TestSignals::allFinite (buffer));
                EXPECT_LE (TestSignals::peak (buffer), 1.0e6f);
                // Once the junk has left the delay lines, the output is no louder than the input.
                juce::AudioBuffer<float> tail (buffer.getArrayOfWritePointers(), channels, 6000, 6000);
                EXPECT_LE (TestSignals::peak (tail), 1.0f);
            }
}

TEST (Wobble, ProcessesWithoutAllocatingWhileParametersMove)
{
    WobbleRig rig;
    auto& apvts = rig.apvts();
    const juce::String moving[] { IDs::bypass,     IDs::choices,       IDs::combinedLevels, IDs::flutterRate,
                                  IDs::flutterDepth, IDs::flutterInterval, IDs::syncToHost,  IDs::wowRate,
                                  IDs::wowDepth,   IDs::wowInterval,   IDs::flux,           IDs::stereo,
                                  IDs::width,      "mainLevel" };
    juce::Random random (7);
    auto buffer = TestSignals::noise (2, 4096);

    for (int block = 0; block < 400; ++block)
    {
        const int sizes[] { 1, 17, 512, 4096 };
        const auto size = sizes[block % 4];
        const int channels = block % 5 == 0 ? 1 : 2;
        rig.h.playHead.set (block % 3 != 0, 40.0 + block);

        AllocationCounter::Scope counter;
        for (int k = 0; k < 3; ++k)
        {
            auto* parameter = apvts.getParameter (moving[random.nextInt ((int) std::size (moving))]);
            parameter->setValueNotifyingHost (random.nextFloat());
        }
        rig.h.processor->updateTransport();
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, size);
        rig.run (view, size);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// The sweeps read their sine through this fold and series; any slip in the fold (a wrong
// quadrant, a sign) shows as an error of order 1 somewhere on the grid.
TEST (Wobble, SweepSineMatchesLibmAcrossItsWholePhaseRange)
{
    constexpr auto pi = juce::MathConstants<double>::pi;
    float worst = 0.0f;
    for (int i = 0; i <= 400000; ++i)
    {
        const auto phase = (float) (-1.5 * pi + 4.0 * pi * i / 400000.0);
        worst = std::max (worst, std::abs (WobbleFlux::sineOfPhase (phase) - std::sin (phase)));
    }
    EXPECT_LT (worst, 5.0e-7f);

    for (const auto phase : { 0.0f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f, 7.8539816f })
        EXPECT_NEAR (WobbleFlux::sineOfPhase (phase), std::sin (phase), 5.0e-7f) << phase;
}

// The stages run their two channels through one paired line; it must give exactly what two
// separate lines give, at a shared delay and at two delays, including delays beyond either end
// and a ring that wraps many times.
TEST (Wobble, PairedDelayLinesMatchTwoSeparateLines)
{
    constexpr int maxDelay = 300;
    WobbleFlux::SweptDelay singleLeft { maxDelay }, singleRight { maxDelay };
    WobbleFlux::SweptDelayPair shared { maxDelay }, separate { maxDelay };
    WobbleFlux::SweptDelay otherLeft { maxDelay }, otherRight { maxDelay };
    juce::Random random (77);

    int mismatches = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const auto inLeft = random.nextFloat() * 2.0f - 1.0f;
        const auto inRight = random.nextFloat() * 2.0f - 1.0f;
        const auto delay = random.nextFloat() * 340.0f - 20.0f;
        const auto delayRight = std::fmod (delay + 137.5f, 340.0f) - 20.0f;

        float l, r;
        shared.process (inLeft, inRight, delay, l, r);
        mismatches += l != singleLeft.process (inLeft, delay);
        mismatches += r != singleRight.process (inRight, delay);

        separate.process (inLeft, inRight, delay, delayRight, l, r);
        mismatches += l != otherLeft.process (inLeft, delay);
        mismatches += r != otherRight.process (inRight, delayRight);
    }
    EXPECT_EQ (mismatches, 0);

    shared.clear();
    float l = 1.0f, r = 1.0f;
    shared.process (0.5f, -0.25f, 0.0f, l, r);
    EXPECT_EQ (l, 0.5f);
    EXPECT_EQ (r, -0.25f);
    shared.process (0.0f, 0.0f, 1.0f, l, r);
    EXPECT_EQ (l, 0.5f);
    EXPECT_EQ (r, -0.25f);
}

// The stages sanitise whole channels in a branch-free pass; it must give exactly what the
// per-sample form gives (sign of zero included) for every kind of value, at every position of
// a vector lane and in the scalar tail.
TEST (Wobble, ChannelSanitiseMatchesThePerSampleForm)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto largest = std::numeric_limits<float>::max();
    const float values[] { 0.0f, -0.0f, 0.5f, -0.75f, 1.0e-40f, -1.0e-40f, 999999.94f, 1.0e6f, -1.0e6f,
                           1000000.06f, -1000000.06f, 3.0e7f, largest, -largest, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() };
    constexpr int count = (int) std::size (values);

    for (int length = 1; length <= 2 * count + 3; ++length)
        for (int offset = 0; offset < count; ++offset)
        {
            std::vector<float> samples ((size_t) length);
            for (int i = 0; i < length; ++i)
                samples[(size_t) i] = values[(size_t) ((i + offset) % count)];
            const auto input = samples;

            WobbleFlux::sanitise (samples.data(), length);
            for (int i = 0; i < length; ++i)
            {
                const auto expected = WobbleFlux::sanitise (input[(size_t) i]);
                ASSERT_EQ (std::memcmp (&samples[(size_t) i], &expected, sizeof (float)), 0)
                    << "input " << input[(size_t) i] << " at " << i << " of " << length;
            }
        }
}
