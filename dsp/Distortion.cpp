/*
 * Splits the signal at two crossovers, saturates the middle band with one of five models and adds
 * the bands back together. Parameter callbacks store targets, and the audio path picks these up at
 * the start of a chunk and moves towards them through smoothers. In the saturator a chunk is
 * cleaned, copied as the dry signal, driven by the pre-gain, shaped, tilted by the tone shelves,
 * levelled by the post-gain and blended with the dry copy. prepare must run before process,
 * because it sizes the buffers that set the chunk length and designs the filters from the rate.
 */
#include "dsp/Distortion.h"

#include "core/ParameterBinding.h"
#include "dsp/UsableRate.h"
#include "dsp/simd/Lanes.h"

#include <cmath>

namespace
{
// Far above any real signal, yet small enough that no filter state can overflow.
constexpr float inputLimit = 1000.0f;

// No filter is ever designed at or near Nyquist, whatever rate the host runs at.
constexpr double maxDesignFraction = 0.45;

// Levels of -100 dB and below give exactly zero instead of a tiny gain; a NaN level also fails the
// comparison and gives zero. For example, 20 dB gives 10 and -20 dB gives 0.1.
float decibelsToGain (float dB) { return dB > -100.0f ? std::pow (10.0f, dB / 20.0f) : 0.0f; }

// The cap only acts when the rate is low for the wanted frequency. A 20 kHz request stays as it is
// at 48 kHz, where the cap is 21.6 kHz, but becomes 19845 Hz at 44.1 kHz.
float designFrequency (double frequency, double sampleRate)
{
    return (float) juce::jmin (frequency, sampleRate * maxDesignFraction);
}

// NaN or infinite samples would stick in every recursive state after them; they become
// silence, and absurd levels are held to a bound.
void sanitise (juce::dsp::AudioBlock<float>& block, size_t numChannels)
{
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            const auto x = data[i];
            // The finite test has to come before the limit: NaN fails both comparisons inside
            // jlimit and would pass through unchanged, and an infinite sample would become a full
            // 1000 instead of silence.
            data[i] = std::isfinite (x) ? juce::jlimit (-inputLimit, inputLimit, x) : 0.0f;
        }
    }
}

// A non-finite value is dropped and the previous target stays in force. Once inside a smoother,
// NaN would spread to each gain and coefficient computed from it.
void setTargetWhenFinite (std::atomic<float>& target, float value)
{
    if (std::isfinite (value))
        target.store (value);
}
} // namespace

//==============================================================================
ToneControl::ToneControl()
{
    // Second-order sets from the start, so the filters' state is sized once and redesigns
    // only overwrite numbers.
    lowShelfCoefficients = juce::dsp::IIR::Coefficients<float>::makeLowShelf (48000.0, 200.0f, 0.71f, 1.0f);
    highShelfCoefficients = juce::dsp::IIR::Coefficients<float>::makeHighShelf (48000.0, 2000.0f, 0.71f, 1.0f);
}

ToneControl::~ToneControl() = default;

// Both shelves start from silence and the tone ramp starts at its target, so playback begins with
// the wanted tone and not with a sweep towards it. The design at the end replaces the 48 kHz
// placeholders from the constructor with sets for the real rate.
void ToneControl::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    lowShelf = {};
    highShelf = {};
    toneSmoothed.reset (sampleRate, 0.05);
    toneSmoothed.setCurrentAndTargetValue (toneTarget.load());
    design (toneSmoothed.getCurrentValue());
}

// Tilts the spectrum: the high shelf takes the full tone value and the low shelf a tenth of it
// with the opposite sign. A tone of 12 dB raises the highs by 12 dB (gain 3.98) and lowers the
// lows by 1.2 dB (gain 0.87). Assigning through the pointers overwrites the existing coefficient
// objects, so filter state carries on across a redesign.
void ToneControl::design (float decibels)
{
    // decibelsToGain returns zero at -100 dB and below, but a shelf design needs a gain above
    // zero, hence the floor.
    const auto highGain = juce::jmax (1.0e-15f, decibelsToGain (decibels));
    const auto lowGain = juce::jmax (1.0e-15f, decibelsToGain (-0.1f * decibels));
    using Array = juce::dsp::IIR::ArrayCoefficients<float>;
    *highShelfCoefficients = Array::makeHighShelf (sampleRate, designFrequency (2000.0, sampleRate), 0.71f, highGain);
    *lowShelfCoefficients = Array::makeLowShelf (sampleRate, designFrequency (200.0, sampleRate), 0.71f, lowGain);
    designedTone = decibels;
    designedSampleRate = sampleRate;
}

