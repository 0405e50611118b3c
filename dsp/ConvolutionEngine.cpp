#include "dsp/ConvolutionEngine.h"

#include "dsp/simd/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace ZUVaudio
{
namespace
{
// Partitions shorter than this waste their time in transform overhead; longer ones make every
// partly filled partition expensive to transform again.
constexpr int minPartition = 64;
constexpr int maxPartition = 2048;

int nextPowerOfTwo (int n) { return juce::nextPowerOfTwo (juce::jmax (1, n)); }

// Four floats side by side. Every helper works lane by lane with the scalar arithmetic's own
// operations in its own order, so vector and scalar builds round identically.
using Float4 = ::Lanes::Float4;
using ::Lanes::deinterleave;
using ::Lanes::interleave;
using ::Lanes::transpose;
// Every array loaded from this way is a std::vector<float>, whose storage operator new aligns to
// 16 bytes wherever there is SSE, and every offset is a multiple of four floats; aligned loads
// let the compiler use them directly as operands.
inline Float4 load (const float* p) noexcept { return Float4::loadAligned (p); }
inline void store (float* p, Float4 a) noexcept { a.store (p); }
inline Float4 all (float x) noexcept { return Float4::all (x); }
// p[3], p[2], p[1], p[0]: for walking down from the top of a spectrum while k walks up.
inline Float4 loadReversed (const float* p) noexcept { return Float4::loadReversed (p); }

// a · b as the scalar code writes it: (ar br - ai bi, ar bi + ai br).
inline void complexProduct (Float4 ar, Float4 ai, Float4 br, Float4 bi, Float4& re, Float4& im) noexcept
{
    re = ar * br - ai * bi;
    im = ar * bi + ai * br;
}

// One radix-2 butterfly on four lanes: a ± w·b.
inline void butterfly (Float4& aRe, Float4& aIm, Float4& bRe, Float4& bIm, Float4 wRe, Float4 wIm) noexcept
{
    const auto tr = bRe * wRe - bIm * wIm;
    const auto ti = bRe * wIm + bIm * wRe;
    bRe = aRe - tr;
    bIm = aIm - ti;
    aRe = aRe + tr;
    aIm = aIm + ti;
}

// Where a pass leaves its results: back in the split arrays, or, for the last pass of the
// inverse, straight into the interleaved time signal.
struct InPlace
{
    float* re;
    float* im;
    void put (int index, Float4 r, Float4 i) const noexcept
    {
        store (re + index, r);
        store (im + index, i);
    }
};

struct Interleaved
{
    float* time;
    void put (int index, Float4 r, Float4 i) const noexcept { interleave (time + 2 * index, r, i); }
};

// The pass with half-width `half` (a multiple of four) over the whole array.
template <typename Out>
void radix2Pass (float* re, float* im, const float* wRe, const float* wIm, int half, int m, Out out) noexcept
{
    for (int start = 0; start < m; start += 2 * half)
        for (int j = start; j < start + half; j += 4)
        {
            auto aRe = load (re + j), aIm = load (im + j);
            auto bRe = load (re + j + half), bIm = load (im + j + half);
            butterfly (aRe, aIm, bRe, bIm, load (wRe + j - start), load (wIm + j - start));
            out.put (j, aRe, aIm);
            out.put (j + half, bRe, bIm);
        }
}

// The passes with half-widths `half` and 2 × half on four values per lane, at index, index + half,
// index + 2 half and index + 3 half; w1 and w2 are the two passes' twiddles for these lanes.
template <typename Out>
inline void radix4Group (const float* re, const float* im, int index, int half, Float4 w1r, Float4 w1i, Float4 w2r,
                         Float4 w2i, Float4 w3r, Float4 w3i, Out out) noexcept
{
    const auto* r = re + index;
    const auto* i = im + index;
    auto aRe = load (r), aIm = load (i);
    auto bRe = load (r + half), bIm = load (i + half);
    auto cRe = load (r + 2 * half), cIm = load (i + 2 * half);
    auto dRe = load (r + 3 * half), dIm = load (i + 3 * half);

    butterfly (aRe, aIm, bRe, bIm, w1r, w1i);
    butterfly (cRe, cIm, dRe, dIm, w1r, w1i);
    butterfly (aRe, aIm, cRe, cIm, w2r, w2i);
    butterfly (bRe, bIm, dRe, dIm, w3r, w3i);

    out.put (index, aRe, aIm);
    out.put (index + half, bRe, bIm);
    out.put (index + 2 * half, cRe, cIm);
    out.put (index + 3 * half, dRe, dIm);
}

// The passes with half-widths `half` and 2 × half in one sweep (w: the whole twiddle table): the
// same butterflies, with each value loaded and stored once for the two.
template <typename Out>
void radix4Pass (float* re, float* im, const float* wRe, const float* wIm, int half, int m, Out out) noexcept
{
    const auto* w1Re = wRe + half;
    const auto* w1Im = wIm + half;
    const auto* w2Re = wRe + 2 * half;
    const auto* w2Im = wIm + 2 * half;

    // The narrowest pair of passes has a single lane group per sweep, all with the same twiddles.
    if (half == 4)
    {
        const auto w1r = load (w1Re), w1i = load (w1Im);
        const auto w2r = load (w2Re), w2i = load (w2Im);
        const auto w3r = load (w2Re + 4), w3i = load (w2Im + 4);
        for (int start = 0; start < m; start += 16)
            radix4Group (re, im, start, 4, w1r, w1i, w2r, w2i, w3r, w3i, out);
        return;
    }

    for (int start = 0; start < m; start += 4 * half)
        for (int j = 0; j < half; j += 4)
            radix4Group (re, im, start + j, half, load (w1Re + j), load (w1Im + j), load (w2Re + j), load (w2Im + j),
                         load (w2Re + j + half), load (w2Im + j + half), out);
}

// The first two passes (half-widths 1 and 2) on four groups of four slots, one group per lane,
// given each group's four inputs; lane i's results go to its four slots from offset[i] on.
inline void firstPasses (float* re, float* im, const int* offset, Float4 x0r, Float4 x0i, Float4 x1r, Float4 x1i,
                         Float4 x2r, Float4 x2i, Float4 x3r, Float4 x3i, Float4 w2r, Float4 w2i, Float4 w3r, Float4 w3i) noexcept
{
    auto a0r = x0r + x1r, a0i = x0i + x1i;
    auto a1r = x0r - x1r, a1i = x0i - x1i;
    auto a2r = x2r + x3r, a2i = x2i + x3i;
    auto a3r = x2r - x3r, a3i = x2i - x3i;
    butterfly (a0r, a0i, a2r, a2i, w2r, w2i);
    butterfly (a1r, a1i, a3r, a3i, w3r, w3i);
    transpose (a0r, a1r, a2r, a3r);
    transpose (a0i, a1i, a2i, a3i);
    store (re + offset[0], a0r);
    store (re + offset[1], a1r);
    store (re + offset[2], a2r);
    store (re + offset[3], a3r);
    store (im + offset[0], a0i);
    store (im + offset[1], a1i);
    store (im + offset[2], a2i);
    store (im + offset[3], a3i);
}

float dot (const float* __restrict a, const float* __restrict b, int n) noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}
} // namespace

