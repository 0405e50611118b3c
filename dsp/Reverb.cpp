/*
 * Runs a reverb effect in place on audio blocks and publishes its settings as host parameters. A
 * changed setting lands in parameterChanged, which stores it and, except for bypass and type, has
 * applyAll combine it with the master level into atomic targets. takeTargets hands those to the
 * ramps, the volumes and the compressor when the next chunk starts. A chunk is copied dry,
 * limited, filtered, reverberated, ducked if asked, widened and mixed with its dry copy. prepare
 * has to run first, since it sizes the buffers and process leaves the audio alone until then.
 */
#include "dsp/Reverb.h"

#include "core/ParameterBinding.h"

namespace ZUVaudio
{
namespace
{
constexpr double rampSeconds = 0.05;
constexpr float lowestCut = 20.0f, highestCut = 20000.0f;

// Cut-off frequencies stay clear of Nyquist at every host rate.
float safeCutoff (float hz, double sampleRate)
{
    // At 44.1 kHz the ceiling is 19845 Hz, so a high cut of 20000 Hz is set to 19845; at 48 kHz it
    // is 21600 Hz and 20000 passes unchanged.
    return juce::jlimit (lowestCut, (float) (sampleRate * 0.45), hz);
}

void setTarget (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& smoother, float target)
{
    // This runs for every chunk, and a new target starts a fresh ramp, so an unchanged one is left
    // alone to let the current glide finish.
    if (std::abs (smoother.getTargetValue() - target) > std::numeric_limits<float>::epsilon())
        smoother.setTargetValue (target);
}
} // namespace

Reverb::Reverb()
{
    lowCutFilter.setType (juce::dsp::LinkwitzRileyFilterType::highpass);
    highCutFilter.setType (juce::dsp::LinkwitzRileyFilterType::lowpass);
    // Both cut-offs only hold until the first chunk, where setFilterFrequencies replaces them with
    // the ramps' values.
    lowCutFilter.setCutoffFrequency (2000.0f);
    highCutFilter.setCutoffFrequency (2000.0f);

    // Ducking: the wet signal drops by 0.9 dB per dB that the input rises above -40 dB, within the
    // range that the duck amount sets.
    duckingCompressor.setThreshold (-40.0f);
    duckingCompressor.setAttackTime (0.02f);
    duckingCompressor.setReleaseTime (0.25f);
    duckingCompressor.setRatio (10.0f);
    // This matches the ratio of 10 set above: 1/10 - 1 = -0.9.
    duckingCompressor.slope = -0.9f;
    duckingCompressor.useSideChain = true;
    duckingCompressor.autoMakeup = false;

    // Derives the targets from the members' default values, so they agree before any parameter is
    // bound.
    applyAll();
}

Reverb::~Reverb() = default;

void Reverb::applyAll()
{
    const auto level = masterLevel.load();

    mixTarget = juce::jlimit (0.0f, 1.0f, mix.load() * level);
    // The range is zero or negative: a duck of 50 gives -10 at full master level and -5 at half.
    duckRangeTarget = (0.0f - duck.load() * 20.0f / 100.0f) * level;
    hybridReverb.decayControl = decay.load() * level;
    widthTarget = width.load() * level;
    // The level works as an exponent, so each cut moves evenly in pitch towards its open end. A
    // low cut of 2000 Hz at level 0.5 becomes 20 x 100^0.5 = 200 Hz, a high cut of 5000 Hz becomes
    // 10000 Hz, and level 0 opens both fully.
    lowCutTarget = juce::jlimit (lowestCut, highestCut, lowestCut * std::pow (lowCut.load() / lowestCut, level));
    highCutTarget = juce::jlimit (lowestCut, highestCut, highestCut * std::pow (highCut.load() / highestCut, level));
}

double Reverb::tailSeconds (double) const noexcept
{
    // The comparison is negated so that a NaN target also counts as mixed out.
    if (bypassed.load (std::memory_order_relaxed) || ! (mixTarget.load (std::memory_order_relaxed) > 0.0f))
        return 0.0;
    return hybridReverb.tailSeconds();
}

void Reverb::parameterChanged (const juce::String& id, float v)
{
    // A non-finite value is dropped and the previous setting stays in force; it would otherwise
    // spread through applyAll into the targets.
    if (! std::isfinite (v))
        return;

    if (id == ReverbIDs::bypass)
    {
        bypassed = ! juce::approximatelyEqual (v, 0.0f);
        return;
    }
    if (id == ReverbIDs::choices)
    {
        // reverbType keeps the index as received, while the hybrid reverb gets one held within its
        // number of types.
        reverbType = (int) v;
        hybridReverb.targetType = juce::jlimit (0, HybridReverb::numTypes - 1, (int) v);
        return;
    }

    // The full 0 to 100 range maps to a proportion of 0 to 0.5, the half of the balance where
    // setMixVolumes keeps the dry signal at full gain. A setting of 50 gives 0.25, thus dry 1 and
    // wet 0.5.
    if (id == ReverbIDs::mix)
        mix = v * 0.5f / 100.0f;
    else if (id == ReverbIDs::decay)
        decay = v;
    else if (id == ReverbIDs::width)
        width = v / 100.0f;
    else if (id == ReverbIDs::duck)
        duck = v;
    else if (id == ReverbIDs::lowCut)
        lowCut = v;
    else if (id == ReverbIDs::highCut)
        highCut = v;
    else
        return;

    applyAll();
}

void Reverb::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    // At least one sample and one channel: process advances by the work buffer's length, and a
    // length of zero would keep its loop from ever ending.
    const juce::dsp::ProcessSpec safeSpec { sampleRate, juce::jmax ((juce::uint32) 1, spec.maximumBlockSize),
                                            juce::jmax ((juce::uint32) 1, spec.numChannels) };

