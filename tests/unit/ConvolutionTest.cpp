#include "dsp/ConvolutionEngine.h"
#include "dsp/WDLConvolver.h"
#include "support/AllocationCounter.h"
#include "unit/ReverbFixtures.h"

#include <gtest/gtest.h>

using ZUVaudio::PartitionedConvolver;
using ZUVaudio::WDLConvolver;

namespace
{
juce::AudioBuffer<float> randomSignal (int channels, int length, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> signal (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            signal.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
    return signal;
}

std::vector<double> bruteForce (const float* x, int length, const float* h, int taps)
{
    std::vector<double> y ((size_t) length, 0.0);
    for (int n = 0; n < length; ++n)
        for (int k = 0; k < juce::jmin (taps, n + 1); ++k)
            y[(size_t) n] += (double) h[k] * (double) x[n - k];
    return y;
}

// Largest error relative to the largest output, over all channels.
double relativeError (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                      const juce::AudioBuffer<float>& response)
{
    double worst = 0.0, largest = 1.0e-12;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        const auto expected = bruteForce (input.getReadPointer (ch), input.getNumSamples(), response.getReadPointer (ch),
                                          response.getNumSamples());
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            worst = std::max (worst, std::abs (expected[(size_t) i] - (double) output.getSample (ch, i)));
            largest = std::max (largest, std::abs (expected[(size_t) i]));
        }
    }
    return worst / largest;
}
} // namespace

// The engine's whole promise: exact linear convolution with no latency, for responses shorter and
// longer than a partition and calls of any length, through both the queued and the direct
// interface. Call lengths are random (including empty calls) so partitions fill unevenly. The
// announced blocks give partitions from the smallest to the largest, with both odd and even
// powers of two, since the transform pairs its passes differently for each.
TEST (PartitionedConvolver, MatchesDirectConvolutionForAnyResponseAndCallLength)
{
    for (const auto taps : { 1, 5, 64, 300, 1024, 1500, 4800 })
        for (const auto knownBlock : { 1, 17, 64, 512, 1000, 2048 })
        {
            SCOPED_TRACE ("taps " + std::to_string (taps) + ", announced block " + std::to_string (knownBlock));
            const auto response = randomSignal (2, taps, taps);
            const auto input = randomSignal (2, 2 * taps + 3000, knownBlock);
            const auto length = input.getNumSamples();

            PartitionedConvolver engine;
            engine.setImpulse (response, knownBlock);
            ASSERT_EQ (engine.getNumChannels(), 2);

            juce::AudioBuffer<float> queued (2, length), direct (input);
            juce::Random random (taps * 31 + knownBlock);

            for (int start = 0; start < length;)
            {
                const auto n = juce::jmin (length - start, random.nextInt (knownBlock + 1));
                const float* in[] { input.getReadPointer (0, start), input.getReadPointer (1, start) };
                engine.add (in, n, 2);
                ASSERT_EQ (engine.available (n), n);
                auto* const* out = engine.get();
                for (int ch = 0; ch < 2; ++ch)
                    std::copy (out[ch], out[ch] + n, queued.getWritePointer (ch, start));
                engine.advance (n);
                EXPECT_EQ (engine.available (1), 0);
                start += n;
            }
            EXPECT_LT (relativeError (queued, input, response), 2.0e-5);

            engine.reset();
            for (int start = 0; start < length;)
            {
                const auto n = juce::jmin (length - start, 1 + random.nextInt (knownBlock));
                float* io[] { direct.getWritePointer (0, start), direct.getWritePointer (1, start) };
                engine.process (io, io, 2, n);
                start += n;
            }
            EXPECT_LT (relativeError (direct, input, response), 2.0e-5);
        }
}

