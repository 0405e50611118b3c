#include "dsp/TapeSaturation.h"

#include "dsp/RandomSeed.h"
#include "dsp/simd/Cleaning.h"
#include "dsp/simd/Lanes.h"
#include "dsp/simd/Random.h"

#include <bit>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float goldenRatio = 1.618034f;
constexpr float twoToThe32 = 4294967296.0f;

// Far above any real signal, yet small enough that the filter states can never overflow; the
// clamp to ±4 before the clipper bounds the output whatever comes in.
constexpr float inputLimit = 1000.0f;

float sanitiseSetting (float value, float fallback)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : fallback;
}

// The one-pole smoothers scale with 44.1 kHz / rate; below 44.1 kHz their coefficient would pass
// 1 and the filter would ring at Nyquist instead of smoothing, so it stops at "no smoothing".
float onePoleCoefficient (float value) { return juce::jlimit (0.0f, 1.0f, value); }

// 5.5e-36 x 2^62: the dither's step for a sample whose exponent is 0.
const float ditherStep = std::ldexp (5.5e-36f, 62);

// 2^e for the exponent e that frexp gives (x = m x 2^e, 0.5 <= |m| < 1), read straight from
// the bits for normal numbers since this runs for every sample.
float powerOfTwoOfExponent (float x) noexcept
{
    if (x == 0.0f)
        return 1.0f;
    const auto bits = std::bit_cast<std::uint32_t> (x);
    const auto biased = (int) ((bits >> 23) & 0xffu);
    if (biased == 0 || biased >= 254)
    {
        int exponent = 0;
        std::frexp (x, &exponent);
        return std::ldexp (1.0f, exponent);
    }
    return std::bit_cast<float> ((std::uint32_t) (biased + 1) << 23);
}

forcedinline float emphasisStage (float x, float k, float gainNow, float gainPrevious, float amountScale,
                     float& lowpass, float& previous, float& amount) noexcept
{
    lowpass = lowpass * (1.0f - k) + x * k;
    const auto d = x - lowpass;
    const auto t = gainNow * d + previous;
    previous = gainPrevious * d;
    const auto a = juce::jmin (std::abs (t), 1.0f);
    if (a > 0.0f)
    {
        // 1 + 255a lies in [1, 256]: a is above 0 and at most 1 here.
        auto q = 0.415241f * TapeMath::naturalLog (1.0f + 255.0f * a);
        if (! (q > 0.0f))
            q = 1.0f;
        amount = amount * (1.0f - k) + k * a / q;
    }
    return amount * juce::jlimit (-1.0f, 1.0f, t) * amountScale;
}
} // namespace

TapeSaturation::TapeSaturation() { setRandomSeed (RandomSeed::fromSystem()); }

void TapeSaturation::setRandomSeed (juce::int64 seed) noexcept
{
    // Small words start slowly.
    for (int ch = 0; ch < 2; ++ch)
        randomWord[ch] = RandomSeed::xorshiftWord (RandomSeed::derive (seed, ch), 16386u);
}

TapeSaturation::~TapeSaturation() = default;

std::uint32_t TapeSaturation::nextRandom (std::uint32_t word) noexcept { return Lanes::xorshift (word); }

void TapeSaturation::prepare (const juce::dsp::ProcessSpec& spec) { sampleRate = (float) spec.sampleRate; }

void TapeSaturation::reset()
{
    for (auto& c : clipper)
    {
        c.ring.fill (0.0f);
        c.position = 0;
    }
    for (auto& line : flutterLine)
        line.fill (0.0f);
    bumpA = {};
    bumpB = {};
    lastHeadBumpFrequency = -1.0f;
}

void TapeSaturation::designHeadBump (float frequencySetting, float rate)
{
    const auto f1 = (25.0f + 175.0f * frequencySetting * frequencySetting) / rate;
    const auto f2 = 0.9375f * f1;
    constexpr float q = 0.618034f;

    auto design = [q] (Biquad& filter, float normalisedFrequency) {
        const auto g = std::tan (pi * normalisedFrequency);
        const auto a0 = 1.0f / (1.0f + g / q + g * g);
        filter.b0 = (g / q) * a0;
        filter.b1 = 0.0f;
        filter.b2 = -filter.b0;
        filter.a1 = 2.0f * (g * g - 1.0f) * a0;
        filter.a2 = (1.0f - g / q + g * g) * a0;
    };
    design (bumpA, f1);
    design (bumpB, f2);

    lastHeadBumpFrequency = frequencySetting;
    lastHeadBumpRate = rate;
}

