#include "dsp/AlgorithmicReverb.h"

#include "dsp/simd/Lanes.h"

#include <cmath>
#include <limits>

namespace ZUVaudio
{
namespace
{
constexpr std::uint32_t stageSeed = 24301;
constexpr float stageShares[4] { 0.5f, 0.25f, 0.125f, 0.0625f };
constexpr float stageMaximumDelaysMs[4] { 125.0f, 62.5f, 31.25f, 15.625f };

// Line k is 2^(k/8) times the room size, so no two lines share a common period.
constexpr double lineFactors[AlgorithmicReverb::numChannels] { 1.0, 1.0905077326652577, 1.189207115002721,
                                                               1.2968395546510096, 1.4142135623730951,
                                                               1.5422108254079407, 1.681792830507429,
                                                               1.8340080864093424 };

constexpr float rateFactors[AlgorithmicReverb::numChannels] { 0.95f, 1.41f * 0.95f, 1.05f, 1.41f * 1.05f,
                                                              0.98f, 1.41f * 0.98f, 1.03f, 1.41f * 1.03f };

constexpr double halfPi = juce::MathConstants<double>::halfPi;
constexpr double startPhases[AlgorithmicReverb::numChannels] { 0.0, halfPi, 0.4, 0.4 + halfPi,
                                                               0.2, 0.2 + halfPi, 0.6, 0.6 + halfPi };

static_assert (AlgorithmicReverb::numChannels == 8, "the network runs its lines on two vectors of four");

const float signMagnitude = 1.0f / std::sqrt (8.0f);

// The 8-point Walsh-Hadamard transform in natural order (output k sums input n with the sign
// (-1)^popcount(k & n)), then a sign per output, sample by sample over eight separate channels:
// written out so the compiler can run it on vectors of samples.
void hadamardWithSigns (const float* __restrict c0, const float* __restrict c1, const float* __restrict c2,
                        const float* __restrict c3, const float* __restrict c4, const float* __restrict c5,
                        const float* __restrict c6, const float* __restrict c7, float* __restrict y0,
                        float* __restrict y1, float* __restrict y2, float* __restrict y3, float* __restrict y4,
                        float* __restrict y5, float* __restrict y6, float* __restrict y7, const float* signs, int n) noexcept
{
    const auto s0 = signs[0], s1 = signs[1], s2 = signs[2], s3 = signs[3];
    const auto s4 = signs[4], s5 = signs[5], s6 = signs[6], s7 = signs[7];
    for (int i = 0; i < n; ++i)
    {
        const auto a0 = c0[i] + c1[i], a1 = c0[i] - c1[i], a2 = c2[i] + c3[i], a3 = c2[i] - c3[i];
        const auto a4 = c4[i] + c5[i], a5 = c4[i] - c5[i], a6 = c6[i] + c7[i], a7 = c6[i] - c7[i];
        const auto b0 = a0 + a2, b1 = a1 + a3, b2 = a0 - a2, b3 = a1 - a3;
        const auto b4 = a4 + a6, b5 = a5 + a7, b6 = a4 - a6, b7 = a5 - a7;
        y0[i] = (b0 + b4) * s0;
        y1[i] = (b1 + b5) * s1;
        y2[i] = (b2 + b6) * s2;
        y3[i] = (b3 + b7) * s3;
        y4[i] = (b0 - b4) * s4;
        y5[i] = (b1 - b5) * s5;
        y6[i] = (b2 - b6) * s6;
        y7[i] = (b3 - b7) * s7;
    }
}

// Copies n samples into a ring at position `at`, wrapping at its end.
inline void copyIntoRing (std::vector<float>& ring, int at, const float* source, int n) noexcept
{
    const auto first = juce::jmin (n, (int) ring.size() - at);
    std::copy (source, source + first, ring.begin() + at);
    std::copy (source + first, source + n, ring.begin());
}

using Lanes::Float4;
using Lanes::Int4;

inline void turn (Float4& s, Float4& c, Float4 ss, Float4 sc, Float4 threeHalves, Float4 half) noexcept
{
    const auto nextSine = s * sc + c * ss;
    const auto nextCosine = c * sc - s * ss;
    const auto correction = threeHalves - half * (nextSine * nextSine + nextCosine * nextCosine);
    s = nextSine * correction;
    c = nextCosine * correction;
}

// The modulators depend on nothing but themselves, so a whole block of read positions is found
// before the network runs: for sample i and line k, where in its line the newer sample sits (the
// older one is just before it, the copy in front of the line included) and how far towards the
// older one to go; and for each sample, which lines read at a whole delay other than the sample
// before. Returns the shortest whole delay of the block.
int findReadPositions (int w, int mask, int n, float depth, const float* lengths, float* sine, float* cosine,
                       const float* stepSine, const float* stepCosine, int* at, float* fractions,
                       std::uint8_t* wholeChanges) noexcept
{
    auto s0 = Float4::loadAligned (sine), s1 = Float4::loadAligned (sine + 4);
    auto c0 = Float4::loadAligned (cosine), c1 = Float4::loadAligned (cosine + 4);
    const auto ss0 = Float4::loadAligned (stepSine), ss1 = Float4::loadAligned (stepSine + 4);
    const auto sc0 = Float4::loadAligned (stepCosine), sc1 = Float4::loadAligned (stepCosine + 4);
    const auto length0 = Float4::loadAligned (lengths), length1 = Float4::loadAligned (lengths + 4);
    const auto depthVec = Float4::all (depth), one = Float4::all (1.0f);
    const auto threeHalves = Float4::all (1.5f), half = Float4::all (0.5f);
    const auto maskVec = Int4::all ((std::uint32_t) mask);
    auto now = Int4::all ((std::uint32_t) w);
    auto shortest = Float4::all (std::numeric_limits<float>::max());
    auto previous0 = Lanes::truncate (max (length0 + s0 * depthVec, one));
    auto previous1 = Lanes::truncate (max (length1 + s1 * depthVec, one));

    for (int i = 0; i < n; ++i)
    {
        // The read position uses the sine from before the turn.
        const auto delay0 = max (length0 + s0 * depthVec, one);
        const auto delay1 = max (length1 + s1 * depthVec, one);
        turn (s0, c0, ss0, sc0, threeHalves, half);
        turn (s1, c1, ss1, sc1, threeHalves, half);
        shortest = min (shortest, min (delay0, delay1));

        const auto whole0 = Lanes::truncate (delay0), whole1 = Lanes::truncate (delay1);
        const auto same = signBits (equal (whole0, previous0)) | (signBits (equal (whole1, previous1)) << 4);
        wholeChanges[i] = (std::uint8_t) (~same & 0xff);
        previous0 = whole0;
        previous1 = whole1;

        auto* position = at + i * AlgorithmicReverb::numChannels;
        ((now - whole0) & maskVec).store (position);
        ((now - whole1) & maskVec).store (position + 4);
        auto* fraction = fractions + i * AlgorithmicReverb::numChannels;
        (delay0 - Lanes::toFloat (whole0)).store (fraction);
        (delay1 - Lanes::toFloat (whole1)).store (fraction + 4);
        now = now + Int4::all (1);
    }

    s0.storeAligned (sine);
    s1.storeAligned (sine + 4);
    c0.storeAligned (cosine);
    c1.storeAligned (cosine + 4);

    return (int) Lanes::minAcross (shortest);
}

struct NetworkPass
{
    float* lines;
    int stride, mask;
    const int* at;
    const float* fractions;
    const std::uint8_t* wholeChanges;
    const float* const* input;
    float* left;
    float* right;
    bool stereoOut;
    float gain, wet, dry;
};

// Line k's four interpolated reads for four samples in a row. A line whose whole delay holds over the
// four reads two runs of four neighbouring samples; the others are gathered sample by sample.
forcedinline Float4 readLine (const NetworkPass& p, int k, int changing, const int* at0, const int* at1, const int* at2,
                              const int* at3, Float4 fraction) noexcept
{
    const auto* line = p.lines + k * p.stride;
    const auto first = at0[k];
    Float4 a, b;
    if (((changing >> k) & 1) == 0 && first <= p.mask - 3)
    {
        a = Float4::load (line + first);
        b = Float4::load (line + first - 1);
    }
    else
    {
        a = Float4::set (line[first], line[at1[k]], line[at2[k]], line[at3[k]]);
        b = Float4::set (line[first - 1], line[at1[k] - 1], line[at2[k] - 1], line[at3[k] - 1]);
    }
    return a + (b - a) * fraction;
}

// Four samples of the network at once, one vector per line across time. Each line's delay is at
// least four samples, so all four reads come from samples written before the first of the four.
// Every sample gets the same arithmetic in the same order as
// in the per-sample form, the sum over the lines included, so the result is the same to the bit.
inline void networkFourSamples (const NetworkPass& p, int i, int w) noexcept
{
    constexpr auto n8 = AlgorithmicReverb::numChannels;
    const auto* at0 = p.at + i * n8;
    const auto* at1 = at0 + n8;
    const auto* at2 = at1 + n8;
    const auto* at3 = at2 + n8;
    const auto changing = p.wholeChanges[i + 1] | p.wholeChanges[i + 2] | p.wholeChanges[i + 3];

    Float4 f[n8];
    for (int h = 0; h < n8; h += 4)
    {
        f[h] = Float4::load (p.fractions + i * n8 + h);
        f[h + 1] = Float4::load (p.fractions + (i + 1) * n8 + h);
        f[h + 2] = Float4::load (p.fractions + (i + 2) * n8 + h);
        f[h + 3] = Float4::load (p.fractions + (i + 3) * n8 + h);
        transpose (f[h], f[h + 1], f[h + 2], f[h + 3]);
    }

    // Written out line by line so each line's place in the network is a constant offset.
    const Float4 out[n8] { readLine (p, 0, changing, at0, at1, at2, at3, f[0]),
                           readLine (p, 1, changing, at0, at1, at2, at3, f[1]),
                           readLine (p, 2, changing, at0, at1, at2, at3, f[2]),
                           readLine (p, 3, changing, at0, at1, at2, at3, f[3]),
                           readLine (p, 4, changing, at0, at1, at2, at3, f[4]),
                           readLine (p, 5, changing, at0, at1, at2, at3, f[5]),
                           readLine (p, 6, changing, at0, at1, at2, at3, f[6]),
                           readLine (p, 7, changing, at0, at1, at2, at3, f[7]) };
    auto sum = Float4::zero();
    for (int k = 0; k < n8; ++k)
        sum = sum + out[k];
    const auto mean = Float4::all (0.25f) * sum;

    const auto gain = Float4::all (p.gain);
    for (int k = 0; k < n8; ++k)
        ((out[k] - mean) * gain + Float4::load (p.input[k] + i)).store (p.lines + k * p.stride + w);

    const auto dry = Float4::all (p.dry), outScale = Float4::all (0.25f * p.wet);
    const auto leftSum = out[0] + out[2] + out[4] + out[6];
    (Float4::load (p.left + i) * dry + outScale * leftSum).store (p.left + i);
    if (p.stereoOut)
    {
        const auto rightSum = out[1] + out[3] + out[5] + out[7];
        (Float4::load (p.right + i) * dry + outScale * rightSum).store (p.right + i);
    }
}

// One sample of the network from the read positions found for it.
inline void networkOneSample (const NetworkPass& p, int i, int w) noexcept
{
    constexpr auto n8 = AlgorithmicReverb::numChannels;
    const auto* at = p.at + i * n8;
    const auto* fraction = p.fractions + i * n8;
    float out[n8];
    for (int k = 0; k < n8; ++k)
    {
        const auto* line = p.lines + k * p.stride;
        const auto a = line[at[k]];
        const auto b = line[at[k] - 1];
        out[k] = a + (b - a) * fraction[k];
    }

    float sum = 0.0f;
    for (int k = 0; k < n8; ++k)
        sum += out[k];
    const auto mean = 0.25f * sum;

    for (int k = 0; k < n8; ++k)
        p.lines[k * p.stride + w] = (out[k] - mean) * p.gain + p.input[k][i];

    p.left[i] = p.left[i] * p.dry + 0.25f * p.wet * (out[0] + out[2] + out[4] + out[6]);
    if (p.stereoOut)
        p.right[i] = p.right[i] * p.dry + 0.25f * p.wet * (out[1] + out[3] + out[5] + out[7]);
}
} // namespace

//==============================================================================
AlgorithmicReverb::StaleSpan::Range AlgorithmicReverb::StaleSpan::clear (int ringSize, int reach) noexcept
{
    size = juce::jmax (0, ringSize);
    written = 0;
    cleanFrom = size - juce::jlimit (0, size, reach);
    return { cleanFrom, size };
}

AlgorithmicReverb::StaleSpan::Range AlgorithmicReverb::StaleSpan::extend (int reach) noexcept
{
    // Once the writes have reached the clean part, nothing from before the clearing is left.
    if (written >= cleanFrom)
        return {};

    // The oldest sample a read can now see sits `reach` behind the next write, counted from the
    // ring's end while the writes have not yet wrapped.
    const auto oldestSeen = juce::jmax (written, size + written - juce::jlimit (0, size, reach));
    if (oldestSeen >= cleanFrom)
        return {};

    const Range range { oldestSeen, cleanFrom };
    cleanFrom = oldestSeen;
    return range;
}

void AlgorithmicReverb::DelayLine::allocate (int minimumSize)
{
    const auto size = juce::nextPowerOfTwo (juce::jmax (2, minimumSize));
    buffer.assign ((size_t) size, 0.0f);
    mask = size - 1;
    writePosition = 0;
    stale = { size, 0, 0 };
}

void AlgorithmicReverb::DelayLine::clear (int reach) noexcept
{
    const auto range = stale.clear ((int) buffer.size(), reach);
    std::fill (buffer.begin() + range.first, buffer.begin() + range.end, 0.0f);
    writePosition = 0;
}

void AlgorithmicReverb::DelayLine::extendReach (int reach) noexcept
{
    const auto range = stale.extend (reach);
    std::fill (buffer.begin() + range.first, buffer.begin() + range.end, 0.0f);
}

//==============================================================================
void AlgorithmicReverb::DiffusionStage::prepare (double fs, float maximumDelayMs)
{
    const auto longest = (int) std::ceil ((double) maximumDelayMs * 0.001 * fs) + 1;
    for (auto& line : lines)
        line.allocate (longest + 1); // strictly longer than the longest delay

    std::mt19937 generator (stageSeed);
    configure (fs, generator);
}

void AlgorithmicReverb::DiffusionStage::configure (double fs, std::mt19937& generator)
{
    const auto span = (double) delayTimeMs * 0.001 * fs;
    for (int i = 0; i < numChannels; ++i)
    {
        const auto low = (double) generator();
        const auto high = (double) generator();
        const auto u = (low + high * 4294967296.0) * 5.421010862427522e-20; // 2^-64

        auto delay = (int) ((double) i * span / 8.0 + u * span / 8.0);
        if (delay < 2)
            delay = 1;
        delays[(size_t) i] = juce::jmin (delay, lines[(size_t) i].mask);
        lines[(size_t) i].extendReach (delays[(size_t) i] + 1);

        signs[(size_t) i] = (generator() & 1u) != 0 ? -signMagnitude : signMagnitude;
    }
}

void AlgorithmicReverb::DiffusionStage::clear() noexcept
{
    // A line reads from delay - 1 samples behind the piece it has just written.
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k].clear (delays[k] + 1);
}

