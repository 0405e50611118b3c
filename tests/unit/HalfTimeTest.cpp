#include "dsp/HalfTimeProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
namespace ids = TimeStretchParamIDs;

constexpr int speedHalf = 0, speedNormal = 1, speedDouble = 2;
constexpr int interval8th = 0, intervalQuarter = 2, intervalHalf = 3, intervalWhole = 4, intervalFourBars = 6;

// A half-time processor fed like the frame feeds it: the transport before every block, the
// host position advancing with the samples.
struct HalfTimeRig
{
    HalfTimeRig (double rate = 44100.0, int block = 512, int channels = 2, double bpm = 120.0) : sampleRate (rate), tempo (bpm)
    {
        set (ids::bypass, 0.0f);
        set (ids::mix, 1.0f);
        set (ids::reverse, 0.0f);
        processor.setMasterLevel (1.0f);
        processor.setTransport (true, tempo, 0.0);
        processor.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        blockSize = block;
    }

    void set (const juce::String& id, float value) { processor.engine.parameterChanged (id, value); }

    void processBlock (juce::dsp::AudioBlock<float> block)
    {
        processor.setTransport (playing, tempo, ppq);
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        if (playing)
            ppq += (double) block.getNumSamples() * tempo / (60.0 * sampleRate);
    }

    void run (juce::AudioBuffer<float>& buffer, int start = 0, int length = -1)
    {
        if (length < 0)
            length = buffer.getNumSamples() - start;
        for (int offset = start; offset < start + length; offset += blockSize)
        {
            const auto n = juce::jmin (blockSize, start + length - offset);
            processBlock (juce::dsp::AudioBlock<float> (buffer).getSubBlock ((size_t) offset, (size_t) n));
        }
    }

    HalfTimeProcessor processor;
    double sampleRate;
    double tempo;
    double ppq = 0.0;
    bool playing = true;
    int blockSize = 512;
};

// Each sample holds its own index (scaled), so the output tells which recorded sample was read.
constexpr float rampScale = 1.0e-6f;

juce::AudioBuffer<float> indexRamp (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, (float) i * rampScale);
    return buffer;
}

double positionAt (const juce::AudioBuffer<float>& out, int i) { return out.getSample (0, i) / rampScale; }

double zeroCrossingFrequency (const juce::AudioBuffer<float>& buffer, int start, int end, double sampleRate)
{
    int crossings = 0, first = -1, last = -1;
    for (int i = start + 1; i < end; ++i)
        if ((buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f))
        {
            ++crossings;
            if (first < 0)
                first = i;
            last = i;
        }
    return crossings > 1 ? (crossings - 1) / 2.0 / ((last - first) / sampleRate) : 0.0;
}
} // namespace

// Between crossfades the read head moves at the chosen speed; each crossfade takes the 20 ms
// before a beat of the host grid and lands where the segment's start rule puts the read head.
TEST (HalfTime, ReadHeadFollowsSpeedAndCrossfadesSitBeforeEachGridLine)
{
    constexpr double rate = 44100.0;
    constexpr int beat = 22050, L = 882;

    struct Case
    {
        int speedIndex;
        bool reverse;
        double slope;
        double landingOffset; // read position at a grid line, relative to the line
    };
    const Case cases[] {
        { speedHalf, false, 0.5, -L + 0.5 * L },
        { speedNormal, false, 1.0, 0.0 },
        { speedDouble, false, 2.0, -L - 2.0 * beat + 2.0 * L },
        { speedHalf, true, -0.5, -L - 1.0 - 0.5 * L },
        { speedNormal, true, -1.0, -L - 1.0 - 1.0 * L },
        { speedDouble, true, -2.0, -L - 1.0 - 2.0 * L },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "speed " << c.slope);
        HalfTimeRig rig (rate);
        rig.set (ids::interval, (float) intervalQuarter);
        rig.set (ids::speed, (float) c.speedIndex);
        rig.set (ids::reverse, c.reverse ? 1.0f : 0.0f);

        const auto input = indexRamp (2, 6 * beat);
        auto out = input;
        rig.run (out);

        for (int line = 3 * beat; line < 6 * beat; line += beat)
        {
            // Just past the grid line the crossfade has handed over (the trigger may round to
            // the sample after the one 20 ms before the line).
            EXPECT_NEAR (positionAt (out, line + 1), line + c.landingOffset + c.slope, std::abs (c.slope) + 1.5) << line;

            // Steady between crossfades, a different pace inside them (except at normal speed
            // forwards, where both heads read the same sample).
            for (int i = line + 2; i < line + beat - L - 3; ++i)
                ASSERT_NEAR (positionAt (out, i + 1) - positionAt (out, i), c.slope, 0.08) << i;

            const auto mid = line - L / 2;
            const auto paceInFade = positionAt (out, mid + 1) - positionAt (out, mid);
            if (c.speedIndex == speedNormal && ! c.reverse)
            {
                EXPECT_NEAR (paceInFade, 1.0, 0.08);
            }
            else
            {
                EXPECT_GT (std::abs (paceInFade - c.slope), 1.0);
            }
        }

        if (c.speedIndex == speedNormal && ! c.reverse)
        {
            EXPECT_LT (TestSignals::maxDifference (out, input), 1.0e-7f);
        }
    }
}

