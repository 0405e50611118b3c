#include "dsp/HalfTimeEngine.h"

#include "core/ParameterBinding.h"
#include "dsp/HalfTimeProcessor.h"
#include "dsp/SampleGuard.h"

#include <cmath>

namespace
{
// Above this a speed counts as faster than real time: playback must jump back to have
// material to catch up with.
constexpr double fastSpeedThreshold = 1.000001;

float captured (float x) noexcept
{
    return std::isfinite (x) ? juce::jlimit (-HalfTimeEngine::maxCapturedMagnitude, HalfTimeEngine::maxCapturedMagnitude, x)
                             : 0.0f;
}
} // namespace

HalfTimeEngine::HalfTimeEngine (HalfTimeProcessor& owner) : processor (owner) {}
HalfTimeEngine::~HalfTimeEngine() = default;

void HalfTimeEngine::parameterChanged (const juce::String& id, float v)
{
    namespace ids = TimeStretchParamIDs;

    if (id == ids::bypass)
    {
        bypass = v != 0.0f;
    }
    else if (id == ids::speed)
    {
        const auto index = juce::jlimit (0, (int) speedIndices.size() - 1, (int) v);
        speed = (float) speedIndices[(size_t) index];
        restart = true;
    }
    else if (id == ids::timeMS)
    {
        // Kept in seconds so that the length follows the sample rate the engine runs at.
        timeLengthSeconds = juce::jmax (0.0, (double) v / 1000.0);
    }
    else if (id == ids::syncToBpm)
    {
        sync = v != 0.0f;
    }
    else if (id == ids::interval)
    {
        intervalIndex = juce::jlimit (0, (int) HalfTimeSync::intervals.size() - 1, (int) v);
    }
    else if (id == ids::reverse)
    {
        reverse = v != 0.0f;
        restart = true;
        cancelCrossfade = true;
    }
    else if (id == ids::mix)
    {
        processor.mix = v;
    }
}

void HalfTimeEngine::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = TimeStretchParamIDs;
    Binding::fillList (apvts, parameters, { ids::bypass, ids::speed, ids::interval, ids::reverse, ids::mix });
    for (const auto& id : { ids::bypass, ids::speed, ids::interval, ids::reverse, ids::mix })
        parameterChanged (id, Binding::value (apvts, id));
}

void HalfTimeEngine::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    namespace ids = TimeStretchParamIDs;
    Binding::listen (apvts, *this, { ids::bypass, ids::speed, ids::interval, ids::reverse, ids::mix });
}

void HalfTimeEngine::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    bufferLength = juce::jmax (2, (int) (60.0 / slowestCoveredTempo * sampleRate * HalfTimeSync::intervals.back()));
    numChannels = juce::jmax (1, numChannels);

    if (circularBuffer.getNumChannels() != numChannels || circularBuffer.getNumSamples() != bufferLength)
        circularBuffer.setSize (numChannels, bufferLength);
    circularBuffer.clear();

    crossfadeLength = (int) std::floor (sampleRate * crossfadeSeconds);
    writeIndex = 0;
    readPosition = 0.0;
    crossfadeActive = false;
    crossfadeCounter = 0;
    samplesSincePrepare = 0;
    segmentCounter = 0;
    restart = true;
    cancelCrossfade = false;
    lastHandedPosition = std::numeric_limits<double>::quiet_NaN();
    lastTriggeredGridLine = std::numeric_limits<double>::lowest();
    intervalLength = currentSegmentLength();
}

void HalfTimeEngine::rearmGrid() noexcept
{
    lastTriggeredGridLine = std::numeric_limits<double>::lowest();
}

// A new start may come from anywhere, an earlier bar included.
void HalfTimeEngine::stopPlayback()
{
    rearmGrid();
    crossfadeActive = false;
    crossfadeCounter = 0;
    restart = true;
}

double HalfTimeEngine::currentSegmentLength() const { return segmentSecondsAt (tempo) * sampleRate; }

double HalfTimeEngine::segmentSecondsAt (double bpm) const noexcept
{
    if (! sync.load())
        return timeLengthSeconds.load();

    const auto beats = HalfTimeSync::intervals[(size_t) juce::jlimit (0, 6, intervalIndex.load())];
    return 60.0 / bpm * beats;
}

double HalfTimeEngine::wrap (double position) const noexcept
{
    const auto length = (double) bufferLength;
    if (position >= length)
        position -= length;
    if (position < 0.0)
        position += length;
    // Large steps or rounding can leave the position on or past either end.
    if (position >= length || position < 0.0)
    {
        position = std::fmod (position, length);
        if (position < 0.0)
            position += length;
        if (position >= length)
            position = 0.0;
    }
    return position;
}

