#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
juce::MemoryBlock saveState (ZUVBasePluginAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::map<juce::String, float> parameterValues (ZUVBasePluginAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}
} // namespace

TEST (State, RoundTripIntoAFreshInstanceRestoresEverything)
{
    ProcessorHarness source;
    auto& a = *source.processor;
    juce::Random random (7);
    for (auto* parameter : a.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    a.setOrderFromMessageThread ({ DSP_Options::Option (5), DSP_Options::Option (4), DSP_Options::Option (3),
                                   DSP_Options::Option (2), DSP_Options::Option (1), DSP_Options::Option (0) });
    a.modulationUIState = false;
    a.noiseUIState = false;
    a.showToolTips = true;
    a.isShowingLightMode = true;
    a.editorSize = 1.0f;

    const auto saved = saveState (a);

    ProcessorHarness target;
    auto& b = *target.processor;
    b.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (parameterValues (a), parameterValues (b));
    EXPECT_EQ (b.dspOrder, a.dspOrder);
    EXPECT_FALSE (b.modulationUIState.load());
    EXPECT_TRUE (b.distUIState.load());
    EXPECT_FALSE (b.noiseUIState.load());
    EXPECT_TRUE (b.showToolTips.load());
    EXPECT_TRUE (b.isShowingLightMode.load());
    EXPECT_EQ (b.editorSize.load(), 1.0f);
    EXPECT_FALSE (b.hasExtraProcessor.load());

    // The audio thread adopts the restored order at its next block.
    auto buffer = TestSignals::noise (2, 512);
    target.process (buffer);
    EXPECT_EQ (b.audioThreadOrder, a.dspOrder);
}

TEST (State, ExtraEffectsTabIsPlacedBeforeTheFirstEmptySlot)
{
    using O = DSP_Options::Option;
    const struct { DSPOrder stored; DSPOrder shown; } cases[] {
        { { O (0), O (1), O (2), O (7) }, { O (0), O (1), O (2), O (6), O (7) } },
        { { O (0), O (1), O (2) }, { O (0), O (1), O (2), O (6) } },
        { { O (6), O (0) }, { O (6), O (0) } },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        auto& p = *h.processor;
        auto tree = p.apvts.copyState();
        tree.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar (c.stored), nullptr);
        tree.setProperty ("hasExtraProcessor", true, nullptr);
        juce::MemoryBlock block;
        juce::MemoryOutputStream stream (block, false);
        tree.writeToStream (stream);
        stream.flush();

        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (p.hasExtraProcessor.load());
        EXPECT_EQ (p.dspOrder, c.shown);
        EXPECT_TRUE (p.restoredOrderPending.load());

        // The next block runs the order a save writes and hands it to the editor.
        DSPOrder drained;
        while (p.orderToEditorFifo.pull (drained)) {}
        auto buffer = TestSignals::noise (2, 64);
        h.process (buffer);
        const auto resavedBytes = saveState (p);
        const auto resaved = juce::ValueTree::readFromData (resavedBytes.getData(), resavedBytes.getSize());
        EXPECT_EQ (juce::VariantConverter<DSPOrder>::fromVar (resaved.getProperty ("dspOrder")), c.shown);
        EXPECT_EQ (p.audioThreadOrder, c.shown);
        ASSERT_TRUE (p.orderToEditorFifo.pull (drained));
        EXPECT_EQ (drained, c.shown);
    }
}

TEST (State, DamagedOrForeignBlobsChangeNothing)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("mainInput", 5.0f);
    const auto before = parameterValues (p);
    const auto saved = saveState (p);

    juce::ValueTree foreign ("SomethingElse");
    foreign.setProperty ("mainInput", 1.0f, nullptr);
    juce::MemoryBlock foreignBlock;
    {
        juce::MemoryOutputStream stream (foreignBlock, false);
        foreign.writeToStream (stream);
    }

    std::vector<juce::MemoryBlock> blobs;
    blobs.emplace_back(); // zero length
    blobs.emplace_back (foreignBlock);
    juce::Random random (3);
    for (int i = 0; i < 200; ++i)
    {
        // Truncations and flipped bytes of a real state, and pure noise.
        auto damaged = saved;
        if (i % 3 == 0)
            damaged.setSize ((size_t) random.nextInt ((int) saved.getSize()));
        for (int k = 0; k < 1 + i % 4; ++k)
            if (damaged.getSize() > 0)
                damaged[(size_t) random.nextInt ((int) damaged.getSize())] = (char) random.nextInt (256);
        blobs.push_back (damaged);
    }
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    blobs.push_back (noise);

    // A count field claiming billions of properties must neither hang nor exhaust memory.
    juce::MemoryBlock bomb;
    {
        juce::MemoryOutputStream stream (bomb, false);
        stream.writeString ("parameters");
        stream.writeCompressedInt (std::numeric_limits<int>::max());
    }
    blobs.push_back (bomb);

    p.setStateInformation (nullptr, 10);
    for (const auto& blob : blobs)
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        auto buffer = TestSignals::noise (2, 64);
        h.process (buffer);
        ASSERT_TRUE (TestSignals::allFinite (buffer));
    }

    // Whatever a damaged blob did, a good state still restores exactly.
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (parameterValues (p), before);
    EXPECT_LE (p.dspOrder.size(), DSP_Options::maxOrderLength);
}

