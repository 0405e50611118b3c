#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The audio thread must never allocate: every block of the whole chain, with parameters moving
// between blocks, the transport starting and stopping and module orders arriving, is counted.
TEST (RealtimeSafety, FullChainProcessesWithoutAllocating)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const auto inputs : { 2, 1 })
    {
        SCOPED_TRACE (inputs);
        ProcessorHarness h (48000.0, 512, inputs, 2);
        auto& p = *h.processor;

        h.everyModuleOn();

        auto buffer = TestSignals::noise (2, 512, 0.5f);
        juce::Random random (42);
        const auto& parameters = p.getParameters();

        // A few blocks first, so anything that is set up lazily has happened.
        for (int i = 0; i < 4; ++i)
            h.process (buffer);

        for (int block = 0; block < 200; ++block)
        {
            // Host automation arrives on the audio thread between blocks.
            std::vector<std::pair<juce::AudioProcessorParameter*, float>> moves;
            for (int k = 0; k < 3; ++k)
                moves.emplace_back (parameters[random.nextInt (parameters.size())], random.nextFloat());
            if (block % 50 == 10)
                p.setOrderFromMessageThread ({ DSP_Options::Option (5), DSP_Options::Option (4), DSP_Options::Option (3),
                                               DSP_Options::Option (2), DSP_Options::Option (1), DSP_Options::Option (0) });
            if (block % 37 == 0)
                p.restoredOrderPending = true;
            h.playHead.set (block % 40 < 30, 60.0 + block, block * 0.5);
            auto input = TestSignals::noise (2, 512, 0.5f, block);
            buffer.makeCopyOf (input, true);
            const auto size = block % 7 == 0 ? 17 : 512;

            AllocationCounter::Scope counter;
            for (auto& [parameter, value] : moves)
                if (parameter != p.mainBypassParam)
                    parameter->setValueNotifyingHost (value);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, size);
            h.process (view);
            ASSERT_EQ (counter.allocations(), 0u) << "block " << block;
        }
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}

// The counter itself must see both C++ and C allocations, or the test above proves nothing.
TEST (RealtimeSafety, CounterSeesEveryKindOfAllocation)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    // The results escape through a volatile so the compiler cannot drop the allocations.
    [[maybe_unused]] static void* volatile sink = nullptr;
    AllocationCounter::Scope counter;
    auto* raw = new int[100];
    sink = raw;
    delete[] raw;
    juce::HeapBlock<float> block (1000);
    sink = block.get();
    juce::AudioBuffer<float> buffer (2, 256);
    sink = buffer.getWritePointer (0);
    EXPECT_GE (counter.allocations(), 3u);
}
