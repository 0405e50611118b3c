/*
 * Feeds the same arrays of awkward values to two implementations of small-vector arithmetic and
 * fails where their results part. laneValues picks the operands, a generic lambda is instantiated
 * once for each lane type, bits turns either result into four 32-bit words, and sameLanes judges
 * those words, with leeway for NaNs only where the caller asks for it. Moves to and from memory
 * are compared through prefilled arrays instead, since they work on pointers rather than on two
 * operands. Two further tests hold lane results against scalar functions; the one for block
 * cleaning stands outside the SSE condition, so it runs in every build.
 */
#include "dsp/simd/Cleaning.h"
#include "dsp/simd/Lanes.h"
#include "dsp/simd/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <type_traits>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

// Builds without SSE run the plain form of every lane operation. A vector build holds each plain
// operation against its instruction on values where the two could part: NaN and infinities,
// signed zeros, subnormals, ties of min and max, conversions at the ends of the int range, every
// sign of every word. A plain form that differs in a single bit would give arm64 other samples.
#if JUCE_USE_SSE_INTRINSICS
namespace
{
namespace Vector = Lanes::Sse;
namespace Plain = Lanes::Plain;

const float quietNaN = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();
// 2147483520 is the largest float below 2^31, so it still fits an int while its neighbour
// 2147483648 does not. 1.0e-40f and -1.0e-45f are subnormal, and -1000.001f lies just outside the
// -1000 to 1000 range that the cleaning case uses.
const std::vector<float> floats { 0.0f, -0.0f, 1.0f, -1.5f, 1.0e-40f, -1.0e-45f, inf, -inf, quietNaN, -quietNaN, 3.0e9f, -3.0e9f,
                                  2147483520.0f, 2147483648.0f, -2147483648.0f, 0.5f, -2.5f, 1.0e30f, 1000.0f, -1000.001f };
// 3.0e300 overflows to infinity and 1.0e-310, a subnormal double, falls to zero when narrowed to
// float, while 0.1 has to be rounded, so the narrowing case meets each of these outcomes.
const std::vector<double> doubles { 0.0, -0.0, 1.0, -1.5, 1.0e-310, (double) inf, (double) -inf, (double) quietNaN,
                                    3.0e300, -2.5, 0.1, 1.0e-3, 4.0e9 };
// 0x7fffffff and 0x80000000 are neighbours as unsigned words but the two ends of the signed range,
// and 0xffffffff wraps to 0 when 1 is added, so signedness and carry mistakes show.
const std::vector<std::uint32_t> words { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x7f800000u, 12345678u, 0xdeadbeefu, 0x3ffu, 0xffu };

// Four lanes drawn from `values` at `index`, so each value meets every other in every lane.
template <typename T>
std::array<T, 4> laneValues (const std::vector<T>& values, size_t index)
{
    // The modulo keeps every subscript inside the list, whatever the index, but the list must not
    // be empty. With the 20 floats, index 23 picks subscripts 3, 1, 164 % 20 = 4 and 304 % 20 = 4,
    // giving -1.5, -0.0 and 1.0e-40 twice.
    const auto n = values.size();
    return { values[index % n], values[(index / n) % n], values[(index * 7 + 3) % n], values[(index * 13 + 5) % n] };
}

// The pointer type that store accepts decides how the lanes are read, so one function serves
// float, double and word results. An operation may therefore return another lane type than it was
// given, as truncate and the conversions do.
template <typename Lanes>
std::array<std::uint32_t, 4> bits (Lanes x)
{
    std::array<std::uint32_t, 4> out {};
    if constexpr (requires (float* p) { x.store (p); })
    {
        float f[4];
        x.store (f);
        for (size_t k = 0; k < 4; ++k)
            out[k] = std::bit_cast<std::uint32_t> (f[k]);
    }
    else if constexpr (requires (double* p) { x.store (p); })
    {
        double d[2];
        x.store (d);
        for (size_t k = 0; k < 2; ++k)
        {
            // The low half goes first: 1.0 is 0x3ff0000000000000 and becomes the words 0 and
            // 0x3ff00000. sameLanes puts doubles together in this same order, so the two must
            // change together.
            const auto b = std::bit_cast<std::uint64_t> (d[k]);
            out[2 * k] = (std::uint32_t) b;
            out[2 * k + 1] = (std::uint32_t) (b >> 32);
        }
    }
    else
    {
        x.store (out.data());
    }
    return out;
}

// Scalar results fill word 0 and leave the rest zero, so they pass through the same comparison as
// full lanes. For an exact float or int argument these overloads win over the template above.
std::array<std::uint32_t, 4> bits (float x) { return { std::bit_cast<std::uint32_t> (x), 0, 0, 0 }; }
std::array<std::uint32_t, 4> bits (int x) { return { (std::uint32_t) x, 0, 0, 0 }; }

// Which of two NaN operands an instruction returns depends on their order, and a compiler may
// swap the operands of a commutative plain addition: arithmetic that meets two NaNs must give a
// NaN, but not a chosen one. Nothing downstream can tell them apart, as every cleaner maps any NaN
// to 0. Bit operations, moves and conversions still have to match to the bit.
enum class NaNs { exact, anyNaN };

// T is the type of the input values, not of the result. Passing anyNaN is therefore right only for
// an operation that returns its input type; otherwise the words would be read as the wrong kind of
// number when looking for NaNs.
template <typename T>
bool sameLanes (const std::array<std::uint32_t, 4>& x, const std::array<std::uint32_t, 4>& y, NaNs nans)
{
    // The comparison is on integer words, because as floats 0.0 equals -0.0 and a NaN does not
    // even equal itself.
    if (x == y)
        return true;
    if (nans == NaNs::exact)
        return false;
    if constexpr (std::is_same_v<T, float>)
    {
        // A differing lane is forgiven only when both sides are NaN. A NaN against a number still
        // fails, and so does 0.0 against -0.0.
        for (size_t k = 0; k < 4; ++k)
            if (x[k] != y[k] && ! (std::isnan (std::bit_cast<float> (x[k])) && std::isnan (std::bit_cast<float> (y[k]))))
                return false;
        return true;
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        // One 32-bit half cannot tell whether the double is a NaN, so both halves are joined
        // before the test.
        const auto lane = [] (const std::array<std::uint32_t, 4>& w, size_t k) {
            return std::bit_cast<double> ((std::uint64_t) w[2 * k] | ((std::uint64_t) w[2 * k + 1] << 32));
        };
        for (size_t k = 0; k < 2; ++k)
            if (std::bit_cast<std::uint64_t> (lane (x, k)) != std::bit_cast<std::uint64_t> (lane (y, k))
                && ! (std::isnan (lane (x, k)) && std::isnan (lane (y, k))))
                return false;
        return true;
    }
    else
    {
        return false;
    }
}

// Runs op on both forms for every arrangement of the values and compares every bit.
template <typename VectorLanes, typename PlainLanes, typename T, typename Op>
void expectSame (const char* name, const std::vector<T>& values, Op op, NaNs nans = NaNs::exact)
{
    // The trace names the operation in the failure text, which otherwise would give only the case
    // number and the words.
    SCOPED_TRACE (name);
    const auto n = values.size();
    for (size_t index = 0; index < n * n; ++index)
    {
        // The second operand starts from another index so that the two differ: at index 0 the
        // first float lanes are 0.0 and -0.0. Two-lane doubles use just the first two of the four
        // values.
        const auto a = laneValues (values, index), b = laneValues (values, index * 3 + 1);
        const auto vector = bits (op (VectorLanes::load (a.data()), VectorLanes::load (b.data())));
        const auto plain = bits (op (PlainLanes::load (a.data()), PlainLanes::load (b.data())));
        // A fatal assertion leaves only this function, so the first bad case ends this operation
        // while the calling test goes on to the next one.
        ASSERT_TRUE (sameLanes<T> (vector, plain, nans))
            << "case " << index << ": " << ::testing::PrintToString (vector) << " against " << ::testing::PrintToString (plain);
    }
}

template <typename Op>
void expectSameOnFloats (const char* name, Op op, NaNs nans = NaNs::exact) { expectSame<Vector::Float4, Plain::Float4> (name, floats, op, nans); }
template <typename Op>
void expectSameOnWords (const char* name, Op op) { expectSame<Vector::Int4, Plain::Int4> (name, words, op); }
template <typename Op>
void expectSameOnDoubles (const char* name, Op op, NaNs nans = NaNs::exact) { expectSame<Vector::Double2, Plain::Double2> (name, doubles, op, nans); }
} // namespace

