#include "dsp/Reverb.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"
#include "unit/ReverbFixtures.h"

#include <gtest/gtest.h>

using ZUVaudio::AlgorithmicReverb;
using ZUVaudio::HybridReverb;

namespace
{
double energyDb (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    double sum = 1.0e-30;
    for (int i = start; i < start + length; ++i)
        sum += (double) b.getSample (channel, i) * (double) b.getSample (channel, i);
    return 10.0 * std::log10 (sum / length);
}

using TestSignals::processInBlocks;

// An algorithmic reverb that outputs only its tail, without modulation, so its impulse response
// is fully determined by its delays.
struct StillTail
{
    StillTail (double rate, float roomMs, float decaySeconds)
    {
        tail.setRoomSizeMs (roomMs);
        tail.decayTime = decaySeconds;
        tail.wetAmount = 1.0f;
        tail.prepare ({ rate, 512, 2 });
        tail.feedbackGain = AlgorithmicReverb::feedbackGainFor (decaySeconds, roomMs);
    }

    juce::AudioBuffer<float> impulseResponse (int length)
    {
        juce::AudioBuffer<float> buffer (2, length);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        processInBlocks (tail, buffer, 512);
        return buffer;
    }

    AlgorithmicReverb tail;
};
} // namespace

TEST (AlgorithmicReverb, LinesFollowTheRoomSizeAndModulationStaysInsideThem)
{
    struct Case
    {
        float roomMs;
        int shortest, longest, depth;
    };
    // 50 ms of wander wants 2205 samples of depth: the 5 ms room only allows its shortest line - 2.
    for (const auto& c : { Case { 5.0f, 220, 404, 218 }, Case { 250.0f, 11025, 20219, 2205 } })
    {
        SCOPED_TRACE (c.roomMs);
        AlgorithmicReverb reverb;
        reverb.prepare ({ 44100.0, 512, 2 });
        reverb.setWanderMs (50.0f);
        reverb.setRoomSizeMs (c.roomMs);
        EXPECT_EQ (reverb.lineLengths.front(), c.shortest);
        EXPECT_EQ (reverb.lineLengths.back(), c.longest);
        EXPECT_FLOAT_EQ (reverb.modulationDepth, (float) c.depth);
    }
}

TEST (AlgorithmicReverb, DiffusionPatternsRepeatAfterPrepareAndDifferAfterARoomChange)
{
    AlgorithmicReverb reverb;
    reverb.prepare ({ 48000.0, 256, 2 });
    for (size_t s = 1; s < reverb.stages.size(); ++s)
        EXPECT_EQ (reverb.stages[s].signs, reverb.stages[0].signs);

    reverb.setRoomSizeMs (120.0f);
    bool allSame = true;
    for (size_t s = 1; s < reverb.stages.size(); ++s)
        allSame = allSame && reverb.stages[s].signs == reverb.stages[0].signs;
    EXPECT_FALSE (allSame);
}

// With every delay at 1 (no delay) a stage is its mix alone: input n reaches output k with the
// sign (-1)^popcount(k & n), scaled by output k's sign.
TEST (AlgorithmicReverb, DiffusionStageMixesWithTheHadamardMatrixInNaturalOrder)
{
    AlgorithmicReverb::DiffusionStage stage;
    stage.delayTimeMs = 10.0f;
    stage.prepare (48000.0, 10.0f);
    stage.delays.fill (1);

    for (int n = 0; n < AlgorithmicReverb::numChannels; ++n)
    {
        SCOPED_TRACE (n);
        juce::AudioBuffer<float> channels (AlgorithmicReverb::numChannels, 4);
        channels.clear();
        channels.setSample (n, 0, 1.0f);
        stage.processBlock (channels.getArrayOfWritePointers(), 4);

        for (int k = 0; k < AlgorithmicReverb::numChannels; ++k)
        {
            const auto sign = (juce::countNumberOfBits ((juce::uint32) (k & n)) % 2 == 0) ? 1.0f : -1.0f;
            EXPECT_FLOAT_EQ (channels.getSample (k, 0), sign * stage.signs[(size_t) k]) << k;
            EXPECT_NEAR (std::abs (stage.signs[(size_t) k]), 0.35355339f, 1e-7f);
        }
    }
}

