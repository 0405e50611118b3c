#pragma once

#include "dsp/simd/Lanes.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <vector>

namespace ZUVaudio
{
// A fourth-order Linkwitz-Riley filter in the same topology-preserving form, with the same
// arithmetic in the same order, as juce::dsp::LinkwitzRileyFilter<float>, so the two give the
// same samples. JUCE's per-sample call is out of line and indexes four state vectors on every
// sample; here the sample functions inline into the caller's loop and a block keeps each
// channel's state in registers, which makes the crossovers several times cheaper.
class LinkwitzRileyFilter
{
public:
    using Type = juce::dsp::LinkwitzRileyFilterType;

    // A three-band crossover of these (with the saturation or the resampling in its bands) still
    // rings this long after its input falls silent before it has fallen 90 dB; measured under
    // 0.2 s at the defaults.
    static constexpr double crossoverRingSeconds = 0.25;

    LinkwitzRileyFilter() { update(); }

    void setType (Type newType) noexcept { filterType = newType; }
    Type getType() const noexcept { return filterType; }

    void setCutoffFrequency (float newCutoffFrequencyHz) noexcept
    {
        cutoffFrequency = newCutoffFrequencyHz;
        update();
    }
    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        sampleRate = spec.sampleRate;
        update();
        state.resize (juce::jmax ((size_t) 1, (size_t) spec.numChannels));
        reset();
    }

    void reset() noexcept
    {
        for (auto& s : state)
            s = {};
    }

    // Channels beyond the prepared ones are left as they are.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        const auto& inputBlock = context.getInputBlock();
        auto& outputBlock = context.getOutputBlock();
        const auto numChannels = juce::jmin (outputBlock.getNumChannels(), state.size());
        const auto numSamples = outputBlock.getNumSamples();

        if (context.isBypassed)
        {
            outputBlock.copyFrom (inputBlock);
            return;
        }

        if (numChannels == 2)
        {
            processStereo (inputBlock.getChannelPointer (0), inputBlock.getChannelPointer (1),
                           outputBlock.getChannelPointer (0), outputBlock.getChannelPointer (1), numSamples);
        }
        else
        {
            for (size_t channel = 0; channel < numChannels; ++channel)
                processChannel ((int) channel, inputBlock.getChannelPointer (channel),
                                outputBlock.getChannelPointer (channel), numSamples);
        }

