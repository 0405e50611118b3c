/*
 * Measures reverb cost at three levels: the bare convolution engine beside JUCE's, the reverb slot
 * with fixed and with moving parameters, and the whole main chain. Both convolution cases take the
 * same response and block size, so their times can be set side by side. The slot cases share
 * ReverbSlot, which configures the reverb once and then processes a fresh copy of its input for
 * each block. Setup stays outside runBlocks, which drives the measured work.
 */
#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"
#include "dsp/ConvolutionEngine.h"
#include "dsp/Reverb.h"
#include "tests/unit/ReverbFixtures.h"

#include <thread>

namespace
{
// 100 ms of stereo response at 48 kHz: what each reverb type convolves with at that rate.
juce::AudioBuffer<float> benchResponse() { return ReverbFixtures::decayingNoise (2, 4800, BenchSupport::sampleRate, 0.05, 3); }

void BM_ConvolutionOurs (benchmark::State& state)
{
    ZUVaudio::PartitionedConvolver engine;
    engine.setImpulse (benchResponse(), BenchSupport::blockSize);
    auto buffer = BenchSupport::noiseBlock();

    BenchSupport::runBlocks (state, [&] {
        engine.add (buffer.getArrayOfReadPointers(), BenchSupport::blockSize, 2);
        const auto ready = engine.available (BenchSupport::blockSize);
        auto* const* out = engine.get();
        // Copies just the samples reported as ready. If that is less than a block, the rest of the
        // buffer keeps its input. The copy comes before advance, while the output pointers still
        // refer to the samples being read.
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, out[ch], ready);
        engine.advance (ready);
    });
}

// JUCE's own convolution in its zero-latency form, on the same response.
void BM_ConvolutionJuce (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::dsp::Convolution convolution;
    convolution.prepare ({ BenchSupport::sampleRate, (juce::uint32) BenchSupport::blockSize, 2 });
    // Without trimming, and with the response at the prepared rate, its length stays 4800, which
    // the wait below tests for. Without normalising, the response keeps the level the other engine
    // gets.
    convolution.loadImpulseResponse (benchResponse(), BenchSupport::sampleRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    auto buffer = BenchSupport::noiseBlock();
    const auto processBlock = [&] {
        juce::dsp::AudioBlock<float> block (buffer);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    // The response is installed by a background thread, then cross-faded in.
    for (int tries = 0; convolution.getCurrentIRSize() != 4800 && tries < 2000; ++tries)
    {
        // Blocks must run during the wait, because process() is where JUCE's convolution takes
        // over a newly loaded response. The 2,000 tries with 1 ms sleeps bound the wait; after
        // that the case goes on either way.
        processBlock();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    for (int i = 0; i < 200; ++i)
        processBlock();

    BenchSupport::runBlocks (state, processBlock);
}

struct ReverbSlot
{
    explicit ReverbSlot (float duck)
    {
        // The first convolver answers for all of them: if it already holds a response, the test
        // responses are not loaded.
        if (! reverb->hybridReverb.convolvers.front()->isLoaded())
            ReverbFixtures::loadTestResponses (reverb->hybridReverb);

        // Values enter through parameterChanged as plain floats, the type's enum value included.
        // They are set before applyAll and prepare, so preparation meets the final settings.
        for (const auto& [id, value] : { std::pair { ReverbIDs::bypass, 0.0f }, std::pair { ReverbIDs::mix, 50.0f },
                                         std::pair { ReverbIDs::decay, 50.0f }, std::pair { ReverbIDs::width, 100.0f },
                                         std::pair { ReverbIDs::duck, duck }, std::pair { ReverbIDs::lowCut, 80.0f },
                                         std::pair { ReverbIDs::highCut, 11000.0f },
                                         std::pair { ReverbIDs::choices, (float) ZUVaudio::HybridReverb::Hall } })
            reverb->parameterChanged (id, value);
        reverb->masterLevel = 0.7f;
        reverb->applyAll();
        reverb->prepare ({ BenchSupport::sampleRate, (juce::uint32) BenchSupport::blockSize, 2 });
    }

    void process()
    {
        // Processing is in place and overwrites the buffer, so each block starts again from the
        // untouched input. The true argument avoids reallocating, which would add to the measured
        // time.
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        reverb->process (juce::dsp::ProcessContextReplacing<float> (block));
    }

    std::unique_ptr<ZUVaudio::Reverb> reverb = std::make_unique<ZUVaudio::Reverb>();
    juce::AudioBuffer<float> input = BenchSupport::noiseBlock();
    // Initialised from input, so it has to stay declared after it.
    juce::AudioBuffer<float> buffer = input;
};

// Argument: the duck amount in percent (0 leaves the ducking compressor out).
void BM_ReverbSlot (benchmark::State& state)
{
    ReverbSlot slot ((float) state.range (0));
    BenchSupport::runBlocks (state, [&] { slot.process(); });
}

// The type changes every 50 blocks and the cut filters glide all the time: fades, switches and
// new filter coefficients must not show up as spikes.
void BM_ReverbSlotParametersMoving (benchmark::State& state)
{
    ReverbSlot slot (50.0f);
    int block = 0;
    BenchSupport::runBlocks (state, [&] {
        ++block;
        // The counter is raised first, so the first switch comes at block 50 and selects type 1,
        // block 100 selects type 2, and the modulo wraps round to type 0.
        if (block % 50 == 0)
            slot.reverb->parameterChanged (ReverbIDs::choices, (float) ((block / 50) % ZUVaudio::HybridReverb::numTypes));
        // Low cut climbs from 20 to 1015 Hz in 5 Hz steps and jumps back every 200 blocks. High
        // cut falls from 20000 to 5050 Hz and jumps back every 300, so the two never cross and the
        // pair repeats after 600 blocks.
        slot.reverb->parameterChanged (ReverbIDs::lowCut, 20.0f + (float) (block % 200) * 5.0f);
        slot.reverb->parameterChanged (ReverbIDs::highCut, 20000.0f - (float) (block % 300) * 50.0f);
        slot.process();
    });
}

// The whole main chain with every module on, the reverb ducking.
void BM_MainChainWithReverbDucking (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (false);
    chain.everyModuleOn();
    chain.set ("reverbDuck", 50.0f);
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}
} // namespace

BENCHMARK (BM_ConvolutionOurs)->MinTime (0.5);
BENCHMARK (BM_ConvolutionJuce)->MinTime (0.5);
// The two arguments differ only in ducking, so the gap between their times is what the ducking
// costs.
BENCHMARK (BM_ReverbSlot)->Arg (0)->Arg (50)->MinTime (0.5);
BENCHMARK (BM_ReverbSlotParametersMoving)->MinTime (0.5);
BENCHMARK (BM_MainChainWithReverbDucking)->MinTime (1.0);