TapeSaturation::BlockValues TapeSaturation::deriveBlockValues()
{
    BlockValues v;

    const auto fs = std::isfinite (sampleRate) && sampleRate >= 1000.0f ? sampleRate : 44100.0f;
    const auto r = fs * 2.2675737e-05f;

    const auto inLevel = sanitiseSetting (inputLevel, 0.5f);
    const auto emph = sanitiseSetting (emphasis, 0.4f);
    const auto cross = sanitiseSetting (crossover, 0.5f);
    const auto depth = sanitiseSetting (delayModDepth, 0.0f);
    const auto speed = sanitiseSetting (delayModSpeed, 0.0f);
    const auto biasValue = sanitiseSetting (bias, 0.5f);
    const auto bump = sanitiseSetting (headBump, 0.65f);
    const auto bumpFrequency = sanitiseSetting (headBumpFrequency, 0.3f);
    const auto outLevel = sanitiseSetting (outputLevel, 0.5f);

    v.spacing = juce::jlimit (1, clipperRingLength, (int) r);

    const auto l = 2.0f * biasValue - 1.0f;
    v.slewLevel = l;
    const auto c0 = (l < 0.0f ? 1.0f : std::pow (1.0f - l, 3.0f)) / r;
    for (int k = 0; k < numSlewStages; ++k)
        v.thresholds[(size_t) k] = c0 * std::pow (goldenRatio, (float) (numSlewStages - 1 - k));
    v.softnessInverse = (l < -0.001f) ? 4.0f * r / (l * l * l * l) : 0.0f;

    v.flutterDepth = juce::jmin (498.0f, 50.0f * r * std::pow (depth, 6.0f));
    v.flutterSpeed = 0.02f * speed * speed * speed / r;

    v.encode = onePoleCoefficient ((1.0f - cross) / r);
    v.decode = onePoleCoefficient (cross / r);
    v.lowBand = onePoleCoefficient ((0.618f * cross + 0.382f) / r);
    v.sub = onePoleCoefficient (0.008f * std::sin (pi * bump) / r);
    v.bumpInput = 0.1f * bump / r;
    v.bumpCubic = 0.0618f / std::sqrt (r);
    v.bumpOutput = 0.5f * bump;

    v.preEmphasis = 2.0f * emph;
    v.deEmphasis = juce::jmax (-1.0f, -2.0f * (1.0f - emph));
    v.inputGain = (2.0f * inLevel) * (2.0f * inLevel);
    v.outputGain = 2.0f * outLevel;

    // The head bump is tuned in hertz, so a new sample rate needs it redesigned as much as a new
    // frequency setting does.
    if (bumpFrequency != lastHeadBumpFrequency || fs != lastHeadBumpRate)
        designHeadBump (bumpFrequency, fs);

    return v;
}

forcedinline float TapeSaturation::processFrontEnd (int ch, float x, const BlockValues& v) noexcept
{
    x = Lanes::cleaned (x, inputLimit);

    if (std::abs (x) < 1.18e-23f)
        x = (float) randomWord[ch] * 1.18e-17f;
    x *= v.inputGain;

    auto& e = encodeState[ch];
    return x + emphasisStage (x, v.encode, 2.848f, 1.152f, v.preEmphasis, e.lowpass, e.previous, e.amount);
}

float TapeSaturation::flutter (int ch, float x, const BlockValues& v) noexcept
{
    auto& line = flutterLine[(size_t) ch];
    line[(size_t) writeIndex] = x;

    const auto s = std::sin (flutterPhase[ch]);
    flutterPhase[ch] += flutterStep[ch] * v.flutterSpeed;
    if (flutterPhase[ch] > twoPi)
    {
        flutterPhase[ch] -= twoPi;
        const auto before = randomWord[ch];
        randomWord[ch] = nextRandom (before);
        const auto candidateBefore = 0.24f + 0.74f * (float) before / twoToThe32;
        const auto candidateAfter = 0.24f + 0.74f * (float) randomWord[ch] / twoToThe32;
        const auto other = 1 - ch;
        const auto target = std::sin (flutterPhase[other] + flutterStep[other]);
        flutterStep[ch] = std::abs (candidateBefore - target) <= std::abs (candidateAfter - target) ? candidateBefore
                                                                                                    : candidateAfter;
    }

    const auto o = s * v.flutterDepth + v.flutterDepth;
    const auto n = (int) o;
    const auto f = o - (float) n;
    const auto pos = writeIndex + n;
    const auto i1 = pos < flutterLineLength ? pos : pos - flutterLineLength;
    const auto i2 = pos < flutterLineLength - 1 ? pos + 1 : pos - (flutterLineLength - 1);
    return (1.0f - f) * line[(size_t) i1] + f * line[(size_t) i2];
}

