#pragma once

#include "dsp/simd/Lanes.h"

#include <cmath>
#include <cstddef>

// Input cleaning for stages whose state would keep a NaN or an infinity forever: a non-finite
// sample becomes silence and a finite one is clamped to ±limit. One sample, four lanes and whole
// blocks give the same samples.
namespace Lanes
{
forcedinline float cleaned (float x, float limit) noexcept
{
    return std::isfinite (x) ? juce::jlimit (-limit, limit, x) : 0.0f;
}

// max, then min: the same result as jlimit for every finite value, -0 included.
template <typename Float4>
    requires requires (Float4 x) { x.v; }
forcedinline Float4 cleaned (Float4 x, Float4 negativeLimit, Float4 limit) noexcept
{
    return andNot (nonFinite (x), min (max (x, negativeLimit), limit));
}

// x where it is finite, else 0: x - x is 0 only for a finite x.
template <typename Float4>
    requires requires (Float4 x) { x.v; }
forcedinline Float4 finiteOrZero (Float4 x) noexcept
{
    return equal (x - x, Float4::zero()) & x;
}

// True when every sample is finite and within ±limit. NaN fails the comparison, so it counts as
// out of range.
inline bool allWithin (const float* data, size_t numSamples, float limit) noexcept
{
    size_t i = 0;
    if constexpr (vectorised)
    {
        const auto bound = Float4::all (limit);
        // The magnitude through a mask the loop keeps, rather than abs's cleared sign bit,
        // which costs a copy of the constant per step.
        const auto magnitude = fromBits (Int4::all (0x7fffffffu));
        auto within = fromBits (Int4::all (0xffffffffu));
        for (; i + 4 <= numSamples; i += 4)
            within = within & lessOrEqual (Float4::load (data + i) & magnitude, bound);
        if (signBits (within) != 0xf)
            return false;
    }
    for (; i < numSamples; ++i)
        if (! (std::abs (data[i]) <= limit))
            return false;
    return true;
}

// `out` may be `in`.
inline void cleanInto (const float* in, float* out, size_t numSamples, float limit) noexcept
{
    size_t i = 0;
    if constexpr (vectorised)
    {
        const auto low = Float4::all (-limit), high = Float4::all (limit);
        for (; i + 4 <= numSamples; i += 4)
            cleaned (Float4::load (in + i), low, high).store (out + i);
    }
    for (; i < numSamples; ++i)
        out[i] = cleaned (in[i], limit);
}
} // namespace Lanes