TEST (Lanes, PlainFloatOperationsMatchTheInstructions)
{
    expectSameOnFloats ("add", [] (auto a, auto b) { return a + b; }, NaNs::anyNaN);
    expectSameOnFloats ("subtract", [] (auto a, auto b) { return a - b; }, NaNs::anyNaN);
    expectSameOnFloats ("multiply", [] (auto a, auto b) { return a * b; }, NaNs::anyNaN);
    expectSameOnFloats ("divide", [] (auto a, auto b) { return a / b; }, NaNs::anyNaN);
    // The SSE min and max return the second operand when either one is NaN or both are zeros.
    // Operand order thus fixes the result, and the comparison can stay exact even for NaNs.
    expectSameOnFloats ("min", [] (auto a, auto b) { return min (a, b); });
    expectSameOnFloats ("max", [] (auto a, auto b) { return max (a, b); });
    expectSameOnFloats ("and", [] (auto a, auto b) { return a & b; });
    expectSameOnFloats ("or", [] (auto a, auto b) { return a | b; });
    expectSameOnFloats ("xor", [] (auto a, auto b) { return a ^ b; });
    expectSameOnFloats ("andNot", [] (auto a, auto b) { return andNot (a, b); });
    expectSameOnFloats ("equal", [] (auto a, auto b) { return equal (a, b); });
    expectSameOnFloats ("lessThan", [] (auto a, auto b) { return lessThan (a, b); });
    expectSameOnFloats ("greaterThan", [] (auto a, auto b) { return greaterThan (a, b); });
    expectSameOnFloats ("lessOrEqual", [] (auto a, auto b) { return lessOrEqual (a, b); });
    // Both arms are computed for every lane before one is chosen, and either can be a NaN made by
    // arithmetic, hence the leeway. A NaN operand makes the comparison false and so picks a - b.
    expectSameOnFloats ("select", [] (auto a, auto b) { return Lanes::select (lessThan (a, b), a * b, a - b); }, NaNs::anyNaN);
    expectSameOnFloats ("abs", [] (auto a, auto) { return Lanes::abs (a); });
    expectSameOnFloats ("nonFinite", [] (auto a, auto) { return Lanes::nonFinite (a); });
    expectSameOnFloats ("finiteOrZero", [] (auto a, auto) { return Lanes::finiteOrZero (a); });
    // The sum may hold differing NaNs in the two forms, yet the comparison is exact: cleaning must
    // remove that difference, along with the infinities and the values beyond the limits.
    expectSameOnFloats ("cleaned", [] (auto a, auto b) {
        using F = decltype (a);
        return Lanes::cleaned (a + b, F::all (-1000.0f), F::all (1000.0f));
    });
    expectSameOnFloats ("signBits", [] (auto a, auto) { return signBits (a); });
    expectSameOnFloats ("lowHalves", [] (auto a, auto b) { return lowHalves (a, b); });
    expectSameOnFloats ("upperHalf", [] (auto a, auto) { return upperHalf (a); });
    expectSameOnFloats ("joinHalves", [] (auto a, auto b) { return joinHalves (a, b); });
    expectSameOnFloats ("minAcross", [] (auto a, auto) { return minAcross (a); });
    // Reads each lane by its number and rebuilds the vector in another order, so a wrong lane
    // number moves a value. The template keyword is needed because the type of a depends on the
    // lambda's argument.
    expectSameOnFloats ("lanes 1 to 3", [] (auto a, auto) {
        using F = decltype (a);
        return F::set (a.template get<3>(), a.template get<1>(), a.template get<2>(), a.template get<0>());
    });
    // NaN, the infinities and 3.0e9f have no int value. A plain C++ cast of them is undefined,
    // whereas the SSE conversion gives 0x80000000, so the plain form has to produce that word
    // itself.
    expectSameOnFloats ("truncate", [] (auto a, auto) { return truncate (a); });
    expectSameOnFloats ("bits and back", [] (auto a, auto) { return fromBits (bitsOf (a)); });
    expectSameOnFloats ("to double and back", [] (auto a, auto b) { return Lanes::toFloat (lowerToDouble (a), lowerToDouble (b)); });
    // Two more rows are derived because transpose needs four, and it changes all of them in place.
    // The final expression folds the rows into the single result that expectSame can compare; its
    // arithmetic is why NaNs get leeway.
    expectSameOnFloats ("transpose", [] (auto a, auto b) {
        auto c = a * b, d = a - b;
        transpose (a, b, c, d);
        return a + b * c - d;
    }, NaNs::anyNaN);
}