// Half speed halves the pitch of a sine inside every segment, double speed doubles it, at
// every interval length.
TEST (HalfTime, SpeedScalesThePitchOfASineWithinEachSegment)
{
    constexpr double rate = 44100.0, frequency = 1000.0;
    for (const auto speedIndex : { speedHalf, speedDouble })
        for (const auto interval : { interval8th, intervalQuarter, intervalHalf, intervalWhole })
        {
            const auto factor = HalfTimeEngine::speedIndices[(size_t) speedIndex];
            SCOPED_TRACE (testing::Message() << "speed " << factor << " interval " << interval);
            HalfTimeRig rig (rate);
            rig.set (ids::interval, (float) interval);
            rig.set (ids::speed, (float) speedIndex);

            const auto segment = (int) (HalfTimeSync::intervals[(size_t) interval] * rate / 2.0);
            auto out = TestSignals::sine (2, 5 * segment + 4096, frequency, rate);
            rig.run (out);

            // The fourth segment: far enough in for double speed to have its history.
            const auto start = 3 * segment + 50, end = 4 * segment - 882 - 50;
            EXPECT_NEAR (zeroCrossingFrequency (out, start, end, rate), frequency * factor, frequency * factor * 0.02);
        }
}

TEST (HalfTime, BypassOrAStoppedTransportLeaveTheAudioUntouched)
{
    struct Case
    {
        bool bypass, playing;
    };
    for (const auto c : { Case { true, true }, Case { true, false }, Case { false, false } })
    {
        SCOPED_TRACE (testing::Message() << "bypass " << c.bypass << " playing " << c.playing);
        HalfTimeRig rig;
        rig.set (ids::speed, (float) speedHalf);
        rig.set (ids::bypass, c.bypass ? 1.0f : 0.0f);
        rig.playing = c.playing;

        const auto input = TestSignals::noise (2, 44100);
        auto out = input;
        rig.run (out);
        EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
    }
}

// The wet share is the mix times the master level: either at 0 leaves only the dry signal.
TEST (HalfTime, MixTimesMasterLevelSetsTheWetShare)
{
    struct Case
    {
        float mix, masterLevel;
        bool dryOnly;
    };
    for (const auto c : { Case { 0.0f, 1.0f, true }, Case { 1.0f, 0.0f, true }, Case { 1.0f, 1.0f, false },
                          Case { 0.5f, 0.3f, false } })
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " master " << c.masterLevel);
        HalfTimeRig rig;
        rig.set (ids::speed, (float) speedHalf);
        rig.set (ids::mix, c.mix);
        rig.processor.setMasterLevel (c.masterLevel);
        rig.processor.prepare ({ 44100.0, 512, 2 });

        const auto input = TestSignals::noise (2, 44100);
        auto out = input;
        rig.run (out);
        if (c.dryOnly)
            EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
        else
            EXPECT_GT (TestSignals::maxDifference (out, input), 0.1f);
    }
}

// The capture keeps recording while bypassed, so double speed has history the moment the
// module is switched on.
TEST (HalfTime, CaptureKeepsRecordingWhileBypassed)
{
    HalfTimeRig rig;
    rig.set (ids::interval, (float) intervalQuarter);
    rig.set (ids::speed, (float) speedDouble);
    rig.set (ids::bypass, 1.0f);

    auto out = TestSignals::sine (2, 4 * 22050, 440.0, 44100.0);
    rig.run (out, 0, 2 * 22050);
    rig.set (ids::bypass, 0.0f);
    rig.run (out, 2 * 22050, 2 * 22050);

    // The first beat after switching on replays, sped up, what came in while bypassed.
    EXPECT_GT (TestSignals::rms (out, 0, 2 * 22050 + 1000, 20000), 0.3f);
}

