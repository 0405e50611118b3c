/*
 * Plays looped noise recordings, made here or embedded, and compares the output with levels, fades
 * and loop positions worked out by hand. PlayerRig drives one LoopingAudioPlayer on a WAV built
 * for the test; NoiseSlot drives the noise module inside a main processor through its parameters.
 * Both tell the players whether the host plays before each block, and the players carry loop
 * position and stop fade from block to block, so the order of the runs within a test matters.
 * Loading is checked against a plain decoder written here, sample bit by sample bit.
 */
#include "core/ResourceTable.h"
#include "dsp/LoopingAudioPlayer.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
juce::MemoryBlock makeWav (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::MemoryBlock data;
    juce::WavAudioFormat wav;
    // The writer takes over the stream, which fills data. At 32 bits the WAV format stores floats,
    // so the samples come back without rounding.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::MemoryOutputStream (data, false), sampleRate,
                             (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    // Destroying the writer completes the header and flushes the stream, so it has to happen
    // before data is returned.
    writer.reset();
    return data;
}

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

// The floor of -200 dB replaces JUCE's default of -100, so silence stays distinct from a very
// quiet signal.
float decibels (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }

// One player loaded with a recording made for the test and played at unit level, no follow,
// no ducking and no age, so what it adds is the loop itself.
struct PlayerRig
{
    PlayerRig (const juce::AudioBuffer<float>& recording, double fileRate, double hostRate, int block = 512,
               int numChannels = 2, float targetDb = -18.0f)
        : wav (makeWav (recording, fileRate)), blockSize (block), channels (numChannels)
    {
        // The target has to be set before loading, because loading works out the gain from it.
        player.targetLevelDb = targetDb;
        player.loadFromBinaryData (wav.getData(), (int) wav.getSize());
        player.level = 100.0f;
        // Setting level alone is not relied on: applyAll passes the settings on before the player
        // is prepared.
        player.applyAll();
        prepare (hostRate);
    }

    void prepare (double hostRate)
    {
        player.prepare ({ hostRate, (juce::uint32) blockSize, (juce::uint32) channels });
    }

    // What the player adds to a silent (or given) block, the way the noise slot calls it.
    juce::AudioBuffer<float> run (int samples, bool hostPlaying, const juce::AudioBuffer<float>* input = nullptr)
    {
        juce::AudioBuffer<float> out (channels, samples);
        out.clear();
        // The modulo lets a mono input feed both channels of a stereo run.
        if (input != nullptr)
            for (int ch = 0; ch < channels; ++ch)
                out.copyFrom (ch, 0, *input, ch % input->getNumChannels(), 0, samples);

        // The last block is shorter when samples is no multiple of blockSize: 1000 samples at 512
        // run as 512 and 488.
        for (int start = 0; start < samples; start += blockSize)
        {
            const auto n = juce::jmin (blockSize, samples - start);
            player.setPlaying (hostPlaying);
            // An inactive player is not processed at all, so its loop position stands still while
            // the host is stopped.
            if (player.isActive())
            {
                juce::dsp::AudioBlock<float> block (out.getArrayOfWritePointers(), (size_t) channels, (size_t) start,
                                                    (size_t) n);
                player.process (juce::dsp::ProcessContextReplacing<float> (block));
            }
        }
        return out;
    }

    // Declared before the player, so it is destroyed after it: the player may read the recording
    // straight from this memory.
    juce::MemoryBlock wav;
    int blockSize, channels;
    LoopingAudioPlayer player;
};

// The noise slot of a prepared main processor, driven directly so that no other module colours
// what it adds.
struct NoiseSlot
{
    explicit NoiseSlot (double sampleRate = 48000.0, int block = 512, int numChannels = 2)
        : harness (sampleRate, block, numChannels, numChannels), noise (harness.processor->noiseChoice.dsp),
          channels (numChannels), blockSize (block)
    {
        // Both levels at full scale, so that a recording sounds at its target level unless a test
        // lowers them.
        set ("mainLevel", 1.0f);
        set ("tab1_level", 100.0f);
    }

    void set (const juce::String& id, float value) { harness.set (id, value); }

    void select (int category, int type)
    {
        set ("paramTab1Choices", (float) category);
        // Each category has its own type parameter. The host-side setter expects 0 to 1, so the
        // type index is converted first.
        if (auto* typeParameter = noise.typeParameters[(size_t) category])
            typeParameter->setValueNotifyingHost (typeParameter->convertTo0to1 ((float) type));
    }

    void prepare (double sampleRate, int newBlockSize)
    {
        // run() cuts its output by this value, so it must match the block size the processor is
        // prepared for.
        blockSize = newBlockSize;
        harness.configure (sampleRate, newBlockSize, channels, channels);
    }

    void processBlock (juce::AudioBuffer<float>& buffer, bool hostPlaying)
    {
        // All players hear about the host, not just the selected one, so one selected later
        // already knows that the host has stopped.
        for (auto* player : noise.allPlayers)
            player->setPlaying (hostPlaying);
        juce::dsp::AudioBlock<float> block (buffer);
        noise.process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    juce::AudioBuffer<float> run (int samples, bool hostPlaying)
    {
        juce::AudioBuffer<float> out (channels, samples);
        out.clear();
        for (int start = 0; start < samples; start += blockSize)
        {
            // The view shares the memory of out, so processing it writes the result in place.
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), channels, start,
                                           juce::jmin (blockSize, samples - start));
            processBlock (view, hostPlaying);
        }
        return out;
    }

    // Declared first because noise refers to a part of the processor it owns.
    ProcessorHarness harness;
    NoiseProcessor& noise;
    int channels, blockSize;
};
} // namespace