void AlgorithmicReverb::DiffusionStage::processBlock (float* const* channelData, int numSamples) noexcept
{
    // Pieces no longer than this leave every line's older samples in place while the piece goes in,
    // so the mix can read the delayed samples straight out of the rings.
    auto longestPiece = numSamples;
    for (size_t k = 0; k < lines.size(); ++k)
    {
        if (lines[k].buffer.empty())
            return;
        longestPiece = juce::jmin (longestPiece, lines[k].mask + 1 - (delays[k] - 1));
    }

    for (int done = 0; done < numSamples;)
    {
        const auto piece = juce::jmin (numSamples - done, longestPiece);
        std::array<int, numChannels> readAt;
        for (size_t k = 0; k < lines.size(); ++k)
        {
            auto& line = lines[k];
            copyIntoRing (line.buffer, line.writePosition, channelData[k] + done, piece);
            readAt[k] = (line.writePosition - (delays[k] - 1)) & line.mask;
            line.writePosition = (line.writePosition + piece) & line.mask;
            line.stale.advance (piece);
        }

        // The reads wrap at the rings' ends: the mix runs in stretches that none of them crosses.
        for (int mixed = 0; mixed < piece;)
        {
            auto stretch = piece - mixed;
            for (size_t k = 0; k < lines.size(); ++k)
                stretch = juce::jmin (stretch, lines[k].mask + 1 - readAt[k]);

            const auto from = [&] (size_t k) { return lines[k].buffer.data() + readAt[k]; };
            const auto to = [&] (size_t k) { return channelData[k] + done + mixed; };
            hadamardWithSigns (from (0), from (1), from (2), from (3), from (4), from (5), from (6), from (7), to (0), to (1),
                               to (2), to (3), to (4), to (5), to (6), to (7), signs.data(), stretch);

            for (size_t k = 0; k < lines.size(); ++k)
                readAt[k] = (readAt[k] + stretch) & lines[k].mask;
            mixed += stretch;
        }
        done += piece;
    }
}

