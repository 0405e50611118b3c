/*
 * Renders the same input through each processor and compares a 64-bit hash of the output with a
 * stored figure. A table row picks a render function, which builds a new processor, gives it fixed
 * settings and, where it offers one, a fixed random seed, and overwrites the buffer with its
 * output in blocks of changing size. The input, block sizes, settings and seeds are all part of
 * the figures: altering one of them can change the hash just as a change to the processing can.
 */
#include "dsp/AgeProcessor.h"
#include "dsp/ConvolutionEngine.h"
#include "dsp/Distortion.h"
#include "dsp/DropoutProcessor.h"
#include "dsp/EQ.h"
#include "dsp/Reverb.h"
#include "dsp/ResamplingProcessor.h"
#include "support/TestSignals.h"
#include "unit/ReverbFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

// The processors with vector paths must keep giving exactly the samples they gave when these
// checksums were taken: a rewrite of their lane code (or of the scalar code the builds without
// SSE run) that changes a single bit of a single sample fails here. The vector paths give exactly
// the scalar paths' samples, so builds with and without SSE (scripts/test runs both) share each
// figure. When a change of sound is intended, take the new figure from the failure message.
namespace
{
// 64-bit FNV-1a over the bits of the samples, one channel after the other. Hashing bits rather
// than comparing values tells 0.0 from -0.0 and leaves no tolerance for rounding. The unsigned
// multiplication is meant to wrap.
std::uint64_t checksum (const juce::AudioBuffer<float>& buffer)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            const auto sample = buffer.getSample (ch, i);
            // Copying the bytes is the defined way to read a float's bits; a pointer cast would
            // break the aliasing rules.
            std::memcpy (&bits, &sample, sizeof (bits));
            // Shifting takes the lowest byte first on any machine, so the hash does not depend on
            // byte order.
            for (int b = 0; b < 4; ++b)
                hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
        }
    return hash;
}

// Different noise in each channel, with the samples that take their own paths: silence, the
// smallest numbers, broken samples and one far too loud.
juce::AudioBuffer<float> testInput (int channels)
{
    constexpr int length = 24000;
    juce::AudioBuffer<float> input (channels, length);
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto noise = TestSignals::noise (1, length, 0.6f, 21 + ch);
        input.copyFrom (ch, 0, noise, 0, 0, length);
        for (int i = 3000; i < 3400; ++i)
            input.setSample (ch, i, 0.0f);
        // In channel 0 these run from -5.0e-29 through zero to 4.9e-29. They are ordinary floats,
        // but the product of two of them is too small for a float and becomes zero.
        for (int i = 3400; i < 3500; ++i)
            input.setSample (ch, i, 1.0e-30f * (float) (i - 3450 + ch));
    }
    input.setSample (0, 5000, std::numeric_limits<float>::quiet_NaN());
    // In stereo the infinity goes to the second channel and the other two bad samples to the
    // first; in mono all three land in the only channel. They sit close together, so all fall in
    // the 512-sample block that starts at 4846.
    input.setSample (channels - 1, 5003, std::numeric_limits<float>::infinity());
    input.setSample (0, 5010, -1.0e9f);
    return input;
}

// Blocks of changing sizes, so that every vector loop ends on every kind of tail.
template <typename ProcessBlock>
void inChangingBlocks (juce::AudioBuffer<float>& buffer, ProcessBlock&& processBlock)
{
    // One round covers 2423 samples. The 24000 of the test input take nine rounds and part of a
    // tenth, whose last block is cut from 1024 to the 794 samples that remain.
    constexpr int sizes[] { 512, 333, 1, 64, 7, 480, 2, 1024 };
    size_t k = 0;
    for (int start = 0; start < buffer.getNumSamples(); ++k)
    {
        const auto n = juce::jmin (sizes[k % std::size (sizes)], buffer.getNumSamples() - start);
        // The block is a view into the buffer, so what the callback writes to it lands in the
        // buffer.
        juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels(),
                                            (size_t) start, (size_t) n);
        processBlock (block);
        start += n;
    }
}

