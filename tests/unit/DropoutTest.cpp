#include "dsp/DropoutProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace DropoutIDs;

// The dropout processor with its settings handed over before preparation, as the frame does.
struct Dropouts
{
    Dropouts (double rate, std::initializer_list<std::pair<juce::String, float>> settings)
    {
        processor.setRandomSeed (5);
        for (const auto& [id, value] : settings)
            processor.parameterChanged (id, value);
        processor.prepare (rate);
    }

    void set (const juce::String& id, float value) { processor.parameterChanged (id, value); }

    void run (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            processor.processBlock (buffer.getWritePointer (0, start),
                                    buffer.getNumChannels() > 1 ? buffer.getWritePointer (1, start) : nullptr, n);
        }
    }

    DropoutAndVolumeProcessor processor;
};

juce::AudioBuffer<float> constant (int channels, int samples, float value = 1.0f)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

// Runs frame by frame and reports where dropouts start (in frames) and their drop targets.
struct Starts
{
    std::vector<int> frames;
    std::vector<float> targets;
};

Starts collectStarts (Dropouts& d, int channels, int frames, const std::function<void (int)>& beforeFrame = {})
{
    Starts starts;
    auto frame = constant (channels, 1);
    bool was = d.processor.isInDropout();
    for (int i = 0; i < frames; ++i)
    {
        if (beforeFrame)
            beforeFrame (i);
        d.run (frame, 1);
        const auto now = d.processor.isInDropout();
        if (now && ! was)
        {
            starts.frames.push_back (i);
            starts.targets.push_back (d.processor.getDropTarget());
        }
        was = now;
    }
    return starts;
}
} // namespace

// With no dropouts and no drift or ripple the level faults leave the audio alone; the one
// exception is the long-drop character, whose gain trembles within one rise step around 1.
TEST (Dropout, LevelZeroWithoutDriftLeavesAudioUntouched)
{
    for (const auto mode : { 0, 1, 2, 3 })
        for (const auto channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String ("mode ") + juce::String (mode) + ", " + juce::String (channels) + " ch");
            Dropouts d (48000.0, { { drift_and_ripple_level, 0.0f }, { dropout_level, 0.0f }, { width_level, 100.0f },
                                   { dropout_modes, (float) mode } });
            const auto input = TestSignals::noise (channels, 48000, 0.5f, 2);
            auto out = input;
            d.run (out, 512);
            const auto riseStep = 1.0f / (0.1f * 48000.0f);
            EXPECT_LE (TestSignals::maxDifference (out, input), mode == 3 ? 0.5f * 3.0f * riseStep : 0.0f);
        }
}

// Drift moves each channel's level between 1 − 0.6·L and 1 (L = level × master level); ripple
// multiplies by 1 ± L on top. Both reach well into their ranges.
TEST (Dropout, DriftAndRippleStayWithinTheirDepth)
{
    const struct { float level, master; bool ripple; } cases[] {
        { 1.0f, 1.0f, false }, { 0.5f, 1.0f, false }, { 1.0f, 0.4f, false }, { 1.0f, 1.0f, true }, { 0.3f, 1.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.level) + " × " + juce::String (c.master) + (c.ripple ? " with ripple" : ""));
        Dropouts d (8000.0, { { drift_and_ripple_level, c.level }, { width_level, 100.0f },
                              { drift_and_ripple_modes, c.ripple ? 1.0f : 0.0f } });
        d.processor.masterLevel = c.master;
        d.processor.applyAll();
        d.processor.prepare (8000.0);

        auto out = constant (2, 8000 * 20);
        d.run (out, 256);

        const auto l = c.level * c.master;
        const auto lowest = (1.0f - 0.6f * l) * (c.ripple ? 1.0f - l : 1.0f);
        const auto highest = c.ripple ? 1.0f + l : 1.0f;
        const auto range = out.findMinMax (0, 0, out.getNumSamples());
        EXPECT_GE (range.getStart(), lowest - 1.0e-5f);
        EXPECT_LE (range.getEnd(), highest + 1.0e-5f);
        EXPECT_LT (range.getStart(), 1.0f - 0.6f * l * 0.9f); // the drift's swing is used
        if (c.ripple)
        {
            EXPECT_GT (range.getEnd(), 1.0f + 0.5f * l);
        }
    }
}

