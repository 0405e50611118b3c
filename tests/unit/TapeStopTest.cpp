#include "dsp/TapeStop.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace TapestopIDs;

// A tape stop prepared like the frame does it, run through host-sized blocks.
struct Tape
{
    Tape (double sampleRate, int channels = 2, int maxBlock = 512,
          double slowestCoveredTempo = TapeStop::defaultSlowestCoveredTempo)
        : stop (slowestCoveredTempo)
    {
        stop.setRandomSeed (6);
        // Settings often arrive before the host's rate is known; the steps must follow the rate.
        stop.prepare ({ 44100.0, (juce::uint32) maxBlock, (juce::uint32) channels });
        stop.parameterChanged (tapeStop_startSpeed, 400.0f);
        stop.parameterChanged (tapeStop_stopSpeed, 800.0f);
        stop.prepare ({ sampleRate, (juce::uint32) maxBlock, (juce::uint32) channels });
        stop.hostPlaying = true;
    }

    void set (const juce::String& id, float value) { stop.parameterChanged (id, value); }

    void run (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                                (size_t) start, (size_t) n);
            stop.process (juce::dsp::ProcessContextReplacing<float> (block));
        }
    }

    void runConstant (float value, int samples, int blockSize = 512)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
        run (buffer, blockSize);
    }

    TapeStop stop;
};

int firstSampleOfLastingSilence (const juce::AudioBuffer<float>& buffer)
{
    for (int i = buffer.getNumSamples(); --i >= 0;)
        if (buffer.getSample (0, i) != 0.0f || buffer.getSample (1, i) != 0.0f)
            return i + 1;
    return 0;
}
} // namespace

// From the moment the switch goes on, the output falls silent after the stop's length: a note
// length at the host tempo, or a time in milliseconds, whatever the sample rate.
TEST (TapeStop, StopsReachSilenceAfterTheirLength)
{
    const struct { bool sync; int interval; double bpm; float ms; double rate; double samples; } cases[] {
        { true, 9, 120.0, 0.0f, 44100.0, 22050.0 },   // 1/4
        { true, 11, 120.0, 0.0f, 44100.0, 33075.0 },  // 1/4D
        { true, 13, 120.0, 0.0f, 44100.0, 29400.0 },  // 1/2T
        { true, 3, 90.0, 0.0f, 48000.0, 8000.0 },     // 1/16
        { true, 21, 240.0, 0.0f, 48000.0, 192000.0 }, // 4/1
        { true, 9, 120.0, 0.0f, 96000.0, 48000.0 },
        { false, 9, 120.0, 800.0f, 48000.0, 38400.0 },
        { false, 9, 120.0, 100.0f, 192000.0, 19200.0 },
        { false, 9, 120.0, 8000.0f, 48000.0, 384000.0 },
        { false, 9, 120.0, 0.0f, 48000.0, 1.0 },      // 0 ms: done in one sample
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sync ? "synced " : "timed ") + juce::String (c.interval) + " "
                      + juce::String (c.bpm) + " BPM " + juce::String (c.ms) + " ms at " + juce::String (c.rate));
        Tape tape (c.rate);
        tape.set (tapeStop_stopSync, c.sync ? 1.0f : 0.0f);
        tape.set (tapeStop_stopInterval, (float) c.interval);
        tape.set (tapeStop_stopSpeed, c.ms);
        tape.stop.bpm = c.bpm;

        const auto expected = (int) std::lround (c.samples);
        tape.runConstant (0.5f, expected + 1024); // the tape holds audio at every lag the stop reaches

        tape.set (tapeStop_stop, 1.0f);
        juce::AudioBuffer<float> out (2, expected + 2048);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), 0.5f, out.getNumSamples());
        tape.run (out, 512);

        // Near standstill the half-cosine gain rounds to 0 a few samples early on long stops.
        const auto tolerance = 2.0 + 1.0e-4 * c.samples;
        EXPECT_NEAR (firstSampleOfLastingSilence (out), c.samples, tolerance);
        EXPECT_GT (std::abs (out.getSample (0, 0)), c.samples > 64 ? 0.45f : -1.0f);
        EXPECT_EQ (tape.stop.getProgress(), 1.0);
    }
}

