/*
 * Each block is cut into pieces no longer than the prepared size, and in each piece the peak level
 * of the audio or of a key signal becomes a smoothed gain curve in decibels, which is applied to
 * the audio and blended with an untouched copy. With look-ahead on, both copies are delayed and
 * the curve is reshaped so that gain falls before a peak arrives. Setters and parameter changes
 * store atomics, and applyAll turns some of them into targets that pickUpTargets hands to the
 * ramped stages at the start of a block. prepare must run before process does anything.
 */
#include "dsp/ZUVCompressor.h"

#include "core/ParameterBinding.h"
#include "core/ParameterIDs.h"
#include "dsp/SampleGuard.h"

namespace
{
constexpr float decibelsPerNeper = 8.6858896f;   // 20 / ln 10
constexpr float nepersPerDecibel = 0.11512925f;  // ln 10 / 20

float gainFromDecibels (float dB) { return std::exp (dB * nepersPerDecibel); }
} // namespace

//==============================================================================
void ZUVCompressor::Delay::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    delaySamples = spec.sampleRate > 0.0 ? (int) ((double) delaySeconds * spec.sampleRate) : 0;

    const auto channels = (int) spec.numChannels;
    const auto length = juce::jmax (0, delaySamples + (int) spec.maximumBlockSize);
    // The ring holds the delay plus one full block because process writes a whole piece before
    // reading: with less room, the new samples would overwrite old ones that are still to be read.
    if (ring.getNumChannels() != channels || ring.getNumSamples() != length)
        ring.setSize (channels, length);
    ring.clear();
    writePosition = 0;
}

void ZUVCompressor::Delay::setDelayTime (float seconds)
{
    // Before the first prepare the sample rate is -1, so the constructor's calls only store the
    // time, and prepare later turns it into samples.
    delaySeconds = juce::jmax (0.0f, seconds);
    if (spec.sampleRate > 0.0)
        prepare (spec);
}

void ZUVCompressor::Delay::clear()
{
    ring.clear();
    writePosition = 0;
}

void ZUVCompressor::Delay::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto length = ring.getNumSamples();
    // An unprepared delay has an empty ring and a block size of 0, and lets audio through
    // unchanged. A piece size of 0 would also keep the loop below from ever advancing.
    const auto maxPiece = (size_t) spec.maximumBlockSize;
    if (bypassed || length == 0 || maxPiece == 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    auto& block = context.getOutputBlock();
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) ring.getNumChannels());

    for (size_t start = 0; start < block.getNumSamples(); start += maxPiece)
    {
        const auto n = (int) juce::jmin (maxPiece, block.getNumSamples() - start);
        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* data = block.getChannelPointer (ch) + start;
            auto* stored = ring.getWritePointer ((int) ch);

            // Every channel starts from the same write position, so the member moves on only after
            // the channel loop. Writing comes before reading, which makes a delay of 0 return the
            // samples just stored.
            auto position = writePosition;
            for (int i = 0; i < n; ++i)
            {
                stored[position] = data[i];
                if (++position == length)
                    position = 0;
            }

            // The delay is never longer than the ring, so adding the length once is enough to
            // bring the position back into range.
            auto readPosition = writePosition - delaySamples;
            if (readPosition < 0)
                readPosition += length;
            for (int i = 0; i < n; ++i)
            {
                data[i] = stored[readPosition];
                if (++readPosition == length)
                    readPosition = 0;
            }
        }
        writePosition = (writePosition + n) % length;
    }
}

//==============================================================================
ZUVCompressor::ZUVCompressor()
{
    makeupGain.setRampDurationSeconds (0.01);
    lookAheadDelay.setDelayTime (0.005f);
    dryDelay.setDelayTime (0.005f);
    updateTimeCoefficients();
}

ZUVCompressor::~ZUVCompressor() = default;

void ZUVCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    // A rate of 0 or below keeps the previous one. The coefficients are computed from the stored
    // rate, so they are renewed after this.
    if (spec.sampleRate > 0.0)
        sampleRate = spec.sampleRate;
    const auto fs = sampleRate.load();
    updateTimeCoefficients();

    maxBlockSize = juce::jmax ((size_t) 1, (size_t) spec.maximumBlockSize);
    // Owners may hand a stereo block to a compressor prepared for mono; two channels are always
    // ready.
    processChannels = juce::jmax ((size_t) 2, (size_t) spec.numChannels);
    const juce::dsp::ProcessSpec internalSpec { fs, (juce::uint32) maxBlockSize, (juce::uint32) processChannels };

    // The target is set before the gain is prepared, because preparing resets its ramp to the
    // target: playback starts at the right make-up instead of gliding to it.
    makeupGain.setGainLinear (makeupGainTarget.load());
    makeupGain.setRampDurationSeconds (0.01);
    makeupGain.prepare (internalSpec);

    // The shares stand at the current proportion from the first block, unramped.
    appliedWetProportion = wetProportionTarget.load();
    const auto wetShare = juce::jlimit (0.0f, 1.0f, appliedWetProportion);
    dryVolume.reset (fs, 0.05);
    wetVolume.reset (fs, 0.05);
    dryVolume.setCurrentAndTargetValue (1.0f - wetShare);
    wetVolume.setCurrentAndTargetValue (wetShare);

    const auto doubledRate = 2.0f * (float) fs;
    // This must give the same count as Delay::prepare, which multiplies the same time by the same
    // doubled rate and also truncates. At 48 kHz both get 479, since 0.005f lies just below 0.005.
    // If the two differed, the gain curve would slide against the audio.
    lookAheadSamples = (int) ((double) 0.005f * (double) doubledRate);
    lookAheadRing.assign (2 * maxBlockSize + (size_t) lookAheadSamples, 0.0f);
    writePosition = 0;
    lastPushedSamples = 0;
    const juce::dsp::ProcessSpec delaySpec { (double) doubledRate, (juce::uint32) (2 * maxBlockSize),
                                             (juce::uint32) processChannels };
    lookAheadDelay.prepare (delaySpec);
    dryDelay.prepare (delaySpec);
    dryScratch.setSize ((int) processChannels, (int) maxBlockSize);
    // Taking the switch over here keeps the first block from seeing a change; the rings have just
    // been cleared anyway.
    lookAheadActive = lookAheadEnabled.load();

    detectorBuffer.setSize (2, (int) maxBlockSize);
    detectorBuffer.clear();
    sideChainBuffer.setSize (2, (int) maxBlockSize);
    sideChainBuffer.clear();

    toneEQ.prepare (internalSpec);
    prepared = true;
}

void ZUVCompressor::pickUpTargets()
{
    const auto wet = wetProportionTarget.load();
    // Only a changed proportion sets new ramp targets. The two shares add up to 1 at both ends of
    // the ramp, for example 0.25 dry and 0.75 wet.
    if (wet != appliedWetProportion)
    {
        const auto wetShare = juce::jlimit (0.0f, 1.0f, wet);
        dryVolume.setTargetValue (1.0f - wetShare);
        wetVolume.setTargetValue (wetShare);
        appliedWetProportion = wet;
    }
    makeupGain.setGainLinear (makeupGainTarget.load());

    const bool lookAhead = lookAheadEnabled.load();
    if (lookAhead != lookAheadActive)
    {
        lookAheadActive = lookAhead;
        // What the delay and the gain ring held from an earlier look-ahead spell is stale: played
        // now it would repeat old audio.
        if (lookAhead)
        {
            // Zeros in this ring mean 0 dB, so unity gain, while zeros in the two delays are
            // silence. After switching on, the output is therefore silent for the length of the
            // look-ahead.
            std::fill (lookAheadRing.begin(), lookAheadRing.end(), 0.0f);
            writePosition = 0;
            lookAheadDelay.clear();
            dryDelay.clear();
        }
    }
}

void ZUVCompressor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    if (bypassed.load() || ! prepared)
        return;

    const auto& block = context.getOutputBlock();
    const auto channels = juce::jmin (block.getNumChannels(), processChannels);
    const auto numSamples = block.getNumSamples();
    if (channels == 0 || numSamples == 0)
        return;

    juce::ScopedNoDenormals noDenormals;
    pickUpTargets();

    // Longer blocks than prepared for are taken in prepared-size pieces.
    const auto working = block.getSubsetChannelBlock (0, channels);
    // The start of each piece is passed on so that the key is read from the matching place. With a
    // prepared size of 512, a block of 1200 samples runs as 512, 512 and 176 with offsets 0, 512
    // and 1024.
    for (size_t start = 0; start < numSamples; start += maxBlockSize)
        processChunk (working.getSubBlock (start, juce::jmin (maxBlockSize, numSamples - start)), start);
}