TEST (Dropout, WidthDecidesHowIndependentlyTheChannelsWander)
{
    for (const auto width : { 0.0f, 100.0f })
    {
        SCOPED_TRACE (width);
        Dropouts d (48000.0, { { drift_and_ripple_level, 1.0f }, { drift_and_ripple_modes, 1.0f }, { width_level, width } });
        auto out = constant (2, 48000 * 3);
        d.run (out, 512);
        float spread = 0.0f;
        for (int i = 0; i < out.getNumSamples(); ++i)
            spread = juce::jmax (spread, std::abs (out.getSample (0, i) - out.getSample (1, i)));
        if (width == 0.0f)
            EXPECT_EQ (spread, 0.0f);
        else
            EXPECT_GT (spread, 0.05f);
    }
}

// "Instant" at full level: targets between 0 and 0.3, waits of 1.2 to 6 s counted per call, so
// a stereo block (two calls per frame) halves them.
TEST (Dropout, InstantDropoutsLandInRangeAfterRandomWaits)
{
    const double rate = 8000.0;
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Dropouts d (rate, { { dropout_level, 1.0f }, { drift_and_ripple_level, 0.0f } });
        const auto starts = collectStarts (d, channels, (int) (rate * 150.0));

        ASSERT_GE (starts.frames.size(), 20u);
        for (auto target : starts.targets)
        {
            EXPECT_GE (target, 0.0f);
            EXPECT_LE (target, 0.3f + 1.0e-6f);
        }
        const auto scale = 1.0 / channels;
        for (size_t i = 1; i < starts.frames.size(); ++i)
        {
            const auto seconds = (starts.frames[i] - starts.frames[i - 1]) / rate;
            EXPECT_GE (seconds, 1.2 * scale - 0.001);
            EXPECT_LE (seconds, 6.0 * scale + 0.001);
        }
    }
}

// "Gradual": the gain settles on the target, holds it for 0.1 s, returns with a 0.7 s time
// constant and finally snaps to exactly 1, at every sample rate and depth.
TEST (Dropout, GradualSettlesHoldsAndReturns)
{
    const struct { double rate; float level; } cases[] { { 8000.0, 1.0f }, { 48000.0, 1.0f }, { 192000.0, 0.3f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, level " + juce::String (c.level));
        const auto rate = c.rate;
        Dropouts d (rate, { { dropout_level, c.level }, { dropout_modes, 1.0f }, { drift_and_ripple_level, 0.0f } });
        auto frame = constant (1, 1);
        auto& p = d.processor;

        int guard = 0;
        while (! p.isInDropout() && ++guard < rate * 20)
            d.run (frame, 1);
        ASSERT_TRUE (p.isInDropout());
        const auto target = p.getDropTarget();

        guard = 0;
        while (p.getDropoutGain() != target && ++guard < rate * 20)
            d.run (frame, 1);
        ASSERT_EQ (p.getDropoutGain(), target) << "never settled";
        d.set (dropout_level, 0.0f); // no further dropout to disturb the return

        int held = 0;
        while (p.getDropoutGain() == target && held < rate)
        {
            d.run (frame, 1);
            ++held;
        }
        EXPECT_NEAR (held, 0.1 * rate, 2.0);

        for (int i = 0; i < (int) (0.7 * rate) - 1; ++i)
            d.run (frame, 1);
        EXPECT_NEAR ((p.getDropoutGain() - target) / (1.0f - target), 1.0f - std::exp (-1.0f), 0.01f);

        for (int i = 0; i < (int) (10.0 * rate); ++i)
            d.run (frame, 1);
        EXPECT_EQ (p.getDropoutGain(), 1.0f);
    }
}

TEST (Dropout, ManualSwitchDropsTowardSilenceWhateverTheLevel)
{
    for (const auto mode : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (mode);
        Dropouts d (48000.0, { { dropout_level, 0.0f }, { drift_and_ripple_level, 0.0f }, { dropout_modes, (float) mode } });
        d.set (dropout_triggerManualDropout, 1.0f);
        auto out = constant (2, 48000 * 2);
        d.run (out, 512);
        EXPECT_LT (std::abs (out.getSample (0, out.getNumSamples() - 1)), 0.01f);
        EXPECT_TRUE (TestSignals::allFinite (out));

        d.set (dropout_triggerManualDropout, 0.0f);
        out = constant (2, 48000 * 12);
        d.run (out, 512);
        EXPECT_NEAR (out.getSample (1, out.getNumSamples() - 1), 1.0f, 0.002f);
    }
}

// The long-drop character lets the gain rest a hair above 1; a drop to 0 from there must not
// take the square root of a negative number (which would silence the output with NaN for good).
TEST (Dropout, LongDropFromRestStaysFinite)
{
    for (const auto rate : { 22050.0, 48000.0 })
        for (const auto channels : { 1, 2 })
            for (int phase = 0; phase < 8; ++phase)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " ch, phase " + juce::String (phase));
                Dropouts d (rate, { { dropout_level, 0.0f }, { drift_and_ripple_level, 0.0f }, { dropout_modes, 3.0f } });
                auto out = constant (channels, 100 + phase);
                d.run (out, 1);
                d.set (dropout_triggerManualDropout, 1.0f);
                out = constant (channels, (int) rate);
                d.run (out, 64);
                EXPECT_TRUE (std::isfinite (d.processor.getDropoutGain()));
                EXPECT_TRUE (TestSignals::allFinite (out));
                EXPECT_LT (std::abs (out.getSample (0, out.getNumSamples() - 1)), 0.01f);
            }
}

