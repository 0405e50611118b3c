// Checks the generated noise beds and impulse responses as the plug-in will
// meet them: as WAV bytes, read back with a parser that shares no code with
// the writer (one test confirms those are exactly the bytes put on disk).
#include "ResourceCatalogue.h"
#include "ResourceSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Signal = std::vector<double>;

//==============================================================================
// Expected catalogue

struct FileCase
{
    const char* name;
    int channels;
    int sampleRate;
    int bits;
};

const FileCase beds[] = {
    { "vinyl_crackle_1.wav", 2, 48000, 16 },
    { "vinyl_crackle_2.wav", 2, 48000, 24 },
    { "vinyl_crackle_3.wav", 2, 48000, 24 },
    { "Tape Hiss 1.wav", 2, 48000, 24 },
    { "cassette tape_1_noise.wav", 1, 44100, 24 },
    { "cassette tape_7_noise.wav", 1, 44100, 24 },
    { "VHS_Noise.wav", 1, 48000, 24 },
    { "VHS_2.wav", 2, 96000, 16 },
    { "VHS_4.wav", 2, 48000, 24 },
    { "Gramophone1.wav", 2, 48000, 24 },
    { "Gramophone2.wav", 2, 48000, 24 },
    { "Gramophone3.wav", 2, 48000, 24 },
    { "Radio1.wav", 2, 44100, 16 },
    { "Radio2.wav", 2, 44100, 16 },
    { "FM_Radio_Static.wav", 1, 48000, 24 },
    { "Film_projector_1.wav", 2, 44100, 16 },
    { "Film_Projector_Noise_2.wav", 2, 48000, 24 },
    { "Film_projector_3.wav", 2, 44100, 16 },
    { "whitenoise.wav", 1, 44100, 16 },
    { "pink_noise.wav", 1, 44100, 16 },
    { "Brown_Noise.wav", 2, 44100, 16 },
    { "Light_Rain_Audio.wav", 2, 48000, 16 },
    { "Heavy_Rain_Audio.wav", 2, 48000, 16 },
    { "Thunderstorm_audio.wav", 2, 48000, 16 },
};

const FileCase impulseResponses[] = {
    { "Spring_IR_Short.wav", 2, 48000, 24 },
    { "Room_IR.wav", 2, 48000, 24 },
    { "hall_chamber_stereo.wav", 2, 48000, 24 },
    { "drum_chamber_tiled_bathroom.wav", 2, 48000, 24 },
    { "Plate_IR_3sec.wav", 2, 48000, 24 },
};

void PrintTo (const FileCase& c, std::ostream* os) { *os << c.name; }

// The plug-in holds every bed twice as float; this many samples (channels x
// frames, summed over all beds) is what an instance can afford.
constexpr std::size_t bedSampleBudget = 3'100'000;

std::size_t framesIn50ms (int sampleRate) { return static_cast<std::size_t> (static_cast<int> (0.05 * sampleRate)); }

// Where the looping player resumes every pass after the first, by the rule it
// applies itself to the file's own length and rate.
std::size_t playerLoopStart (std::size_t length, int sampleRate) { return std::min (length / 4, framesIn50ms (sampleRate)); }

//==============================================================================
// Independent WAV reader

struct Wav
{
    int formatTag = 0, channels = 0, sampleRate = 0, bits = 0;
    std::vector<Signal> channel; // full scale = +-1
    std::size_t frames() const { return channel.empty() ? 0 : channel[0].size(); }
};

std::uint32_t le (const Bytes& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b.at (at + static_cast<std::size_t> (i));
    return v;
}

bool tagAt (const Bytes& b, std::size_t at, const char* tag)
{
    return b.size() >= at + 4 && std::equal (tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t> (at));
}