// Modulator k turns at spin times its own factor from its start phase; with spin 0 it stands still
// even while the lines are modulated.
TEST (AlgorithmicReverb, ModulatorsTurnAtTheirRatesFromTheirStartPhases)
{
    const double factors[] { 0.95, 1.41 * 0.95, 1.05, 1.41 * 1.05, 0.98, 1.41 * 0.98, 1.03, 1.41 * 1.03 };
    const double starts[] { 0.0, juce::MathConstants<double>::halfPi, 0.4, 0.4 + juce::MathConstants<double>::halfPi,
                            0.2, 0.2 + juce::MathConstants<double>::halfPi, 0.6, 0.6 + juce::MathConstants<double>::halfPi };

    for (const auto spin : { 0.0f, 3.0f })
    {
        SCOPED_TRACE (spin);
        AlgorithmicReverb reverb;
        reverb.prepare ({ 48000.0, 480, 2 });
        reverb.setSpinHz (spin);
        reverb.setWanderMs (0.2f);
        ASSERT_GT (reverb.modulationDepth, 0.0f);

        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        processInBlocks (reverb, silence, 480);

        for (int k = 0; k < AlgorithmicReverb::numChannels; ++k)
        {
            const auto phase = starts[k] + juce::MathConstants<double>::twoPi * spin * factors[k];
            EXPECT_NEAR (reverb.modulators.sine[(size_t) k], std::sin (phase), 2.0e-3) << k;
            EXPECT_NEAR (reverb.modulators.cosine[(size_t) k], std::cos (phase), 2.0e-3) << k;
        }
    }
}

// The first sound of the tail leaves the shortest line once the earliest diffusion path has
// delivered it: before that the output is exactly silent, and its first sample is the input
// halved, passed through four sign-scaled Hadamard mixes and averaged over four lines.
TEST (AlgorithmicReverb, TailStartsAfterTheShortestPathAndFallsAtTheSetDecay)
{
    StillTail still (48000.0, 50.0f, 1.0f);
    const auto& tail = still.tail;

    // Only the even channels carry a left-only input into the first stage.
    int diffusionDelay = 0;
    for (size_t s = 0; s < tail.stages.size(); ++s)
    {
        int earliest = std::numeric_limits<int>::max();
        const auto step = s == 0 ? 2 : 1;
        for (int k = 0; k < AlgorithmicReverb::numChannels; k += step)
            earliest = std::min (earliest, tail.stages[s].delays[(size_t) k] - 1);
        diffusionDelay += earliest;
    }
    const auto first = tail.lineLengths.front() + diffusionDelay;

    const auto response = still.impulseResponse (48000);
    for (int i = 0; i < first; ++i)
        ASSERT_EQ (response.getSample (0, i), 0.0f) << i;
    const auto expected = 0.25f * 0.5f / 64.0f; // (1/sqrt 8)^4 from the four stages
    EXPECT_NEAR (std::abs (response.getSample (0, first)), expected, 1.0e-7f);

    // The tail falls 60 dB in about the decay time; the mean line is a little shorter than the
    // 1.5 room lengths the gain assumes, so it falls a little faster. Twice the decay time halves
    // the slope.
    const auto dropOver500ms = [] (const juce::AudioBuffer<float>& r) {
        return energyDb (r, 0, 12000, 4800) - energyDb (r, 0, 36000, 4800);
    };
    const auto drop1s = dropOver500ms (response);
    EXPECT_GT (drop1s, 27.0);
    EXPECT_LT (drop1s, 38.0);

    StillTail slower (48000.0, 50.0f, 2.0f);
    EXPECT_NEAR (drop1s / dropOver500ms (slower.impulseResponse (48000)), 2.0, 0.3);
}