PartitionedConvolver::PartitionedConvolver() = default;
PartitionedConvolver::~PartitionedConvolver() = default;

void PartitionedConvolver::clearImpulse()
{
    channels.clear();
    outputPointers.clear();
    partitionSize = bins = binStride = numPartitions = responseLength = 0;
    queueCapacity = queueStart = queueCount = 0;
}

void PartitionedConvolver::setImpulse (const juce::AudioBuffer<float>& response, int knownBlockSize)
{
    clearImpulse();

    const auto length = response.getNumSamples();
    const auto numChannels = response.getNumChannels();
    if (length <= 0 || numChannels <= 0)
        return;

    knownBlockSize = juce::jmax (1, knownBlockSize);
    auto size = juce::jlimit (minPartition, maxPartition, nextPowerOfTwo (knownBlockSize));
    size = juce::jmin (size, juce::jmax (minPartition, nextPowerOfTwo (length)));

    partitionSize = size;
    responseLength = length;
    numPartitions = (length + size - 1) / size;
    bins = size + 1;
    binStride = (bins + 7) & ~7;

    const auto order = juce::roundToInt (std::log2 ((double) size));
    fftRe.assign ((size_t) size, 0.0f);
    fftIm.assign ((size_t) size, 0.0f);
    groupSlot.resize ((size_t) (size / 4));
    for (int n = 0; n < size / 4; ++n)
    {
        int reversed = 0;
        for (int bit = 0; bit < order; ++bit)
            reversed |= ((n >> bit) & 1) << (order - 1 - bit);
        groupSlot[(size_t) n] = reversed;
    }

    // The twiddles of the pass with half-width h sit at h .. 2h - 1.
    stageTwiddleRe.assign ((size_t) size, 0.0f);
    stageTwiddleIm.assign ((size_t) size, 0.0f);
    for (int half = 1; half < size; half <<= 1)
        for (int j = 0; j < half; ++j)
        {
            const auto angle = -juce::MathConstants<double>::pi * (double) j / (double) half;
            stageTwiddleRe[(size_t) (half + j)] = (float) std::cos (angle);
            stageTwiddleIm[(size_t) (half + j)] = (float) std::sin (angle);
        }
    stageTwiddleImInverse.resize ((size_t) size);
    for (int i = 0; i < size; ++i)
        stageTwiddleImInverse[(size_t) i] = -stageTwiddleIm[(size_t) i];

    twiddleRe.resize ((size_t) bins);
    twiddleIm.resize ((size_t) bins);
    for (int k = 0; k < bins; ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * (double) k / (double) (2 * size);
        twiddleRe[(size_t) k] = (float) std::cos (angle);
        twiddleIm[(size_t) k] = (float) -std::sin (angle);
    }

    spectrumRe.assign ((size_t) binStride, 0.0f);
    spectrumIm.assign ((size_t) binStride, 0.0f);
    timeScratch.assign ((size_t) (2 * size), 0.0f);

    // Room for one announced block beyond what the caller has not taken yet.
    queueCapacity = 2 * juce::jmax (knownBlockSize, size);

    // Rough cost, in multiply-adds, of transforming a partition forth and back; a direct
    // time-domain pass that costs more than this is not worth it.
    transformCost = 10 * size * order + 40 * size;

    const auto spectraSize = (size_t) (numPartitions * binStride);
    channels.resize ((size_t) numChannels);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto& c = channels[(size_t) ch];
        c.responseRe.assign (spectraSize, 0.0f);
        c.responseIm.assign (spectraSize, 0.0f);
        c.historyRe.assign (spectraSize, 0.0f);
        c.historyIm.assign (spectraSize, 0.0f);
        c.tailRe.assign ((size_t) binStride, 0.0f);
        c.tailIm.assign ((size_t) binStride, 0.0f);
        c.tailTime.assign ((size_t) (2 * size), 0.0f);
        c.headReversed.assign ((size_t) size, 0.0f);
        c.input.assign ((size_t) size, 0.0f);
        c.overlap.assign ((size_t) size, 0.0f);
        c.queue.assign ((size_t) queueCapacity, 0.0f);

        const auto* h = response.getReadPointer (ch);
        for (int p = 0; p < numPartitions; ++p)
        {
            const auto start = p * size;
            const auto count = juce::jmin (size, length - start);
            std::fill (timeScratch.begin(), timeScratch.end(), 0.0f);
            std::copy (h + start, h + start + count, timeScratch.begin());
            auto* re = c.responseRe.data() + p * binStride;
            auto* im = c.responseIm.data() + p * binStride;
            forward (timeScratch.data(), re, im);

            // The inverse transform is left unscaled; every spectrum it sees is a product with a
            // response partition, so the 1/size goes here once.
            for (int k = 0; k < bins; ++k)
            {
                re[k] /= (float) size;
                im[k] /= (float) size;
            }
        }

        for (int k = 0; k < juce::jmin (size, length); ++k)
            c.headReversed[(size_t) (size - 1 - k)] = h[k];
    }

    outputPointers.assign ((size_t) numChannels, nullptr);
    reset();
}