void ZUVCompressor::processChunk (juce::dsp::AudioBlock<float> block, size_t keyOffset)
{
    // Sanitising comes first, so the dry copy, the detector and the wet path all start from the
    // same samples.
    const auto n = block.getNumSamples();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        SampleGuard::sanitise (block.getChannelPointer (ch), n);

    juce::dsp::AudioBlock<float> dry (dryScratch.getArrayOfWritePointers(), block.getNumChannels(), n);
    dry.copyFrom (block);
    // The dry part is held back as long as the compressed part, so a mix below 1 does not
    // comb-filter.
    if (lookAheadActive)
        dryDelay.process (juce::dsp::ProcessContextReplacing<float> (dry));

    auto* detector = detectorBuffer.getWritePointer (0);
    auto* curve = detectorBuffer.getWritePointer (1);
    // The level is measured before the wet audio is delayed. That head start is what lets
    // applyLookAhead lower the gain ahead of a peak.
    computeDetector (block, keyOffset, detector);
    computeGainCurve (detector, curve, n);

    juce::dsp::ProcessContextReplacing<float> context (block);
    if (lookAheadActive)
    {
        lookAheadDelay.process (context);
        applyLookAhead (curve, (int) n);
    }
    else
    {
        // Both branches leave the curve as linear factors; applyLookAhead does this conversion
        // itself while reading its ring.
        for (size_t i = 0; i < n; ++i)
            curve[i] = gainFromDecibels (curve[i]);
    }

    applyCurveAndMakeup (block, curve);
    // The EQ runs before the mix, so it colours the compressed part and leaves the dry copy alone.
    if (model.load() == NewYork)
        toneEQ.process (context);
    mixWithDry (block);
}

void ZUVCompressor::applyCurveAndMakeup (juce::dsp::AudioBlock<float>& block, const float* curve)
{
    const auto n = block.getNumSamples();
    // A moving make-up gain has a different value at each sample, so the gain object applies it in
    // a second pass and advances its own ramp there.
    if (makeupGain.isSmoothing())
    {
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (ch), curve, (int) n);
        makeupGain.process (juce::dsp::ProcessContextReplacing<float> (block));
        return;
    }

    // A make-up gain at rest is one factor: one pass does both products, rounded one after the
    // other as two passes would.
    const auto makeup = makeupGain.getGainLinear();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
            data[i] = (data[i] * curve[i]) * makeup;
    }
}

void ZUVCompressor::mixWithDry (juce::dsp::AudioBlock<float>& block)
{
    DryWetBlend::mix (wetVolume, dryVolume, block, dryScratch);
}

void ZUVCompressor::computeDetector (const juce::dsp::AudioBlock<float>& block, size_t keyOffset,
                                     float* detector) const
{
    const auto n = block.getNumSamples();

    if (useSideChain.load())
    {
        std::fill (detector, detector + n, 0.0f);
        const auto keyChannels = juce::jmin ((int) block.getNumChannels(), sideChainBuffer.getNumChannels());
        // A key shorter than the block counts as silence where it ends.
        const auto available = (size_t) juce::jlimit (0, (int) n, sideChainBuffer.getNumSamples() - (int) keyOffset);
        for (int c = 0; c < keyChannels; ++c)
        {
            // With nothing left of the key, the pointer stays at the start of the channel, so no
            // address past the buffer is formed.
            const auto* key = sideChainBuffer.getReadPointer (c) + (available > 0 ? keyOffset : 0);
            for (size_t i = 0; i < available; ++i)
                detector[i] = std::max (detector[i], std::abs (key[i])); // a NaN key sample is ignored
        }
        return;
    }

    // The detector takes the largest magnitude across the channels, so 0.2 on the left and -0.8 on
    // the right give 0.8. One curve then drives all channels, which keeps the stereo balance
    // steady during reduction.
    const auto* first = block.getChannelPointer (0);
    for (size_t i = 0; i < n; ++i)
        detector[i] = std::abs (first[i]);
    for (size_t ch = 1; ch < block.getNumChannels(); ++ch)
    {
        const auto* data = block.getChannelPointer (ch);
        for (size_t i = 0; i < n; ++i)
            detector[i] = std::max (detector[i], std::abs (data[i]));
    }
}