void ToneControl::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();

    toneSmoothed.setTargetValue (toneTarget.load());
    // skip moves the ramp over the whole block and returns its end value, so the shelves are
    // redesigned at most once a block. The exact comparison is enough, because a settled ramp
    // keeps returning the same number and the design is then skipped.
    const auto t = toneSmoothed.skip ((int) numSamples);
    if (t != designedTone || sampleRate != designedSampleRate)
        design (t);

    if (block.getNumChannels() >= 2)
    {
        runShelvesStereo (block.getChannelPointer (0), block.getChannelPointer (1), numSamples);
    }
    else if (block.getNumChannels() == 1)
    {
        runShelves (block.getChannelPointer (0), numSamples, lowShelf[0], highShelf[0]);
    }
}

// Runs two second-order sections in series, in transposed direct form II. The raw coefficients are
// ordered b0, b1, b2, a1, a2, already divided by a0. State is worked on in local copies and
// written back at the end, so the loop need not reload it after each store to the sample data.
void ToneControl::runShelves (float* data, size_t numSamples, ShelfState& low, ShelfState& high) const noexcept
{
    const auto* l = lowShelfCoefficients->getRawCoefficients();
    const auto* h = highShelfCoefficients->getRawCoefficients();
    auto lowState = low, highState = high;
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto x = data[i];
        const auto y = (x * l[0]) + lowState.lv1;
        // lv1 must be updated before lv2, since it needs the lv2 left by the previous sample.
        lowState.lv1 = (x * l[1]) - (y * l[3]) + lowState.lv2;
        lowState.lv2 = (x * l[2]) - (y * l[4]);

        const auto z = (y * h[0]) + highState.lv1;
        highState.lv1 = (y * h[1]) - (z * h[3]) + highState.lv2;
        highState.lv2 = (y * h[2]) - (z * h[4]);
        data[i] = z;
    }

    // The filter snaps its state once a block, as juce::dsp::IIR::Filter does.
    for (auto* v : { &lowState.lv1, &lowState.lv2, &highState.lv1, &highState.lv2 })
        juce::dsp::util::snapToZero (*v);
    low = lowState;
    high = highState;
}

// Gives the same result as calling runShelves for each channel. The vector path needs one step
// more than there are samples: with three samples, step one runs the low shelf on sample 0, steps
// two and three pair low 1 with high 0 and low 2 with high 1, and step four runs the high shelf on
// sample 2.
void ToneControl::runShelvesStereo (float* left, float* right, size_t numSamples) noexcept
{
    if constexpr (! Lanes::vectorised)
    {
        runShelves (left, numSamples, lowShelf[0], highShelf[0]);
        runShelves (right, numSamples, lowShelf[1], highShelf[1]);
    }
    else
    {
        // Lanes 0 and 1 run the low shelf on sample i of both channels while lanes 2 and 3 run
        // the high shelf on the low shelf's sample i - 1, so one four-lane step serves both
        // shelves. Lane by lane the arithmetic is runShelves's. The first step has no sample for
        // the high shelf and the last none for the low shelf: their lanes' states are kept as
        // they were.
        using Lanes::Float4;
        const auto* l = lowShelfCoefficients->getRawCoefficients();
        const auto* h = highShelfCoefficients->getRawCoefficients();
        auto both = [l, h] (int index) { return Float4::set (l[index], l[index], h[index], h[index]); };
        const auto b0 = both (0), b1 = both (1), b2 = both (2), a1 = both (3), a2 = both (4);
        auto s1 = Float4::set (lowShelf[0].lv1, lowShelf[1].lv1, highShelf[0].lv1, highShelf[1].lv1);
        auto s2 = Float4::set (lowShelf[0].lv2, lowShelf[1].lv2, highShelf[0].lv2, highShelf[1].lv2);

        auto step = [&] (Float4 in) {
            const auto out = in * b0 + s1;
            s1 = in * b1 - out * a1 + s2;
            s2 = in * b2 - out * a2;
            return out;
        };
        auto load = [left, right] (size_t i) { return Float4::loadPair (left + i, right + i); };
        // The high shelf's output for a sample sits in lanes 2 and 3.
        auto storeUpper = [left, right] (size_t i, Float4 out) { Lanes::upperHalf (out).storePair (left + i, right + i); };

        if (numSamples > 0)
        {
            const auto firstS1 = s1, firstS2 = s2;
            auto out = step (load (0));
            // The upper lanes had no real input in this first step, so their saved state is put
            // back while the lower lanes keep their update. Without this the high shelf would
            // advance one sample too many in each block.
            s1 = Lanes::joinHalves (s1, firstS1);
            s2 = Lanes::joinHalves (s2, firstS2);

            for (size_t i = 1; i < numSamples; ++i)
            {
                // Sample i is loaded before the finished sample i - 1 is stored, and the store
                // touches only positions already read, so the work can be done in place. The
                // previous step's low-shelf output moves into the upper lanes as the high shelf's
                // input.
                out = step (Lanes::lowHalves (load (i), out));
                storeUpper (i - 1, out);
            }

            const auto lastS1 = s1, lastS2 = s2;
            out = step (Lanes::lowHalves (Float4::zero(), out));
            storeUpper (numSamples - 1, out);
            // Now the lower lanes ran on padding, so they take back the state from before the step
            // and only the high shelf keeps its update. A block of one sample skips the loop and
            // still passes through both shelves.
            s1 = Lanes::joinHalves (lastS1, s1);
            s2 = Lanes::joinHalves (lastS2, s2);
        }

        alignas (16) float lanes[2][4];
        s1.storeAligned (lanes[0]);
        s2.storeAligned (lanes[1]);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            lowShelf[ch] = { lanes[0][ch], lanes[1][ch] };
            highShelf[ch] = { lanes[0][2 + ch], lanes[1][2 + ch] };
            for (auto* v : { &lowShelf[ch].lv1, &lowShelf[ch].lv2, &highShelf[ch].lv1, &highShelf[ch].lv2 })
                juce::dsp::util::snapToZero (*v);
        }
    }
}