    hybridReverb.prepare (safeSpec);

    appliedMix = mixTarget.load();
    // The targets are set before the reset below because reset jumps each volume to its target; in
    // the other order playback would begin with a glide.
    setMixVolumes (appliedMix);
    for (auto* volume : { &dryVolume, &wetVolume })
        volume->reset (sampleRate, 0.05);
    if (dryBuffer.getNumChannels() != (int) safeSpec.numChannels
        || dryBuffer.getNumSamples() != (int) safeSpec.maximumBlockSize)
        dryBuffer.setSize ((int) safeSpec.numChannels, (int) safeSpec.maximumBlockSize);
    duckingCompressor.prepare (safeSpec);

    // The key buffer gets its final size here, so the first ducked block does not have to grow it.
    auto& key = duckingCompressor.sideChainBuffer;
    if (key.getNumChannels() < (int) safeSpec.numChannels || key.getNumSamples() < (int) safeSpec.maximumBlockSize)
        key.setSize (juce::jmax (key.getNumChannels(), (int) safeSpec.numChannels),
                     juce::jmax (key.getNumSamples(), (int) safeSpec.maximumBlockSize));
    key.clear();

    if (workBuffer.getNumChannels() != (int) safeSpec.numChannels
        || workBuffer.getNumSamples() != (int) safeSpec.maximumBlockSize)
        workBuffer.setSize ((int) safeSpec.numChannels, (int) safeSpec.maximumBlockSize);
    workBuffer.clear();
    lowCutFilter.prepare (safeSpec);
    highCutFilter.prepare (safeSpec);

    // At 48 kHz this is 2400 steps, counted in samples.
    const auto steps = (int) std::floor (sampleRate * rampSeconds);
    for (auto* smoother : { &smoothedLowCut, &smoothedHighCut, &smoothedWidth })
        smoother->reset (steps);
    smoothedLowCut.setCurrentAndTargetValue (lowCutTarget.load());
    smoothedHighCut.setCurrentAndTargetValue (highCutTarget.load());
    smoothedWidth.setCurrentAndTargetValue (widthTarget.load());
    // No cut-off target can be -1, so the first chunk is certain to set both filters.
    lastLowCut = lastHighCut = -1.0f;

    // Ducking ranges do not go above zero, so 1 differs from them and the first takeTargets
    // configures the compressor.
    appliedDuckRange = 1.0f;
    prepared = true;
}

void Reverb::reset() { hybridReverb.reset(); }

