/*
 * Runs two implementations of the same crossover filter side by side on noise followed by silence
 * and demands equal samples. configure and runBlocks are templates so that both filter classes
 * receive the identical sequence of calls, which matters because each call moves the state on. The
 * tests cover whole blocks, single samples, in-place runs over one or two channels, reset and
 * bypass. The last one has no JUCE reference: it compares a fused three-band pass with the same
 * filters called one after the other.
 */
#include "dsp/LinkwitzRileyFilter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

// Our Linkwitz-Riley filter stands in for JUCE's in the reverb's cut filters and the saturation
// slot's crossovers; whatever it is asked, it must give exactly the samples JUCE's gives.
namespace
{
using Type = juce::dsp::LinkwitzRileyFilterType;

struct Case
{
    Type type;
    double sampleRate;
    // Every case starts at firstCutoff. secondCutoff matters only in the tests that move the
    // cut-off during the run.
    float firstCutoff, secondCutoff;
    int blockSize;
};

// Each type appears twice, with cut-offs near both ends of the range but below half the sample
// rate: 9900 Hz against 11025, 43000 against 48000. Block size 7 leaves odd remainders: 48000
// samples end in a block of one.
const Case cases[] {
    { Type::lowpass, 48000.0, 20.0f, 20000.0f, 512 },   { Type::highpass, 48000.0, 20.0f, 8000.0f, 512 },
    { Type::allpass, 48000.0, 200.0f, 5000.0f, 512 },   { Type::lowpass, 44100.0, 19000.0f, 150.0f, 64 },
    { Type::highpass, 96000.0, 1000.0f, 43000.0f, 7 },  { Type::allpass, 22050.0, 9900.0f, 10.0f, 300 },
};

// Silence after the noise lets the states decay far enough for the per-block snap to act.
juce::AudioBuffer<float> testInput (int samples)
{
    auto buffer = TestSignals::noise (2, samples, 0.9f, 7);
    // Subtracting the half instead of halving twice keeps the cleared part reaching the last
    // sample when the count is odd.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (ch, samples / 2), samples - samples / 2);
    return buffer;
}

template <typename Filter>
void configure (Filter& filter, const Case& c)
{
    // The rate has to be known before a cut-off is set, since JUCE requires the cut-off to lie
    // below half of it. At JUCE's default of 44100 Hz, the later move to 43000 Hz in the 96 kHz
    // case would be out of range.
    filter.setType (c.type);
    filter.prepare ({ c.sampleRate, (juce::uint32) c.blockSize, 2 });
    filter.setCutoffFrequency (c.firstCutoff);
}

// Blocks through process(), the cut-off moving to its second value half way, as the reverb does.
template <typename Filter>
juce::AudioBuffer<float> runBlocks (Filter& filter, const Case& c, const juce::AudioBuffer<float>& input)
{
    // Works on a copy, so the same input can be given to the other filter afterwards.
    auto buffer = input;
    const auto total = buffer.getNumSamples();
    for (int start = 0; start < total; start += c.blockSize)
    {
        // True for exactly one block, the first to start at or after a quarter of the run. With
        // 48000 samples in blocks of 512 that is 12288, as the block before started at 11776. A
        // quarter of the run is the middle of the noise, so the move meets filters with a live
        // state.
        if (start >= total / 4 && start - c.blockSize < total / 4)
            filter.setCutoffFrequency (c.secondCutoff);
        const auto n = juce::jmin (c.blockSize, total - start);
        // The block is a view into the buffer starting at this offset, and the replacing context
        // writes the result back over the input.
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), 2, (size_t) start, (size_t) n);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    return buffer;
}

void expectSameSamples (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual)
{
    // Fatal assertions return only from this helper; the calling test carries on with its next
    // comparison.
    ASSERT_EQ (expected.getNumSamples(), actual.getNumSamples());
    // Equality is exact, with no tolerance, though 0.0 and -0.0 count as equal. A NaN fails even
    // against another NaN. The second buffer must have at least as many channels as the first,
    // which is not checked.
    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (expected.getSample (ch, i), actual.getSample (ch, i)) << "channel " << ch << " sample " << i;
}
} // namespace

