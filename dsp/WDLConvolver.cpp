/*
 * Turns a WAV response in memory into an impulse for the partitioned engine and replaces audio
 * blocks with the convolved result. Loading trims the file and keeps it at its own rate as the
 * source; buildResponse then derives the engine's copy from that source for the current rate and
 * block size. Loading and preparing may come in either order, because the first uses the stored
 * settings and the second rebuilds when they differ. Processing feeds the engine, copies out what
 * is ready and then advances past it.
 */
#include "dsp/WDLConvolver.h"

namespace ZUVaudio
{
namespace
{
// A linear sample magnitude, equal to -100 dB relative to full scale.
constexpr float silenceThreshold = 1.0e-5f;
constexpr double rateTolerance = 1.0e-6;
} // namespace

WDLConvolver::WDLConvolver() : implementation (std::make_unique<Implementation>()) {}
WDLConvolver::~WDLConvolver() = default;

void WDLConvolver::trimResponse (juce::AudioBuffer<float>& response, double fileRate)
{
    auto length = response.getNumSamples();
    const auto numChannels = response.getNumChannels();
    if (length <= 0 || numChannels <= 0)
        return;

    // Starts at the full length, so an entirely silent response keeps its front. Each channel is
    // searched only up to the earliest onset found so far, which gives one shared cut that
    // preserves the timing between channels.
    int start = length;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* data = response.getReadPointer (ch);
        for (int i = 0; i < start; ++i)
            if (std::abs (data[i]) > silenceThreshold)
            {
                start = i;
                break;
            }
    }

    if (start > 0 && start < length)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* data = response.getWritePointer (ch);
            std::memmove (data, data + start, (size_t) (length - start) * sizeof (float));
        }
        length -= start;
        response.setSize (numChannels, length, true, false, false);
    }

    // At 48000 Hz the cut is 4800 samples and the fade covers the last 1200, from a factor of 1
    // down to 1/1200. A response that is already short enough keeps its own ending, unfaded.
    const auto cut = (int) (fileRate * 0.1);
    if (cut > 0 && cut < length)
    {
        length = cut;
        response.setSize (numChannels, length, true, false, false);

        const auto fade = juce::jmin ((int) (fileRate * 0.025), length);
        if (fade > 1)
            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto* tail = response.getWritePointer (ch, length - fade);
                for (int i = 0; i < fade; ++i)
                    tail[i] *= 1.0f - (float) i / (float) fade;
            }
    }
}

juce::AudioBuffer<float> WDLConvolver::convertRate (const juce::AudioBuffer<float>& source, double fromRate, double toRate)
{
    // Source samples consumed per output sample: 48000 to 96000 gives 0.5, so 4800 samples become
    // 9600.
    const auto ratio = fromRate / toRate;
    const auto length = source.getNumSamples();
    const auto newLength = juce::jmax (1, (int) std::floor ((double) length / ratio));

    // The zeros after the end give the interpolator something to read when it looks past the last
    // sample.
    juce::AudioBuffer<float> padded (1, length + 8);
    juce::AudioBuffer<float> result (source.getNumChannels(), newLength);
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
    {
        padded.clear();
        padded.copyFrom (0, 0, source, ch, 0, length);
        // A new interpolator for each channel, so that no history leaks from the previous one.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, padded.getReadPointer (0), result.getWritePointer (ch), newLength);
    }
    return result;
}