//==============================================================================
Distortion::Distortion() = default;

Distortion::~Distortion() = default;

// Carries the values stored by parameter callbacks over to the smoothers, which belong to the
// audio path. Setting an unchanged target does not restart a ramp, so this can run on each chunk.
void Distortion::takeTargets()
{
    driveSmoothed.setTargetValue (driveTarget.load());
    mixSmoothed.setTargetValue (mixTarget.load());
    outputSmoothed.setTargetValue (outputTarget.load());
    biasSmoothed.setTargetValue (biasTarget.load());
}

void Distortion::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    // Its filters and ramps are designed from the rate.
    const auto spec = UsableRate::of (hostSpec);
    sampleRate = (float) spec.sampleRate;
    tape.prepare (spec);

    // Targets must be loaded before the loop below, which makes each smoother jump to its own
    // target. In the other order the first block would ramp from stale values.
    takeTargets();
    for (auto* smoother : { &driveSmoothed, &mixSmoothed, &outputSmoothed, &biasSmoothed })
    {
        smoother->reset (spec.sampleRate, 0.02);
        smoother->setCurrentAndTargetValue (smoother->getTargetValue());
    }

    for (auto* gain : { &preGain, &postGain })
        gain->reset (spec.sampleRate, 0.02);

    const auto channels = juce::jmax ((juce::uint32) 1, spec.numChannels);
    // Each channel holds tapeDryDelaySamples of history followed by room for one prepared block.
    // setSize is told not to clear, so the clear below is what removes dry signal from an earlier
    // run.
    dryBuffer.setSize ((int) juce::jmin (channels, (juce::uint32) 2), tapeDryDelaySamples + (int) spec.maximumBlockSize,
                       false, false, true);
    dryBuffer.clear();
    dryVolume.reset (spec.sampleRate, 0.05);
    wetVolume.reset (spec.sampleRate, 0.05);
    tone.prepare (spec);

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    const auto rate = spec.sampleRate;
    const auto highPass = Coefficients::makeHighPass (rate, designFrequency (150.0, rate), juce::MathConstants<float>::sqrt2 / 2.0f);
    const auto lowPass = Coefficients::makeLowPass (rate, designFrequency (9000.0, rate), juce::MathConstants<float>::sqrt2 / 2.0f);
    const auto bandPass = Coefficients::makeBandPass (rate, designFrequency (800.0, rate), 0.7f);
    for (size_t ch = 0; ch < 2; ++ch)
    {
        // Both channels point at one shared coefficient set but keep their own state. The resets
        // come after the assignment, because a filter sizes its state from the order of its
        // coefficients.
        softClipHighPass[ch].coefficients = highPass;
        tubeLowPass[ch].coefficients = lowPass;
        fuzzBandPass[ch].coefficients = bandPass;
        softClipHighPass[ch].reset();
        tubeLowPass[ch].reset();
        fuzzBandPass[ch].reset();
    }

    // A non-zero maxBlockSize also marks the object as prepared: process returns early while it is
    // zero, which keeps its loop from stepping by nothing for ever.
    maxBlockSize = spec.maximumBlockSize;
    maxChannels = channels;
}

void Distortion::reset() {}

void Distortion::setMix (float proportion) { setTargetWhenFinite (mixTarget, proportion); }

