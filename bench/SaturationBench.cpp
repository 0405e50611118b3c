#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"
#include "dsp/Distortion.h"

#include <juce_events/juce_events.h>

namespace
{
// The saturation slot as the main plug-in sets it up by default, with the host playing so the
// tape model runs.
struct SaturationSlotFixture : BenchSupport::Slot<DistortionWithMultiband>
{
    explicit SaturationSlotFixture (int model)
    {
        slot.parameterChanged (DistortionIDs::paramDistortionModel, (float) model);
        slot.parameterChanged (DistortionIDs::linkParam, 1.0f);
        slot.parameterChanged (DistortionIDs::paramDrive, 12.0f);
        slot.parameterChanged (DistortionIDs::lowFreqCutoff, 20.0f);
        slot.parameterChanged (DistortionIDs::highFreqCutoff, 20000.0f);
        for (auto& band : slot.bandDistortions)
            band.tape.active = true;
        prepare();
    }
};

// Args: the model index (0 "Tape" to 4 "Diode").
void BM_SaturationSlot (benchmark::State& state)
{
    SaturationSlotFixture fixture ((int) state.range (0));
    BenchSupport::runBlocks (state, [&] { fixture.processOneBlock(); });
}

// Tone, drive and both cut-offs moving every block, so the tone shelves and crossovers are
// redesigned all the time.
void BM_SaturationSlotParametersMoving (benchmark::State& state)
{
    SaturationSlotFixture fixture ((int) state.range (0));
    int blockIndex = 0;
    BenchSupport::runBlocks (state, [&] {
        const auto phase = (float) (blockIndex++ % 200) / 200.0f;
        auto& slot = fixture.slot;
        slot.parameterChanged (DistortionIDs::paramTone, -12.0f + 24.0f * phase);
        slot.parameterChanged (DistortionIDs::paramDrive, 24.0f * phase);
        slot.parameterChanged (DistortionIDs::lowFreqCutoff, 20.0f + 800.0f * phase);
        slot.parameterChanged (DistortionIDs::highFreqCutoff, 20000.0f - 15000.0f * phase);
        fixture.processOneBlock();
    });
}

// The whole main chain with every module switched on and the host playing, so the saturation
// slot's tape model runs among everything else.
void BM_MainChainWithSaturationPlaying (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (true);
    chain.everyModuleOn();
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}
} // namespace

BENCHMARK (BM_SaturationSlot)->DenseRange (0, 4)->MinTime (0.5);
BENCHMARK (BM_SaturationSlotParametersMoving)->Arg (0)->Arg (1)->MinTime (0.5);
BENCHMARK (BM_MainChainWithSaturationPlaying)->MinTime (1.0);