// A stopped transport re-positions playback: the first sample after the start is the input.
TEST (HalfTime, RestartAfterStopReadsFromTheWriteHead)
{
    HalfTimeRig rig;
    rig.set (ids::interval, (float) intervalQuarter);
    rig.set (ids::speed, (float) speedHalf);

    auto out = indexRamp (2, 3 * 22050);
    rig.run (out, 0, 22050);
    rig.playing = false;
    rig.run (out, 22050, 10000);
    rig.playing = true;
    rig.run (out, 32050, 20000);

    EXPECT_NEAR (positionAt (out, 32050), 32050.0, 0.5);
    EXPECT_NEAR (positionAt (out, 32050 + 2000), 32050.0 + 1000.0, 0.5);
}

// After a tempo change the crossfades follow the new grid and double speed jumps back two
// segments at the new tempo. Tempo 0 or garbage keeps the last usable tempo.
// Each grid line gets its crossfade every time playback reaches it: when the host loops a
// region, stops and plays again from an earlier bar, or jumps back while playing. Playing on
// through host blocks split into pieces still gives one crossfade per line.
TEST (HalfTime, GridLinesCrossfadeAgainWhenTheHostComesBackToThem)
{
    constexpr int beat = 22050; // one "1/4" interval at 120 BPM and 44.1 kHz
    constexpr int block = 490;  // 45 blocks a beat

    enum class Return { loop, stopAndReplay, jumpBack, playOn };
    const struct
    {
        const char* what;
        Return how;
    } cases[] { { "loop one interval long", Return::loop },
                { "stop, then play from the start", Return::stopAndReplay },
                { "jump back while playing", Return::jumpBack },
                { "play on", Return::playOn } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HalfTimeRig rig (44100.0, block);
        rig.set (ids::interval, (float) intervalQuarter);
        rig.set (ids::speed, (float) speedHalf);

        int crossfades = 0;
        bool wasActive = false;
        auto buffer = indexRamp (2, block);
        auto play = [&] (int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                rig.run (buffer);
                const auto active = rig.processor.engine.crossfadeActive;
                crossfades += active && ! wasActive ? 1 : 0;
                wasActive = active;
                if (c.how == Return::loop && rig.ppq >= 1.0 - 1.0e-9)
                    rig.ppq -= 1.0;
            }
        };

        // Four passes over the first beat's line, or four beats played on.
        for (int pass = 0; pass < 4; ++pass)
        {
            play (beat / block);
            if (c.how == Return::stopAndReplay)
            {
                rig.playing = false;
                play (3);
                rig.playing = true;
                rig.ppq = 0.0;
            }
            else if (c.how == Return::jumpBack)
            {
                rig.ppq = 0.0;
            }
        }
        EXPECT_EQ (crossfades, 4);
    }
}

TEST (HalfTime, TempoChangesMoveTheGridAndTheJump)
{
    constexpr double rate = 44100.0;
    constexpr int L = 882;
    for (const auto newTempo : { 90.0, 140.0, 60.0 })
    {
        SCOPED_TRACE (newTempo);
        HalfTimeRig rig (rate, 441);
        rig.set (ids::interval, (float) intervalQuarter);
        rig.set (ids::speed, (float) speedDouble);

        // Two beats at 120 (44100 samples, a whole number of blocks), then the new tempo.
        auto out = indexRamp (2, 44100 + 8 * 44100);
        rig.run (out, 0, 44100);
        rig.tempo = newTempo;
        rig.run (out, 44100);

        const auto beat = 60.0 / newTempo * rate;
        for (int k = 3; k < 6; ++k)
        {
            const auto line = (int) std::llround (44100.0 + k * beat);
            EXPECT_NEAR (positionAt (out, line + 1), line - 2.0 * beat + L + 2.0, 5.0) << k;
        }
    }
}

