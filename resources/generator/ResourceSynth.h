// Synthesises Quillmoor's noise beds and impulse responses.
//
// All audio the plug-ins ship is made here, from fixed seeds, so the build
// can regenerate it bit for bit and no recording of unknown provenance ever
// enters the product.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillmoor
{
enum class ResourceKind
{
    loopedBed,       // plays endlessly; the last frame must flow into the frame 50 ms in, where later passes resume
    impulseResponse  // one-shot, decays to silence
};

struct GeneratedFile
{
    std::string fileName;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    ResourceKind kind = ResourceKind::loopedBed;
    std::vector<float> samples; // interleaved, full scale = +-1

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t> (channels) : 0; }
};

// File names of every bed and impulse response, in a fixed order.
std::vector<std::string> resourceFileNames();

// Synthesises one file by name; throws std::invalid_argument for an unknown
// name. Identical to the same file from generateAllResources().
GeneratedFile generateResource (const std::string& fileName);

// Every bed and impulse response, in the order of resourceFileNames().
std::vector<GeneratedFile> generateAllResources();

// Canonical 44-byte-header RIFF/WAVE, PCM format tag 1, little-endian,
// interleaved, at the file's own bit depth (16 or 24).
std::vector<std::uint8_t> encodeWav (const GeneratedFile& file);

// Generates everything and writes it into `folder`, creating the folder if
// needed. Throws std::runtime_error naming the failing path on any I/O error.
void writeAllResources (const std::filesystem::path& folder);

} // namespace quillmoor