// After a standstill the tape speeds up again and hands over to the live input in its last 64
// steps; from the end of the ramp on the input passes exactly.
TEST (TapeStop, StartRampHandsOverToExactPassThrough)
{
    Tape tape (48000.0);
    tape.set (tapeStop_stopSpeed, 0.0f);
    tape.set (tapeStop_startSpeed, 100.0f); // 4800 steps
    auto preRoll = TestSignals::noise (2, 4096, 0.5f, 3);
    tape.run (preRoll, 512);
    tape.set (tapeStop_stop, 1.0f);
    tape.runConstant (0.5f, 64);
    ASSERT_EQ (tape.stop.getProgress(), 1.0);

    tape.set (tapeStop_stop, 0.0f);
    const auto input = TestSignals::noise (2, 8000, 0.5f, 4);
    auto out = input;
    tape.run (out, 17);

    const int end = 4799; // the sample at which the ramp arrives at normal speed
    const auto worstError = [&] (int from, int to) {
        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = from; i < to; ++i)
                worst = juce::jmax (worst, std::abs (out.getSample (ch, i) - input.getSample (ch, i)));
        return worst;
    };

    EXPECT_EQ (worstError (end, out.getNumSamples()), 0.0f);
    EXPECT_GT (worstError (end - 200, end - 100), 0.2f); // still playing the lagging tape
    EXPECT_LT (worstError (end - 4, end), 0.06f);       // all but handed over
    EXPECT_LT (worstError (end - 4, end), worstError (end - 64, end - 48));
    EXPECT_EQ (tape.stop.getReadOffset(), 0.0);
}

TEST (TapeStop, HostStoppedGivesSilenceWithTheSwitchOnAndTheInputWithItOff)
{
    Tape tape (48000.0);
    tape.stop.hostPlaying = false;
    const auto input = TestSignals::noise (2, 512, 0.5f, 5);

    auto out = input;
    tape.run (out, 512);
    EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);

    tape.set (tapeStop_stop, 1.0f); // on while the host stands: standstill at once
    out = input;
    tape.run (out, 512);
    EXPECT_EQ (TestSignals::peak (out), 0.0f);
    EXPECT_EQ (tape.stop.getProgress(), 1.0);

    // The host starts with the switch still on: the tape stays at standstill.
    tape.stop.hostPlaying = true;
    out = input;
    tape.run (out, 512);
    EXPECT_EQ (TestSignals::peak (out), 0.0f);

    // Switched off while playing, the tape fades in and then passes the input exactly.
    tape.set (tapeStop_stop, 0.0f);
    juce::AudioBuffer<float> ramp (2, 48000);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (ramp.getWritePointer (ch), 0.5f, ramp.getNumSamples());
    tape.run (ramp, 512);
    EXPECT_LT (std::abs (ramp.getSample (0, 100)), 0.01f);
    EXPECT_EQ (ramp.getSample (0, 47999), 0.5f);

    tape.stop.hostPlaying = false;
    tape.set (tapeStop_stop, 0.0f);
    out = input;
    tape.run (out, 512);
    EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
}

TEST (TapeStop, RunningPassesTheInputExactlyInAnyBlockSize)
{
    for (const auto channels : { 1, 2 })
        for (const auto blockSize : { 1, 17, 4096 })
        {
            SCOPED_TRACE (juce::String (channels) + " channels, blocks of " + juce::String (blockSize));
            Tape tape (44100.0, channels, 4096);
            const auto input = TestSignals::noise (channels, 20000, 0.8f, blockSize);
            auto out = input;
            tape.run (out, blockSize);
            EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
        }
}