TEST (Lanes, PlainFloatMovesMatchTheInstructions)
{
    // Moves must carry any bit pattern unchanged, so the source mixes a NaN, a negative zero, an
    // infinity and a subnormal with plain numbers.
    const float source[8] { 1.0f, -2.0f, 3.0f, quietNaN, -0.0f, inf, 7.0f, 1.0e-40f };
    const auto same = [&] (const char* name, auto op) {
        SCOPED_TRACE (name);
        float vector[8], plain[8];
        // Both arrays start at 9, so a slot that one form writes and the other leaves alone shows
        // up as a difference, as does a write past the intended lanes.
        std::fill (vector, vector + 8, 9.0f);
        std::fill (plain, plain + 8, 9.0f);
        // The empty vector only carries its type into the lambda, which reaches the static loaders
        // through decltype; its lanes are never read.
        op (Vector::Float4 {}, vector);
        op (Plain::Float4 {}, plain);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (std::bit_cast<std::uint32_t> (vector[i]), std::bit_cast<std::uint32_t> (plain[i])) << i;
    };
    same ("loadPair, storePair", [&] (auto f, float* out) { decltype (f)::loadPair (source + 1, source + 5).storePair (out, out + 3); });
    same ("loadPair lanes", [&] (auto f, float* out) { decltype (f)::loadPair (source + 1, source + 5).store (out); });
    same ("loadTwoPairs, storeTwoPairs", [&] (auto f, float* out) { decltype (f)::loadTwoPairs (source, source + 4).storeTwoPairs (out, out + 4); });
    same ("loadTwoPairs lanes", [&] (auto f, float* out) { decltype (f)::loadTwoPairs (source, source + 4).store (out); });
    same ("loadReversed", [&] (auto f, float* out) { decltype (f)::loadReversed (source + 2).store (out); });
    // Storing at out + 1 fills slots 1 to 4 and should leave 0 and 5 to 7 at 9. The address is one
    // float off the array start, so store cannot count on 16-byte alignment.
    same ("pair", [&] (auto f, float* out) { decltype (f)::pair (source[3], source[4]).store (out + 1); });
    same ("deinterleave, interleave", [&] (auto f, float* out) {
        decltype (f) re, im;
        deinterleave (source, re, im);
        re.store (out);
        interleave (out, im, re);
    });
}

