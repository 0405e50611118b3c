#pragma once

#include <array>

// Beats (quarter notes) per half-time segment for each choice of "timeStretch_interval"
// ("1/8", "1/8T", "1/4", "1/2", "1/1", "2/1", "4/1"), in choice order. The engine and the
// tempo ramp on the half-time page both read this one table, so what the page draws is the
// cycle the engine plays. Indexed by the choice, never searched: the triplet eighth (index 1)
// is shorter than the eighth before it.
namespace HalfTimeSync
{
inline constexpr std::array<double, 7> intervals { 0.5, 1.0 / 3.0, 1.0, 2.0, 4.0, 8.0, 16.0 };
} // namespace HalfTimeSync