TEST (State, SavedStateAlwaysCarriesTheEditorProperties)
{
    ZUVBasePluginAudioProcessor processor;
    const auto saved = saveState (processor);
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    ASSERT_TRUE (tree.hasType ("parameters"));
    for (const auto* property : { "dspOrder", "modulationUIState", "distUIState", "reverbUIState", "noiseUIState",
                                  "showToolTips", "editorSize", "isShowingLightMode", "presetName" })
        EXPECT_TRUE (tree.hasProperty (property)) << property;
    EXPECT_EQ (juce::VariantConverter<DSPOrder>::fromVar (tree.getProperty ("dspOrder")),
               (DSPOrder { DSP_Options::Option (0), DSP_Options::Option (1), DSP_Options::Option (2),
                           DSP_Options::Option (3), DSP_Options::Option (4), DSP_Options::Option (5) }));
}

// A tree of another type, or bytes that form no tree, are not one of our states: not a parameter,
// not the order, not one editor setting or flag may change.
TEST (State, RefusedTreesChangeNothingAtAll)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    const DSPOrder order { DSP_Options::Option (2), DSP_Options::Option (0) };
    p.setOrderFromMessageThread (order);
    p.hasExtraProcessor = true;
    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);
    DSPOrder drained;
    while (p.orderToEditorFifo.pull (drained)) {}
    const auto before = parameterValues (p);

    juce::ValueTree foreign ("SomethingElse");
    for (const auto* flag : { "modulationUIState", "distUIState", "reverbUIState", "noiseUIState" })
        foreign.setProperty (flag, false, nullptr);
    foreign.setProperty ("showToolTips", true, nullptr);
    foreign.setProperty ("isShowingLightMode", true, nullptr);
    foreign.setProperty ("editorSize", 1.0, nullptr);
    foreign.setProperty ("hasExtraProcessor", false, nullptr);
    foreign.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar ({ DSP_Options::Option (5) }), nullptr);

    juce::MemoryBlock foreignBlock;
    {
        juce::MemoryOutputStream stream (foreignBlock, false);
        foreign.writeToStream (stream);
    }
    juce::MemoryBlock garbage (64);
    garbage.fillWith (0xff);

    for (const auto* blob : { &foreignBlock, &garbage })
    {
        p.setStateInformation (blob->getData(), (int) blob->getSize());
        EXPECT_EQ (parameterValues (p), before);
        EXPECT_EQ (p.dspOrder, order);
        EXPECT_EQ (p.orderFromEditorFifo.getNumAvailableForReading(), 0);
        EXPECT_TRUE (p.hasExtraProcessor.load());
        EXPECT_TRUE (p.modulationUIState.load());
        EXPECT_TRUE (p.distUIState.load());
        EXPECT_TRUE (p.reverbUIState.load());
        EXPECT_TRUE (p.noiseUIState.load());
        EXPECT_FALSE (p.showToolTips.load());
        EXPECT_FALSE (p.isShowingLightMode.load());
        EXPECT_EQ (p.editorSize.load(), 3.0f);
        EXPECT_FALSE (p.restoredOrderPending.load());
    }
}

// With the ring to the audio thread full (blocks not running), neither a new order nor a
// restored one may be claimed by the copy that is saved: it keeps naming the newest order the
// audio thread will actually take.
TEST (State, FullOrderRingNeverLeavesTheSavedOrderAheadOfTheAudioThread)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto orderOf = [] (int n) { return DSPOrder (1, DSP_Options::Option (n % 6)); };

    // The ring holds 29 orders; the last six pushes find it full.
    for (int i = 0; i < 35; ++i)
        p.setOrderFromMessageThread (orderOf (i));
    const auto newest = orderOf (28);
    EXPECT_EQ (p.dspOrder, newest);

    ProcessorHarness other;
    other.processor->setOrderFromMessageThread ({ DSP_Options::Option (4), DSP_Options::Option (3) });
    const auto state = saveState (*other.processor);
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (p.dspOrder, newest);

    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);
    EXPECT_EQ (p.audioThreadOrder, p.dspOrder);
    const auto savedBytes = saveState (p);
    const auto saved = juce::ValueTree::readFromData (savedBytes.getData(), savedBytes.getSize());
    EXPECT_EQ (juce::VariantConverter<DSPOrder>::fromVar (saved.getProperty ("dspOrder")), p.audioThreadOrder);
}

// The window scales itself by the restored size and casts it to whole pixels: only the seven
// sizes are taken from a state, anything else opens it at 100 %.
TEST (State, ARestoredWindowSizeIsOneOfTheSevenElseTheDefault)
{
    const struct
    {
        double stored;
        float expected;
    } cases[] { { 1.0, 1.0f },
                { 5.0, 5.0f },
                { 7.0, 7.0f },
                { 0.0, 3.0f },
                { 8.0, 3.0f },
                { -2.0, 3.0f },
                { std::numeric_limits<double>::quiet_NaN(), 3.0f },
                { std::numeric_limits<double>::infinity(), 3.0f },
                { -std::numeric_limits<double>::infinity(), 3.0f } };

    for (const auto& c : cases)
    {
        ZUVBasePluginAudioProcessor source;
        source.apvts.state.setProperty ("editorSize", c.stored, nullptr);
        juce::MemoryBlock bytes;
        {
            juce::MemoryOutputStream stream (bytes, false);
            source.apvts.copyState().writeToStream (stream);
        }

        ZUVBasePluginAudioProcessor restored;
        restored.editorSize = 6.0f;
        restored.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (restored.editorSize.load(), c.expected) << c.stored;
    }
}