TEST (HalfTime, UnusableTempoKeepsTheLastOneAndNeverSizesAHugeCapture)
{
    HalfTimeRig rig (48000.0, 512, 2, 100.0);
    auto buffer = TestSignals::noise (2, 512);
    rig.processBlock (juce::dsp::AudioBlock<float> (buffer));

    for (const auto bad : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        rig.processor.setTransport (true, bad, 1.0);
        EXPECT_EQ (rig.processor.bpm.load(), 100.0) << bad;
        EXPECT_EQ (rig.processor.engine.tempo, 100.0) << bad;
        juce::dsp::AudioBlock<float> block (buffer);
        rig.processor.process (juce::dsp::ProcessContextReplacing<float> (block));
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }

    // A tempo that is valid but absurdly slow at prepare does not make the capture enormous.
    rig.processor.setTransport (true, 1.0e-6, 0.0);
    rig.processor.prepare ({ 48000.0, 512, 2 });
    EXPECT_LE (rig.processor.engine.bufferLength, (int) (60.0 / HalfTimeEngine::slowestCoveredTempo * 48000.0 * 16.0));
    rig.tempo = 1.0e-6;
    auto out = TestSignals::noise (2, 48000);
    rig.run (out);
    EXPECT_TRUE (TestSignals::allFinite (out));
}

// Segments far longer than the capture (a tempo much slower than at prepare, the longest
// interval) restart before the read head runs off the capture's far end: the head never jumps
// outside a crossfade and never reads from further back than the capture holds.
TEST (HalfTime, LongSegmentsNeverReadPastTheCapture)
{
    constexpr double rate = 22050.0;
    for (const auto speedIndex : { speedHalf, speedNormal, speedDouble })
        for (const auto reverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "speed " << speedIndex << " reverse " << reverse);
            HalfTimeRig rig (rate, 512, 1, 300.0);
            const auto B = rig.processor.engine.bufferLength;
            const auto L = rig.processor.engine.crossfadeLength;
            rig.tempo = HalfTimeEngine::slowestCoveredTempo / 2.0;
            rig.set (ids::interval, (float) intervalFourBars);
            rig.set (ids::speed, (float) speedIndex);
            rig.set (ids::reverse, reverse ? 1.0f : 0.0f);

            const int length = B + (int) (40.0 * rate);
            auto out = indexRamp (1, length);
            rig.run (out);

            const auto maxStep = 3.0 + (double) B / L * 1.05;
            for (int i = B + 1000; i < length - 1; ++i)
            {
                const auto lag = i - positionAt (out, i);
                ASSERT_GT (lag, -1.0) << i;
                ASSERT_LT (lag, (double) B) << i;
                ASSERT_LT (std::abs (positionAt (out, i + 1) - positionAt (out, i)), maxStep) << i;
            }
        }
}

// Hosts prepare at their default tempo and the song slows down later: at the slowest covered
// tempo the longest interval still plays out whole at half speed, each segment replaying the
// first half of itself from the grid line on, with no early restart.
TEST (HalfTime, LongestIntervalFitsAtTheSlowestTempoWhateverTheTempoAtPrepare)
{
    constexpr double rate = 11025.0;
    HalfTimeRig rig (rate, 512, 1, 120.0);
    const auto L = rig.processor.engine.crossfadeLength;
    rig.tempo = HalfTimeEngine::slowestCoveredTempo;
    rig.set (ids::interval, (float) intervalFourBars);
    rig.set (ids::speed, (float) speedHalf);

    const auto segment = (int) (60.0 / rig.tempo * 16.0 * rate);
    auto out = indexRamp (1, 3 * segment);
    rig.run (out);

    for (const auto line : { segment, 2 * segment })
    {
        EXPECT_NEAR (positionAt (out, line + 1), line - L + 0.5 * L + 0.5, 2.0) << line;
        for (int i = line + 2; i < line + segment - L - 3; ++i)
            ASSERT_NEAR (positionAt (out, i + 1) - positionAt (out, i), 0.5, 0.15) << i;
    }
}

// On a mono block nothing beyond channel 0 is touched, whether prepared for one or two.
TEST (HalfTime, MonoBlocksTouchOnlyTheirChannel)
{
    for (const auto preparedChannels : { 1, 2 })
    {
        SCOPED_TRACE (preparedChannels);
        HalfTimeRig rig (48000.0, 512, preparedChannels);
        rig.set (ids::speed, (float) speedHalf);
        rig.set (ids::reverse, 1.0f);

        auto buffer = TestSignals::sine (2, 48000, 440.0, 48000.0);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (1, i, 7.0f);

        for (int start = 0; start < buffer.getNumSamples(); start += 512)
        {
            auto mono = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, 1).getSubBlock (
                (size_t) start, (size_t) juce::jmin (512, buffer.getNumSamples() - start));
            rig.processBlock (mono);
        }

        EXPECT_TRUE (TestSignals::allFinite (buffer));
        EXPECT_EQ (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 7.0f);
        EXPECT_EQ (buffer.getRMSLevel (1, 0, buffer.getNumSamples()), 7.0f);
        EXPECT_GT (TestSignals::rms (buffer, 0, 24000, 24000), 0.1f);

        juce::AudioBuffer<float> shown;
        ASSERT_TRUE (rig.processor.outputDisplayFifo.pull (shown));
        EXPECT_EQ (shown.getNumChannels(), 1);
    }
}