TEST (NoisePlayer, LoadingNormalisesToTheTargetLevel)
{
    // A sine's RMS is its amplitude over the square root of 2, so this one has an RMS of 0.125,
    // about -18 dB.
    const auto sine = TestSignals::sine (2, 48000, 441.0, 48000.0, 0.125f * std::sqrt (2.0f));
    const auto noise = TestSignals::noise (2, 48000, 0.5f);
    const struct
    {
        const char* what;
        // Refers to the signals above without copying, which also lets the last check tell by
        // address which one it has.
        const juce::AudioBuffer<float>& recording;
        float targetDb, expectedRmsDb;
        float expectedPeak; // negative: not checked
    } cases[] {
        { "at its target already: unchanged", sine, decibels (0.125f), decibels (0.125f), -1.0f },
        { "to a lower level", noise, -30.0f, -30.0f, -1.0f },
        { "at -100 dB or below: silence", noise, -100.0f, -200.0f, 0.0f },
        { "too loud for its peaks: peak at full scale", noise, 0.0f, decibels (1.0f / std::sqrt (3.0f)), 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PlayerRig rig (c.recording, 48000.0, 48000.0, 512, 2, c.targetDb);
        ASSERT_TRUE (rig.player.loaded);
        const auto loop = rig.player.copyRecording();
        const auto n = loop.getNumSamples();
        // The root of the mean of both channels' squares: the level is measured over the channels
        // together, not one by one.
        const auto rms = std::hypot (loop.getRMSLevel (0, 0, n), loop.getRMSLevel (1, 0, n)) / std::sqrt (2.0f);
        EXPECT_NEAR (decibels (rms), c.expectedRmsDb, 0.05f);
        if (c.expectedPeak >= 0.0f)
        {
            EXPECT_NEAR (TestSignals::peak (loop), c.expectedPeak, 1e-5f);
        }
        // Picks out the sine case, where the gain is 1 and the samples themselves must come back.
        if (std::abs (c.targetDb - c.expectedRmsDb) < 0.001f && c.expectedPeak < 0.0f && &c.recording == &sine)
        {
            EXPECT_LT (TestSignals::maxDifference (loop, sine), 1e-5f);
        }
    }
}

namespace
{
// The loop as the player once kept it: the file decoded into floats, scaled to the target level
// over its whole length, then down to a peak of 1 if it was louder.
juce::AudioBuffer<float> decodedAndNormalised (const void* data, int size, float targetDb)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false)));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> loop ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&loop, 0, loop.getNumSamples(), 0, true, true);

    // Summed in double, as a long recording would lose small squares in a float. The sequence of
    // steps and their number types matter here, since sameBits compares the outcome bit by bit.
    double sum = 0.0;
    for (int ch = 0; ch < loop.getNumChannels(); ++ch)
        for (int i = 0; i < loop.getNumSamples(); ++i)
            sum += (double) loop.getSample (ch, i) * (double) loop.getSample (ch, i);
    const auto rms = (float) std::sqrt (sum / ((double) loop.getNumChannels() * loop.getNumSamples()));
    // A target of -100 dB or less means silence, not a tiny gain: -120 gives 0, while -18 gives
    // about 0.126.
    const auto gain = targetDb > -100.0f ? std::pow (10.0f, 0.05f * targetDb) : 0.0f;
    // A silent recording has no level to scale from; skipping it avoids a division by zero.
    if (rms > 0.0f)
        loop.applyGain (gain / rms);
    float peak = 0.0f;
    for (int ch = 0; ch < loop.getNumChannels(); ++ch)
        peak = juce::jmax (peak, loop.getMagnitude (ch, 0, loop.getNumSamples()));
    // The limit comes after the scaling and works on both channels at once, so their balance is
    // kept.
    if (peak > 1.0f)
        loop.applyGain (1.0f / peak);
    return loop;
}

