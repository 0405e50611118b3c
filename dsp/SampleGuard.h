#pragma once

#include <cstddef>

// Recursive stages (filters, envelopes, delay interpolators) keep a NaN or an infinity forever
// once one gets into their state. Stages that own such state clean their input first: a
// non-finite sample becomes silence and anything beyond +160 dBFS is clamped there, a level no
// real signal reaches, so a single bad sample from a host or an upstream stage cannot silence
// or blow up everything after it.
namespace SampleGuard
{
constexpr float maxMagnitude = 1.0e8f;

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