// With "Sync to Bpm" on and the host playing, dropouts start on the lines of the chosen note
// grid (a 1/4 at 120 BPM and 48 kHz: every 24000 samples) instead of after random waits.
TEST (Dropout, SyncedDropoutsStartOnTheNoteGrid)
{
    const double rate = 48000.0, bpm = 120.0;
    Dropouts d (rate, { { dropout_level, 1.0f }, { drift_and_ripple_level, 0.0f }, { dropout_SyncToBpm, 1.0f },
                        { dropout_interval, 9.0f } });
    const double startPpq = 0.3;
    const auto starts = collectStarts (d, 2, (int) (rate * 4.0), [&] (int i) {
        d.processor.setTransport (true, bpm, startPpq + i / (60.0 / bpm * rate));
    });

    ASSERT_EQ (starts.frames.size(), 8u);
    for (size_t k = 0; k < starts.frames.size(); ++k)
        EXPECT_NEAR (starts.frames[k], 16800 + 24000 * (int) k, 1) << k;

    // Host stopped: no grid, the random waits take over again.
    const auto free = collectStarts (d, 2, (int) (rate * 8.0), [&] (int) { d.processor.setTransport (false, bpm, 0.0); });
    EXPECT_GE (free.frames.size(), 2u);
}

TEST (Dropout, BadInputRatesAndBlockSizesGiveBoundedOutput)
{
    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 17, 4096 })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " ch, blocks of "
                              + juce::String (blockSize));
                Dropouts d (rate, { { dropout_level, 1.0f }, { drift_and_ripple_level, 1.0f },
                                    { drift_and_ripple_modes, 1.0f }, { width_level, 50.0f }, { dropout_modes, 3.0f } });
                auto out = TestSignals::noise (channels, 32768, 0.5f, 3);
                out.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
                out.setSample (channels - 1, 2000, -std::numeric_limits<float>::infinity());
                out.setSample (0, 4000, 1.0e30f);
                for (int part = 0; part < 4; ++part)
                {
                    d.set (dropout_triggerManualDropout, (float) (part == 1));
                    d.set (dropout_modes, (float) part);
                    juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), channels, part * 8192, 8192);
                    d.run (view, blockSize);
                }
                d.processor.processBlock (out.getWritePointer (0), nullptr, 0);
                EXPECT_TRUE (TestSignals::allFinite (out));
                EXPECT_LE (TestSignals::peak (out), 2.0e30f);
            }
}