void renderProcessor (juce::dsp::ProcessorBase& processor, juce::AudioBuffer<float>& buffer)
{
    // The 1024 promised here is the largest entry in sizes; a longer entry there needs a larger
    // figure here.
    processor.prepare ({ 48000.0, 1024, (juce::uint32) buffer.getNumChannels() });
    inChangingBlocks (buffer, [&] (juce::dsp::AudioBlock<float>& block) {
        processor.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

// Settings and seed go in before renderProcessor prepares the slot, so they are in place from the
// first sample.
void saturation (juce::AudioBuffer<float>& buffer, int model, bool flutter)
{
    DistortionWithMultiband slot;
    slot.setRandomSeed (3);
    slot.parameterChanged (DistortionIDs::paramDistortionModel, (float) model);
    slot.parameterChanged (DistortionIDs::linkParam, 1.0f);
    slot.parameterChanged (DistortionIDs::paramDrive, 18.0f);
    slot.parameterChanged (DistortionIDs::paramTone, -6.0f);
    slot.parameterChanged (DistortionIDs::lowFreqCutoff, 150.0f);
    slot.parameterChanged (DistortionIDs::highFreqCutoff, 9000.0f);
    // The tape stage is switched on directly in every band, for the diode model too; flutter adds
    // the delay modulation on top of that.
    for (auto& band : slot.bandDistortions)
    {
        band.tape.active = true;
        if (flutter)
        {
            band.tape.delayModDepth = 0.6f;
            band.tape.delayModSpeed = 0.15f;
        }
    }
    renderProcessor (slot, buffer);
}

void reverb (juce::AudioBuffer<float>& buffer, int type)
{
    auto slot = std::make_unique<ZUVaudio::Reverb>();
    // The hall, plate and room figures also depend on the responses the fixtures load here.
    ReverbFixtures::loadTestResponses (slot->hybridReverb);
    // The elements of a braced list must share one type, so the type index is cast to float like
    // the other values.
    for (const auto& [id, value] : { std::pair { ReverbIDs::bypass, 0.0f }, std::pair { ReverbIDs::mix, 50.0f },
                                     std::pair { ReverbIDs::decay, 70.0f }, std::pair { ReverbIDs::width, 100.0f },
                                     std::pair { ReverbIDs::duck, 20.0f }, std::pair { ReverbIDs::lowCut, 80.0f },
                                     std::pair { ReverbIDs::highCut, 11000.0f }, std::pair { ReverbIDs::choices, (float) type } })
        slot->parameterChanged (id, value);
    slot->masterLevel = 0.7f;
    // This comes after the parameters and the directly written masterLevel, so that it works from
    // the final values, and before the slot is prepared.
    slot->applyAll();
    renderProcessor (*slot, buffer);
}

// Drives the convolver by hand, as it takes input and hands out output in separate steps. The
// output is gathered in a second buffer, because the number of samples ready need not match the
// number just added.
void convolution (juce::AudioBuffer<float>& buffer)
{
    ZUVaudio::PartitionedConvolver engine;
    engine.setImpulse (ReverbFixtures::decayingNoise (buffer.getNumChannels(), 7000, 48000.0, 0.05, 3), 512);
    juce::AudioBuffer<float> out (buffer.getNumChannels(), buffer.getNumSamples());
    // A new AudioBuffer is not initialised. Samples the engine has not delivered by the end would
    // otherwise be random memory and change the hash from run to run.
    out.clear();
    int written = 0;
    inChangingBlocks (buffer, [&] (juce::dsp::AudioBlock<float>& block) {
        const auto n = (int) block.getNumSamples();
        // With one channel both pointers lead to channel 0, so the array never holds a null.
        const float* inputs[2] { block.getChannelPointer (0), block.getChannelPointer (block.getNumChannels() - 1) };
        engine.add (inputs, n, (int) block.getNumChannels());
        const auto ready = engine.available (n);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, written, engine.get()[ch], ready);
        // The ready samples are copied out before the engine is told to move past them.
        engine.advance (ready);
        written += ready;
    });
    buffer.makeCopyOf (out);
}

void resampling (juce::AudioBuffer<float>& buffer, int mode)
{
    ResamplingProcessor slot;
    // The seed goes to the crusher inside the slot, so that its random part repeats from run to
    // run.
    slot.crusher.setRandomSeed (9);
    slot.parameterChanged (ResamplingIDs::mode, (float) mode);
    slot.parameterChanged (ResamplingIDs::downsample, -40.0f);
    slot.parameterChanged (ResamplingIDs::bitCrush, 30.0f);
    slot.parameterChanged (ResamplingIDs::smooth, 20.0f);
    slot.parameterChanged (ResamplingIDs::lowCutoff, 200.0f);
    slot.parameterChanged (ResamplingIDs::highCutoff, 8000.0f);
    renderProcessor (slot, buffer);
}

// This processor has its own prepare and takes raw channel pointers, so it goes through
// inChangingBlocks directly instead of renderProcessor. In mono the right pointer is null.
void dropouts (juce::AudioBuffer<float>& buffer)
{
    DropoutAndVolumeProcessor processor;
    processor.setRandomSeed (5);
    for (const auto& [id, value] : { std::pair { DropoutIDs::dropout_level, 0.6f },
                                     std::pair { DropoutIDs::drift_and_ripple_modes, 1.0f },
                                     std::pair { DropoutIDs::drift_and_ripple_level, 0.8f },
                                     std::pair { DropoutIDs::width_level, 50.0f } })
        processor.parameterChanged (id, value);
    processor.prepare (48000.0);
    inChangingBlocks (buffer, [&] (juce::dsp::AudioBlock<float>& block) {
        processor.processBlock (block.getChannelPointer (0),
                                block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr,
                                (int) block.getNumSamples());
    });
}

void eq (juce::AudioBuffer<float>& buffer)
{
    EQ filter;
    // The first pair spells out its type so that the rest can be plain braces, with the IDs turned
    // into juce::String.
    for (const auto& [id, value] : { std::pair<juce::String, float> { "lowCutFreq", 765.0f }, { "highCutFreq", 14000.0f },
                                     { "eqUseHighPeakOrShelf", 1.0f } })
        filter.parameterChanged (id, value);
    // The slope is set on the member itself, not through parameterChanged, and before the filter
    // is prepared.
    filter.lowCutSlope = EQ::Slope_36;
    filter.setAmount (0.7f);
    renderProcessor (filter, buffer);
}

void age (juce::AudioBuffer<float>& buffer)
{
    AgeProcessor processor;
    processor.setRandomSeed (11);
    processor.setAgeLevel (0.8f);
    renderProcessor (processor, buffer);
}

// One row of the table: render overwrites the buffer it is given, which testInput has filled for
// that number of channels, and expected is the checksum of what it leaves there.
struct Case
{
    const char* name;
    std::function<void (juce::AudioBuffer<float>&)> render;
    int channels;
    std::uint64_t expected;
};
} // namespace

TEST (GoldenRender, ProcessorsGiveTheSamplesTheyGaveBefore)
{
    // Mono and stereo rows have separate figures, because the hash runs over every channel and the
    // bad samples are placed differently.
    const Case cases[] {
        { "tape saturation, stereo", [] (auto& b) { saturation (b, Distortion::Tape, false); }, 2, 0xaa32c0c1ad04d744ull },
        { "tape saturation, mono", [] (auto& b) { saturation (b, Distortion::Tape, false); }, 1, 0xbb0c0d9d826584d1ull },
        { "tape saturation with flutter, stereo", [] (auto& b) { saturation (b, Distortion::Tape, true); }, 2, 0xdb8fd39b76a00450ull },
        { "diode saturation, stereo", [] (auto& b) { saturation (b, Distortion::Diode, false); }, 2, 0x64c665c0fbe86062ull },
        { "diode saturation, mono", [] (auto& b) { saturation (b, Distortion::Diode, false); }, 1, 0x73a6bf10a9ffdc16ull },
        { "hall reverb, stereo", [] (auto& b) { reverb (b, ZUVaudio::HybridReverb::Hall); }, 2, 0x8eea7d297f2605bfull },
        { "plate reverb, stereo", [] (auto& b) { reverb (b, ZUVaudio::HybridReverb::Plate); }, 2, 0xc097e05f95d070cdull },
        { "room reverb, mono", [] (auto& b) { reverb (b, ZUVaudio::HybridReverb::Room); }, 1, 0xc1d3148b1e2823d0ull },
        { "convolution, stereo", [] (auto& b) { convolution (b); }, 2, 0xe75b69b53b3d08b6ull },
        { "companded resampling, stereo", [] (auto& b) { resampling (b, 0); }, 2, 0xe0ff2618896451f2ull },
        { "linear resampling, stereo", [] (auto& b) { resampling (b, 1); }, 2, 0xb25732312cd51320ull },
        { "companded resampling, mono", [] (auto& b) { resampling (b, 0); }, 1, 0x46ff17822800a5a4ull },
        { "dropouts, drift and ripple, stereo", [] (auto& b) { dropouts (b); }, 2, 0x766749197802c109ull },
        { "dropouts, drift and ripple, mono", [] (auto& b) { dropouts (b); }, 1, 0x2f04f34ecf541da4ull },
        { "eq, stereo", [] (auto& b) { eq (b); }, 2, 0xa129aaabc078a066ull },
        { "eq, mono", [] (auto& b) { eq (b); }, 1, 0x529012751d2da526ull },
        { "age, stereo", [] (auto& b) { age (b); }, 2, 0x143b87dda98cec50ull },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row starts from fresh input and its own processor, so no state passes between rows
        // and their order does not matter.
        auto buffer = testInput (c.channels);
        c.render (buffer);
        // The message prints the hash in the form used in the table, hex with the ull suffix, so
        // it can be pasted in as it stands.
        EXPECT_EQ (checksum (buffer), c.expected) << "0x" << std::hex << checksum (buffer) << "ull";
    }
}
