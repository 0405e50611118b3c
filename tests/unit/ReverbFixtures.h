#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Small impulse responses written as WAV files in memory, so the reverb's loader and convolution
// can be exercised without the embedded recordings.
namespace ReverbFixtures
{
inline juce::MemoryBlock wavFile (const juce::AudioBuffer<float>& samples, double sampleRate, int bitsPerSample = 32)
{
    juce::MemoryBlock data;
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::MemoryOutputStream (data, false), sampleRate,
                                    (unsigned int) samples.getNumChannels(), bitsPerSample, {}, 0));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }
    return data;
}

// Exponentially decaying noise, different in every channel, like a small room.
inline juce::AudioBuffer<float> decayingNoise (int channels, int length, double sampleRate, double decaySeconds = 0.05,
                                               juce::int64 seed = 7)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> response (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            response.setSample (ch, i,
                                (random.nextFloat() * 2.0f - 1.0f) * 0.5f
                                    * (float) std::exp (-(double) i / (decaySeconds * sampleRate)));
    return response;
}

// Gives every reverb type a stereo response of 0.25 s at 48 kHz, as the embedded ones are.
template <typename HybridReverbType>
void loadTestResponses (HybridReverbType& reverb)
{
    for (int type = 0; type < HybridReverbType::numTypes; ++type)
    {
        const auto file = wavFile (decayingNoise (2, 12000, 48000.0, 0.03 + 0.02 * type, 100 + type), 48000.0, 24);
        reverb.loadResponse (type, file.getData(), file.getSize());
    }
}
} // namespace ReverbFixtures