// Bit for bit: a loop read another way must play exactly as before.
::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& expected, const LoopingAudioPlayer& player)
{
    // The shape is compared first, so the loop below reads within both recordings.
    if (expected.getNumChannels() != player.getRecordingChannels() || expected.getNumSamples() != player.getRecordingLength())
        return ::testing::AssertionFailure() << "shape " << player.getRecordingChannels() << " x "
                                             << player.getRecordingLength() << ", expected " << expected.getNumChannels()
                                             << " x " << expected.getNumSamples();
    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            const auto want = expected.getSample (ch, i), got = player.getRecordingSample (ch, i);
            // Compares bytes because == would take 0 and -0 for equal.
            if (std::memcmp (&want, &got, sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << ": " << got << " instead of " << want;
        }
    return ::testing::AssertionSuccess();
}

// Like makeWav, but for a chosen format and bit depth at a fixed 44.1 kHz.
juce::MemoryBlock makeRecording (juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, int bits)
{
    juce::MemoryBlock data;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
        new juce::MemoryOutputStream (data, false), 44100.0, (unsigned int) audio.getNumChannels(), bits, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    writer.reset();
    return data;
}
} // namespace

// Every embedded recording is played from the product's own data, with no copy per instance,
// and sounds exactly as the decoded copy each instance used to keep.
TEST (NoisePlayer, EmbeddedRecordingsPlayInPlaceExactlyAsTheirDecodedCopies)
{
    NoiseSlot slot;
    int checked = 0;
    for (auto* player : slot.noise.allPlayers)
    {
        // Players without a recording are passed over here; the count at the end makes sure that
        // these are not too many.
        if (! player->loaded)
            continue;
        SCOPED_TRACE (checked);
        int size = 0;
        // The player knows where its data starts but not how long it is. The table entry at the
        // same address supplies the length, which the call leaves in size.
        for (int i = 0; i < ResourceTable::count(); ++i)
            if (ResourceTable::getNamedResource (ResourceTable::nameAt (i), size) == player->sourceData)
                break;
        ASSERT_GT (size, 0);
        EXPECT_TRUE (sameBits (decodedAndNormalised (player->sourceData, size, player->targetLevelDb), *player));
        EXPECT_EQ (player->getRecordingStorageBytes(), 0u);
        ++checked;
    }
    // Eight categories of three types each.
    EXPECT_EQ (checked, 24);
}

// Formats it can read in place and formats it must decode give what decoding gave, at every
// level case of the normalisation (raised, lowered with the peak limit, silenced).
TEST (NoisePlayer, EveryFormatPlaysAsItsDecodedCopy)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    auto stereo = TestSignals::noise (2, 3001, 0.7f, 11);
    // The lowest value an integer format can hold, so the end of the number range is covered as
    // well.
    stereo.setSample (1, 17, -1.0f);
    const struct
    {
        const char* what;
        juce::AudioFormat& format;
        int bits, channels;
        bool readInPlace;
    } cases[] {
        { "16-bit WAV", wav, 16, 2, true },  { "24-bit WAV", wav, 24, 2, true }, { "mono 24-bit WAV", wav, 24, 1, true },
        { "32-bit float WAV", wav, 32, 2, true }, { "8-bit WAV", wav, 8, 2, false },  { "24-bit AIFF", aiff, 24, 2, false },
    };
    // 6 dB asks for an RMS of about 2 and so runs into the peak limit; -120 dB lies under the -100
    // dB floor and gives zeros.
    for (const auto& c : cases)
        for (const float targetDb : { -18.0f, 6.0f, -120.0f })
        {
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (targetDb) + " dB");
            juce::AudioBuffer<float> audio (c.channels, stereo.getNumSamples());
            // The mono case takes the first channel only.
            for (int ch = 0; ch < c.channels; ++ch)
                audio.copyFrom (ch, 0, stereo, ch, 0, stereo.getNumSamples());
            const auto data = makeRecording (c.format, audio, c.bits);

            LoopingAudioPlayer player;
            player.targetLevelDb = targetDb;
            player.loadFromBinaryData (data.getData(), (int) data.getSize());
            ASSERT_TRUE (player.loaded);
            EXPECT_TRUE (sameBits (decodedAndNormalised (data.getData(), (int) data.getSize(), targetDb), player));
            // No stored bytes means that the samples are read from the file's data. 8-bit WAV and
            // the big-endian AIFF need a decoded copy.
            EXPECT_EQ (player.getRecordingStorageBytes() == 0, c.readInPlace);
        }
}

