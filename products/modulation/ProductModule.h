#pragma once

#include "core/HostTransport.h"
#include "dsp/WobbleProcessor.h"

// The modulation module: wow and flutter alone, synced to the host's tempo when asked.
namespace ProductModule
{
using Effect = WobbleProcessor;

// The effect's own switch, which hosts see as the plug-in's bypass.
extern const juce::String bypassParameterID;
inline constexpr bool acceptsMonoIntoStereo = false;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Hands the effect its parameters' current values, then registers it as their listener.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts);
// Audio thread, once per block: the tempo for the synced rates, and whether the curves move.
void transport (Effect& effect, const HostTransport& transport) noexcept;
} // namespace ProductModule