// The curve models use the value directly, while the tape gets it bent around 0.5 by a power of
// 0.3, which is steep near zero. A value of 1 gives 0.8, -1 gives 0.2, 0.1 gives about 0.65 and 0
// gives 0.5.
void Distortion::setBias (float value)
{
    if (! std::isfinite (value))
        return;
    biasTarget.store (value);
    const auto sign = value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
    tapeBiasTarget.store (0.5f + 0.3f * sign * std::pow (std::abs (value), 0.3f));
    // The flag is raised after the value is stored, so a chunk that sees the flag also finds the
    // new value.
    tapeBiasPending.store (true);
}

// Takes at most two channels, the size of the pointer array below. While ramping, the gain
// advances once per sample and is shared by the channels; stepping it per channel would shorten
// the ramp and shift the stereo balance.
void Distortion::applyGain (juce::SmoothedValue<float>& gain, juce::dsp::AudioBlock<float>& block, size_t numChannels) noexcept
{
    const auto numSamples = block.getNumSamples();

    // A settled gain is the same number on every sample: no per-sample steps to take.
    if (! gain.isSmoothing())
    {
        const auto g = gain.getTargetValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), g, (int) numSamples);
        return;
    }

    float* data[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
        data[ch] = block.getChannelPointer (ch);
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto g = gain.getNextValue();
        for (size_t ch = 0; ch < numChannels; ++ch)
            data[ch][i] *= g;
    }
}

void Distortion::setWetMixProportion (float proportion)
{
    const auto wet = juce::jlimit (0.0f, 1.0f, proportion);
    dryVolume.setTargetValue (1.0f - wet);
    wetVolume.setTargetValue (wet);
}

// With tape, latency equals tapeDryDelaySamples, so the dry signal is read from the start of the
// buffer and lags the input by that amount, in step with the wet signal. With the other models
// latency is zero, so reading starts at the samples just copied in and the dry signal is not
// delayed.
void Distortion::mixWithDelayedDry (juce::dsp::AudioBlock<float>& block, size_t numChannels, int latency) noexcept
{
    const auto numSamples = block.getNumSamples();
    DryWetBlend::mix (wetVolume, dryVolume, block.getSubsetChannelBlock (0, numChannels), dryBuffer,
                      tapeDryDelaySamples - latency);

    // The chunk's last samples become the start of the next one's dry signal.
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* d = dryBuffer.getWritePointer ((int) ch);
        // Copying upwards from the lowest index matters when a chunk is shorter than the delay:
        // source and destination then overlap, and each sample is read before it is overwritten.
        for (size_t k = 0; k < (size_t) tapeDryDelaySamples; ++k)
            d[k] = d[numSamples + k];
    }
}

void Distortion::setDriveTarget (float decibels) { setTargetWhenFinite (driveTarget, decibels); }
void Distortion::setOutputTarget (float decibels) { setTargetWhenFinite (outputTarget, decibels); }

void Distortion::parameterChanged (const juce::String& id, float v)
{
    if (id == DistortionIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::linkParam)
        inOutLink = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::paramDrive)
        setDriveTarget (v);
    else if (id == DistortionIDs::paramTone)
        setToneTarget (v);
    else if (id == DistortionIDs::paramOutput)
        setOutputTarget (v);
    else if (id == DistortionIDs::paramMix)
        setMix (v);
    else if (id == DistortionIDs::paramBias)
        setBias (v);
    else if (id == DistortionIDs::paramDistortionModel)
    {
        // An index outside the enum is ignored and the current model stays selected.
        if ((int) v >= Tape && (int) v <= Diode)
            model = (int) v;
    }
}

void Distortion::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    if (maxBlockSize == 0 || block.getNumChannels() == 0)
        return;

    // The dry buffer holds at most one prepared block, so longer blocks go in pieces.
    for (size_t start = 0; start < block.getNumSamples(); start += maxBlockSize)
    {
        auto piece = block.getSubBlock (start, juce::jmin (maxBlockSize, block.getNumSamples() - start));
        processChunk (piece);
    }
}

