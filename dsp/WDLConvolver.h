#pragma once

#include "dsp/ConvolutionEngine.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

namespace ZUVaudio
{
// The early reflections of one reverb type: the first 100 ms of a recorded response, convolved
// without latency. The response is read once, at construction; prepare converts it for the host's
// rate, so the reflections keep their length and colour at every sample rate.
class WDLConvolver
{
public:
    // Responses are played at this rate's level: a response converted for another rate is scaled
    // so that its loudness matches what it has at this rate.
    static constexpr double referenceRate = 44100.0;
    static constexpr int maxChannels = 16;

    struct Implementation
    {
        // What the engine convolves with, at `responseRate`.
        juce::AudioBuffer<float> response;
        double responseRate = referenceRate;
        PartitionedConvolver engine;
        int responseChannels = 0;
        int channels = 2;
        int blockSize = 512;
        double sampleRate = referenceRate;
        bool loaded = false;

        // The trimmed response at the file's own rate, from which every conversion starts.
        juce::AudioBuffer<float> source;
        double sourceRate = 0.0;
        int engineBlockSize = 0;
    };

    WDLConvolver();
    ~WDLConvolver();

    // Reads a WAV file held in memory (not copied), trims it and hands it to the engine at the
    // convolver's current rate. Allocates; call before audio runs. False when nothing usable was
    // found, which leaves the convolver empty.
    bool load (const void* data, size_t numBytes);

    // Stores the host's settings, converts the response for the rate when it changed and clears the
    // engine's history. Allocates only when the rate or block size changed.
    void prepare (double sampleRate, int numChannels, int blockSize);

    // Convolves numSamples of each channel in place. Channels beyond the response's receive its
    // last channel; without a response the samples are cleared.
    void process (float* const* channelData, int numChannels, int numSamples) noexcept;

    void reset() noexcept;
    bool isLoaded() const noexcept { return implementation->loaded; }
    // How long the loaded response rings, in seconds (0 when empty); any thread.
    double responseSeconds() const noexcept { return loadedSeconds.load (std::memory_order_relaxed); }

    // Cuts leading silence, limits the response to 100 ms and fades out its last 25 ms.
    static void trimResponse (juce::AudioBuffer<float>& response, double fileRate);

    // Resamples with JUCE's 5-point Lagrange interpolator to floor(length × to / from) samples.
    static juce::AudioBuffer<float> convertRate (const juce::AudioBuffer<float>& source, double fromRate, double toRate);

    std::unique_ptr<Implementation> implementation;

    // Set on a change of reverb type: the next block this convolver processes starts from silence.
    bool clearInput = false;

private:
    void buildResponse (double rate);

    std::atomic<double> loadedSeconds { 0.0 };
};
} // namespace ZUVaudio
