// The noise module's processor: its parameters, the transport that starts and fades its noise,
// its recordings, and the absence of everything that belongs to the main plug-in's frame.
#include "core/ParameterBinding.h"
#include "core/PluginProcessor.h"
#include "core/ResourceTable.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"

#include <gtest/gtest.h>

namespace
{
// Most tests here run at this rate and block size. Eight blocks are 4096 samples, about 85 ms,
// which is longer than the 50 ms fade after a stop.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> run (ProcessorHarness& rig, const juce::AudioBuffer<float>& input) { return rig.processed (input, blockSize); }

// What the module added to its input.
juce::AudioBuffer<float> added (ProcessorHarness& rig, const juce::AudioBuffer<float>& input)
{
    auto output = run (rig, input);
    // Adding the input at a gain of -1 subtracts it, leaving the noise. If the input passes
    // through bit for bit the rest is exactly 0, which is what the tests that expect a peak of 0.0
    // rely on.
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        output.addFrom (ch, 0, input, ch, 0, input.getNumSamples(), -1.0f);
    return output;
}

// Measures the first channel only. A silent stretch reads as -200 dB, not as minus infinity.
float rmsDb (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return juce::Decibels::gainToDecibels (TestSignals::rms (buffer, 0, start, length), -200.0f);
}
} // namespace

TEST (NoiseModule, ListsItsFourteenParametersInOneGroupAtTheirDefaults)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Noise Module"));

    // The order is compared as well as the ids: bypass, the noise choice, eight variant choices,
    // then level, age, follow and duck.
    const juce::StringArray expected { "noiseBypassParam", "paramTab1Choices", "Vinyl Type", "Tape Type", "VHS Type",
                                       "Gramophone Type", "Radio Type", "Film Projector Type", "Noise Type",
                                       "Weather Type", "tab1_level", "tab1_age", "tab1_follow", "tab1_duck" };
    juce::StringArray ids;
    // The cast is to a reference, so a parameter without an id would throw here and not be left
    // out of the list.
    for (auto* parameter : processor.getParameters())
        ids.add (dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID());
    EXPECT_EQ (ids, expected);

    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("noise"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Noise"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";

    // Raw values are in the parameter's own units, and for a choice that is its index: 2 for Vinyl
    // Type is the third entry.
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "Vinyl Type", 2.0f }, { "paramTab1Choices", 0.0f }, { "Weather Type", 0.0f }, { "tab1_level", 22.0f },
             { "tab1_age", 0.0f }, { "noiseBypassParam", 0.0f } })
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), value) << id;

    // The noise plays whatever the input: a host must never stop calling it for silence.
    EXPECT_TRUE (std::isinf (processor.getTailLengthSeconds()));
    // The input is not delayed, so added() can subtract it sample by sample without shifting it.
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (NoiseModule, NeedsNoneOfTheMainPlugInsParametersAndRunsAtFullLevel)
{
    // The list of missing ids is shared by the whole process and earlier tests may have added to
    // it, so the test compares its length before and after and does not expect it to be empty.
    const auto missingBefore = Binding::missingIds().size();
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (Binding::missingIds().size(), missingBefore) << Binding::missingIds().joinIntoString (", ");

    for (auto* player : processor.effect.allPlayers)
        EXPECT_EQ (player->masterLevel.load(), 1.0f);
}

TEST (NoiseModule, EmbedsItsNoiseRecordingsAndNoImpulseResponse)
{
    for (const auto& recording : ResourceCatalogue::recordings)
    {
        // Starting at -1 shows that the lookup writes the size itself: a recording that is not
        // embedded must come back as null with a size of 0.
        int size = -1;
        const auto* data = ResourceTable::findRecording (recording, size);
        if (recording.kind == ResourceCatalogue::Kind::noiseBed)
        {
            EXPECT_NE (data, nullptr) << recording.fileName;
            EXPECT_GT (size, 44) << recording.fileName;
        }
        else
        {
            EXPECT_EQ (data, nullptr) << recording.fileName;
            EXPECT_EQ (size, 0) << recording.fileName;
        }
    }

    // Every player but the room-noise set holds its loop, from its start.
    ZUVBasePluginAudioProcessor processor;
    auto& noise = processor.effect;
    for (auto* set : { &noise.vinylPlayers, &noise.tapePlayers, &noise.vhsPlayers, &noise.gramophonePlayers,
                       &noise.radioPlayers, &noise.filmProjectorPlayers, &noise.noisePlayers, &noise.weatherPlayers })
        for (auto& player : *set)
        {
            EXPECT_TRUE (player.loaded);
            EXPECT_EQ (player.readPosition, 0);
        }
    // The room players exist here too, but hold no loop, so code that walks all players has to
    // cope with unloaded ones.
    for (auto& player : noise.roomPlayers)
        EXPECT_FALSE (player.loaded);
}

