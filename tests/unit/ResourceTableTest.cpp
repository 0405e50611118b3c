/*
 * Checks the embedded resource table from both ends: a hand-written list of recordings is looked
 * up by name and decoded as WAV, and the table's own index is walked and fed back into the same
 * lookups. The remaining tests pin down what the two lookups do with names that are not in the
 * table, where they differ because one goes by hash and the other by text. The tests share no
 * mutable state, so they can run in any order.
 */
#include "core/ResourceTable.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>

namespace
{
// One expected row: `name` is the lookup key, `file` the original filename with its spaces and
// dot, and the rest is what the decoded WAV header must report.
struct RecordingFormat
{
    const char* name;
    const char* file;
    int channels;
    double sampleRate;
    int bits;
};

// Every recording the code reads, with the format its reader relies on.
const RecordingFormat recordings[] {
    { "vinyl_crackle_1_wav", "vinyl_crackle_1.wav", 2, 48000, 16 },
    { "vinyl_crackle_2_wav", "vinyl_crackle_2.wav", 2, 48000, 24 },
    { "vinyl_crackle_3_wav", "vinyl_crackle_3.wav", 2, 48000, 24 },
    { "Tape_Hiss_1_wav", "Tape Hiss 1.wav", 2, 48000, 24 },
    { "cassette_tape_1_noise_wav", "cassette tape_1_noise.wav", 1, 44100, 24 },
    { "cassette_tape_7_noise_wav", "cassette tape_7_noise.wav", 1, 44100, 24 },
    { "VHS_Noise_wav", "VHS_Noise.wav", 1, 48000, 24 },
    { "VHS_2_wav", "VHS_2.wav", 2, 96000, 16 },
    { "VHS_4_wav", "VHS_4.wav", 2, 48000, 24 },
    { "Gramophone1_wav", "Gramophone1.wav", 2, 48000, 24 },
    { "Gramophone2_wav", "Gramophone2.wav", 2, 48000, 24 },
    { "Gramophone3_wav", "Gramophone3.wav", 2, 48000, 24 },
    { "Radio1_wav", "Radio1.wav", 2, 44100, 16 },
    { "Radio2_wav", "Radio2.wav", 2, 44100, 16 },
    { "FM_Radio_Static_wav", "FM_Radio_Static.wav", 1, 48000, 24 },
    { "Film_projector_1_wav", "Film_projector_1.wav", 2, 44100, 16 },
    { "Film_Projector_Noise_2_wav", "Film_Projector_Noise_2.wav", 2, 48000, 24 },
    { "Film_projector_3_wav", "Film_projector_3.wav", 2, 44100, 16 },
    { "whitenoise_wav", "whitenoise.wav", 1, 44100, 16 },
    { "pink_noise_wav", "pink_noise.wav", 1, 44100, 16 },
    { "Brown_Noise_wav", "Brown_Noise.wav", 2, 44100, 16 },
    { "Light_Rain_Audio_wav", "Light_Rain_Audio.wav", 2, 48000, 16 },
    { "Heavy_Rain_Audio_wav", "Heavy_Rain_Audio.wav", 2, 48000, 16 },
    { "Thunderstorm_audio_wav", "Thunderstorm_audio.wav", 2, 48000, 16 },
    { "Spring_IR_Short_wav", "Spring_IR_Short.wav", 2, 48000, 24 },
    { "Room_IR_wav", "Room_IR.wav", 2, 48000, 24 },
    { "hall_chamber_stereo_wav", "hall_chamber_stereo.wav", 2, 48000, 24 },
    { "drum_chamber_tiled_bathroom_wav", "drum_chamber_tiled_bathroom.wav", 2, 48000, 24 },
    { "Plate_IR_3sec_wav", "Plate_IR_3sec.wav", 2, 48000, 24 },
};

juce::uint32 littleEndian32 (const char* bytes)
{
    // Reads four bytes with the lowest first whatever the host's byte order, so 24 08 00 00 in hex
    // gives 2084. The caller must guarantee four readable bytes.
    return juce::ByteOrder::littleEndianInt (bytes);
}
} // namespace

