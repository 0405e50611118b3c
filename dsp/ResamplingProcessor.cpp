#include "dsp/ResamplingProcessor.h"

#include "core/ParameterBinding.h"
#include "dsp/RandomSeed.h"
#include "dsp/simd/Cleaning.h"
#include "dsp/simd/Random.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Anything beyond this magnitude (and any non-finite sample) is a fault upstream; letting it
// into the crossover would leave the filters' state broken for good.
constexpr float maxInputMagnitude = 1000.0f;
} // namespace

//==============================================================================
ResamplingCrusher::ResamplingCrusher()
{
    setRandomSeed (RandomSeed::fromSystem());
}

void ResamplingCrusher::setRandomSeed (juce::int64 seed) noexcept
{
    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i].randomState = RandomSeed::xorshiftWord (RandomSeed::derive (seed, (int) i), 0x4002u);
}

namespace
{
// 2^(g + 62) for the dither, g being the binary exponent of the smoothing state as frexp gives
// it; read from the bits, as frexp and ldexp per sample cost more than the rest of the lane.
double ditherScale (float state) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &state, sizeof (bits));
    const auto biased = (int) ((bits >> 23) & 0xffu);

    int exponent = 0;
    if (biased != 0 && biased != 0xff)
        exponent = biased - 126;
    else
        std::frexp (state, &exponent); // zero, subnormal or non-finite: rare

    const auto power = (std::uint64_t) (exponent + 62 + 1023) << 52;
    double scale;
    std::memcpy (&scale, &power, sizeof (scale));
    return scale;
}

// The dither of both lanes at once: the two random words step side by side, and each lane's
// sum is formed in double exactly as the scalar form does, operation for operation. Zero,
// subnormal and non-finite states, whose exponent needs frexp, take the scalar form.
class LaneDither
{
public:
    LaneDither (std::uint32_t left, std::uint32_t right) noexcept : words (Lanes::Int4::set (left, right, 0, 0)) {}

    // The dithered states of both lanes (in lanes 0 and 1 of `states`).
    Lanes::Float4 next (Lanes::Float4 states) noexcept
    {
        using namespace Lanes;
        words = xorshift (words);
        const auto centred = unsignedToFloat (words) - Float4::all (2147483648.0f);

        const auto biased = shiftRight<23> (bitsOf (states)) & Int4::all (0xff);
        const auto unusual = equal (biased, Int4::zero()) | equal (biased, Int4::all (0xff));
        if ((signBits (unusual) & 3) != 0)
        {
            alignas (16) float s[4], c[4];
            states.storeAligned (s);
            centred.storeAligned (c);
            for (int l = 0; l < 2; ++l)
                s[l] = (float) ((double) s[l] + ditherScale (s[l]) * (double) c[l] * 5.5e-36);
            return Float4::loadAligned (s);
        }

        // 2^(g + 62) with g = biased - 126, built in each double's exponent field.
        const auto scale = powerOfTwo (biased + Int4::all (62 - 126 + 1023));
        const auto offset = scale * lowerToDouble (centred) * Double2::all (5.5e-36);
        return toFloat (lowerToDouble (states) + offset);
    }

    void store (std::uint32_t& left, std::uint32_t& right) const noexcept
    {
        std::uint32_t w[4];
        words.store (w);
        left = w[0];
        right = w[1];
    }

private:
    Lanes::Int4 words;
};

enum class Form
{
    companded,
    linear,
    blended // a mode value between the two; the parameter is a switch, so only in theory
};

