#pragma once

#include "core/Fifo.h"
#include "dsp/HalfTimeEngine.h"

#include "dsp/DryWetBlend.h"

#include <juce_dsp/juce_dsp.h>

// The half-time slot: while the host plays, replays beat-synced segments of its input at half,
// normal or double speed, optionally reversed, blended with the input by a dry/wet mix. Each
// block is also copied, before and after, into two rings that the half-time page drains.
class HalfTimeProcessor : public juce::dsp::ProcessorBase
{
public:
    HalfTimeProcessor();
    ~HalfTimeProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // The parameter group, in host order. The main plug-in starts with the effect bypassed, a
    // product of its own starts with it on.
    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout, bool bypassedByDefault);
    // Any thread, as a parameter listener would: the engine hears every half-time parameter.
    void parameterChanged (const juce::String& parameterID, float newValue) { engine.parameterChanged (parameterID, newValue); }

    // Any thread: the master level scales the wet share of the dry/wet mix. The audio thread
    // hands the new share to the mixer at its next block.
    void setMasterLevel (float level);
    // Audio thread, before every block: the host's transport. Unusable tempi are ignored.
    void setTransport (bool hostPlaying, double tempo, double ppqPosition);

    // Seconds that the replayed segments can still sound after the input falls silent, at the
    // last tempo given. Any thread.
    double tailSeconds (double sampleRate) const noexcept;

    // Bypassed, the engine still records (and feeds the page's rings) while it leaves the block
    // as it came, so switching back on plays what was just heard, not what came before.
    static constexpr bool runsWhileBypassed = true;

    HalfTimeEngine engine { *this };
    std::atomic<float> mix { 1.0f };
    std::atomic<float> masterLevel { 1.0f };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppq { 0.0 };

    Fifo<juce::AudioBuffer<float>, 2> inputDisplayFifo, outputDisplayFifo;

private:
    void processChunk (juce::dsp::AudioBlock<float> block);
    void applyWetProportion();
    void updateShares();
    void mixWithDry (juce::dsp::AudioBlock<float>& block);

    int preparedChannels = 0;
    int maxBlockSize = 0;
    float appliedWetProportion = -1.0f;

    // The dry/wet blend: linear shares at normal speed, balanced ones (each share at most 1,
    // reached at a 50 % mix) otherwise, each share ramping over 50 ms when it changes. The wet
    // part has no latency, so the dry samples are simply kept aside for the block.
    bool balancedRule = false;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> dryVolume { 0.0f }, wetVolume { 1.0f };
    juce::AudioBuffer<float> dryScratch;
};
