#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

namespace TapestopIDs
{
const juce::String bypass { "tapeStop_bypass" };
const juce::String tapeStop_stop { "tapeStop_stop" };
const juce::String tapeStop_startSpeed { "tapeStop_startSpeed" };
const juce::String tapeStop_stopSpeed { "tapeStop_endSpeed" };
const juce::String tapeStop_startSync { "tapeStop_startSync" };
const juce::String tapeStop_stopSync { "tapeStop_stopSync" };
const juce::String tapeStop_startInterval { "tapeStop_startInterval" };
const juce::String tapeStop_stopInterval { "tapeStop_stopInterval" };
const juce::String tapeStop_reportLatency { "tapeStop_reportLatency" };
const juce::String tapeStop_snapToZero { "tapeStop_snapToZero" };
} // namespace TapestopIDs

// Shell: the tape stop's transport inputs and bindings; the slow-down comes later.
class TapeStop : public juce::dsp::ProcessorBase,
                 public juce::AudioProcessorValueTreeState::Listener
{
public:
    TapeStop();
    ~TapeStop() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::Array<juce::RangedAudioParameter*> parameters;
    std::atomic<bool> hostPlaying { false };
    std::atomic<double> bpm { 120.0 };
    double sampleRate = 44100.0;
};