// After a reset nothing of the earlier input is heard: an impulse gives back the response itself.
// Handing in fewer channels than the response has uses the first response channels only.
TEST (PartitionedConvolver, ResetForgetsHistoryAndFewerChannelsUseTheFirstResponses)
{
    const auto response = randomSignal (2, 1500, 3);
    PartitionedConvolver engine;
    engine.setImpulse (response, 256);

    auto noise = randomSignal (1, 256, 4);
    for (int block = 0; block < 8; ++block)
    {
        const float* in[] { noise.getReadPointer (0) };
        engine.add (in, 256, 1);
        engine.advance (engine.available (256));
    }
    engine.reset();
    EXPECT_EQ (engine.available (256), 0);

    juce::AudioBuffer<float> impulse (1, 2048);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    for (int start = 0; start < 2048; start += 256)
    {
        const float* in[] { impulse.getReadPointer (0, start) };
        engine.add (in, 256, 1);
        ASSERT_EQ (engine.available (256), 256);
        const auto* out = engine.get()[0];
        for (int i = 0; i < 256; ++i)
        {
            const auto expected = start + i < 1500 ? response.getSample (0, start + i) : 0.0f;
            ASSERT_NEAR (out[i], expected, 1.0e-5f) << start + i;
        }
        engine.advance (256);
    }
}

TEST (PartitionedConvolver, ProcessesWithoutAllocating)
{
    PartitionedConvolver engine;
    engine.setImpulse (randomSignal (2, 4800, 5), 512);
    auto buffer = randomSignal (2, 512, 6);

    AllocationCounter::Scope counter;
    for (const auto n : { 512, 1, 17, 300, 512, 0, 511 })
    {
        engine.add (buffer.getArrayOfReadPointers(), n, 2);
        engine.get();
        engine.advance (engine.available (n));
        engine.process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), 2, n);
    }
    engine.reset();
    EXPECT_EQ (counter.allocations(), 0u);
}

//==============================================================================
namespace
{
struct LoadedConvolver
{
    LoadedConvolver (const juce::AudioBuffer<float>& file, double fileRate)
    {
        const auto data = ReverbFixtures::wavFile (file, fileRate);
        loaded = convolver.load (data.getData(), data.getSize());
    }

    const juce::AudioBuffer<float>& response() const { return convolver.implementation->response; }

    WDLConvolver convolver;
    bool loaded = false;
};

juce::AudioBuffer<float> ramp (int channels, int length, int silentStart = 0)
{
    juce::AudioBuffer<float> file (channels, length);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            file.setSample (ch, i, i < silentStart ? 5.0e-6f : 0.25f + 0.5f * (float) i / (float) length + 0.1f * (float) ch);
    return file;
}
} // namespace

// Trim, cut and fade, on files at the convolver's own rate, where the samples must come through
// unchanged apart from those steps.
TEST (ResponseLoader, CutsSilenceLimitsTo100MsAndFadesTheEnd)
{
    struct Case
    {
        const char* name;
        int channels, length, silentStart, expectedLength;
        bool fades;
    };
    const Case cases[] {
        { "short stereo keeps its length, no fade", 2, 1000, 0, 1000, false },
        { "leading near-silence is cut first", 2, 1000, 30, 970, false },
        { "long response cut to 100 ms and faded", 2, 6000, 0, 4410, true },
        { "mono file fills both channels", 1, 6000, 0, 4410, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = ramp (c.channels, c.length, c.silentStart);
        LoadedConvolver loader (file, 44100.0);
        ASSERT_TRUE (loader.loaded);

        const auto& response = loader.response();
        ASSERT_EQ (response.getNumChannels(), 2);
        ASSERT_EQ (response.getNumSamples(), c.expectedLength);
        EXPECT_EQ (loader.convolver.implementation->responseChannels, 2);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto source = juce::jmin (ch, c.channels - 1);
            const auto original = [&] (int i) { return file.getSample (source, i + c.silentStart); };
            EXPECT_FLOAT_EQ (response.getSample (ch, 0), original (0));

            const auto last = c.expectedLength - 1;
            if (c.fades)
            {
                const auto fade = 1102; // 25 ms at 44.1 kHz
                EXPECT_FLOAT_EQ (response.getSample (ch, last - fade), original (last - fade));
                EXPECT_FLOAT_EQ (response.getSample (ch, last - fade + 1), original (last - fade + 1));
                EXPECT_NEAR (response.getSample (ch, last - fade / 2), original (last - fade / 2) * (1.0f - 550.0f / 1102.0f), 1e-6f);
                EXPECT_NEAR (response.getSample (ch, last), original (last) / 1102.0f, 1e-6f);
            }
            else
            {
                EXPECT_FLOAT_EQ (response.getSample (ch, last), original (last));
            }
        }
    }
}

