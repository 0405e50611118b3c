#include "dsp/TapeStop.h"

#include "core/ParameterBinding.h"
#include "dsp/SampleGuard.h"

#include <limits>

namespace
{
// A ramp from 0 to 1 (or back) over N samples lets the read head fall behind by the sum of
// sqrt(progress), 2N/3, plus at most 0.2 × progress² from the wobble, N/15: under 0.75 N.
constexpr double lagPerRampSample = 0.75;
constexpr int crossfadeSamples = 64;

// Half a cosine: 1 at normal speed, 0 at standstill.
inline float speedGain (double progress) noexcept
{
    return (1.0f - std::cos ((float) (1.0 - progress) * juce::MathConstants<float>::pi)) * 0.5f;
}

// A sample that is not a number, or infinite, would stay on the tape and poison every later
// read through the interpolation; it is recorded (and passed) as silence.
inline void replaceNonFinite (float* samples, int numSamples) noexcept
{
    // Every finite float is within the largest one; a compare-only pass finds the clean blocks.
    if (SampleGuard::allWithin (samples, (size_t) numSamples, std::numeric_limits<float>::max()))
        return;
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}

inline bool isUsableTempo (double tempo) noexcept { return std::isfinite (tempo) && tempo > 0.0; }
} // namespace

TapeStop::TapeStop (double slowestTempo) : slowestCoveredTempo (juce::jmax (1.0, slowestTempo))
{
    random.setSeedRandomly();
}
TapeStop::~TapeStop() = default;

void TapeStop::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (spec.sampleRate > 0.0 && std::isfinite (spec.sampleRate))
        sampleRate = spec.sampleRate;

    const auto channels = juce::jmax (1, (int) spec.numChannels);
    constexpr double longestTimedRampSeconds = 8.0;
    const auto longestRampSeconds
        = juce::jmax (longestTimedRampSeconds, 60.0 / slowestCoveredTempo * stopTimeSyncIntervals.back());
    const auto length = (int) std::ceil (lagPerRampSample * longestRampSeconds * sampleRate) + 4;

    if (tapeBuffer.getNumChannels() != channels || tapeBuffer.getNumSamples() != length)
    {
        tapeBuffer.setSize (channels, length, false, false, false);
        // Writing every page now keeps the first touches (page faults) off the audio thread.
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::clear (tapeBuffer.getWritePointer (ch), length);
    }

    tapeLength = length;
    maxReadOffset = (double) (length - 2);
    reset();
}

void TapeStop::reset()
{
    wipeTape();
    writeIndex = 0;
    progress = 0.0f;
    readOffset = 0.0;
}

void TapeStop::parameterChanged (const juce::String& id, float value)
{
    using namespace TapestopIDs;
    const auto toIndex = [] (float v) {
        return juce::jlimit (0, (int) stopTimeSyncIntervals.size() - 1, std::isfinite (v) ? (int) v : 0);
    };
    const auto toMs = [] (float v) { return std::isfinite (v) ? juce::jmax (0.0f, v) : 0.0f; };

    if (id == tapeStop_stop)
    {
        const bool on = value != 0.0f;
        // Switched on while the host stands still: the tape is at standstill at once.
        if (on && ! hostPlaying.load())
            standstillRequested = true;
        stopRequested = on;
    }
    else if (id == tapeStop_startSpeed)
        startSpeedMs = toMs (value);
    else if (id == tapeStop_stopSpeed)
        stopSpeedMs = toMs (value);
    else if (id == tapeStop_startSync)
        startSync = value != 0.0f;
    else if (id == tapeStop_stopSync)
        stopSync = value != 0.0f;
    else if (id == tapeStop_startInterval)
        startIntervalIndex = toIndex (value);
    else if (id == tapeStop_stopInterval)
        stopIntervalIndex = toIndex (value);
}

// Recomputed every block from the latest settings, tempo and sample rate, so a stop keeps its
// length after the host changes the sample rate or the tempo.
void TapeStop::updateSteps()
{
    if (const auto tempo = bpm.load(); isUsableTempo (tempo))
        lastBpm = tempo;

    const auto step = [this] (bool synced, int index, float ms)
    { return 1.0 / juce::jmax (rampSeconds (synced, index, ms, lastBpm) * sampleRate, 1.0); };

    startIncrement = step (false, 0, startSpeedMs.load());
    stopIncrement = step (false, 0, stopSpeedMs.load());
    startSyncIncrement = step (true, startIntervalIndex.load(), 0.0f);
    stopSyncIncrement = step (true, stopIntervalIndex.load(), 0.0f);
}

