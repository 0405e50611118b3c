#include "dsp/LoopingAudioPlayer.h"

#include "dsp/UsableRate.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
constexpr float monoBoost = 1.9952623f; // +6 dB: a mono block gets what both sides would carry

// Input that is not a number must not reach the detectors: their state would stay NaN for good.
inline float finiteMagnitude (float x) noexcept { return std::isfinite (x) ? std::abs (x) : 0.0f; }

// A gain as a buffer applies it: one leaves the samples as they are, zero silences them.
inline float applyGain (float x, float gain) noexcept
{
    if (std::equal_to<float>() (gain, 1.0f))
        return x;
    return std::equal_to<float>() (gain, 0.0f) ? 0.0f : x * gain;
}

// The samples of a RIFF/WAVE file: the first byte of its "data" chunk and how many bytes of it
// lie within the file, or null when there is no such chunk.
const unsigned char* findWaveSamples (const unsigned char* bytes, size_t size, size_t& sampleBytes) noexcept
{
    if (size < 12 || std::memcmp (bytes, "RIFF", 4) != 0 || std::memcmp (bytes + 8, "WAVE", 4) != 0)
        return nullptr;

    for (size_t position = 12; position + 8 <= size;)
    {
        const auto chunkSize = (size_t) juce::ByteOrder::littleEndianInt (bytes + position + 4);
        const auto body = position + 8;
        if (std::memcmp (bytes + position, "data", 4) == 0)
        {
            sampleBytes = std::min (chunkSize, size - body);
            return bytes + body;
        }
        // Chunks are padded to an even length.
        position = body + chunkSize + (chunkSize & 1);
    }
    return nullptr;
}
} // namespace

LoopingAudioPlayer::LoopingAudioPlayer()
{
    formatManager.registerBasicFormats();

    // The noise ducks fast and recovers gently under the signal that enters the slot.
    compressor.setThreshold (-40.0f);
    compressor.setRatio (10.0f);
    compressor.setAttackTime (0.002f);
    compressor.setReleaseTime (0.18f);
    compressor.useSideChain = true;
    compressor.range = 0.0f;

    followEnvelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    followEnvelope.setAttackTime (1.0f);
    followEnvelope.setReleaseTime (100.0f);
}

LoopingAudioPlayer::~LoopingAudioPlayer() = default;

void LoopingAudioPlayer::loadFromBinaryData (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto stream = std::make_unique<juce::MemoryInputStream> (data, (size_t) sizeInBytes, false);
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (std::move (stream)));
    if (reader == nullptr)
        return;

    const juce::SpinLock::ScopedLockType lock (loadLock);

    const auto channels = (int) reader->numChannels;
    const auto length = reader->lengthInSamples;
    const bool usable = channels > 0 && length > 0 && length <= std::numeric_limits<int>::max()
                        && reader->sampleRate > 0.0 && std::isfinite (reader->sampleRate);

    // An empty recording would make the fill loop advance by nothing, forever.
    if (! usable)
    {
        recording = {};
        decodedStorage = {};
        playbackLength = 0;
        resampling = false;
        readPosition = 0;
        loaded = false;
        sourceData = nullptr;
        return;
    }

    Recording loop;
    loop.channels = channels;
    loop.length = (int) length;

    const auto bits = (int) reader->bitsPerSample;
    const auto isFloat = reader->usesFloatingPointData;
    size_t available = 0;
    const auto* samples = findWaveSamples (static_cast<const unsigned char*> (data), (size_t) sizeInBytes, available);
    const bool readable = (! isFloat && (bits == 16 || bits == 24)) || (isFloat && bits == 32);

    if (samples != nullptr && readable && available / (size_t) (channels * bits / 8) >= (size_t) length)
    {
        loop.frames = samples;
        loop.sampleBytes = bits / 8;
        loop.encoding = isFloat ? Recording::Encoding::float32
                                : (bits == 16 ? Recording::Encoding::int16 : Recording::Encoding::int24);
        decodedStorage = {};
    }
    else
    {
        juce::AudioBuffer<float> decoded (channels, (int) length);
        reader->read (&decoded, 0, (int) length, 0, true, true);
        decodedStorage.assign ((size_t) channels * (size_t) length, 0.0f);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < (int) length; ++i)
                decodedStorage[(size_t) i * (size_t) channels + (size_t) ch] = decoded.getSample (ch, i);
        loop.frames = reinterpret_cast<const unsigned char*> (decodedStorage.data());
        loop.sampleBytes = (int) sizeof (float);
        loop.encoding = Recording::Encoding::float32;
    }
    loop.frameBytes = loop.sampleBytes * channels;
    recording = loop;
    fileSampleRate = reader->sampleRate;

    // The level over the whole loop, then its peak at that level.
    const auto gain = targetLevelDb > -100.0f ? std::pow (10.0f, 0.05f * targetLevelDb) : 0.0f;
    double sumOfSquares = 0.0;
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < (int) length; ++i)
        {
            const auto x = (double) rawSample (ch, i);
            sumOfSquares += x * x;
        }
    const auto rms = (float) std::sqrt (sumOfSquares / ((double) channels * (double) length));
    recording.levelGain = rms > 0.0f ? gain / rms : 1.0f;

    float peak = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < (int) length; ++i)
            peak = juce::jmax (peak, std::abs (applyGain (rawSample (ch, i), recording.levelGain)));
    recording.peakGain = peak > 1.0f ? 1.0f / peak : 1.0f;

    // Until prepare tells the host's rate the loop plays at its own.
    playbackLength = (int) length;
    resampling = false;
    readPosition = 0;
    loaded = true;
    sourceData = data;
}