void PartitionedConvolver::reset() noexcept
{
    for (auto& c : channels)
    {
        std::fill (c.historyRe.begin(), c.historyRe.end(), 0.0f);
        std::fill (c.historyIm.begin(), c.historyIm.end(), 0.0f);
        std::fill (c.tailRe.begin(), c.tailRe.end(), 0.0f);
        std::fill (c.tailIm.begin(), c.tailIm.end(), 0.0f);
        std::fill (c.tailTime.begin(), c.tailTime.end(), 0.0f);
        std::fill (c.input.begin(), c.input.end(), 0.0f);
        std::fill (c.overlap.begin(), c.overlap.end(), 0.0f);
        c.position = 0;
        c.ring = 0;
        c.tailReady = false;
        c.tailTimeReady = false;
    }
    queueStart = 0;
    queueCount = 0;
}

void PartitionedConvolver::laterPasses (bool inverse, float* time) noexcept
{
    // The last pass writes to the time signal when one is given.
    const auto m = partitionSize;
    auto* re = fftRe.data();
    auto* im = fftIm.data();
    const auto* wRe = stageTwiddleRe.data();
    const auto* wIm = inverse ? stageTwiddleImInverse.data() : stageTwiddleIm.data();
    const InPlace inPlace { re, im };

    for (int half = 4; half < m; half *= 4)
    {
        if (4 * half <= m)
        {
            if (time != nullptr && 4 * half == m)
                radix4Pass (re, im, wRe, wIm, half, m, Interleaved { time });
            else
                radix4Pass (re, im, wRe, wIm, half, m, inPlace);
        }
        else if (time != nullptr)
        {
            radix2Pass (re, im, wRe + half, wIm + half, half, m, Interleaved { time });
        }
        else
        {
            radix2Pass (re, im, wRe + half, wIm + half, half, m, inPlace);
        }
    }
}

