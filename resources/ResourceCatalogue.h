#pragma once

// Every recording the products can embed, written once: the generator makes the files under
// these names, CMake reads this list to embed a product's share of them, and the code finds
// them in the product's table by their identifier (the file name as the table spells it).
//
// One entry a line, X (identifier, "file name", kind); CMake parses these lines, so keep each
// entry on one line in exactly this form.
#define QUILLMOOR_RECORDINGS(X)                                                   \
    X (Spring_IR_Short_wav, "Spring_IR_Short.wav", impulseResponse)               \
    X (Room_IR_wav, "Room_IR.wav", impulseResponse)                               \
    X (hall_chamber_stereo_wav, "hall_chamber_stereo.wav", impulseResponse)       \
    X (drum_chamber_tiled_bathroom_wav, "drum_chamber_tiled_bathroom.wav", impulseResponse) \
    X (Plate_IR_3sec_wav, "Plate_IR_3sec.wav", impulseResponse)                   \
    X (vinyl_crackle_1_wav, "vinyl_crackle_1.wav", noiseBed)                      \
    X (vinyl_crackle_2_wav, "vinyl_crackle_2.wav", noiseBed)                      \
    X (vinyl_crackle_3_wav, "vinyl_crackle_3.wav", noiseBed)                      \
    X (Tape_Hiss_1_wav, "Tape Hiss 1.wav", noiseBed)                              \
    X (cassette_tape_1_noise_wav, "cassette tape_1_noise.wav", noiseBed)          \
    X (cassette_tape_7_noise_wav, "cassette tape_7_noise.wav", noiseBed)          \
    X (VHS_Noise_wav, "VHS_Noise.wav", noiseBed)                                  \
    X (VHS_2_wav, "VHS_2.wav", noiseBed)                                          \
    X (VHS_4_wav, "VHS_4.wav", noiseBed)                                          \
    X (Gramophone1_wav, "Gramophone1.wav", noiseBed)                              \
    X (Gramophone2_wav, "Gramophone2.wav", noiseBed)                              \
    X (Gramophone3_wav, "Gramophone3.wav", noiseBed)                              \
    X (Radio1_wav, "Radio1.wav", noiseBed)                                        \
    X (Radio2_wav, "Radio2.wav", noiseBed)                                        \
    X (FM_Radio_Static_wav, "FM_Radio_Static.wav", noiseBed)                      \
    X (Film_projector_1_wav, "Film_projector_1.wav", noiseBed)                    \
    X (Film_Projector_Noise_2_wav, "Film_Projector_Noise_2.wav", noiseBed)        \
    X (Film_projector_3_wav, "Film_projector_3.wav", noiseBed)                    \
    X (whitenoise_wav, "whitenoise.wav", noiseBed)                                \
    X (pink_noise_wav, "pink_noise.wav", noiseBed)                                \
    X (Brown_Noise_wav, "Brown_Noise.wav", noiseBed)                              \
    X (Light_Rain_Audio_wav, "Light_Rain_Audio.wav", noiseBed)                    \
    X (Heavy_Rain_Audio_wav, "Heavy_Rain_Audio.wav", noiseBed)                    \
    X (Thunderstorm_audio_wav, "Thunderstorm_audio.wav", noiseBed)

namespace ResourceCatalogue
{
enum class Kind
{
    impulseResponse,
    noiseBed
};

struct Recording
{
    const char* identifier;
    const char* fileName;
    Kind kind;
};

#define QUILLMOOR_RECORDING_CONSTANT(identifier, file, kind) \
    inline constexpr Recording identifier { #identifier, file, Kind::kind };
QUILLMOOR_RECORDINGS (QUILLMOOR_RECORDING_CONSTANT)
#undef QUILLMOOR_RECORDING_CONSTANT

#define QUILLMOOR_RECORDING_ENTRY(identifier, file, kind) identifier,
inline constexpr Recording recordings[] { QUILLMOOR_RECORDINGS (QUILLMOOR_RECORDING_ENTRY) };
#undef QUILLMOOR_RECORDING_ENTRY
} // namespace ResourceCatalogue