//==============================================================================
AlgorithmicReverb::AlgorithmicReverb()
{
    for (size_t s = 0; s < stages.size(); ++s)
        stages[s].delayTimeMs = roomSizeMs * stageShares[s];
}

AlgorithmicReverb::~AlgorithmicReverb() = default;

float AlgorithmicReverb::feedbackGainFor (float decaySeconds, float roomSizeMs)
{
    const auto loops = juce::jmax (1.0f, decaySeconds / (roomSizeMs * 1.5f * 0.001f));
    return std::pow (10.0f, (-60.0f / loops) * 0.05f);
}

void AlgorithmicReverb::computeLineLengths()
{
    const auto base = (double) roomSizeInForce.load() * 0.001 * sampleRate;
    for (int k = 0; k < numChannels; ++k)
        lineLengths[(size_t) k] = juce::jmax (2, (int) (base * lineFactors[k]));
}

void AlgorithmicReverb::computeModulationDepth()
{
    const auto shortest = *std::min_element (lineLengths.begin(), lineLengths.end());
    const auto wanted = juce::jlimit (0.0f, 50.0f, wanderMs) * 0.001f * (float) sampleRate;
    modulationDepth = juce::jmax (0.0f, juce::jmin ((float) (shortest - 2), wanted));
    zeroNetwork (networkStale.extend (networkReach()));
}

