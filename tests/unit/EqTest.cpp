#include "dsp/EQ.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using TestSignals::processInBlocks;

// Level change of a sine through the EQ in dB, measured after every glide and the filters'
// ring-in have settled.
float gainDbAt (EQ& eq, double frequency, double sampleRate, int blockSize = 512)
{
    const auto settle = (int) (sampleRate * 0.25);
    const auto measure = (int) (sampleRate * 0.2);
    auto buffer = TestSignals::sine (2, settle + measure, frequency, sampleRate, 0.25f);
    const auto before = TestSignals::rms (buffer, 0, settle, measure);
    processInBlocks (eq, buffer, blockSize);
    return juce::Decibels::gainToDecibels (TestSignals::rms (buffer, 0, settle, measure) / before, -200.0f);
}

// An EQ running only its low cut, as the resampling stage and tests of the cut itself use it.
void lowCutOnly (EQ& eq, float frequency, EQ::Slope slope, double sampleRate)
{
    eq.lowCutFreq = frequency;
    eq.lowCutSlope = slope;
    eq.highCutBypassed = true;
    eq.highPeakBypassed = true;
    eq.highShelfBypassed = true;
    eq.prepare ({ sampleRate, 512, 2 });
}

constexpr float threeDb = -3.0103f;
} // namespace

// The main chain's cuts at their default settings, bent towards the open ends by the master
// level on a logarithmic scale: −3 dB exactly at the bent corners.
TEST (EQ, CutCornersFollowTheMasterLevel)
{
    struct Case
    {
        float level, lowCorner, highCorner;
    };
    const Case cases[] {
        { 1.0f, 765.0f, 14000.0f },
        { 0.7f, 20.0f * std::pow (765.0f / 20.0f, 0.7f), 20000.0f * std::pow (0.7f, 0.7f) }, // ≈ 256 and 15580 Hz
        { 0.0f, 20.0f, 20000.0f },                                                          // both cuts fully open
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        ProcessorHarness h;
        h.set ("mainLevel", c.level);
        auto& eq = h.processor->eq;
        EXPECT_NEAR (gainDbAt (eq, c.lowCorner, 48000.0), threeDb, 0.15f);
        EXPECT_NEAR (gainDbAt (eq, c.highCorner, 48000.0), threeDb, 0.15f);
        EXPECT_NEAR (gainDbAt (eq, 3000.0, 48000.0), 0.0f, 0.15f);
    }
}

// "midHighGain" moves the shelf (switch on) and the peak (switch off) together, scaled by the
// master level; the form not chosen stays out of the signal.
TEST (EQ, HighBandFormGainAndAmount)
{
    struct Case
    {
        bool shelf;
        float gainDb, level;
        double frequency;
        float expectedDb;
    };
    const Case cases[] {
        { true, 12.0f, 1.0f, 6000.0, 6.0f },     // half the shelf's gain at its 6 kHz corner
        { true, 12.0f, 1.0f, 14000.0, 11.78f },  // the full shelf, less the open high cut's −0.06 dB
        { true, 12.0f, 1.0f, 300.0, 0.0f },
        { true, 12.0f, 0.0f, 14000.0, -0.06f },  // master level 0: flat
        { false, 12.0f, 1.0f, 2000.0, 12.0f },   // the peak at 2 kHz, Q 0.71
        { false, 12.0f, 1.0f, 14000.0, 0.26f },  // no shelf in peak mode
        { false, -12.0f, 1.0f, 2000.0, -12.0f },
        { false, 12.0f, 0.5f, 2000.0, 6.0f },    // the gain scales with the amount
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.shelf ? "shelf " : "peak ") << c.gainDb << " dB, level " << c.level
                                         << ", at " << c.frequency << " Hz");
        ProcessorHarness h;
        h.set ("lowCutFreq", 20.0f);
        h.set ("highCutFreq", 20000.0f);
        h.set ("eqUseHighPeakOrShelf", c.shelf ? 1.0f : 0.0f);
        h.set ("midHighGain", c.gainDb);
        h.set ("mainLevel", c.level);
        EXPECT_NEAR (gainDbAt (h.processor->eq, c.frequency, 48000.0), c.expectedDb, 0.2f);
    }
}