// The model is a template argument, so the choice is made at compile time and the sample loop has
// no model branch. g is the drive as a fraction of 24 dB and also sets how much of each model's
// filter is blended in.
template <int CurveModel>
void Distortion::applyCurve (juce::dsp::AudioBlock<float>& block, size_t numChannels)
{
    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        for (size_t c = 0; c < numChannels; ++c)
        {
            auto& sample = block.getChannelPointer (c)[i];
            const auto x = sample;
            const auto g = driveSmoothed.getNextValue() / 24.0f;
            const auto b = biasSmoothed.getNextValue();

            if constexpr (CurveModel == SoftClipper)
            {
                const auto h = softClipHighPass[c].processSample (x);
                auto y = x + g * (h - x);
                // q bends the bias into the range -1 to 1 and k grows from 1 towards 2 with it.
                // The half-wave on the side of the bias is scaled by k twice and the other half
                // once; dividing by k at the end leaves the other half with unit slope near zero.
                // A bias of 1 gives q = 0.63 and k = 1.63, so small positive samples gain 1.63
                // while negative ones gain 1. With no bias both halves match.
                const auto q = b > 0.0f ? 1.0f - std::exp (-b) : std::exp (b) - 1.0f;
                const auto k = 1.0f + std::abs (q);
                y = y * 1.5708f * k;
                if ((q > 0.0f && y > 0.0f) || (q <= 0.0f && y < 0.0f))
                    y *= k;
                sample = 0.63661975f * std::atan (y) / k;
            }
            else if constexpr (CurveModel == Tube)
            {
                const auto v = 0.25f * g + b;
                // These set how early each half saturates: f levels off at 1/wp above zero and
                // -1/wn below. At full drive they are 0.70 and 1.30, for limits near 1.43 and
                // -0.77. The 0.02 keeps the divisions defined at zero drive, where the curve is
                // almost straight.
                const auto wp = 0.68f * g + 0.02f;
                const auto wn = 1.28f * g + 0.02f;
                auto f = [wp, wn] (float z) {
                    return z > 0.0f ? (1.0f - std::exp (-wp * z)) / wp : -(1.0f - std::exp (wn * z)) / wn;
                };
                // v shifts the working point along the curve, and subtracting f (v) takes out the
                // constant that shift adds, so a zero input gives zero here.
                const auto y = f (x + v) - f (v);
                sample = y + g * (tubeLowPass[c].processSample (y) - y);
            }
            else if constexpr (CurveModel == Fuzz)
            {
                const auto u = x + g * (fuzzBandPass[c].processSample (x) - x);
                const auto t = std::tanh ((1.0f + 2.5f * g) * u + b);
                // t lies within -1 to 1, so this second curve cannot exceed 0.7 * (1 - exp (-2)),
                // about 0.61, in either direction.
                sample = t > 0.0f ? 0.7f * (1.0f - std::exp (-2.0f * t)) : 0.7f * (std::exp (2.0f * t) - 1.0f);
            }
            else if constexpr (CurveModel == Diode)
            {
                auto diode = [g] (float z) {
                    if (z >= 0.0f)
                        return 1.0f - std::exp (-z * (1.0f + 0.3f * z));
                    // Below zero the curve heads for -(1 + 0.15 g), which is -1.15 at full drive;
                    // the limit holds it at -1.
                    return juce::jmax (-1.0f, (1.0f + 0.15f * g) * (std::exp (z * (1.0f + (0.5f * g + 0.3f) * -z)) - 1.0f));
                };
                sample = diode (x + b) - diode (b);
            }
        }
    }
}