// A sample as the file holds it, at full scale 1 (the conversions are exact).
float LoopingAudioPlayer::rawSample (int channel, int index) const noexcept
{
    const auto* p = recording.frames + (size_t) index * (size_t) recording.frameBytes
                    + (size_t) channel * (size_t) recording.sampleBytes;
    switch (recording.encoding)
    {
        case Recording::Encoding::int16:
            return (float) (std::int16_t) (std::uint16_t) (p[0] | (p[1] << 8)) * (1.0f / 32768.0f);
        case Recording::Encoding::int24:
        {
            const auto word = (std::uint32_t) p[0] << 8 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 24;
            return (float) ((std::int32_t) word >> 8) * (1.0f / 8388608.0f);
        }
        case Recording::Encoding::float32:
        default:
        {
            float x;
            std::memcpy (&x, p, sizeof (float));
            return x;
        }
    }
}

float LoopingAudioPlayer::getRecordingSample (int channel, int index) const noexcept
{
    return applyGain (applyGain (rawSample (channel, index), recording.levelGain), recording.peakGain);
}

void LoopingAudioPlayer::readRecording (int channel, int start, int count, float* out) const noexcept
{
    for (int n = 0; n < count; ++n)
        out[n] = getRecordingSample (channel, start + n);
}

juce::AudioBuffer<float> LoopingAudioPlayer::copyRecording() const
{
    juce::AudioBuffer<float> copy (recording.channels, recording.length);
    for (int ch = 0; ch < recording.channels; ++ch)
        readRecording (ch, 0, recording.length, copy.getWritePointer (ch));
    return copy;
}

int LoopingAudioPlayer::getLoopStart() const noexcept
{
    const auto length = playbackLength;
    return juce::jmin (length / 4, (int) (0.05 * hostSampleRate));
}

void LoopingAudioPlayer::prepare (const juce::dsp::ProcessSpec& hostSpec)
{
    // At a rate of 0 Hz, a negative or a NaN one the loop's step would be the file's rate over
    // it and its playback length 0, and the fill would never get past the loop's end.
    const auto spec = UsableRate::of (hostSpec);
    const auto channels = (int) juce::jmax<juce::uint32> (1, spec.numChannels);
    const auto maxBlock = (int) juce::jmax<juce::uint32> (1, spec.maximumBlockSize);

    workBuffer.setSize (channels, maxBlock, false, false, true);
    hostSampleRate = spec.sampleRate;
    compressor.prepare (spec);
    ageStage.prepare (spec);

    fadeRemaining = 0.0;
    fadeGain = 1.0f;
    stopping = false;

    followEnvelope.prepare (spec);

    levelRamp.reset (hostSampleRate, 0.02);
    levelRamp.setCurrentAndTargetValue (levelTarget.load());

    if (loaded)
    {
        const auto length = recording.length;
        resampling = ! std::equal_to<double>() (fileSampleRate, hostSampleRate);
        playbackLength = length;
        if (resampling)
        {
            playbackStep = fileSampleRate / hostSampleRate;
            playbackLength = (int) std::ceil ((double) length / playbackStep);
            // Later passes continue at the loop start, so the last stretch leans towards that
            // sample rather than towards silence: no dropout at the joint.
            fileLoopStart = juce::jmin (length / 4, (int) (0.05 * fileSampleRate));
            readPosition = 0;
        }
        playbackScratch.setSize (recording.channels, maxBlock);

        // The loop may have become shorter than where it last stood: carry on from the loop start.
        if (readPosition >= playbackLength)
            readPosition = getLoopStart();
    }

    lastReleaseMs = -1.0f;
    followEnvelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    followEnvelope.reset();
    followEnvelope.setAttackTime (0.0f);

    envelopeBuffer.setSize (1, juce::jmax (2 * maxBlock, 8192));
    envelopeBuffer.clear();

    heldPeak = 0.0f;
    holdCounter = 0;
    holdSamples = (int) (0.05 * hostSampleRate);

    followSwitch.reset (hostSampleRate, 0.15);
    followSwitch.setCurrentAndTargetValue (followAmount.load() > 0.0f ? 1.0f : 0.0f);

    appliedCompressorRange = compressorRangeTarget.load();
    compressor.range = appliedCompressorRange;
    compressor.applyAll();
}

