#include "presets/PresetNameBinding.h"

namespace Service
{
PresetNameBinding::PresetNameBinding (juce::AudioProcessorValueTreeState& state, const juce::String& nameProperty)
    : boundState (state), property (nameProperty)
{
    boundState.state.addListener (this);
    bind();
}

PresetNameBinding::~PresetNameBinding()
{
    cancelPendingUpdate();
    boundState.state.removeListener (this);
}

void PresetNameBinding::bind()
{
    currentPreset.referTo (boundState.state.getPropertyAsValue (property, nullptr));
}

void PresetNameBinding::valueTreeRedirected (juce::ValueTree&)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        cancelPendingUpdate();
        bind();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void PresetNameBinding::handleAsyncUpdate() { bind(); }

juce::String PresetNameBinding::getCurrentPresetName()
{
    catchUpWithState();
    return currentPreset.toString();
}
} // namespace Service
