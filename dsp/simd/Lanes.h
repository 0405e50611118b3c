#pragma once

// JUCE's switch for the vector instructions lives here; without it every build would silently
// take the plain form.
#include <juce_audio_basics/juce_audio_basics.h>

#include <bit>
#include <cstdint>
#include <cstring>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>
#endif

// Four floats (or four 32-bit words, or two doubles) side by side, and the operations the
// processors run on them. This is the one place of the engine that speaks vector instructions:
// the processors write their lane code with these types, so that a processor reads as arithmetic.
//
// Each operation has two forms behind JUCE's SSE switch: the vector one, a single instruction (or
// a fixed short sequence) for each call, and a plain one that does the same lane by lane with the
// scalar operations, bit for bit what the instruction gives (min and max pick the operand the
// instruction picks when either is NaN, a truncation out of range gives the lowest int). Builds
// without SSE (arm64) take the plain form; vector builds keep it in Lanes::Plain, where the tests
// hold it against the instructions.
//
// Lane 0 is the lowest lane: Float4::set (a, b, c, d) holds a in lane 0, and a store writes lane 0
// first. Masks are lanes with every bit set (true) or clear (false).
namespace Lanes
{
#if JUCE_USE_SSE_INTRINSICS
namespace Plain
#else
inline namespace Plain
#endif
{
struct Int4;

struct Float4
{
    float v[4];

    static forcedinline Float4 all (float x) noexcept { return { { x, x, x, x } }; }
    static forcedinline Float4 set (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    // a and b in lanes 0 and 1, the others zero.
    static forcedinline Float4 pair (float a, float b) noexcept { return { { a, b, 0.0f, 0.0f } }; }
    static forcedinline Float4 zero() noexcept { return { { 0.0f, 0.0f, 0.0f, 0.0f } }; }
    static forcedinline Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    // p aligned to 16 bytes.
    static forcedinline Float4 loadAligned (const float* p) noexcept { return load (p); }
    // *a and *b in lanes 0 and 1, the others zero: one sample of each of two channels.
    static forcedinline Float4 loadPair (const float* a, const float* b) noexcept { return pair (*a, *b); }
    // a[0], b[0], a[1], b[1]: two samples of each of two channels.
    static forcedinline Float4 loadTwoPairs (const float* a, const float* b) noexcept { return { { a[0], b[0], a[1], b[1] } }; }
    // p[3], p[2], p[1], p[0].
    static forcedinline Float4 loadReversed (const float* p) noexcept { return { { p[3], p[2], p[1], p[0] } }; }

    forcedinline void store (float* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    forcedinline void storeAligned (float* p) const noexcept { store (p); }
    // Lanes 0 and 1 to *a and *b.
    forcedinline void storePair (float* a, float* b) const noexcept
    {
        *a = v[0];
        *b = v[1];
    }
    // The inverse of loadTwoPairs: lanes 0 and 2 to a, lanes 1 and 3 to b.
    forcedinline void storeTwoPairs (float* a, float* b) const noexcept
    {
        a[0] = v[0];
        a[1] = v[2];
        b[0] = v[1];
        b[1] = v[3];
    }
    template <int lane>
    forcedinline float get() const noexcept
    {
        static_assert (lane >= 0 && lane < 4);
        return v[lane];
    }
};

struct Int4
{
    std::uint32_t v[4];

    static forcedinline Int4 all (std::uint32_t x) noexcept { return { { x, x, x, x } }; }
    static forcedinline Int4 set (std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept
    {
        return { { a, b, c, d } };
    }
    static forcedinline Int4 zero() noexcept { return all (0); }
    static forcedinline Int4 load (const std::uint32_t* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    forcedinline void store (std::uint32_t* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
    forcedinline void store (std::int32_t* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
};

struct Double2
{
    double v[2];

    static forcedinline Double2 all (double x) noexcept { return { { x, x } }; }
    static forcedinline Double2 load (const double* p) noexcept { return { { p[0], p[1] } }; }
    forcedinline void store (double* p) const noexcept { std::memcpy (p, v, sizeof (v)); }
};

namespace detail
{
forcedinline std::uint32_t bits (float x) noexcept { return std::bit_cast<std::uint32_t> (x); }
forcedinline float fromBits (std::uint32_t x) noexcept { return std::bit_cast<float> (x); }
forcedinline std::uint32_t mask (bool b) noexcept { return b ? 0xffffffffu : 0u; }
forcedinline std::uint64_t bits (double x) noexcept { return std::bit_cast<std::uint64_t> (x); }
forcedinline double fromBits (std::uint64_t x) noexcept { return std::bit_cast<double> (x); }
forcedinline std::uint64_t mask64 (bool b) noexcept { return b ? ~std::uint64_t {} : std::uint64_t {}; }

template <typename Op>
forcedinline Float4 each (Float4 a, Float4 b, Op op) noexcept
{
    return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
}
template <typename Op>
forcedinline Float4 eachBits (Float4 a, Float4 b, Op op) noexcept
{
    return each (a, b, [op] (float x, float y) { return fromBits (op (bits (x), bits (y))); });
}
template <typename Op>
forcedinline Int4 each (Int4 a, Int4 b, Op op) noexcept
{
    return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
}
template <typename Op>
forcedinline Double2 each (Double2 a, Double2 b, Op op) noexcept
{
    return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]) } };
}
template <typename Op>
forcedinline Double2 eachBits (Double2 a, Double2 b, Op op) noexcept
{
    return each (a, b, [op] (double x, double y) { return fromBits (op (bits (x), bits (y))); });
}
} // namespace detail

// Float lanes -------------------------------------------------------------------------------
forcedinline Float4 operator+ (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x + y; }); }
forcedinline Float4 operator- (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x - y; }); }
forcedinline Float4 operator* (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x * y; }); }
forcedinline Float4 operator/ (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x / y; }); }
// a where a < b, else b (so b where either is NaN).
forcedinline Float4 min (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x < y ? x : y; }); }
// a where a > b, else b (so b where either is NaN).
forcedinline Float4 max (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return x > y ? x : y; }); }