// Returns an error description, or nothing when the file is well formed.
std::optional<std::string> parseWav (const Bytes& b, Wav& out)
{
    if (b.size() < 12 || ! tagAt (b, 0, "RIFF") || ! tagAt (b, 8, "WAVE"))
        return "missing RIFF/WAVE signature";
    if (le (b, 4, 4) + 8 != b.size())
        return "RIFF size field does not match the file size";

    std::optional<std::size_t> dataAt;
    std::size_t dataSize = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();)
    {
        const std::size_t size = le (b, at + 4, 4);
        if (at + 8 + size > b.size())
            return "chunk runs past the end of the file";
        if (tagAt (b, at, "fmt "))
        {
            if (size < 16)
                return "fmt chunk too short";
            out.formatTag = static_cast<int> (le (b, at + 8, 2));
            out.channels = static_cast<int> (le (b, at + 10, 2));
            out.sampleRate = static_cast<int> (le (b, at + 12, 4));
            const auto byteRate = le (b, at + 16, 4);
            const auto blockAlign = le (b, at + 20, 2);
            out.bits = static_cast<int> (le (b, at + 22, 2));
            if (out.channels <= 0 || (out.bits != 16 && out.bits != 24))
                return "unexpected channel count or bit depth";
            if (blockAlign != static_cast<std::uint32_t> (out.channels * out.bits / 8)
                || byteRate != blockAlign * static_cast<std::uint32_t> (out.sampleRate))
                return "inconsistent block align or byte rate";
            haveFormat = true;
        }
        else if (tagAt (b, at, "data"))
        {
            dataAt = at + 8;
            dataSize = size;
        }
        at += 8 + size + (size & 1u);
    }
    if (! haveFormat || ! dataAt)
        return "fmt or data chunk missing";

    const auto bytesPerSample = static_cast<std::size_t> (out.bits / 8);
    const auto frameBytes = bytesPerSample * static_cast<std::size_t> (out.channels);
    if (dataSize % frameBytes != 0)
        return "data size is not a whole number of frames";

    const double fullScale = out.bits == 16 ? 32768.0 : 8388608.0;
    const std::size_t frames = dataSize / frameBytes;
    out.channel.assign (static_cast<std::size_t> (out.channels), Signal (frames));
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < static_cast<std::size_t> (out.channels); ++c)
        {
            const std::size_t at = *dataAt + f * frameBytes + c * bytesPerSample;
            auto raw = static_cast<std::int32_t> (le (b, at, static_cast<int> (bytesPerSample)));
            const int shift = 32 - out.bits;
            raw = static_cast<std::int32_t> (static_cast<std::uint32_t> (raw) << shift) >> shift; // sign-extend
            out.channel[c][f] = raw / fullScale;
        }
    return std::nullopt;
}

//==============================================================================
// Measurements

double dbfs (double linear) { return 20.0 * std::log10 (std::max (linear, 1e-12)); }

double rmsOf (const Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    to = std::min (to, s.size());
    double acc = 0.0;
    for (std::size_t i = from; i < to; ++i)
        acc += s[i] * s[i];
    return to > from ? std::sqrt (acc / static_cast<double> (to - from)) : 0.0;
}

double peakOf (const Wav& w)
{
    double p = 0.0;
    for (const auto& c : w.channel)
        for (double x : c)
            p = std::max (p, std::abs (x));
    return p;
}

Signal monoSum (const Wav& w)
{
    Signal m (w.frames(), 0.0);
    for (const auto& c : w.channel)
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] += c[i] / static_cast<double> (w.channels);
    return m;
}

double quantile (Signal v, double q)
{
    const auto k = static_cast<std::size_t> (q * static_cast<double> (v.size() - 1));
    std::nth_element (v.begin(), v.begin() + static_cast<std::ptrdiff_t> (k), v.end());
    return v[k];
}

// Are the steps into the given frames of a circular signal in keeping with
// its other steps? Looks both at single-sample steps (clicks) and at jumps
// between the means of adjacent short blocks (breaks in hum, rumble or a
// random walk that single steps would hide under the hiss). The yardstick
// leaves out every step being judged, so two bad joints cannot excuse each
// other.
struct SeamVerdict
{
    double sampleStep, sampleLimit, blockJump, blockLimit;
    bool inconspicuous() const { return sampleStep <= sampleLimit && blockJump <= blockLimit; }
};

std::vector<SeamVerdict> judgeSeams (const Signal& x, int sampleRate, const std::vector<std::size_t>& joints)
{
    const std::size_t n = x.size();
    const auto block = static_cast<std::size_t> (sampleRate / 250); // 4 ms
    auto step = [&] (std::size_t at) { return std::abs (x[at] - x[(at + n - 1) % n]); };
    auto blockJump = [&] (std::size_t at)
    {
        double before = 0.0, after = 0.0;
        for (std::size_t i = 0; i < block; ++i)
        {
            after += x[(at + i) % n];
            before += x[(at + n - block + i) % n];
        }
        return std::abs (after - before) / static_cast<double> (block);
    };
    auto nearAJoint = [&] (std::size_t at, std::size_t reach)
    {
        return std::any_of (joints.begin(), joints.end(), [&] (std::size_t j)
        {
            const std::size_t d = (j + n - at) % n;
            return d < reach || d > n - reach;
        });
    };

    Signal steps, jumps;
    for (std::size_t at = 0; at < n; ++at)
        if (! nearAJoint (at, 1))
            steps.push_back (step (at));
    for (std::size_t at = 0; at < n; at += block / 2)
        if (! nearAJoint (at, block))
            jumps.push_back (blockJump (at));

    auto limit = [] (const Signal& v)
    {
        return std::max (4.0 * rmsOf (v), 1.2 * quantile (v, 0.999));
    };
    std::vector<SeamVerdict> verdicts;
    for (std::size_t j : joints)
        verdicts.push_back ({ step (j), limit (steps), blockJump (j), limit (jumps) });
    return verdicts;
}

// What the player repeats forever: frames [L0, L).
Signal repeatedPart (const Signal& file, int sampleRate)
{
    const auto from = static_cast<std::ptrdiff_t> (playerLoopStart (file.size(), sampleRate));
    return Signal (file.begin() + from, file.end());
}