TEST (Dropout, ProcessesWithoutAllocatingWhileSettingsMove)
{
    Dropouts d (48000.0, { { dropout_level, 0.8f }, { drift_and_ripple_modes, 1.0f } });
    auto buffer = TestSignals::noise (2, 512, 0.5f, 4);
    juce::Random random (5);
    for (int block = 0; block < 400; ++block)
    {
        AllocationCounter::Scope counter;
        d.set (dropout_level, random.nextFloat());
        d.set (drift_and_ripple_level, random.nextFloat());
        d.set (width_level, random.nextFloat() * 100.0f);
        d.set (drift_and_ripple_modes, (float) (block % 40 < 20));
        if (block % 25 == 0)
            d.set (dropout_modes, (float) random.nextInt (4));
        d.set (dropout_triggerManualDropout, (float) (block % 60 < 5));
        d.set (dropout_SyncToBpm, (float) (block % 100 < 50));
        d.set (dropout_interval, (float) random.nextInt (24));
        d.processor.masterLevel = random.nextFloat();
        d.processor.applyAll();
        d.processor.setTransport (block % 30 < 25, 60.0 + block, block * 0.1);
        d.run (buffer, block % 7 == 0 ? 17 : 512);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// The drift against a plain computation with libm's sine, fed the same random rates: the gain
// must agree to rounding over many wraps of the phase, at full and partial depth.
TEST (Dropout, DriftGainMatchesAPlainSineReference)
{
    for (const auto depth : { 0.6f, 0.25f })
    {
        DriftProcessor drift, reference;
        drift.random.setSeed (1234);
        reference.random.setSeed (1234);
        drift.baseRate = reference.baseRate = 2.0f; // fast enough to wrap the phase many times
        drift.prepare (48000.0);
        reference.prepare (48000.0);

        float worst = 0.0f;
        int wraps = 0;
        for (int i = 0; i < 48000 * 5; ++i)
        {
            reference.updatePhaseIncrement();
            const auto expected = (1.0f - depth) + depth * (std::sin (reference.phase) + 1.0f) * 0.5f;
            reference.phase += reference.phaseIncrement;
            if (reference.phase > juce::MathConstants<float>::twoPi)
            {
                reference.phase -= juce::MathConstants<float>::twoPi;
                ++wraps;
            }
            worst = std::max (worst, std::abs (drift.nextGain (depth) - expected));
        }
        EXPECT_LT (worst, 1.0e-6f) << depth;
        EXPECT_GT (wraps, 20) << depth;
    }
}

// The drift fills a stretch of gains at once (four lanes at a time where the processor has
// them); every gain must be bit for bit the one the step-by-step form gives, from phases that
// sit on the range reduction's edges as well as ordinary ones, for stretch lengths that leave
// remainders.
TEST (Dropout, DriftStretchesMatchStepByStepGains)
{
    constexpr auto pi = juce::MathConstants<float>::pi;
    const float startPhases[] { 0.0f, pi, std::nextafter (pi, 4.0f), 0.5f * pi, 1.5f * pi,
                                std::nextafter (2.0f * pi, 0.0f), -1.0f, -0.5f * pi };
    const int lengths[] { 1, 3, 4, 5, 8, 13, 256 };

    for (const auto depth : { 0.6f, 0.25f, 0.0f })
        for (const auto start : startPhases)
        {
            SCOPED_TRACE (juce::String (depth) + " from " + juce::String (start, 9));
            DriftProcessor stretched, stepped;
            for (auto* drift : { &stretched, &stepped })
            {
                drift->random.setSeed (99);
                drift->baseRate = 40.0f; // many wraps and rate changes in a short run
                drift->prepare (8000.0);
                drift->phase = start;
            }

            float gains[256];
            int mismatches = 0;
            for (int round = 0; round < 40; ++round)
            {
                const auto n = lengths[round % (int) std::size (lengths)];
                stretched.fillGains (gains, n, depth);
                for (int i = 0; i < n; ++i)
                {
                    const auto expected = stepped.nextGain (depth);
                    mismatches += std::memcmp (&gains[i], &expected, sizeof (float)) != 0;
                }
            }
            EXPECT_EQ (mismatches, 0);
            EXPECT_EQ (stretched.phase, stepped.phase);
        }
}
