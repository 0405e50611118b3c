#pragma once

#include "dsp/EQ.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "dsp/DryWetBlend.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

namespace CompressorIDs
{
const juce::String processAfterChain { "comprProcessAfterChain" };
const juce::String choices { "compChoices" };
const juce::String paramRange { "compressorGainReductionLimit" };
const juce::String paramMix { "compressorMix" };
const juce::String paramMakeup { "compressorMakeup" };
const juce::String paramBypass { "compressorBypass" };
} // namespace CompressorIDs

// Feed-forward peak compressor computing its gain per sample in decibels, with a soft knee, a
// limit on how deep the reduction goes, optional look-ahead, automatic make-up, a tone EQ and a
// dry/wet mix. Settings are atomics: parameter listeners and owners write them from any thread
// and the audio thread reads them once per block; values that feed stateful stages (the
// mixer's proportion, the make-up gain) become targets that the audio thread applies itself.
class ZUVCompressor : public juce::dsp::ProcessorBase,
                      public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum CompressorModel
    {
        NewYork = 0, // parallel: half dry, tone EQ on the compressed part
        Glue = 1,
        WideKnee = 2,
        BrightShelf = 3,
        HeavyShelf = 4,
        LookAhead = 5
    };

    // Whole-sample delay that holds the audio back while the gain computer looks ahead.
    class Delay : public juce::dsp::ProcessorBase
    {
    public:
        void prepare (const juce::dsp::ProcessSpec& newSpec) override;
        void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
        void reset() override {}

        // Takes effect at once when the processing set-up is known (re-prepares, so not for the
        // audio thread).
        void setDelayTime (float seconds);
        int getDelaySamples() const { return delaySamples; }
        void clear();

        juce::dsp::ProcessSpec spec { -1.0, 0, 0 };
        float delaySeconds = 0.0f;
        int delaySamples = 0;
        bool bypassed = false;
        int writePosition = 0;
        juce::AudioBuffer<float> ring;
    };

    ZUVCompressor();
    ~ZUVCompressor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Recomputes mix, limit, make-up gain and tone settings; call after changing range,
    // masterLevel, makeupDb, mix, autoMakeup or the threshold/ratio the make-up derives from.
    void applyAll();
    void setCompressorModel (int model);

    // Owners may also write the fields directly; times need updateTimeCoefficients() after.
    void setThreshold (float dB) { threshold = dB; }
    void setRatio (float newRatio);
    void setAttackTime (float seconds);
    void setReleaseTime (float seconds);
    void updateTimeCoefficients();

    int getLookAheadSamples() const { return lookAheadSamples; }

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    juce::AudioParameterBool* processAfterChain = nullptr;

    // Channel 0: the detector; channel 1: the per-sample gain curve.
    juce::AudioBuffer<float> detectorBuffer;
    // The key for ducking owners, filled on the audio thread just before each process.
    juce::AudioBuffer<float> sideChainBuffer;
    std::atomic<bool> bypassed { false };

    EQ toneEQ;

    // Defined before prepare, so coefficients computed at construction are sane.
    std::atomic<double> sampleRate { 48000.0 };

    std::atomic<float> kneeWidth { 1.0f };
    std::atomic<float> halfKnee { 0.0f };
    std::atomic<float> threshold { 0.0f };
    std::atomic<float> attackTime { 0.0f };
    std::atomic<float> releaseTime { 0.0f };
    std::atomic<float> slope { 0.0f };
    std::atomic<float> ratio { 0.0f };

    float envelopeDb = 0.0f;
    std::atomic<float> gainComputerLimit { -std::numeric_limits<float>::infinity() };
    std::atomic<float> attackCoefficient { 1.0f };
    std::atomic<float> releaseCoefficient { 1.0f };

    int lookAheadSamples = 0;
    int writePosition = 0;
    int lastPushedSamples = 0;
    std::vector<float> lookAheadRing;
    Delay lookAheadDelay;

    std::atomic<int> model { NewYork };
    std::atomic<float> mix { 1.0f };
    std::atomic<float> makeupDb { 0.0f };
    std::atomic<float> range { 0.0f };
    std::atomic<float> masterLevel { 1.0f };
    std::atomic<bool> autoMakeup { false };
    std::atomic<bool> useSideChain { false };
    std::atomic<bool> lookAheadEnabled { false };

    juce::dsp::Gain<float> makeupGain;

private:
    void pickUpTargets();
    void processChunk (juce::dsp::AudioBlock<float> block, size_t keyOffset);
    void computeDetector (const juce::dsp::AudioBlock<float>& block, size_t keyOffset, float* detector) const;
    void computeGainCurve (const float* detector, float* curve, size_t numSamples);
    void applyLookAhead (float* curve, int numSamples);
    void applyCurveAndMakeup (juce::dsp::AudioBlock<float>& block, const float* curve);
    void mixWithDry (juce::dsp::AudioBlock<float>& block);

    // Targets computed by applyAll on any thread, applied by the audio thread.
    std::atomic<float> wetProportionTarget { 1.0f };
    std::atomic<float> makeupGainTarget { 1.0f };

    // Holds the dry part back by the look-ahead while it runs.
    Delay dryDelay;
    // The dry samples of the chunk under way, aligned with the wet ones.
    juce::AudioBuffer<float> dryScratch;

    // The dry/wet blend with a linear rule and a 50 ms ramp on either share; the dry part never
    // needs delaying inside it (dryDelay has done that), so it is a plain weighted sum.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume { 0.0f }, wetVolume { 1.0f };

    // Audio-thread state.
    float appliedWetProportion = -1.0f;
    bool lookAheadActive = false;
    bool prepared = false;
    size_t maxBlockSize = 0;
    size_t processChannels = 0;
};
