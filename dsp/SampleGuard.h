#pragma once

#include "dsp/simd/Cleaning.h"

#include <cstddef>

// Recursive stages (filters, envelopes, delay interpolators) keep a NaN or an infinity forever
// once one gets into their state. Stages that own such state clean their input first: a
// non-finite sample becomes silence and anything beyond +60 dBFS is clamped there, far above
// any real signal yet low enough that the ringing of a low cut after such a sample dies away
// within a fraction of a second. A single bad sample from a host or an upstream stage can then
// neither silence nor blow up everything after it.
namespace SampleGuard
{
constexpr float maxMagnitude = 1000.0f;

// True when every sample is finite and within ±limit.
inline bool allWithin (const float* data, size_t numSamples, float limit) noexcept
{
    return Lanes::allWithin (data, numSamples, limit);
}

inline void sanitise (float* data, size_t numSamples) noexcept
{
    // Bad samples are rare, and with vector lanes a compare-only pass is cheaper than rewriting
    // every sample.
    if constexpr (Lanes::vectorised)
        if (allWithin (data, numSamples, maxMagnitude))
            return;
    Lanes::cleanInto (data, data, numSamples, maxMagnitude);
}
} // namespace SampleGuard
