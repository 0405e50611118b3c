#pragma once

#include <algorithm>

// The grey-out fade shared by the pad, the carousel and the half-time displays: a counter that
// one 16 ms tick moves by 1 towards 30 while the widget shows (enabled, active) and towards 0
// otherwise, so a widget fades out or back in over about half a second.
namespace FadeCounter
{
inline constexpr int steps = 30;

template <typename Number>
Number step (Number counter, bool towardsShown) noexcept
{
    return towardsShown ? std::min (counter + Number (1), Number (steps)) : std::max (counter - Number (1), Number (0));
}

// 0 when faded out, 1 when fully shown.
template <typename Number>
float fraction (Number counter) noexcept
{
    return std::clamp ((float) counter / (float) steps, 0.0f, 1.0f);
}
} // namespace FadeCounter