// Turns each level into a gain in dB, then smooths it with a one-pole filter whose state,
// envelopeDb, carries over between pieces. With a threshold of -20 dB, a hard knee and a slope of
// -0.9, a level of 0 dB overshoots by 20 dB and asks for -18 dB.
void ZUVCompressor::computeGainCurve (const float* detector, float* curve, size_t numSamples)
{
    const auto thresholdDb = threshold.load();
    const auto halfWidth = juce::jmax (0.0f, halfKnee.load());
    const auto width = kneeWidth.load();
    const auto s = slope.load();
    const auto limit = gainComputerLimit.load();
    const auto attack = attackCoefficient.load();
    const auto release = releaseCoefficient.load();

    const bool softKnee = halfWidth > 0.0f && width > 0.0f;
    // The scale makes the quadratic meet the straight line when the width is twice the half width.
    // With half width 12, width 24 and slope -0.9 the knee gives 0 dB at -12 dB overshoot, -2.7 dB
    // at the threshold and -10.8 dB at +12 dB, the same as slope times overshoot.
    const auto kneeScale = softKnee ? s / (2.0f * width) : 0.0f;
    // Below the knee's start nothing happens, so the logarithm is only taken above it.
    const auto kneeStart = std::pow (10.0f, (thresholdDb - halfWidth) / 20.0f);

    auto envelope = envelopeDb;
    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto d = detector[i];
        auto g = 0.0f;
        if (d > kneeStart)
        {
            const auto overshoot = decibelsPerNeper * std::log (std::min (d, SampleGuard::maxMagnitude)) - thresholdDb;
            if (softKnee && overshoot <= halfWidth)
            {
                const auto x = overshoot + halfWidth;
                g = kneeScale * x * x;
            }
            else
            {
                g = s * overshoot;
            }
        }

        // The limit is a floor: no target goes deeper than it. A limit of 0 dB switches reduction
        // off, and negative infinity leaves it unbounded.
        const auto target = std::max (limit, g);
        // A rising gain uses the release coefficient and a falling one the attack coefficient.
        // From 0 dB towards -18 dB with an attack coefficient of 0.1, the envelope goes to -1.8
        // and then -3.42.
        const auto delta = target - envelope;
        envelope += delta * (delta >= 0.0f ? release : attack);
        curve[i] = envelope;
    }

    // Settings written as nonsense by an owner must not leave the envelope stuck.
    envelopeDb = std::isfinite (envelope) ? envelope : 0.0f;
}

// Stores the new dB values, bends the stored curve so that it falls early, then reads back the
// stretch that belongs to the delayed audio and replaces the caller's curve with linear factors.
void ZUVCompressor::applyLookAhead (float* curve, int numSamples)
{
    const auto size = (int) lookAheadRing.size();
    const auto lookAhead = lookAheadSamples;
    auto* ring = lookAheadRing.data();

    auto position = writePosition;
    for (int i = 0; i < numSamples; ++i)
    {
        ring[position] = curve[i];
        if (++position == size)
            position = 0;
    }
    writePosition = position;
    lastPushedSamples = numSamples;

    // Walk backwards from the newest value: every drop in gain gets a straight dB ramp over the
    // look-ahead span before it, so the reduction is in place when the loud sample arrives.
    if (lookAhead > 0)
    {
        // Here next is the highest gain the ramp allows one sample earlier. With a span of 4, a
        // value of -12 gives a step of 3, so the four samples before it are held to -9, -6, -3 and
        // 0 dB. A value at or below the ramp starts a new ramp of its own.
        auto next = 0.0f;
        auto step = 0.0f;
        auto index = position;
        const auto previous = [&] { index = (index == 0 ? size : index) - 1; };

        for (int j = 0; j < numSamples; ++j)
        {
            previous();
            auto& value = ring[index];
            if (value > next)
            {
                value = next;
                next += step;
            }
            else
            {
                step = -value / (float) lookAhead;
                next = value + step;
            }
        }

        // The ramp may run on into values from earlier calls, but only over the look-ahead span,
        // since those are exactly the ones not yet read out. It stops at the first value already
        // at or below it.
        for (int j = 0; j < lookAhead; ++j)
        {
            previous();
            auto& value = ring[index];
            if (! (value > next))
                break;
            value = next;
            next += step;
        }
    }

    // Reading starts one look-ahead span behind the samples just pushed, in step with
    // lookAheadDelay. The ring is longer than the span plus a full piece, so these values have not
    // been overwritten.
    auto readPosition = writePosition - lookAhead - numSamples;
    while (readPosition < 0)
        readPosition += size;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto dB = ring[readPosition];
        // Gains of -100 dB or less become exactly 0.
        curve[i] = dB > -100.0f ? gainFromDecibels (dB) : 0.0f;
        if (++readPosition == size)
            readPosition = 0;
    }
}