        snapToZero();
    }

    float processSample (int channel, float inputValue) noexcept
    {
        auto& s = state[(size_t) channel];
        switch (filterType)
        {
            case Type::lowpass:  return step<Type::lowpass> (s, inputValue);
            case Type::highpass: return step<Type::highpass> (s, inputValue);
            case Type::allpass:  return step<Type::allpass> (s, inputValue);
            default: return inputValue;
        }
    }

    // Both sides of the crossover from one pass: the low-pass output, and the second-order
    // all-pass minus it.
    void processSample (int channel, float inputValue, float& outputLow, float& outputHigh) noexcept
    {
        crossoverStep (state[(size_t) channel], inputValue, outputLow, outputHigh);
    }

    // The two-output form over a run of samples, the state held in registers throughout. `in`
    // may be `low` or `high`: each input sample is read before its outputs are written.
    void processCrossover (int channel, const float* in, float* low, float* high, size_t numSamples) noexcept
    {
        auto s = state[(size_t) channel];
        for (size_t i = 0; i < numSamples; ++i)
        {
            float outLow, outHigh;
            crossoverStep (s, in[i], outLow, outHigh);
            low[i] = outLow;
            high[i] = outHigh;
        }
        state[(size_t) channel] = s;
    }

    // One sample of both crossover sides; the one place their arithmetic is written.
    void crossoverStep (std::array<float, 4>& s, float x, float& outputLow, float& outputHigh) const noexcept
    {
        const auto yH = (x - R2plusG * s[0] - s[1]) * h;
        const auto yB = g * yH + s[0];
        s[0] = g * yH + yB;
        const auto yL = g * yB + s[1];
        s[1] = g * yB + yL;

        const auto yH2 = (yL - R2plusG * s[2] - s[3]) * h;
        const auto yB2 = g * yH2 + s[2];
        s[2] = g * yH2 + yB2;
        const auto yL2 = g * yB2 + s[3];
        s[3] = g * yB2 + yL2;

        outputLow = yL2;
        outputHigh = yL - R2 * yB + yH - yL2;
    }

    // One channel through the filter's own type, as processSample would, without the snap.
    void processChannel (int channel, const float* in, float* out, size_t numSamples) noexcept
    {
        auto s = state[(size_t) channel];
        switch (filterType)
        {
            case Type::lowpass:  for (size_t i = 0; i < numSamples; ++i) out[i] = step<Type::lowpass> (s, in[i]); break;
            case Type::highpass: for (size_t i = 0; i < numSamples; ++i) out[i] = step<Type::highpass> (s, in[i]); break;
            case Type::allpass:  for (size_t i = 0; i < numSamples; ++i) out[i] = step<Type::allpass> (s, in[i]); break;
            default: break;
        }
        state[(size_t) channel] = s;
    }

    // Channels 0 and 1 together, as processChannel would run each; needs two prepared channels.
    void processStereo (const float* in0, const float* in1, float* out0, float* out1, size_t numSamples) noexcept
    {
        if constexpr (::Lanes::vectorised)
        {
            switch (filterType)
            {
                case Type::lowpass:  stepStereo<Type::lowpass> (in0, in1, out0, out1, numSamples); return;
                case Type::highpass: stepStereo<Type::highpass> (in0, in1, out0, out1, numSamples); return;
                case Type::allpass:  stepStereo<Type::allpass> (in0, in1, out0, out1, numSamples); return;
                default: break;
            }
        }
        processChannel (0, in0, out0, numSamples);
        processChannel (1, in1, out1, numSamples);
    }

    // processCrossover on channels 0 and 1 together; needs two prepared channels.
    void processCrossoverStereo (const float* in0, const float* in1, float* low0, float* low1, float* high0,
                                 float* high1, size_t numSamples) noexcept
    {
        if constexpr (::Lanes::vectorised)
        {
            Lanes l (*this);
            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto x = Float4::loadPair (in0 + i, in1 + i);
                Float4 yH, yB, yL;
                l.firstStage (x, yH, yB, yL);
                const auto yL2 = l.secondStageLow (yL);
                yL2.storePair (low0 + i, low1 + i);
                (yL - l.r2 * yB + yH - yL2).storePair (high0 + i, high1 + i);
            }
            l.saveTo (*this);
        }
        else
        {
            processCrossover (0, in0, low0, high0, numSamples);
            processCrossover (1, in1, low1, high1, numSamples);
        }
    }

    // Three bands of channels 0 and 1 in one pass. `lowSplit` parts the input into its low-pass
    // side and the rest; `lowAllpass` gives the low side the upper split's phase turn, and
    // `upperSplit` parts the rest into middle and high. Every filter gives exactly the samples
    // of lowSplit.processCrossoverStereo, lowAllpass.processStereo and
    // upperSplit.processCrossoverStereo run one after the other; the two filters of the upper
    // cut-off share one pass on four lanes. `in` may be `mid`. Needs two prepared channels in
    // each filter and an all-pass `lowAllpass`.
    static void processThreeBandStereo (LinkwitzRileyFilter& lowSplit, LinkwitzRileyFilter& lowAllpass,
                                        LinkwitzRileyFilter& upperSplit, const float* in0, const float* in1,
                                        float* low0, float* low1, float* mid0, float* mid1, float* high0, float* high1,
                                        size_t numSamples) noexcept
    {
        if (::Lanes::vectorised && lowAllpass.filterType == Type::allpass)
        {
            Lanes split (lowSplit);
            // Lanes 0 and 1: the all-pass on the low side; lanes 2 and 3: the upper split.
            const auto& a = lowAllpass;
            const auto& u = upperSplit;
            const auto g = Float4::set (a.g, a.g, u.g, u.g), h = Float4::set (a.h, a.h, u.h, u.h);
            const auto r2 = Float4::set (a.R2, a.R2, u.R2, u.R2);
            const auto r2PlusG = Float4::set (a.R2plusG, a.R2plusG, u.R2plusG, u.R2plusG);
            auto s0 = Float4::set (a.state[0][0], a.state[1][0], u.state[0][0], u.state[1][0]);
            auto s1 = Float4::set (a.state[0][1], a.state[1][1], u.state[0][1], u.state[1][1]);
            // The all-pass has no second stage; its lanes here carry zeros that are never kept.
            auto s2 = Float4::set (0.0f, 0.0f, u.state[0][2], u.state[1][2]);
            auto s3 = Float4::set (0.0f, 0.0f, u.state[0][3], u.state[1][3]);

            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto x = Float4::loadPair (in0 + i, in1 + i);
                Float4 yH, yB, yL;
                split.firstStage (x, yH, yB, yL);
                const auto splitLow = split.secondStageLow (yL);
                const auto splitHigh = yL - split.r2 * yB + yH - splitLow;

                // The same stages as Lanes::firstStage and Lanes::secondStage, lane by lane.
                const auto v = ::Lanes::lowHalves (splitLow, splitHigh);
                const auto vH = (v - r2PlusG * s0 - s1) * h;
                const auto vB = g * vH + s0;
                s0 = g * vH + vB;
                const auto vL = g * vB + s1;
                s1 = g * vB + vL;
                const auto turned = vL - r2 * vB + vH;

                const auto wH = (vL - r2PlusG * s2 - s3) * h;
                const auto wB = g * wH + s2;
                s2 = g * wH + wB;
                const auto wL = g * wB + s3;
                s3 = g * wB + wL;

                turned.storePair (low0 + i, low1 + i);
                const auto upperMid = ::Lanes::upperHalf (wL);
                upperMid.storePair (mid0 + i, mid1 + i);
                (::Lanes::upperHalf (turned) - upperMid).storePair (high0 + i, high1 + i);
            }

            split.saveTo (lowSplit);
            alignas (16) float lanes[4][4];
            s0.storeAligned (lanes[0]);
            s1.storeAligned (lanes[1]);
            s2.storeAligned (lanes[2]);
            s3.storeAligned (lanes[3]);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                lowAllpass.state[ch][0] = lanes[0][ch];
                lowAllpass.state[ch][1] = lanes[1][ch];
                for (size_t k = 0; k < 4; ++k)
                    upperSplit.state[ch][k] = lanes[k][2 + ch];
            }
            return;
        }
        lowSplit.processCrossoverStereo (in0, in1, low0, low1, high0, high1, numSamples);
        lowAllpass.processStereo (low0, low1, low0, low1, numSamples);
        upperSplit.processCrossoverStereo (high0, high1, mid0, mid1, high0, high1, numSamples);
    }

    // Sample-by-sample callers run this once per block so decaying states end at zero instead
    // of lingering as denormals.
    void snapToZero() noexcept
    {
        for (auto& s : state)
            for (auto& element : s)
                juce::dsp::util::snapToZero (element);
    }

