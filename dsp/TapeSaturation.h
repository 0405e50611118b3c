#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

// Stand-ins for libm's sin, cos and log over the only ranges the tape feeds them, inlined where
// libm costs a call each, four to six times per sample and channel. Each is within a few units
// in the last place of libm's result (the test holds them to 4e-7 relative), so the tape's
// sound changes by no more than float rounding does.
namespace TapeMath
{
// x in [-pi/2, pi/2]: the odd series to x^13, whose next term is below 6e-10 there.
inline float sine (float x) noexcept
{
    const auto x2 = x * x;
    return x * (1.0f + x2 * (-1.6666667e-1f + x2 * (8.3333333e-3f + x2 * (-1.9841270e-4f
               + x2 * (2.7557319e-6f + x2 * (-2.5052108e-8f + x2 * 1.6059044e-10f))))));
}

// x in [0, pi/2]: the even series to x^12, whose next term is below 7e-9 there.
inline float cosine (float x) noexcept
{
    const auto x2 = x * x;
    return 1.0f + x2 * (-0.5f + x2 * (4.1666667e-2f + x2 * (-1.3888889e-3f + x2 * (2.4801587e-5f
                 + x2 * (-2.7557319e-7f + x2 * 2.0876757e-9f)))));
}

// x a finite normal number >= 1: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and log m from the
// series in s = (m - 1) / (m + 1), |s| < 0.172, whose next term is below 7e-10.
inline float naturalLog (float x) noexcept
{
    const auto bits = std::bit_cast<std::uint32_t> (x);
    auto e = (int) ((bits >> 23) & 0xffu) - 127;
    auto m = std::bit_cast<float> ((bits & 0x007fffffu) | 0x3f800000u);
    if (m > 1.4142135f)
    {
        m *= 0.5f;
        ++e;
    }
    const auto s = (m - 1.0f) / (m + 1.0f);
    const auto s2 = s * s;
    const auto series = 2.0f * s * (1.0f + s2 * (3.3333333e-1f + s2 * (2.0e-1f + s2 * (1.4285714e-1f + s2 * 1.1111111e-1f))));
    return (float) e * 0.69314718f + series;
}
} // namespace TapeMath

// A stereo tape machine: input level, compressed treble pre-emphasis, flutter, a bias chain of
// slew limiters, a band split that saturates the lows and softens the highs, a resonant head
// bump, de-emphasis, output level, a clipper with release memory and a floating-point dither.
// Everything lives inside the object, so processing never touches the heap.
//
// Owners write the settings from the audio thread (or hand them over there); a block reads each
// setting once at its start.
class TapeSaturation : public juce::dsp::ProcessorBase
{
public:
    TapeSaturation();
    ~TapeSaturation() override;

    // Tests fix the dither's sequence; products keep the system's seed from construction.
    void setRandomSeed (juce::int64 seed) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // Follows the host's transport; written by the processor every block.
    std::atomic<bool> active { false };
    float inputLevel = 0.5f;
    float emphasis = 0.4f;
    float crossover = 0.5f;
    float delayModDepth = 0.0f;
    float delayModSpeed = 0.0f;
    float bias = 0.5f;
    float headBump = 0.65f;
    float headBumpFrequency = 0.3f;
    float outputLevel = 0.5f;
    float sampleRate = 44100.0f;

    static constexpr int flutterLineLength = 1000;
    static constexpr int numSlewStages = 9;
    static constexpr int clipperRingLength = 16;

private:
    struct Biquad
    {
        float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float s1[2] {}, s2[2] {};

        float process (int channel, float in) noexcept
        {
            const auto out = b0 * in + s1[channel];
            s1[channel] = b1 * in - a1 * out + s2[channel];
            s2[channel] = b2 * in - a2 * out;
            return out;
        }
    };

    struct Emphasis
    {
        float lowpass = 0.0f, previous = 0.0f, amount = 1.0f;
    };

    struct Clipper
    {
        float last = 0.0f;
        std::array<float, clipperRingLength> ring {};
        int position = 0;
        bool positiveClip = false, negativeClip = false;
    };

    // Per-block values derived from the settings.
    struct BlockValues
    {
        int spacing = 1;
        float slewLevel = 0.0f, softnessInverse = 0.0f;
        std::array<float, numSlewStages> thresholds {};
        float flutterDepth = 0.0f, flutterSpeed = 0.0f;
        float encode = 0.0f, decode = 0.0f, lowBand = 0.0f, sub = 0.0f;
        float bumpInput = 0.0f, bumpCubic = 0.0f, bumpOutput = 0.0f;
        float preEmphasis = 0.0f, deEmphasis = 0.0f, inputGain = 1.0f, outputGain = 1.0f;
    };

    BlockValues deriveBlockValues();
    void designHeadBump (float frequencySetting, float rate);
    float processFrontEnd (int channel, float x, const BlockValues& v) noexcept;
    float flutter (int channel, float x, const BlockValues& v) noexcept;
    float processBackEnd (int channel, float x, const BlockValues& v) noexcept;
    // Both channels of a stereo block on vector lanes, for the settings without the bias chain;
    // false (with nothing processed) where it does not apply.
    bool processStereoOnLanes (float* left, float* right, size_t numSamples, const BlockValues& v) noexcept;

    static std::uint32_t nextRandom (std::uint32_t word) noexcept;

    std::array<std::array<float, 2>, numSlewStages> slewState {};
    Emphasis encodeState[2], decodeState[2];

    std::array<std::array<float, flutterLineLength + 2>, 2> flutterLine {};
    int writeIndex = 0;
    float flutterPhase[2] { juce::MathConstants<float>::pi, juce::MathConstants<float>::pi };
    float flutterStep[2] { 0.5f, 0.5f };

    float lowBandState[2] {}, subState[2] {}, bumpState[2] {};
    Biquad bumpA, bumpB;
    float lastHeadBumpFrequency = -1.0f;
    float lastHeadBumpRate = -1.0f;

    Clipper clipper[2];
    std::uint32_t randomWord[2] {};
};