// The two places where a listener hears frames that were not synthesised
// next to each other: the player's jump from the last frame back to frame L0,
// and the step inside the file where the copied opening follows the period,
// which is where the period's end meets its own start. The copy makes the
// first continuous by construction, so a period that does not close on
// itself shows up only in the second.
enum Joint : std::size_t { playerJoint, periodEnd, jointCount };
const char* const jointNames[jointCount] = { "player's joint (last frame -> frame L0)", "period end (frame L - 50 ms)" };

std::vector<SeamVerdict> judgeJoints (const Signal& file, int sampleRate)
{
    const std::size_t loopStart = playerLoopStart (file.size(), sampleRate);
    const std::size_t copyStart = file.size() - framesIn50ms (sampleRate);
    return judgeSeams (repeatedPart (file, sampleRate), sampleRate, { 0, copyStart - loopStart });
}

// Averaged periodogram over the (circular) loop.
Signal powerSpectrum (const Signal& x, std::size_t fftSize)
{
    const std::size_t hop = fftSize / 2;
    Signal psd (fftSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> buf (fftSize);
    std::size_t frames = 0;
    for (std::size_t start = 0; start < std::max (x.size(), fftSize); start += hop, ++frames)
    {
        for (std::size_t i = 0; i < fftSize; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (i) / static_cast<double> (fftSize));
            buf[i] = x[(start + i) % x.size()] * w;
        }
        // Iterative radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < fftSize; ++i)
        {
            std::size_t bit = fftSize >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (buf[i], buf[j]);
        }
        for (std::size_t len = 2; len <= fftSize; len <<= 1)
        {
            const auto wl = std::polar (1.0, -2.0 * std::numbers::pi / static_cast<double> (len));
            for (std::size_t i = 0; i < fftSize; i += len)
            {
                std::complex<double> w (1.0);
                for (std::size_t k = 0; k < len / 2; ++k, w *= wl)
                {
                    const auto u = buf[i + k], v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        for (std::size_t k = 0; k < psd.size(); ++k)
            psd[k] += std::norm (buf[k]);
    }
    for (auto& p : psd)
        p /= static_cast<double> (frames);
    return psd;
}

struct Spectrum
{
    Signal psd;
    double binHz;

    Spectrum (const Wav& w, std::size_t fftSize = 0)
    {
        if (fftSize == 0)
            fftSize = w.sampleRate > 60000 ? 16384 : 8192;
        psd = powerSpectrum (monoSum (w), fftSize);
        binHz = static_cast<double> (w.sampleRate) / static_cast<double> (fftSize);
    }

    std::size_t bin (double hz) const { return std::min (psd.size() - 1, static_cast<std::size_t> (std::lround (hz / binHz))); }

    double bandPower (double loHz, double hiHz) const
    {
        double acc = 0.0;
        for (std::size_t k = bin (loHz); k <= bin (hiHz); ++k)
            acc += psd[k];
        return acc;
    }

    double density (double loHz, double hiHz) const
    {
        return bandPower (loHz, hiHz) / static_cast<double> (bin (hiHz) - bin (loHz) + 1);
    }

    double centroid() const
    {
        double num = 0.0, den = 0.0;
        for (std::size_t k = 1; k < psd.size(); ++k)
        {
            num += psd[k] * static_cast<double> (k) * binHz;
            den += psd[k];
        }
        return num / den;
    }
};

// Power of DFT bin k over the whole signal (Goertzel).
double dftBinPower (const Signal& x, std::size_t k)
{
    const double coeff = 2.0 * std::cos (2.0 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (x.size()));
    double s1 = 0.0, s2 = 0.0;
    for (double v : x)
    {
        const double s0 = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// Envelope autocorrelation at a lag, for rhythmic beds. The loop is
// circular, so the correlation wraps.
double envelopeCorrelation (const Wav& w, std::size_t lag)
{
    Signal env (w.frames(), 0.0);
    for (const auto& c : w.channel)
        for (std::size_t i = 0; i < env.size(); ++i)
            env[i] += std::abs (c[i]);

    // Smooth over ~2 ms so single clicks become bumps rather than spikes.
    const double a = std::exp (-1.0 / (0.002 * w.sampleRate));
    double s = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (auto& e : env)
            e = s = a * s + (1.0 - a) * e;

    const double mean = std::accumulate (env.begin(), env.end(), 0.0) / static_cast<double> (env.size());
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < env.size(); ++i)
    {
        num += (env[i] - mean) * (env[(i + lag) % env.size()] - mean);
        den += (env[i] - mean) * (env[i] - mean);
    }
    return num / den;
}

// Clicks per second: sample-to-sample steps far above the median step.
double clickRate (const Wav& w)
{
    const Signal x = monoSum (w);
    Signal d;
    for (std::size_t i = 1; i < x.size(); ++i)
        d.push_back (std::abs (x[i] - x[i - 1]));
    const double threshold = 8.0 * quantile (d, 0.5);
    const auto deadTime = static_cast<std::size_t> (0.002 * w.sampleRate);
    std::size_t clicks = 0, last = 0;
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i] > threshold && (clicks == 0 || i - last > deadTime))
        {
            ++clicks;
            last = i;
        }
    return static_cast<double> (clicks) * w.sampleRate / static_cast<double> (x.size());
}

//==============================================================================
// Each file is synthesised on first use and kept for the rest of the process,
// so a test run (or a single test, when run on its own) only pays for the
// files it looks at.

struct Made
{
    Bytes bytes;
    Wav wav;
    std::optional<std::string> parseError;
    bool finite = false; // before quantisation
};

const Made& made (const std::string& name)
{
    static std::map<std::string, Made> cache;
    auto it = cache.find (name);
    if (it == cache.end())
    {
        Made m;
        const auto file = quillmoor::generateResource (name);
        m.finite = std::all_of (file.samples.begin(), file.samples.end(), [] (float x) { return std::isfinite (x); });
        m.bytes = quillmoor::encodeWav (file);
        m.parseError = parseWav (m.bytes, m.wav);
        it = cache.emplace (name, std::move (m)).first;
    }
    return it->second;
}

const Wav& wavNamed (const std::string& name) { return made (name).wav; }

// A bed's character is measured on the part the player repeats: one whole
// period, so the circular analyses below wrap exactly where playback does.
const Wav& loopNamed (const std::string& name)
{
    static std::map<std::string, Wav> cache;
    auto it = cache.find (name);
    if (it == cache.end())
    {
        Wav loop = wavNamed (name);
        for (auto& c : loop.channel)
            c = repeatedPart (c, loop.sampleRate);
        it = cache.emplace (name, std::move (loop)).first;
    }
    return it->second;
}

Bytes readFile (const fs::path& p)
{
    std::ifstream in (p, std::ios::binary);
    return Bytes (std::istreambuf_iterator<char> (in), {});
}

fs::path uniqueTempPath (const std::string& stem)
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return fs::temp_directory_path() / (stem + "-" + std::to_string (ticks));
}

std::string caseName (const ::testing::TestParamInfo<FileCase>& info)
{
    std::string s;
    for (const char* p = info.param.name; *p != '\0' && *p != '.'; ++p)
        s += std::isalnum (static_cast<unsigned char> (*p)) ? *p : '_';
    return s;
}

//==============================================================================
// Every file

class EveryResourceFile : public ::testing::TestWithParam<FileCase> {};

TEST_P (EveryResourceFile, IsCanonicalPcmInTheCataloguedFormat)
{
    const auto& c = GetParam();
    const Made& m = made (c.name);
    ASSERT_FALSE (m.parseError) << *m.parseError;

    const Wav& w = m.wav;
    EXPECT_EQ (w.formatTag, 1);
    EXPECT_EQ (w.channels, c.channels);
    EXPECT_EQ (w.sampleRate, c.sampleRate);
    EXPECT_EQ (w.bits, c.bits);
    EXPECT_EQ (m.bytes.size(), 44 + w.frames() * static_cast<std::size_t> (c.channels * c.bits / 8))
        << "expected a plain 44-byte header followed by the samples";
    EXPECT_GT (w.frames(), static_cast<std::size_t> (c.sampleRate / 10));
}

TEST_P (EveryResourceFile, IsIdenticalEveryTimeItIsGenerated)
{
    const auto again = quillmoor::encodeWav (quillmoor::generateResource (GetParam().name));
    EXPECT_TRUE (again == made (GetParam().name).bytes);
}

TEST_P (EveryResourceFile, StaysClearOfClipping)
{
    const Made& m = made (GetParam().name);
    EXPECT_TRUE (m.finite) << "NaN or infinity would be written as garbage";
    ASSERT_GT (m.wav.frames(), 0u);
    EXPECT_LT (dbfs (peakOf (m.wav)), -1.0);
}

INSTANTIATE_TEST_SUITE_P (Beds, EveryResourceFile, ::testing::ValuesIn (beds), caseName);
INSTANTIATE_TEST_SUITE_P (ImpulseResponses, EveryResourceFile, ::testing::ValuesIn (impulseResponses), caseName);

// The products embed and look up what the catalogue names; the generator must make exactly that.
TEST (ResourceGenerator, MakesEveryCataloguedRecordingAndNothingElse)
{
    std::vector<std::string> catalogued;
    for (const auto& recording : ResourceCatalogue::recordings)
        catalogued.emplace_back (recording.fileName);
    auto generated = quillmoor::resourceFileNames();
    std::sort (catalogued.begin(), catalogued.end());
    std::sort (generated.begin(), generated.end());
    EXPECT_EQ (generated, catalogued);
}

// CMake reads the catalogue as text to decide what each product embeds; the code reads it through
// the macro. A line the text pattern takes for an entry that is none (the format example in the
// comment, say) would make and embed a recording nothing looks up.
TEST (ResourceCatalogue, BuildReadsTheEntriesTheCodeReads)
{
#define QUILLMOOR_KIND_AND_FILE(identifier, file, kind) #kind "/" file,
    std::vector<std::string> inCode { QUILLMOOR_RECORDINGS (QUILLMOOR_KIND_AND_FILE) };
#undef QUILLMOOR_KIND_AND_FILE
    std::vector<std::string> inBuild;
    const std::string list = QUILLMOOR_BUILD_RECORDINGS;
    for (std::size_t start = 0; start <= list.size();)
    {
        const auto end = std::min (list.find ('|', start), list.size());
        inBuild.push_back (list.substr (start, end - start));
        start = end + 1;
    }
    std::sort (inCode.begin(), inCode.end());
    std::sort (inBuild.begin(), inBuild.end());
    EXPECT_EQ (inBuild, inCode);
}

TEST (ResourceGenerator, WritesExactlyTheCataloguedFilesIntoANewFolder)
{
    std::vector<std::string> expected;
    for (const auto& c : beds)
        expected.emplace_back (c.name);
    for (const auto& c : impulseResponses)
        expected.emplace_back (c.name);
    std::sort (expected.begin(), expected.end());

    const auto root = uniqueTempPath ("quillmoor-resgen-test");
    const auto folder = root / "nested" / "resources";
    quillmoor::writeAllResources (folder);

    std::map<std::string, Bytes> written;
    for (const auto& entry : fs::directory_iterator (folder))
        written[entry.path().filename().string()] = readFile (entry.path());
    fs::remove_all (root);

    std::vector<std::string> names;
    for (const auto& [name, bytes] : written)
        names.push_back (name);
    ASSERT_EQ (names, expected);

    // What lands on disk from a full run is what each file's synthesiser
    // makes on its own.
    for (const auto& [name, bytes] : written)
        EXPECT_TRUE (bytes == made (name).bytes) << name;
}

TEST (ResourceGenerator, ReportsAFolderItCannotCreate)
{
    const auto blocker = uniqueTempPath ("quillmoor-resgen-blocker");
    std::ofstream (blocker) << "a file where a folder should go";
    EXPECT_THROW (quillmoor::writeAllResources (blocker / "out"), std::runtime_error);
    fs::remove (blocker);
}

//==============================================================================
// Looping beds

class LoopingBed : public ::testing::TestWithParam<FileCase> {};

TEST_P (LoopingBed, HasAPlausibleLevel)
{
    const Wav& w = wavNamed (GetParam().name);
    ASSERT_GT (w.frames(), 0u);
    for (const auto& ch : w.channel)
    {
        EXPECT_GT (dbfs (rmsOf (ch)), -62.0);
        EXPECT_LT (dbfs (rmsOf (ch)), -15.0);
    }
}

TEST_P (LoopingBed, LoopsWithoutASeamWherePlaybackResumes)
{
    const Wav& w = wavNamed (GetParam().name);
    ASSERT_GT (w.frames(), 0u);
    ASSERT_GT (w.frames(), 2 * framesIn50ms (w.sampleRate));
    for (std::size_t c = 0; c < w.channel.size(); ++c)
    {
        const auto verdicts = judgeJoints (w.channel[c], w.sampleRate);
        for (std::size_t j = 0; j < jointCount; ++j)
        {
            const auto& v = verdicts[j];
            EXPECT_TRUE (v.inconspicuous()) << "channel " << c << ", " << jointNames[j] << ": step " << v.sampleStep
                                            << " (limit " << v.sampleLimit << "), block jump " << v.blockJump
                                            << " (limit " << v.blockLimit << ")";
        }
    }
}

// Later passes start 50 ms in, so the file must end with the period's first
// 50 ms again; then the first pass and every later one play the same period.
TEST_P (LoopingBed, EndsWithItsFirst50msAgain)
{
    const Wav& w = wavNamed (GetParam().name);
    const auto opening = framesIn50ms (w.sampleRate);
    ASSERT_GT (w.frames(), 2 * opening);
    EXPECT_EQ (playerLoopStart (w.frames(), w.sampleRate), opening) << "the player must resume where the copy ends";

    const std::size_t period = w.frames() - opening;
    for (std::size_t c = 0; c < w.channel.size(); ++c)
    {
        const auto& x = w.channel[c];
        const auto [head, tail] = std::mismatch (x.begin(), x.begin() + static_cast<std::ptrdiff_t> (opening),
                                                 x.begin() + static_cast<std::ptrdiff_t> (period));
        EXPECT_EQ (head, x.begin() + static_cast<std::ptrdiff_t> (opening))
            << "channel " << c << ": frame " << period + static_cast<std::size_t> (head - x.begin()) << " differs from frame "
            << head - x.begin();
    }
}

INSTANTIATE_TEST_SUITE_P (Beds, LoopingBed, ::testing::ValuesIn (beds), caseName);

TEST (LoopingBeds, FitTheDecodedMemoryBudget)
{
    std::size_t samples = 0;
    for (const auto& c : beds)
        samples += wavNamed (c.name).frames() * static_cast<std::size_t> (c.channels);
    EXPECT_LE (samples, bedSampleBudget);
}

// The seam check must itself be able to see a broken joint: the player
// skipping the opening of a plain circular loop, or a period that does not
// close on itself (hum cut off mid-cycle under hiss, a random walk that does
// not return to its start) hidden behind a correctly copied opening.
TEST (LoopingBeds, SeamCheckFlagsBrokenJoints)
{
    constexpr int rate = 48000;
    constexpr std::size_t n = 48000;
    std::uint32_t state = 12345;
    auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<double> (state >> 8) / 8388608.0 - 1.0;
    };

    Signal wholeHum (n), brokenHum (n), wander (n), walk (n);
    double level = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double hiss = 0.002 * noise();
        const double t = static_cast<double> (i) / rate;
        wholeHum[i] = hiss + 0.02 * std::sin (2.0 * std::numbers::pi * 50.0 * t);
        brokenHum[i] = hiss + 0.02 * std::sin (2.0 * std::numbers::pi * 50.25 * t);
        wander[i] = hiss + 0.03 * std::sin (2.0 * std::numbers::pi * 3.0 * t);
        level = 0.999 * level + 0.01 * noise();
        walk[i] = level;
    }

    struct Case
    {
        const char* what;
        const Signal& period;
        bool openingRepeated;
        std::optional<Joint> broken;
    };
    const Case cases[] = {
        { "whole hum cycles", wholeHum, true, std::nullopt },
        { "whole wander cycles", wander, true, std::nullopt },
        { "whole wander cycles, opening not repeated", wander, false, playerJoint },
        { "hum cut off mid-cycle", brokenHum, true, periodEnd },
        { "random walk", walk, true, periodEnd },
    };
    for (const auto& c : cases)
    {
        Signal file = c.period;
        if (c.openingRepeated)
            file.insert (file.end(), c.period.begin(), c.period.begin() + static_cast<std::ptrdiff_t> (framesIn50ms (rate)));
        const auto verdicts = judgeJoints (file, rate);
        for (std::size_t j = 0; j < jointCount; ++j)
        {
            const auto& v = verdicts[j];
            EXPECT_EQ (v.inconspicuous(), c.broken != j) << c.what << ", " << jointNames[j] << ": step " << v.sampleStep
                                                         << " (limit " << v.sampleLimit << "), block jump " << v.blockJump
                                                         << " (limit " << v.blockLimit << ")";
        }
    }
}

