/*
 * Times the EQ and the compressor alone, then the full chain with both at work. The setup helpers
 * configure and prepare a processor, and runProcessor feeds it the same noise block on every timed
 * pass. The last case goes through plug-in parameters instead, using MainChain.
 */
#include "BenchSupport.h"
#include "MainChain.h"
#include "core/PluginProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
// The main chain's EQ at its defaults: 765 Hz low cut, 14 kHz high cut, the shelf, master 0.7.
void setUpMainChainEq (EQ& eq)
{
    eq.parameterChanged (EqIDs::paramLowCutFilterFreq, 765.0f);
    eq.parameterChanged (EqIDs::paramHighCutFilterFreq, 14000.0f);
    eq.parameterChanged (EqIDs::useHighPeakOrShelf, 1.0f);
    eq.parameterChanged (EqIDs::paramHighGain, 6.0f);
    eq.setAmount (0.7f);
    eq.prepare ({ BenchSupport::sampleRate, (juce::uint32) BenchSupport::blockSize, 2 });
}

// The main chain's compressor working hard: full limit, master level 1, automatic make-up.
void setUpMainChainCompressor (ZUVCompressor& compressor, int model)
{
    compressor.parameterChanged (CompressorIDs::paramRange, 100.0f);
    compressor.setCompressorModel (model);
    compressor.masterLevel = 1.0f;
    // The noise peaks near 0.25, about -12 dBFS, so a threshold of -35 dB lies some 23 dB below
    // the peaks and keeps the compressor reducing gain.
    compressor.threshold = -35.0f;
    compressor.autoMakeup = true;
    // Keep this after the direct member assignments above, so that it runs with their final
    // values.
    compressor.applyAll();
    compressor.prepare ({ BenchSupport::sampleRate, (juce::uint32) BenchSupport::blockSize, 2 });
}

// Takes any type whose process accepts a replacing float context; the caller must have prepared
// it. The optional betweenBlocks receives the block index from 0 and runs inside the timed
// section, so its cost counts too.
template <typename Processor>
void runProcessor (benchmark::State& state, Processor& processor, std::function<void (int)> betweenBlocks = {})
{
    const auto input = BenchSupport::noiseBlock();
    auto buffer = input;
    int block = 0;
    BenchSupport::runBlocks (state, [&] {
        if (betweenBlocks)
            betweenBlocks (block++);
        buffer.makeCopyOf (input, true);
        juce::dsp::AudioBlock<float> audio (buffer);
        processor.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}

void BM_EqMainChainSettings (benchmark::State& state)
{
    EQ eq;
    setUpMainChainEq (eq);
    runProcessor (state, eq);
}

// Worst case: a new target every block keeps every band gliding and redesigning each 32 samples.
void BM_EqGlidingEveryBlock (benchmark::State& state)
{
    EQ eq;
    setUpMainChainEq (eq);
    eq.lowCutSlope = EQ::Slope_48;
    runProcessor (state, eq, [&eq] (int block) {
        const auto up = block % 2 == 0;
        // Even blocks aim at 800 Hz, 12 kHz, +6 and 0.7, odd ones at 700 Hz, 14 kHz, -6 and 0.8,
        // so no target repeats from one block to the next. With 32-sample steps, a 512-sample
        // block holds 16 redesigns.
        eq.lowCutFreq = up ? 800.0f : 700.0f;
        eq.highCutFreq = up ? 12000.0f : 14000.0f;
        eq.setHighShelfFilterGain (up ? 6.0f : -6.0f);
        eq.setAmount (up ? 0.7f : 0.8f);
    });
}

void BM_CompressorNewYork (benchmark::State& state)
{
    ZUVCompressor compressor;
    setUpMainChainCompressor (compressor, ZUVCompressor::NewYork);
    runProcessor (state, compressor);
}

void BM_CompressorGlue (benchmark::State& state)
{
    ZUVCompressor compressor;
    setUpMainChainCompressor (compressor, ZUVCompressor::Glue);
    runProcessor (state, compressor);
}

void BM_CompressorLookAhead (benchmark::State& state)
{
    ZUVCompressor compressor;
    setUpMainChainCompressor (compressor, ZUVCompressor::LookAhead);
    runProcessor (state, compressor);
}

// The whole main chain with every module on and the EQ and compressor working.
void BM_MainChainWithEqAndCompressor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // False leaves the play head unattached, so the chain runs without a moving host transport.
    BenchSupport::MainChain chain (false);
    chain.everyModuleOn();
    chain.set ("compressorGainReductionLimit", 100.0f);
    chain.set ("compChoices", 0.0f);
    chain.set ("midHighGain", 6.0f);
    BenchSupport::runBlocks (state, [&] { chain.processOneBlock(); });
}
} // namespace

// These macros only register the cases at start-up; BENCHMARK_MAIN in MainProcessorBench.cpp runs
// them. The library may call a function several times to reach its minimum time, so each one
// builds its processor afresh.
BENCHMARK (BM_EqMainChainSettings)->MinTime (1.0);
BENCHMARK (BM_EqGlidingEveryBlock)->MinTime (1.0);
BENCHMARK (BM_CompressorNewYork)->MinTime (1.0);
BENCHMARK (BM_CompressorGlue)->MinTime (1.0);
BENCHMARK (BM_CompressorLookAhead)->MinTime (1.0);
BENCHMARK (BM_MainChainWithEqAndCompressor)->MinTime (1.0);
