#pragma once

#include "dsp/simd/Lanes.h"

#include <cstdint>

// The random steps the dithers share: one step of the 32-bit xorshift generator (shifts 13, 17,
// 5) and the reading of a word as a number centred on zero, each for one word and for a word in
// each lane, so that a lane gives exactly the numbers its channel's scalar code does.
namespace Lanes
{
forcedinline std::uint32_t xorshift (std::uint32_t word) noexcept
{
    word ^= word << 13;
    word ^= word >> 17;
    word ^= word << 5;
    return word;
}

template <typename Int4>
    requires requires (Int4 w) { w.v; }
forcedinline Int4 xorshift (Int4 words) noexcept
{
    words = words ^ shiftLeft<13> (words);
    words = words ^ shiftRight<17> (words);
    return words ^ shiftLeft<5> (words);
}

// word - 2^31, rounded once to a float.
forcedinline float centred (std::uint32_t word) noexcept { return (float) ((double) word - 2147483648.0); }

// The same on each lane: the word with its top bit flipped is word - 2^31 read as signed.
template <typename Int4>
    requires requires (Int4 w) { w.v; }
forcedinline auto centred (Int4 words) noexcept
{
    return toFloat (words ^ Int4::all (0x80000000u));
}

// (float) word for each unsigned word, rounded once: both halves convert exactly.
template <typename Int4>
forcedinline auto unsignedToFloat (Int4 words) noexcept
{
    using Float4 = decltype (toFloat (words));
    return toFloat (shiftRight<16> (words)) * Float4::all (65536.0f) + toFloat (words & Int4::all (0xffffu));
}
} // namespace Lanes