void PartitionedConvolver::forward (const float* time, float* re, float* im) noexcept
{
    // A real signal of 2M samples (the second half zero) as a complex signal of M samples:
    // even samples in the real part, odd ones in the imaginary part; the two half spectra are
    // separated again afterwards and combined with the twiddles. Only the first M samples can be
    // non-zero, and they land in the even slots of the bit-reversed order, so the first two
    // passes are done straight from the samples, with zero for every odd slot: slot 4g takes
    // pair n, 4g bit-reversed (below M/4), and slot 4g + 2 pair n + M/4. Four consecutive n make
    // the four lanes, read as they lie; the four groups' results go to their own slots.
    const auto m = partitionSize;
    const auto zero = all (0.0f);
    const auto w2r = all (stageTwiddleRe[2]), w2i = all (stageTwiddleIm[2]);
    const auto w3r = all (stageTwiddleRe[3]), w3i = all (stageTwiddleIm[3]);
    for (int n = 0; n < m / 4; n += 4)
    {
        Float4 x0r, x0i, x2r, x2i;
        deinterleave (time + 2 * n, x0r, x0i);
        deinterleave (time + 2 * n + m / 2, x2r, x2i);
        firstPasses (fftRe.data(), fftIm.data(), groupSlot.data() + n, x0r, x0i, zero, zero, x2r, x2i, zero, zero,
                     w2r, w2i, w3r, w3i);
    }

    laterPasses (false, nullptr);

    const auto* fr = fftRe.data();
    const auto* fi = fftIm.data();
    const auto* tr = twiddleRe.data();
    const auto* ti = twiddleIm.data();
    const auto bin = [&] (int k) {
        const auto i = k == m ? 0 : k;
        const auto j = k == 0 ? 0 : m - k;
        const auto a = fr[i], b = fi[i], c = fr[j], d = fi[j];
        const auto evenRe = 0.5f * (a + c), evenIm = 0.5f * (b - d);
        const auto oddRe = 0.5f * (b + d), oddIm = -0.5f * (a - c);
        const auto wr = tr[k], wi = ti[k];
        re[k] = evenRe + wr * oddRe - wi * oddIm;
        im[k] = evenIm + wr * oddIm + wi * oddRe;
    };
    for (int k = 0; k < 4; ++k)
        bin (k);
    bin (m);

    const auto half = all (0.5f), minusHalf = all (-0.5f);
    for (int k = 4; k < m; k += 4)
    {
        const auto a = load (fr + k), b = load (fi + k);
        const auto c = loadReversed (fr + m - k - 3), d = loadReversed (fi + m - k - 3);
        const auto evenRe = half * (a + c), evenIm = half * (b - d);
        const auto oddRe = half * (b + d), oddIm = minusHalf * (a - c);
        const auto wr = load (tr + k), wi = load (ti + k);
        store (re + k, evenRe + wr * oddRe - wi * oddIm);
        store (im + k, evenIm + wr * oddIm + wi * oddRe);
    }
}