double HalfTimeEngine::lagBehindWrite (double position) const noexcept
{
    return wrap ((double) writeIndex - position);
}

float HalfTimeEngine::readAt (const float* data, double position) const noexcept
{
    auto k = (int) position;
    if (k >= bufferLength)
        k = bufferLength - 1;
    const auto next = k + 1 < bufferLength ? k + 1 : 0;
    const auto frac = (float) (position - (double) k);
    return data[k] + (data[next] - data[k]) * frac;
}

void HalfTimeEngine::startCrossfade (double target) noexcept
{
    crossfadePosition = wrap (target);
    crossfadeActive = true;
    crossfadeCounter = 0;
}

void HalfTimeEngine::render (juce::dsp::AudioBlock<float> block, bool writeOutput)
{
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), circularBuffer.getNumChannels(), maxChannels);
    const auto numSamples = (int) block.getNumSamples();

    if (cancelCrossfade.exchange (false))
    {
        crossfadeActive = false;
        crossfadeCounter = 0;
    }

    intervalLength = currentSegmentLength();
    if (numChannels <= 0 || numSamples <= 0 || bufferLength < 2)
        return;

    const auto B = bufferLength;
    const auto L = crossfadeLength;
    const auto seg = (double) (std::int64_t) juce::jlimit (0.0, (double) B, intervalLength);
    const auto s = juce::jmax (1.0e-6, std::abs ((double) speed.load()));
    const bool reversed = reverse.load();
    const bool fast = s > fastSpeedThreshold;

    const auto O = (int) juce::jlimit (2.0, (double) (B - 1), seg);
    const bool grid = sync.load() && hostPositionKnown && tempo > 0.0;
    const auto samplesPerBeat = tempo > 0.0 ? sampleRate * 60.0 / tempo : 0.0;
    const auto gridLength = grid ? HalfTimeSync::intervals[(size_t) juce::jlimit (0, 6, intervalIndex.load())]
                                 : (samplesPerBeat > 0.0 ? O / samplesPerBeat : 0.0);
    const auto beatsPerSample = tempo / (sampleRate * 60.0);
    const bool triggerByGrid = grid && samplesPerBeat > 0.0 && gridLength > 0.0;
    const bool triggersAllowed = L < O;

    if (segmentCounter < 0 || segmentCounter >= O)
        segmentCounter = 0;

    // A new host position starts the local grid there; the same one again means the host block
    // was split and the grid carries on from where the previous piece ended.
    if (hostPosition != lastHandedPosition)
    {
        // A position that does not carry on from where the last block ended (a loop, a jump back
        // or forth) brings grid lines round again, and each must get its crossfade again.
        const auto tolerance = 0.5 * L * tempo / (sampleRate * 60.0);
        if (! (std::abs (hostPosition - localPosition) <= tolerance))
            rearmGrid();
        localPosition = hostPosition;
        lastHandedPosition = hostPosition;
    }

    // Where the position sits in the grid, found once per block and then followed sample by
    // sample.
    double gridLineIndex = 0.0, positionInGrid = 0.0;
    if (triggerByGrid)
    {
        gridLineIndex = std::floor (localPosition / gridLength);
        positionInGrid = juce::jlimit (0.0, gridLength, localPosition - gridLineIndex * gridLength);
    }

    // How far a double-speed segment starts back: two segments' worth, never more than the
    // capture holds, and never so little that the read would overtake the write head while the
    // crossfade runs.
    const auto jumpLength = juce::jlimit (2.0, (double) (B - 1), juce::jmax (2.0, (double) (std::int64_t) (seg * s)));
    const auto minimumJump = juce::jmin ((double) (B - 1), std::ceil ((s - 1.0) * (L + 1)) + 2.0);
    auto jumpBack = [&] {
        const auto a = juce::jmin (jumpLength, (double) samplesSincePrepare, (double) (B - 1));
        return juce::jmin ((double) (B - 1), juce::jmax (a, minimumJump));
    };

    // Slowed and reversed playback falls ever further behind the write head; a segment longer
    // than the capture (a slower tempo than at prepare, a long interval in reverse) restarts
    // before its read would run off the capture's far end, crossfade included.
    const auto lagLimit = (double) B - 2.0 - std::ceil ((1.0 + s) * (L + 2));
    const bool guardLag = lagLimit > (double) L;

    auto triggerFires = [&]() -> bool {
        if (! triggersAllowed)
            return false;

        bool fires = false;
        if (triggerByGrid)
        {
            if ((gridLength - positionInGrid) * samplesPerBeat <= (double) L)
            {
                // One crossfade per grid line, however the position rounds near the line.
                const auto line = gridLineIndex + 1.0;
                if (line != lastTriggeredGridLine)
                {
                    lastTriggeredGridLine = line;
                    fires = true;
                }
            }
        }
        else
        {
            fires = segmentCounter >= O - L;
        }

        if (! fires && guardLag && (reversed || ! fast) && lagBehindWrite (readPosition) >= lagLimit)
            fires = true;
        return fires;
    };

    if (! reversed && ! crossfadeActive && ! fast && restart.load())
    {
        readPosition = crossfadePosition = (double) writeIndex;
        crossfadeCounter = 0;
        segmentCounter = 0;
        restart = false;
    }

    const auto direction = reversed ? -1.0 : 1.0;

    std::array<float*, maxChannels> io {};
    std::array<float*, maxChannels> capture {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        io[(size_t) ch] = block.getChannelPointer ((size_t) ch);
        capture[(size_t) ch] = circularBuffer.getWritePointer (ch);
    }

    // Bad samples are rare: one compare-only pass over the block tells whether any sample
    // needs clean-up, and the capture loop then copies samples through untouched.
    bool inRange = true;
    for (int ch = 0; ch < numChannels && inRange; ++ch)
        inRange = SampleGuard::allWithin (io[(size_t) ch], (size_t) numSamples, maxCapturedMagnitude);

    for (int i = 0; i < numSamples; ++i)
    {
        if (inRange)
            for (int ch = 0; ch < numChannels; ++ch)
                capture[(size_t) ch][writeIndex] = io[(size_t) ch][i];
        else
            for (int ch = 0; ch < numChannels; ++ch)
                capture[(size_t) ch][writeIndex] = captured (io[(size_t) ch][i]);

        bool silent = false;

        if (reversed)
        {
            if (restart.load (std::memory_order_relaxed))
            {
                if (samplesSincePrepare < (std::int64_t) O - 1)
                {
                    silent = true;
                }
                else
                {
                    readPosition = crossfadePosition = wrap ((double) writeIndex - 1.0);
                    crossfadeActive = false;
                    crossfadeCounter = 0;
                    segmentCounter = 0;
                    restart = false;
                }
            }

            if (! silent && ! crossfadeActive && triggerFires())
                startCrossfade ((double) writeIndex - 1.0);
        }
        else if (! crossfadeActive)
        {
            if (fast && std::floor (lagBehindWrite (readPosition)) <= (double) (L + 1))
                startCrossfade ((double) writeIndex - jumpBack());
            else if (triggerFires())
                startCrossfade ((double) writeIndex - (fast ? jumpBack() : 0.0));
        }

        if (silent)
        {
            if (writeOutput)
                for (int ch = 0; ch < numChannels; ++ch)
                    io[(size_t) ch][i] = 0.0f;
        }
        else
        {
            if (writeOutput)
            {
                if (crossfadeActive && L > 0)
                {
                    const auto f = juce::jlimit (0.0f, 1.0f, (float) crossfadeCounter / (float) L);
                    for (int ch = 0; ch < numChannels; ++ch)
                        io[(size_t) ch][i] = (1.0f - f) * readAt (capture[(size_t) ch], readPosition)
                                             + f * readAt (capture[(size_t) ch], crossfadePosition);
                }
                else
                {
                    for (int ch = 0; ch < numChannels; ++ch)
                        io[(size_t) ch][i] = readAt (capture[(size_t) ch], readPosition);
                }
            }

            readPosition = wrap (readPosition + direction * s);
            if (crossfadeActive)
            {
                crossfadePosition = wrap (crossfadePosition + direction * s);
                if (++crossfadeCounter >= L)
                {
                    readPosition = crossfadePosition;
                    crossfadeActive = false;
                    segmentCounter = 0;
                }
            }
        }

        writeIndex = writeIndex + 1 < B ? writeIndex + 1 : 0;
        if (++segmentCounter >= O)
            segmentCounter = 0;
        ++samplesSincePrepare;
        if (grid)
        {
            localPosition += beatsPerSample;
            positionInGrid += beatsPerSample;
            if (positionInGrid >= gridLength)
            {
                positionInGrid -= gridLength;
                gridLineIndex += 1.0;
            }
        }
    }
}
