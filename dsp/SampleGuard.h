#pragma once

#include <cmath>
#include <cstddef>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

// Recursive stages (filters, envelopes, delay interpolators) keep a NaN or an infinity forever
// once one gets into their state. Stages that own such state clean their input first: a
// non-finite sample becomes silence and anything beyond +60 dBFS is clamped there, far above
// any real signal yet low enough that the ringing of a low cut after such a sample dies away
// within a fraction of a second. A single bad sample from a host or an upstream stage can then
// neither silence nor blow up everything after it.
namespace SampleGuard
{
constexpr float maxMagnitude = 1000.0f;

// True when every sample is finite and within ±limit. NaN fails the comparison, so it counts as
// out of range.
inline bool allWithin (const float* data, size_t numSamples, float limit) noexcept
{
    size_t i = 0;
   #if JUCE_USE_SSE_INTRINSICS
    const auto bound = _mm_set1_ps (limit);
    const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    auto within = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    for (; i + 4 <= numSamples; i += 4)
        within = _mm_and_ps (within, _mm_cmple_ps (_mm_and_ps (_mm_loadu_ps (data + i), magnitudeMask), bound));
    if (_mm_movemask_ps (within) != 0xf)
        return false;
   #endif
    for (; i < numSamples; ++i)
        if (! (std::abs (data[i]) <= limit))
            return false;
    return true;
}

inline void sanitise (float* data, size_t numSamples) noexcept
{
   #if JUCE_USE_SSE_INTRINSICS
    // Bad samples are rare, and a compare-only pass is cheaper than rewriting every sample.
    if (allWithin (data, numSamples, maxMagnitude))
        return;
   #endif
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto x = data[i];
        const auto clamped = x < -maxMagnitude ? -maxMagnitude : (x > maxMagnitude ? maxMagnitude : x);
        data[i] = std::isfinite (x) ? clamped : 0.0f;
    }
}
} // namespace SampleGuard