void PartitionedConvolver::inverse (const float* re, const float* im, float* time) noexcept
{
    // The two half spectra packed back into one complex spectrum, computed right where the first
    // two passes need it: slot 4g + r takes packed bin n + {0, M/2, M/4, 3M/4}[r], where n is 4g
    // bit-reversed (below M/4). Four consecutive n make the four lanes, so the bins each lane
    // group needs are contiguous, and the four groups' results go to their own slots.
    const auto m = partitionSize;
    const auto* tr = twiddleRe.data();
    const auto* ti = twiddleIm.data();
    const auto half = all (0.5f);
    const auto packed = [&] (int k, Float4& zr, Float4& zi) {
        const auto a = load (re + k), b = load (im + k);
        const auto c = loadReversed (re + m - k - 3), d = loadReversed (im + m - k - 3);
        const auto evenRe = half * (a + c), evenIm = half * (b - d);
        const auto diffRe = half * (a - c), diffIm = half * (b + d);
        const auto wr = load (tr + k), wi = load (ti + k);
        const auto oddRe = diffRe * wr + diffIm * wi;
        const auto oddIm = diffIm * wr - diffRe * wi;
        zr = evenRe - oddIm;
        zi = evenIm + oddRe;
    };

    const auto w2r = all (stageTwiddleRe[2]), w2i = all (stageTwiddleImInverse[2]);
    const auto w3r = all (stageTwiddleRe[3]), w3i = all (stageTwiddleImInverse[3]);
    for (int n = 0; n < m / 4; n += 4)
    {
        Float4 x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
        packed (n, x0r, x0i);
        packed (n + m / 2, x1r, x1i);
        packed (n + m / 4, x2r, x2i);
        packed (n + 3 * m / 4, x3r, x3i);
        firstPasses (fftRe.data(), fftIm.data(), groupSlot.data() + n, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i,
                     w2r, w2i, w3r, w3i);
    }

    laterPasses (true, time);
}

