#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"
#include "dsp/HalfTimeProcessor.h"
#include "dsp/ResamplingProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
// The half-time slot on and the host playing at 120 BPM, the position moving with the blocks.
struct HalfTimeFixture : BenchSupport::Slot<HalfTimeProcessor>
{
    HalfTimeFixture (int speedIndex, bool reverse)
    {
        auto& engine = slot.engine;
        engine.parameterChanged (TimeStretchParamIDs::bypass, 0.0f);
        engine.parameterChanged (TimeStretchParamIDs::speed, (float) speedIndex);
        engine.parameterChanged (TimeStretchParamIDs::interval, 2.0f);
        engine.parameterChanged (TimeStretchParamIDs::reverse, reverse ? 1.0f : 0.0f);
        engine.parameterChanged (TimeStretchParamIDs::mix, 0.5f);
        slot.setTransport (true, 120.0, 0.0);
        prepare();
    }

    void processOneBlock()
    {
        slot.setTransport (true, 120.0, ppq);
        ppq += BenchSupport::blockSize * 2.0 / BenchSupport::sampleRate;
        Slot::processOneBlock();
    }

    double ppq = 0.0;
};

// Args: speed index (0 half, 1 normal, 2 double) and reverse (0 or 1).
void BM_HalfTimeSlot (benchmark::State& state)
{
    HalfTimeFixture fixture ((int) state.range (0), state.range (1) != 0);
    BenchSupport::runBlocks (state, [&] { fixture.processOneBlock(); });
}

// The resampling slot at its defaults, in the companded (0) or linear (1) form.
struct ResamplingFixture : BenchSupport::Slot<ResamplingProcessor>
{
    explicit ResamplingFixture (int mode)
    {
        slot.parameterChanged (ResamplingIDs::mode, (float) mode);
        slot.parameterChanged (ResamplingIDs::downsample, -16.0f);
        slot.parameterChanged (ResamplingIDs::bitCrush, 15.0f);
        slot.parameterChanged (ResamplingIDs::lowCutoff, 200.0f);
        slot.parameterChanged (ResamplingIDs::highCutoff, 8000.0f);
        prepare();
    }
};

void BM_ResamplingSlot (benchmark::State& state)
{
    ResamplingFixture fixture ((int) state.range (0));
    BenchSupport::runBlocks (state, [&] { fixture.processOneBlock(); });
}

// Every amount and both cut-offs moving every block, so the crossover is retuned all the time.
void BM_ResamplingSlotParametersMoving (benchmark::State& state)
{
    ResamplingFixture fixture ((int) state.range (0));
    int blockIndex = 0;
    BenchSupport::runBlocks (state, [&] {
        const auto phase = (float) (blockIndex++ % 200) / 200.0f;
        auto& slot = fixture.slot;
        slot.parameterChanged (ResamplingIDs::downsample, -100.0f * phase);
        slot.parameterChanged (ResamplingIDs::bitCrush, 100.0f * phase);
        slot.parameterChanged (ResamplingIDs::smooth, 100.0f * phase);
        slot.parameterChanged (ResamplingIDs::lowCutoff, 20.0f + 2000.0f * phase);
        slot.parameterChanged (ResamplingIDs::highCutoff, 20000.0f - 15000.0f * phase);
        fixture.processOneBlock();
    });
}

// The whole main chain with every module on and the host playing, so the half-time slot plays
// back and the resampling slot degrades among everything else.
void BM_MainChainWithHalfTimeAndResamplingPlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (true);
    chain.everyModuleOn();
    chain.set ("resampleBypass", 0.0f);
    chain.set ("timeStretch_mix", 0.5f);
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}
} // namespace

BENCHMARK (BM_HalfTimeSlot)->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })->MinTime (0.5);
BENCHMARK (BM_ResamplingSlot)->Arg (0)->Arg (1)->MinTime (0.5);
BENCHMARK (BM_ResamplingSlotParametersMoving)->Arg (0)->Arg (1)->MinTime (0.5);
BENCHMARK (BM_MainChainWithHalfTimeAndResamplingPlaying)->MinTime (1.0);
