/*
 * Feeds the playback engine with transport and audio and blends what it plays with the input. The
 * transport is handed over first, then process cuts the host block into pieces, and each piece is
 * copied to the input ring, limited, kept aside as the dry signal, rendered by the engine, mixed
 * and copied to the output ring. Mix, master level and tempo are shared through atomics, so
 * parameter and tail queries need not touch the engine's audio-thread fields. prepare has to run
 * before the first block, since it sizes the dry buffer and sets the piece length.
 */
#include "dsp/HalfTimeProcessor.h"

#include "core/ParameterBinding.h"
#include "dsp/SampleGuard.h"

#include <cmath>

namespace
{
// The dry path sees the same clean samples that the capture records.
void sanitise (juce::dsp::AudioBlock<float>& block)
{
    const auto numSamples = block.getNumSamples();
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
    {
        auto* data = block.getChannelPointer (ch);

        // Bad samples are rare: a pass that only compares finds out whether there is anything
        // to fix.
        if (SampleGuard::allWithin (data, numSamples, HalfTimeEngine::maxCapturedMagnitude))
            continue;

        // An over-range sample keeps its sign and a non-finite one is silenced: -3000 becomes
        // -1000, NaN becomes 0. This is the same rule the engine applies to its capture.
        for (size_t i = 0; i < numSamples; ++i)
            if (! std::isfinite (data[i]) || std::abs (data[i]) > HalfTimeEngine::maxCapturedMagnitude)
                data[i] = std::isfinite (data[i]) ? std::copysign (HalfTimeEngine::maxCapturedMagnitude, data[i]) : 0.0f;
    }
}
} // namespace

HalfTimeProcessor::HalfTimeProcessor() = default;
HalfTimeProcessor::~HalfTimeProcessor() = default;

void HalfTimeProcessor::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Both are at least 1, so the dry buffer has room and the loop in process never advances by
    // zero.
    preparedChannels = (int) juce::jmax (1u, spec.numChannels);
    maxBlockSize = (int) juce::jmax (1u, spec.maximumBlockSize);
    const juce::dsp::ProcessSpec safeSpec { spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0, (juce::uint32) maxBlockSize,
                                            (juce::uint32) preparedChannels };

    // The engine works out its segment length inside prepare, so the tempo has to be in place
    // first.
    engine.tempo = bpm.load();
    engine.prepare (safeSpec.sampleRate, preparedChannels);

    // The share set before prepare is where the mix stands from the first block, unramped.
    appliedWetProportion = juce::jlimit (0.0f, 1.0f, mix.load() * masterLevel.load());
    // reset sets the ramp length, updateShares then sets new targets, which would start a ramp,
    // and the two calls after it jump straight to those targets.
    dryVolume.reset (safeSpec.sampleRate, 0.05);
    wetVolume.reset (safeSpec.sampleRate, 0.05);
    updateShares();
    dryVolume.setCurrentAndTargetValue (dryVolume.getTargetValue());
    wetVolume.setCurrentAndTargetValue (wetVolume.getTargetValue());
    dryScratch.setSize (preparedChannels, maxBlockSize);

    const auto displayChannels = juce::jmin (2, preparedChannels);
    inputDisplayFifo.prepare (displayChannels, maxBlockSize);
    outputDisplayFifo.prepare (displayChannels, maxBlockSize);
}

void HalfTimeProcessor::reset() {}

// The choices are stored by index, and the engine uses that index in speedIndices and
// HalfTimeSync::intervals, so the order here must match both tables. The default interval, index
// 3, is "1/2", which is 2 beats.
void HalfTimeProcessor::addParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout, bool bypassedByDefault)
{
    namespace ids = TimeStretchParamIDs;
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("halftimeStretchParams", "Vivuzeri Parameters", "|");
    group->addChild (Layout::boolParam (ids::bypass, "Vivuzeri Bypass", bypassedByDefault));
    group->addChild (Layout::choiceParam (ids::speed, "Vivuzeri Speed", { "0.5x", "1x", "2x" }, 0));
    group->addChild (Layout::choiceParam (ids::interval, "Vivuzeri Interval",
                                          { "1/8", "1/8T", "1/4", "1/2", "1/1", "2/1", "4/1" }, 3));
    group->addChild (Layout::boolParam (ids::reverse, "Vivuzeri Reverse", true));
    group->addChild (Layout::plainFloat (ids::mix, "Vivuzeri Mix", 0.0f, 1.0f, 0.0f));
    layout.add (std::move (group));
}

void HalfTimeProcessor::setMasterLevel (float level) { masterLevel = level; }

void HalfTimeProcessor::setTransport (bool hostPlaying, double tempo, double position)
{
    // A tempo of zero or less, or a non-finite one, would spoil the division of 60 by the tempo,
    // so the last usable tempo stays. It is stored twice: bpm for tailSeconds on other threads,
    // engine.tempo for rendering.
    if (std::isfinite (tempo) && tempo > 0.0)
    {
        bpm = tempo;
        engine.tempo = tempo;
    }
    if (std::isfinite (position))
    {
        ppq = position;
        engine.hostPosition = position;
    }
    engine.hostPositionKnown = true;

    if (hostPlaying)
        engine.playing = true;
    else
    {
        // Forgets the last grid line and asks for a restart, so the next start may fire on a line
        // that has already fired.
        engine.stopPlayback();
        engine.playing = false;
    }
}