// A recording that cannot play must leave the player silent, and never stall the audio thread.
TEST (NoisePlayer, RecordingsThatCannotPlayLeaveThePlayerUnloaded)
{
    // A well-formed file whose length is zero: it opens, but there is nothing to loop.
    const auto empty = makeWav (juce::AudioBuffer<float> (2, 0), 48000.0);
    // Begins like a WAV file but has no usable format or data chunk.
    const char garbage[] = "RIFF\x10\0\0\0WAVEjunkjunkjunk";
    const struct
    {
        const char* what;
        const void* data;
        int size;
    } cases[] {
        { "null data", nullptr, 100 },
        { "no bytes", garbage, 0 },
        { "not a recording", garbage, (int) sizeof (garbage) },
        { "a recording without samples", empty.getData(), (int) empty.getSize() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoopingAudioPlayer player;
        player.loadFromBinaryData (c.data, c.size);
        EXPECT_FALSE (player.loaded);

        // Full level and a playing host, so that the silence can come only from the missing
        // recording.
        player.level = 100.0f;
        player.applyAll();
        player.prepare ({ 48000.0, 256, 2 });
        player.setPlaying (true);
        auto buffer = TestSignals::noise (2, 256, 0.25f);
        const auto input = buffer;
        juce::dsp::AudioBlock<float> block (buffer);
        player.process (juce::dsp::ProcessContextReplacing<float> (block));
        EXPECT_LT (TestSignals::maxDifference (buffer, input), 1e-3f);
    }
}

TEST (NoisePlayer, PlaybackFollowsTheHostRate)
{
    // A constant loop shows any sample that the resampling leaves empty.
    PlayerRig rig (constant (1, 4800, 0.125f), 48000.0, 48000.0);
    auto& player = rig.player;

    EXPECT_EQ (player.getPlaybackLength(), 4800);
    rig.run (1000, true);
    EXPECT_EQ (player.readPosition, 1000);
    rig.prepare (48000.0);
    EXPECT_EQ (player.readPosition, 1000) << "the same rate keeps the loop where it stood";

    // Twice the rate gives twice the playback length, 9600 for 4800, and the loop starts over
    // because the old position belongs to the other length.
    rig.prepare (96000.0);
    ASSERT_EQ (player.getPlaybackLength(), 9600);
    EXPECT_EQ (player.readPosition, 0);
    const auto level = player.getRecordingSample (0, 0);
    std::vector<float> doubled (9600);
    // Reads the resampled loop directly, without gain or fades, so an unfilled last sample would
    // stand out against the constant.
    player.readPlayback (0, 0, 9600, doubled.data());
    for (int i = 0; i < (int) doubled.size(); ++i)
        ASSERT_FLOAT_EQ (doubled[(size_t) i], level) << "sample " << i << " would click at every pass";

    // Played past the end of the shorter loop, then prepared back at the recording's own rate.
    rig.run (7000, true);
    // Position 7000 fits the loop of 9600 but not the one of 4800, so preparing has to bring it
    // back into range.
    rig.prepare (48000.0);
    EXPECT_GE (player.readPosition, 0);
    EXPECT_LT (player.readPosition, player.getPlaybackLength());
    // 6000 samples pass the end of the 4800 sample loop at least once, so the seam is part of the
    // measured level.
    const auto out = rig.run (6000, true);
    EXPECT_TRUE (TestSignals::allFinite (out));
    EXPECT_NEAR (out.getRMSLevel (0, 0, 6000), level, 0.02f * level);
}

TEST (NoisePlayer, LaterPassesRestartAtTheLoopStart)
{
    const struct
    {
        int length;
        int expectedLoopStart;
    } cases[] {
        { 1000, 250 },   // shorter than 200 ms: a quarter of the loop
        { 48000, 2400 }, // otherwise 50 ms
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        PlayerRig rig (TestSignals::noise (2, c.length), 48000.0, 48000.0);
        // At 48 kHz 200 ms are 9600 samples. 1000 is below that, so 1000 / 4 = 250; 48000 is above
        // it, so 50 ms = 2400.
        EXPECT_EQ (rig.player.getLoopStart(), c.expectedLoopStart);
        rig.run (c.length + 100, true);
        // The first pass starts at 0 and plays the whole recording; the 100 samples beyond it
        // continue from the loop start.
        EXPECT_EQ (rig.player.readPosition, c.expectedLoopStart + 100);
    }
}

TEST (NoisePlayer, HostStopFadesOutWithin50msAndStartResumesAtFullLevel)
{
    PlayerRig rig (constant (2, 48000, 0.125f), 48000.0, 48000.0, 512);
    auto& player = rig.player;
    const auto full = player.getRecordingSample (0, 0);

    rig.run (2048, true);
    const auto positionAtStop = player.readPosition;
    // Eight blocks, of which the first five carry the fade: 2400 samples end inside the fifth
    // block, samples 2048 to 2559.
    const auto fade = rig.run (4096, false);

    // At each block's end the gain is the square of the time left of the 50 ms (2400 samples);
    // within a block it moves in a straight line from one block end to the next, and the block
    // in which the 50 ms run out ends in silence.
    auto blockEndGain = [] (int samplesSinceStop)
    {
        // One block after the stop 1888 of 2400 samples are left, so the gain is 0.787 squared,
        // about 0.619. Past the end it stays at 0.
        const auto left = juce::jmax (0, 2400 - samplesSinceStop) / 2400.0f;
        return left * left;
    };
    for (const int i : { 0, 256, 511, 512, 700, 1024, 1300, 2048, 2304, 2500, 2559 })
    {
        // Integer division finds the first sample of the block: 700 / 512 * 512 = 512.
        const auto start = i / 512 * 512;
        const auto from = blockEndGain (start), to = blockEndGain (start + 512);
        // Sample 256 lies halfway through the first block, so its gain is halfway from 1 to 0.619,
        // about 0.81.
        EXPECT_NEAR (fade.getSample (0, i), full * (from + (float) (i - start) * (to - from) / 512.0f), 1.0e-4f * full) << i;
    }
    for (int i = 2560; i < 4096; ++i)
        ASSERT_EQ (fade.getSample (0, i), 0.0f) << "still sounding " << i << " samples after the stop";
    EXPECT_FALSE (player.isActive());
    EXPECT_EQ (player.readPosition, positionAtStop + 2560) << "only the blocks of the fade advanced the loop";

    const auto restart = rig.run (512, true);
    // There is no fade-in: the first sample after the restart is back at the full level.
    EXPECT_NEAR (restart.getSample (0, 0), full, 0.02f * full);
    EXPECT_EQ (player.readPosition, positionAtStop + 2560 + 512);
}

TEST (NoisePlayer, FollowOpensTheNoiseOnlyWhenTheInputSounds)
{
    PlayerRig rig (constant (2, 48000, 0.125f), 48000.0, 48000.0, 512);
    auto& player = rig.player;
    const auto full = player.getRecordingSample (0, 0);
    player.follow = 100.0f;
    // The changed setting reaches the player through applyAll, as in the rig's constructor.
    player.applyAll();

    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    const auto quiet = rig.run (4800, true, &silence);
    // Exactly zero, not just quiet. The first 2400 samples are left out of this check.
    EXPECT_EQ (quiet.getMagnitude (0, 2400, 2400), 0.0f);

    // One loud click: the noise opens at once, holds 50 ms and then dies away.
    auto click = silence;
    click.setSample (0, 0, 0.5f);
    click.setSample (1, 0, 0.5f);
    const auto opened = rig.run (4800, true, &click);
    // Checked from sample 100, as out also contains the click itself at sample 0.
    EXPECT_NEAR (opened.getSample (0, 100), full, 0.02f * full);
    // 2000 is still within the hold of 2400 samples; the last sample, 4799, is well into the
    // decay.
    EXPECT_NEAR (opened.getSample (0, 2000), full, 0.02f * full);
    EXPECT_LT (opened.getSample (0, 4799), 0.8f * full);
}

TEST (NoisePlayer, DuckPullsTheNoiseDownWhileTheInputIsLoud)
{
    // The noise alone, in dB, with the ducker keyed by a sine of the given amplitude.
    const auto noiseUnder = [] (float duck, float mainLevel, float inputAmplitude)
    {
        const auto input = TestSignals::sine (2, 9600, 220.0, 48000.0, inputAmplitude);
        PlayerRig rig (TestSignals::noise (2, 48000, 0.5f), 48000.0, 48000.0, 512);
        rig.player.duck = duck;
        rig.player.masterLevel = mainLevel;
        rig.player.applyAll();
        // The output holds input and noise together; subtracting the input leaves the noise.
        auto out = rig.run (9600, true, &input);
        for (int ch = 0; ch < 2; ++ch)
            out.addFrom (ch, 0, input, ch, 0, 9600, -1.0f);
        // The first 4800 samples, 100 ms, are skipped so that the ducker has settled.
        return decibels (TestSignals::rms (out, 0, 4800));
    };

    const struct
    {
        float duck, mainLevel, expectedDb;
    } cases[] {
        { 100.0f, 1.0f, -30.0f },
        { 50.0f, 1.0f, -15.0f },
        { 100.0f, 0.5f, -30.0f * 0.25f }, // the master level scales the depth twice
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "duck " << c.duck << ", master " << c.mainLevel);
        // Against the same ducker under a quiet input, so only the gain reduction differs.
        EXPECT_NEAR (noiseUnder (c.duck, c.mainLevel, 0.5f) - noiseUnder (c.duck, c.mainLevel, 0.001f), c.expectedDb, 1.5f);
    }

    // Without duck the loud input leaves the noise alone.
    EXPECT_NEAR (noiseUnder (0.0f, 1.0f, 0.5f), noiseUnder (0.0f, 1.0f, 0.001f), 0.1f);
}

