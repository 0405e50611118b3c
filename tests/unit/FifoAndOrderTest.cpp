/*
 * Checks the rings that pass audio blocks and module orders along, and the conversion between a
 * DSPOrder and its stored bytes. The ring tests prepare or reserve first, push until a push is
 * refused, then pull until nothing is left, so capacity, order and the result of a failed call all
 * show. The last test feeds the converter well-formed, truncated, oversized and wrongly typed
 * values.
 */
#include "core/DSPOptions.h"
#include "dsp/SingleChannelSampleFifo.h"

#include <gtest/gtest.h>

TEST (Fifo, TwoSlotRingKeepsTheOldestAndDropsTheNewest)
{
    Fifo<juce::AudioBuffer<float>, 2> ring;
    ring.prepare (2, 8);
    juce::AudioBuffer<float> a (2, 8), b (2, 8), out;
    a.clear();
    b.clear();
    a.setSample (0, 0, 1.0f);
    b.setSample (0, 0, 2.0f);

    EXPECT_TRUE (ring.push (a));
    // With two slots the ring holds one unread block, so the second push is refused and must not
    // overwrite the first.
    EXPECT_FALSE (ring.push (b));
    ASSERT_TRUE (ring.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 1.0f);
    EXPECT_FALSE (ring.pull (out));
    EXPECT_EQ (out.getSample (0, 0), 1.0f); // a failed pull leaves the destination alone
}

TEST (Fifo, OrderRingHoldsTwentyNineInOrder)
{
    OrderFifo ring;
    ring.reserve (DSP_Options::maxOrderLength);
    // Thirty pushes are tried and only the last, i = 29, has to be refused.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ (ring.push (DSPOrder (1, (DSP_Options::Option) i)), i < 29) << i;

    DSPOrder out;
    for (int i = 0; i < 29; ++i)
    {
        ASSERT_TRUE (ring.pull (out));
        EXPECT_EQ (out.front(), (DSP_Options::Option) i);
    }
    EXPECT_FALSE (ring.pull (out));

    // An empty order is an element like any other: the pull succeeds and must replace what out
    // kept from the earlier pulls.
    EXPECT_TRUE (ring.push ({}));
    ASSERT_TRUE (ring.pull (out));
    EXPECT_TRUE (out.empty());
}

TEST (Fifo, PreparingSmallerReusesMemoryAndClears)
{
    Fifo<juce::AudioBuffer<float>, 2> ring;
    ring.prepare (2, 512);
    // The same address after going from 512 to 64 samples shows that nothing was reallocated; the
    // 1.0 written below shows that the old contents were cleared.
    const auto* before = ring.buffers[0].getReadPointer (0);
    ring.buffers[0].setSample (0, 0, 1.0f);
    ring.prepare (2, 64);
    EXPECT_EQ (ring.buffers[0].getNumSamples(), 64);
    EXPECT_EQ (ring.buffers[0].getReadPointer (0), before);
    EXPECT_EQ (ring.buffers[0].getSample (0, 0), 0.0f);
}

TEST (SingleChannelSampleFifo, PreparingSetsSizeAndClearsEveryBlock)
{
    SingleChannelSampleFifo<juce::AudioBuffer<float>> ring (1);
    // The second pass prepares a ring that is already prepared, which must end in the same state.
    for (int pass = 0; pass < 2; ++pass)
    {
        ring.prepare (256);
        EXPECT_TRUE (ring.isPrepared());
        EXPECT_EQ (ring.getSize(), 256);
        EXPECT_EQ (ring.fillPosition, 0);
        EXPECT_EQ (ring.blockToFill.getNumChannels(), 1);
        EXPECT_EQ (ring.blockToFill.getMagnitude (0, 256), 0.0f);
        for (auto& block : ring.blocks.buffers)
            EXPECT_EQ (block.getNumSamples(), 256);
    }
}

namespace
{
juce::var bytes (std::initializer_list<juce::uint8> values)
{
    std::vector<juce::uint8> v (values);
    return juce::var (juce::MemoryBlock (v.data(), v.size()));
}
} // namespace

TEST (ModuleOrder, ConvertsToAndFromRawBytes)
{
    using Converter = juce::VariantConverter<DSPOrder>;
    using O = DSP_Options::Option;

    // Each option takes four bytes, lowest first, so 2 is stored as 2, 0, 0, 0.
    const auto stored = Converter::toVar ({ O (2), O (0) });
    ASSERT_NE (stored.getBinaryData(), nullptr);
    EXPECT_EQ (*stored.getBinaryData(), *bytes ({ 2, 0, 0, 0, 0, 0, 0, 0 }).getBinaryData());

    // Binary data gives one entry per started word: six bytes give two entries, none gives an
    // empty order. Values that are not binary give the seven-entry fallback instead.
    const struct { juce::var in; DSPOrder expected; } cases[] {
        { bytes ({ 2, 0, 0, 0, 0, 0, 0, 0 }), { O (2), O (0) } },
        { bytes ({ 1, 0, 0, 0, 5, 0 }), { O (1), O (0) } }, // a partial word reads as 0
        { bytes ({ 9 }), { O (0) } },
        { bytes ({}), {} },
        { bytes ({ 0xff, 0xff, 0xff, 0xff }), { O (-1) } }, // kept as is; it selects no module
        { juce::var(), DSPOrder (7, O (7)) },
        { juce::var (3), DSPOrder (7, O (7)) },
        { juce::var ("0,1,2"), DSPOrder (7, O (7)) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Converter::fromVar (c.in), c.expected) << c.in.toString();

    // A crafted order cannot make a module run thousands of times per block.
    juce::MemoryBlock huge (4 * 5000, true);
    // The 20000 zero bytes would make 5000 entries, so the result has to be cut to the limit.
    EXPECT_EQ (Converter::fromVar (juce::var (huge)).size(), DSP_Options::maxOrderLength);
}
