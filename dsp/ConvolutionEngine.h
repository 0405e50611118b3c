#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace ZUVaudio
{
// Zero-latency convolution of each input channel with its own channel of a fixed response.
//
// Uniformly partitioned overlap-add in the frequency domain. The response is cut into partitions
// as long as the largest block the caller announced; the older input partitions are multiplied and
// summed once per partition period, so a block only pays for the partition it is filling. That
// partition's own contribution is computed either by transforming it again (cheap when a call
// brings many samples) or directly in the time domain (cheap when a call brings few), whichever
// costs less, so one-sample calls stay affordable. Output is available for exactly the samples
// added, in the same call.
//
// setImpulse allocates; everything else is allocation-free and meant for the audio thread.
class PartitionedConvolver
{
public:
    PartitionedConvolver();
    ~PartitionedConvolver();

    PartitionedConvolver (const PartitionedConvolver&) = delete;
    PartitionedConvolver& operator= (const PartitionedConvolver&) = delete;

    // Takes the response (one channel per convolved channel) and the largest number of samples
    // that one add() or process() call will usually bring. Larger calls still work; they are
    // split internally. An empty response leaves the convolver without one.
    void setImpulse (const juce::AudioBuffer<float>& response, int knownBlockSize);
    void clearImpulse();

    // Forgets all input history and any output not yet taken.
    void reset() noexcept;

    // Queued interface: add input, ask how much output is ready, read it, consume it. After adding
    // N samples, N output samples are ready. Channels beyond getNumChannels() are ignored.
    void add (const float* const* inputs, int numSamples, int numChannels) noexcept;
    int available (int wanted) const noexcept;
    float* const* get() noexcept;
    void advance (int numSamples) noexcept;

    // Direct interface: convolves numSamples into outputs (which may be the inputs).
    void process (const float* const* inputs, float* const* outputs, int numChannels, int numSamples) noexcept;

    bool hasResponse() const noexcept { return ! channels.empty(); }
    int getNumChannels() const noexcept { return (int) channels.size(); }
    int getResponseLength() const noexcept { return responseLength; }
    int getPartitionSize() const noexcept { return partitionSize; }

private:
    struct Channel
    {
        std::vector<float> responseRe, responseIm;   // partitions × bins
        std::vector<float> historyRe, historyIm;     // input spectra, partitions × bins (a ring)
        std::vector<float> tailRe, tailIm;           // sum over the older partitions, bins
        std::vector<float> tailTime;                 // the same sum in the time domain, 2 × partition
        std::vector<float> headReversed;             // first partition of the response, reversed
        std::vector<float> input;                    // the partition being filled
        std::vector<float> overlap;                  // spill of earlier partitions into this one
        std::vector<float> queue;                    // output waiting to be taken
        int position = 0, ring = 0;
        bool tailReady = false, tailTimeReady = false;
    };

    void processChannel (Channel& c, const float* in, float* out, int numSamples) noexcept;
    void processChunk (Channel& c, const float* in, float* out, int numSamples) noexcept;
    void computeTail (Channel& c) noexcept;
    void finishPartition (Channel& c, const float* spectrumRe, const float* spectrumIm) noexcept;
    void forward (const float* time, float* re, float* im) noexcept;
    void inverse (const float* re, const float* im, float* time) noexcept;
    void laterPasses (bool inverse, float* time) noexcept;

    std::vector<Channel> channels;
    // Complex FFT of one partition length, on split real and imaginary parts in place; inputs
    // are read straight from their bit-reversed positions. groupSlot[n] (n below a quarter of
    // the length) is n bit-reversed: the group of four slots whose first input is n.
    std::vector<float> fftRe, fftIm, stageTwiddleRe, stageTwiddleIm, stageTwiddleImInverse;
    std::vector<int> groupSlot;
    std::vector<float> twiddleRe, twiddleIm;
    std::vector<float> spectrumRe, spectrumIm, timeScratch;
    std::vector<float*> outputPointers;
    int partitionSize = 0, bins = 0, binStride = 0, numPartitions = 0, responseLength = 0;
    int queueCapacity = 0, queueStart = 0, queueCount = 0;
    int transformCost = 0;
};
} // namespace ZUVaudio