// Multiplies the segment length by the number of segments still sounding and adds one crossfade.
// At 120 BPM with 2 beats a segment lasts 1 s: reversed at 0.5x gives 1.5 + 0.02 = 1.52 s,
// forwards at 2x gives 2.02 s.
double HalfTimeProcessor::tailSeconds (double) const noexcept
{
    if (engine.bypass.load() || ! (mix.load() * masterLevel.load() > 0.0f))
        return 0.0;

    // How many segments can still hold sound recorded before the input fell silent. Forwards a
    // segment replays from its start: slowed, it never reaches the recording's end, doubled, it
    // reaches two segments back. Backwards a segment replays what came before it, so the
    // segment after the silence still does, and a doubled one reaches one segment further.
    const auto speed = (double) engine.speed.load();
    const auto segments = engine.reverse.load() ? 1.0 + speed : (speed > 1.0 ? speed : 1.0 - speed);
    if (segments <= 0.0)
        return 0.0; // normal speed forwards plays each sample as it is recorded

    const auto tempo = bpm.load();
    // The limit is the length of the capture, 60 / 40 * 16 = 24 s, because nothing older can be
    // replayed. Sixteen beats at 20 BPM would last 48 s and count as 24.
    const auto segment = juce::jlimit (0.0, 60.0 / HalfTimeEngine::slowestCoveredTempo * HalfTimeSync::intervals.back(),
                                       engine.segmentSecondsAt (std::isfinite (tempo) && tempo > 0.0 ? tempo : 120.0));
    return segments * segment + HalfTimeEngine::crossfadeSeconds;
}

void HalfTimeProcessor::applyWetProportion()
{
    // A mix of 0.8 at a master level of 0.5 gives a wet share of 0.4. Shares are recomputed only
    // when this product changes.
    const auto target = juce::jlimit (0.0f, 1.0f, mix.load() * masterLevel.load());
    if (target != appliedWetProportion)
    {
        appliedWetProportion = target;
        updateShares();
    }
}

// Sets ramp targets only; the levels move while blocks are mixed. With a wet share of 0.25 the
// balanced rule gives dry 1 and wet 0.5, the linear rule dry 0.75 and wet 0.25.
void HalfTimeProcessor::updateShares()
{
    const auto wet = juce::jlimit (0.0f, 1.0f, appliedWetProportion);
    if (balancedRule)
    {
        dryVolume.setTargetValue (2.0f * juce::jmin (0.5f, 1.0f - wet));
        wetVolume.setTargetValue (2.0f * juce::jmin (0.5f, wet));
    }
    else
    {
        dryVolume.setTargetValue (1.0f - wet);
        wetVolume.setTargetValue (wet);
    }
}

void HalfTimeProcessor::mixWithDry (juce::dsp::AudioBlock<float>& block)
{
    DryWetBlend::mix (wetVolume, dryVolume, block, dryScratch);
}

void HalfTimeProcessor::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Still zero until prepare has run, and a zero step would keep the loop below from ending.
    if (maxBlockSize <= 0)
        return;

    auto block = context.getOutputBlock();
    // Channels past the prepared count have no room in the dry buffer, so they pass through
    // untouched.
    const auto channels = juce::jmin (block.getNumChannels(), (size_t) preparedChannels);
    if (channels == 0 || block.getNumSamples() == 0)
        return;

    auto usable = block.getSubsetChannelBlock (0, channels);

    // Blocks longer than prepared for go through in pieces the mixer has room for.
    for (size_t start = 0; start < usable.getNumSamples(); start += (size_t) maxBlockSize)
        processChunk (usable.getSubBlock (start, juce::jmin ((size_t) maxBlockSize, usable.getNumSamples() - start)));
}

void HalfTimeProcessor::processChunk (juce::dsp::AudioBlock<float> block)
{
    const auto displayChannels = juce::jmin ((size_t) 2, block.getNumChannels());
    inputDisplayFifo.push (block.getSubsetChannelBlock (0, displayChannels));

    const bool bypassed = engine.bypass.load();

    // Stopped and not bypassed, the block passes through and nothing is recorded. While bypassed,
    // recording goes on even when the transport is stopped.
    if (! engine.playing && ! bypassed)
    {
        engine.stopPlayback();
    }
    else
    {
        const auto speed = engine.speed.load();
        // mixingRuleState remembers the rule in force, so the shares are recomputed only when the
        // speed moves to or from 1x. It starts at 0, matching the linear rule that balancedRule
        // starts with.
        if (speed != 1.0f && engine.mixingRuleState != 1)
        {
            balancedRule = true;
            updateShares();
            engine.mixingRuleState = 1;
        }
        else if (speed == 1.0f && engine.mixingRuleState != 0)
        {
            balancedRule = false;
            updateShares();
            engine.mixingRuleState = 0;
        }
        applyWetProportion();

        if (! bypassed)
        {
            // The dry copy is taken after limiting and before render, which overwrites the block
            // with the wet signal.
            sanitise (block);
            juce::dsp::AudioBlock<float> (dryScratch.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples())
                .copyFrom (block);
        }

        // When bypassed, the engine records and moves its playback on but leaves the block alone.
        engine.render (block, ! bypassed);

        if (! bypassed)
            mixWithDry (block);
    }

    outputDisplayFifo.push (block.getSubsetChannelBlock (0, displayChannels));
}