double TapeStop::rampSeconds (bool synced, int intervalIndex, float milliseconds, double tempo) noexcept
{
    if (synced)
        return 60.0 / tempo * stopTimeSyncIntervals[(size_t) intervalIndex];
    return (double) milliseconds / 1000.0;
}

double TapeStop::tailSeconds (double) const noexcept
{
    if (! stopRequested.load())
        return 0.0;
    const auto tempo = bpm.load();
    return rampSeconds (stopSync.load(), stopIntervalIndex.load(), stopSpeedMs.load(), isUsableTempo (tempo) ? tempo : 120.0);
}

void TapeStop::resetWobble() noexcept
{
    jitterCounter = 0;
    jitterInterval = 1000;
    jitterValue = 0.0f;
    jitterTarget = 0.0f;
}

// The tape's speed trembles more, and faster, the closer it is to standstill.
float TapeStop::nextWobble (float progressNow) noexcept
{
    if (++jitterCounter >= jitterInterval)
    {
        jitterCounter = 0;
        const auto longest = (int) ((float) longestJitterInterval
                                    + (float) (shortestJitterInterval - longestJitterInterval) * progressNow);
        jitterInterval = random.nextInt (juce::Range<int> (longest / 2, juce::jmax (longest / 2 + 1, longest)));
        jitterTarget = (2.0f * random.nextFloat() - 1.0f) * 0.8f * progressNow;
    }

    jitterValue += (jitterTarget - jitterValue) * (0.15f - 0.13f * progressNow);
    return juce::jmax (jitterValue * progressNow, 0.0f) * jitterDepth;
}

// Past the tape's length the head would wrap round to recent audio; it stops falling behind
// instead.
void TapeStop::advanceReadHead (double speedLoss) noexcept
{
    readOffset = juce::jmin (readOffset + speedLoss, maxReadOffset);
}

// The position is split into whole samples and a fraction taken from the lag alone, so that
// where the tape wraps round (its length) changes no bit of what is read.
float TapeStop::readTape (int channel) const noexcept
{
    const auto wholeLag = std::floor (readOffset);
    const auto lagFraction = readOffset - wholeLag;
    auto i1 = writeIndex - (int) wholeLag;
    if (i1 < 0)
        i1 += tapeLength;
    auto i0 = i1;
    auto fraction = 0.0;
    if (lagFraction > 0.0)
    {
        i0 = i1 == 0 ? tapeLength - 1 : i1 - 1;
        fraction = 1.0 - lagFraction;
    }
    else
    {
        i1 = i0 + 1 == tapeLength ? 0 : i0 + 1;
    }

    const auto isRecorded = [this] (int index) {
        auto age = writeIndex - index;
        if (age < 0)
            age += tapeLength;
        return age < recordedSamples;
    };

    const auto* data = tapeBuffer.getReadPointer (channel);
    const double s0 = isRecorded (i0) ? data[i0] : 0.0f;
    const double s1 = isRecorded (i1) ? data[i1] : 0.0f;
    return (float) (s0 * (1.0 - fraction) + s1 * fraction);
}

void TapeStop::recordFrame (float* const* channels, int numChannels, int index) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        tapeBuffer.getWritePointer (ch, writeIndex)[0] = channels[ch][index];
    recordedSamples = juce::jmin (recordedSamples + 1, tapeLength);
}

// Normal playback: the head reads the sample just recorded, so the input passes unchanged and
// is only recorded.
void TapeStop::processRunning (float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        const auto count = juce::jmin (numSamples - done, tapeLength - writeIndex);
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (tapeBuffer.getWritePointer (ch, writeIndex), channels[ch] + done, count);
        done += count;
        writeIndex = (writeIndex + count) % tapeLength;
        recordedSamples = juce::jmin (recordedSamples + count, tapeLength);
    }
    readOffset = 0.0;
    resetWobble();
}