// A 48 kHz file is converted for 44.1 kHz at load, as before; prepare converts it again for the
// host's rate, so the reflections keep their duration, pitch and loudness at any rate.
TEST (ResponseLoader, ConvertsForTheRateItIsPreparedAt)
{
    // A 1 kHz tone burst stands in for the response: its pitch shows whether the rate is right.
    juce::AudioBuffer<float> file (2, 6000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 6000; ++i)
            file.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0 + 0.3));

    LoadedConvolver loader (file, 48000.0);
    ASSERT_TRUE (loader.loaded);

    const auto crossings = [] (const juce::AudioBuffer<float>& b, int length) {
        int count = 0;
        for (int i = 1; i < length; ++i)
            count += (b.getSample (0, i - 1) < 0.0f) != (b.getSample (0, i) < 0.0f);
        return count;
    };
    const auto lowFrequencyGain = [] (const juce::AudioBuffer<float>& b) {
        double sum = 0.0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += std::abs (b.getSample (0, i));
        return sum;
    };

    // At load: 100 ms at 48 kHz (4800 samples), converted to 44.1 kHz.
    EXPECT_EQ (loader.response().getNumSamples(), 4410);
    EXPECT_NEAR (crossings (loader.response(), 3000), 3000 / 44.1 * 2, 2);
    const auto reference = lowFrequencyGain (loader.response());

    struct Case
    {
        double rate;
        int length;
    };
    for (const auto [rate, length] : { Case { 96000.0, 9600 }, Case { 22050.0, 2205 }, Case { 48000.0, 4800 },
                                       Case { 44100.0, 4410 } })
    {
        SCOPED_TRACE (rate);
        loader.convolver.prepare (rate, 2, 512);
        const auto& response = loader.response();
        EXPECT_EQ (response.getNumSamples(), length);
        const auto window = length * 3 / 5;
        EXPECT_NEAR (crossings (response, window), window / (rate / 1000.0) * 2, 2);
        EXPECT_NEAR (lowFrequencyGain (response) / reference, 1.0, 0.02);
    }

    // At the file's own rate nothing is resampled: the samples are the file's, only scaled.
    loader.convolver.prepare (48000.0, 2, 512);
    for (const auto i : { 0, 1, 1000, 3599 })
        EXPECT_FLOAT_EQ (loader.response().getSample (1, i), file.getSample (1, i) * (float) (44100.0 / 48000.0));
}

TEST (ResponseLoader, UnusableDataLeavesTheConvolverSilent)
{
    const char garbage[] = "RIFF1234WAVEnot really a wave file at all";
    const auto emptyFile = ReverbFixtures::wavFile (juce::AudioBuffer<float> (2, 0), 44100.0);
    struct Case
    {
        const char* name;
        const void* data;
        size_t size;
    };
    for (const auto& c : { Case { "nothing", nullptr, 0 }, Case { "garbage", garbage, sizeof (garbage) },
                           Case { "no samples", emptyFile.getData(), emptyFile.getSize() } })
    {
        SCOPED_TRACE (c.name);
        WDLConvolver convolver;
        EXPECT_FALSE (convolver.load (c.data, c.size));
        EXPECT_FALSE (convolver.isLoaded());
        convolver.prepare (48000.0, 2, 64);

        auto buffer = randomSignal (2, 64, 9);
        convolver.process (buffer.getArrayOfWritePointers(), 2, 64);
        EXPECT_EQ (buffer.getMagnitude (0, 64), 0.0f);
    }
}

// Each block channel is convolved with its own response channel; a block with more channels than
// the response gives the extra ones the last response channel, a one-channel block uses the first.
TEST (ResponseLoader, BlockChannelsMapOntoResponseChannels)
{
    const auto file = ReverbFixtures::decayingNoise (2, 800, 44100.0);
    LoadedConvolver loader (file, 44100.0);
    ASSERT_TRUE (loader.loaded);

    for (const auto channels : { 1, 2, 3 })
    {
        SCOPED_TRACE (channels);
        loader.convolver.prepare (44100.0, channels, 1024);
        juce::AudioBuffer<float> buffer (channels, 1024);
        buffer.clear();
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, 0, 1.0f);
        loader.convolver.process (buffer.getArrayOfWritePointers(), channels, 1024);

        for (int ch = 0; ch < channels; ++ch)
            for (const auto i : { 0, 1, 400, 799 })
                EXPECT_NEAR (buffer.getSample (ch, i), loader.response().getSample (juce::jmin (ch, 1), i), 1e-5f);
    }
}
