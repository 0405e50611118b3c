#pragma once

#include "core/HostTransport.h"
#include "dsp/Distortion.h"

// The saturation module: the three-band saturation alone, its middle band saturated.
namespace ProductModule
{
using Effect = DistortionWithMultiband;

// The effect's own switch, which hosts see as the plug-in's bypass.
extern const juce::String bypassParameterID;
inline constexpr bool acceptsMonoIntoStereo = false;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Hands the effect its parameters' current values, then registers it as their listener.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts);
// Audio thread, once per block.
void transport (Effect& effect, const HostTransport& transport) noexcept;
} // namespace ProductModule