forcedinline float TapeSaturation::processBackEnd (int ch, float x, const BlockValues& v) noexcept
{
    // Bias: a chain of slew limiters with golden-ratio spaced thresholds.
    if (std::abs (v.slewLevel) > 0.001f)
    {
        for (size_t k = 0; k < (size_t) numSlewStages; ++k)
        {
            auto& s = slewState[k][(size_t) ch];
            if (v.softnessInverse > 0.0f)
            {
                const auto p = s * 1.025641f;
                const auto m = std::abs (x - p) * v.softnessInverse;
                if (m < 1.0f)
                    x = m * x + (1.0f - m) * p;
            }
            const auto threshold = v.thresholds[k];
            if (x - s > threshold)
                x = s + threshold;
            if (s - x > threshold)
                x = s - threshold;
            s = 0.975f * x;
        }
    }

    // Band split: the lows saturate through a sine, the highs soften through a cosine.
    auto& low = lowBandState[ch];
    low = low * (1.0f - v.lowBand) + x * v.lowBand;
    auto b = low;
    if (v.sub > 0.0f)
    {
        auto& sub = subState[ch];
        sub = sub * (1.0f - v.sub) + low * v.sub;
        b = low - sub;
    }
    const auto saturatedLow = TapeMath::sine (juce::jlimit (-halfPi, halfPi, b));

    auto hi = x - low;
    const auto softened = 1.0f - TapeMath::cosine (juce::jmin (std::abs (hi) * halfPi, halfPi));
    hi -= hi < 0.0f ? -softened : softened;

    auto y = 0.0f;
    if (v.bumpOutput > 0.0f)
    {
        auto& bump = bumpState[ch];
        bump += saturatedLow * v.bumpInput;
        bump -= bump * bump * bump * v.bumpCubic;
        y = bumpB.process (ch, bumpA.process (ch, bump));
    }
    auto out = hi + saturatedLow + y * v.bumpOutput;

    auto& d = decodeState[ch];
    out += emphasisStage (out, v.decode, 2.628f, 1.372f, v.deEmphasis, d.lowpass, d.previous, d.amount);

    // Output level and the clipper, whose release remembers how hard it was driven.
    out = juce::jlimit (-4.0f, 4.0f, out * v.outputGain);
    auto& c = clipper[ch];
    if (c.positiveClip)
        c.last = (out < c.last) ? 0.7058208f + out * 0.2609148f : 0.2491717f + c.last * 0.7390851f;
    c.positiveClip = out > 0.9549926f;
    if (c.positiveClip)
        out = 0.7058208f + c.last * 0.2609148f;
    if (c.negativeClip)
        c.last = (c.last < out) ? -0.7058208f + out * 0.2609148f : -0.2491717f + c.last * 0.7390851f;
    c.negativeClip = out < -0.9549926f;
    if (c.negativeClip)
        out = -0.7058208f + c.last * 0.2609148f;

    // The ring's length is a power of two and both indices are never negative, so a mask
    // wraps them as the remainder would, without a division per sample.
    static_assert ((clipperRingLength & (clipperRingLength - 1)) == 0);
    constexpr int ringMask = clipperRingLength - 1;
    c.ring[(size_t) c.position] = out;
    auto result = c.last;
    c.position = (c.position + 1) & ringMask;
    c.last = c.ring[(size_t) ((c.position - v.spacing + clipperRingLength) & ringMask)];

    // Floating-point dither, scaled to the sample's own exponent.
    randomWord[ch] = nextRandom (randomWord[ch]);
    result += Lanes::centred (randomWord[ch]) * ditherStep * powerOfTwoOfExponent (result);
    return result;
}

// The stereo loop's stages are lambdas over its local state; left to itself the compiler calls
// the larger ones out of line, twice a sample pair.
#if defined (__GNUC__) || defined (__clang__)
 #define TAPE_LANES_INLINE __attribute__ ((always_inline))