void LoopingAudioPlayer::readPlayback (int channel, int start, int count, float* out) const noexcept
{
    if (! resampling)
    {
        readRecording (channel, start, count, out);
        return;
    }

    const auto length = recording.length;
    for (int n = 0; n < count; ++n)
    {
        const auto t = (double) (start + n) * playbackStep;
        const auto i = (int) t;
        if (i >= length)
        {
            out[n] = 0.0f;
            continue;
        }
        const auto x = getRecordingSample (channel, i);
        const auto next = getRecordingSample (channel, i + 1 < length ? i + 1 : fileLoopStart);
        out[n] = x + (next - x) * (float) (t - i);
    }
}

void LoopingAudioPlayer::applyAll()
{
    const auto master = masterLevel.load();
    levelTarget = level.load() / 100.0f * master;
    ageStage.setAgeLevel (age.load() * master / 100.0f);
    followAmount = follow.load() / 100.0f;
    const auto depth = duck.load() * -30.0f / 100.0f * master;
    duckDepthDb = juce::jmin (0.0f, depth);
    compressorRangeTarget = duckDepthDb.load() * master;
}

void LoopingAudioPlayer::setPlaying (bool nowPlaying)
{
    const auto wasPlaying = playing;
    playing = nowPlaying;

    if (wasPlaying && ! nowPlaying)
    {
        stopping = true;
        fadeRemaining = stopFadeSeconds * hostSampleRate;
        fadeGain = 1.0f;
        followEnvelope.reset();
        resetRequested = true;
    }
    else if (! wasPlaying && nowPlaying)
    {
        stopping = false;
        fadeRemaining = 0.0;
        fadeGain = 1.0f;
        envelopeBuffer.clear();
        followEnvelope.reset();
        resetRequested = true;
    }
}

void LoopingAudioPlayer::takeSettings()
{
    levelRamp.setTargetValue (levelTarget.load());

    const auto range = compressorRangeTarget.load();
    if (! std::equal_to<float>() (range, appliedCompressorRange))
    {
        appliedCompressorRange = range;
        compressor.range = range;
        compressor.applyAll();
    }
}

void LoopingAudioPlayer::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    auto& block = context.getOutputBlock();
    const auto total = (int) block.getNumSamples();
    const auto capacity = workBuffer.getNumSamples();
    if (total == 0 || capacity == 0 || block.getNumChannels() == 0)
        return;

    takeSettings();

    // A host may hand over more than it announced; the stages only hold what prepare sized.
    for (int start = 0; start < total; start += capacity)
    {
        auto chunk = block.getSubBlock ((size_t) start, (size_t) juce::jmin (capacity, total - start));
        processChunk (chunk);
    }
}

