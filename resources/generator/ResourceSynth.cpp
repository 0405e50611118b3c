/*
 * Builds audio resources from recipes and turns them into WAV files. Noise-bed and
 * impulse-response recipes are joined into one list, which supplies the names, the lookup by name
 * and the full batch. Channel buffers passed to assemble become one interleaved float block with
 * its peak limited. Encoding quantises that block to 16-bit or 24-bit PCM, and the folder writer
 * generates everything before it encodes and saves each result in turn.
 */
#include "ResourceSynth.h"
#include "SynthParts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace quillmoor
{
namespace synth
{
GeneratedFile assemble (std::string fileName, int bitsPerSample, double sampleRate, ResourceKind kind,
                        const std::vector<Buffer>& channels, double peakCeilingDb)
{
    GeneratedFile f;
    f.fileName = std::move (fileName);
    f.channels = static_cast<int> (channels.size());
    f.sampleRate = static_cast<int> (sampleRate);
    f.bitsPerSample = bitsPerSample;
    f.kind = kind;

    // One peak is taken across all channels so that a single gain applies to them all, which keeps
    // their relative levels.
    double peak = 0.0;
    for (const auto& c : channels)
        for (double x : c)
            peak = std::max (peak, std::abs (x));

    const double ceiling = dbToGain (peakCeilingDb);
    // Gain only ever reduces: with a ceiling of 0.5, a peak of 2.0 gives 0.25, while a peak of 0.3
    // stays at 1.0. Silence also takes the 1.0 branch, so there is no division by zero.
    const double gain = peak > ceiling ? ceiling / peak : 1.0;

    // The first channel sets the length, so every other channel must hold at least that many
    // samples. Stereo is stored as L0 R0 L1 R1.
    const std::size_t frames = channels.empty() ? 0 : channels.front().size();
    f.samples.resize (frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels.size(); ++c)
            f.samples[i * channels.size() + c] = static_cast<float> (channels[c][i] * gain);
    return f;
}
} // namespace synth

namespace
{
std::vector<synth::Recipe> allRecipes()
{
    auto all = synth::noiseBedRecipes();
    for (auto& r : synth::impulseResponseRecipes())
        all.push_back (std::move (r));
    return all;
}
} // namespace

std::vector<std::string> resourceFileNames()
{
    std::vector<std::string> names;
    for (const auto& r : allRecipes())
        names.push_back (r.fileName);
    return names;
}

GeneratedFile generateResource (const std::string& fileName)
{
    // Only the matching recipe is run; listing the recipes does not call make here.
    for (const auto& r : allRecipes())
        if (r.fileName == fileName)
            return r.make();
    throw std::invalid_argument ("no resource named " + fileName);
}

std::vector<GeneratedFile> generateAllResources()
{
    std::vector<GeneratedFile> files;
    for (const auto& r : allRecipes())
        files.push_back (r.make());
    return files;
}

namespace
{
// WAV fields are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void put16 (std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back (static_cast<std::uint8_t> (v & 0xffu));
    out.push_back (static_cast<std::uint8_t> ((v >> 8) & 0xffu));
}

void put32 (std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16 (out, v & 0xffffu);
    put16 (out, v >> 16);
}

void putTag (std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back (static_cast<std::uint8_t> (tag[i]));
}
} // namespace

std::vector<std::uint8_t> encodeWav (const GeneratedFile& file)
{
    if (file.bitsPerSample != 16 && file.bitsPerSample != 24)
        throw std::invalid_argument ("unsupported bit depth for " + file.fileName);

    const auto bytesPerSample = static_cast<std::uint32_t> (file.bitsPerSample / 8);
    const auto channels = static_cast<std::uint32_t> (file.channels);
    const auto dataBytes = static_cast<std::uint32_t> (file.samples.size()) * bytesPerSample;

    std::vector<std::uint8_t> out;
    out.reserve (44 + dataBytes);
    putTag (out, "RIFF");
    // The RIFF size excludes the tag and this field: 44 header bytes minus 8 leaves 36.
    put32 (out, 36 + dataBytes);
    putTag (out, "WAVE");
    putTag (out, "fmt ");
    put32 (out, 16);
    put16 (out, 1); // linear PCM
    put16 (out, channels);
    put32 (out, static_cast<std::uint32_t> (file.sampleRate));
    // Bytes per second; 24-bit stereo at 48000 Hz gives 48000 * 2 * 3 = 288000.
    put32 (out, static_cast<std::uint32_t> (file.sampleRate) * channels * bytesPerSample);
    put16 (out, channels * bytesPerSample);
    put16 (out, static_cast<std::uint32_t> (file.bitsPerSample));
    putTag (out, "data");
    put32 (out, dataBytes);

    // Symmetric scaling (full scale = 2^(bits-1) - 1) so +1 and -1 both fit.
    const double fullScale = static_cast<double> ((1 << (file.bitsPerSample - 1)) - 1);
    for (float s : file.samples)
    {
        // Clamping comes before scaling so that out-of-range samples saturate instead of wrapping.
        // At 16 bits, -1.0 becomes -32767, stored as 01 80.
        const double clamped = std::clamp (static_cast<double> (s), -1.0, 1.0);
        const auto q = static_cast<std::int32_t> (std::lround (clamped * fullScale));
        const auto u = static_cast<std::uint32_t> (q);
        out.push_back (static_cast<std::uint8_t> (u & 0xffu));
        out.push_back (static_cast<std::uint8_t> ((u >> 8) & 0xffu));
        if (bytesPerSample == 3)
            out.push_back (static_cast<std::uint8_t> ((u >> 16) & 0xffu));
    }
    return out;
}

void writeAllResources (const std::filesystem::path& folder)
{
    // A folder that already exists sets no error.
    std::error_code ec;
    std::filesystem::create_directories (folder, ec);
    if (ec || ! std::filesystem::is_directory (folder))
        throw std::runtime_error ("cannot create output folder " + folder.string()
                                  + (ec ? ": " + ec.message() : std::string {}));

    for (const auto& file : generateAllResources())
    {
        const auto bytes = encodeWav (file);
        const auto path = folder / file.fileName;
        std::ofstream out (path, std::ios::binary | std::ios::trunc);
        if (out)
            out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
        // Closing flushes buffered data, so the check must follow it to catch late write failures.
        // Files saved earlier stay on disk when this throws.
        out.close();
        if (! out)
            throw std::runtime_error ("cannot write " + path.string());
    }
}

} // namespace quillmoor