bool WDLConvolver::load (const void* data, size_t numBytes)
{
    auto& impl = *implementation;
    // Emptied before anything is checked, so every early return leaves the convolver unloaded.
    impl.loaded = false;
    impl.responseChannels = 0;
    loadedSeconds = 0.0;
    impl.engine.clearImpulse();

    if (data == nullptr || numBytes == 0)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, numBytes, false), true));
    if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples <= 0
        || ! (reader->sampleRate > 0.0))
        return false;

    // Responses beyond a few seconds are not what this reads; a header claiming more is not trusted.
    const auto length = (int) std::min<juce::int64> (reader->lengthInSamples, (juce::int64) (reader->sampleRate * 30.0));
    const auto numChannels = (int) std::min<unsigned int> (reader->numChannels, (unsigned int) maxChannels);
    if (length <= 0)
        return false;

    juce::AudioBuffer<float> file (numChannels, length);
    file.clear();
    if (! reader->read (&file, 0, length, 0, true, true))
        return false;

    // Trimmed before conversion, so the cut and fade are measured at the file's own rate.
    trimResponse (file, reader->sampleRate);
    impl.source = std::move (file);
    impl.sourceRate = reader->sampleRate;

    buildResponse (impl.sampleRate);
    impl.loaded = true;
    loadedSeconds = impl.source.getNumSamples() / impl.sourceRate;
    return true;
}

void WDLConvolver::buildResponse (double rate)
{
    auto& impl = *implementation;
    const auto fileChannels = impl.source.getNumChannels();
    const auto converted = std::abs (impl.sourceRate - rate) >= rateTolerance;
    const auto resampled = converted ? convertRate (impl.source, impl.sourceRate, rate) : juce::AudioBuffer<float>();
    const auto& samples = converted ? resampled : impl.source;

    // A response converted for a higher rate has more samples per second of reflections; scaling
    // by the rates keeps the convolution's gain what it is at the reference rate.
    const auto gain = (float) (referenceRate / rate);

    // A mono file fills two channels, both copied from its only one.
    impl.responseChannels = juce::jlimit (2, maxChannels, fileChannels);
    impl.response.setSize (impl.responseChannels, samples.getNumSamples());
    for (int ch = 0; ch < impl.responseChannels; ++ch)
        impl.response.copyFrom (ch, 0, samples.getReadPointer (juce::jmin (ch, fileChannels - 1)), samples.getNumSamples(), gain);
    impl.responseRate = rate;

    // The block size is remembered with the impulse, so prepare can tell when the engine must be
    // rebuilt.
    impl.engine.setImpulse (impl.response, impl.blockSize);
    impl.engineBlockSize = impl.blockSize;
}

void WDLConvolver::prepare (double sampleRate, int numChannels, int blockSize)
{
    auto& impl = *implementation;
    impl.sampleRate = sampleRate;
    impl.channels = numChannels;
    // Stored before the rebuild below, which reads it.
    impl.blockSize = juce::jmax (1, blockSize);

    if (impl.loaded && (std::abs (impl.responseRate - sampleRate) >= rateTolerance || impl.engineBlockSize != impl.blockSize))
        buildResponse (sampleRate);

    impl.engine.reset();
}

void WDLConvolver::reset() noexcept { implementation->engine.reset(); }

void WDLConvolver::process (float* const* channelData, int numChannels, int numSamples) noexcept
{
    auto& impl = *implementation;
    if (numSamples <= 0 || numChannels <= 0)
        return;

    if (! impl.loaded)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill (channelData[ch], channelData[ch] + numSamples, 0.0f);
        return;
    }

    // The flag survives blocks processed without a response, since those return earlier.
    if (clearInput)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill (channelData[ch], channelData[ch] + numSamples, 0.0f);
        clearInput = false;
    }

    // With a stereo response and six channels, two are convolved and channels 2 to 5 repeat output
    // 1.
    const auto handed = juce::jmin (impl.responseChannels, numChannels, maxChannels);
    impl.engine.add (channelData, numSamples, handed);

    // Any shortfall becomes silence at the end of the block.
    const auto ready = juce::jlimit (0, numSamples, impl.engine.available (numSamples));
    const auto* const* outputs = impl.engine.get();
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* destination = channelData[ch];
        const auto* output = outputs[juce::jmin (ch, handed - 1)];
        std::copy (output, output + ready, destination);
        std::fill (destination + ready, destination + numSamples, 0.0f);
    }
    // Advances by exactly what was copied, so the next block continues from there.
    impl.engine.advance (ready);
}
} // namespace ZUVaudio