template <Form form>
void crush (ResamplingCrusher& c, float* left, float* right, int numSamples, const ResamplingCrusher::Settings& settings) noexcept
{
    const auto m = settings.mode;
    const auto d = settings.degrade;
    const auto b = settings.crush;
    const auto s = settings.smoothing;

    const auto stepTarget = juce::jmin (d * d * d + 0.0005f, 1.0f);
    const auto quantumTarget = (1.0f - b) * (1.0f - b) * (1.0f - b) / 3.0f;
    const auto newWeight = (stepTarget + 1.0f) * 0.5f;
    const auto oldWeight = (1.0f - stepTarget) * 0.5f;
    const auto k = (1.0f - s) * (1.0f - s) * (1.0f - s);
    const auto gain = settings.outputGain;

    // The state in locals for the loop: kept in members, it would be stored and reloaded every
    // sample, as the compiler cannot rule out that the sample pointers reach it.
    auto lanes = c.lanes;
    [[maybe_unused]] LaneDither dither (lanes[0].randomState, lanes[1].randomState);
    auto step = c.step;
    auto smoothedQuantum = c.quantum;
    auto phase = c.phase;

    for (int i = 0; i < numSamples; ++i)
    {
        const float x[2] { left[i], right[i] };

        step = (step * 999.0f + stepTarget) / 1000.0f;
        smoothedQuantum = (smoothedQuantum * 999.0f + quantumTarget) / 1000.0f;
        phase += step;

        const bool takeSample = phase > 1.0f;
        if (takeSample)
            phase -= 1.0f;

        const auto quantum = smoothedQuantum;
        const bool quantise = quantum > 0.0005f;
        const auto shrink = quantum * (1.0f - quantum);
        float out[2];

        for (size_t l = 0; l < 2; ++l)
        {
            auto& lane = lanes[l];

            float h;
            if (takeSample)
            {
                const auto v = x[l] * (1.0f - phase) + lane.previousInput * phase;
                h = v * newWeight + lane.heldValue * oldWeight;
                lane.heldValue = v;
            }
            else
            {
                h = lane.heldValue;
            }

            float y = h;
            if (h != lane.lastOutput)
            {
                lane.lastOutput = h;
                if constexpr (form == Form::companded)
                    y = lane.previousInput;
                else if constexpr (form == Form::blended)
                    y = m * h + (1.0f - m) * lane.previousInput;
            }

            // A held value repeats for many samples: while it and the quantum stay the same, so
            // does everything up to the smoother.
            float r;
            if (y == lane.lastQuantiserInput && quantum == lane.lastQuantum)
            {
                r = lane.lastQuantiserOutput;
            }
            else if (form == Form::companded && ! quantise)
            {
                // Expanding undoes the companding in real numbers (8 / ln 256 is 1 / ln 2, so the
                // exponent is log2 (1 + 255 t)): with no quantiser between them the pair only adds
                // rounding, under 6e-7 of the value. Only the compander's input grid is kept.
                const auto t = juce::jmin (std::abs (y), 1.0f);
                r = std::copysign (((1.0f + 255.0f * t) - 1.0f) / 255.0f, y);
                lane.lastQuantiserInput = y;
                lane.lastQuantum = quantum;
                lane.lastQuantiserOutput = r;
            }
            else
            {
                float z = y;
                if constexpr (form != Form::linear)
                {
                    const auto t = juce::jmin (std::abs (y), 1.0f);
                    const auto u = std::copysign (ResamplingCrusher::compandingConstant * std::log (1.0f + 255.0f * t), y);
                    z = form == Form::companded ? u : m * y + (1.0f - m) * u;
                }

                // Companded and quantised, the expanded value depends only on the step count
                // and the quantum (its sign is the input's), so it is kept per step count.
                const auto steps = quantise ? std::ceil (std::abs (z) / quantum) : 0.0f;
                if (form == Form::companded && quantise && steps < (float) ResamplingCrusher::numLevels)
                {
                    auto& level = c.levels[(size_t) steps];
                    if (level.quantum != quantum)
                    {
                        const auto magnitude = steps * shrink;
                        const auto e = magnitude > 1.0f ? 8.0f : 8.0f * magnitude;
                        level.quantum = quantum;
                        level.expanded = (std::exp2 (e) - 1.0f) / 255.0f;
                    }
                    r = std::copysign (level.expanded, z);
                }
                else
                {
                    if (quantise)
                        z = std::copysign (steps * shrink, z);

                    r = z;
                    if constexpr (form != Form::linear)
                    {
                        const auto e = std::abs (z) > 1.0f ? 8.0f : 8.0f * std::abs (z);
                        const auto w = std::copysign ((std::exp2 (e) - 1.0f) / 255.0f, z);
                        r = form == Form::companded ? w : m * z + (1.0f - m) * w;
                    }
                }

                lane.lastQuantiserInput = y;
                lane.lastQuantum = quantum;
                lane.lastQuantiserOutput = r;
            }

            lane.smoothingState += (r - lane.smoothingState) * k;
            lane.previousInput = x[l];

            auto o = lane.smoothingState;
            if constexpr (! Lanes::vectorised && form == Form::companded)
            {
                lane.randomState = Lanes::xorshift (lane.randomState);
                const auto centred = (float) lane.randomState - 2147483648.0f;
                o = (float) ((double) lane.smoothingState + ditherScale (lane.smoothingState) * (double) centred * 5.5e-36);
            }

            out[l] = o;
        }

        if constexpr (Lanes::vectorised && form == Form::companded)
        {
            const auto dithered = dither.next (Lanes::Float4::pair (out[0], out[1]));
            left[i] = dithered.get<0>() * gain;
            right[i] = dithered.get<1>() * gain;
            continue;
        }
        left[i] = out[0] * gain;
        right[i] = out[1] * gain;
    }

    if constexpr (Lanes::vectorised && form == Form::companded)
        dither.store (lanes[0].randomState, lanes[1].randomState);
    c.lanes = lanes;
    c.step = step;
    c.quantum = smoothedQuantum;
    c.phase = phase;
}
} // namespace

