#pragma once

#include "dsp/HybridReverb.h"
#include "dsp/LinkwitzRileyFilter.h"
#include "dsp/ZUVCompressor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "dsp/DryWetBlend.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace ReverbIDs
{
const juce::String bypass { "timeBypass" };
const juce::String width { "stereoWidth" };
const juce::String lowCut { "reverbLowCut" };
const juce::String highCut { "reverbHighCut" };
const juce::String reverbDiffussionParam { "lateDiffusion" };
const juce::String decay { "decayParam" };
const juce::String duck { "reverbDuck" };
const juce::String mix { "reverbMixParam" };
const juce::String choices { "reverbChoices" };
} // namespace ReverbIDs

namespace ZUVaudio
{
// The reverb slot: cut filters on what enters the hybrid reverb, ducking of the wet signal by the
// input, width of the wet signal, and the wet signal added on top of the unchanged dry one. The
// master level scales every setting, so turning it down weakens the whole reverb.
//
// Parameter listeners may run on any thread. They only store values and derived targets in
// atomics; the audio thread picks the targets up at the start of each block and is the only one
// that touches the mixer, the ramps, the filters and the ducking compressor.
class Reverb : public juce::dsp::ProcessorBase,
               public juce::AudioProcessorValueTreeState::Listener
{
public:
    Reverb();
    ~Reverb() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAll();

    // Seconds that the reverb can still sound after its input falls silent: none while it is
    // off or mixed out, else the hybrid reverb's tail. Any thread.
    double tailSeconds (double sampleRate) const noexcept;

    // The reverb's eight host parameters in their group. The main plug-in's slot starts bypassed;
    // a product that is only the reverb starts with it running.
    static void addReverbParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                     bool bypassedByDefault);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // The wet path is fed at most this far above full scale, so a corrupt or runaway input
    // cannot fill the reverb's memory with values it would ring out for seconds.
    static constexpr float wetInputLimit = 32.0f;

    ZUVCompressor duckingCompressor;
    HybridReverb hybridReverb;
    // The dry/wet balance, mixed as a balanced dry/wet mixer does: each side at twice the smaller of
    // one half and its share, each volume gliding over 50 ms. The wet path adds no latency, so the dry
    // side is a plain copy of the block, and the two are mixed in one pass.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume, wetVolume;
    juce::AudioBuffer<float> dryBuffer;

    juce::Array<juce::RangedAudioParameter*> parameters;
    juce::AudioParameterChoice* choiceParameter = nullptr;
    std::atomic<int> reverbType { 0 };

    std::atomic<bool> bypassed { false };
    std::atomic<float> width { 1.0f };
    std::atomic<float> mix { 1.0f };
    std::atomic<float> duck { 0.0f };
    std::atomic<float> masterLevel { 1.0f };
    double sampleRate = 44100.0;
    std::atomic<float> decay { 30.0f };
    std::atomic<float> lowCut { 20.0f };
    std::atomic<float> highCut { 20000.0f };

    LinkwitzRileyFilter lowCutFilter, highCutFilter;
    juce::AudioBuffer<float> workBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoothedLowCut { 20.0f }, smoothedHighCut { 20000.0f },
        smoothedWidth { 1.0f };
    float lastLowCut = -1.0f, lastHighCut = -1.0f;

    // Targets derived by applyAll, taken over by the audio thread at the next block.
    std::atomic<float> mixTarget { 1.0f }, duckRangeTarget { 0.0f }, widthTarget { 1.0f };
    std::atomic<float> lowCutTarget { 20.0f }, highCutTarget { 20000.0f };

private:
    void takeTargets();
    void processChunk (const juce::dsp::AudioBlock<float>& block);
    void setFilterFrequencies (int numSamples);
    void setMixVolumes (float wetProportion);
    void mixDryAndWet (const juce::dsp::AudioBlock<float>& block, int channels);

    float appliedMix = -1.0f, appliedDuckRange = 1.0f;
    bool prepared = false;
};
} // namespace ZUVaudio