#else
 #define TAPE_LANES_INLINE
#endif

namespace
{
using Lanes::Float4;
using Lanes::Int4;

// The tape's per-sample arithmetic on vector lanes: left and right of one sample in lanes 0 and
// 1, and, where two samples go at once, those of the next sample in lanes 2 and 3. Each helper
// does, lane by lane, the scalar code's operations in the scalar code's order, so every lane
// rounds exactly as the scalar path does; min and max are ordered so that they pick the same
// operand as juce::jmin, juce::jmax and juce::jlimit.
struct TapeLanes
{
    static Float4 all (float x) noexcept { return Float4::all (x); }
    // juce::jlimit (low, high, x) for finite x.
    static Float4 limit (float low, float high, Float4 x) noexcept { return min (max (x, all (low)), all (high)); }
    // juce::jmin (x, bound): bound only when bound < x.
    static Float4 atMost (Float4 x, float bound) noexcept { return min (all (bound), x); }

    // x2 (c[0] + x2 (c[1] + ... x2 c[5])), innermost first, as the scalar series nests it.
    static Float4 series (Float4 x2, const float (&c)[6]) noexcept
    {
        auto p = x2 * all (c[5]);
        for (int k = 4; k >= 0; --k)
            p = x2 * (all (c[k]) + p);
        return p;
    }

    static Float4 sine (Float4 x) noexcept
    {
        constexpr float c[6] { -1.6666667e-1f, 8.3333333e-3f, -1.9841270e-4f, 2.7557319e-6f, -2.5052108e-8f, 1.6059044e-10f };
        return x * (all (1.0f) + series (x * x, c));
    }

    static Float4 cosine (Float4 x) noexcept
    {
        constexpr float c[6] { -0.5f, 4.1666667e-2f, -1.3888889e-3f, 2.4801587e-5f, -2.7557319e-7f, 2.0876757e-9f };
        return all (1.0f) + series (x * x, c);
    }

    static Float4 naturalLog (Float4 x) noexcept
    {
        const auto bits = bitsOf (x);
        auto e = (Lanes::shiftRight<23> (bits) & Int4::all (0xff)) - Int4::all (127);
        auto m = fromBits ((bits & Int4::all (0x007fffff)) | Int4::all (0x3f800000));
        const auto big = greaterThan (m, all (1.4142135f));
        m = Lanes::select (big, m * all (0.5f), m);
        e = e - bitsOf (big);
        const auto s = (m - all (1.0f)) / (m + all (1.0f));
        const auto s2 = s * s;
        auto p = s2 * all (1.1111111e-1f);
        p = s2 * (all (1.4285714e-1f) + p);
        p = s2 * (all (2.0e-1f) + p);
        p = s2 * (all (3.3333333e-1f) + p);
        const auto series = all (2.0f) * s * (all (1.0f) + p);
        return toFloat (e) * all (0.69314718f) + series;
    }

    // A one-pole coefficient k with 1 - k beside it, both on every lane.
    struct Pole
    {
        explicit Pole (float coefficient) noexcept : k (all (coefficient)), rest (all (1.0f - coefficient)) {}
        Float4 k, rest;
    };

    // emphasisStage in three steps. The first and last carry the stage's state from sample to
    // sample; the middle one holds none, so two samples can share its four lanes.
    struct Emphasised
    {
        Float4 t, a;
    };

    static Emphasised emphasisFront (Float4 x, const Pole& pole, float gainNow, float gainPrevious, Float4& lowpass,
                                     Float4& previous) noexcept
    {
        lowpass = lowpass * pole.rest + x * pole.k;
        const auto d = x - lowpass;
        const auto t = all (gainNow) * d + previous;
        previous = all (gainPrevious) * d;
        return { t, atMost (Lanes::abs (t), 1.0f) };
    }

    // k a / q, the amount's move towards a / q.
    static Float4 emphasisStep (Float4 a, const Pole& pole) noexcept
    {
        auto q = all (0.415241f) * naturalLog (all (1.0f) + all (255.0f) * a);
        q = Lanes::select (greaterThan (q, Float4::zero()), q, all (1.0f));
        return pole.k * a / q;
    }