// Works on at most two channels and leaves further ones untouched. The smoothers are moved on by
// the whole chunk and their end values used, and the pre- and post-gain then ramp sample by sample
// towards the gains derived from them.
void Distortion::processChunk (juce::dsp::AudioBlock<float>& fullBlock)
{
    const auto numSamples = fullBlock.getNumSamples();
    const auto numChannels = juce::jmin (fullBlock.getNumChannels(), maxChannels, (size_t) 2);
    auto block = fullBlock.getSubsetChannelBlock (0, numChannels);

    takeTargets();
    const auto driveDb = driveSmoothed.skip ((int) numSamples);
    const auto mixValue = mixSmoothed.skip ((int) numSamples);
    const auto outputDb = outputSmoothed.skip ((int) numSamples);
    biasSmoothed.skip ((int) numSamples);

    const auto currentModel = model.load();
    const auto latency = currentModel == Tape ? tapeDryDelaySamples : 0;
    setWetMixProportion (mixValue);

    // Tape receives only 15/24 of the drive: a setting of 24 dB pushes it by 15 dB, and the other
    // models by the full 24 dB.
    preGain.setTargetValue (decibelsToGain (currentModel == Tape ? 15.0f * driveDb / 24.0f : driveDb));

    float postDb;
    if (inOutLink.load())
    {
        // k is the cut in dB applied at 24 dB of drive when input and output are linked. At 12 dB
        // of drive, tape is lowered by 5 dB, fuzz by 10 dB and the others by 7.5 dB.
        const auto k = currentModel == Tape ? 10.0f : (currentModel == Fuzz ? 20.0f : 15.0f);
        postDb = -(driveDb * k / 24.0f);
    }
    else
    {
        // Maps the output setting from -24 to 24 dB onto -17 to 17 dB, with 0 staying at 0.
        postDb = (outputDb + 24.0f) * 34.0f / 48.0f - 17.0f;
    }
    postGain.setTargetValue (decibelsToGain (postDb));

    // The bypass test comes after the smoothers have moved, so they follow parameter changes
    // during bypass and do not start from old values afterwards. The audio itself is left as it
    // came in.
    if (bypassed.load() || numSamples == 0)
        return;

    sanitise (block, numChannels);

    // exchange clears the flag before the value is read. A change arriving between the two is
    // either read now or raises the flag again for the next chunk, so it is not lost.
    if (tapeBiasPending.exchange (false))
        tape.bias = tapeBiasTarget.load();

    // The dry copy is taken after the clean-up and before the pre-gain overwrites the block, and
    // goes behind the history kept from the previous chunk.
    for (size_t ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::copy (dryBuffer.getWritePointer ((int) ch, tapeDryDelaySamples),
                                           block.getChannelPointer (ch), (int) numSamples);

    juce::dsp::ProcessContextReplacing<float> context (block);
    applyGain (preGain, block, numChannels);

    switch (currentModel)
    {
        case Tape:        tape.process (context); break;
        case SoftClipper: applyCurve<SoftClipper> (block, numChannels); break;
        case Tube:        applyCurve<Tube> (block, numChannels); break;
        case Fuzz:        applyCurve<Fuzz> (block, numChannels); break;
        case Diode:       applyCurve<Diode> (block, numChannels); break;
        default: break;
    }

    // Tone and post-gain run before the blend, so they shape the wet signal only and a mix of 0
    // returns the dry signal at its own level.
    tone.process (context);
    applyGain (postGain, block, numChannels);
    mixWithDelayedDry (block, numChannels, latency);
}

//==============================================================================
DistortionWithMultiband::DistortionWithMultiband()
{
    lowBandLowpass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    lowBandAllpass.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
    upperHighpass.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    midBandLowpass.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    highBandHighpass.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
}

DistortionWithMultiband::~DistortionWithMultiband() = default;

void DistortionWithMultiband::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    // Its band split and ramps are designed from the rate.
    const auto spec = UsableRate::of (hostSpec);
    sampleRate = spec.sampleRate;
    const auto channels = juce::jmax ((juce::uint32) 1, spec.numChannels);
    const juce::dsp::ProcessSpec bandSpec { spec.sampleRate, spec.maximumBlockSize, channels };

    for (auto* filter : { &lowBandLowpass, &lowBandAllpass, &upperHighpass, &midBandLowpass, &highBandHighpass })
        filter->prepare (bandSpec);

    for (auto* band : { &lowBand, &midBand, &highBand })
    {
        band->setSize ((int) channels, (int) spec.maximumBlockSize, false, false, true);
        band->clear();
    }

    for (auto& band : bandDistortions)
        band.prepare (bandSpec);

    analyserRing1.prepare ((int) spec.maximumBlockSize);
    analyserRing0.prepare ((int) spec.maximumBlockSize);

    for (auto [smoother, target] : { std::pair { &lowCutoffSmoothed, &lowCutoffTarget },
                                     std::pair { &highCutoffSmoothed, &highCutoffTarget } })
    {
        smoother->reset (spec.sampleRate, 0.05);
        smoother->setCurrentAndTargetValue (target->load());
    }

    // Cut-offs are held to at least 10 Hz, so -1 can never match one, and the call below is sure
    // to tune the filters for the new rate.
    tunedLow = tunedHigh = -1.0f;
    tuneCrossovers (lowCutoffSmoothed.getCurrentValue(), highCutoffSmoothed.getCurrentValue());
}

void DistortionWithMultiband::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (! bypassed.load())
        processMultibandFilters (context);
}

void DistortionWithMultiband::reset() {}

void DistortionWithMultiband::parameterChanged (const juce::String& id, float v)
{
    if (id == DistortionIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == DistortionIDs::linkParam)
    {
        for (size_t i = 1; i < bandDistortions.size(); ++i)
            bandDistortions[i].inOutLink = ! juce::approximatelyEqual (v, 0.0f);
    }
    else if (id == DistortionIDs::paramDrive) { drive = v; applyAll(); }
    else if (id == DistortionIDs::paramTone) { tone = v; applyAll(); }
    else if (id == DistortionIDs::paramOutput) { output = v; applyAll(); }
    else if (id == DistortionIDs::paramMix) { mix = v; applyAll(); }
    else if (id == DistortionIDs::paramBias)
    {
        for (size_t i = 1; i < bandDistortions.size(); ++i)
            bandDistortions[i].setBias (v);
    }
    else if (id == DistortionIDs::paramDistortionModel)
    {
        if ((int) v >= Distortion::Tape && (int) v <= Distortion::Diode)
            for (auto& band : bandDistortions)
                band.model = (int) v;
    }
    else if (id == DistortionIDs::lowFreqCutoff) { lowCutoff = v; applyAll(); }
    else if (id == DistortionIDs::highFreqCutoff) { highCutoff = v; applyAll(); }
}

