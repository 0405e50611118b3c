#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Hosts may prepare at 0 Hz (before their device runs), and a broken driver can hand over a
// negative or a NaN rate. A stage that turns the rate into steps, lengths or filter coefficients
// would divide by it, or loop on a length of nothing: it is prepared at a rate it can use instead.
namespace UsableRate
{
inline constexpr double fallback = 44100.0;

inline double of (double rate) noexcept { return rate > 0.0 && std::isfinite (rate) ? rate : fallback; }

inline juce::dsp::ProcessSpec of (const juce::dsp::ProcessSpec& spec) noexcept
{
    return { of (spec.sampleRate), spec.maximumBlockSize, spec.numChannels };
}
} // namespace UsableRate