TEST (LinkwitzRiley, BlocksMatchJuceForEveryTypeRateAndCutoffMove)
{
    const auto input = testInput (48000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << (int) c.type << " at " << c.sampleRate << " Hz");
        juce::dsp::LinkwitzRileyFilter<float> reference;
        ZUVaudio::LinkwitzRileyFilter ours;
        configure (reference, c);
        configure (ours, c);
        EXPECT_EQ (ours.getCutoffFrequency(), reference.getCutoffFrequency());

        const auto expected = runBlocks (reference, c, input);
        const auto actual = runBlocks (ours, c, input);
        expectSameSamples (expected, actual);
        // Measures the first half only, where the noise is. Two filters that both gave silence
        // would otherwise agree.
        EXPECT_GT (TestSignals::rms (actual, 0, 0, 24000), 0.01f) << "the comparison must not be of silence";
    }
}

TEST (LinkwitzRiley, SampleBySampleAndCrossoverPairMatchJuce)
{
    const auto input = testInput (9600);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << (int) c.type << " at " << c.sampleRate << " Hz");
        // The single-output and two-output forms get separate filters because each call advances
        // the channel's state. Calling both on one filter would feed it every sample twice.
        juce::dsp::LinkwitzRileyFilter<float> reference, referencePair;
        ZUVaudio::LinkwitzRileyFilter ours, oursPair;
        configure (reference, c);
        configure (ours, c);
        configure (referencePair, c);
        configure (oursPair, c);

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // Sample 3200 of 9600 falls within the noise, which lasts until 4800. The change comes
            // before either channel takes the sample, so both channels switch at the same point.
            if (i == input.getNumSamples() / 3)
                for (auto* f : { &reference, &referencePair })
                    f->setCutoffFrequency (c.secondCutoff);
            if (i == input.getNumSamples() / 3)
                for (auto* f : { &ours, &oursPair })
                    f->setCutoffFrequency (c.secondCutoff);

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto x = input.getSample (ch, i);
                ASSERT_EQ (ours.processSample (ch, x), reference.processSample (ch, x)) << "sample " << i;

                // The outputs under test start at 1 and the expected ones at 0, so an output that
                // is left unwritten does not match by accident.
                float expectedLow = 0.0f, expectedHigh = 0.0f, low = 1.0f, high = 1.0f;
                referencePair.processSample (ch, x, expectedLow, expectedHigh);
                oursPair.processSample (ch, x, low, high);
                ASSERT_EQ (low, expectedLow) << "sample " << i;
                ASSERT_EQ (high, expectedHigh) << "sample " << i;
            }
        }
    }
}

TEST (LinkwitzRiley, ResetClearsTheStateAndBypassPassesTheInputThrough)
{
    // Both cut-offs are equal because runBlocks leaves the filter at the second one. With
    // different values the second run would start from another tuning, and the outputs would
    // differ even after a correct reset.
    const Case c { Type::lowpass, 48000.0, 500.0f, 500.0f, 256 };
    const auto input = testInput (2048);
    ZUVaudio::LinkwitzRileyFilter filter;
    configure (filter, c);
    const auto first = runBlocks (filter, c, input);
    filter.reset();
    expectSameSamples (first, runBlocks (filter, c, input));

    auto buffer = input;
    juce::dsp::AudioBlock<float> block (buffer);
    juce::dsp::ProcessContextReplacing<float> context (block);
    // With a replacing context the input and output are the same memory, so passing through means
    // leaving the buffer exactly as it was.
    context.isBypassed = true;
    filter.process (context);
    expectSameSamples (input, buffer);
}

