#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = NoiseIDs::bypass;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout) { NoiseProcessor::addParameters (layout); }

void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    effect.bindParameters (apvts);
    effect.registerListeners (apvts);
}

// Only the players hear the transport: each starts its loop afresh when the host starts and
// fades out when it stops. The players' tape stage stays off, unlike in the main plug-in.
void transport (Effect& effect, const HostTransport& host) noexcept
{
    for (auto* player : effect.allPlayers)
        player->setPlaying (host.playing);
}
} // namespace ProductModule
