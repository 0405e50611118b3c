#pragma once

#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Host automation arrives on the audio thread between blocks: before each of `blocks` blocks `moves`
// parameters jump to random values, `beforeBlock (block)` moves the transport as the test wants,
// and every seventh block is 17 samples long. No block may allocate, and the output stays finite.
template <typename BeforeBlock>
void expectAutomatedBlocksAllocateNothing (ProcessorHarness& rig, juce::AudioBuffer<float>& buffer, int blockSize,
                                           int blocks, juce::int64 seed, int movesPerBlock, BeforeBlock&& beforeBlock)
{
    const auto& parameters = rig.processor->getParameters();
    juce::Random random (seed);
    for (int block = 0; block < blocks; ++block)
    {
        std::vector<std::pair<juce::AudioProcessorParameter*, float>> moves;
        for (int k = 0; k < movesPerBlock; ++k)
            moves.emplace_back (parameters[random.nextInt (parameters.size())], random.nextFloat());
        beforeBlock (block);
        const auto size = block % 7 == 0 ? 17 : blockSize;

        AllocationCounter::Scope counter;
        for (auto& [parameter, value] : moves)
            parameter->setValueNotifyingHost (value);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), size);
        rig.process (view);
        ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
    }
    EXPECT_TRUE (TestSignals::allFinite (buffer));
}