// Recomputes each derived target from the stored raw values, so it can run after any single
// change. Drive, tone and output scale with the master level; the mix does not.
void DistortionWithMultiband::applyAll()
{
    const auto m = masterLevel.load();
    for (size_t i = 1; i < bandDistortions.size(); ++i)
    {
        auto& band = bandDistortions[i];
        band.setDriveTarget (drive.load() * m);
        band.setToneTarget (tone.load() * m);
        band.setOutputTarget (output.load() * m);
        band.setMix (mix.load());
    }

    // The master level pulls both cut-offs towards the edges of the audible range, on a
    // logarithmic scale, so a lower level leaves more of the spectrum in the saturated band.
    auto scaled = [m] (float cutoff, float edge) {
        // A level of 1 gives the cut-off itself and 0 gives the edge. At 0.5 a low cut-off of 2000
        // Hz becomes 20 * sqrt (100) = 200 Hz, and a high one of 5000 Hz becomes 20000 * sqrt
        // (0.25) = 10000 Hz.
        const auto value = edge * std::pow (cutoff / edge, m);
        return std::isfinite (value) ? juce::jlimit (20.0f, 20000.0f, value) : edge;
    };
    lowCutoffTarget = scaled (lowCutoff.load(), 20.0f);
    highCutoffTarget = scaled (highCutoff.load(), 20000.0f);
}

void DistortionWithMultiband::tuneCrossovers (float low, float high)
{
    // Kept clear of Nyquist: a crossover tuned at or above it turns unstable and fills the
    // output with NaN at the lower host rates.
    const auto limit = designFrequency (20000.0, sampleRate);
    low = juce::jlimit (10.0f, limit, low);
    high = juce::jlimit (10.0f, limit, high);

    // The comparison uses the limited value, so a ramp moving beyond the limit causes no retuning.
    // Filters that share a split are tuned together, since their outputs only add up when their
    // cut-offs agree.
    if (low != tunedLow)
    {
        lowBandLowpass.setCutoffFrequency (low);
        upperHighpass.setCutoffFrequency (low);
        tunedLow = low;
    }
    if (high != tunedHigh)
    {
        lowBandAllpass.setCutoffFrequency (high);
        midBandLowpass.setCutoffFrequency (high);
        highBandHighpass.setCutoffFrequency (high);
        tunedHigh = high;
    }
}

void DistortionWithMultiband::processMultibandFilters (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto bandSize = (size_t) midBand.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), (size_t) midBand.getNumChannels(), (size_t) 2);
    // Before prepare the band buffers are empty; a bandSize of zero would also keep the loop below
    // from moving forward.
    if (bandSize == 0 || numChannels == 0)
        return;

    for (size_t start = 0; start < block.getNumSamples(); start += bandSize)
    {
        auto piece = block.getSubBlock (start, juce::jmin (bandSize, block.getNumSamples() - start));
        processChunk (piece, numChannels);
    }
}

// midBand first holds the clean input and is then overwritten by the middle band, so the block
// stays free to receive the sum at the end.
void DistortionWithMultiband::processChunk (juce::dsp::AudioBlock<float>& block, size_t numChannels)
{
    const auto n = block.getNumSamples();
    sanitise (block, numChannels);

    for (size_t ch = 0; ch < numChannels; ++ch)
        midBand.copyFrom ((int) ch, 0, block.getChannelPointer (ch), (int) n);

    lowCutoffSmoothed.setTargetValue (lowCutoffTarget.load());
    highCutoffSmoothed.setTargetValue (highCutoffTarget.load());
    tuneCrossovers (lowCutoffSmoothed.skip ((int) n), highCutoffSmoothed.skip ((int) n));

    // One pass of each crossover gives both of its sides (a fourth-order Linkwitz-Riley pair adds
    // up to its second-order all-pass, so the high side is that all-pass minus the low side).
    // In stereo all three filters run in a single pass with their states in registers; in mono
    // each runs over the whole block in turn, the high band's buffer holding the upper side of
    // the low split until the second split overwrites it.
    float* lowData[2] {};
    float* midData[2] {};
    float* highData[2] {};
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        lowData[ch] = lowBand.getWritePointer ((int) ch);
        midData[ch] = midBand.getWritePointer ((int) ch);
        highData[ch] = highBand.getWritePointer ((int) ch);
    }

    if (numChannels == 2)
    {
        ZUVaudio::LinkwitzRileyFilter::processThreeBandStereo (lowBandLowpass, lowBandAllpass, midBandLowpass, midData[0],
                                                               midData[1], lowData[0], lowData[1], midData[0], midData[1],
                                                               highData[0], highData[1], n);
    }
    else
    {
        lowBandLowpass.processCrossover (0, midData[0], lowData[0], highData[0], n);
        // The second split turns the phase of the mid and high bands around the high cut-off.
        // Passing the low band through an all-pass at the same cut-off gives it the same turn, so
        // the three bands add up without dips where they overlap.
        lowBandAllpass.processChannel (0, lowData[0], lowData[0], n);
        midBandLowpass.processCrossover (0, highData[0], midData[0], highData[0], n);
    }

    // This block refers to midBand's own memory, so the saturated result is already in midData
    // when the bands are summed.
    auto mid = juce::dsp::AudioBlock<float> (midBand).getSubsetChannelBlock (0, numChannels).getSubBlock (0, n);
    const juce::dsp::ProcessContextReplacing<float> midContext (mid);
    bandDistortions[middleBand].process (midContext);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        auto* out = block.getChannelPointer (ch);
        // The first add writes low plus mid over the old input; the second adds the high band to
        // that, so their order matters.
        juce::FloatVectorOperations::add (out, lowData[ch], midData[ch], (int) n);
        juce::FloatVectorOperations::add (out, highData[ch], (int) n);
    }
}

