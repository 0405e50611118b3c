#include "ProductModule.h"

namespace ProductModule
{
const juce::String bypassParameterID = WobbleProcessorIDs::bypass;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    WobbleProcessor::addParameters (layout);
}

// The style and level macros are left where they are: the effect hears of them only when they
// change, so a fresh instance keeps the amounts its other parameters hold.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts)
{
    effect.bindParameters (apvts);
    effect.registerListeners (apvts);
}

void transport (Effect& effect, const HostTransport& host) noexcept
{
    effect.hostIsPlaying = host.playing && ! effect.bypassed.load();
    effect.bpm = host.bpm;
    effect.tempo = host.bpm;
}
} // namespace ProductModule