void AlgorithmicReverb::computePhaseSteps()
{
    for (int k = 0; k < numChannels; ++k)
    {
        const auto rate = juce::jmax (0.0f, spinHz * rateFactors[k]);
        const auto delta = juce::MathConstants<float>::twoPi * rate / (float) sampleRate;
        modulators.stepSine[(size_t) k] = std::sin (delta);
        modulators.stepCosine[(size_t) k] = std::cos (delta);
    }
}

void AlgorithmicReverb::resetModulatorPhases()
{
    for (int k = 0; k < numChannels; ++k)
    {
        modulators.sine[(size_t) k] = (float) std::sin (startPhases[k]);
        modulators.cosine[(size_t) k] = (float) std::cos (startPhases[k]);
    }
}

void AlgorithmicReverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    channels = (int) juce::jmin (spec.numChannels, (juce::uint32) 2);

    for (size_t s = 0; s < stages.size(); ++s)
    {
        stages[s].delayTimeMs = roomSizeMs * stageShares[s];
        stages[s].prepare (sampleRate, stageMaximumDelaysMs[s]);
    }

    roomSizeInForce = roomSizeMs;
    const auto lineSize = (int) std::ceil (0.45850201416015623 * sampleRate) + (int) std::ceil (0.05 * sampleRate) + 4;
    const auto networkSize = juce::nextPowerOfTwo (lineSize + 1);
    networkStride = networkSize + networkGap;
    network.assign ((size_t) (networkGap + networkStride * numChannels), 0.0f);
    networkMask = networkSize - 1;
    networkWrite = 0;
    networkStale = { networkSize, 0, 0 };

    computeLineLengths();
    resetModulatorPhases();

    const auto blockSize = ((int) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize) + 3) & ~3;
    scratch.setSize (numChannels, blockSize);
    scratch.clear();
    readPositions.assign ((size_t) (blockSize * numChannels), 0);
    readFractions.assign ((size_t) (blockSize * numChannels), 0.0f);
    wholeChanges.assign ((size_t) blockSize, 0);

    computePhaseSteps();
    computeModulationDepth();
    feedbackGain = feedbackGainFor (decayTime.load(), roomSizeInForce.load());

    reset();
    prepared = true;
}