// Each slope step adds a second-order section: a Butterworth of order 2, 4, 6 or 8 keeps −3 dB
// at the corner and loses 10·log10(1 + 2^(2·order)) dB an octave below it.
TEST (EQ, LowCutSlopeSetsTheOrder)
{
    const std::pair<EQ::Slope, float> cases[] {
        { EQ::Slope_12, -12.30f }, { EQ::Slope_24, -24.08f }, { EQ::Slope_36, -36.12f }, { EQ::Slope_48, -48.16f }
    };
    for (const auto& [slope, octaveBelow] : cases)
    {
        SCOPED_TRACE ((int) slope);
        EQ eq;
        lowCutOnly (eq, 1000.0f, slope, 48000.0);
        EXPECT_NEAR (gainDbAt (eq, 1000.0, 48000.0), threeDb, 0.1f);
        EXPECT_NEAR (gainDbAt (eq, 500.0, 48000.0), octaveBelow, 0.3f);
    }
}

// A glide designs every 32 samples part-way along; when it comes to rest the filter must sit
// exactly on the new setting, not one redesign short of it. With 480-sample blocks at 48 kHz the
// 50 ms glide ends exactly at a block's end, so no later sub-block designs at the target.
TEST (EQ, GlideComesToRestOnTheNewCorner)
{
    EQ eq;
    lowCutOnly (eq, 765.0f, EQ::Slope_12, 48000.0);
    auto warmUp = TestSignals::noise (2, 4800);
    processInBlocks (eq, warmUp, 480);

    eq.parameterChanged ("lowCutFreq", 10000.0f);
    auto firstBlock = TestSignals::sine (2, 480, 3000.0, 48000.0, 0.25f);
    processInBlocks (eq, firstBlock, 480);
    // The corner moves over 50 ms: the first block after the change still passes 3 kHz.
    EXPECT_GT (TestSignals::rms (firstBlock, 0, 240, 240), 0.15f);

    EXPECT_NEAR (gainDbAt (eq, 10000.0, 48000.0, 480), threeDb, 0.02f);
}

TEST (EQ, BypassLeavesAudioUntouched)
{
    ProcessorHarness h;
    h.set ("eqBypass", 1.0f);
    h.set ("midHighGain", 12.0f);
    const auto input = TestSignals::noise (2, 2048);
    auto buffer = input;
    processInBlocks (h.processor->eq, buffer, 512);
    EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);
}

// Designs at or above Nyquist have poles outside the unit circle: at 22.05 and 32 kHz the
// default 14 kHz and any 20 kHz corner used to blow up to NaN. Every rate, every block size,
// mono and stereo, with and without bad samples, must give finite, bounded output that still
// carries the signal.
TEST (EQ, EverySampleRateGivesFiniteOutput)
{
    struct Settings
    {
        const char* name;
        std::function<void (EQ&)> apply;
    };
    const Settings settings[] {
        { "main chain defaults", [] (EQ& eq) {
             for (const auto& [id, value] : { std::pair<juce::String, float> { "lowCutFreq", 765.0f },
                                              { "highCutFreq", 14000.0f },
                                              { "eqUseHighPeakOrShelf", 1.0f } })
                 eq.parameterChanged (id, value);
             eq.setAmount (0.7f);
         } },
        { "everything at the top", [] (EQ& eq) {
             eq.lowCutFreq = 20000.0f;
             eq.highCutFreq = 20000.0f;
             eq.lowCutSlope = EQ::Slope_48;
             eq.setHighPeakFrequency (20000.0f);
             eq.setHighPeakGain (24.0f);
             eq.setHighShelfFrequency (20000.0f);
             eq.setHighShelfFilterGain (24.0f);
         } },
        { "open cuts, deep cut band", [] (EQ& eq) {
             eq.lowCutFreq = 20.0f;
             eq.highCutFreq = 20000.0f;
             eq.lowCutSlope = EQ::Slope_48;
             eq.setHighShelfFilterGain (-24.0f);
         } },
    };

    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
        for (const auto& s : settings)
            for (const auto channels : { 1, 2 })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << s.name << ", " << channels << " channels");
                EQ eq;
                s.apply (eq);
                eq.prepare ({ rate, 512, (juce::uint32) channels });

                auto input = TestSignals::noise (channels, 8192, 0.5f);
                input.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
                input.setSample (0, 101, std::numeric_limits<float>::infinity());
                input.setSample (channels - 1, 102, -1.0e30f);
                int start = 0;
                for (const auto size : { 1, 17, 0, 4096, 512, 17, 1, 3548 })
                {
                    juce::dsp::AudioBlock<float> block (input.getArrayOfWritePointers(), (size_t) channels,
                                                        (size_t) start, (size_t) size);
                    eq.process (juce::dsp::ProcessContextReplacing<float> (block));
                    start += size;
                }
                ASSERT_EQ (start, input.getNumSamples());
                ASSERT_TRUE (TestSignals::allFinite (input));

                // Once the bad samples have passed, the EQ still passes its band at a sane level.
                auto sine = TestSignals::sine (channels, (int) rate / 2, 1000.0, rate, 0.25f);
                processInBlocks (eq, sine, 512);
                ASSERT_TRUE (TestSignals::allFinite (sine));
                const juce::AudioBuffer<float> settled (sine.getArrayOfWritePointers(), channels, (int) rate / 4,
                                                        (int) rate / 4);
                EXPECT_LT (TestSignals::peak (settled), 1.0f);
                if (s.name[0] == 'm')
                {
                    EXPECT_NEAR (TestSignals::rms (settled, 0), 0.25f / std::sqrt (2.0f), 0.02f);
                }
            }
}