//==============================================================================
// Character: does each bed carry the features its name promises?

struct NoiseColourCase
{
    const char* name;
    double slopeDbPerOctave;
};

void PrintTo (const NoiseColourCase& c, std::ostream* os) { *os << c.name; }

class NoiseColour : public ::testing::TestWithParam<NoiseColourCase> {};

TEST_P (NoiseColour, FallsAtTheNominalSlope)
{
    const Wav& w = loopNamed (GetParam().name);
    ASSERT_GT (w.frames(), 0u);
    const Spectrum s (w);

    // Least-squares slope of octave-band densities from 100 Hz to 6.4 kHz.
    std::vector<double> xs, ys;
    for (double lo = 100.0; lo < 6400.0; lo *= 2.0)
    {
        xs.push_back (std::log2 (lo));
        ys.push_back (10.0 * std::log10 (s.density (lo, lo * 2.0)));
    }
    const double mx = std::accumulate (xs.begin(), xs.end(), 0.0) / static_cast<double> (xs.size());
    const double my = std::accumulate (ys.begin(), ys.end(), 0.0) / static_cast<double> (ys.size());
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        num += (xs[i] - mx) * (ys[i] - my);
        den += (xs[i] - mx) * (xs[i] - mx);
    }
    EXPECT_NEAR (num / den, GetParam().slopeDbPerOctave, 0.75);

    for (const auto& ch : w.channel)
        EXPECT_LT (std::abs (std::accumulate (ch.begin(), ch.end(), 0.0) / static_cast<double> (ch.size())), 1e-3)
            << "noise should be DC-free";
}