// The saturation slot runs its crossovers a block at a time, in place, one channel or both
// together, where JUCE's ran a sample at a time.
TEST (LinkwitzRiley, RunsOverABlockMatchJuceSampleBySample)
{
    const auto input = testInput (9600);
    const auto total = input.getNumSamples();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << (int) c.type << " at " << c.sampleRate << " Hz");
        juce::dsp::LinkwitzRileyFilter<float> reference, referencePair;
        // Four filters of the new class, one for each way of running, so that none inherits the
        // state left by another.
        ZUVaudio::LinkwitzRileyFilter ours, oursPair, oursStereo, oursStereoPair;
        for (auto* f : { &reference, &referencePair })
            configure (*f, c);
        for (auto* f : { &ours, &oursPair, &oursStereo, &oursStereoPair })
            configure (*f, c);

        juce::AudioBuffer<float> expected (2, total), expectedLow (2, total), expectedHigh (2, total);
        // The reference runs channel 0 to its end before channel 1 starts. That equals an
        // interleaved run because each channel has its own state, and no cut-off moves in this
        // test.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < total; ++i)
            {
                const auto x = input.getSample (ch, i);
                expected.setSample (ch, i, reference.processSample (ch, x));
                float low = 0.0f, high = 0.0f;
                referencePair.processSample (ch, x, low, high);
                expectedLow.setSample (ch, i, low);
                expectedHigh.setSample (ch, i, high);
            }

        // These buffers start as copies of the input because they serve as both source and
        // destination. The low band overwrites its own input while the high band goes to a
        // separate buffer, so each sample must be read before its low output is written.
        auto actual = input;
        auto actualLow = input;
        juce::AudioBuffer<float> actualHigh (2, total);
        for (int ch = 0; ch < 2; ++ch)
            for (int start = 0; start < total; start += c.blockSize)
            {
                // The last run is shorter when the block size does not divide the total: 9600 in
                // blocks of 512 ends with 384 samples. Filter state has to carry over from one run
                // to the next.
                const auto n = (size_t) juce::jmin (c.blockSize, total - start);
                auto* data = actual.getWritePointer (ch, start);
                ours.processChannel (ch, data, data, n);
                auto* low = actualLow.getWritePointer (ch, start);
                oursPair.processCrossover (ch, low, low, actualHigh.getWritePointer (ch, start), n);
            }

        expectSameSamples (expected, actual);
        expectSameSamples (expectedLow, actualLow);
        expectSameSamples (expectedHigh, actualHigh);

        // Both channels at once, the way stereo blocks run.
        auto stereo = input;
        auto stereoLow = input;
        juce::AudioBuffer<float> stereoHigh (2, total);
        for (int start = 0; start < total; start += c.blockSize)
        {
            const auto n = (size_t) juce::jmin (c.blockSize, total - start);
            auto* left = stereo.getWritePointer (0, start);
            auto* right = stereo.getWritePointer (1, start);
            // Both channels are again filtered in place, and the result is held against the same
            // expected buffers as the one-channel runs.
            oursStereo.processStereo (left, right, left, right, n);
            auto* lowLeft = stereoLow.getWritePointer (0, start);
            auto* lowRight = stereoLow.getWritePointer (1, start);
            oursStereoPair.processCrossoverStereo (lowLeft, lowRight, lowLeft, lowRight, stereoHigh.getWritePointer (0, start),
                                                   stereoHigh.getWritePointer (1, start), n);
        }
        expectSameSamples (expected, stereo);
        expectSameSamples (expectedLow, stereoLow);
        expectSameSamples (expectedHigh, stereoHigh);
    }
}

