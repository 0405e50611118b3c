/*
 * Times the age, dropout and tape-stop stages one by one, then together inside the full plug-in
 * chain. Each case sets a stage's parameters, prepares it and hands a lambda to
 * BenchSupport::runBlocks, which times every call and reports real-time factors. The stages work
 * in place, so each lambda first restores the same noise block, and that copy is part of the
 * measured time.
 */
#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"
#include "dsp/AgeProcessor.h"
#include "dsp/DropoutProcessor.h"
#include "dsp/TapeStop.h"

#include <juce_events/juce_events.h>

namespace
{
const juce::dsp::ProcessSpec benchSpec { BenchSupport::sampleRate, (juce::uint32) BenchSupport::blockSize, 2 };

void BM_AgeStageFullAmount (benchmark::State& state)
{
    // The stage is driven directly here, so the guard spans the whole run and keeps decaying tails
    // from slowing into denormal arithmetic.
    juce::ScopedNoDenormals noDenormals;
    AgeProcessor age;
    age.setAgeLevel (1.0f);
    age.setMasterLevel (1.0f);
    age.prepare (benchSpec);
    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    BenchSupport::runBlocks (state, [&] {
        // Without this copy the stage would be fed its own output and the load would drift from
        // block to block; passing true lets the buffer keep its allocation.
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        age.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

void BM_DropoutsDriftAndRipple (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    DropoutAndVolumeProcessor dropouts;
    dropouts.parameterChanged (DropoutIDs::dropout_level, 1.0f);
    dropouts.parameterChanged (DropoutIDs::drift_and_ripple_level, 1.0f);
    dropouts.parameterChanged (DropoutIDs::drift_and_ripple_modes, 1.0f);
    dropouts.parameterChanged (DropoutIDs::width_level, 50.0f);
    dropouts.prepare (BenchSupport::sampleRate);
    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    BenchSupport::runBlocks (state, [&] {
        buffer.makeCopyOf (input, true);
        dropouts.processBlock (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    });
}

// state.range(0): 0 = running (recording only), 1 = stopping and starting all the time.
void BM_TapeStop (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const bool moving = state.range (0) != 0;
    TapeStop tape;
    // At 48 kHz, 400 ms is 19200 samples, or 37.5 blocks of 512.
    tape.parameterChanged (TapestopIDs::tapeStop_stopSpeed, 400.0f);
    tape.parameterChanged (TapestopIDs::tapeStop_startSpeed, 400.0f);
    tape.prepare (benchSpec);
    tape.hostPlaying = true;
    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    // Advances only in the moving case, as the && below stops early otherwise. Block 30 gives
    // quotient 1 and sets stop to 1; block 60 gives 2 and sets it back to 0.
    int blocks = 0;
    BenchSupport::runBlocks (state, [&] {
        // A ramp lasts about 37 blocks: switching every 30 keeps the tape always moving.
        if (moving && ++blocks % 30 == 0)
            tape.parameterChanged (TapestopIDs::tapeStop_stop, (blocks / 30) % 2 == 0 ? 0.0f : 1.0f);
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> block (buffer);
        tape.process (juce::dsp::ProcessContextReplacing<float> (block));
    });
}

// The whole main chain with every module on, the age stage at full amount, dropouts, drift and
// ripple on, and the tape stop stopping and starting.
void BM_MainChainWithAgeDropoutsAndTapeStop (benchmark::State& state)
{
    // Declared before the chain so that JUCE's message manager outlives the processor.
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSupport::MainChain chain (true);
    chain.everyModuleOn();
    // MainChain::set takes values in the parameter's own units and silently skips an unknown id,
    // so a mistyped name would just leave that setting at its default.
    chain.set ("mainLevel", 1.0f);
    chain.set ("paramAgeLevel", 100.0f);
    chain.set ("dropout_level", 1.0f);
    chain.set ("drift_and_ripple_modes", 1.0f);
    chain.set ("drift_and_ripple_level", 1.0f);
    chain.set ("width_level", 50.0f);
    chain.set ("tapeStop_endSpeed", 400.0f);
    chain.set ("tapeStop_startSpeed", 400.0f);

    int blocks = 0;
    BenchSupport::runBlocks (state, [&] {
        if (++blocks % 30 == 0)
            chain.set ("tapeStop_stop", (blocks / 30) % 2 == 0 ? 0.0f : 1.0f);
        chain.processOneBlock();
    });
}
} // namespace

BENCHMARK (BM_AgeStageFullAmount)->MinTime (1.0);
BENCHMARK (BM_DropoutsDriftAndRipple)->MinTime (1.0);
BENCHMARK (BM_TapeStop)->Arg (0)->Arg (1)->MinTime (1.0);
BENCHMARK (BM_MainChainWithAgeDropoutsAndTapeStop)->MinTime (2.0);