INSTANTIATE_TEST_SUITE_P (Noises, NoiseColour,
                          ::testing::Values (NoiseColourCase { "whitenoise.wav", 0.0 },
                                             NoiseColourCase { "pink_noise.wav", -3.0 },
                                             NoiseColourCase { "Brown_Noise.wav", -6.0 }),
                          [] (const ::testing::TestParamInfo<NoiseColourCase>& p) { return std::string (p.param.name).substr (0, 4); });

struct ToneCase
{
    const char* name;
    double hz;
    double halfWidthHz; // how far the tone is allowed to drift
    bool present;
};

void PrintTo (const ToneCase& c, std::ostream* os) { *os << c.name << " @ " << c.hz << " Hz"; }

class TonalLine : public ::testing::TestWithParam<ToneCase> {};

TEST_P (TonalLine, StandsOutOfTheNoiseOnlyWhereExpected)
{
    // Every tone in a bed completes whole cycles per loop, so a DFT over the
    // whole loop resolves it without leakage, at a resolution fine enough to
    // separate mains harmonics.
    const auto& c = GetParam();
    const Wav& w = loopNamed (c.name);
    ASSERT_GT (w.frames(), 0u);
    const Signal x = monoSum (w);
    const double binHz = static_cast<double> (w.sampleRate) / static_cast<double> (x.size());
    const double half = std::max (c.halfWidthHz, 1.5);

    auto meanPower = [&] (double loHz, double hiHz)
    {
        double acc = 0.0;
        const auto lo = static_cast<std::size_t> (std::ceil (loHz / binHz)), hi = static_cast<std::size_t> (std::floor (hiHz / binHz));
        for (std::size_t k = lo; k <= hi; ++k)
            acc += dftBinPower (x, k);
        return acc / static_cast<double> (hi - lo + 1);
    };
    const double line = meanPower (c.hz - half, c.hz + half);
    const double around = 0.5 * (meanPower (c.hz - 6.0 * half, c.hz - 3.0 * half) + meanPower (c.hz + 3.0 * half, c.hz + 6.0 * half));
    const double prominenceDb = 10.0 * std::log10 (line / around);
    if (c.present)
        EXPECT_GT (prominenceDb, 10.0) << c.hz << " Hz in " << c.name;
    else
        EXPECT_LT (prominenceDb, 4.0) << c.hz << " Hz in " << c.name;
}