TEST (NoiseSlot, CategoryAndTypeSelectTheirRecording)
{
    // Rows are categories and columns are types; the target levels below use the same indices.
    const char* const recordings[8][3] {
        { "vinyl_crackle_1_wav", "vinyl_crackle_2_wav", "vinyl_crackle_3_wav" },
        { "Tape_Hiss_1_wav", "cassette_tape_1_noise_wav", "cassette_tape_7_noise_wav" },
        { "VHS_Noise_wav", "VHS_2_wav", "VHS_4_wav" },
        { "Gramophone1_wav", "Gramophone2_wav", "Gramophone3_wav" },
        { "Radio1_wav", "Radio2_wav", "FM_Radio_Static_wav" },
        { "Film_projector_1_wav", "Film_Projector_Noise_2_wav", "Film_projector_3_wav" },
        { "whitenoise_wav", "pink_noise_wav", "Brown_Noise_wav" },
        { "Light_Rain_Audio_wav", "Heavy_Rain_Audio_wav", "Thunderstorm_audio_wav" },
    };
    const float targets[8][3] { { -8, -18, -28 },   { -28, -22, -20 }, { -10, -10, -10 }, { -12, -12, -12 },
                                { -18, -18, -18 }, { -18, -18, -18 }, { -18, -18, 0 },   { -14, -14, -14 } };

    NoiseSlot slot;
    auto& noise = slot.noise;
    // Asked before the loop below changes the selection.
    EXPECT_EQ (noise.selectedPlayer(), &noise.vinylPlayers[2]) << "the default is the third vinyl";

    for (int category = 0; category < 8; ++category)
        for (int type = 0; type < 3; ++type)
        {
            SCOPED_TRACE (recordings[category][type]);
            slot.select (category, type);
            const auto* player = noise.selectedPlayer();
            ASSERT_NE (player, nullptr);
            int size = 0;
            const auto* data = ResourceTable::getNamedResource (recordings[category][type], size);
            ASSERT_NE (data, nullptr);
            // Comparing addresses shows that the player reads the embedded data itself and that it
            // is the right recording.
            EXPECT_EQ (player->sourceData, data);
            EXPECT_TRUE (player->loaded);
            EXPECT_EQ (player->targetLevelDb, targets[category][type]);
        }

    for (const auto& player : noise.roomPlayers)
        EXPECT_FALSE (player.loaded);
}