forcedinline Float4 operator& (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x & y; }); }
forcedinline Float4 operator| (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x | y; }); }
forcedinline Float4 operator^ (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return x ^ y; }); }
// b with the bits of a cleared.
forcedinline Float4 andNot (Float4 a, Float4 b) noexcept { return detail::eachBits (a, b, [] (std::uint32_t x, std::uint32_t y) { return ~x & y; }); }

forcedinline Float4 equal (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::fromBits (detail::mask (x == y)); }); }
forcedinline Float4 lessThan (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::fromBits (detail::mask (x < y)); }); }
forcedinline Float4 greaterThan (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::fromBits (detail::mask (x > y)); }); }
forcedinline Float4 lessOrEqual (Float4 a, Float4 b) noexcept { return detail::each (a, b, [] (float x, float y) { return detail::fromBits (detail::mask (x <= y)); }); }

// The sign bit of lane k as bit k.
forcedinline int signBits (Float4 a) noexcept
{
    int m = 0;
    for (int k = 0; k < 4; ++k)
        m |= (int) (detail::bits (a.v[k]) >> 31) << k;
    return m;
}

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
forcedinline Float4 lowHalves (Float4 a, Float4 b) noexcept { return { { a.v[0], a.v[1], b.v[0], b.v[1] } }; }
// Lanes 2 and 3 brought down to lanes 0 and 1 (and left where they are).
forcedinline Float4 upperHalf (Float4 a) noexcept { return { { a.v[2], a.v[3], a.v[2], a.v[3] } }; }
// Lanes 0 and 1 of low, lanes 2 and 3 of high.
forcedinline Float4 joinHalves (Float4 low, Float4 high) noexcept { return { { low.v[0], low.v[1], high.v[2], high.v[3] } }; }
// The smallest of the four lanes (with min's choice where one is NaN), in a fixed pairing order.
forcedinline float minAcross (Float4 a) noexcept
{
    const auto swapped = min (a, Float4 { { a.v[2], a.v[3], a.v[0], a.v[1] } });
    return min (swapped, Float4 { { swapped.v[1], swapped.v[0], swapped.v[3], swapped.v[2] } }).v[0];
}