// The tape is only as long as the slowest ramp at 60 BPM can lag: at that tempo and above every
// stop and start, timed or synced, sounds exactly as on a tape long enough for 20 BPM, and so
// does a stop turned round on its way whenever both ramps together lag no further.
TEST (TapeStop, EveryRampAtSixtyBpmAndAboveSoundsAsOnALongerTape)
{
    constexpr double rate = 22050.0;
    struct Case
    {
        double bpm;
        bool sync;
        float setting; // interval index when synced, else milliseconds
        double turnAt; // share of the stop after which the switch goes off again
    };
    const Case cases[] {
        { 60.0, true, 23.0f, 1.0 },   // 4/1D, the longest note
        { 60.0, true, 21.0f, 0.6 },   // 4/1, turned round
        { 120.0, true, 23.0f, 0.95 },
        { 120.0, false, 8000.0f, 1.0 }, // the longest timed ramp
        { 60.0, false, 8000.0f, 0.8 },
        { 200.0, true, 9.0f, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bpm << " BPM, setting " << c.setting << ", turned at " << c.turnAt);
        Tape shortTape (rate), longTape (rate, 2, 512, 20.0);
        ASSERT_LT (shortTape.stop.getTapeLength(), longTape.stop.getTapeLength());

        const auto rampSeconds = c.sync ? 60.0 / c.bpm * TapeStop::stopTimeSyncIntervals[(size_t) c.setting]
                                        : (double) c.setting / 1000.0;
        const auto ramp = (int) (rampSeconds * rate);
        auto input = TestSignals::noise (2, 2 * ramp + (int) (3.0 * rate), 0.5f);
        std::vector<juce::AudioBuffer<float>> outputs;

        for (auto* tape : { &shortTape, &longTape })
        {
            tape->stop.setRandomSeed (1234);
            tape->stop.bpm = c.bpm;
            for (const auto& id : { tapeStop_startSync, tapeStop_stopSync })
                tape->set (id, c.sync ? 1.0f : 0.0f);
            for (const auto& id : { tapeStop_startInterval, tapeStop_stopInterval, tapeStop_startSpeed, tapeStop_stopSpeed })
                if ((id == tapeStop_startInterval || id == tapeStop_stopInterval) == c.sync)
                    tape->set (id, c.setting);

            auto out = input;
            const auto stopAt = (int) rate;
            const auto turnAt = stopAt + (int) (c.turnAt * ramp) + 512;
            juce::dsp::AudioBlock<float> whole (out);
            for (int start = 0; start < out.getNumSamples(); start += 512)
            {
                if (start == stopAt / 512 * 512)
                    tape->set (tapeStop_stop, 1.0f);
                if (start == turnAt / 512 * 512)
                    tape->set (tapeStop_stop, 0.0f);
                auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (512, out.getNumSamples() - start));
                tape->stop.process (juce::dsp::ProcessContextReplacing<float> (block));
            }
            outputs.push_back (out);
        }
        EXPECT_EQ (TestSignals::maxDifference (outputs[0], outputs[1]), 0.0f);
        EXPECT_GT (TestSignals::maxDifference (outputs[0], input), 0.1f);
    }
}

