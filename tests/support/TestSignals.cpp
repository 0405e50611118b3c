/*
 * Makes repeatable test buffers, measures and compares them, and drives processors and parameters
 * the way a host would. The generators return buffers by value, and processInBlocks then
 * overwrites such a buffer in place. A test that compares output with input therefore has to copy
 * the input first. The functions keep no state between calls, so equal arguments give equal
 * signals.
 */
#include "support/TestSignals.h"

#include <cstring>
#include <limits>

namespace TestSignals
{
juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // The phase comes from the sample index in double, so no error builds up over long buffers,
    // and every channel holds the same wave. At 12000 Hz and a rate of 48000 the samples run 0,
    // amplitude, 0, -amplitude, to within rounding.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i,
                              amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
    return buffer;
}

juce::AudioBuffer<float> noise (int channels, int samples, float amplitude, juce::int64 seed)
{
    // One generator runs on from channel to channel, so the channels differ while the same seed
    // and shape repeat exactly.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    return buffer;
}

juce::AudioBuffer<float> badInput (int channels, int samples)
{
    auto buffer = noise (channels, samples, 0.5f);
    buffer.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
    // Needs at least one channel and one sample. In a 1 by 1 buffer this write replaces the NaN.
    buffer.setSample (channels - 1, samples - 1, 1.0e30f);
    return buffer;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    // A negative length means up to the end: start 24000 in 48000 samples measures the last 24000.
    if (length < 0)
        length = buffer.getNumSamples() - start;
    return length > 0 ? buffer.getRMSLevel (channel, start, length) : 0.0f;
}

float peak (const juce::AudioBuffer<float>& buffer) { return buffer.getMagnitude (0, buffer.getNumSamples()); }

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Only the channels and samples both buffers have are compared, so a difference in shape does
    // not show in the result.
    float worst = 0.0f;
    for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Equal shapes also keep memcmp below within both buffers.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

void processInBlocks (juce::dsp::ProcessorBase& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    // blockSize must be positive or start never advances. With 1200 samples and blocks of 512 the
    // processor gets 512, 512 and 176.
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                            (size_t) start, (size_t) n);
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

void setParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    auto* parameter = apvts.getParameter (id);
    jassert (parameter != nullptr);
    // jassert does nothing in release builds, so this test keeps an unknown id from being
    // dereferenced there. The host call takes 0 to 1, hence the conversion.
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace TestSignals