// t[0 .. 7] as four (re, im) pairs, split into their real and imaginary lanes.
forcedinline void deinterleave (const float* t, Float4& re, Float4& im) noexcept
{
    re = { { t[0], t[2], t[4], t[6] } };
    im = { { t[1], t[3], t[5], t[7] } };
}
// re[0], im[0], re[1], im[1], ... into t[0 .. 7].
forcedinline void interleave (float* t, Float4 re, Float4 im) noexcept
{
    for (int k = 0; k < 4; ++k)
    {
        t[2 * k] = re.v[k];
        t[2 * k + 1] = im.v[k];
    }
}
// Rows a, b, c, d become columns.
forcedinline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    const Float4 rows[] { a, b, c, d };
    a = { { rows[0].v[0], rows[1].v[0], rows[2].v[0], rows[3].v[0] } };
    b = { { rows[0].v[1], rows[1].v[1], rows[2].v[1], rows[3].v[1] } };
    c = { { rows[0].v[2], rows[1].v[2], rows[2].v[2], rows[3].v[2] } };
    d = { { rows[0].v[3], rows[1].v[3], rows[2].v[3], rows[3].v[3] } };
}

// Word lanes --------------------------------------------------------------------------------
forcedinline Int4 operator^ (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return x ^ y; }); }
forcedinline Int4 operator& (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return x & y; }); }
forcedinline Int4 operator| (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return x | y; }); }
forcedinline Int4 operator+ (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return x + y; }); }
forcedinline Int4 operator- (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return x - y; }); }
template <int n>
forcedinline Int4 shiftLeft (Int4 a) noexcept { return detail::each (a, a, [] (std::uint32_t x, std::uint32_t) { return x << n; }); }
// Zeros shifted in.
template <int n>
forcedinline Int4 shiftRight (Int4 a) noexcept { return detail::each (a, a, [] (std::uint32_t x, std::uint32_t) { return x >> n; }); }
forcedinline Int4 equal (Int4 a, Int4 b) noexcept { return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return detail::mask (x == y); }); }
// Signed comparison.
forcedinline Int4 greaterThan (Int4 a, Int4 b) noexcept
{
    return detail::each (a, b, [] (std::uint32_t x, std::uint32_t y) { return detail::mask ((std::int32_t) x > (std::int32_t) y); });
}
forcedinline int signBits (Int4 a) noexcept
{
    int m = 0;
    for (int k = 0; k < 4; ++k)
        m |= (int) (a.v[k] >> 31) << k;
    return m;
}
// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
forcedinline Int4 lowHalves (Int4 a, Int4 b) noexcept { return { { a.v[0], a.v[1], b.v[0], b.v[1] } }; }

// Between floats and words -------------------------------------------------------------------
forcedinline Int4 bitsOf (Float4 a) noexcept
{
    return { { detail::bits (a.v[0]), detail::bits (a.v[1]), detail::bits (a.v[2]), detail::bits (a.v[3]) } };
}
forcedinline Float4 fromBits (Int4 a) noexcept
{
    return { { detail::fromBits (a.v[0]), detail::fromBits (a.v[1]), detail::fromBits (a.v[2]), detail::fromBits (a.v[3]) } };
}
// Each word read as a signed int, rounded to the nearest float.
forcedinline Float4 toFloat (Int4 a) noexcept
{
    return { { (float) (std::int32_t) a.v[0], (float) (std::int32_t) a.v[1], (float) (std::int32_t) a.v[2], (float) (std::int32_t) a.v[3] } };
}
// Each float truncated towards zero; NaN and anything beyond the int range give the lowest int.
forcedinline Int4 truncate (Float4 a) noexcept
{
    const auto one = [] (float x) {
        return x >= -2147483648.0f && x < 2147483648.0f ? (std::uint32_t) (std::int32_t) x : 0x80000000u;
    };
    return { { one (a.v[0]), one (a.v[1]), one (a.v[2]), one (a.v[3]) } };
}