TEST (Lanes, PlainWordOperationsMatchTheInstructions)
{
    expectSameOnWords ("xor", [] (auto a, auto b) { return a ^ b; });
    expectSameOnWords ("and", [] (auto a, auto b) { return a & b; });
    expectSameOnWords ("or", [] (auto a, auto b) { return a | b; });
    expectSameOnWords ("add", [] (auto a, auto b) { return a + b; });
    expectSameOnWords ("subtract", [] (auto a, auto b) { return a - b; });
    expectSameOnWords ("shiftLeft", [] (auto a, auto) { return shiftLeft<13> (a); });
    expectSameOnWords ("shiftRight", [] (auto a, auto) { return shiftRight<23> (a); });
    expectSameOnWords ("equal", [] (auto a, auto b) { return equal (a, b); });
    expectSameOnWords ("greaterThan", [] (auto a, auto b) { return greaterThan (a, b); });
    expectSameOnWords ("signBits", [] (auto a, auto) { return signBits (a); });
    expectSameOnWords ("lowHalves", [] (auto a, auto b) { return lowHalves (a, b); });
    expectSameOnWords ("toFloat", [] (auto a, auto) { return toFloat (a); });
    expectSameOnWords ("xorshift", [] (auto a, auto) { return Lanes::xorshift (Lanes::xorshift (a)); });
    expectSameOnWords ("centred", [] (auto a, auto) { return Lanes::centred (a); });
    expectSameOnWords ("unsignedToFloat", [] (auto a, auto) { return Lanes::unsignedToFloat (a); });
    // The mask and the added 1 keep the argument between 1 and 1024: 0 gives 1, 0x3ff gives 1024,
    // and 0xdeadbeef gives 751 + 1 = 752.
    expectSameOnWords ("powerOfTwo", [] (auto a, auto) {
        using I = decltype (a);
        return powerOfTwo ((a & I::all (0x3ffu)) + I::all (1));
    });
}

