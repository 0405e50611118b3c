#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

// Inline forms of the libm functions the tape runs per sample, valid over the ranges it uses
// them on; declared here so that their accuracy can be checked.
namespace TapeMath
{
float sine (float halfTurnAtMost) noexcept;
float cosine (float quarterTurnAtMost) noexcept;
float naturalLog (float atLeastOne) noexcept;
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

    static std::uint32_t nextRandom (std::uint32_t word) noexcept;
    static std::uint32_t drawSeed();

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