// Double lanes ------------------------------------------------------------------------------
forcedinline Double2 operator+ (Double2 a, Double2 b) noexcept { return detail::each (a, b, [] (double x, double y) { return x + y; }); }
forcedinline Double2 operator- (Double2 a, Double2 b) noexcept { return detail::each (a, b, [] (double x, double y) { return x - y; }); }
forcedinline Double2 operator* (Double2 a, Double2 b) noexcept { return detail::each (a, b, [] (double x, double y) { return x * y; }); }
forcedinline Double2 operator& (Double2 a, Double2 b) noexcept { return detail::eachBits (a, b, [] (std::uint64_t x, std::uint64_t y) { return x & y; }); }
forcedinline Double2 operator| (Double2 a, Double2 b) noexcept { return detail::eachBits (a, b, [] (std::uint64_t x, std::uint64_t y) { return x | y; }); }
forcedinline Double2 andNot (Double2 a, Double2 b) noexcept { return detail::eachBits (a, b, [] (std::uint64_t x, std::uint64_t y) { return ~x & y; }); }
forcedinline Double2 lessThan (Double2 a, Double2 b) noexcept { return detail::each (a, b, [] (double x, double y) { return detail::fromBits (detail::mask64 (x < y)); }); }
forcedinline Double2 greaterThan (Double2 a, Double2 b) noexcept { return detail::each (a, b, [] (double x, double y) { return detail::fromBits (detail::mask64 (x > y)); }); }
// Lanes 0 and 1 of a as doubles.
forcedinline Double2 lowerToDouble (Float4 a) noexcept { return { { (double) a.v[0], (double) a.v[1] } }; }
// Both lanes rounded to floats, in lanes 0 and 1; lanes 2 and 3 zero.
forcedinline Float4 toFloat (Double2 a) noexcept { return { { (float) a.v[0], (float) a.v[1], 0.0f, 0.0f } }; }
// 2^(e - 1023) for each of the words e in lanes 0 and 1 (a biased double exponent, 1 to 2046).
forcedinline Double2 powerOfTwo (Int4 biasedExponents) noexcept
{
    return { { detail::fromBits ((std::uint64_t) biasedExponents.v[0] << 52), detail::fromBits ((std::uint64_t) biasedExponents.v[1] << 52) } };
}
} // namespace Plain

#if JUCE_USE_SSE_INTRINSICS
inline namespace Sse
{
struct Int4;

struct Float4
{
    __m128 v;

    static forcedinline Float4 all (float x) noexcept { return { _mm_set1_ps (x) }; }
    static forcedinline Float4 set (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    static forcedinline Float4 pair (float a, float b) noexcept { return { _mm_setr_ps (a, b, 0.0f, 0.0f) }; }
    static forcedinline Float4 zero() noexcept { return { _mm_setzero_ps() }; }
    static forcedinline Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    static forcedinline Float4 loadAligned (const float* p) noexcept { return { _mm_load_ps (p) }; }
    // Each scalar load already clears the upper lanes, which a set would clear again.
    static forcedinline Float4 loadPair (const float* a, const float* b) noexcept { return { _mm_unpacklo_ps (_mm_load_ss (a), _mm_load_ss (b)) }; }
    static forcedinline Float4 loadTwoPairs (const float* a, const float* b) noexcept
    {
        // Through void*: the instructions need no more than the floats' own alignment.
        return { _mm_unpacklo_ps (_mm_loadl_pi (_mm_setzero_ps(), static_cast<const __m64*> (static_cast<const void*> (a))),
                                  _mm_loadl_pi (_mm_setzero_ps(), static_cast<const __m64*> (static_cast<const void*> (b)))) };
    }
    static forcedinline Float4 loadReversed (const float* p) noexcept
    {
        const auto a = _mm_loadu_ps (p);
        return { _mm_shuffle_ps (a, a, _MM_SHUFFLE (0, 1, 2, 3)) };
    }

    forcedinline void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    forcedinline void storeAligned (float* p) const noexcept { _mm_store_ps (p, v); }
    forcedinline void storePair (float* a, float* b) const noexcept
    {
        _mm_store_ss (a, v);
        _mm_store_ss (b, _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 1, 1, 1)));
    }
    forcedinline void storeTwoPairs (float* a, float* b) const noexcept
    {
        const auto byChannel = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storel_pi (static_cast<__m64*> (static_cast<void*> (a)), byChannel);
        _mm_storeh_pi (static_cast<__m64*> (static_cast<void*> (b)), byChannel);
    }
    template <int lane>
    forcedinline float get() const noexcept
    {
        static_assert (lane >= 0 && lane < 4);
        if constexpr (lane == 0)
            return _mm_cvtss_f32 (v);
        else
            return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, _MM_SHUFFLE (lane, lane, lane, lane)));
    }
};

