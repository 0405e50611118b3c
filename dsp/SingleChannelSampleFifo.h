#pragma once

#include "core/Fifo.h"

#include <atomic>

// Ring of one-channel blocks for an analyser. Its owners prepare it with their block size; the
// blocks are allocated there so a future writer on the audio thread never allocates.
template <typename BlockType>
struct SingleChannelSampleFifo
{
    explicit SingleChannelSampleFifo (int channelToUse) : channel (channelToUse) {}

    void prepare (int numSamples)
    {
        prepared.store (false);
        blockSize.store (numSamples);
        blockToFill.setSize (1, numSamples, false, true, true);
        blockToFill.clear();
        blocks.prepare (1, numSamples);
        fillPosition = 0;
        prepared.store (true);
    }

    bool isPrepared() const { return prepared.load(); }
    int getSize() const { return blockSize.load(); }

    int channel;
    int fillPosition = 0;
    Fifo<BlockType, 30> blocks;
    BlockType blockToFill;
    std::atomic<bool> prepared { false };
    std::atomic<int> blockSize { 0 };
};