TEST (NoiseModule, BrownNoiseIsScaledToFullPeakWhileWhiteAndPinkSitAtMinus18DbRms)
{
    ZUVBasePluginAudioProcessor processor;
    auto& players = processor.effect.noisePlayers;

    // Pools the squares of all samples in all channels into one mean, so a loop with unequal
    // channels still gets one level. The sum is a double because a long loop would lose precision
    // in a float.
    const auto overallRmsDb = [] (const juce::AudioBuffer<float>& loop)
    {
        double sum = 0.0;
        for (int ch = 0; ch < loop.getNumChannels(); ++ch)
            for (int i = 0; i < loop.getNumSamples(); ++i)
                sum += (double) loop.getSample (ch, i) * loop.getSample (ch, i);
        return juce::Decibels::gainToDecibels ((float) std::sqrt (sum / (loop.getNumChannels() * loop.getNumSamples())));
    };
    EXPECT_NEAR (overallRmsDb (players[0].copyRecording()), -18.0f, 0.05f);
    EXPECT_NEAR (overallRmsDb (players[1].copyRecording()), -18.0f, 0.05f);
    // The third player is held to its peak instead: its loudest sample sits at 1.0, and its RMS
    // level is left open.
    EXPECT_NEAR (TestSignals::peak (players[2].copyRecording()), 1.0f, 1e-6f);
}

TEST (NoiseModule, WithoutAPlayHeadTheAudioPassesUnchanged)
{
    ProcessorHarness rig (rate, blockSize);
    // Takes away the play head the harness works with. Without one the processor counts as
    // stopped, and the output has to equal the input exactly.
    rig.processor->setPlayHead (nullptr);
    const auto input = TestSignals::noise (2, 8 * blockSize, 0.3f);
    EXPECT_EQ (TestSignals::maxDifference (run (rig, input), input), 0.0f);
    EXPECT_FALSE (rig.processor->isPlaying.load());
}

TEST (NoiseModule, TheHostTransportStartsTheNoiseAndFadesItOutWhenItStops)
{
    ProcessorHarness rig (rate, blockSize);
    const juce::AudioBuffer<float> silence (2, 8 * blockSize);
    auto quiet = silence;
    // JUCE does not clear the samples of a new buffer, so they have to be zeroed before this can
    // serve as silence.
    quiet.clear();

    rig.playHead.set (false);
    EXPECT_EQ (TestSignals::peak (added (rig, quiet)), 0.0f) << "stopped: no noise";

    rig.playHead.set (true, 98.0, 4.0);
    const auto playing = added (rig, quiet);
    // The first block is left out of the measurement; the level is taken over the four after it.
    EXPECT_GT (rmsDb (playing, blockSize, 4 * blockSize), -80.0f) << "playing: the noise sounds";
    EXPECT_TRUE (rig.processor->isPlaying.load());
    EXPECT_EQ (rig.processor->bpm.load(), 98.0);
    EXPECT_EQ (rig.processor->ppqPosition.load(), 4.0);

    // Stopped, the noise is gone by the end of the block in which 50 ms pass, and stays gone.
    rig.playHead.set (false);
    const auto fading = added (rig, quiet);
    // Rounds the fade up to whole blocks. 50 ms at 48000 Hz are 2400 samples; (2400 + 511) / 512
    // is 5 in whole numbers, so the noise must be gone after 5 * 512 = 2560 samples, and the
    // remaining 1536 are checked for exact silence.
    const auto fadeLength = ((int) (0.05 * rate) + blockSize - 1) / blockSize * blockSize;
    // A view of the tail in the same memory, not a copy. The cast is needed because the
    // constructor takes writable pointers; the samples are just read.
    EXPECT_EQ (TestSignals::peak (juce::AudioBuffer<float> (const_cast<float* const*> (fading.getArrayOfReadPointers()), 2,
                                                             fadeLength, fading.getNumSamples() - fadeLength)),
               0.0f);
    EXPECT_GT (TestSignals::rms (fading, 0, 0, 256), 0.0f) << "it fades rather than stopping dead";
}

TEST (NoiseModule, StartingAgainDuringTheFadeCancelsIt)
{
    // Small blocks leave room to act inside the fade: 2400 samples span more than 37 blocks of 64,
    // so one block after the stop the player is still fading.
    ProcessorHarness rig (rate, 64);
    juce::AudioBuffer<float> quiet (2, 64);
    quiet.clear();

    rig.playHead.set (true);
    for (int i = 0; i < 40; ++i)
        added (rig, quiet);
    rig.playHead.set (false);
    added (rig, quiet);

    auto& player = *rig.processor->effect.selectedPlayer();
    EXPECT_TRUE (player.stopping);
    rig.playHead.set (true);
    added (rig, quiet);
    EXPECT_FALSE (player.stopping);
    // The gain is back at exactly 1 after a single block, so a restart does not go on from the
    // faded level.
    EXPECT_EQ (player.fadeGain, 1.0f);
}