// Blocks of four samples or more run the network four samples at a time, shorter ones a sample at a
// time: both must give the same output to the bit, through the network's wrap (40000 samples pass
// the end of the network at these rates) and with delays that fall below four samples under deep
// modulation.
TEST (AlgorithmicReverb, BlockSizeDoesNotChangeTheOutput)
{
    struct Case
    {
        double rate;
        int channels;
        float roomMs, wanderMs, spinHz;
    };
    for (const auto& c : { Case { 22050.0, 2, 250.0f, 0.2f, 3.0f }, Case { 22050.0, 2, 5.0f, 50.0f, 10.0f },
                           Case { 48000.0, 1, 80.0f, 3.0f, 1.5f } })
    {
        SCOPED_TRACE (c.roomMs);
        const auto render = [&c] (bool tinyBlocks) {
            AlgorithmicReverb reverb;
            reverb.setRoomSizeMs (c.roomMs);
            reverb.wetAmount = 0.7f;
            reverb.prepare ({ c.rate, 512, (juce::uint32) c.channels });
            reverb.setSpinHz (c.spinHz);
            reverb.setWanderMs (c.wanderMs);

            auto buffer = TestSignals::noise (c.channels, 40000, 0.5f, 11);
            for (int start = 0, block = 0; start < buffer.getNumSamples(); ++block)
            {
                const auto n = juce::jmin (tinyBlocks ? 1 + block % 3 : 512, buffer.getNumSamples() - start);
                juce::dsp::AudioBlock<float> view (buffer.getArrayOfWritePointers(), (size_t) c.channels, (size_t) start,
                                                   (size_t) n);
                reverb.process (juce::dsp::ProcessContextReplacing<float> (view));
                start += n;
            }
            // The sample in front of each line repeats its last once the writes have passed it.
            for (int k = 0; k < AlgorithmicReverb::numChannels; ++k)
            {
                const auto* line = reverb.network.data() + AlgorithmicReverb::networkGap + k * reverb.networkStride;
                EXPECT_EQ (line[-1], line[reverb.networkMask]) << k;
            }
            return buffer;
        };

        const auto whole = render (false);
        EXPECT_GT (TestSignals::rms (whole, 0, 30000, 10000), 0.01f);
        EXPECT_EQ (TestSignals::maxDifference (whole, render (true)), 0.0f);
    }
}