INSTANTIATE_TEST_SUITE_P (Lines, TonalLine,
                          ::testing::Values (ToneCase { "VHS_Noise.wav", 60.0, 0.0, true },
                                             ToneCase { "VHS_Noise.wav", 180.0, 0.0, true },
                                             ToneCase { "VHS_Noise.wav", 15734.0, 0.0, true },
                                             ToneCase { "VHS_2.wav", 50.0, 0.0, true },
                                             ToneCase { "VHS_2.wav", 15625.0, 0.0, true },
                                             ToneCase { "VHS_4.wav", 60.0, 0.0, true },
                                             ToneCase { "cassette tape_7_noise.wav", 50.0, 0.0, true },
                                             ToneCase { "cassette tape_1_noise.wav", 50.0, 0.0, false },
                                             ToneCase { "Radio1.wav", 2200.0, 15.0, true },
                                             ToneCase { "FM_Radio_Static.wav", 2200.0, 15.0, false }));

struct RhythmCase
{
    const char* name;
    double periodSeconds; // 0 = half the loop (two disc revolutions per loop)
    bool periodic;
};

void PrintTo (const RhythmCase& c, std::ostream* os) { *os << c.name; }

class Rhythm : public ::testing::TestWithParam<RhythmCase> {};

TEST_P (Rhythm, RepeatsAtTheMechanismsRate)
{
    const auto& c = GetParam();
    const Wav& w = loopNamed (c.name);
    ASSERT_GT (w.frames(), 0u);
    const auto lag = c.periodSeconds > 0.0 ? static_cast<std::size_t> (std::lround (c.periodSeconds * w.sampleRate)) : w.frames() / 2;
    const double atPeriod = envelopeCorrelation (w, lag);
    const double offBeat = envelopeCorrelation (w, lag * 37 / 100);
    if (c.periodic)
    {
        EXPECT_GT (atPeriod, 0.4);
        EXPECT_GT (atPeriod, offBeat + 0.2);
    }
    else
    {
        EXPECT_LT (atPeriod, 0.2);
    }
}

