#pragma once

// The processor in its module form: one effect held by value with that effect's parameters
// alone, driven by the host's transport, with the module products' saved state and preset store.
// Included through core/PluginProcessor.h; the effect comes from the product's ProductModule.h.

#include "ProductModule.h"
#include "core/HostTransport.h"
#include "core/StateStream.h"
#include "core/TailReport.h"
#include "presets/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <type_traits>

namespace ModuleHooks
{
// Some effects keep the parameter state they belong to from their construction on.
template <typename Effect>
Effect makeEffect (juce::AudioProcessorValueTreeState& apvts)
{
    if constexpr (std::is_constructible_v<Effect, juce::AudioProcessorValueTreeState&>)
        return Effect (apvts);
    else
        return Effect();
}

// An effect whose macros rewrite other parameters keeps them still while the whole state is
// replaced, so every value comes out as the new tree holds it.
template <typename Effect>
auto holdForStateReplacement (Effect& effect)
{
    if constexpr (requires { effect.holdForStateReplacement(); })
        return effect.holdForStateReplacement();
    else
        return 0;
}

// Seconds that the effect's output can still sound after its input falls silent, with its
// settings as they stand; an effect that keeps nothing of past input has none. Any thread.
template <typename Effect>
double tailSeconds (const Effect& effect, double sampleRate) noexcept
{
    if constexpr (requires { effect.tailSeconds (sampleRate); })
        return effect.tailSeconds (sampleRate);
    else
        return 0.0;
}

// Most effects are simply left out while bypassed. One that keeps working through its own bypass
// (recording what it will replay, say) gets every block and leaves it as it came.
template <typename Effect>
constexpr bool runsWhileBypassed()
{
    if constexpr (requires { Effect::runsWhileBypassed; })
        return Effect::runsWhileBypassed;
    else
        return false;
}
} // namespace ModuleHooks

class ZUVBasePluginAudioProcessor : public juce::AudioProcessor,
                                    public juce::AudioProcessorValueTreeState::Listener,
                                    public juce::AsyncUpdater
{
public:
    ZUVBasePluginAudioProcessor();
    ~ZUVBasePluginAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    // The double-precision forms stay reachable; the module processes single precision only.
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void handleAsyncUpdate() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Tests fix the effect's random sequences before processing starts, so that a render repeats
    // exactly; products keep the system's seeds from construction.
    void setRandomSeed (juce::int64 seed) noexcept { seedEffect (effect, seed); }

    // The one way the parameter state is replaced (a restored state, a loaded preset). False,
    // with nothing changed, for a tree that is not one of this product's states.
    bool replaceParameterState (const juce::ValueTree& newState);

    // Message thread: takes over the parameter tree of a state that a host restored from another
    // thread, if one is still waiting (its parameters took their values at once).
    void catchUpWithRestoredState();

    // Given to the parameter state, so it is built first.
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState apvts;

    // The window's two settings, written by the window, the preset store and a restored state,
    // read when the state is saved: which page shows (true: the simple one) and the theme (true:
    // dark, whatever the saved property's name says).
    std::atomic<bool> distUIState { true };
    std::atomic<bool> isShowingLightMode { false };

    ProductModule::Effect effect = ModuleHooks::makeEffect<ProductModule::Effect> (apvts);

    // Written by the audio thread once per block.
    std::atomic<bool> isPlaying { false };
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppqPosition { 0.0 };

    std::unique_ptr<Service::PresetManager> presetManager;

    // Nothing in a module product delays its signal.
    std::atomic<int> latencySamples { 0 };

private:
    void updateTransport (int numSamples);

    // Effects without random sequences have nothing to seed. A template, so that the test
    // for the member is made where a missing one is allowed.
    template <typename AnyEffect>
    static void seedEffect (AnyEffect& anyEffect, juce::int64 seed) noexcept
    {
        if constexpr (requires { anyEffect.setRandomSeed (seed); })
            anyEffect.setRandomSeed (seed);
    }

    StateStream::HandOver restoredState { apvts,
                                          [this] (const juce::ValueTree& tree) { replaceParameterState (tree); },
                                          [this] (const juce::ValueTree& tree)
                                          {
                                              [[maybe_unused]] const auto hold = ModuleHooks::holdForStateReplacement (effect);
                                              StateStream::applyParameterValues (tree, apvts);
                                          },
                                          [this] { triggerAsyncUpdate(); },
                                          Service::PresetManager::presetNameProperty };

    juce::AudioParameterBool* bypassParameter = nullptr;

    StandaloneTransport standaloneTransport;
    TailReport tailReport { *this, apvts.state };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZUVBasePluginAudioProcessor)
};