    static Float4 emphasisFinish (const Emphasised& e, Float4 step, const Pole& pole, Float4 amountScale, Float4& amount) noexcept
    {
        const auto active = greaterThan (e.a, Float4::zero());
        const auto moved = amount * pole.rest + step;
        amount = Lanes::select (active, moved, amount);
        return amount * limit (-1.0f, 1.0f, e.t) * amountScale;
    }

    static Float4 emphasis (Float4 x, const Pole& pole, float gainNow, float gainPrevious, Float4 amountScale, Float4& lowpass,
                            Float4& previous, Float4& amount) noexcept
    {
        const auto e = emphasisFront (x, pole, gainNow, gainPrevious, lowpass, previous);
        return emphasisFinish (e, emphasisStep (e.a, pole), pole, amountScale, amount);
    }

    // Two samples, each a stereo pair: the first in the lower lanes of x, the second in the upper.
    static Float4 emphasisPair (Float4 x, const Pole& pole, float gainNow, float gainPrevious, Float4 amountScale,
                                Float4& lowpass, Float4& previous, Float4& amount) noexcept
    {
        const auto first = emphasisFront (x, pole, gainNow, gainPrevious, lowpass, previous);
        const auto second = emphasisFront (upperHalf (x), pole, gainNow, gainPrevious, lowpass, previous);
        const auto steps = emphasisStep (lowHalves (first.a, second.a), pole);
        const auto finishedFirst = emphasisFinish (first, steps, pole, amountScale, amount);
        const auto finishedSecond = emphasisFinish (second, upperHalf (steps), pole, amountScale, amount);
        return lowHalves (finishedFirst, finishedSecond);
    }
};
} // namespace

