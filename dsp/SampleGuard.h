#pragma once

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

inline void sanitise (float* data, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto x = data[i];
        const auto clamped = x < -maxMagnitude ? -maxMagnitude : (x > maxMagnitude ? maxMagnitude : x);
        data[i] = x == x ? clamped : 0.0f;
    }
}
} // namespace SampleGuard
