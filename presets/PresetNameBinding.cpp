/*
 * Keeps a Value pointed at the name property of whichever tree the parameter state holds.
 * Replacing that tree rebinds it, at once on the message thread and otherwise through an async
 * update, which getCurrentPresetName flushes before it reads.
 */
#include "presets/PresetNameBinding.h"

namespace Service
{
PresetNameBinding::PresetNameBinding (juce::AudioProcessorValueTreeState& state, const juce::String& nameProperty)
    : boundState (state), property (nameProperty)
{
    // Registering on the state member itself, not on a copy, is what makes its reassignment call
    // valueTreeRedirected.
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
        // A rebind still queued from another thread is redundant once this one has run.
        cancelPendingUpdate();
        bind();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void PresetNameBinding::handleAsyncUpdate() { bind(); }

void PresetNameBinding::catchUpWithState()
{
    // The processor takes a tree restored on another thread into its state on its own update.
    if (auto* processorUpdate = dynamic_cast<juce::AsyncUpdater*> (&boundState.processor);
        processorUpdate != nullptr && juce::MessageManager::existsAndIsCurrentThread())
        processorUpdate->handleUpdateNowIfNeeded();
    // Comes second because the processor's update may itself replace the tree.
    handleUpdateNowIfNeeded();
}

juce::String PresetNameBinding::getCurrentPresetName()
{
    catchUpWithState();
    return currentPreset.toString();
}
} // namespace Service