INSTANTIATE_TEST_SUITE_P (Mechanisms, Rhythm,
                          ::testing::Values (RhythmCase { "Gramophone1.wav", 0.0, true },
                                             RhythmCase { "Gramophone2.wav", 0.0, true },
                                             RhythmCase { "Gramophone3.wav", 0.0, true },
                                             RhythmCase { "Film_projector_1.wav", 1.0 / 24.0, true },
                                             RhythmCase { "Film_Projector_Noise_2.wav", 1.0 / 24.0, true },
                                             RhythmCase { "Film_projector_3.wav", 1.0 / 24.0, true },
                                             RhythmCase { "whitenoise.wav", 1.0 / 24.0, false }));

// Relative character between related beds: "A has less of <feature> than B".
enum class Feature { centroid, clickRate, rms, below150Hz, above6kHz };

struct ContrastCase
{
    const char* less;
    const char* more;
    Feature feature;
    double minRatio;
};

void PrintTo (const ContrastCase& c, std::ostream* os) { *os << c.less << " < " << c.more; }

double measure (const Wav& w, Feature f)
{
    switch (f)
    {
        case Feature::centroid:   return Spectrum (w).centroid();
        case Feature::clickRate:  return clickRate (w);
        case Feature::rms:        return rmsOf (monoSum (w));
        case Feature::below150Hz: { const Spectrum s (w); return s.bandPower (0.0, 150.0) / s.bandPower (0.0, w.sampleRate / 2.0); }
        case Feature::above6kHz:  { const Spectrum s (w); return s.bandPower (6000.0, w.sampleRate / 2.0) / s.bandPower (0.0, w.sampleRate / 2.0); }
    }
    return 0.0;
}

class Contrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P (Contrast, HoldsBetweenRelatedBeds)
{
    const auto& c = GetParam();
    const Wav& a = loopNamed (c.less);
    const Wav& b = loopNamed (c.more);
    ASSERT_GT (a.frames(), 0u);
    ASSERT_GT (b.frames(), 0u);
    const double ma = measure (a, c.feature), mb = measure (b, c.feature);
    EXPECT_GT (mb, ma * c.minRatio) << c.less << " = " << ma << ", " << c.more << " = " << mb;
}

INSTANTIATE_TEST_SUITE_P (Character, Contrast,
                          ::testing::Values (
                              // Cassette is darker than open reel; the dark VHS variant darker than the plain one.
                              ContrastCase { "cassette tape_1_noise.wav", "Tape Hiss 1.wav", Feature::centroid, 1.2 },
                              ContrastCase { "VHS_4.wav", "VHS_Noise.wav", Feature::centroid, 1.2 },
                              // Crackle gets denser from the light record to the dusty one.
                              ContrastCase { "vinyl_crackle_1.wav", "vinyl_crackle_2.wav", Feature::clickRate, 1.4 },
                              ContrastCase { "vinyl_crackle_2.wav", "vinyl_crackle_3.wav", Feature::clickRate, 1.4 },
                              ContrastCase { "vinyl_crackle_2.wav", "vinyl_crackle_3.wav", Feature::below150Hz, 2.0 },
                              // Heavy rain is a louder wash; the storm adds low rumble.
                              ContrastCase { "Light_Rain_Audio.wav", "Heavy_Rain_Audio.wav", Feature::rms, 3.0 },
                              ContrastCase { "Heavy_Rain_Audio.wav", "Thunderstorm_audio.wav", Feature::below150Hz, 3.0 },
                              // Shellac and AM are band-limited; FM static and open reel are not.
                              ContrastCase { "Gramophone1.wav", "Tape Hiss 1.wav", Feature::above6kHz, 4.0 },
                              ContrastCase { "Radio1.wav", "FM_Radio_Static.wav", Feature::above6kHz, 4.0 }));

//==============================================================================
// Impulse responses

class ImpulseResponse : public ::testing::TestWithParam<FileCase> {};

TEST_P (ImpulseResponse, StartsAtOnceAndDecaysToSilence)
{
    const Wav& w = wavNamed (GetParam().name);
    ASSERT_EQ (w.channels, 2);
    const double peak = peakOf (w);
    EXPECT_NEAR (dbfs (peak), -3.0, 1.0);
    EXPECT_NEAR (static_cast<double> (w.frames()) / w.sampleRate, 0.25, 0.05);

    const auto ms = [&] (double t) { return static_cast<std::size_t> (t * 0.001 * w.sampleRate); };
    for (const auto& ch : w.channel)
    {
        // Something audible within the first 5 ms: direct sound or first reflections.
        double early = 0.0;
        for (std::size_t i = 0; i < ms (5); ++i)
            early = std::max (early, std::abs (ch[i]));
        EXPECT_GT (dbfs (early / peak), -20.0);

        // The reverb keeps only the first 100 ms, so that is where most of the
        // energy must be; the end of the file is silence.
        const double total = rmsOf (ch) * rmsOf (ch) * static_cast<double> (ch.size());
        const double first100 = rmsOf (ch, 0, ms (100)) * rmsOf (ch, 0, ms (100)) * static_cast<double> (ms (100));
        EXPECT_GT (first100 / total, 0.85);
        EXPECT_LT (dbfs (rmsOf (ch, ch.size() - ms (25)) / peak), -60.0);
    }
}

TEST_P (ImpulseResponse, IsDecorrelatedBetweenChannels)
{
    const Wav& w = wavNamed (GetParam().name);
    ASSERT_EQ (w.channels, 2);
    // Past the direct sound, left and right must differ or the reverb
    // collapses to mono.
    const auto from = static_cast<std::size_t> (0.005 * w.sampleRate), to = static_cast<std::size_t> (0.1 * w.sampleRate);
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (std::size_t i = from; i < to; ++i)
    {
        lr += w.channel[0][i] * w.channel[1][i];
        ll += w.channel[0][i] * w.channel[0][i];
        rr += w.channel[1][i] * w.channel[1][i];
    }
    EXPECT_LT (std::abs (lr / std::sqrt (ll * rr)), 0.5);
}

INSTANTIATE_TEST_SUITE_P (ImpulseResponses, ImpulseResponse, ::testing::ValuesIn (impulseResponses), caseName);

} // namespace