bool TapeSaturation::processStereoOnLanes (float* left, float* right, size_t numSamples, const BlockValues& v) noexcept
{
    // Builds without vector instructions run the plain per-channel path, which gives the same
    // samples.
    if constexpr (! Lanes::vectorised)
    {
        juce::ignoreUnused (left, right, numSamples, v);
        return false;
    }

    // The bias chain keeps the scalar path; so does a clipper ring whose two channels have
    // somehow come apart, as the lanes share one position.
    if (std::abs (v.slewLevel) > 0.001f || clipper[0].position != clipper[1].position)
        return false;

    using L = TapeLanes;
    auto pair = [] (float a, float b) { return Float4::pair (a, b); };
    auto encLow = pair (encodeState[0].lowpass, encodeState[1].lowpass);
    auto encPrev = pair (encodeState[0].previous, encodeState[1].previous);
    auto encAmount = pair (encodeState[0].amount, encodeState[1].amount);
    auto decLow = pair (decodeState[0].lowpass, decodeState[1].lowpass);
    auto decPrev = pair (decodeState[0].previous, decodeState[1].previous);
    auto decAmount = pair (decodeState[0].amount, decodeState[1].amount);
    auto low = pair (lowBandState[0], lowBandState[1]);
    auto sub = pair (subState[0], subState[1]);
    auto bump = pair (bumpState[0], bumpState[1]);
    auto aS1 = pair (bumpA.s1[0], bumpA.s1[1]), aS2 = pair (bumpA.s2[0], bumpA.s2[1]);
    auto bS1 = pair (bumpB.s1[0], bumpB.s1[1]), bS2 = pair (bumpB.s2[0], bumpB.s2[1]);
    auto last = pair (clipper[0].last, clipper[1].last);
    auto mask = [] (bool a, bool b) { return fromBits (Int4::set (a ? ~0u : 0u, b ? ~0u : 0u, 0, 0)); };
    auto positiveClip = mask (clipper[0].positiveClip, clipper[1].positiveClip);
    auto negativeClip = mask (clipper[0].negativeClip, clipper[1].negativeClip);
    auto words = Int4::set (randomWord[0], randomWord[1], 0, 0);
    alignas (16) float ring[clipperRingLength][4] {};
    for (size_t r = 0; r < (size_t) clipperRingLength; ++r)
    {
        ring[r][0] = clipper[0].ring[r];
        ring[r][1] = clipper[1].ring[r];
    }
    auto position = clipper[0].position;

    const auto withFlutter = v.flutterDepth > 0.0f;
    const auto withSub = v.sub > 0.0f;
    const auto withBump = v.bumpOutput > 0.0f;

    // Every per-block number on all lanes once, rather than read back from memory (which the
    // output stores might alias) and spread across the lanes again on each sample.
    const L::Pole encode (v.encode), decode (v.decode), lowBand (v.lowBand), subBand (v.sub);
    const auto inputGain = L::all (v.inputGain), outputGain = L::all (v.outputGain);
    const auto preEmphasis = L::all (v.preEmphasis), deEmphasis = L::all (v.deEmphasis);
    const auto bumpInput = L::all (v.bumpInput), bumpCubic = L::all (v.bumpCubic), bumpOutput = L::all (v.bumpOutput);
    const auto dither = L::all (ditherStep);
    struct Section
    {
        explicit Section (const Biquad& f) noexcept
            : b0 (L::all (f.b0)), b1 (L::all (f.b1)), b2 (L::all (f.b2)), a1 (L::all (f.a1)), a2 (L::all (f.a2)) {}
        Float4 b0, b1, b2, a1, a2;
    };
    const Section sectionA (bumpA), sectionB (bumpB);

    const auto tinyLevel = L::all (1.18e-23f);
    auto sanitised = [tinyLevel] (Float4 x, Float4& tiny) TAPE_LANES_INLINE {
        x = L::limit (-inputLimit, inputLimit, Lanes::finiteOrZero (x));
        tiny = lessThan (Lanes::abs (x), tinyLevel);
        return x;
    };
    // Lanes whose input is next to nothing take their word as a little noise instead; rare.
    auto replaceTiny = [] (Float4 x, int tinyLanes, Int4 laneWords) {
        alignas (16) float lanes[4];
        std::uint32_t wordLanes[4];
        x.storeAligned (lanes);
        laneWords.store (wordLanes);
        for (int lane = 0; lane < 4; ++lane)
            if ((tinyLanes & (1 << lane)) != 0)
                lanes[lane] = (float) wordLanes[lane] * 1.18e-17f;
        return Float4::loadAligned (lanes);
    };
    auto lowStep = [&] (Float4 x, Float4& b) TAPE_LANES_INLINE {
        low = low * lowBand.rest + x * lowBand.k;
        b = low;
        if (withSub)
        {
            sub = sub * subBand.rest + low * subBand.k;
            b = low - sub;
        }
        return low;
    };
    auto soften = [] (Float4 hi) TAPE_LANES_INLINE {
        const auto softened = L::all (1.0f) - L::cosine (L::atMost (Lanes::abs (hi) * L::all (halfPi), halfPi));
        return hi - Lanes::select (lessThan (hi, Float4::zero()), softened ^ L::all (-0.0f), softened);
    };
    auto bumpStep = [&] (Float4 saturatedLow) TAPE_LANES_INLINE {
        bump = bump + saturatedLow * bumpInput;
        bump = bump - bump * bump * bump * bumpCubic;
        auto biquad = [] (const Section& f, Float4 in, Float4& s1, Float4& s2) TAPE_LANES_INLINE {
            const auto out = f.b0 * in + s1;
            s1 = f.b1 * in - f.a1 * out + s2;
            s2 = f.b2 * in - f.a2 * out;
            return out;
        };
        return biquad (sectionB, biquad (sectionA, bump, aS1, aS2), bS1, bS2);
    };
    // The clipper on lanes 0 and 1; returns the sample its ring gives back.
    auto clip = [&] (Float4 out) TAPE_LANES_INLINE {
        using Lanes::select;
        const auto upperRelease = select (lessThan (out, last), L::all (0.7058208f) + out * L::all (0.2609148f),
                                          L::all (0.2491717f) + last * L::all (0.7390851f));
        last = select (positiveClip, upperRelease, last);
        positiveClip = greaterThan (out, L::all (0.9549926f));
        out = select (positiveClip, L::all (0.7058208f) + last * L::all (0.2609148f), out);
        const auto lowerRelease = select (lessThan (last, out), L::all (-0.7058208f) + out * L::all (0.2609148f),
                                          L::all (-0.2491717f) + last * L::all (0.7390851f));
        last = select (negativeClip, lowerRelease, last);
        negativeClip = lessThan (out, L::all (-0.9549926f));
        out = select (negativeClip, L::all (-0.7058208f) + last * L::all (0.2609148f), out);

        out.storeAligned (ring[position]);
        const auto result = last;
        position = (position + 1) & (clipperRingLength - 1);
        last = Float4::loadAligned (ring[(position - v.spacing + clipperRingLength) & (clipperRingLength - 1)]);
        return result;
    };
    // Dither: (double) word - 2^31 is the word with its top bit flipped, read as signed. Only the
    // lanes in laneMask are looked at for numbers too small or large to read the exponent from.
    auto dithered = [&] (Float4 result, Int4 laneWords, int laneMask) TAPE_LANES_INLINE {
        const auto centred = Lanes::centred (laneWords);
        const auto biased = Lanes::shiftRight<23> (bitsOf (result)) & Int4::all (0xff);
        auto scale = fromBits (Lanes::shiftLeft<23> (biased + Int4::all (1)));
        const auto zero = equal (result, Float4::zero());
        scale = Lanes::select (zero, L::all (1.0f), scale);
        const auto unusual = andNot (zero, fromBits (equal (biased, Int4::zero()) | greaterThan (biased, Int4::all (253))));
        if ((signBits (unusual) & laneMask) != 0)
        {
            alignas (16) float resultLanes[4], scaleLanes[4];
            result.storeAligned (resultLanes);
            scale.storeAligned (scaleLanes);
            for (int lane = 0; lane < 4; ++lane)
                if ((laneMask & (1 << lane)) != 0)
                    scaleLanes[lane] = powerOfTwoOfExponent (resultLanes[lane]);
            scale = Float4::loadAligned (scaleLanes);
        }
        return result + centred * dither * scale;
    };

    size_t i = 0;

    // Without flutter, which draws from the random words mid-sample, two samples go at once:
    // lanes 0 and 1 hold sample i of both channels and lanes 2 and 3 sample i + 1. The stages
    // with state step through the two in turn; those without (the emphasis stages' logarithm
    // and division, the sine and cosine, the dither) take all four lanes together.
    if (! withFlutter)
    {
        for (; i + 1 < numSamples; i += 2)
        {
            auto x = Float4::loadTwoPairs (left + i, right + i);
            Float4 tiny;
            x = sanitised (x, tiny);
            // Sample i + 1's word is the one sample i's dither leaves, and its dither takes the next.
            const auto nextWords = Lanes::xorshift (words);
            const auto afterWords = Lanes::xorshift (nextWords);
            if (const auto tinyLanes = signBits (tiny); tinyLanes != 0)
                x = replaceTiny (x, tinyLanes, lowHalves (words, nextWords));
            x = x * inputGain;

            x = x + L::emphasisPair (x, encode, 2.848f, 1.152f, preEmphasis, encLow, encPrev, encAmount);

            Float4 bFirst, bSecond;
            const auto lowFirst = lowStep (x, bFirst);
            const auto lowSecond = lowStep (upperHalf (x), bSecond);
            const auto saturatedLow = L::sine (L::limit (-halfPi, halfPi, lowHalves (bFirst, bSecond)));
            const auto hi = soften (x - lowHalves (lowFirst, lowSecond));

            auto y = Float4::zero();
            if (withBump)
            {
                const auto yFirst = bumpStep (saturatedLow);
                y = lowHalves (yFirst, bumpStep (upperHalf (saturatedLow)));
            }
            auto out = hi + saturatedLow + y * bumpOutput;

            out = out + L::emphasisPair (out, decode, 2.628f, 1.372f, deEmphasis, decLow, decPrev, decAmount);

            out = L::limit (-4.0f, 4.0f, out * outputGain);
            const auto resultFirst = clip (out);
            const auto result = dithered (lowHalves (resultFirst, clip (upperHalf (out))), lowHalves (nextWords, afterWords), 15);
            words = afterWords;

            result.storeTwoPairs (left + i, right + i);
        }
    }

    for (; i < numSamples; ++i)
    {
        auto x = pair (left[i], right[i]);
        Float4 tiny;
        x = sanitised (x, tiny);
        if (const auto tinyLanes = signBits (tiny) & 3; tinyLanes != 0)
            x = replaceTiny (x, tinyLanes, words);
        x = x * inputGain;
        x = x + L::emphasis (x, encode, 2.848f, 1.152f, preEmphasis, encLow, encPrev, encAmount);

        if (withFlutter)
        {
            // Flutter runs the scalar code on each channel in turn, as the plain path does; it
            // draws from the channels' random words, so they are handed over and taken back.
            alignas (16) float lanes[4];
            std::uint32_t wordLanes[4];
            x.storeAligned (lanes);
            words.store (wordLanes);
            randomWord[0] = wordLanes[0];
            randomWord[1] = wordLanes[1];
            if (writeIndex >= flutterLineLength || writeIndex < 0)
                writeIndex = flutterLineLength - 1;
            lanes[0] = flutter (0, lanes[0], v);
            lanes[1] = flutter (1, lanes[1], v);
            if (--writeIndex < 0)
                writeIndex = flutterLineLength - 1;
            x = Float4::loadAligned (lanes);
            words = Int4::set (randomWord[0], randomWord[1], 0, 0);
        }

        Float4 b;
        const auto lowNow = lowStep (x, b);
        const auto saturatedLow = L::sine (L::limit (-halfPi, halfPi, b));
        const auto hi = soften (x - lowNow);

        const auto y = withBump ? bumpStep (saturatedLow) : Float4::zero();
        auto out = hi + saturatedLow + y * bumpOutput;
        out = out + L::emphasis (out, decode, 2.628f, 1.372f, deEmphasis, decLow, decPrev, decAmount);

        // Output level and the clipper.
        out = L::limit (-4.0f, 4.0f, out * outputGain);
        const auto clipped = clip (out);
        words = Lanes::xorshift (words);
        dithered (clipped, words, 3).storePair (left + i, right + i);
    }

    auto unpair = [] (Float4 x, float& a, float& b) {
        alignas (16) float lanes[4];
        x.storeAligned (lanes);
        a = lanes[0];
        b = lanes[1];
    };
    unpair (encLow, encodeState[0].lowpass, encodeState[1].lowpass);
    unpair (encPrev, encodeState[0].previous, encodeState[1].previous);
    unpair (encAmount, encodeState[0].amount, encodeState[1].amount);
    unpair (decLow, decodeState[0].lowpass, decodeState[1].lowpass);
    unpair (decPrev, decodeState[0].previous, decodeState[1].previous);
    unpair (decAmount, decodeState[0].amount, decodeState[1].amount);
    unpair (low, lowBandState[0], lowBandState[1]);
    unpair (sub, subState[0], subState[1]);
    unpair (bump, bumpState[0], bumpState[1]);
    unpair (aS1, bumpA.s1[0], bumpA.s1[1]);
    unpair (aS2, bumpA.s2[0], bumpA.s2[1]);
    unpair (bS1, bumpB.s1[0], bumpB.s1[1]);
    unpair (bS2, bumpB.s2[0], bumpB.s2[1]);
    unpair (last, clipper[0].last, clipper[1].last);
    const auto positiveMask = signBits (positiveClip), negativeMask = signBits (negativeClip);
    std::uint32_t wordLanes[4];
    words.store (wordLanes);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        clipper[ch].positiveClip = (positiveMask & (1 << ch)) != 0;
        clipper[ch].negativeClip = (negativeMask & (1 << ch)) != 0;
        clipper[ch].position = position;
        for (size_t r = 0; r < (size_t) clipperRingLength; ++r)
            clipper[ch].ring[r] = ring[r][ch];
        randomWord[ch] = wordLanes[ch];
    }
    return true;
}