// Compares each target with the value last applied, so the compressor is only recalculated after a
// change. The targets are loaded one by one; a chunk may see some new and some old ones, and the
// next chunk picks up the rest.
void Reverb::takeTargets()
{
    const auto newMix = mixTarget.load (std::memory_order_relaxed);
    if (newMix != appliedMix)
    {
        setMixVolumes (newMix);
        appliedMix = newMix;
    }

    const auto newRange = duckRangeTarget.load (std::memory_order_relaxed);
    if (newRange != appliedDuckRange)
    {
        duckingCompressor.range = newRange;
        duckingCompressor.applyAll();
        appliedDuckRange = newRange;
    }

    setTarget (smoothedWidth, widthTarget.load (std::memory_order_relaxed));
    setTarget (smoothedLowCut, lowCutTarget.load (std::memory_order_relaxed));
    setTarget (smoothedHighCut, highCutTarget.load (std::memory_order_relaxed));
}

void Reverb::setFilterFrequencies (int numSamples)
{
    // skip moves the ramp on by the whole chunk and returns where it lands, so the cut-off changes
    // once per chunk: a 2400-step ramp takes five chunks of 480 samples. It must be called even
    // when nothing moves the filter. A settled ramp returns its exact target, which makes the
    // plain comparison below sufficient.
    const auto low = smoothedLowCut.skip (numSamples);
    const auto high = smoothedHighCut.skip (numSamples);

    if (low != lastLowCut)
    {
        lowCutFilter.setCutoffFrequency (safeCutoff (low, sampleRate));
        lastLowCut = low;
    }
    if (high != lastHighCut)
    {
        highCutFilter.setCutoffFrequency (safeCutoff (high, sampleRate));
        lastHighCut = high;
    }
}

void Reverb::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Bypass leaves the block untouched and also halts the ramps and the reverb, which carry on
    // from the same state afterwards.
    if (bypassed.load() || ! prepared)
        return;

    const auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    if (numSamples == 0 || block.getNumChannels() == 0)
        return;

    juce::ScopedNoDenormals noDenormals;

    // A block longer than the prepared size is split, so no chunk outgrows the buffers: 1200
    // samples with 512 prepared run as 512, 512 and 176.
    const auto piece = (size_t) workBuffer.getNumSamples();
    for (size_t start = 0; start < numSamples; start += piece)
        processChunk (block.getSubBlock (start, juce::jmin (piece, numSamples - start)));
}

void Reverb::processChunk (const juce::dsp::AudioBlock<float>& block)
{
    const auto n = (int) block.getNumSamples();
    const auto wetChannels = juce::jmin ((int) block.getNumChannels(), workBuffer.getNumChannels());

    takeTargets();
    // The block is later overwritten with the wet signal, so this copy is the only dry signal left
    // for the final mix.
    for (int ch = 0; ch < wetChannels; ++ch)
        dryBuffer.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), n);

    for (int ch = 0; ch < wetChannels; ++ch)
    {
        const auto* in = block.getChannelPointer ((size_t) ch);
        auto* wet = workBuffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
        {
            // x - x is 0 only for a finite x; written this way the loop runs on vectors.
            const auto x = in[i];
            // An input of 50 is fed in as 32. For an infinity x - x is NaN, which fails the
            // comparison and yields 0; compiler options that assume finite maths would defeat this
            // test.
            const auto limited = std::min (std::max (x, -wetInputLimit), wetInputLimit);
            wet[i] = x - x == 0.0f ? limited : 0.0f;
        }
    }

    juce::dsp::AudioBlock<float> wetBlock (workBuffer.getArrayOfWritePointers(), (size_t) wetChannels, (size_t) n);
    juce::dsp::ProcessContextReplacing<float> wetContext (wetBlock);

    setFilterFrequencies (n);
    lowCutFilter.process (wetContext);
    highCutFilter.process (wetContext);

    if (duck.load (std::memory_order_relaxed) > 0.0f)
    {
        auto& key = duckingCompressor.sideChainBuffer;
        // The key has to be taken before the reverb overwrites the work buffer. It therefore holds
        // the limited and filtered input, not the reverb's own tail.
        for (int ch = 0; ch < juce::jmin (wetChannels, key.getNumChannels()); ++ch)
            key.copyFrom (ch, 0, workBuffer, ch, 0, juce::jmin (workBuffer.getNumSamples(), key.getNumSamples()));
        hybridReverb.process (wetContext);
        duckingCompressor.process (wetContext);
    }
    else
    {
        hybridReverb.process (wetContext);
    }

    // Channels beyond the prepared ones (never sent by a host that keeps its layout) stay dry.
    for (int ch = 0; ch < wetChannels; ++ch)
        block.getSingleChannelBlock ((size_t) ch).copyFrom (wetBlock.getSingleChannelBlock ((size_t) ch));

    if (wetChannels >= 2)
    {
        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);
        // Scales the difference between the channels: with left 0.8, right 0.2 and w 0.5, mid is
        // 0.5 and side 0.15, giving 0.65 and 0.35. Width 0 makes the wet signal mono and 1 leaves
        // it as it is. Both inputs are read before either is written.
        auto applyWidth = [left, right] (int i, float w) {
            const auto mid = (left[i] + right[i]) * 0.5f;
            const auto side = (left[i] - right[i]) * 0.5f * w;
            left[i] = mid + side;
            right[i] = mid - side;
        };
        // A settled width is the same value on every sample; taken once, the loop runs on vectors.
        if (smoothedWidth.isSmoothing())
        {
            for (int i = 0; i < n; ++i)
                applyWidth (i, smoothedWidth.getNextValue());
        }
        else
        {
            const auto w = smoothedWidth.getTargetValue();
            for (int i = 0; i < n; ++i)
                applyWidth (i, w);
        }
    }

    // Comes after the width stage, so the stereo image of the dry signal is not altered.
    mixDryAndWet (block, wetChannels);
}