private:
    using State = std::array<float, 4>;

    template <Type type>
    forcedinline float step (State& s, float inputValue) const noexcept
    {
        const auto yH = (inputValue - R2plusG * s[0] - s[1]) * h;
        const auto yB = g * yH + s[0];
        s[0] = g * yH + yB;
        const auto yL = g * yB + s[1];
        s[1] = g * yB + yL;

        if constexpr (type == Type::allpass)
            return yL - R2 * yB + yH;

        const auto yH2 = ((type == Type::lowpass ? yL : yH) - R2plusG * s[2] - s[3]) * h;
        const auto yB2 = g * yH2 + s[2];
        s[2] = g * yH2 + yB2;
        const auto yL2 = g * yB2 + s[3];
        s[3] = g * yB2 + yL2;

        return type == Type::lowpass ? yL2 : yH2;
    }

    using Float4 = ::Lanes::Float4;

    // The two channels' states side by side in lanes 0 and 1. Lane by lane every operation is
    // the scalar one, in the scalar order, so each lane rounds as the scalar code does.
    struct Lanes
    {
        explicit Lanes (const LinkwitzRileyFilter& f) noexcept
            : g (Float4::all (f.g)), h (Float4::all (f.h)), r2 (Float4::all (f.R2)), r2PlusG (Float4::all (f.R2plusG))
        {
            for (size_t k = 0; k < 4; ++k)
                s[k] = Float4::pair (f.state[0][k], f.state[1][k]);
        }

        void saveTo (LinkwitzRileyFilter& f) const noexcept
        {
            for (size_t k = 0; k < 4; ++k)
            {
                alignas (16) float lanes[4];
                s[k].storeAligned (lanes);
                f.state[0][k] = lanes[0];
                f.state[1][k] = lanes[1];
            }
        }

        forcedinline void firstStage (Float4 x, Float4& yH, Float4& yB, Float4& yL) noexcept
        {
            yH = (x - r2PlusG * s[0] - s[1]) * h;
            yB = g * yH + s[0];
            s[0] = g * yH + yB;
            yL = g * yB + s[1];
            s[1] = g * yB + yL;
        }

        // Returns the second stage's high output and leaves its low output in yL2.
        forcedinline Float4 secondStage (Float4 x, Float4& yL2) noexcept
        {
            const auto yH2 = (x - r2PlusG * s[2] - s[3]) * h;
            const auto yB2 = g * yH2 + s[2];
            s[2] = g * yH2 + yB2;
            yL2 = g * yB2 + s[3];
            s[3] = g * yB2 + yL2;
            return yH2;
        }

        forcedinline Float4 secondStageLow (Float4 x) noexcept
        {
            Float4 yL2;
            secondStage (x, yL2);
            return yL2;
        }

        Float4 g, h, r2, r2PlusG;
        Float4 s[4];
    };

    template <Type type>
    void stepStereo (const float* in0, const float* in1, float* out0, float* out1, size_t numSamples) noexcept
    {
        Lanes l (*this);
        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = Float4::loadPair (in0 + i, in1 + i);
            Float4 yH, yB, yL;
            l.firstStage (x, yH, yB, yL);
            if constexpr (type == Type::allpass)
            {
                (yL - l.r2 * yB + yH).storePair (out0 + i, out1 + i);
            }
            else
            {
                Float4 yL2;
                const auto yH2 = l.secondStage (type == Type::lowpass ? yL : yH, yL2);
                (type == Type::lowpass ? yL2 : yH2).storePair (out0 + i, out1 + i);
            }
        }
        l.saveTo (*this);
    }

    void update() noexcept
    {
        g = (float) std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate);
        R2 = (float) std::sqrt (2.0);
        // Rounded exactly as the sum formed inside every sample would be.
        R2plusG = R2 + g;
        h = (float) (1.0 / (1.0 + R2 * g + g * g));
    }

    float g = 0.0f, R2 = 0.0f, R2plusG = 0.0f, h = 0.0f;
    std::vector<State> state;
    double sampleRate = 44100.0;
    float cutoffFrequency = 2000.0f;
    Type filterType = Type::lowpass;
};
} // namespace ZUVaudio
