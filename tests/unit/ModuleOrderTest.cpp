/*
 * Sends module orders to a processor and checks that its next process call rebuilds the slot list
 * from the newest one. An order waits in orderFromEditorFifo until a block is processed, which
 * makes it audioThreadOrder and fills processList; orderToEditorFifo carries a new instance's
 * order the other way. The tests therefore process a block before they look at the list.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using O = DSP_Options::Option;

// Returns the processors in list order, null for an option without a module, and expects each slot
// not to be bypassed.
std::vector<juce::dsp::ProcessorBase*> slots (ZUVBasePluginAudioProcessor& p)
{
    std::vector<juce::dsp::ProcessorBase*> result;
    for (const auto& entry : p.processList)
    {
        result.push_back (entry.processor);
        EXPECT_FALSE (entry.isBypassed);
    }
    return result;
}
} // namespace

TEST (ModuleOrder, SlotListFollowsTheOrderFromTheEditor)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);

    juce::dsp::ProcessorBase* const wobble = &p.wobbleChoice;
    juce::dsp::ProcessorBase* const saturation = &p.multibandChoice;
    juce::dsp::ProcessorBase* const resampling = &p.resamplingChoice;
    juce::dsp::ProcessorBase* const halfTime = &p.halfTimeChoice;
    juce::dsp::ProcessorBase* const reverb = &p.reverbChoice;
    juce::dsp::ProcessorBase* const noise = &p.noiseChoice;

    EXPECT_EQ (slots (p), (std::vector<juce::dsp::ProcessorBase*> { wobble, saturation, resampling, halfTime, reverb, noise }));

    // Options 0 to 5 stand for the six modules in their default sequence. Values outside, such as
    // 6, 7 and -3, keep their place as a null slot, and a repeated option fills two slots, so the
    // list is as long as the order.
    const struct { DSPOrder order; std::vector<juce::dsp::ProcessorBase*> expected; } cases[] {
        { { O (5), O (4), O (3), O (2), O (1), O (0) }, { noise, reverb, halfTime, resampling, saturation, wobble } },
        { { O (0), O (1), O (2), O (3), O (4), O (5), O (6) }, { wobble, saturation, resampling, halfTime, reverb, noise, nullptr } },
        { DSPOrder (7, O (7)), std::vector<juce::dsp::ProcessorBase*> (7, nullptr) },
        { { O (-3), O (4), O (4) }, { nullptr, reverb, reverb } },
    };
    for (const auto& c : cases)
    {
        p.setOrderFromMessageThread (c.order);
        h.process (buffer);
        EXPECT_EQ (slots (p), c.expected);
        EXPECT_EQ (p.audioThreadOrder, c.order);
    }

    // Only the newest of several waiting orders counts; an empty one keeps the current order.
    p.setOrderFromMessageThread ({ O (1) });
    p.setOrderFromMessageThread ({ O (2), O (3) });
    h.process (buffer);
    EXPECT_EQ (p.audioThreadOrder, (DSPOrder { O (2), O (3) }));
    // Pushed straight into the queue, so that the processing side itself meets an empty order.
    p.orderFromEditorFifo.push ({});
    h.process (buffer);
    EXPECT_EQ (p.audioThreadOrder, (DSPOrder { O (2), O (3) }));
}

TEST (ModuleOrder, FreshInstanceHandsItsOrderToTheEditorOnce)
{
    ZUVBasePluginAudioProcessor processor;
    DSPOrder order;
    ASSERT_TRUE (processor.orderToEditorFifo.pull (order));
    EXPECT_EQ (order, (DSPOrder { O (0), O (1), O (2), O (3), O (4), O (5) }));
    EXPECT_FALSE (processor.orderToEditorFifo.pull (order));
    EXPECT_EQ (processor.orderFromEditorFifo.getNumAvailableForReading(), 0);
    EXPECT_FALSE (processor.restoredOrderPending.load());
}

TEST (ModuleOrder, BypassStillAdoptsOrders)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("mainBypass", 1.0f);
    p.setOrderFromMessageThread ({ O (4) });
    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);
    EXPECT_EQ (p.audioThreadOrder, (DSPOrder { O (4) }));
    EXPECT_EQ (p.processList.size(), 1u);
}

TEST (ModuleOrder, RestoreWithoutTheExtraTabClearsItAndPushesNothingToTheEditor)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // Set by hand so that the restore has something to clear.
    p.hasExtraProcessor = true;
    juce::MemoryBlock state;
    p.getStateInformation (state);
    DSPOrder drained;
    // Takes out the order queued at construction, so the last pull can find only what came after.
    while (p.orderToEditorFifo.pull (drained)) {}

    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FALSE (p.hasExtraProcessor.load());
    EXPECT_FALSE (p.restoredOrderPending.load());
    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);
    EXPECT_FALSE (p.orderToEditorFifo.pull (drained));
}