void Reverb::setMixVolumes (float wetProportion)
{
    const auto mixAmount = juce::jlimit (0.0f, 1.0f, wetProportion);
    dryVolume.setTargetValue (2.0f * juce::jmin (0.5f, 1.0f - mixAmount));
    wetVolume.setTargetValue (2.0f * juce::jmin (0.5f, mixAmount));
}

void Reverb::mixDryAndWet (const juce::dsp::AudioBlock<float>& block, int channels)
{
    DryWetBlend::mix (wetVolume, dryVolume, block.getSubsetChannelBlock (0, (size_t) channels), dryBuffer);
}

void Reverb::addReverbParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout, bool bypassedByDefault)
{
    namespace ids = ReverbIDs;
    using namespace Layout;
    const auto percent = [] (float step) { return juce::NormalisableRange<float> { 0.0f, 100.0f, step, 1.0f }; };
    const auto frequency = frequencyRange();

    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("reverbParameters", "Reverb Parameters", "|");
    group->addChild (boolParam (ids::bypass, "Reverb Bypass", bypassedByDefault));
    // The position in this list is the index that parameterChanged passes to the hybrid reverb, so
    // the order has to match that class's numbering of types.
    group->addChild (choiceParam (ids::choices, "Reverb Type", { "Spring", "Room", "Hall", "Chamber", "Plate" }, 0));
    group->addChild (floatParam (ids::mix, "Reverb Level", percent (1.0f), 50.0f, " %"));
    group->addChild (floatParam (ids::decay, "Reverb Decay", percent (1.0f), 50.0f, " %"));
    group->addChild (floatParam (ids::width, "Reverb Width", percent (1.0f), 100.0f, " %"));
    group->addChild (floatParam (ids::duck, "Reverb Duck", percent (0.1f), 0.0f, " %"));
    group->addChild (floatParam (ids::lowCut, "Reverb Low Cut", frequency, 20.0f, " Hz"));
    group->addChild (floatParam (ids::highCut, "Reverb High Cut", frequency, 11000.0f, " Hz"));
    layout.add (std::move (group));
}

void Reverb::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = ReverbIDs;
    Binding::fillList (apvts, parameters,
                       { ids::bypass, ids::choices, ids::decay, ids::duck, ids::mix, ids::lowCut, ids::highCut, ids::width });
    choiceParameter = Binding::typed<juce::AudioParameterChoice> (apvts, ids::choices);

    // Listeners only hear of later changes, so the current values are pushed through the same path
    // here.
    parameterChanged (ids::choices, Binding::value (apvts, ids::choices));
    parameterChanged (ids::bypass, Binding::value (apvts, ids::bypass));
    for (const auto& id : { ids::mix, ids::duck, ids::decay, ids::lowCut, ids::highCut, ids::width })
    {
        parameterChanged (id, Binding::value (apvts, id));
        applyAll();
    }
}

void Reverb::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = ReverbIDs;
    // Each id listed here needs a branch in parameterChanged, which ignores ids it does not know.
    Binding::listen (apvts, *this,
                     { ids::bypass, ids::mix, ids::choices, ids::duck, ids::lowCut, ids::highCut, ids::width, ids::decay });
}
} // namespace ZUVaudio
