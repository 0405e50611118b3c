#include "dsp/AgeProcessor.h"

namespace
{
// Followers see at most this much, so a huge or infinite input cannot push their state to
// infinity (and from there to NaN).
constexpr float envelopeCeiling = 1.0e6f;

// The mean of the absolute samples of one frame, fed to the envelope followers.
inline float frameMagnitude (const juce::dsp::AudioBlock<float>& block, size_t numChannels, size_t index) noexcept
{
    float sum = 0.0f;
    for (size_t ch = 0; ch < numChannels; ++ch)
        sum += std::abs (block.getSample ((int) ch, (int) index));
    return juce::jmin (sum / (float) numChannels, envelopeCeiling);
}

inline void replaceNonFinite (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}
} // namespace

//==============================================================================
RandomGainVariationProcessor::RandomGainVariationProcessor()
{
    random.setSeedRandomly();
    gain.setGainLinear (0.0f);
    gain.setRampDurationSeconds (0.0);
}

void RandomGainVariationProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    gain.prepare (spec);
    variation.reset ((int) std::floor (0.04 * spec.sampleRate));
    variation.setCurrentAndTargetValue (variation.getTargetValue());
    variation.setTargetValue (4.0f * random.nextFloat() - 2.0f);
}

void RandomGainVariationProcessor::reset() { gain.reset(); }

void RandomGainVariationProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! (amount > 0.0f))
        return;

    // One glide step per block: a swing takes as many blocks as the glide has steps.
    if (! variation.isSmoothing())
        variation.setTargetValue (4.0f * random.nextFloat() - 2.0f);
    variation.getNextValue();

    const auto dB = variation.getCurrentValue() * amount;
    gain.setGainLinear (dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f);
    gain.process (context);
}

//==============================================================================
EnvelopeJitterProcessor::EnvelopeJitterProcessor()
{
    random.setSeedRandomly();
    envelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
}

void EnvelopeJitterProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelope.prepare (spec);
    envelope.setAttackTime (5.0f);
    envelope.setReleaseTime (80.0f);
    jitter.reset ((int) std::floor (0.5 * spec.sampleRate));
    jitter.setCurrentAndTargetValue (0.0f);
}

void EnvelopeJitterProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! (amount > 0.0f))
        return;

    auto& block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    if (numChannels == 0)
        return;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto e = envelope.processSample (0, frameMagnitude (block, numChannels, i));
        if (! jitter.isSmoothing())
            jitter.setTargetValue (2.0f * random.nextFloat() - 1.0f);
        const auto j = jitter.getNextValue();
        const auto g = juce::jlimit (0.98f, 1.02f, 1.0f + 0.01f * amount * j * e);
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}

//==============================================================================
LowRumbleProcessor::LowRumbleProcessor()
{
    random.setSeedRandomly();
    envelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    designFilters();
}

void LowRumbleProcessor::designFilters()
{
    // Kept well below Nyquist even at sample rates far under the usual ones.
    const auto limit = [this] (double hz) { return juce::jmin (hz, 0.45 * (double) sampleRate); };
    const auto sqrt2 = juce::MathConstants<double>::sqrt2;

    {
        const auto n = std::tan (juce::MathConstants<double>::pi * limit (45.0) / (double) sampleRate);
        const auto c = 1.0 / (1.0 + sqrt2 * n + n * n);
        highPass.b0 = c;
        highPass.b1 = -2.0 * c;
        highPass.b2 = c;
        highPass.a1 = 2.0 * c * (n * n - 1.0);
        highPass.a2 = c * (1.0 - sqrt2 * n + n * n);
    }
    {
        const auto n = 1.0 / std::tan (juce::MathConstants<double>::pi * limit (90.0) / (double) sampleRate);
        const auto c = 1.0 / (1.0 + sqrt2 * n + n * n);
        lowPass.b0 = c;
        lowPass.b1 = 2.0 * c;
        lowPass.b2 = c;
        lowPass.a1 = 2.0 * c * (1.0 - n * n);
        lowPass.a2 = c * (1.0 - sqrt2 * n + n * n);
    }
}

void LowRumbleProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (float) spec.sampleRate;
    designFilters();
    rumbleGain.reset ((int) std::floor (2.0 * spec.sampleRate));
    rumbleGain.setCurrentAndTargetValue (1.0f);
    envelope.prepare (spec);
    envelope.setAttackTime (10.0f);
    envelope.setReleaseTime (300.0f);
}

float LowRumbleProcessor::generateRumbleSample (float rumbleLevel)
{
    if (! rumbleGain.isSmoothing())
        rumbleGain.setTargetValue (0.7f + 0.6f * random.nextFloat());

    const auto white = 2.0f * random.nextFloat() - 1.0f;
    const auto y = lowPass.processSample (highPass.processSample (white));
    return y * rumbleGain.getNextValue() * 0.2f * rumbleLevel;
}

void LowRumbleProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    if (numChannels == 0)
        return;

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto e = envelope.processSample (0, frameMagnitude (block, numChannels, i));
        // The swell only shapes the rumble's level: a rational tanh (within 1e-4 up to 5, where
        // tanh is 1 to four places) saves an exp per sample.
        const auto swell = juce::dsp::FastMathApproximations::tanh (juce::jmin (5.0f * e, 5.0f));
        const auto rumble = generateRumbleSample (level) * swell;
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] += rumble;
    }
}

//==============================================================================
AgeProcessor::AgeProcessor()
{
    equaliser.ignoreParameterChanges = true;
    equaliser.highShelf.quality = 0.71f;
    equaliser.setHighShelfFrequency (7000.0f);
    equaliser.highCutBypassed = true;
    equaliser.lowCutBypassed = true;
    equaliser.highPeakBypassed = true;
    equaliser.lowPeakBypassed = true;
    equaliser.lowShelfBypassed = true;
    equaliser.coefficientsDirty = true;
}

AgeProcessor::~AgeProcessor() = default;

void AgeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    tapeSaturation.prepare (spec);
    equaliser.prepare (spec);
    envelopeJitter.prepare (spec);
    randomGainVariation.prepare (spec);
    lowRumble.prepare (spec);
    ageLevel.prepare (spec.sampleRate, 0.05);
    masterLevel.prepare (spec.sampleRate, 0.05);
}

void AgeProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    if (numSamples == 0 || block.getNumChannels() == 0)
        return;

    // A stray NaN would stay in the followers and filters for good.
    replaceNonFinite (block);

    ageLevel.pickUpTarget();
    masterLevel.pickUpTarget();
    ageLevel.skip (numSamples);
    masterLevel.skip (numSamples);
    // Both owners keep their amounts in 0..1; anything else would drive the tape settings out of
    // their ranges.
    const auto a = juce::jlimit (0.0f, 1.0f, ageLevel.getCurrentValue() * masterLevel.getCurrentValue());

    // The random gain drift acts only at full age and full master level: the whole-number part.
    randomGainVariation.amount = (float) (int) a;
    envelopeJitter.amount = a;
    lowRumble.level = a;

    tapeSaturation.inputLevel = 0.5f + 0.3f * a;
    tapeSaturation.emphasis = 0.5f - 0.1f * a;
    tapeSaturation.crossover = 0.5f + 0.1f * a;
    tapeSaturation.delayModDepth = 0.6f * a;
    tapeSaturation.delayModSpeed = 0.15f * a;
    tapeSaturation.headBump = 0.5f + 0.3f * a;
    tapeSaturation.headBumpFrequency = 0.5f - 0.3f * a;
    tapeSaturation.outputLevel = 0.5f - 0.3f * a;

    equaliser.setHighShelfFilterGain (a < 0.0f ? 0.0f : -16.0f * juce::jmin (a, 1.0f));

    if (ageLevel.getCurrentValue() > 0.0f)
    {
        lowRumble.process (context);
        randomGainVariation.process (context);
        envelopeJitter.process (context);
        tapeSaturation.process (context);
    }

    equaliser.process (context);
}

void AgeProcessor::reset() { randomGainVariation.reset(); }

void AgeProcessor::setAgeLevel (float target) { ageLevel.setTargetValue (std::isfinite (target) ? target : 0.0f); }
void AgeProcessor::setMasterLevel (float target) { masterLevel.setTargetValue (std::isfinite (target) ? target : 0.0f); }
