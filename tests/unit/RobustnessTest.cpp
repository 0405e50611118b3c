/*
 * Runs the whole processor, with every module switched on through the harness, on synthetic
 * signals and checks that what comes out is finite and no louder than one fixed bound. Input is
 * computed from sample index, channel and rate, so a failure repeats exactly. Processing happens
 * in place: the buffer that carried the input is the one checked. Each test keeps a processor
 * across several signals, so state left by one can show up in the next.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
enum class Input { Silence, Square, Denormals, Noise };

juce::AudioBuffer<float> makeInput (Input kind, int channels, int samples, double rate)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            float x = 0.0f;
            switch (kind)
            {
                case Input::Silence: break;
                // A 110 Hz square: at 48 kHz a period is about 436.4 samples, so samples 0 to 218
                // are +1 and 219 starts the -1 half.
                case Input::Square: x = std::fmod (i * 110.0 / rate, 1.0) < 0.5 ? 1.0f : -1.0f; break;
                // 1.0e-40 lies below the smallest normal float, about 1.18e-38, so these samples
                // are subnormal.
                case Input::Denormals: x = (i % 2 == 0 ? 1.0f : -1.0f) * 1.0e-40f; break;
                // A fixed sine, not random; the channel number shifts its phase so left and right
                // differ.
                case Input::Noise: x = (float) std::sin (i * 0.37 + ch) * 0.5f; break;
            }
            buffer.setSample (ch, i, x);
        }
    return buffer;
}

// Full-scale input through default gains may gain a little from saturation and reverb, never
// more than this.
constexpr float outputBound = 16.0f;
} // namespace

TEST (Robustness, EveryRateBlockSizeAndInputStaysFiniteAndBounded)
{
    for (const auto channels : { 2, 1 })
        for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        {
            ProcessorHarness h (rate, 512, channels, channels);
            h.everyModuleOn();
            for (const auto blockSize : { 1, 17, 64, 512, 4096 })
                for (const auto input : { Input::Silence, Input::Square, Input::Denormals, Input::Noise })
                {
                    // At least two full blocks: 4096 gives 8192 samples, as do the smaller sizes,
                    // except single-sample blocks with 2048.
                    const int total = blockSize == 1 ? 2048 : juce::jmax (blockSize * 2, 8192);
                    auto buffer = makeInput (input, channels, total, rate);
                    h.processInBlocks (buffer, blockSize);
                    ASSERT_TRUE (TestSignals::allFinite (buffer))
                        << channels << " ch, " << rate << " Hz, block " << blockSize << ", input " << (int) input;
                    ASSERT_LE (TestSignals::peak (buffer), outputBound)
                        << channels << " ch, " << rate << " Hz, block " << blockSize << ", input " << (int) input;
                }
        }
}

TEST (Robustness, NonFiniteAndHugeInputIsForgottenWithinOneBlock)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        ProcessorHarness h (rate, 512);
        h.everyModuleOn();
        const float poison[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e30f, -3.0e38f };
        for (const auto bad : poison)
        {
            auto buffer = makeInput (Input::Noise, 2, 512, rate);
            // Steps of 3 alternate the channel: 0, 6, 12 hit the left and 3, 9, 15 the right.
            for (int i = 0; i < 512; i += 3)
                buffer.setSample (i % 2, i, bad);
            h.process (buffer);

            // This block's output goes unchecked, as does the poisoned one's; only the following
            // block must be sane.
            auto clean = makeInput (Input::Noise, 2, 512, rate);
            h.process (clean);
            auto next = makeInput (Input::Noise, 2, 512, rate);
            h.process (next);
            ASSERT_TRUE (TestSignals::allFinite (next)) << rate << " " << bad;
            ASSERT_LE (TestSignals::peak (next), outputBound) << rate << " " << bad;
        }
    }
}

TEST (Robustness, ReprepareAtAnotherRateMidStreamAndShortBlocks)
{
    ProcessorHarness h (48000.0, 512);
    h.everyModuleOn();
    auto buffer = makeInput (Input::Noise, 2, 4096, 48000.0);
    h.processInBlocks (buffer, 512);

    // The first entry fixes the element type for the bare braces after it.
    for (const auto& [rate, block] : { std::pair { 96000.0, 256 }, { 22050.0, 1024 }, { 192000.0, 64 }, { 44100.0, 4096 } })
    {
        h.processor->releaseResources();
        h.configure (rate, block);
        auto next = makeInput (Input::Noise, 2, block * 6, rate);
        // Hosts may send fewer samples than announced, or occasionally an empty block.
        for (int start = 0, n = block; start < next.getNumSamples(); start += n, n = n == block ? block / 3 + 1 : block)
        {
            // With block 256 the sizes run 256, 86, 256, 86, and the last is cut to the 168
            // samples left of 1536.
            const auto count = juce::jmin (n, next.getNumSamples() - start);
            // The view shares the buffer's memory, so the checks after the loop see the processed
            // samples.
            juce::AudioBuffer<float> view (next.getArrayOfWritePointers(), 2, start, count);
            h.process (view);
            juce::AudioBuffer<float> empty (2, 0);
            h.process (empty);
        }
        ASSERT_TRUE (TestSignals::allFinite (next)) << rate;
        ASSERT_LE (TestSignals::peak (next), outputBound) << rate;
    }
}
