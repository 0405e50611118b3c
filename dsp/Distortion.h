#pragma once

#include "dsp/LinkwitzRileyFilter.h"
#include "dsp/RandomSeed.h"
#include "dsp/SingleChannelSampleFifo.h"
#include "dsp/TapeSaturation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "dsp/DryWetBlend.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace DistortionIDs
{
const juce::String paramBypass { "distBypass" };
const juce::String linkParam { "autoGain" };
const juce::String paramDrive { "distDrive" };
const juce::String paramTone { "paramTone" };
const juce::String paramOutput { "paramDistOutput" };
const juce::String paramMix { "distMix" };
const juce::String paramBias { "distBias" };
const juce::String paramCeiling { "distThreshold" };
const juce::String paramDistortionModel { "distModel" };
const juce::String lowFreqCutoff { "lowFreqCutoff" };
const juce::String highFreqCutoff { "highFreqCutoff" };
} // namespace DistortionIDs

using LinearSmoothedFloat = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Two shelves that tilt the spectrum around the middle: the treble follows the tone setting,
// the bass moves a tenth of it the other way.
class ToneControl : public juce::dsp::ProcessorBase
{
public:
    ToneControl();
    ~ToneControl() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override {}

    // Any thread; the audio thread takes it up at its next block.
    void setToneTarget (float decibels) { toneTarget.store (decibels); }

    double sampleRate = 48000.0;
    LinearSmoothedFloat toneSmoothed { 0.0f };

private:
    // One second-order section's two state words per channel, in the transposed direct form
    // that juce::dsp::IIR::Filter runs, with its operations in its order.
    struct ShelfState
    {
        float lv1 = 0.0f, lv2 = 0.0f;
    };

    void design (float decibels);
    void runShelves (float* data, size_t numSamples, ShelfState& low, ShelfState& high) const noexcept;
    void runShelvesStereo (float* left, float* right, size_t numSamples) noexcept;

    std::array<ShelfState, 2> lowShelf, highShelf;

    // One coefficient set per shelf, shared by both channels and rewritten in place, so a tone
    // change never reaches the heap.
    juce::dsp::IIR::Coefficients<float>::Ptr lowShelfCoefficients, highShelfCoefficients;
    std::atomic<float> toneTarget { 0.0f };
    float designedTone = 0.0f;
    double designedSampleRate = 0.0;
};

// One band of saturation: drive, one of five curves, tone, output and a dry/wet mix.
// Settings arrive on any thread as targets; the audio thread picks them up at block start.
class Distortion : public juce::dsp::ProcessorBase,
                   public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Model
    {
        Tape = 0,
        SoftClipper,
        Tube,
        Fuzz,
        Diode
    };

    Distortion();
    void setRandomSeed (juce::int64 seed) noexcept { tape.setRandomSeed (seed); }
    ~Distortion() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setMix (float proportion);
    void setBias (float value);
    void setDriveTarget (float decibels);
    void setOutputTarget (float decibels);
    void setToneTarget (float decibels) { tone.setToneTarget (decibels); }

    std::atomic<int> model { Tape };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> inOutLink { false };

    // Only the audio thread (and prepare) touch these.
    LinearSmoothedFloat driveSmoothed { 0.0f }, mixSmoothed { 0.0f }, outputSmoothed { 0.0f }, biasSmoothed { 0.0f };
    // Levels before the curve and after the tone, ramped over 20 ms as juce::dsp::Gain ramps.
    juce::SmoothedValue<float> preGain, postGain;
    TapeSaturation tape;
    ToneControl tone;
    std::array<juce::dsp::IIR::Filter<float>, 2> softClipHighPass, tubeLowPass, fuzzBandPass;
    float sampleRate = 48000.0f;

    // The dry signal waits this long under "Tape", to line up with the tape model.
    static constexpr int tapeDryDelaySamples = 2;