void AlgorithmicReverb::reset()
{
    for (auto& stage : stages)
        stage.clear();

    const auto range = networkStale.clear (networkMask + 1, networkReach());
    zeroNetwork (range);
    // The copies of the lines' last samples, which a read just after the start of a line takes.
    for (int k = 0; k < numChannels && ! network.empty(); ++k)
        std::fill_n (network.begin() + k * networkStride, networkGap, 0.0f);
    networkWrite = 0;
    resetModulatorPhases();
}

int AlgorithmicReverb::networkReach() const noexcept
{
    // A line reads its two samples at most its length plus the modulation depth behind the write.
    const auto longest = *std::max_element (lineLengths.begin(), lineLengths.end());
    return longest + (int) std::ceil (modulationDepth) + 2;
}

void AlgorithmicReverb::zeroNetwork (StaleSpan::Range range) noexcept
{
    if (network.empty() || range.end <= range.first)
        return;
    for (int k = 0; k < numChannels; ++k)
    {
        auto* line = network.data() + networkGap + k * networkStride;
        std::fill (line + range.first, line + range.end, 0.0f);
    }
}

void AlgorithmicReverb::setRoomSizeMs (float newRoomSizeMs)
{
    const auto x = juce::jlimit (5.0f, 250.0f, newRoomSizeMs);
    if (std::abs (x - roomSizeMs) < 0.01f)
        return;

    roomSizeMs = x;
    for (size_t s = 0; s < stages.size(); ++s)
        stages[s].delayTimeMs = x * stageShares[s];

    if (prepared)
    {
        std::mt19937 generator (stageSeed);
        for (auto& stage : stages)
            stage.configure (sampleRate, generator);
        roomSizeInForce = x;
        computeLineLengths();
        computeModulationDepth();
    }
    else
    {
        roomSizeInForce = x;
    }

    feedbackGain = feedbackGainFor (decayTime.load(), roomSizeInForce.load());
}

