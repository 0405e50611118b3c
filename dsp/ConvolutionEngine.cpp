#include "dsp/ConvolutionEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZUVaudio
{
namespace
{
// Partitions shorter than this waste their time in transform overhead; longer ones make every
// partly filled partition expensive to transform again.
constexpr int minPartition = 64;
constexpr int maxPartition = 2048;

int nextPowerOfTwo (int n) { return juce::nextPowerOfTwo (juce::jmax (1, n)); }

void multiplyAccumulate (float* __restrict sumRe, float* __restrict sumIm,
                         const float* __restrict aRe, const float* __restrict aIm,
                         const float* __restrict bRe, const float* __restrict bIm, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        sumRe[k] += aRe[k] * bRe[k] - aIm[k] * bIm[k];
        sumIm[k] += aRe[k] * bIm[k] + aIm[k] * bRe[k];
    }
}

// One radix-2 pass over a group: a ± w·b, with w's imaginary part negated for the inverse.
template <bool inverse>
void butterflies (float* __restrict aRe, float* __restrict aIm, float* __restrict bRe, float* __restrict bIm,
                  const float* __restrict wRe, const float* __restrict wIm, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        const auto c = wRe[j], s = inverse ? -wIm[j] : wIm[j];
        const auto tr = bRe[j] * c - bIm[j] * s;
        const auto ti = bRe[j] * s + bIm[j] * c;
        bRe[j] = aRe[j] - tr;
        bIm[j] = aIm[j] - ti;
        aRe[j] += tr;
        aIm[j] += ti;
    }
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
    bitReversed.resize ((size_t) size);
    for (int i = 0; i < size; ++i)
    {
        int reversed = 0;
        for (int bit = 0; bit < order; ++bit)
            reversed |= ((i >> bit) & 1) << (order - 1 - bit);
        bitReversed[(size_t) i] = reversed;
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

template <bool inverse>
void PartitionedConvolver::transform() noexcept
{
    const auto m = partitionSize;
    auto* re = fftRe.data();
    auto* im = fftIm.data();

    for (int i = 0; i < m; i += 2)
    {
        const auto tr = re[i + 1], ti = im[i + 1];
        re[i + 1] = re[i] - tr;
        im[i + 1] = im[i] - ti;
        re[i] += tr;
        im[i] += ti;
    }

    for (int half = 2; half < m; half <<= 1)
        for (int start = 0; start < m; start += 2 * half)
            butterflies<inverse> (re + start, im + start, re + start + half, im + start + half,
                                  stageTwiddleRe.data() + half, stageTwiddleIm.data() + half, half);
}

void PartitionedConvolver::forward (const float* time, float* re, float* im) noexcept
{
    // A real signal of 2M samples (the second half zero) as a complex signal of M samples:
    // even samples in the real part, odd ones in the imaginary part; the two half spectra are
    // separated again afterwards and combined with the twiddles.
    const auto m = partitionSize;
    std::fill (fftRe.begin(), fftRe.end(), 0.0f);
    std::fill (fftIm.begin(), fftIm.end(), 0.0f);
    for (int n = 0; n < m / 2; ++n)
    {
        const auto slot = (size_t) bitReversed[(size_t) n];
        fftRe[slot] = time[2 * n];
        fftIm[slot] = time[2 * n + 1];
    }

    transform<false>();

    for (int k = 0; k <= m; ++k)
    {
        const auto i = (size_t) (k == m ? 0 : k);
        const auto j = (size_t) (k == 0 ? 0 : m - k);
        const auto a = fftRe[i], b = fftIm[i], c = fftRe[j], d = fftIm[j];
        const auto evenRe = 0.5f * (a + c), evenIm = 0.5f * (b - d);
        const auto oddRe = 0.5f * (b + d), oddIm = -0.5f * (a - c);
        const auto wr = twiddleRe[(size_t) k], wi = twiddleIm[(size_t) k];
        re[k] = evenRe + wr * oddRe - wi * oddIm;
        im[k] = evenIm + wr * oddIm + wi * oddRe;
    }
}

void PartitionedConvolver::inverse (const float* re, const float* im, float* time) noexcept
{
    const auto m = partitionSize;
    for (int k = 0; k < m; ++k)
    {
        const auto j = m - k;
        const auto evenRe = 0.5f * (re[k] + re[j]), evenIm = 0.5f * (im[k] - im[j]);
        const auto diffRe = 0.5f * (re[k] - re[j]), diffIm = 0.5f * (im[k] + im[j]);
        const auto wr = twiddleRe[(size_t) k], wi = twiddleIm[(size_t) k];
        const auto oddRe = diffRe * wr + diffIm * wi;
        const auto oddIm = diffIm * wr - diffRe * wi;
        const auto slot = (size_t) bitReversed[(size_t) k];
        fftRe[slot] = evenRe - oddIm;
        fftIm[slot] = evenIm + oddRe;
    }

    transform<true>();

    for (int n = 0; n < m; ++n)
    {
        time[2 * n] = fftRe[(size_t) n];
        time[2 * n + 1] = fftIm[(size_t) n];
    }
}

void PartitionedConvolver::computeTail (Channel& c) noexcept
{
    std::fill (c.tailRe.begin(), c.tailRe.end(), 0.0f);
    std::fill (c.tailIm.begin(), c.tailIm.end(), 0.0f);

    for (int p = 1; p < numPartitions; ++p)
    {
        const auto slot = (c.ring - p + numPartitions) % numPartitions;
        multiplyAccumulate (c.tailRe.data(), c.tailIm.data(),
                            c.historyRe.data() + slot * binStride, c.historyIm.data() + slot * binStride,
                            c.responseRe.data() + p * binStride, c.responseIm.data() + p * binStride, bins);
    }

    c.tailReady = true;
    c.tailTimeReady = false;
}

void PartitionedConvolver::processChunk (Channel& c, const float* in, float* out, int n) noexcept
{
    const auto size = partitionSize;
    const auto pos = c.position;
    std::copy (in, in + n, c.input.begin() + pos);

    if (! c.tailReady)
        computeTail (c);

    const bool completes = pos + n == size;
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
    forward (c.input.data(), xRe, xIm);

    std::copy (c.tailRe.begin(), c.tailRe.begin() + bins, spectrumRe.begin());
    std::copy (c.tailIm.begin(), c.tailIm.begin() + bins, spectrumIm.begin());
    multiplyAccumulate (spectrumRe.data(), spectrumIm.data(), xRe, xIm, c.responseRe.data(), c.responseIm.data(), bins);
    inverse (spectrumRe.data(), spectrumIm.data(), timeScratch.data());

    for (int i = 0; i < n; ++i)
        out[i] = timeScratch[(size_t) (pos + i)] + c.overlap[(size_t) (pos + i)];

    if (! completes)
    {
        c.position += n;
        return;
    }

    std::copy (timeScratch.begin() + size, timeScratch.begin() + 2 * size, c.overlap.begin());
    std::fill (c.input.begin(), c.input.end(), 0.0f);
    c.ring = (c.ring + 1) % numPartitions;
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