TEST (HalfTime, DisplayRingsCarryTheBlockBeforeAndAfter)
{
    HalfTimeRig rig;
    rig.set (ids::speed, (float) speedHalf);
    auto warmUp = TestSignals::noise (2, 4096);
    rig.run (warmUp);
    while (rig.processor.inputDisplayFifo.getNumAvailableForReading() > 0 || rig.processor.outputDisplayFifo.getNumAvailableForReading() > 0)
    {
        juce::AudioBuffer<float> drain;
        rig.processor.inputDisplayFifo.pull (drain);
        rig.processor.outputDisplayFifo.pull (drain);
    }

    const auto input = TestSignals::noise (2, 512, 0.5f, 7);
    auto block = input;
    rig.run (block);

    juce::AudioBuffer<float> before, after;
    ASSERT_TRUE (rig.processor.inputDisplayFifo.pull (before));
    ASSERT_TRUE (rig.processor.outputDisplayFifo.pull (after));
    EXPECT_EQ (TestSignals::maxDifference (before, input), 0.0f);
    EXPECT_EQ (TestSignals::maxDifference (after, block), 0.0f);
    EXPECT_GT (TestSignals::maxDifference (after, before), 0.01f);
}

// Odd rates and block sizes (longer than prepared, single samples, empty) and non-finite or
// huge samples: the output stays finite and bounded, and playback recovers after the burst.
TEST (HalfTime, OutputStaysFiniteAcrossRatesBlockSizesAndBadInput)
{
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto reverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << rate << " reverse " << reverse);
            HalfTimeRig rig (rate, 512);
            rig.set (ids::interval, (float) interval8th);
            rig.set (ids::speed, (float) (reverse ? speedDouble : speedHalf));
            rig.set (ids::reverse, reverse ? 1.0f : 0.0f);
            rig.set (ids::mix, 0.7f);

            for (const auto size : { 0, 1, 17, 512, 4096, 1000 })
            {
                auto buffer = TestSignals::sine (2, size, 440.0, rate);
                if (size >= 17)
                {
                    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
                    buffer.setSample (1, 5, std::numeric_limits<float>::infinity());
                    buffer.setSample (0, 9, 1.0e30f);
                }
                rig.processBlock (juce::dsp::AudioBlock<float> (buffer));
                ASSERT_TRUE (TestSignals::allFinite (buffer)) << size;
                EXPECT_LE (TestSignals::peak (buffer), 2.0f * HalfTimeEngine::maxCapturedMagnitude);
            }

            // A sample rate change is a new prepare; clean input afterwards comes out clean.
            rig.processor.prepare ({ rate * 2.0, 256, 2 });
            rig.sampleRate = rate * 2.0;
            rig.blockSize = 256;
            auto clean = TestSignals::sine (2, (int) (rate * 2.0), 440.0, rate * 2.0);
            rig.run (clean);
            EXPECT_TRUE (TestSignals::allFinite (clean));
            EXPECT_LE (TestSignals::peak (clean), 1.0f);
        }
}

TEST (HalfTime, ProcessingNeverAllocates)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    HalfTimeRig rig (48000.0, 512);
    auto buffer = TestSignals::noise (2, 512);
    juce::Random random (3);

    for (int block = 0; block < 400; ++block)
    {
        AllocationCounter::Scope counter;
        rig.set (ids::speed, (float) (block / 7 % 3));
        rig.set (ids::reverse, block / 11 % 2 == 0 ? 0.0f : 1.0f);
        rig.set (ids::interval, (float) (block / 13 % 7));
        rig.set (ids::mix, random.nextFloat());
        rig.set (ids::bypass, block % 50 < 5 ? 1.0f : 0.0f);
        rig.processor.setMasterLevel (random.nextFloat());
        rig.playing = block % 60 < 50;
        rig.tempo = 60.0 + block % 120;
        const auto size = block % 9 == 0 ? 17 : 512;
        rig.processBlock (juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) size));
        ASSERT_EQ (counter.allocations(), 0u) << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// In the whole plug-in the module follows the host's transport and parameters.