struct Int4
{
    __m128i v;

    static forcedinline Int4 all (std::uint32_t x) noexcept { return { _mm_set1_epi32 ((int) x) }; }
    static forcedinline Int4 set (std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) noexcept
    {
        return { _mm_setr_epi32 ((int) a, (int) b, (int) c, (int) d) };
    }
    static forcedinline Int4 zero() noexcept { return { _mm_setzero_si128() }; }
    static forcedinline Int4 load (const std::uint32_t* p) noexcept { return { _mm_loadu_si128 (static_cast<const __m128i*> (static_cast<const void*> (p))) }; }
    forcedinline void store (std::uint32_t* p) const noexcept { _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (p)), v); }
    forcedinline void store (std::int32_t* p) const noexcept { _mm_storeu_si128 (static_cast<__m128i*> (static_cast<void*> (p)), v); }
};

struct Double2
{
    __m128d v;

    static forcedinline Double2 all (double x) noexcept { return { _mm_set1_pd (x) }; }
    static forcedinline Double2 load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    forcedinline void store (double* p) const noexcept { _mm_storeu_pd (p, v); }
};

forcedinline Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
forcedinline Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
forcedinline Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
forcedinline Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
forcedinline Float4 min (Float4 a, Float4 b) noexcept { return { _mm_min_ps (a.v, b.v) }; }
forcedinline Float4 max (Float4 a, Float4 b) noexcept { return { _mm_max_ps (a.v, b.v) }; }
forcedinline Float4 operator& (Float4 a, Float4 b) noexcept { return { _mm_and_ps (a.v, b.v) }; }
forcedinline Float4 operator| (Float4 a, Float4 b) noexcept { return { _mm_or_ps (a.v, b.v) }; }
forcedinline Float4 operator^ (Float4 a, Float4 b) noexcept { return { _mm_xor_ps (a.v, b.v) }; }
forcedinline Float4 andNot (Float4 a, Float4 b) noexcept { return { _mm_andnot_ps (a.v, b.v) }; }
forcedinline Float4 equal (Float4 a, Float4 b) noexcept { return { _mm_cmpeq_ps (a.v, b.v) }; }
forcedinline Float4 lessThan (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
forcedinline Float4 greaterThan (Float4 a, Float4 b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
forcedinline Float4 lessOrEqual (Float4 a, Float4 b) noexcept { return { _mm_cmple_ps (a.v, b.v) }; }
forcedinline int signBits (Float4 a) noexcept { return _mm_movemask_ps (a.v); }
forcedinline Float4 lowHalves (Float4 a, Float4 b) noexcept { return { _mm_movelh_ps (a.v, b.v) }; }
forcedinline Float4 upperHalf (Float4 a) noexcept { return { _mm_movehl_ps (a.v, a.v) }; }
forcedinline Float4 joinHalves (Float4 low, Float4 high) noexcept { return { _mm_shuffle_ps (low.v, high.v, _MM_SHUFFLE (3, 2, 1, 0)) }; }
forcedinline float minAcross (Float4 a) noexcept
{
    auto m = _mm_min_ps (a.v, _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (1, 0, 3, 2)));
    m = _mm_min_ps (m, _mm_shuffle_ps (m, m, _MM_SHUFFLE (2, 3, 0, 1)));
    return _mm_cvtss_f32 (m);
}
forcedinline void deinterleave (const float* t, Float4& re, Float4& im) noexcept
{
    const auto lo = _mm_loadu_ps (t), hi = _mm_loadu_ps (t + 4);
    re.v = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (2, 0, 2, 0));
    im.v = _mm_shuffle_ps (lo, hi, _MM_SHUFFLE (3, 1, 3, 1));
}
forcedinline void interleave (float* t, Float4 re, Float4 im) noexcept
{
    _mm_storeu_ps (t, _mm_unpacklo_ps (re.v, im.v));
    _mm_storeu_ps (t + 4, _mm_unpackhi_ps (re.v, im.v));
}
forcedinline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept { _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v); }

