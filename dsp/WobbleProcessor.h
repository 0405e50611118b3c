#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/Flutter.h"
#include "dsp/RandomSeed.h"
#include "dsp/WowEffect.h"

namespace WobbleProcessorIDs
{
const juce::String bypass { "wobbleBypass" };
const juce::String choices { "wobbleChoices" };
const juce::String combinedLevels { "wobbleCombinedLevel" };
const juce::String flutterMix { "flutterMix" };
const juce::String flutterRate { "flutterRate" };
const juce::String flutterDepth { "flutterDepth" };
const juce::String flutterInterval { "flutterSyncedRate" };
const juce::String syncToHost { "flutterSyncToBpm" };
const juce::String wowMix { "wowMix" };
const juce::String wowRate { "wowRate" };
const juce::String wowDepth { "wowDepth" };
const juce::String wowInterval { "wowInterval" };
const juce::String wowSync { "wowSyncToBpm" };
const juce::String flux { "wobbleFluxParam" };
const juce::String stereo { "wobbleStereoParam" };
const juce::String width { "wobbleWidthParam" };
} // namespace WobbleProcessorIDs

enum WobbleStyle : int
{
    Turntable = 0,
    WarpedLP,
    OffCenter,
    ReelToReel,
    WornCassette,
    Microcassette,
    VHSCamcorder,
    numWobbleStyles
};

// The modulation slot: flutter and then wow, two swept delay lines that bend the pitch like a
// worn playback machine. It owns the "modulation" parameter group; the style and level macros
// rewrite the other amounts of the group through the host.
class WobbleProcessor : public juce::dsp::ProcessorBase,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit WobbleProcessor (juce::AudioProcessorValueTreeState& apvts);
    ~WobbleProcessor() override;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Tests fix the wow's and flutter's random sequences; products keep the system's seeds.
    void setRandomSeed (juce::int64 seed) noexcept
    {
        wow.setRandomSeed (RandomSeed::derive (seed, 0));
        flutter.setRandomSeed (RandomSeed::derive (seed, 1));
    }
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setMasterLevel (float level);
    void setWoWRate (float hz);
    void setWoWDepth (float samples);
    void setStereoWidth (float percent);
    void setWobbleStyle (WobbleStyle style);

    // Seconds that its delay lines can still sound after the input falls silent: the deepest
    // point of each line's sweep at the depths now set. Any thread.
    double tailSeconds (double sampleRate) const noexcept;

    // Rewrites the dependent parameters of the group from the style's table at a macro level of
    // 0..100, each inside its own change gesture so hosts record and can undo it. Message thread
    // only: hosts drop gestures from any other thread.
    void applyCombinedLevels (WobbleStyle style, float level);

    static void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

    void bindParameters (juce::AudioProcessorValueTreeState& apvts);
    void registerListeners (juce::AudioProcessorValueTreeState& apvts);

    // Taken by the owner's one function that replaces the whole parameter tree, for as long as
    // the replacement runs. Meanwhile the macro neither runs nor takes requests, and a request
    // still waiting from before is dropped when the hold ends: every replaced value stays exactly
    // as the new tree holds it rather than as the macro would recompute it from the new style
    // and level.
    class StateReplacementHold
    {
    public:
        ~StateReplacementHold();

    private:
        friend class WobbleProcessor;
        explicit StateReplacementHold (WobbleProcessor& w);

        WobbleProcessor& wobble;
        const juce::ScopedLock lock;
        JUCE_DECLARE_NON_COPYABLE (StateReplacementHold)
    };

    [[nodiscard]] StateReplacementHold holdForStateReplacement();

    // Message thread, outside any host callback: applies a macro change that was asked for. The
    // hand-over below calls it as soon as the request is made; tests may call it directly.
    void applyPendingMacro();

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Array<juce::RangedAudioParameter*> parameterList;
    juce::AudioParameterChoice* styleParameter = nullptr;
    juce::AudioParameterChoice* wowIntervalParameter = nullptr;
    juce::AudioParameterChoice* flutterIntervalParameter = nullptr;

    WoWEffect wow;
    Flutter flutter;

    // The pages poll these; they live in the stages and are aliased here for convenience.
    std::atomic<bool>& wowFluxEventActive = wow.wowFluxEventActive;
    std::atomic<bool>& flutterFluxEventActive = flutter.flutterFluxEventActive;
    std::atomic<bool>& wowStereo = wow.wowStereo;

    // Written by the processor's transport update every block.
    std::atomic<bool> hostIsPlaying { false };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> tempo { 120.0 };

    std::atomic<bool> bypassed { false };
    std::atomic<float> masterLevel { 1.0f };

    // Raw parameter values in their own units. Listeners on any thread write them; the audio
    // thread turns them into the stages' settings at the start of each block, so a change lands
    // at the next block and no two threads ever write the same stage value.
    std::atomic<float> flutterRateValue { 1.0f }, flutterDepthValue { 1.0f };
    std::atomic<float> wowRateValue { 1.0f }, wowDepthValue { 1.0f };
    std::atomic<float> widthValue { 1.0f };
    std::atomic<float> fluxAmount { 0.0f };
    std::atomic<bool> syncValue { false };

    // The macro's hand-over to the message thread: a change of style or level, on whatever
    // thread, only raises `pendingMacro` (and wakes the message thread through the waker below);
    // `replacingState` is up while the tree is being replaced. Both live in one word so the audio
    // thread can raise the request with one compare-and-swap that fails if a replacement has
    // begun.
    static constexpr int pendingMacro = 1, replacingState = 2;
    std::atomic<int> macroFlags { 0 };

    // Normalisers for the macro's targets. Wow depth is deliberately linear here although the
    // parameter is skewed, so the default style at the default level lands on the default depth.
    const juce::NormalisableRange<float> flutterDepthRange { 0.0f, 200.0f, 0.0f, 0.365368f };
    const juce::NormalisableRange<float> wowDepthRange { 0.0f, 800.0f, 0.0f, 1.0f };
    const juce::NormalisableRange<float> flutterRateRange { 6.0f, 12.0f, 0.0f, 1.0f };
    const juce::NormalisableRange<float> wowRateRange { 0.01f, 2.0f, 0.0f, 1.0f };

private:
    void updateStageSettings() noexcept;
    void writeDependent (const juce::String& id, float normalisedValue);
    void requestMacro();
    void applyCurrentMacro();

    // Wakes the message thread for a waiting request without locking, waiting or allocating on
    // the requesting thread: a thread of its own, shared by every processor of the library, sleeps
    // on a semaphore that the request posts, and posts the message thread's update in its stead.
    // Nothing wakes while no request is made.
    class MacroWaker;
    void postWaitingMacro();

    struct MacroDelivery : juce::AsyncUpdater
    {
        explicit MacroDelivery (WobbleProcessor& w) : wobble (w) {}
        void handleAsyncUpdate() override;
        WobbleProcessor& wobble;
    };

    bool prepared = false;

    // Serialises the macro's writes on the message thread with a state replacement on whatever
    // thread the host restores from. The audio thread never takes it.
    juce::CriticalSection macroLock;
    int replacementDepth = 0; // guarded by macroLock

    MacroDelivery macroDelivery { *this };
    juce::SharedResourcePointer<MacroWaker> macroWaker;
};