#undef TAPE_LANES_INLINE

void TapeSaturation::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! active.load (std::memory_order_relaxed))
        return;

    auto& block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();
    if (numChannels == 0 || numSamples == 0)
        return;

    const auto v = deriveBlockValues();
    const bool withFlutter = v.flutterDepth > 0.0f;

    // A mono block feeds both paths from channel 0 and keeps the right path's result.
    auto* left = block.getChannelPointer (0);
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : left;
    if (numChannels > 1 && processStereoOnLanes (left, right, numSamples, v))
        return;

    for (size_t i = 0; i < numSamples; ++i)
    {
        float x[2] { processFrontEnd (0, left[i], v), processFrontEnd (1, right[i], v) };

        if (withFlutter)
        {
            if (writeIndex >= flutterLineLength || writeIndex < 0)
                writeIndex = flutterLineLength - 1;
            x[0] = flutter (0, x[0], v);
            x[1] = flutter (1, x[1], v);
            // The line is read backwards from the write position; stepping below the start wraps
            // to its end.
            if (--writeIndex < 0)
                writeIndex = flutterLineLength - 1;
        }

        const auto outLeft = processBackEnd (0, x[0], v);
        const auto outRight = processBackEnd (1, x[1], v);
        left[i] = outLeft;
        right[i] = outRight;
    }
}