void DistortionWithMultiband::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout, Steps steps)
{
    using namespace Layout;
    const auto frequency = frequencyRange();
    const auto knob = [steps] (const juce::String& id, const juce::String& name, float start, float end, float defaultValue)
    {
        return steps == Steps::continuous ? floatParam (id, name, { start, end }, defaultValue)
                                          : plainFloat (id, name, start, end, defaultValue);
    };
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("dist", "Saturation", "|");
    // The chosen index is stored directly as the model number, so these names must stay in the
    // order of the Distortion enum.
    group->addChild (choiceParam (DistortionIDs::paramDistortionModel, "Saturation Model",
                                  { "Tape", "Soft Clipper", "Tube", "Fuzz", "Diode" }, 0));
    group->addChild (boolParam (DistortionIDs::paramBypass, "Saturation Bypass", false));
    group->addChild (boolParam (DistortionIDs::linkParam, "Saturation In/Out Link", true));
    group->addChild (knob (DistortionIDs::paramDrive, "Saturation Drive", 0.0f, 24.0f, 12.0f));
    group->addChild (knob (DistortionIDs::paramTone, "Saturation Tone", -12.0f, 12.0f, 0.0f));
    group->addChild (floatParam (DistortionIDs::lowFreqCutoff, "Saturation Low Cut", frequency, 20.0f, " Hz"));
    group->addChild (floatParam (DistortionIDs::highFreqCutoff, "Saturation High Cut", frequency, 20000.0f, " Hz"));
    group->addChild (knob (DistortionIDs::paramOutput, "Saturation Output", -24.0f, 24.0f, 0.0f));
    group->addChild (knob (DistortionIDs::paramMix, "Saturation Mix", 0.0f, 1.0f, 1.0f));
    layout.add (std::move (group));
}

void DistortionWithMultiband::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::fillList (apvts, boundParameters,
                       { DistortionIDs::paramDistortionModel, DistortionIDs::paramBypass, DistortionIDs::linkParam,
                         DistortionIDs::paramDrive, DistortionIDs::paramTone, DistortionIDs::paramOutput,
                         DistortionIDs::paramMix });
    modelParameter = Binding::typed<juce::AudioParameterChoice> (apvts, DistortionIDs::paramDistortionModel);
    if (modelParameter != nullptr)
        for (auto& band : bandDistortions)
            band.model = modelParameter->getIndex();

    // Starting values go through the same handler as later changes. The handler recomputes the
    // derived targets after each continuous value, so intermediate results may mix old and new
    // ones, but the last call sees the full set.
    for (const auto& id : { DistortionIDs::lowFreqCutoff, DistortionIDs::highFreqCutoff, DistortionIDs::paramBypass,
                            DistortionIDs::linkParam, DistortionIDs::paramDrive, DistortionIDs::paramTone,
                            DistortionIDs::paramOutput, DistortionIDs::paramMix })
        parameterChanged (id, Binding::value (apvts, id));
}

// Listeners report later changes only, so bindParameters is needed for the starting values. A
// callback may arrive on whichever thread changes the parameter, which is why the handlers leave
// targets for the audio path to collect.
void DistortionWithMultiband::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { DistortionIDs::paramBypass, DistortionIDs::linkParam, DistortionIDs::paramDrive,
                       DistortionIDs::paramTone, DistortionIDs::paramOutput, DistortionIDs::paramMix,
                       DistortionIDs::paramDistortionModel, DistortionIDs::lowFreqCutoff, DistortionIDs::highFreqCutoff });
}