void ResamplingCrusher::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    if (settings.mode == 0.0f)
        crush<Form::companded> (*this, left, right, numSamples, settings);
    else if (settings.mode == 1.0f)
        crush<Form::linear> (*this, left, right, numSamples, settings);
    else
        crush<Form::blended> (*this, left, right, numSamples, settings);
}

//==============================================================================
ResamplingProcessor::ResamplingProcessor()
{
    lowSplitLowPass.setType (Filter::Type::lowpass);
    lowBandAllPass.setType (Filter::Type::allpass);
    highSplitLowPass.setType (Filter::Type::lowpass);

#if ! QUILLMOOR_MODULE_PRODUCT
    for (auto& eq : cutEQs)
    {
        eq.lowCutSlope = EQ::Slope_48;
        eq.coefficientsDirty = true;
    }
#endif
}

ResamplingProcessor::~ResamplingProcessor() = default;

void ResamplingProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    preparedChannels = (int) juce::jmax (1u, spec.numChannels);
    maxBlockSize = (int) juce::jmax (1u, spec.maximumBlockSize);
    const juce::dsp::ProcessSpec safeSpec { sampleRate, (juce::uint32) maxBlockSize, (juce::uint32) preparedChannels };

    for (auto* filter : { &lowSplitLowPass, &lowBandAllPass, &highSplitLowPass })
        filter->prepare (safeSpec);

    for (auto& buffer : bandBuffers)
        if (buffer.getNumChannels() != preparedChannels || buffer.getNumSamples() != maxBlockSize)
            buffer.setSize (preparedChannels, maxBlockSize);

    const auto rampSteps = (int) std::floor (sampleRate * 0.05);
    lowCutRamp.reset (rampSteps);
    highCutRamp.reset (rampSteps);
    lowCutRamp.setCurrentAndTargetValue (lowTarget.load());
    highCutRamp.setCurrentAndTargetValue (highTarget.load());

    // The filters were just re-derived at the new rate with whatever cut-off they had, which may
    // lie above the new Nyquist; set them to the ramps' values before anything runs.
    appliedLow = appliedHigh = -1.0f;
    setCutoffs (lowCutRamp.getCurrentValue(), highCutRamp.getCurrentValue());

#if ! QUILLMOOR_MODULE_PRODUCT
    oversampler.initProcessing ((size_t) maxBlockSize);
    oversampler.reset();

    for (auto& eq : cutEQs)
        eq.prepare (safeSpec);
#endif
}

void ResamplingProcessor::reset() {}