void PartitionedConvolver::computeTail (Channel& c) noexcept
{
    // The history ring runs downwards, so partition p back sits in slot ring + p (wrapping) and
    // both the history and the response are walked upwards in step. Sixteen bins at a time (eight
    // for the last group when the stride is not a multiple of sixteen), summed over every older
    // partition in registers; each bin still adds its partitions in order 1, 2, ...
    const auto stride = binStride;
    const auto* historyRe = c.historyRe.data();
    const auto* historyIm = c.historyIm.data();
    const auto* responseRe = c.responseRe.data();
    const auto* responseIm = c.responseIm.data();
    auto* tailRe = c.tailRe.data();
    auto* tailIm = c.tailIm.data();
    const auto beforeWrap = numPartitions - 1 - c.ring;   // partitions 1 .. beforeWrap: slots ring + 1 ..
    const auto afterWrap = c.ring;                        // the rest: slots 0 .. ring - 1

    const auto sumGroup = [&] (auto groupsConstant, int k) {
        constexpr int groups = decltype (groupsConstant)::value;
        Float4 sumRe[(size_t) groups], sumIm[(size_t) groups];
        for (int g = 0; g < groups; ++g)
            sumRe[g] = sumIm[g] = all (0.0f);

        const auto accumulate = [&] (const float* xr, const float* xi, const float* hr, const float* hi, int count) {
            for (int offset = 0; offset < count * stride; offset += stride)
                for (int g = 0; g < groups; ++g)
                {
                    Float4 pr, pi;
                    complexProduct (load (xr + offset + 4 * g), load (xi + offset + 4 * g),
                                    load (hr + offset + 4 * g), load (hi + offset + 4 * g), pr, pi);
                    sumRe[g] = sumRe[g] + pr;
                    sumIm[g] = sumIm[g] + pi;
                }
        };
        accumulate (historyRe + (c.ring + 1) * stride + k, historyIm + (c.ring + 1) * stride + k,
                    responseRe + stride + k, responseIm + stride + k, beforeWrap);
        accumulate (historyRe + k, historyIm + k, responseRe + (1 + beforeWrap) * stride + k,
                    responseIm + (1 + beforeWrap) * stride + k, afterWrap);

        for (int g = 0; g < groups; ++g)
        {
            store (tailRe + k + 4 * g, sumRe[g]);
            store (tailIm + k + 4 * g, sumIm[g]);
        }
    };

    int k = 0;
    for (; k + 16 <= stride; k += 16)
        sumGroup (std::integral_constant<int, 4>(), k);
    if (k < stride)
        sumGroup (std::integral_constant<int, 2>(), k);

    c.tailReady = true;
    c.tailTimeReady = false;
}

void PartitionedConvolver::processChunk (Channel& c, const float* in, float* out, int n) noexcept
{
    const auto size = partitionSize;
    const auto pos = c.position;
    const bool completes = pos + n == size;

    // A partition arriving whole in one call is transformed straight from the caller's samples,
    // and the partition buffer, clear at its start, stays clear.
    const bool whole = pos == 0 && completes;
    if (! whole)
        std::copy (in, in + n, c.input.begin() + pos);

    if (! c.tailReady)
        computeTail (c);

    auto directCost = 2 * n * (pos + (n + 1) / 2);
    if (! c.tailTimeReady && numPartitions > 1)
        directCost += transformCost / 2;

    if (! completes && directCost < transformCost)
    {
        if (! c.tailTimeReady)
        {
            if (numPartitions > 1)
                inverse (c.tailRe.data(), c.tailIm.data(), c.tailTime.data());
            c.tailTimeReady = true;
        }

        const auto* x = c.input.data();
        const auto* h = c.headReversed.data();
        for (int i = 0; i < n; ++i)
        {
            const auto t = pos + i;
            out[i] = c.overlap[(size_t) t] + c.tailTime[(size_t) t] + dot (x, h + size - 1 - t, t + 1);
        }
        c.position += n;
        return;
    }

    // The partition as filled so far, transformed into its slot of the history ring: once the
    // partition is complete this is its final spectrum.
    auto* xRe = c.historyRe.data() + c.ring * binStride;
    auto* xIm = c.historyIm.data() + c.ring * binStride;
    forward (whole ? in : c.input.data(), xRe, xIm);

    {
        const auto* hr = c.responseRe.data();
        const auto* hi = c.responseIm.data();
        const auto* tr = c.tailRe.data();
        const auto* ti = c.tailIm.data();
        auto* sr = spectrumRe.data();
        auto* si = spectrumIm.data();
        for (int k = 0; k < binStride; k += 4)
        {
            Float4 pr, pi;
            complexProduct (load (xRe + k), load (xIm + k), load (hr + k), load (hi + k), pr, pi);
            store (sr + k, load (tr + k) + pr);
            store (si + k, load (ti + k) + pi);
        }
    }
    inverse (spectrumRe.data(), spectrumIm.data(), timeScratch.data());

    for (int i = 0; i < n; ++i)
        out[i] = timeScratch[(size_t) (pos + i)] + c.overlap[(size_t) (pos + i)];

    if (! completes)
    {
        c.position += n;
        return;
    }

    std::copy (timeScratch.begin() + size, timeScratch.begin() + 2 * size, c.overlap.begin());
    if (! whole)
        std::fill (c.input.begin(), c.input.end(), 0.0f);
    c.ring = (c.ring + numPartitions - 1) % numPartitions;
    c.position = 0;
    c.tailReady = false;
    c.tailTimeReady = false;
}