void ZUVCompressor::reset() {}

void ZUVCompressor::parameterChanged (const juce::String& id, float v)
{
    if (id == CompressorIDs::paramBypass)
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
    else if (id == CompressorIDs::paramRange)
    {
        // The parameter is a percentage of 20 dB, so 50 gives a limit of -10 dB.
        range = v * -20.0f / 100.0f;
        applyAll();
    }
    else if (id == CompressorIDs::paramMakeup)
    {
        makeupDb = v;
        applyAll();
    }
    else if (id == CompressorIDs::paramMix)
    {
        mix = v / 100.0f;
        applyAll();
    }
    else if (id == CompressorIDs::choices)
        setCompressorModel ((int) v);
}

void ZUVCompressor::applyAll()
{
    const auto wet = mix.load();
    // Written as a test for being above 0, so that a NaN mix also ends up as 0.
    wetProportionTarget = wet > 0.0f ? juce::jmin (wet, 1.0f) : 0.0f;

    const auto master = masterLevel.load();
    const auto limit = range.load() * master;
    // A limit of -40 dB or deeper counts as no limit at all.
    gainComputerLimit = limit > -40.0f ? limit : -std::numeric_limits<float>::infinity();

    auto makeup = master * makeupDb.load();
    if (autoMakeup.load())
    {
        // Maps attack times from 0.1 ms to 200 ms onto 0 to 1. The factor p stays at 1 until the
        // attack is well over 100 ms, and reaches 1.3 at 200 ms.
        const auto attackShape = juce::jmax (0.0f, (attackTime.load() - 0.0001f) / 0.1999f);
        const auto p = juce::jmax (1.0f, 1.3f * std::pow (attackShape, 0.7692308f));
        const auto ratioTerm = 1.0f - 1.0f / juce::jmax (ratio.load() - 1.0f, 1.0f);
        // The estimate never exceeds the reduction limit stored just above, so that store has to
        // come first. With threshold -20 dB, ratio 10 and a limit of -20 dB, it is 0.5 × 20 ×
        // 0.889, about 8.9 dB. At p = 1, mix 0.5 and full master level this adds about 4.4 dB.
        // Ratios up to 2 add nothing.
        auto expected = juce::jmin (-gainComputerLimit.load(), 0.5f * std::abs (threshold.load()) * ratioTerm);
        if (model.load() == Glue)
            expected *= 0.5f;
        makeup = master * (makeupDb.load() + p * expected * wet);
    }
    makeupGainTarget = makeup > -100.0f ? std::pow (10.0f, makeup / 20.0f) : 0.0f;

    // Uses the plain product rather than gainComputerLimit, which may be infinite. The tone gains
    // grow with the range: at -20 dB and full master level the amount is 1, and at a range of 0
    // the EQ gains set here are 0.
    const auto amount = -limit / 20.0f;
    toneEQ.setHighShelfFilterGain (4.0f * amount);
    toneEQ.setHighPeakFrequency (8000.0f);
    toneEQ.lowPeak.frequency = 300.0f;
    toneEQ.lowPeak.gain = 4.0f * amount;
    toneEQ.lowMidPeak.frequency = 1000.0f;
    toneEQ.lowMidPeak.gain = -4.0f * amount;
}