void ResamplingProcessor::parameterChanged (const juce::String& id, float v)
{
    namespace ids = ResamplingIDs;

    if (id == ids::bypass)
    {
        bypass = v != 0.0f;
        return;
    }

    if (id == ids::mode)
        mode = v;
    else if (id == ids::downsample)
        degradeFactor = (v + 100.0f) / 100.0f;
    else if (id == ids::bitCrush)
        crushFactor = 1.0f - v / 100.0f;
    else if (id == ids::smooth)
        smoothingAmount = 0.3f * v / 100.0f;
    else if (id == ids::lowCutoff)
        lowCut = v;
    else if (id == ids::highCutoff)
        highCut = v;
    else
        return;

    applyAll();
}

void ResamplingProcessor::applyAll()
{
    const auto level = juce::jlimit (0.0f, 1.0f, masterLevel.load());

    const auto degrade = 1.0f + (degradeFactor.load() - 1.0f) * level;
    const auto crush = 1.0f + (crushFactor.load() - 1.0f) * level;
    effectiveDegradeFactor = degrade;
    effectiveCrushFactor = crush;
    effectiveSmoothing = smoothingAmount.load() * level;

    const auto low = 20.0f * std::pow (juce::jmax (0.0f, lowCut.load()) / 20.0f, level);
    const auto high = 20000.0f * std::pow (juce::jmax (0.0f, highCut.load()) / 20000.0f, level);
    lowTarget = std::isfinite (low) ? juce::jlimit (20.0f, 20000.0f, low) : 20.0f;
    highTarget = std::isfinite (high) ? juce::jlimit (20.0f, 20000.0f, high) : 20000.0f;

    outputGain = mode.load() > 0.5f ? 0.75f * crush + 0.25f : 1.0f;
}

void ResamplingProcessor::setCutoffs (float low, float high)
{
    const auto ceiling = (float) juce::jmax (1.0, sampleRate * maxCutoffRatio);
    const auto floor = juce::jmin (20.0f, ceiling);
    low = juce::jlimit (floor, ceiling, low);
    high = juce::jlimit (floor, ceiling, high);

    if (low != appliedLow)
    {
        appliedLow = low;
        lowSplitLowPass.setCutoffFrequency (low);
    }
    if (high != appliedHigh)
    {
        appliedHigh = high;
        lowBandAllPass.setCutoffFrequency (high);
        highSplitLowPass.setCutoffFrequency (high);
    }
}

void ResamplingProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (bypass.load() || maxBlockSize <= 0)
        return;

    auto block = context.getOutputBlock();
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) juce::jmin (2, preparedChannels));
    if (channels == 0 || block.getNumSamples() == 0)
        return;

    if (const auto target = lowTarget.load(); target != lowCutRamp.getTargetValue())
        lowCutRamp.setTargetValue (target);
    if (const auto target = highTarget.load(); target != highCutRamp.getTargetValue())
        highCutRamp.setTargetValue (target);

    auto usable = block.getSubsetChannelBlock (0, channels);
    for (size_t start = 0; start < usable.getNumSamples(); start += (size_t) maxBlockSize)
        processChunk (usable.getSubBlock (start, juce::jmin ((size_t) maxBlockSize, usable.getNumSamples() - start)));
}

