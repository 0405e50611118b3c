#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Service
{
// The name of the loaded preset, bound to the name property of the product's parameter state.
// A host may restore its state from its own thread while the window reads the name here; a
// juce::Value is no thread-safe object, so only the message thread ever rebinds it: a restore
// elsewhere asks for a rebind later, and every reader catches up first.
class PresetNameBinding : private juce::ValueTree::Listener,
                          private juce::AsyncUpdater
{
public:
    PresetNameBinding (juce::AudioProcessorValueTreeState& state, const juce::String& nameProperty);
    ~PresetNameBinding() override;

    juce::String getCurrentPresetName();

    void valueTreeRedirected (juce::ValueTree& redirectedTree) override;

    // The state's name property, rebound to each new state tree on the message thread only.
    juce::Value currentPreset;

protected:
    // Applies a restore that a host made on another thread, and the rebind it asked for; call
    // before reading the name. Message thread.
    void catchUpWithState();

private:
    void handleAsyncUpdate() override;
    void bind();

    juce::AudioProcessorValueTreeState& boundState;
    const juce::Identifier property;
};
} // namespace Service