// The saturation slot's three-band split runs its three filters in one pass, two of them on
// shared lanes; each band must be what the three runs one after the other give, including when
// the two upper filters are tuned apart and when the input buffer is also the middle band's.
TEST (LinkwitzRiley, ThreeBandPassMatchesTheFiltersRunInTurn)
{
    struct Split
    {
        double sampleRate;
        float low, allpass, upper;
        int blockSize;
    };
    // The first two splits tune the all-pass and the upper crossover alike; the last two set them
    // apart, 900 against 12000 Hz and 10 against 9900 Hz, so shared lanes cannot get away with
    // shared coefficients.
    const Split splits[] { { 48000.0, 20.0f, 20000.0f, 20000.0f, 512 }, { 44100.0, 300.0f, 4000.0f, 4000.0f, 7 },
                           { 96000.0, 1000.0f, 900.0f, 12000.0f, 300 }, { 22050.0, 9900.0f, 10.0f, 9900.0f, 64 } };

    const auto input = testInput (9600);
    const auto total = input.getNumSamples();
    for (const auto& s : splits)
    {
        SCOPED_TRACE (testing::Message() << s.low << " / " << s.upper << " Hz at " << s.sampleRate << " Hz");
        // Set 0 is run filter by filter and set 1 through the fused pass. In each set, index 0 is
        // the low crossover, 1 the all-pass and 2 the upper crossover.
        ZUVaudio::LinkwitzRileyFilter filters[2][3];
        for (auto& set : filters)
        {
            set[1].setType (Type::allpass);
            for (auto& f : set)
                f.prepare ({ s.sampleRate, (juce::uint32) s.blockSize, 2 });
        }

        // The middle-band buffers start out holding the input; the low and high ones are written
        // before anything reads them.
        juce::AudioBuffer<float> expectedLow (2, total), expectedMid = input, expectedHigh (2, total);
        juce::AudioBuffer<float> low (2, total), mid = input, high (2, total);
        for (int start = 0; start < total; start += s.blockSize)
        {
            // The cut-offs move a quarter of the way in, as the slot's smoothing moves them.
            const auto late = start >= total / 4;
            // Both sets get the same cut-off calls before every block, even when the value is
            // unchanged, so only the way of processing differs between them. With blocks of 7 the
            // halved values first apply at sample 2401.
            for (auto& set : filters)
            {
                set[0].setCutoffFrequency (late ? s.low * 0.5f : s.low);
                set[1].setCutoffFrequency (late ? s.allpass * 0.5f : s.allpass);
                set[2].setCutoffFrequency (late ? s.upper * 0.5f : s.upper);
            }

            const auto n = (size_t) juce::jmin (s.blockSize, total - start);
            auto at = [start] (juce::AudioBuffer<float>& b, int ch) { return b.getWritePointer (ch, start); };
            auto& turn = filters[0];
            // The first crossover reads the input from expectedMid and parks everything above the
            // low cut-off in expectedHigh. The all-pass then turns the phase of the low band
            // alone, in place.
            turn[0].processCrossoverStereo (at (expectedMid, 0), at (expectedMid, 1), at (expectedLow, 0), at (expectedLow, 1),
                                            at (expectedHigh, 0), at (expectedHigh, 1), n);
            turn[1].processStereo (at (expectedLow, 0), at (expectedLow, 1), at (expectedLow, 0), at (expectedLow, 1), n);
            // Splits the parked upper part: its lower portion becomes the middle band and the rest
            // replaces it in expectedHigh. The input in expectedMid may be overwritten only now,
            // after the first crossover has consumed the whole block.
            turn[2].processCrossoverStereo (at (expectedHigh, 0), at (expectedHigh, 1), at (expectedMid, 0), at (expectedMid, 1),
                                            at (expectedHigh, 0), at (expectedHigh, 1), n);

            auto& fused = filters[1];
            // The same pointers to mid are passed as input and as middle output, so the fused pass
            // must load each input sample before it stores the middle band there.
            ZUVaudio::LinkwitzRileyFilter::processThreeBandStereo (fused[0], fused[1], fused[2], at (mid, 0), at (mid, 1),
                                                                   at (low, 0), at (low, 1), at (mid, 0), at (mid, 1),
                                                                   at (high, 0), at (high, 1), n);
        }

        expectSameSamples (expectedLow, low);
        expectSameSamples (expectedMid, mid);
        expectSameSamples (expectedHigh, high);
        // The limit is low because a low band cut at 20 Hz, later 10 Hz, lets through very little
        // of the noise. Only the first half is measured, as the rest of the input is silent.
        for (const auto* band : { &low, &mid, &high })
            EXPECT_GT (TestSignals::rms (*band, 1, 0, total / 2), 1.0e-4f) << "each band must carry signal";
    }
}