// A reset clears only what the current room and depth can read; a room or depth that grows
// afterwards, before the writes have come round, must still find silence there and not the sound
// from before the reset. Silence in after a reset must give exact silence out.
TEST (AlgorithmicReverb, NothingFromBeforeAResetIsHeardWhenTheReachGrowsLater)
{
    struct Growth
    {
        int afterSamples;
        float roomMs, wanderMs;
    };
    struct Case
    {
        const char* name;
        float roomMs, wanderMs;
        std::vector<Growth> growths;
    };
    const Case cases[] {
        { "nothing grows", 20.0f, 0.0f, {} },
        { "room grows at once", 5.0f, 0.0f, { { 0, 250.0f, 0.0f } } },
        { "wander grows at once", 20.0f, 0.0f, { { 0, 20.0f, 50.0f } } },
        { "room grows in steps", 5.0f, 2.0f, { { 700, 40.0f, 2.0f }, { 3000, 120.0f, 20.0f }, { 9000, 250.0f, 50.0f } } },
        { "room grows after the writes came round", 5.0f, 0.0f, { { 40000, 250.0f, 50.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AlgorithmicReverb reverb;
        reverb.setRoomSizeMs (250.0f);
        reverb.setWanderMs (50.0f);
        reverb.setSpinHz (2.0f);
        reverb.wetAmount = 1.0f;
        reverb.prepare ({ 48000.0, 512, 2 });
        reverb.feedbackGain = AlgorithmicReverb::feedbackGainFor (10.0f, 250.0f);

        // Fill every ring with loud sound first.
        auto loud = TestSignals::noise (2, 48000, 0.9f, 5);
        processInBlocks (reverb, loud, 512);

        reverb.setRoomSizeMs (c.roomMs);
        reverb.setWanderMs (c.wanderMs);
        reverb.reset();

        juce::AudioBuffer<float> silence (2, 60000);
        silence.clear();
        int start = 0;
        auto runTo = [&] (int end) {
            juce::AudioBuffer<float> view (silence.getArrayOfWritePointers(), 2, start, end - start);
            processInBlocks (reverb, view, 512);
            start = end;
        };
        for (const auto& g : c.growths)
        {
            runTo (g.afterSamples);
            reverb.setRoomSizeMs (g.roomMs);
            reverb.setWanderMs (g.wanderMs);
        }
        runTo (silence.getNumSamples());

        EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);
    }
}

//==============================================================================
namespace
{
struct HybridRig
{
    explicit HybridRig (double rate = 48000.0, int block = 64, int channels = 2) : blockSize (block)
    {
        ReverbFixtures::loadTestResponses (hybrid);
        hybrid.prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
    }

    juce::AudioBuffer<float> run (juce::AudioBuffer<float> buffer)
    {
        processInBlocks (hybrid, buffer, blockSize);
        return buffer;
    }

    HybridReverb hybrid;
    int blockSize;
};
} // namespace

// 12 ms out, the switch at a block boundary, 12 ms in; the output is muted for at most the rest of
// the block in which the fade out ended.
TEST (HybridReverb, TypeChangeFadesOutSwitchesAtABlockBoundaryAndFadesIn)
{
    HybridRig rig (48000.0, 64);
    rig.run (TestSignals::noise (2, 4800, 0.5f, 1));
    ASSERT_EQ (rig.hybrid.currentType, HybridReverb::Room);

    rig.hybrid.targetType = HybridReverb::Chamber;
    int blocksOut = 0, blocksIn = 0, quietSamples = 0;
    for (int block = 0; block < 40; ++block)
    {
        const auto stateBefore = rig.hybrid.fadeState;
        auto out = rig.run (TestSignals::noise (2, 64, 0.5f, 10 + block));
        blocksOut += stateBefore == HybridReverb::fadingOut;
        blocksIn += stateBefore == HybridReverb::fadingIn;
        for (int i = 0; i < 64; ++i)
            quietSamples += std::abs (out.getSample (0, i)) < 1.0e-9f;
    }
    const auto fadeBlocks = 576 / 64; // 12 ms at 48 kHz
    EXPECT_GE (blocksOut, fadeBlocks);
    EXPECT_LE (blocksOut, fadeBlocks + 1);
    EXPECT_GE (blocksIn, fadeBlocks);
    EXPECT_LE (blocksIn, fadeBlocks + 1);
    EXPECT_EQ (rig.hybrid.currentType, HybridReverb::Chamber);
    EXPECT_EQ (rig.hybrid.fadeState, HybridReverb::idle);
    EXPECT_LT (quietSamples, 64 + 64);
}

// Coming back to a type must not replay what its convolver heard when it was last in use.
TEST (HybridReverb, SwitchingBackToATypeStartsFromSilence)
{
    HybridRig rig (48000.0, 128);
    rig.hybrid.targetType = HybridReverb::Spring;
    rig.run (juce::AudioBuffer<float> (2, 1280)); // let the initial type switch complete
    ASSERT_EQ (rig.hybrid.currentType, HybridReverb::Spring);
    rig.run (TestSignals::noise (2, 24000, 0.8f, 3));

    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    rig.hybrid.targetType = HybridReverb::Plate;
    rig.run (silence);
    ASSERT_EQ (rig.hybrid.currentType, HybridReverb::Plate);

    rig.hybrid.targetType = HybridReverb::Spring;
    const auto out = rig.run (silence);
    ASSERT_EQ (rig.hybrid.currentType, HybridReverb::Spring);
    // From the block after the switch on, the input was silence and so is the output.
    EXPECT_EQ (out.getMagnitude (1280, 4800 - 1280), 0.0f);
}

TEST (HybridReverb, DecayControlSpansEachTypesRange)
{
    HybridRig rig;
    for (int type = 0; type < HybridReverb::numTypes; ++type)
    {
        SCOPED_TRACE (type);
        const auto& settings = HybridReverb::typeSettings[(size_t) type];
        rig.hybrid.targetType = type;
        rig.run (juce::AudioBuffer<float> (2, 2048));
        ASSERT_EQ ((int) rig.hybrid.currentType, type);

        for (const auto& [control, seconds] : { std::pair { 0.0f, settings.decayMin }, std::pair { 100.0f, settings.decayMax } })
        {
            rig.hybrid.decayControl = control;
            rig.run (juce::AudioBuffer<float> (2, 64));
            EXPECT_FLOAT_EQ (rig.hybrid.algorithmicReverb.decayTime.load(), seconds);
            EXPECT_FLOAT_EQ (rig.hybrid.algorithmicReverb.feedbackGain.load(),
                             AlgorithmicReverb::feedbackGainFor (seconds, settings.roomSizeMs));
        }
    }
}

//==============================================================================
namespace
{
struct ReverbRig
{
    ReverbRig (double rate, int block, int channels, std::initializer_list<std::pair<juce::String, float>> settings = {})
        : blockSize (block)
    {
        ReverbFixtures::loadTestResponses (reverb->hybridReverb);
        for (const auto& [id, value] : { std::pair { ReverbIDs::bypass, 0.0f }, std::pair { ReverbIDs::mix, 100.0f },
                                         std::pair { ReverbIDs::decay, 50.0f }, std::pair { ReverbIDs::width, 100.0f },
                                         std::pair { ReverbIDs::duck, 0.0f }, std::pair { ReverbIDs::lowCut, 20.0f },
                                         std::pair { ReverbIDs::highCut, 20000.0f }, std::pair { ReverbIDs::choices, 2.0f } })
            set (id, value);
        for (const auto& [id, value] : settings)
            set (id, value);
        reverb->prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
    }

    void set (const juce::String& id, float value) { reverb->parameterChanged (id, value); }

    void setMasterLevel (float level)
    {
        reverb->masterLevel = level;
        reverb->applyAll();
    }

    juce::AudioBuffer<float> run (juce::AudioBuffer<float> buffer)
    {
        processInBlocks (*reverb, buffer, blockSize);
        return buffer;
    }

    // What the reverb added on top of the dry input.
    juce::AudioBuffer<float> wet (const juce::AudioBuffer<float>& input)
    {
        auto out = run (input);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.addFrom (ch, 0, input, ch, 0, input.getNumSamples(), -1.0f);
        return out;
    }

    std::unique_ptr<ZUVaudio::Reverb> reverb = std::make_unique<ZUVaudio::Reverb>();
    int blockSize;
};
} // namespace

TEST (Reverb, BypassMixZeroAndMasterLevelZeroLeaveAudioUntouched)
{
    struct Case
    {
        const char* name;
        juce::String id;
        float value;
        float masterLevel;
    };
    for (const auto& c : { Case { "bypass", ReverbIDs::bypass, 1.0f, 1.0f }, Case { "mix 0", ReverbIDs::mix, 0.0f, 1.0f },
                           Case { "master level 0", ReverbIDs::mix, 100.0f, 0.0f } })
    {
        SCOPED_TRACE (c.name);
        ReverbRig rig (48000.0, 256, 2, { { c.id, c.value } });
        rig.setMasterLevel (c.masterLevel);
        rig.reverb->prepare ({ 48000.0, 256, 2 });

        const auto input = TestSignals::noise (2, 9600, 0.5f, 5);
        EXPECT_EQ (TestSignals::maxDifference (rig.run (input), input), 0.0f);
    }
}

// The wet signal is added on top of the dry one and follows the mix: 100 % adds twice what 50 %
// does. It starts with the early reflections and rings on after the input stops.
TEST (Reverb, AddsAWetSignalThatFollowsTheMix)
{
    juce::AudioBuffer<float> input (2, 48000);
    input.clear();
    auto burst = TestSignals::noise (2, 4800, 0.5f, 6);
    for (int ch = 0; ch < 2; ++ch)
        input.copyFrom (ch, 0, burst, ch, 0, 4800);

    ReverbRig full (48000.0, 512, 2, { { ReverbIDs::mix, 100.0f } });
    ReverbRig half (48000.0, 512, 2, { { ReverbIDs::mix, 50.0f } });
    const auto wetFull = full.wet (input);
    const auto wetHalf = half.wet (input);

    EXPECT_GT (TestSignals::rms (wetFull, 0, 0, 4800), 0.01f);
    EXPECT_GT (TestSignals::rms (wetFull, 1, 9600, 9600), 0.001f); // still ringing 100 ms after the input stopped
    EXPECT_NEAR (TestSignals::rms (wetFull, 0, 0, 24000) / TestSignals::rms (wetHalf, 0, 0, 24000), 2.0f, 0.05f);
    EXPECT_TRUE (TestSignals::allFinite (wetFull));
}

// While the input is loud the wet signal is held down by up to the duck amount (20 dB at 100 %).
TEST (Reverb, DuckingLowersTheWetSignalWhileTheInputIsLoud)
{
    const auto input = TestSignals::noise (2, 48000, 0.5f, 7);

    ReverbRig plain (48000.0, 512, 2, { { ReverbIDs::duck, 0.0f } });
    ReverbRig ducked (48000.0, 512, 2, { { ReverbIDs::duck, 100.0f } });
    const auto wetPlain = plain.wet (input);
    const auto wetDucked = ducked.wet (input);

    // After the detector has settled (attack 20 ms).
    const auto reduction = 20.0 * std::log10 (TestSignals::rms (wetPlain, 0, 9600, 38400)
                                              / TestSignals::rms (wetDucked, 0, 9600, 38400));
    EXPECT_GT (reduction, 10.0);
    EXPECT_LT (reduction, 26.0);
}

// The cut filters act on what enters the reverb: a tone below the low cut or above the high cut
// hardly reaches the wet signal.
TEST (Reverb, CutFiltersShapeWhatEntersTheReverb)
{
    struct Case
    {
        const char* name;
        double toneHz;
        juce::String id;
        float cutHz;
    };
    for (const auto& c : { Case { "low cut", 100.0, ReverbIDs::lowCut, 2000.0f },
                           Case { "high cut", 8000.0, ReverbIDs::highCut, 500.0f } })
    {
        SCOPED_TRACE (c.name);
        const auto tone = TestSignals::sine (2, 24000, c.toneHz, 48000.0, 0.5f);
        ReverbRig open (48000.0, 512, 2);
        ReverbRig cut (48000.0, 512, 2, { { c.id, c.cutHz } });
        const auto attenuation = 20.0 * std::log10 (TestSignals::rms (open.wet (tone), 0, 4800, 19200)
                                                    / TestSignals::rms (cut.wet (tone), 0, 4800, 19200));
        EXPECT_GT (attenuation, 20.0);
    }
}

// Every rate (re-preparing one reverb from rate to rate), odd and oversized blocks, mono and
// stereo, with the heaviest settings and the type switching underneath: the output stays finite
// and within a sane level. A block of NaN and huge samples passes its dry part through but does
// not poison the reverb.
TEST (Reverb, FiniteAndBoundedAcrossRatesBlocksLayoutsAndBadInput)
{
    for (const auto channels : { 1, 2 })
    {
        ReverbRig rig (48000.0, 512, channels, { { ReverbIDs::decay, 100.0f }, { ReverbIDs::duck, 50.0f } });
        for (const auto rate : { 22050.0, 44100.0, 192000.0, 48000.0, 96000.0 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, " + std::to_string (channels) + " channels");
            rig.reverb->prepare ({ rate, 512, (juce::uint32) channels });

            int block = 0;
            for (const auto size : { 1, 17, 512, 0, 4096, 333, 512 })
            {
                rig.set (ReverbIDs::choices, (float) (block++ % HybridReverb::numTypes));
                auto out = rig.run (TestSignals::noise (channels, size, 0.5f, size));
                ASSERT_TRUE (TestSignals::allFinite (out)) << size;
                EXPECT_LT (TestSignals::peak (out), 4.0f) << size;
            }

            rig.run (TestSignals::noise (channels, 4096, 0.5f, 13)); // the last type switch completes

            auto bad = TestSignals::noise (channels, 64, 0.5f, 8);
            bad.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
            bad.setSample (0, 9, 1.0e30f);
            bad.setSample (channels - 1, 20, -std::numeric_limits<float>::infinity());
            rig.run (bad);

            // After it the reverb still works: finite, bounded, and not silenced by what it was fed.
            const auto input = TestSignals::noise (channels, 8192, 0.5f, 12);
            const auto wet = rig.wet (input);
            ASSERT_TRUE (TestSignals::allFinite (wet));
            EXPECT_LT (TestSignals::peak (wet), 4.0f);
            EXPECT_GT (TestSignals::rms (wet, 0, 4096, 4096), 1.0e-3f);
        }
    }
}

// The audio thread never allocates: not in the first block after prepare, not when ducking first
// engages, not when the type switches or the cut filters move, at any block size.
TEST (Reverb, ProcessesWithoutAllocating)
{
    for (const auto channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ReverbRig rig (48000.0, 512, channels);
        auto buffer = TestSignals::noise (channels, 512, 0.5f, 9);
        juce::Random random (11);

        AllocationCounter::Scope counter;
        for (int block = 0; block < 120; ++block)
        {
            rig.set (ReverbIDs::choices, (float) random.nextInt (HybridReverb::numTypes));
            rig.set (ReverbIDs::duck, block % 20 < 10 ? 0.0f : 80.0f);
            rig.set (ReverbIDs::lowCut, 20.0f + 2000.0f * random.nextFloat());
            rig.set (ReverbIDs::highCut, 500.0f + 19000.0f * random.nextFloat());
            rig.set (ReverbIDs::mix, 100.0f * random.nextFloat());
            rig.set (ReverbIDs::decay, 100.0f * random.nextFloat());
            rig.set (ReverbIDs::width, 100.0f * random.nextFloat());
            rig.set (ReverbIDs::bypass, block % 30 == 29 ? 1.0f : 0.0f);
            rig.setMasterLevel (random.nextFloat());

            const auto size = block % 7 == 0 ? 17 : (block % 11 == 0 ? 1 : 512);
            juce::dsp::AudioBlock<float> audio (buffer.getArrayOfWritePointers(), (size_t) channels, (size_t) size);
            rig.reverb->process (juce::dsp::ProcessContextReplacing<float> (audio));
        }
        EXPECT_EQ (counter.allocations(), 0u);
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}

#if QUILLMOOR_HAS_BINARY_DATA
// The five embedded responses load at construction: 100 ms each, stereo, at 44.1 kHz.
TEST (HybridReverb, EmbeddedResponsesAreLoaded)
{
    HybridReverb hybrid;
    for (int type = 0; type < HybridReverb::numTypes; ++type)
    {
        SCOPED_TRACE (hybrid.impulseResponses[(size_t) type].name);
        ASSERT_TRUE (hybrid.convolvers[(size_t) type]->isLoaded());
        EXPECT_EQ (hybrid.convolvers[(size_t) type]->implementation->response.getNumSamples(), 4410);
        EXPECT_EQ (hybrid.convolvers[(size_t) type]->implementation->responseChannels, 2);
    }
}
#endif