TEST (ResourceTable, EveryRecordingDecodesInTheFormatItsReaderExpects)
{
    // Without this check an empty table would show up only as a null pointer for the first
    // recording.
    ASSERT_GT (ResourceTable::count(), 0) << "the product was built without its resources";
    juce::WavAudioFormat wav;

    for (const auto& r : recordings)
    {
        SCOPED_TRACE (r.name);
        // Starts at a value no resource can have, so a lookup that leaves the size unwritten fails
        // the length check below.
        int size = -1;
        const auto* data = ResourceTable::getNamedResource (r.name, size);
        ASSERT_NE (data, nullptr);

        // The size is the whole file (a RIFF file states its own length less 8 bytes), and two
        // zero bytes follow it so that text resources read as terminated strings.
        ASSERT_GT (size, 44);
        // The tag has no terminator, hence a compare of exactly four bytes; the length check above
        // keeps this and the next read inside the data.
        EXPECT_EQ (std::memcmp (data, "RIFF", 4), 0);
        // A file of 1000 bytes states 992 here.
        EXPECT_EQ ((int) littleEndian32 (data + 4) + 8, size);
        EXPECT_EQ (data[size], 0);
        EXPECT_EQ (data[size + 1], 0);

        EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename (r.name), r.file);

        // The stream reads the resource in place rather than copying it. The reader takes
        // ownership of the stream, and the final `true` deletes it if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, r.channels);
        // Exact comparison works because these whole-number rates are represented exactly as
        // doubles.
        EXPECT_EQ (reader->sampleRate, r.sampleRate);
        EXPECT_EQ ((int) reader->bitsPerSample, r.bits);
        EXPECT_FALSE (reader->usesFloatingPointData);
        EXPECT_GT (reader->lengthInSamples, 0);
    }
}

TEST (ResourceTable, ListsAgreeWithTheLookups)
{
    // With an empty table this loop does nothing, and the test then requires index 0 to give null.
    for (int i = 0; i < ResourceTable::count(); ++i)
    {
        const auto* name = ResourceTable::nameAt (i);
        ASSERT_NE (name, nullptr);
        SCOPED_TRACE (name);
        int size = 0;
        EXPECT_NE (ResourceTable::getNamedResource (name, size), nullptr);
        // Ties the two indexed lists together: entry i of each must describe the same resource.
        EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename (name), ResourceTable::originalFilenameAt (i));
    }
    EXPECT_EQ (ResourceTable::nameAt (ResourceTable::count()), nullptr);
    EXPECT_EQ (ResourceTable::nameAt (-1), nullptr);
}

TEST (ResourceTable, NamesThatAreNoResourceFindNothing)
{
    // Near misses of one real key: suffix missing, wrong case, a dot for the underscore, and a
    // trailing space.
    const char* const misses[] { nullptr, "", "Room_IR", "room_ir_wav", "ROOM_IR_WAV", "Room_IR.wav", "Room_IR_wav " };
    for (const auto* name : misses)
    {
        SCOPED_TRACE (name == nullptr ? "(null)" : name);
        // A nonzero start proves that a miss writes 0 itself.
        int size = 1234;
        EXPECT_EQ (ResourceTable::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename (name), nullptr);
    }
}

TEST (ResourceTable, OriginalFilenameLookupIsExactAndCaseSensitive)
{
    // The key has underscores where the filename has spaces or a dot, so the filename cannot be
    // rebuilt from the key and has to be stored.
    EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename ("cassette_tape_1_noise_wav"), "cassette tape_1_noise.wav");
    EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename ("Tape_Hiss_1_wav"), "Tape Hiss 1.wav");
    EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename ("Cassette_tape_1_noise_wav"), nullptr);
    EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename ("tape_Hiss_1_wav"), nullptr);
}

// The data lookup compares only a 31-based hash of the name's bytes, taken as signed chars: a
// different string with the same hash finds the same resource, while the file-name lookup,
// which compares text, does not.
TEST (ResourceTable, DataLookupMatchesByHashOfSignedBytes)
{
    int expectedSize = 0;
    const auto* room = ResourceTable::getNamedResource ("Room_IR_wav", expectedSize);
    ASSERT_NE (room, nullptr);

    // "Ro" and "SP" add the same to the hash: 31 * 'R' + 'o' == 31 * 'S' + 'P'.
    // In the second, the byte 0xC3 only balances the sum when it counts as -61.
    for (const auto* twin : { "SPom_IR_wav", "Roor\xc3hR_wav" })
    {
        SCOPED_TRACE (twin);
        int size = 0;
        // Compares addresses, not text: the twin must return the very same storage. For "mIR"
        // style swaps the sums agree too: 'm', '_', 'I' and 'r', 0xC3, 'h' both give 107767.
        EXPECT_EQ (ResourceTable::getNamedResource (twin, size), room);
        EXPECT_EQ (size, expectedSize);
        EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename (twin), nullptr);
    }
}
