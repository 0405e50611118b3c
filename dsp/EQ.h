#pragma once

#include "dsp/SingleChannelSampleFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

namespace EqIDs
{
const juce::String processAfterChain { "eqProcessAfterChain" };
const juce::String paramGlobalBypass { "eqBypass" };
const juce::String paramLowCutFilterFreq { "lowCutFreq" };
const juce::String paramHighCutFilterFreq { "highCutFreq" };
const juce::String paramLowFreq { "lowPeakFreq" };
const juce::String paramLowQuality { "lowPeakQuality" };
const juce::String paramLowGain { "lowPeakGain" };
const juce::String paramLowBypass { "lowPeakBypass" };
const juce::String paramMidFreq { "lowMidFreq" };
const juce::String paramMidQuality { "lowMidQuality" };
const juce::String paramMidGain { "lowMidGain" };
const juce::String paramMidBypass { "lowMidBypass" };
const juce::String paramHighFreq { "midHighFreq" };
const juce::String paramHighQuality { "midHighQuality" };
const juce::String paramHighGain { "midHighGain" };
const juce::String paramHighBypass { "midHighBypass" };
const juce::String useHighPeakOrShelf { "eqUseHighPeakOrShelf" };
const juce::String paramLowShelfFreq { "lowShelfFreq" };
const juce::String paramLowShelfQuality { "lowShelfQuality" };
const juce::String paramLowShelfGain { "lowShelfGain" };
const juce::String paramLowShelfBypass { "lowShelfBypass" };
const juce::String paramHighShelfFreq { "highShelfFreq" };
const juce::String paramHighShelfQuality { "highShelfQuality" };
const juce::String paramHighShelfGain { "highShelfGain" };
const juce::String paramHighShelfBypass { "highShelfBypass" };
const juce::String simpleEQChoices { "eqChoices" };
} // namespace EqIDs

// The shared equaliser: a Butterworth low cut of selectable slope, a high peak or high shelf and
// a second-order high cut per channel. Its settings may be written from any thread (parameter
// listeners, owners); the audio thread picks them up as glide targets at the start of each
// block and is the only one that touches the glides and the filters.
class EQ : public juce::dsp::ProcessorBase,
           public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Slope
    {
        Slope_12,
        Slope_24,
        Slope_36,
        Slope_48
    };

    // A band's settings; written by listeners on any thread, read by the audio thread.
    struct BandSettings
    {
        BandSettings (float f = 1000.0f, float g = 0.0f, float q = 0.71f) : frequency (f), gain (g), quality (q) {}
        BandSettings (const BandSettings& other)
            : BandSettings (other.frequency.load(), other.gain.load(), other.quality.load())
        {
        }
        BandSettings& operator= (const BandSettings& other)
        {
            frequency = other.frequency.load();
            gain = other.gain.load();
            quality = other.quality.load();
            return *this;
        }

        std::atomic<float> frequency, gain, quality;
    };

    using Filter = juce::dsp::IIR::Filter<float>;
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using CutFilter = juce::dsp::ProcessorChain<Filter, Filter, Filter, Filter>;
    using MonoChain =
        juce::dsp::ProcessorChain<CutFilter, Filter, Filter, Filter, Filter, Filter, Filter, CutFilter, Filter>;

    enum ChainPositions
    {
        LowCut,
        Place1,
        Place2,
        Place3,
        Place4,
        HighPeak,
        Place6,
        HighCut,
        HighShelf
    };

    // One normalised second-order section: b0, b1, b2, a1, a2 (a0 = 1).
    using Section = std::array<float, 5>;

    // The sections of one cut design, lowest index first.
    struct CutDesign
    {
        std::array<Section, 4> sections {};
        size_t count = 0;
    };

    EQ();
    ~EQ() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setHighPeakFrequency (float hz);
    void setHighPeakGain (float dB);
    void setHighShelfFrequency (float hz);
    void setHighShelfFilterGain (float dB);

    // The master level bends the EQ: called from the processor's fan-out on any thread.
    void setAmount (float newAmount);

    // Loads a cut design into the stages the slope uses and bypasses the others.
    static void updateCutFilter (CutFilter& cut, const CutDesign& design, Slope slope);

    // The highest frequency any band is designed at: below Nyquist with margin, so every pole
    // stays inside the unit circle at every sample rate.
    static double maxDesignFrequency (double sampleRate) { return 0.45 * sampleRate; }

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    // Main-chain binding: keeps the placement switch and hands over the current values.
    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    MonoChain leftChain, rightChain;

    juce::AudioParameterBool* processAfterChain = nullptr;
    std::atomic<Slope> lowCutSlope { Slope_12 };

    std::atomic<float> amount { 1.0f };
    std::atomic<float> lowCutFreq { 20.0f };
    std::atomic<float> highCutFreq { 20000.0f };
    BandSettings lowPeak { 300.0f, 0.0f, 0.71f };
    BandSettings lowMidPeak { 300.0f, 0.0f, 0.71f };
    BandSettings highPeak { 2000.0f, 0.0f, 0.71f };
    BandSettings lowShelf { 60.0f, 0.0f, 0.71f };
    BandSettings highShelf { 6000.0f, 0.0f, 0.71f };

    using Glide = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Glide lowCutGlide, highCutGlide, highShelfFreqGlide, highShelfGainGlide, highPeakFreqGlide, highPeakGainGlide,
        amountGlide;

    std::atomic<bool> lowCutBypassed { false };
    std::atomic<bool> highCutBypassed { false };
    std::atomic<bool> lowPeakBypassed { false };
    std::atomic<bool> lowMidBypassed { false };
    std::atomic<bool> highPeakBypassed { false };
    std::atomic<bool> lowShelfBypassed { true };
    std::atomic<bool> highShelfBypassed { false };
    std::atomic<bool> ignoreParameterChanges { false };
    std::atomic<bool> globalBypass { false };
    std::atomic<bool> coefficientsDirty { true };

    double sampleRate = 48000.0;
    int numChannels = 2;

