#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = TimeStretchParamIDs::bypass;

// Unlike in the main plug-in, where the slot waits switched off, the product's one effect is on.
void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    HalfTimeProcessor::addParameters (layout, false);
}

void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    // Until a host's play head says otherwise the transport is stopped, and a stopped engine
    // hands its input back: a host without a play head hears the dry signal.
    effect.setTransport (false, 120.0, 0.0);
    effect.engine.bindParameters (apvts);
    effect.engine.registerListeners (apvts);
}

void transport (Effect& effect, const HostTransport& host) noexcept
{
    effect.setTransport (host.playing, host.bpm, host.ppqPosition);
}
} // namespace ProductModule
