#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

// Small shared helpers for processor tests: signals, measurements, a controllable play head.
namespace TestSignals
{
juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate, float amplitude = 0.5f);
juce::AudioBuffer<float> noise (int channels, int samples, float amplitude = 0.5f, juce::int64 seed = 1);
// Noise a host should never send: a NaN first on the first channel, 1e30 last on the last.
juce::AudioBuffer<float> badInput (int channels, int samples);

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1);
float peak (const juce::AudioBuffer<float>& buffer);
bool allFinite (const juce::AudioBuffer<float>& buffer);
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
// Same shape and the same bits in every sample (a NaN equals the same NaN; 0 and -0 differ).
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// Runs a long buffer through a processor in blocks of blockSize (the last one shorter).
void processInBlocks (juce::dsp::ProcessorBase& processor, juce::AudioBuffer<float>& buffer, int blockSize);

// Sets a parameter in its own units, the way a host or control would.
void setParameter (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value);

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    void set (bool playing, double bpm = 120.0, double ppq = 0.0)
    {
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
    }

    PositionInfo info;
};
} // namespace TestSignals