void ZUVCompressor::setRatio (float newRatio)
{
    ratio = newRatio;
    // The slope is the gain change in dB for each dB above the threshold: ratio 10 gives -0.9 and
    // ratio 1 gives 0. A ratio of 0 or below also gives 0, so no compression and no division by
    // zero.
    slope = newRatio > 0.0f ? 1.0f / newRatio - 1.0f : 0.0f;
}

void ZUVCompressor::setAttackTime (float seconds)
{
    attackTime = seconds;
    updateTimeCoefficients();
}

void ZUVCompressor::setReleaseTime (float seconds)
{
    releaseTime = seconds;
    updateTimeCoefficients();
}

void ZUVCompressor::updateTimeCoefficients()
{
    const auto fs = (float) sampleRate.load();
    // A time of 0 (or nonsense) makes the envelope jump.
    const auto coefficient = [fs] (float seconds) {
        // After the given time the envelope has covered about 63 % of the way to a steady target.
        // At 48 kHz, 0.04 s is 1920 samples and gives about 0.00052 per sample.
        return seconds > 0.0f && fs > 0.0f ? 1.0f - std::exp (-1.0f / (fs * seconds)) : 1.0f;
    };
    attackCoefficient = coefficient (attackTime.load());
    releaseCoefficient = coefficient (releaseTime.load());
}

void ZUVCompressor::setCompressorModel (int newModel)
{
    model = newModel;
    // Each case writes only what it lists, and everything else keeps its current value. An unknown
    // number changes no preset value but still reaches applyAll.
    switch (newModel)
    {
        case NewYork:
            setRatio (10.0f);
            attackTime = 0.0001f;
            releaseTime = 0.04f;
            updateTimeCoefficients();
            mix = 0.5f;
            break;
        case Glue:
            setRatio (5.0f);
            attackTime = 0.008f;
            releaseTime = 0.09f;
            updateTimeCoefficients();
            mix = 1.0f;
            break;
        case WideKnee:
            setRatio (6.0f);
            // Keep halfKnee at half of kneeWidth, as in the other presets with a knee, or the
            // curve in computeGainCurve jumps where the knee ends.
            kneeWidth = 32.0f;
            halfKnee = 16.0f;
            lookAheadEnabled = false;
            break;
        case BrightShelf:
            setRatio (8.0f);
            kneeWidth = 24.0f;
            halfKnee = 12.0f;
            toneEQ.setHighShelfFrequency (6200.0f);
            lookAheadEnabled = false;
            break;
        case HeavyShelf:
            setRatio (20.0f);
            kneeWidth = 60.0f;
            halfKnee = 30.0f;
            toneEQ.setHighShelfFrequency (5500.0f);
            lookAheadEnabled = false;
            break;
        case LookAhead:
            setRatio (10.0f);
            kneeWidth = 24.0f;
            halfKnee = 12.0f;
            lookAheadEnabled = true;
            break;
        default:
            break;
    }
    // Ratio, mix and model all feed the make-up and mix targets, so these are recomputed once the
    // preset is in place.
    applyAll();
}

void ZUVCompressor::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    processAfterChain = Binding::typed<juce::AudioParameterBool> (apvts, CompressorIDs::processAfterChain);
    parameterChanged (CompressorIDs::paramBypass, Binding::value (apvts, CompressorIDs::paramBypass));
    parameterChanged (CompressorIDs::paramRange, Binding::value (apvts, CompressorIDs::paramRange));
    setCompressorModel ((int) Binding::value (apvts, CompressorIDs::choices));
    // The calls above already ran applyAll with the earlier master level. The limit, make-up and
    // tone gains scale with it, so they are computed again once it is known.
    masterLevel = Binding::masterLevel (apvts);
    applyAll();
}

void ZUVCompressor::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    Binding::listen (apvts, *this,
                     { CompressorIDs::choices, CompressorIDs::paramBypass, CompressorIDs::processAfterChain,
                       CompressorIDs::paramRange });
    if (Binding::hasMasterLevel (apvts))
        Binding::listen (apvts, *this, { Params::MainParamIDs::mainLevel });
}