TEST (NoiseSlot, WhiteNoisePlaysAtItsTargetTimesLevelSquared)
{
    // Level and master level each act squared, hence 40 rather than 20 times the logarithm: half
    // level takes 12 dB, from -18 to -30.
    const struct
    {
        float level, mainLevel;
        int channels;
        float expectedDb;
    } cases[] {
        { 100.0f, 1.0f, 2, -18.0f },
        { 50.0f, 1.0f, 2, -18.0f + 40.0f * std::log10 (0.5f) },
        { 100.0f, 0.5f, 2, -18.0f + 40.0f * std::log10 (0.5f) },
        { 22.0f, 0.7f, 2, -18.0f + 40.0f * std::log10 (0.22f * 0.7f) },
        { 100.0f, 1.0f, 1, -18.0f + 6.0f }, // mono carries both sides
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << c.level << ", master " << c.mainLevel << ", channels " << c.channels);
        // The recording's own rate: no interpolation softens the noise.
        NoiseSlot slot (44100.0, 512, c.channels);
        slot.select (6, 0);
        slot.set ("tab1_level", c.level);
        slot.set ("mainLevel", c.mainLevel);
        const auto out = slot.run (44100, true);
        // The first 4410 samples, a tenth of a second, are left out of the measurement.
        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_NEAR (decibels (TestSignals::rms (out, ch, 4410)), c.expectedDb, 0.3f);
    }
}

