#include "dsp/TapeSaturation.h"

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

TapeSaturation::TapeSaturation()
{
    randomWord[0] = drawSeed();
    randomWord[1] = drawSeed();
}

TapeSaturation::~TapeSaturation() = default;

std::uint32_t TapeSaturation::drawSeed()
{
    // A word of zero would make the xorshift sequence stick at zero; small words start slowly.
    std::uint32_t word = 0;
    do
        word = 0u - (std::uint32_t) std::rand();
    while (word < 16386u);
    return word;
}

std::uint32_t TapeSaturation::nextRandom (std::uint32_t word) noexcept
{
    word ^= word << 13;
    word ^= word >> 17;
    word ^= word << 5;
    return word;
}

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
    if (! std::isfinite (x))
        x = 0.0f;
    x = juce::jlimit (-inputLimit, inputLimit, x);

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
    result += (float) ((double) randomWord[ch] - 2147483648.0) * ditherStep * powerOfTwoOfExponent (result);
    return result;
}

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