forcedinline Int4 operator^ (Int4 a, Int4 b) noexcept { return { _mm_xor_si128 (a.v, b.v) }; }
forcedinline Int4 operator& (Int4 a, Int4 b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }
forcedinline Int4 operator| (Int4 a, Int4 b) noexcept { return { _mm_or_si128 (a.v, b.v) }; }
forcedinline Int4 operator+ (Int4 a, Int4 b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
forcedinline Int4 operator- (Int4 a, Int4 b) noexcept { return { _mm_sub_epi32 (a.v, b.v) }; }
template <int n>
forcedinline Int4 shiftLeft (Int4 a) noexcept { return { _mm_slli_epi32 (a.v, n) }; }
template <int n>
forcedinline Int4 shiftRight (Int4 a) noexcept { return { _mm_srli_epi32 (a.v, n) }; }
forcedinline Int4 equal (Int4 a, Int4 b) noexcept { return { _mm_cmpeq_epi32 (a.v, b.v) }; }
forcedinline Int4 greaterThan (Int4 a, Int4 b) noexcept { return { _mm_cmpgt_epi32 (a.v, b.v) }; }
forcedinline int signBits (Int4 a) noexcept { return _mm_movemask_ps (_mm_castsi128_ps (a.v)); }
forcedinline Int4 lowHalves (Int4 a, Int4 b) noexcept { return { _mm_unpacklo_epi64 (a.v, b.v) }; }

forcedinline Int4 bitsOf (Float4 a) noexcept { return { _mm_castps_si128 (a.v) }; }
forcedinline Float4 fromBits (Int4 a) noexcept { return { _mm_castsi128_ps (a.v) }; }
forcedinline Float4 toFloat (Int4 a) noexcept { return { _mm_cvtepi32_ps (a.v) }; }
forcedinline Int4 truncate (Float4 a) noexcept { return { _mm_cvttps_epi32 (a.v) }; }

forcedinline Double2 operator+ (Double2 a, Double2 b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
forcedinline Double2 operator- (Double2 a, Double2 b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
forcedinline Double2 operator* (Double2 a, Double2 b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
forcedinline Double2 operator& (Double2 a, Double2 b) noexcept { return { _mm_and_pd (a.v, b.v) }; }
forcedinline Double2 operator| (Double2 a, Double2 b) noexcept { return { _mm_or_pd (a.v, b.v) }; }
forcedinline Double2 andNot (Double2 a, Double2 b) noexcept { return { _mm_andnot_pd (a.v, b.v) }; }
forcedinline Double2 lessThan (Double2 a, Double2 b) noexcept { return { _mm_cmplt_pd (a.v, b.v) }; }
forcedinline Double2 greaterThan (Double2 a, Double2 b) noexcept { return { _mm_cmpgt_pd (a.v, b.v) }; }
forcedinline Double2 lowerToDouble (Float4 a) noexcept { return { _mm_cvtps_pd (a.v) }; }
forcedinline Float4 toFloat (Double2 a) noexcept { return { _mm_cvtpd_ps (a.v) }; }
forcedinline Double2 powerOfTwo (Int4 biasedExponents) noexcept
{
    return { _mm_castsi128_pd (_mm_slli_epi64 (_mm_unpacklo_epi32 (biasedExponents.v, _mm_setzero_si128()), 52)) };
}
} // namespace Sse

inline constexpr bool vectorised = true;
#else
inline constexpr bool vectorised = false;
#endif

// Built from the operations above, so one form serves both builds (and the plain lanes in a
// vector build) ----------------------------------------------------------------------------------

// whenTrue where mask is set, whenFalse elsewhere.
template <typename L>
forcedinline L select (L mask, L whenTrue, L whenFalse) noexcept
{
    return (mask & whenTrue) | andNot (mask, whenFalse);
}
template <typename Float4>
forcedinline Float4 abs (Float4 x) noexcept { return andNot (Float4::all (-0.0f), x); }
// Lanes 0 and 1 of low and of high, as doubles, rounded to floats side by side.
template <typename Double2>
forcedinline auto toFloat (Double2 low, Double2 high) noexcept { return lowHalves (toFloat (low), toFloat (high)); }
// Lanes whose exponent is all ones: infinities and NaNs.
template <typename Float4>
forcedinline Float4 nonFinite (Float4 x) noexcept
{
    const auto exponent = decltype (bitsOf (x))::all (0x7f800000u);
    return fromBits (equal (bitsOf (x) & exponent, exponent));
}
} // namespace Lanes