void TapeStop::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto numChannels = juce::jmin ((int) block.getNumChannels(), tapeBuffer.getNumChannels(), 8);
    if (numSamples == 0 || numChannels == 0 || tapeLength < 4)
        return;

    float* channels[8] {};
    for (int ch = 0; ch < numChannels; ++ch)
    {
        channels[ch] = block.getChannelPointer ((size_t) ch);
        replaceNonFinite (channels[ch], numSamples);
    }

    updateSteps();
    if (standstillRequested.exchange (false) && stopRequested.load())
        progress = 1.0;

    if (! hostPlaying.load())
    {
        readOffset = 0.0;
        resetWobble();
        if (stopRequested.load())
        {
            progress = 1.0;
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::clear (channels[ch], numSamples);
        }
        else
        {
            progress = 0.0;
        }
        return;
    }

    if (stopRequested.load())
    {
        const auto step = stopSync.load() ? stopSyncIncrement : stopIncrement;
        for (int k = 0; k < numSamples; ++k)
        {
            progress = juce::jmin (progress + step, 1.0);
            const auto f = (float) progress;

            if (progress >= 1.0)
            {
                if (! stopCleared)
                {
                    readOffset = 0.0;
                    resetWobble();
                    wipeTape();
                    stopCleared = true;
                }
                for (int ch = 0; ch < numChannels; ++ch)
                    channels[ch][k] = 0.0f;
            }
            else
            {
                advanceReadHead (std::sqrt (progress) + nextWobble (f));
                stopCleared = false;
                const auto gain = speedGain (f);
                recordFrame (channels, numChannels, k);
                for (int ch = 0; ch < numChannels; ++ch)
                    channels[ch][k] = readTape (ch) * gain;
            }

            if (++writeIndex == tapeLength)
                writeIndex = 0;
        }
        return;
    }

    if (progress <= 0.0)
    {
        processRunning (channels, numChannels, numSamples);
        return;
    }

    const auto step = startSync.load() ? startSyncIncrement : startIncrement;
    for (int k = 0; k < numSamples; ++k)
    {
        progress = juce::jmax (progress - step, 0.0);
        const auto g = (float) progress;
        const auto gain = speedGain (progress);

        // Over the last steps of the ramp the tape hands over to the live input with equal power.
        float crossfade = 0.0f;
        if (step > 0.0 && progress > 0.0 && progress / step <= (double) crossfadeSamples)
            crossfade = (float) (1.0 - (progress / step) / (double) crossfadeSamples);

        if (progress > 0.0)
        {
            advanceReadHead (std::sqrt (progress) + nextWobble (g));
        }
        else
        {
            readOffset = 0.0;
            resetWobble();
        }

        recordFrame (channels, numChannels, k);
        const auto tapeWeight = std::cos (crossfade * juce::MathConstants<float>::halfPi);
        const auto inputWeight = std::sin (crossfade * juce::MathConstants<float>::halfPi);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto x = readTape (ch);
            if (crossfade > 0.0f)
                x = x * tapeWeight + channels[ch][k] * inputWeight;
            channels[ch][k] = x * gain;
        }

        if (++writeIndex == tapeLength)
            writeIndex = 0;

        if (progress <= 0.0)
        {
            // Back at normal speed: the rest of the block passes straight through.
            float* rest[8] {};
            for (int ch = 0; ch < numChannels; ++ch)
                rest[ch] = channels[ch] + k + 1;
            processRunning (rest, numChannels, numSamples - k - 1);
            return;
        }
    }
}

void TapeStop::bindParameters (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TapestopIDs;
    // The list is filled by the processor between the compressor's and the tape stop's
    // registrations; the values are handed over with the other modules.
    for (const auto& id : { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                            tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval })
        parameterChanged (id, Binding::value (apvts, id));
}

void TapeStop::registerListeners (juce::AudioProcessorValueTreeState& apvts)
{
    using namespace TapestopIDs;
    Binding::fillList (apvts, parameters,
                       { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                         tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval });
    Binding::listen (apvts, *this,
                     { tapeStop_stop, tapeStop_startSpeed, tapeStop_stopSpeed, tapeStop_startSync,
                       tapeStop_stopSync, tapeStop_startInterval, tapeStop_stopInterval });
}