// Glides, redesigns, slope and form changes on the audio thread, including the first block
// after preparation, all without touching the heap.
TEST (EQ, ProcessesWithoutAllocatingWhileSettingsMove)
{
    ProcessorHarness h;
    auto& eq = h.processor->eq;
    auto& apvts = h.processor->apvts;
    eq.prepare ({ 48000.0, 512, 2 });
    const auto input = TestSignals::noise (2, 512);
    auto buffer = input;
    juce::Random random (7);

    // Looked up before counting: building an ID string allocates.
    juce::RangedAudioParameter* const parameters[] { apvts.getParameter ("lowCutFreq"),
                                                     apvts.getParameter ("highCutFreq"),
                                                     apvts.getParameter ("midHighGain"),
                                                     apvts.getParameter ("eqUseHighPeakOrShelf"),
                                                     apvts.getParameter ("mainLevel") };

    for (int block = 0; block < 300; ++block)
    {
        buffer.makeCopyOf (input, true);
        AllocationCounter::Scope counter;
        const auto which = block % 6;
        if (which < 5)
            parameters[which]->setValueNotifyingHost (random.nextFloat());
        else
        {
            eq.lowCutSlope = (EQ::Slope) (block % 4);
            eq.coefficientsDirty = true;
        }
        const auto size = block % 5 == 0 ? 17 : 512;
        juce::dsp::AudioBlock<float> audio (buffer.getArrayOfWritePointers(), 2, 0, (size_t) size);
        eq.process (juce::dsp::ProcessContextReplacing<float> (audio));
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}

// The analyser's rings belong to the frame's EQ alone: the equalisers inside the compressors,
// the age stages and every noise player draw nothing, and sizing their rings held megabytes.
TEST (EQ, OnlyTheFramesEqualiserSizesAnalyserRings)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    EXPECT_TRUE (processor.eq.leftChannelFifo.isPrepared());
    EXPECT_TRUE (processor.eq.rightChannelFifo.isPrepared());

    std::vector<const EQ*> inner { &processor.compressor.toneEQ, &processor.ageProcessor.equaliser };
    for (const auto* player : processor.noiseChoice.dsp.allPlayers)
    {
        inner.push_back (&player->compressor.toneEQ);
        inner.push_back (&player->ageStage.equaliser);
    }
    for (const auto* equaliser : inner)
    {
        EXPECT_FALSE (equaliser->leftChannelFifo.isPrepared());
        EXPECT_FALSE (equaliser->rightChannelFifo.isPrepared());
    }
}