void LoopingAudioPlayer::processChunk (juce::dsp::AudioBlock<float>& block)
{
    const auto n = (int) block.getNumSamples();
    const auto blockChannels = (int) block.getNumChannels();
    const auto c = juce::jmin (blockChannels, workBuffer.getNumChannels());

    // 1. The ducking listens to the signal as it enters the slot.
    auto& key = compressor.sideChainBuffer;
    for (int ch = 0; ch < juce::jmin (c, 2); ++ch)
    {
        const auto* in = block.getChannelPointer ((size_t) ch);
        auto* work = workBuffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            work[i] = std::isfinite (in[i]) ? in[i] : 0.0f;
        if (ch < key.getNumChannels())
            key.copyFrom (ch, 0, workBuffer, ch, 0, juce::jmin (n, key.getNumSamples()));
    }

    // 2. The next stretch of the loop.
    if (loaded)
        fillFromLoop (c, n);
    else
        workBuffer.clear (0, n);

    // 3. Fade-out after the host stopped.
    if (stopping)
        applyStopFade (c, n);

    // 4. How loud the input is, held and released.
    runFollowDetector (block, n);

    // 5. Follow gain, at the level the ramp stands at.
    followSwitch.setTargetValue (followAmount.load() > 0.0f ? 1.0f : 0.0f);
    const auto levelNow = levelRamp.getCurrentValue();
    const auto* envelope = envelopeBuffer.getReadPointer (0);
    auto* const* work = workBuffer.getArrayOfWritePointers();

    juce::dsp::AudioBlock<float> noise (workBuffer.getArrayOfWritePointers(), (size_t) c, (size_t) n);
    juce::dsp::ProcessContextReplacing<float> noiseContext (noise);

    // 6. Duck under the input, between the follow gain and the level ramp (7). Without it the two
    // gains run in one pass, each sample still scaled by the one and then the other.
    if (duckDepthDb.load() < 0.0f)
    {
        applyFollowGain (work, c, n, envelope, levelNow);
        compressor.process (noiseContext);
        applyLevelRamp (work, c, n);
    }
    else if (c == 2)
    {
        auto* left = work[0];
        auto* right = work[1];
        for (int i = 0; i < n; ++i)
        {
            const auto s = followSwitch.getNextValue();
            const auto gain = (1.0f + s * (envelope[i] - 1.0f)) * levelNow;
            const auto v = levelRamp.getNextValue();
            left[i] = left[i] * gain * v;
            right[i] = right[i] * gain * v;
        }
    }
    else
    {
        applyFollowGain (work, c, n, envelope, levelNow);
        applyLevelRamp (work, c, n);
    }

    // 8. The player's own wear.
    ageStage.process (noiseContext);

    // 9. Mono gets both sides' worth.
    if (blockChannels == 1)
        noise.multiplyBy (monoBoost);

    // 10. The noise lies on top of the untouched input.
    for (int ch = 0; ch < c; ++ch)
        juce::FloatVectorOperations::add (block.getChannelPointer ((size_t) ch), work[ch], n);
}

void LoopingAudioPlayer::applyFollowGain (float* const* work, int numChannels, int numSamples, const float* envelope,
                                          float levelNow) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = followSwitch.getNextValue();
        const auto gain = (1.0f + s * (envelope[i] - 1.0f)) * levelNow;
        for (int ch = 0; ch < numChannels; ++ch)
            work[ch][i] *= gain;
    }
}

// One step per frame: with the follow gain a steady level L scales the noise by L².
void LoopingAudioPlayer::applyLevelRamp (float* const* work, int numChannels, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = levelRamp.getNextValue();
        for (int ch = 0; ch < numChannels; ++ch)
            work[ch][i] *= v;
    }
}

void LoopingAudioPlayer::fillFromLoop (int numChannels, int numSamples)
{
    const auto length = playbackLength;
    const auto recordingChannels = recording.channels;
    const auto loopStart = getLoopStart();

    // A player loaded after it was prepared has no room for the loop's samples yet.
    if (playbackScratch.getNumChannels() < recordingChannels || playbackScratch.getNumSamples() < numSamples)
    {
        workBuffer.clear (0, numSamples);
        return;
    }

    // An empty loop would never advance the fill below.
    if (length <= 0)
    {
        workBuffer.clear (0, numSamples);
        return;
    }

    if (readPosition < 0 || readPosition >= length)
        readPosition = loopStart;

    for (int done = 0; done < numSamples;)
    {
        // The scratch holds a whole chunk: numSamples never exceeds the prepared block size.
        const auto k = juce::jmin (length - readPosition, numSamples - done);

        const auto source = [&] (int r) -> const float* {
            auto* scratch = playbackScratch.getWritePointer (r);
            readPlayback (r, readPosition, k, scratch);
            return scratch;
        };

        if (recordingChannels > numChannels)
        {
            // More channels than the block: every block channel gets their average.
            const auto share = 1.0f / (float) recordingChannels;
            for (int r = 0; r < recordingChannels; ++r)
            {
                const auto* from = source (r);
                for (int ch = 0; ch < numChannels; ++ch)
                {
                    auto* out = workBuffer.getWritePointer (ch, done);
                    if (r == 0)
                        juce::FloatVectorOperations::multiply (out, from, share, k);
                    else
                        juce::FloatVectorOperations::addWithMultiply (out, from, share, k);
                }
            }
        }
        else
        {
            for (int r = 0; r < juce::jmin (recordingChannels, numChannels); ++r)
            {
                const auto* from = source (r);
                for (int ch = r; ch < numChannels; ch += recordingChannels)
                    juce::FloatVectorOperations::copy (workBuffer.getWritePointer (ch, done), from, k);
            }
        }

        done += k;
        readPosition += k;
        if (readPosition >= length)
            readPosition = loopStart;
    }
}

