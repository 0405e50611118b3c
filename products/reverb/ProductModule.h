#pragma once

#include "core/HostTransport.h"
#include "dsp/Reverb.h"

// The reverb module: the hybrid reverb alone. A mono track may feed it under a stereo output, so
// that its room opens up to both sides.
namespace ProductModule
{
using Effect = ZUVaudio::Reverb;

// The effect's own switch, which hosts see as the plug-in's bypass.
extern const juce::String bypassParameterID;
inline constexpr bool acceptsMonoIntoStereo = true;

void addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);
// Hands the reverb its parameters' current values, then registers it as their listener.
void connect (Effect& effect, juce::AudioProcessorValueTreeState& apvts);
// The reverb does not follow the host's transport.
inline void transport (Effect&, const HostTransport&) noexcept {}
} // namespace ProductModule
