/*
 * Forwards parameter creation and wiring to the product's one effect, and copies the host's
 * playing flag into it whenever the transport is passed on.
 */
#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = ResamplingIDs::bypass;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    ResamplingProcessor::addParameters (layout);
}

void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    effect.bindParameters (apvts);
    effect.registerListeners (apvts);
}

void transport (Effect& effect, const HostTransport& host) noexcept { effect.hostPlaying = host.playing; }
} // namespace ProductModule