#if ! QUILLMOOR_MODULE_PRODUCT
    // Only the main plug-in's EQ section draws an analyser; in a module product, where every
    // noise player carries equalisers of its own, these rings would be dead weight.
    SingleChannelSampleFifo<juce::AudioBuffer<float>> leftChannelFifo { 1 };
    SingleChannelSampleFifo<juce::AudioBuffer<float>> rightChannelFifo { 0 };
    // The same holds within the main plug-in: the equalisers inside its compressors, age stages
    // and two dozen noise players draw nothing, and their rings held 3.4 MB. Only an EQ whose
    // owner sets this before prepare sizes them.
    bool feedsAnalyser = false;
#endif

private:
    static constexpr int redesignInterval = 32;

    void pickUpTargets();
    bool anyGlideMoving() const;
    void processWithRedesigns (juce::dsp::AudioBlock<float>& block, size_t channels);
    void filterChannels (juce::dsp::AudioBlock<float>& block, size_t channels, size_t start, size_t length);

    // Slots of the fused filter loop: the low cut's four stages, the high peak, the high cut's
    // four stages and the high shelf. The chains' filters hold the coefficients (where the
    // design puts them, for anyone reading the response); the running states live here.
    static constexpr int numSections = 10;
    static constexpr int lowCutSlot = 0, highPeakSlot = 4, highCutSlot = 5, highShelfSlot = 9;
    std::array<std::array<std::array<float, 2>, numSections>, 2> sectionStates {};
    std::array<bool, numSections> sectionFlat {};

    void clearSections (int first, int count);
    void clearReturningStages (const std::array<bool, 4>& before, const CutFilter& cut, int firstSlot);
    void loadBand (int place, int slot, const Section& section, bool flat);

    // Set once the filters hold a design made while a glide moved; the next block then designs
    // at the values the glides came to rest at.
    bool restingDesignPending = false;
};