void ResamplingProcessor::processChunk (juce::dsp::AudioBlock<float> block)
{
    const auto numChannels = (int) block.getNumChannels();
    const auto numSamples = (int) block.getNumSamples();

    auto& lowBuffer = bandBuffers[0];
    auto& midBuffer = bandBuffers[1];
    auto& highBuffer = bandBuffers[2];

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* in = block.getChannelPointer ((size_t) ch);
        auto* low = lowBuffer.getWritePointer (ch);
        Lanes::cleanInto (in, low, (size_t) numSamples, maxInputMagnitude);
    }

    lowCutRamp.skip (numSamples);
    highCutRamp.skip (numSamples);
    setCutoffs (lowCutRamp.getCurrentValue(), highCutRamp.getCurrentValue());

    // Each split runs as one Linkwitz-Riley section with both outputs: its high-pass output is
    // the section's all-pass minus its low-pass, the same response as a separate high-pass at
    // a little over half the cost. The sections have separate states, so running each over the
    // whole chunk in turn gives the same samples as interleaving them per sample, and lets each
    // keep its state in registers with both channels in one vector.
    auto* low0 = lowBuffer.getWritePointer (0);
    auto* mid0 = midBuffer.getWritePointer (0);
    auto* high0 = highBuffer.getWritePointer (0);
    const auto n = (size_t) numSamples;
    if (numChannels > 1)
    {
        auto* low1 = lowBuffer.getWritePointer (1);
        auto* mid1 = midBuffer.getWritePointer (1);
        auto* high1 = highBuffer.getWritePointer (1);
        lowSplitLowPass.processCrossoverStereo (low0, low1, low0, low1, mid0, mid1, n);
        lowBandAllPass.processStereo (low0, low1, low0, low1, n);
        highSplitLowPass.processCrossoverStereo (mid0, mid1, mid0, mid1, high0, high1, n);
    }
    else
    {
        lowSplitLowPass.processCrossover (0, low0, low0, mid0, n);
        lowBandAllPass.processChannel (0, low0, low0, n);
        highSplitLowPass.processCrossover (0, mid0, mid0, high0, n);
    }

    ResamplingCrusher::Settings settings;
    settings.mode = mode.load();
    settings.degrade = effectiveDegradeFactor.load();
    settings.crush = effectiveCrushFactor.load();
    settings.smoothing = effectiveSmoothing.load();
    settings.outputGain = outputGain.load();
    crusher.process (midBuffer.getWritePointer (0), midBuffer.getWritePointer (numChannels > 1 ? 1 : 0), numSamples,
                     settings);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = block.getChannelPointer ((size_t) ch);
        const auto* low = lowBuffer.getReadPointer (ch);
        const auto* mid = midBuffer.getReadPointer (ch);
        const auto* high = highBuffer.getReadPointer (ch);
        for (int i = 0; i < numSamples; ++i)
            out[i] = low[i] + mid[i] + high[i];
    }
}

void ResamplingProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    namespace ids = ResamplingIDs;
    const auto frequency = Layout::frequencyRange();
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("sample", "Crumble", "|");
    group->addChild (Layout::boolParam (ids::bypass, "Crumble Bypass", false));
    group->addChild (Layout::boolParam (ids::mode, "Crumble Type", false));
    group->addChild (Layout::plainFloat (ids::downsample, "Crumble Degrade", -100.0f, 0.0f, -16.0f));
    group->addChild (Layout::plainFloat (ids::bitCrush, "Crumble Crush", 0.0f, 100.0f, 15.0f));
    group->addChild (Layout::plainFloat (ids::smooth, "Crumble Smooth", 0.0f, 100.0f, 0.0f));
    group->addChild (Layout::floatParam (ids::lowCutoff, "Crumble Low Cut", frequency, 20.0f, " Hz"));
    group->addChild (Layout::floatParam (ids::highCutoff, "Crumble High Cut", frequency, 20000.0f, " Hz"));
    layout.add (std::move (group));
}

void ResamplingProcessor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = ResamplingIDs;
    Binding::fillList (apvts, parameters,
                       { ids::bypass, ids::mode, ids::downsample, ids::bitCrush, ids::smooth, ids::lowCutoff, ids::highCutoff });
    parameterChanged (ids::bypass, Binding::value (apvts, ids::bypass));
    for (const auto& id : { ids::mode, ids::downsample, ids::bitCrush, ids::smooth, ids::lowCutoff, ids::highCutoff })
    {
        parameterChanged (id, Binding::value (apvts, id));
        applyAll();
    }
}

void ResamplingProcessor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = ResamplingIDs;
    Binding::listen (apvts, *this,
                     { ids::bypass, ids::mode, ids::downsample, ids::bitCrush, ids::smooth, ids::lowCutoff, ids::highCutoff });
}