void AlgorithmicReverb::setSpinHz (float newSpinHz)
{
    spinHz = juce::jlimit (0.0f, 10.0f, newSpinHz);
    if (prepared)
        computePhaseSteps();
}

void AlgorithmicReverb::setWanderMs (float newWanderMs)
{
    wanderMs = newWanderMs;
    if (prepared)
        computeModulationDepth();
}

void AlgorithmicReverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto blockChannels = (int) block.getNumChannels();
    if (! prepared || blockChannels < 1 || context.isBypassed || numSamples > scratch.getNumSamples() || numSamples < 1)
        return;

    juce::ScopedNoDenormals noDenormals;

    auto* left = block.getChannelPointer (0);
    auto* right = blockChannels > 1 ? block.getChannelPointer (1) : left;
    const bool stereoOut = blockChannels > 1;

    auto* const* diffused = scratch.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
    {
        diffused[0][i] = 0.5f * left[i];
        diffused[1][i] = 0.5f * right[i];
    }
    for (int k = 2; k < numChannels; ++k)
        std::copy (diffused[k & 1], diffused[k & 1] + numSamples, diffused[k]);

    for (auto& stage : stages)
        stage.processBlock (diffused, numSamples);

    const auto gain = feedbackGain.load (std::memory_order_relaxed);
    const auto wet = wetAmount;
    const auto dry = 1.0f - wet;
    const auto depth = modulationDepth;
    const auto mask = networkMask;
    // Line k starts at lines + k * stride; the sample just before each line is the copy of its last.
    auto* lines = network.data() + networkGap;
    const auto stride = networkStride;
    auto w = networkWrite;

    using Vec = juce::dsp::SIMDRegister<float>;
    constexpr auto lanes = (int) Vec::SIMDNumElements;
    static_assert (numChannels % lanes == 0);
    const auto depthVec = Vec::expand (depth), one = Vec::expand (1.0f);
    const auto threeHalves = Vec::expand (1.5f), half = Vec::expand (0.5f);

    alignas (32) float sine[numChannels], cosine[numChannels], stepSine[numChannels], stepCosine[numChannels];
    alignas (32) float lengths[numChannels];
    for (int k = 0; k < numChannels; ++k)
    {
        sine[k] = modulators.sine[(size_t) k];
        cosine[k] = modulators.cosine[(size_t) k];
        stepSine[k] = modulators.stepSine[(size_t) k];
        stepCosine[k] = modulators.stepCosine[(size_t) k];
        lengths[k] = (float) lineLengths[(size_t) k];
    }

    // The lanes find every read position of the block first and then run the network four
    // samples at a time.
    const auto onLanes = Lanes::vectorised && depth > 0.0f;
    const NetworkPass pass { lines, stride, mask, readPositions.data(), readFractions.data(), wholeChanges.data(),
                             diffused, left, right, stereoOut, gain, wet, dry };
    const auto shortestDelay = onLanes ? findReadPositions (w, mask, numSamples, depth, lengths, sine, cosine, stepSine,
                                                                 stepCosine, readPositions.data(), readFractions.data(),
                                                                 wholeChanges.data())
                                            : 0;

    // Writes run up to the end of the lines at most, so the write position needs no wrap inside a
    // run and the copies of the lines' last samples are renewed right after those are written.
    for (int start = 0; start < numSamples;)
    {
        const auto run = juce::jmin (numSamples - start, mask + 1 - w);
        const auto end = start + run;

        if (onLanes)
        {
            auto i = start;
            if (shortestDelay >= 4)
                for (; i + 4 <= end; i += 4, w += 4)
                    networkFourSamples (pass, i, w);
            for (; i < end; ++i, ++w)
                networkOneSample (pass, i, w);
        }
        else
        {
            for (int i = start; i < end; ++i, ++w)
            {
                alignas (32) float out[numChannels];

                if (depth > 0.0f)
                {
                    // Each modulator turns by its step; the correction holds its amplitude at 1. The
                    // read position uses the sine from before the turn.
                    alignas (32) float delay[numChannels];
                    for (int k = 0; k < numChannels; k += lanes)
                    {
                        const auto s = Vec::fromRawArray (sine + k), c = Vec::fromRawArray (cosine + k);
                        const auto ss = Vec::fromRawArray (stepSine + k), sc = Vec::fromRawArray (stepCosine + k);
                        const auto nextSine = s * sc + c * ss;
                        const auto nextCosine = c * sc - s * ss;
                        const auto correction = threeHalves - half * (nextSine * nextSine + nextCosine * nextCosine);
                        (nextSine * correction).copyToRawArray (sine + k);
                        (nextCosine * correction).copyToRawArray (cosine + k);
                        Vec::max (Vec::fromRawArray (lengths + k) + s * depthVec, one).copyToRawArray (delay + k);
                    }
                    for (int k = 0; k < numChannels; ++k)
                    {
                        const auto whole = (int) delay[k];
                        const auto fraction = delay[k] - (float) whole;
                        const auto* read = lines + k * stride + ((w - whole) & mask);
                        const auto a = read[0];
                        const auto b = read[-1];
                        out[k] = a + (b - a) * fraction;
                    }
                }
                else
                {
                    for (int k = 0; k < numChannels; ++k)
                        out[k] = lines[k * stride + ((w - lineLengths[(size_t) k]) & mask)];
                }

                float sum = 0.0f;
                for (int k = 0; k < numChannels; ++k)
                    sum += out[k];
                const auto mean = 0.25f * sum;

                for (int k = 0; k < numChannels; ++k)
                    lines[k * stride + w] = (out[k] - mean) * gain + diffused[k][i];

                left[i] = left[i] * dry + 0.25f * wet * (out[0] + out[2] + out[4] + out[6]);
                if (stereoOut)
                    right[i] = right[i] * dry + 0.25f * wet * (out[1] + out[3] + out[5] + out[7]);
            }
        }

        start = end;
        if (w > mask)
        {
            for (int k = 0; k < numChannels; ++k)
                lines[k * stride - 1] = lines[k * stride + mask];
            w = 0;
        }
    }

    networkWrite = w;
    networkStale.advance (numSamples);
    for (int k = 0; k < numChannels; ++k)
    {
        modulators.sine[(size_t) k] = sine[k];
        modulators.cosine[(size_t) k] = cosine[k];
    }
}
} // namespace ZUVaudio