void PartitionedConvolver::processChannel (Channel& c, const float* in, float* out, int numSamples) noexcept
{
    int done = 0;
    while (done < numSamples)
    {
        const auto n = juce::jmin (numSamples - done, partitionSize - c.position);
        processChunk (c, in + done, out + done, n);
        done += n;
    }
}

void PartitionedConvolver::process (const float* const* inputs, float* const* outputs, int numChannels,
                                    int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    numChannels = juce::jmin (numChannels, getNumChannels());
    for (int ch = 0; ch < numChannels; ++ch)
        processChannel (channels[(size_t) ch], inputs[ch], outputs[ch], numSamples);
}

void PartitionedConvolver::add (const float* const* inputs, int numSamples, int numChannels) noexcept
{
    if (channels.empty() || numSamples <= 0)
        return;

    numChannels = juce::jlimit (0, getNumChannels(), numChannels);
    int offset = 0;
    while (offset < numSamples)
    {
        const auto n = juce::jmin (numSamples - offset, queueCapacity);

        // Output nobody took is dropped, oldest first, rather than growing the queue.
        if (queueCount + n > queueCapacity)
        {
            const auto drop = queueCount + n - queueCapacity;
            queueStart += drop;
            queueCount -= drop;
        }
        if (queueStart + queueCount + n > queueCapacity)
        {
            for (auto& c : channels)
                std::memmove (c.queue.data(), c.queue.data() + queueStart, (size_t) queueCount * sizeof (float));
            queueStart = 0;
        }

        const auto write = queueStart + queueCount;
        for (int ch = 0; ch < getNumChannels(); ++ch)
        {
            auto& c = channels[(size_t) ch];
            if (ch < numChannels)
                processChannel (c, inputs[ch] + offset, c.queue.data() + write, n);
            else
                std::fill (c.queue.begin() + write, c.queue.begin() + write + n, 0.0f);
        }

        queueCount += n;
        offset += n;
    }
}

int PartitionedConvolver::available (int wanted) const noexcept
{
    return juce::jmin (juce::jmax (0, wanted), queueCount);
}

float* const* PartitionedConvolver::get() noexcept
{
    for (size_t ch = 0; ch < channels.size(); ++ch)
        outputPointers[ch] = channels[ch].queue.data() + queueStart;
    return outputPointers.data();
}

void PartitionedConvolver::advance (int numSamples) noexcept
{
    numSamples = juce::jlimit (0, queueCount, numSamples);
    queueStart += numSamples;
    queueCount -= numSamples;
    if (queueCount == 0)
        queueStart = 0;
}
} // namespace ZUVaudio
