#pragma once

#include "core/HostTransport.h"
#include "dsp/ResamplingProcessor.h"

// The resampling module: the three-band degrader alone. The transport only tells its page
// whether to animate.
namespace ProductModule
{
using Effect = ResamplingProcessor;

// The effect's own switch, which hosts see as the plug-in's bypass.
extern const juce::String bypassParameterID;
inline constexpr bool acceptsMonoIntoStereo = false;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Hands the effect its parameters' current values, then registers it as their listener.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts);
// Audio thread, once per block while the host gives a play head.
void transport (Effect& effect, const HostTransport& transport) noexcept;
} // namespace ProductModule