TEST (NoiseSlot, StoppedHostOrBypassLeavesTheBlockUntouched)
{
    NoiseSlot slot;
    auto input = TestSignals::noise (2, 512, 0.3f);

    auto buffer = input;
    // More than one block, so that a fade starting by mistake would have time to show.
    for (int i = 0; i < 8; ++i)
        slot.processBlock (buffer, false);
    EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f) << "nothing plays before the host does";

    slot.set ("noiseBypassParam", 1.0f);
    // Read before the bypassed block, so that any movement of the loop can be seen.
    const auto position = slot.noise.vinylPlayers[2].readPosition;
    buffer = input;
    slot.processBlock (buffer, true);
    EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);
    EXPECT_EQ (slot.noise.vinylPlayers[2].readPosition, position) << "a bypassed slot holds its loop";

    slot.set ("noiseBypassParam", 0.0f);
    // The buffer still equals the input here, so a difference proves that the noise is back.
    slot.processBlock (buffer, true);
    EXPECT_GT (TestSignals::maxDifference (buffer, input), 0.0f);
}

// After the host stops, only the selected player fades: one picked during the stop plays its
// own fade once, and the next start cancels every fade.
TEST (NoiseSlot, SelectionDuringTheStopPlaysThatPlayersOwnFade)
{
    NoiseSlot slot;
    slot.select (6, 0);
    slot.run (4096, true);
    // Uses up 1024 of the 2400 samples of the white noise's fade.
    slot.run (1024, false);
    const auto& white = slot.noise.noisePlayers[0];
    const auto& pink = slot.noise.noisePlayers[1];
    EXPECT_TRUE (white.isActive());
    // The pink player heard of the stop as well, but it has not been processed since, so its whole
    // fade is still ahead.
    EXPECT_TRUE (pink.isActive());

    slot.select (6, 1);
    // Longer than a whole fade, so the pink noise both starts and finishes here.
    const auto fade = slot.run (4096, false);
    EXPECT_GT (TestSignals::rms (fade, 0, 0, 512), 0.0f);
    EXPECT_EQ (fade.getMagnitude (0, 2560, 4096 - 2560), 0.0f) << "silent from the end of the block in which 50 ms run out";
    EXPECT_TRUE (white.isActive()) << "the deselected player keeps its remaining fade";

    slot.run (512, true);
    // One playing block is enough, because each player is told about the host, selected or not.
    EXPECT_FALSE (white.stopping);
    EXPECT_FALSE (pink.stopping);
}