TEST (HalfTime, RunsInTheMainChainWithTheHostTransport)
{
    ProcessorHarness h (44100.0, 441);
    h.set ("timeStretch_bypass", 0.0f);
    h.set ("timeStretch_mix", 1.0f);
    h.set ("timeStretch_speed", 0.0f);
    h.set ("timeStretch_reverse", 0.0f);
    auto& engine = h.processor->halfTimeChoice.dsp.engine;
    EXPECT_FALSE (engine.bypass.load());
    EXPECT_EQ (engine.speed.load(), 0.5f);

    const auto input = TestSignals::sine (2, 441, 1000.0, 44100.0);
    juce::AudioBuffer<float> buffer;
    for (int i = 0; i < 200; ++i)
    {
        buffer.makeCopyOf (input);
        h.playHead.set (true, 120.0, i * 441.0 * 2.0 / 44100.0);
        h.process (buffer);
        ASSERT_TRUE (TestSignals::allFinite (buffer));
    }
    EXPECT_TRUE (engine.playing);
    EXPECT_EQ (engine.samplesSincePrepare, 200 * 441);
}

// What the capture holds for each input: in-range samples bit for bit (signed zeros and the
// range's own ends included), huge ones clamped to the range's end on their side, non-finite
// ones as zero; whether a block holds bad samples or not, whichever channel they sit on, and
// whether the slot is bypassed (the capture then cleans what it records itself and the block
// passes untouched) or not.
TEST (HalfTime, CaptureKeepsGoodSamplesExactAndCleansBadOnes)
{
    constexpr auto limit = HalfTimeEngine::maxCapturedMagnitude;
    constexpr auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Row { float in; float stored; };
    const Row rows[] { { 0.25f, 0.25f }, { -0.0f, -0.0f }, { limit, limit }, { -limit, -limit },
                       { std::nextafter (limit, 0.0f), std::nextafter (limit, 0.0f) },
                       { std::nextafter (limit, inf), limit }, { -3.0e38f, -limit }, { 1.0e-40f, 1.0e-40f },
                       { nan, 0.0f }, { -inf, 0.0f }, { inf, 0.0f } };
    constexpr int numRows = (int) std::size (rows);

    const auto isBad = [limit] (float x) { return ! std::isfinite (x) || std::abs (x) > limit; };

    // Each bad sample alone in its block, on either channel, so no other bad sample can hide how
    // it is treated; and a block of good samples only.
    for (const auto bypassed : { true, false })
    for (int badRow = -1; badRow < numRows; ++badRow)
        for (const auto badChannel : { 0, 1 })
    {
        if (badRow >= 0 && ! isBad (rows[(size_t) badRow].in))
            continue;
        SCOPED_TRACE (testing::Message() << "bad row " << badRow << " on channel " << badChannel << " bypassed " << bypassed);
        HalfTimeRig rig (44100.0, 64);
        rig.set (ids::bypass, bypassed ? 1.0f : 0.0f);
        auto& engine = rig.processor.engine;
        juce::AudioBuffer<float> buffer (2, numRows);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numRows; ++i)
            {
                const auto& row = rows[(size_t) ((i + 3 * ch) % numRows)];
                buffer.setSample (ch, i, isBad (row.in) ? 0.5f : row.in);
            }
        if (badRow >= 0)
            buffer.setSample (badChannel, 7, rows[(size_t) badRow].in);
        const auto input = buffer;

        const auto start = engine.writeIndex;
        rig.processBlock (juce::dsp::AudioBlock<float> (buffer));
        ASSERT_EQ (engine.writeIndex, (start + numRows) % engine.bufferLength);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numRows; ++i)
            {
                const auto in = input.getSample (ch, i);
                auto expected = in;
                for (const auto& row : rows)
                    if (std::bit_cast<std::uint32_t> (row.in) == std::bit_cast<std::uint32_t> (in))
                        expected = row.stored;
                const auto stored = engine.circularBuffer.getSample (ch, (start + i) % engine.bufferLength);
                EXPECT_EQ (std::bit_cast<std::uint32_t> (stored), std::bit_cast<std::uint32_t> (expected))
                    << "channel " << ch << " sample " << i << ": " << in << " stored as " << stored;
                if (bypassed)
                {
                    EXPECT_EQ (std::bit_cast<std::uint32_t> (buffer.getSample (ch, i)), std::bit_cast<std::uint32_t> (in));
                }
            }
    }
}