TEST (NoiseModule, KeepsTheLastTempoAndPositionWhenTheHostGivesNone)
{
    ProcessorHarness rig (rate, blockSize);
    EXPECT_EQ (rig.processor->bpm.load(), 120.0);
    EXPECT_EQ (rig.processor->ppqPosition.load(), 0.0);

    rig.playHead.set (true, 140.0, 8.0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    rig.process (buffer);

    // Empties the position, tempo and beat included, then marks it as playing. The second block
    // thus tells the processor that the host plays and nothing more.
    rig.playHead.info = {};
    rig.playHead.info.setIsPlaying (true);
    rig.process (buffer);
    EXPECT_EQ (rig.processor->bpm.load(), 140.0);
    EXPECT_EQ (rig.processor->ppqPosition.load(), 8.0);
}

TEST (NoiseModule, NeverSwitchesOnThePlayersTapeStage)
{
    ProcessorHarness rig (rate, blockSize);
    rig.set ("tab1_age", 80.0f);
    rig.playHead.set (true);
    const auto input = TestSignals::noise (2, 4 * blockSize, 0.2f);
    const auto output = run (rig, input);
    EXPECT_TRUE (TestSignals::allFinite (output));
    // Checks all players, not just the selected one, with the age well up at 80.
    for (auto* player : rig.processor->effect.allPlayers)
        EXPECT_FALSE (player->ageStage.tapeSaturation.active);
}

TEST (NoiseModule, BypassHandsBackTheInputWhileTheHostPlays)
{
    ProcessorHarness rig (rate, blockSize);
    rig.playHead.set (true);
    rig.set ("noiseBypassParam", 1.0f);
    EXPECT_EQ (rig.processor->getBypassParameter(), rig.processor->apvts.getParameter ("noiseBypassParam"));

    auto input = TestSignals::noise (2, 4 * blockSize, 0.3f);
    // A NaN must come back too: under bypass the input is handed over as it is, not cleaned.
    input.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    const auto output = run (rig, input);
    // Compares bytes, because a NaN is not equal to itself and would fail an ordinary comparison
    // even when it was passed on unchanged.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (std::memcmp (output.getReadPointer (ch) + i, input.getReadPointer (ch) + i, sizeof (float)), 0);
}

TEST (NoiseModule, BadInputGivesFiniteOutputAtAnyBlockSize)
{
    // The processor is prepared for blocks of 512, so 4096 is eight times what it was told to
    // expect, and 1 and 17 are far below it.
    for (const int size : { 1, 17, 512, 4096 })
    {
        SCOPED_TRACE (size);
        ProcessorHarness rig (44100.0, 512);
        rig.playHead.set (true);
        rig.set ("tab1_duck", 60.0f);
        rig.set ("tab1_follow", 60.0f);
        auto buffer = TestSignals::badInput (2, size);
        rig.process (buffer);
        EXPECT_TRUE (TestSignals::allFinite (buffer));
        // Finite is not enough: a filter or gain that ran away could still give huge numbers, and
        // this bound catches them.
        EXPECT_LT (TestSignals::peak (buffer), 1.0e4f);
    }
}

TEST (NoiseModule, AcceptsOnlyAnInputEqualToItsOutput)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, false);
}

// Host automation arrives on the audio thread between blocks; with it, transport starts and stops
// and odd block sizes, no block may allocate.
TEST (NoiseModule, ProcessingAllocatesNothingThroughAutomationStartsAndStops)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (rate, blockSize, channels, channels);
        rig.set ("tab1_age", 50.0f);
        rig.set ("tab1_duck", 40.0f);
        rig.set ("tab1_follow", 40.0f);
        rig.playHead.set (true);
        auto buffer = TestSignals::noise (channels, blockSize, 0.3f);
        // One block is processed before any counting begins.
        rig.process (buffer);

        const auto& parameters = rig.processor->getParameters();
        auto* bypass = rig.processor->getBypassParameter();
        juce::Random random (5);
        for (int block = 0; block < 200; ++block)
        {
            // The random moves are gathered before the counter starts, because the vector itself
            // allocates.
            std::vector<std::pair<juce::AudioProcessorParameter*, float>> moves;
            for (int k = 0; k < 3; ++k)
                moves.emplace_back (parameters[random.nextInt (parameters.size())], random.nextFloat());
            // Plays for 30 blocks of every 40 and stops for 10, so 200 blocks hold five stops. Ten
            // blocks outlast the 50 ms fade even with some short ones among them, so both the fade
            // and the silence after it are covered.
            rig.playHead.set (block % 40 < 30, 100.0 + block, block * 0.5);
            const auto size = block % 7 == 0 ? 17 : blockSize;

            AllocationCounter::Scope counter;
            // Bypass is left out of the automation, as it would take the noise processing out of
            // the blocks being counted.
            for (auto& [parameter, value] : moves)
                if (parameter != bypass)
                    parameter->setValueNotifyingHost (value);
            // Refers to the buffer's own memory, so making it allocates nothing. The result stays
            // in that buffer and is the next block's input, so one bad sample could carry on to
            // the check at the end.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, size);
            rig.process (view);
            ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
        }
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}