private:
    void takeTargets();
    void processChunk (juce::dsp::AudioBlock<float>& block);
    static void applyGain (juce::SmoothedValue<float>& gain, juce::dsp::AudioBlock<float>& block, size_t numChannels) noexcept;
    void setWetMixProportion (float proportion);
    void mixWithDelayedDry (juce::dsp::AudioBlock<float>& block, size_t numChannels, int latency) noexcept;
    template <int CurveModel>
    void applyCurve (juce::dsp::AudioBlock<float>& block, size_t numChannels);

    std::atomic<float> driveTarget { 0.0f }, mixTarget { 0.0f }, outputTarget { 0.0f }, biasTarget { 0.0f };
    std::atomic<float> tapeBiasTarget { 0.5f };
    std::atomic<bool> tapeBiasPending { false };
    size_t maxBlockSize = 0, maxChannels = 0;

    // The dry/wet blend, with the linear rule and 50 ms ramps of juce::dsp::DryWetMixer and the
    // same arithmetic. The wet path's latency is only ever 0 or tapeDryDelaySamples whole
    // samples, so the dry signal needs no delay line: each channel's buffer starts with the last
    // tapeDryDelaySamples dry samples of the previous chunk, followed by this chunk's.
    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume { 0.0f }, wetVolume { 1.0f };
};

// The saturation slot: a Linkwitz-Riley split at two cut-offs, with the middle band saturated.
class DistortionWithMultiband : public juce::dsp::ProcessorBase,
                                public juce::AudioProcessorValueTreeState::Listener
{
public:
    DistortionWithMultiband();
    void setRandomSeed (juce::int64 seed) noexcept
    {
        for (size_t band = 0; band < bandDistortions.size(); ++band)
            bandDistortions[band].setRandomSeed (RandomSeed::derive (seed, (int) band));
    }
    ~DistortionWithMultiband() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Appends the group "dist" / "Saturation" with the nine saturation parameters, in the order
    // hosts list them. The product of its own moves drive, tone, output and mix continuously; the
    // main plug-in keeps the 0.01 steps its automation and presets were made with.
    enum class Steps { hundredths, continuous };
    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout, Steps steps);

    void applyAll();
    void processMultibandFilters (const juce::dsp::ProcessContextReplacing<float>& context);

    // Seconds that the crossover still rings once the input falls silent; none while off. Any thread.
    double tailSeconds (double) const noexcept
    {
        return bypassed.load (std::memory_order_relaxed) ? 0.0 : ZUVaudio::LinkwitzRileyFilter::crossoverRingSeconds;
    }

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::Array<juce::RangedAudioParameter*> boundParameters;
    SingleChannelSampleFifo<juce::AudioBuffer<float>> analyserRing1 { 1 };
    SingleChannelSampleFifo<juce::AudioBuffer<float>> analyserRing0 { 0 };
    std::array<Distortion, 4> bandDistortions;
    juce::AudioParameterChoice* modelParameter = nullptr;
    std::atomic<bool> bypassed { false };
    std::atomic<float> drive { 0.0f }, tone { 0.0f }, mix { 1.0f }, output { 0.0f };

    // lowBandLowpass (low cut-off) and midBandLowpass (high cut-off) each run once and give both
    // sides of their split, which saves running upperHighpass and highBandHighpass; those two
    // are kept prepared and tuned with them.
    ZUVaudio::LinkwitzRileyFilter lowBandLowpass, lowBandAllpass, upperHighpass, midBandLowpass,
        highBandHighpass;
    juce::AudioBuffer<float> lowBand, midBand, highBand;

    std::atomic<float> lowCutoff { 20.0f }, highCutoff { 20000.0f };
    LinearSmoothedFloat lowCutoffSmoothed { 0.0f }, highCutoffSmoothed { 0.0f };
    std::atomic<float> masterLevel { 1.0f };

    // The band that is saturated; the others are prepared and set but never run.
    static constexpr size_t middleBand = 2;

private:
    void processChunk (juce::dsp::AudioBlock<float>& block, size_t numChannels);
    void tuneCrossovers (float low, float high);

    std::atomic<float> lowCutoffTarget { 20.0f }, highCutoffTarget { 20000.0f };
    double sampleRate = 44100.0;
    float tunedLow = -1.0f, tunedHigh = -1.0f;
};