TEST (NoiseSlot, PreparingAtAnotherRateAfterPlayingKeepsEveryLoopInRange)
{
    // Starts at a high rate, where the loops are longest, so that most of the later rates shorten
    // them.
    NoiseSlot slot (96000.0, 512);
    slot.set ("tab1_duck", 40.0f);

    // The selected loop played a while, every other one left near the end of its 96 kHz form,
    // which lies beyond the end of its form at the recording's own rate.
    slot.run (96000, true);
    // The last valid index at 96 kHz: for a loop twice as long as at 48 kHz it points far past the
    // shorter one.
    for (auto* player : slot.noise.allPlayers)
        if (player->loaded && player != slot.noise.selectedPlayer())
            player->readPosition = player->getPlaybackLength() - 1;

    // Steps down three times and then up to the highest rate, without a new slot, so each change
    // starts from the positions the last one left.
    for (const auto rate : { 48000.0, 44100.0, 22050.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        slot.prepare (rate, 512);
        for (auto* player : slot.noise.allPlayers)
            if (player->loaded)
            {
                EXPECT_GE (player->readPosition, 0);
                EXPECT_LT (player->readPosition, player->getPlaybackLength());
            }

        // Each recording is also played at the new rate, since a position in range does not yet
        // show that sound comes out.
        for (int category = 0; category < 8; ++category)
            for (int type = 0; type < 3; ++type)
            {
                slot.select (category, type);
                const auto out = slot.run (2048, true);
                ASSERT_TRUE (TestSignals::allFinite (out));
                EXPECT_GT (TestSignals::peak (out), 0.0f);
            }
    }
}

TEST (NoiseSlot, OutputStaysFiniteAndBoundedForAnyRateBlockAndInput)
{
    for (const auto channels : { 1, 2 })
        for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels at " << rate);
            NoiseSlot slot (rate, 4096, channels);
            slot.select (6, 2); // brown noise: the loudest bed, peaks at full scale
            slot.set ("tab1_follow", 60.0f);
            slot.set ("tab1_duck", 60.0f);
            slot.set ("tab1_age", 100.0f);

            // A block without samples comes first, before any other processing has happened.
            juce::AudioBuffer<float> empty (channels, 0);
            slot.processBlock (empty, true);

            // Not a number, a huge value and an infinity, at different places; in mono they share
            // one channel.
            auto bad = TestSignals::noise (channels, 64, 0.5f);
            bad.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
            bad.setSample (0, 9, 1.0e30f);
            bad.setSample (channels - 1, 20, -std::numeric_limits<float>::infinity());
            // This block's output is not checked. It is here for what it could leave behind in the
            // followers that listen to the input.
            slot.processBlock (bad, true);

            // A single sample, an odd length and the largest prepared block, twice in a row; each
            // must be finite again after the bad input.
            for (const auto size : { 1, 17, 4096, 4096 })
            {
                auto buffer = TestSignals::noise (channels, size, 0.5f, size);
                const auto input = buffer;
                slot.processBlock (buffer, true);
                ASSERT_TRUE (TestSignals::allFinite (buffer)) << size;
                // Bounds what the slot adds, not the output as a whole.
                EXPECT_LE (TestSignals::maxDifference (buffer, input), 4.0f) << size;
            }
        }
}

TEST (NoiseSlot, ProcessesWithoutAllocating)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const auto channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        NoiseSlot slot (48000.0, 512, channels);
        auto& apvts = slot.harness.processor->apvts;

        // Looked up before counting: host automation arrives by parameter, not by name.
        std::vector<juce::RangedAudioParameter*> moving;
        for (const auto* id : { "paramTab1Choices", "tab1_level", "tab1_follow", "tab1_duck", "tab1_age", "mainLevel" })
            moving.push_back (apvts.getParameter (id));
        // The type parameters are moved too, so the selected recording changes during the run.
        for (auto* type : slot.noise.typeParameters)
            moving.push_back (type);

        // A fixed seed keeps the sequence of changes the same in each run.
        juce::Random random (7);
        const auto input = TestSignals::noise (channels, 512, 0.4f);
        auto buffer = input;

        for (int block = 0; block < 400; ++block)
        {
            // Plays 45 blocks and stops for 15, more than the 2400 samples a fade lasts, so fades,
            // silence and restarts all occur.
            const bool playing = block % 60 < 45;
            // Restores the input within the existing memory, and before the counter starts.
            buffer.makeCopyOf (input, true);
            // Every ninth block is a short one, as hosts may send fewer samples than they
            // announced.
            const auto size = block % 9 == 0 ? 17 : 512;
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, size);

            // Counts from here to the end of the loop body, so parameter changes and processing
            // are both covered.
            AllocationCounter::Scope counter;
            // Two random parameters get new values per block; the same one may come up twice.
            for (int k = 0; k < 2; ++k)
                moving[(size_t) random.nextInt ((int) moving.size())]->setValueNotifyingHost (random.nextFloat());
            slot.processBlock (view, playing);
            ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
        }
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}
