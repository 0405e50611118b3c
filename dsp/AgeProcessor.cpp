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

// The same for a frame held in registers.
template <size_t numChannels>
inline float frameMagnitude (const float (&frame)[numChannels]) noexcept
{
    float sum = 0.0f;
    for (size_t ch = 0; ch < numChannels; ++ch)
        sum += std::abs (frame[ch]);
    return juce::jmin (sum / (float) numChannels, envelopeCeiling);
}

inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

inline void replaceNonFinite (juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* samples = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            samples[i] = finiteOrZero (samples[i]);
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

float RandomGainVariationProcessor::nextBlockGain()
{
    if (! (amount > 0.0f))
        return 1.0f;

    // One glide step per block: a swing takes as many blocks as the glide has steps.
    if (! variation.isSmoothing())
        variation.setTargetValue (4.0f * random.nextFloat() - 2.0f);
    variation.getNextValue();

    const auto dB = variation.getCurrentValue() * amount;
    gain.setGainLinear (dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f);
    return gain.getGainLinear();
}

void RandomGainVariationProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! (amount > 0.0f))
        return;

    nextBlockGain();
    gain.process (context);
}

//==============================================================================
EnvelopeJitterProcessor::EnvelopeJitterProcessor()
{
    random.setSeedRandomly();
    RandomRun::makeSystemRandomNow();
}

void EnvelopeJitterProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    envelope.prepare (spec.sampleRate, 5.0f, 80.0f);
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

    Run run (*this);
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto g = run.gainFor (frameMagnitude (block, numChannels, i));
        for (size_t ch = 0; ch < numChannels; ++ch)
            block.getChannelPointer (ch)[i] *= g;
    }
}

//==============================================================================
LowRumbleProcessor::LowRumbleProcessor()
{
    random.setSeedRandomly();
    RandomRun::makeSystemRandomNow();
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
    envelope.prepare (spec.sampleRate, 10.0f, releaseMs);
}

void LowRumbleProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numChannels = block.getNumChannels();
    if (numChannels == 0)
        return;

    Run run (*this);
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto rumble = run.next (frameMagnitude (block, numChannels, i));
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

double AgeProcessor::tailSeconds (double) const noexcept
{
    if (! (ageLevel.getTargetValue() * masterLevel.getTargetValue() > 0.0f))
        return 0.0;
    // The envelope falls by e (8.69 dB) each release / 2 pi; the rumble swells in step with it.
    const auto timeConstant = LowRumbleProcessor::releaseMs * 0.001 / juce::MathConstants<double>::twoPi;
    return 90.0 / (20.0 * std::log10 (juce::MathConstants<double>::euler)) * timeConstant;
}

void AgeProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    if (numSamples == 0 || block.getNumChannels() == 0)
        return;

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
        // The drift's swing moves on even in a bypassed block, which then keeps its gain.
        const auto drift = randomGainVariation.nextBlockGain();
        const auto blockGain = context.isBypassed ? 1.0f : drift;

        switch (block.getNumChannels())
        {
            case 1: runWear<1> (block, blockGain); break;
            case 2: runWear<2> (block, blockGain); break;
            default: runWear<0> (block, blockGain); break;
        }
        tapeSaturation.process (context);
    }
    else
    {
        // A stray NaN would stay in the shelf for good.
        replaceNonFinite (block);
    }

    equaliser.process (context);
}

// Rumble, drift and jitter in one pass, each frame finished before the next: every stage sees
// exactly what it saw when each ran over the whole block in turn. Stray NaNs are zeroed first,
// as they would stay in the followers and filters for good. The rumble's noise, which does not
// depend on the signal, is made a stretch ahead in a loop of its own, where its filters keep
// their coefficients in registers. fixedChannels 0 takes the block's count.
template <size_t fixedChannels>
void AgeProcessor::runWear (juce::dsp::AudioBlock<float>& block, float blockGain)
{
    constexpr size_t stretch = 256;
    const auto numSamples = block.getNumSamples();
    const auto numChannels = fixedChannels > 0 ? fixedChannels : block.getNumChannels();
    const bool jitterOn = envelopeJitter.amount > 0.0f;
    LowRumbleProcessor::Run rumble (lowRumble);
    EnvelopeJitterProcessor::Run jitter (envelopeJitter);

    // Zeroed in a pass of its own, which the compiler runs in vector lanes.
    replaceNonFinite (block);

    for (size_t start = 0; start < numSamples; start += stretch)
    {
        const auto length = juce::jmin (stretch, numSamples - start);
        float noise[stretch];
        for (size_t i = 0; i < length; ++i)
            noise[i] = rumble.nextNoise();

        if constexpr (fixedChannels > 0)
        {
            float* channels[fixedChannels];
            for (size_t ch = 0; ch < fixedChannels; ++ch)
                channels[ch] = block.getChannelPointer (ch) + start;

            for (size_t i = 0; i < length; ++i)
            {
                float frame[fixedChannels];
                for (size_t ch = 0; ch < fixedChannels; ++ch)
                    frame[ch] = channels[ch][i];

                const auto r = noise[i] * rumble.swellFor (frameMagnitude (frame));
                for (auto& x : frame)
                    x = (x + r) * blockGain;

                if (jitterOn)
                {
                    const auto g = jitter.gainFor (frameMagnitude (frame));
                    for (auto& x : frame)
                        x *= g;
                }

                for (size_t ch = 0; ch < fixedChannels; ++ch)
                    channels[ch][i] = frame[ch];
            }
        }
        else
        {
            for (size_t i = start; i < start + length; ++i)
            {
                const auto r = noise[i - start] * rumble.swellFor (frameMagnitude (block, numChannels, i));
                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    auto& x = block.getChannelPointer (ch)[i];
                    x = (x + r) * blockGain;
                }

                if (jitterOn)
                {
                    const auto g = jitter.gainFor (frameMagnitude (block, numChannels, i));
                    for (size_t ch = 0; ch < numChannels; ++ch)
                        block.getChannelPointer (ch)[i] *= g;
                }
            }
        }
    }
}

void AgeProcessor::reset() { randomGainVariation.reset(); }

void AgeProcessor::setAgeLevel (float target) { ageLevel.setTargetValue (std::isfinite (target) ? target : 0.0f); }
void AgeProcessor::setMasterLevel (float target) { masterLevel.setTargetValue (std::isfinite (target) ? target : 0.0f); }
