#pragma once

#include "core/HostTransport.h"
#include "dsp/NoiseProcessor.h"

// The noise module: the noise engine alone, which the host's transport starts and fades out.
namespace ProductModule
{
using Effect = NoiseProcessor;

// The effect's own switch, which hosts see as the plug-in's bypass.
extern const juce::String bypassParameterID;
inline constexpr bool acceptsMonoIntoStereo = false;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Hands the effect its parameters' current values, then registers it as their listener.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts);
// Audio thread, once per block while the host gives a play head.
void transport (Effect& effect, const HostTransport& transport) noexcept;
} // namespace ProductModule