TEST (Lanes, PlainDoubleOperationsMatchTheInstructions)
{
    expectSameOnDoubles ("add", [] (auto a, auto b) { return a + b; }, NaNs::anyNaN);
    expectSameOnDoubles ("subtract", [] (auto a, auto b) { return a - b; }, NaNs::anyNaN);
    expectSameOnDoubles ("multiply", [] (auto a, auto b) { return a * b; }, NaNs::anyNaN);
    // Selection only copies one operand and does no arithmetic, so even NaNs must match to the
    // bit. With a NaN on either side the comparison is false and b is taken.
    expectSameOnDoubles ("select", [] (auto a, auto b) { return Lanes::select (greaterThan (a, b), a, b); });
    expectSameOnDoubles ("lessThan", [] (auto a, auto b) { return lessThan (a, b); });
    expectSameOnDoubles ("to float", [] (auto a, auto b) { return Lanes::toFloat (a, b); });
}

// The lane forms of the random steps give, lane by lane, the numbers of the one-word forms.
TEST (Lanes, RandomStepsOnLanesFollowTheOneWordForms)
{
    for (const auto word : words)
    {
        // All four lanes hold the same word, so the checks below can each look at a different lane
        // and still expect the one scalar result.
        const auto lanes = Lanes::xorshift (Lanes::Int4::all (word));
        std::uint32_t stepped[4];
        lanes.store (stepped);
        EXPECT_EQ (stepped[2], Lanes::xorshift (word));

        float centred[4];
        Lanes::centred (lanes).store (centred);
        EXPECT_EQ (centred[3], Lanes::centred (Lanes::xorshift (word)));

        float converted[4];
        Lanes::unsignedToFloat (lanes).store (converted);
        // The cast is from an unsigned word, so words with the top bit set must come out as large
        // positive floats, not negative ones.
        EXPECT_EQ (converted[1], (float) Lanes::xorshift (word));
    }
}
#endif

// Whole blocks, four samples at a time and the tail, clean as one sample does.
TEST (Lanes, BlockCleaningGivesTheOneSampleResult)
{
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e9f,
                        1000.5f, -0.0f, 0.25f };
    // Lengths 1 to 3 are all tail, 4 and 8 have none, and the others mix both. The special value
    // sits at length / 2: in the tail up to length 3, in the first four samples for 4 to 7, and in
    // the second four for 8 and 9.
    for (size_t length = 1; length <= 9; ++length)
        for (const auto value : bad)
        {
            // The output starts at 7, which differs from the ordinary 0.5 input, so a skipped
            // sample cannot pass for a cleaned one.
            std::vector<float> in (length, 0.5f), out (length, 7.0f);
            in[length / 2] = value;
            Lanes::cleanInto (in.data(), out.data(), length, 1000.0f);
            for (size_t i = 0; i < length; ++i)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (out[i]), std::bit_cast<std::uint32_t> (Lanes::cleaned (in[i], 1000.0f)))
                    << value << " at " << i << " of " << length;
        }
}