void LoopingAudioPlayer::applyStopFade (int numChannels, int numSamples)
{
    // At each block's end the gain is the square of the time left of the fade; within the block
    // it moves in a straight line from the last block's end value, so the fade is silent by the
    // end of the block in which its time runs out.
    const auto fadeLength = stopFadeSeconds * hostSampleRate;
    const auto remaining = fadeRemaining - numSamples;
    const auto ratio = fadeLength > 0.0 ? juce::jmax (remaining, 0.0) / fadeLength : 0.0;
    const auto target = (float) (ratio * ratio);

    if (loaded && numSamples > 0)
    {
        const auto step = (target - fadeGain) / (float) numSamples;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* data = workBuffer.getWritePointer (ch);
            for (int i = 0; i < numSamples; ++i)
                data[i] *= fadeGain + (float) i * step;
        }
    }

    fadeGain = target;
    fadeRemaining = remaining;
    if (remaining <= 0.0)
    {
        stopping = false;
        fadeGain = 0.0f;
    }
}

void LoopingAudioPlayer::runFollowDetector (const juce::dsp::AudioBlock<float>& input, int numSamples)
{
    const auto amount = followAmount.load();

    if (resetRequested.exchange (false))
    {
        heldPeak = 0.0f;
        holdCounter = 0;
        followSwitch.setCurrentAndTargetValue (amount > 0.0f ? 1.0f : 0.0f);
    }

    const auto releaseMs = minReleaseMs * std::pow (maxReleaseMs / minReleaseMs, std::pow (1.0f - amount, 0.4f));
    if (lastReleaseMs < 0.0f || std::abs (releaseMs - lastReleaseMs) > 0.01f * lastReleaseMs)
    {
        followEnvelope.setReleaseTime (releaseMs);
        lastReleaseMs = releaseMs;
    }

    const auto hold = (int) ((300.0f - 250.0f * amount) * 0.001f * (float) hostSampleRate);
    if (hold != holdSamples)
    {
        holdSamples = hold;
        holdCounter = juce::jmin (holdCounter, hold);
    }

    const auto channels = (int) input.getNumChannels();
    const auto n = juce::jmin (numSamples, envelopeBuffer.getNumSamples());
    auto* envelope = envelopeBuffer.getWritePointer (0);

    // The hold and the follower run in one pass, their state held locally through it.
    auto held = heldPeak;
    auto counter = holdCounter;
    const auto holdLength = holdSamples;
    const auto followPeak = [&] (float p) noexcept
    {
        float e;
        if (p >= held)
        {
            held = p;
            counter = holdLength;
            e = p;
        }
        else if (counter > 0)
        {
            --counter;
            e = held;
        }
        else
        {
            held = p;
            e = p;
        }
        return juce::jlimit (0.0f, 1.0f, 2.0f * followEnvelope.processSample (0, e));
    };

    if (channels == 2)
    {
        const auto* left = input.getChannelPointer (0);
        const auto* right = input.getChannelPointer (1);
        for (int i = 0; i < n; ++i)
            envelope[i] = followPeak (juce::jmax (juce::jmax (0.0f, finiteMagnitude (left[i])), finiteMagnitude (right[i])));
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            float p = 0.0f;
            for (int ch = 0; ch < channels; ++ch)
                p = juce::jmax (p, finiteMagnitude (input.getSample (ch, i)));
            envelope[i] = followPeak (p);
        }
    }

    heldPeak = held;
    holdCounter = counter;
    followEnvelope.snapToZero();
}