// A slow synced stop lets the read head fall behind by more than half a minute. It must never
// wrap round to recent audio: decoded from a time-stamp channel over a constant one, the head
// never moves faster than normal speed. At these tempi the lag outgrows the tape and stops there.
TEST (TapeStop, LongStopsAtSlowTemposNeverJumpToRecentAudio)
{
    for (const auto bpm : { 30.0, 10.0 })
    {
        SCOPED_TRACE (bpm);
        const double rate = 48000.0;
        Tape tape (rate);
        tape.set (tapeStop_stopSync, 1.0f);
        tape.set (tapeStop_stopInterval, 23.0f); // 4/1D: 24 quarter notes
        tape.stop.bpm = bpm;

        const auto stopSamples = (int) (60.0 / bpm * 24.0 * rate);
        juce::AudioBuffer<float> block (2, 512);
        double previousHead = -1.0;
        float fastestMove = 0.0f;
        juce::int64 written = 0;
        bool allFinite = true;

        for (juce::int64 t = 0; t < (juce::int64) stopSamples + 3 * (juce::int64) rate; t += 512)
        {
            if (t == 512 * 100) // after two seconds of running
                tape.set (tapeStop_stop, 1.0f);
            for (int i = 0; i < 512; ++i)
            {
                block.setSample (0, i, (float) ((double) (written + i) / rate)); // seconds
                block.setSample (1, i, 1.0f);
            }
            written += 512;
            tape.run (block, 512);
            allFinite = allFinite && TestSignals::allFinite (block);

            for (int i = 0; i < 512; ++i)
            {
                const auto constant = block.getSample (1, i);
                if (constant < 1.0e-3f)
                    continue; // faded too far to decode
                const auto head = (double) (block.getSample (0, i) / constant) * rate;
                if (previousHead >= 0.0)
                    fastestMove = juce::jmax (fastestMove, (float) (head - previousHead));
                previousHead = head;
            }
        }
        EXPECT_TRUE (allFinite);
        EXPECT_EQ (tape.stop.getProgress(), 1.0);
        EXPECT_LT (fastestMove, 8.0f); // a wrap would jump by seconds
        EXPECT_LE (tape.stop.getReadOffset(), (double) tape.stop.getTapeLength());
    }
}

TEST (TapeStop, BadInputRatesAndBlockSizesGiveFiniteOutput)
{
    for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 17, 4096 })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (channels) + " ch, blocks of "
                              + juce::String (blockSize));
                Tape tape (rate, channels, 4096);
                tape.set (tapeStop_stopSpeed, 30.0f);
                tape.set (tapeStop_startSpeed, 20.0f);

                auto input = TestSignals::noise (channels, 16384, 0.5f, 7);
                input.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
                input.setSample (0, 3000, std::numeric_limits<float>::infinity());
                input.setSample (channels - 1, 5000, 1.0e30f);
                auto out = input;
                for (int part = 0; part < 4; ++part)
                {
                    tape.set (tapeStop_stop, part % 2 == 0 ? 1.0f : 0.0f);
                    juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), channels, part * 4096, 4096);
                    tape.run (view, blockSize);
                }
                juce::dsp::AudioBlock<float> empty (out.getArrayOfWritePointers(), (size_t) channels, 0);
                tape.stop.process (juce::dsp::ProcessContextReplacing<float> (empty));

                EXPECT_TRUE (TestSignals::allFinite (out));
                EXPECT_LE (TestSignals::peak (out), 1.0e30f * 1.01f);
            }
}

TEST (TapeStop, ProcessesWithoutAllocatingWhileSettingsMove)
{
    Tape tape (48000.0);
    auto buffer = TestSignals::noise (2, 512, 0.5f, 9);
    juce::Random random (11);

    for (int block = 0; block < 400; ++block)
    {
        AllocationCounter::Scope counter;
        if (block % 20 == 0)
            tape.set (tapeStop_stop, (block / 20) % 2 == 0 ? 1.0f : 0.0f);
        tape.set (tapeStop_stopSpeed, random.nextFloat() * 300.0f);
        tape.set (tapeStop_startSpeed, random.nextFloat() * 300.0f);
        tape.set (tapeStop_stopSync, (float) (block % 3 == 0));
        tape.set (tapeStop_startSync, (float) (block % 5 == 0));
        tape.set (tapeStop_stopInterval, (float) random.nextInt (24));
        tape.set (tapeStop_startInterval, (float) random.nextInt (24));
        tape.stop.bpm = 60.0 + block;
        tape.stop.hostPlaying = block % 50 < 45;
        tape.run (buffer, block % 7 == 0 ? 17 : 512);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}
