/*
 * Saves, damages and restores the plug-in's state to check that good bytes come back exactly, that
 * bytes of another kind are refused whole, and that wild values end as finite numbers in range.
 * Test states are made in three ways: by saving a processor, by editing a copy of its tree and
 * serialising that, or by assembling the stream byte by byte. They then go to a processor's
 * setStateInformation or straight to StateStream::read. The framework's own ValueTree reader acts
 * as a second opinion on what was saved. An effect order reaches the audio thread through a ring,
 * so tests that compare audioThreadOrder must process a block first.
 */
#include "core/StateStream.h"
#include "dsp/Distortion.h"
#include "presets/PresetFile.h"
#include "support/HostileStates.h"
#include "support/EditorHarness.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The block is compared byte for byte in later tests, which catches changes to the order and the
// editor settings that parameterValues cannot see.
juce::MemoryBlock saveState (ZUVBasePluginAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Values are in each parameter's own units and keyed by ID, so two processors compare with one
// exact map equality. Anything that is not a ranged parameter is left out.
std::map<juce::String, float> parameterValues (ZUVBasePluginAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}
} // namespace

// The source is moved away from the defaults before saving, so a restore that does nothing fails.
// One flag, distUIState, stays at true among others set to false, which would expose flags
// restored into each other's place.
TEST (State, RoundTripIntoAFreshInstanceRestoresEverything)
{
    ProcessorHarness source;
    auto& a = *source.processor;
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    juce::Random random (7);
    for (auto* parameter : a.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    // This is the default order 0 to 5 reversed, so it cannot be mistaken for an order the target
    // already had.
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
    // In the first row option 6 goes in ahead of the empty slot 7. In the second there is no empty
    // slot, so it is appended. In the third the order already holds 6, which keeps its place and
    // is not added twice.
    const struct { DSPOrder stored; DSPOrder shown; } cases[] {
        { { O (0), O (1), O (2), O (7) }, { O (0), O (1), O (2), O (6), O (7) } },
        { { O (0), O (1), O (2) }, { O (0), O (1), O (2), O (6) } },
        { { O (6), O (0) }, { O (6), O (0) } },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        auto& p = *h.processor;
        // The edits go into a copy, so the processor knows nothing of them until
        // setStateInformation reads the bytes.
        auto tree = p.apvts.copyState();
        tree.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar (c.stored), nullptr);
        tree.setProperty ("hasExtraProcessor", true, nullptr);
        juce::MemoryBlock block;
        juce::MemoryOutputStream stream (block, false);
        tree.writeToStream (stream);
        // A MemoryOutputStream grows its block in larger steps and trims it only on flush or
        // destruction. The stream is still alive here, so without the flush the block could end in
        // surplus bytes, which the reader refuses.
        stream.flush();

        p.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (p.hasExtraProcessor.load());
        EXPECT_EQ (p.dspOrder, c.shown);
        EXPECT_TRUE (p.restoredOrderPending.load());

        // The next block runs the order a save writes and hands it to the editor.
        DSPOrder drained;
        // Emptying the editor's ring first means the order pulled further down can only come from
        // the block processed next.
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

// A damaged copy can still be a readable state, for instance when the changed byte lies inside a
// number. Inside the loop only finite audio is asserted, and the exact comparison waits until a
// good state has been restored.
TEST (State, DamagedOrForeignBlobsChangeNothing)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    h.set ("mainInput", 5.0f);
    const auto before = parameterValues (p);
    const auto saved = saveState (p);

    juce::ValueTree foreign ("SomethingElse");
    // It carries a real parameter's name with a value other than the 5 set above, so reading it
    // despite its wrong type would show.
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
    // Each third blob is cut to a random length, possibly zero, and each has up to four bytes
    // overwritten. Blob 6, for example, is cut and then gets 1 + 6 % 4 = 3 random bytes.
    for (int i = 0; i < 200; ++i)
    {
        // Truncations and flipped bytes of a real state, and pure noise.
        auto damaged = saved;
        if (i % 3 == 0)
            damaged.setSize ((size_t) random.nextInt ((int) saved.getSize()));
        // The size is checked because a cut may leave nothing, and nextInt needs a limit above
        // zero.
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
        // The count is 2147483647 and nothing follows it, so a reader has to weigh a count against
        // the bytes left before it reserves or loops.
        stream.writeCompressedInt (std::numeric_limits<int>::max());
    }
    blobs.push_back (bomb);

    // The length alone looks usable here, so the null pointer itself has to be what turns the call
    // down.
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

// The processor is saved straight after construction, with no editor opened and no preset loaded,
// and each property must be there even so.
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
    // The processor's order and extra flag are moved off their defaults, and the foreign tree
    // stores a different value for each setting checked below. A single property taken from it
    // would therefore fail an expectation.
    ProcessorHarness h;
    auto& p = *h.processor;
    const DSPOrder order { DSP_Options::Option (2), DSP_Options::Option (0) };
    p.setOrderFromMessageThread (order);
    p.hasExtraProcessor = true;
    auto buffer = TestSignals::noise (2, 64);
    // The block takes the order just set out of the ring to the audio thread. The later check for
    // zero waiting orders then proves that a refused state pushed none.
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
    // With no zero byte among the 64, the type name that opens a tree never ends.
    garbage.fillWith (0xff);

    for (const auto* blob : { &foreignBlock, &garbage })
    {
        p.setStateInformation (blob->getData(), (int) blob->getSize());
        EXPECT_EQ (parameterValues (p), before);
        EXPECT_EQ (p.dspOrder, order);
        // A refused state must not queue an order either, since the audio thread would adopt it at
        // its next block even though dspOrder looks untouched.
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
    // No block runs while the ring fills, so nothing makes room in it until the end of the test.
    ProcessorHarness h;
    auto& p = *h.processor;
    auto orderOf = [] (int n) { return DSPOrder (1, DSP_Options::Option (n % 6)); };

    // The ring holds 29 orders; the last six pushes find it full.
    for (int i = 0; i < 35; ++i)
        p.setOrderFromMessageThread (orderOf (i));
    const auto newest = orderOf (28);
    EXPECT_EQ (p.dspOrder, newest);

    // This order has two entries while those in the ring have one, so it cannot pass for any of
    // them if the restore claims it wrongly.
    ProcessorHarness other;
    other.processor->setOrderFromMessageThread ({ DSP_Options::Option (4), DSP_Options::Option (3) });
    const auto state = saveState (*other.processor);
    p.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (p.dspOrder, newest);

    // One block is enough to work through the whole ring, after which the audio thread holds the
    // last order that was accepted.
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
    // Rows cover both ends of 1 to 7, the nearest whole sizes outside, and the values that are not
    // finite. NaN needs its own row because each comparison with it is false, so a check that only
    // rejects sizes below 1 or above 7 would let it through.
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
        // The size goes into the tree directly and is serialised from there. getStateInformation
        // would store the processor's own editorSize in its place.
        source.apvts.state.setProperty ("editorSize", c.stored, nullptr);
        juce::MemoryBlock bytes;
        {
            juce::MemoryOutputStream stream (bytes, false);
            source.apvts.copyState().writeToStream (stream);
        }

        ZUVBasePluginAudioProcessor restored;
        // No row expects 6, so a restore that merely keeps the previous size when the stored one
        // is unusable fails as well.
        restored.editorSize = 6.0f;
        restored.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (restored.editorSize.load(), c.expected) << c.stored;
    }
}

namespace
{
using Bytes = std::vector<juce::uint8>;

juce::MemoryBlock blockOf (const Bytes& bytes) { return { bytes.data(), bytes.size() }; }

// Uses the framework's own encoding: a byte telling how many bytes follow, then the number with
// its lowest byte first. Zero is the single byte 0x00, 1 is 0x01 0x01, and 300 is 0x02 0x2c 0x01.
void appendCount (Bytes& out, size_t count)
{
    juce::MemoryOutputStream stream;
    stream.writeCompressedInt ((int) count);
    const auto* bytes = static_cast<const juce::uint8*> (stream.getData());
    out.insert (out.end(), bytes, bytes + stream.getDataSize());
}

// A "parameters" tree with the given properties (name and value bytes each) and children.
Bytes treeBytes (const std::vector<std::pair<std::string, Bytes>>& properties, const std::vector<Bytes>& children = {},
                 const std::string& type = "parameters")
{
    // The layout is the type and a zero byte, the property count, each name with a zero byte and
    // its value, then the child count and the children. A tree "t" with neither is 't', 0, 0, 0.
    // Names, values and children go in unchecked, which lets a caller plant a fault in just one of
    // them.
    Bytes out (type.begin(), type.end());
    out.push_back (0);
    appendCount (out, properties.size());
    for (const auto& [name, value] : properties)
    {
        out.insert (out.end(), name.begin(), name.end());
        out.push_back (0);
        out.insert (out.end(), value.begin(), value.end());
    }
    appendCount (out, children.size());
    for (const auto& child : children)
        out.insert (out.end(), child.begin(), child.end());
    return out;
}

// A value is its size, a marker for its kind and then its content, where the size counts the
// marker too. A size of zero, the lone byte 0x00, is an empty value.
Bytes oneValue (const Bytes& value) { return treeBytes ({ { "a", value } }); }

// A tree holding every kind of value the framework writes, nested.
juce::ValueTree everyKindOfValue()
{
    juce::MemoryBlock binary;
    // The length is passed explicitly because the data begins with a zero byte, which would end it
    // if taken as text.
    binary.append ("\x00\x01\xff", 3);
    juce::Array<juce::var> inner { 1, juce::var ("two"), juce::var(), juce::var (juce::Array<juce::var> {}) };
    juce::ValueTree tree ("parameters");
    // The 64-bit number, 1 << 40, does not fit an int, so it cannot be stored as the smaller kind.
    // The empty text, bytes and array test values whose content has no length.
    tree.setProperty ("int", -123456, nullptr)
        .setProperty ("int64", (juce::int64) 1 << 40, nullptr)
        .setProperty ("double", -0.25, nullptr)
        .setProperty ("nan", std::numeric_limits<double>::quiet_NaN(), nullptr)
        .setProperty ("true", true, nullptr)
        .setProperty ("false", false, nullptr)
        .setProperty ("text", juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f"), nullptr)
        .setProperty ("empty text", juce::String(), nullptr)
        .setProperty ("binary", binary, nullptr)
        .setProperty ("empty binary", juce::MemoryBlock(), nullptr)
        .setProperty ("array", juce::Array<juce::var> { 0.5, juce::var (inner), false }, nullptr)
        .setProperty ("void", juce::var(), nullptr);
    // Two levels of children, one of them a tree with neither properties nor children, make the
    // reader return to the right parent after each.
    juce::ValueTree child ("PARAM"), grandchild ("deeper");
    grandchild.setProperty ("x", 1, nullptr);
    child.appendChild (grandchild, nullptr);
    child.appendChild (juce::ValueTree ("empty"), nullptr);
    tree.appendChild (child, nullptr);
    return tree;
}

juce::MemoryBlock realState()
{
    ZUVBasePluginAudioProcessor source;
    // The seed is fixed, so the tests that cut, alter or compare this state work from the same
    // values each time. The bypass keeps its default, as a random value could take the effects out
    // of the audio tests that restore this state.
    juce::Random random (13);
    for (auto* parameter : source.getParameters())
        if (parameter != source.getBypassParameter())
            parameter->setValueNotifyingHost (random.nextFloat());
    source.setOrderFromMessageThread ({ DSP_Options::Option (4), DSP_Options::Option (0), DSP_Options::Option (2) });
    source.apvts.state.setProperty ("presetName", "Tape/Warm", nullptr);
    return saveState (source);
}
} // namespace

// The reader takes exactly what the framework writes: every state saved before reads back as the
// same tree and writes back as the same bytes.
TEST (StateReader, ReadsWhatTheFrameworkWritesByteForByte)
{
    const auto real = realState();
    for (const auto& bytes : { real, HostileStates::bytesOf (everyKindOfValue()) })
    {
        const auto tree = StateStream::read (bytes.getData(), bytes.getSize());
        ASSERT_TRUE (tree.isValid());
        // Bytes are compared rather than trees because one value is NaN, which does not equal
        // itself.
        EXPECT_EQ (HostileStates::bytesOf (tree), bytes);
    }
    const auto framework = juce::ValueTree::readFromData (real.getData(), real.getSize());
    EXPECT_TRUE (StateStream::read (real.getData(), real.getSize()).isEquivalentTo (framework));

    // The one value the framework writes but reads as another: an undefined one comes back empty.
    const auto undefined = blockOf (oneValue ({ 0x01, 0x01, 0x09 }));
    // This value consists of a size of 1 and its marker alone. It would be written back as the
    // lone zero byte of an empty value, so it cannot join the byte-for-byte loop above.
    const auto read = StateStream::read (undefined.getData(), undefined.getSize());
    ASSERT_TRUE (read.hasProperty ("a"));
    EXPECT_TRUE (read["a"].isVoid());
    EXPECT_TRUE (juce::ValueTree::readFromData (undefined.getData(), undefined.getSize())["a"].isVoid());
}

// Anything the framework's writer would not have written is refused whole, however its reader
// would have taken it.
TEST (StateReader, RefusesEveryStreamItCannotReadExactly)
{
    // The size is 5: one byte for the marker and four for the int, lowest byte first, which gives
    // 42. If this row were refused, the refusals below would prove nothing.
    const auto wellFormed = blockOf (oneValue ({ 0x01, 0x05, 0x01, 42, 0, 0, 0 }));
    ASSERT_EQ ((int) StateStream::read (wellFormed.getData(), wellFormed.getSize())["a"], 42)
        << "the rows below are well formed but for their fault";

    // The tree grows from the inside out. Wrapping it maxDepth + 1 times puts the innermost tree
    // that many levels below the outermost, past the limit whether the root counts as level 0 or
    // 1.
    auto nested = treeBytes ({});
    for (int i = 0; i < StateStream::maxDepth + 1; ++i)
        nested = treeBytes ({}, { nested }, "t");
    Bytes nestedArray { 0x00 };
    for (int i = 0; i < StateStream::maxDepth + 1; ++i)
    {
        // The new size covers the marker, the two-byte count of one element and the array so far.
        // The first pass wraps one byte and writes 1 + 3 = 4, the next wraps six and writes 9. It
        // goes up by five each pass and has only one byte here, so 5 * maxDepth + 4 must not
        // exceed 255.
        Bytes outer { 0x01, (juce::uint8) (nestedArray.size() + 3), 0x07, 0x01, 0x01 };
        outer.insert (outer.end(), nestedArray.begin(), nestedArray.end());
        nestedArray = outer;
    }

    std::vector<std::pair<std::string, Bytes>> manyProperties;
    // Running up to and including maxProperties gives one property too many. The names p0, p1 and
    // so on all differ, so the row cannot be refused for a repeated name instead.
    for (size_t i = 0; i <= StateStream::maxProperties; ++i)
        manyProperties.emplace_back ((juce::String ("p") + juce::String ((int) i)).toStdString(), Bytes { 0x00 });

    // Each row breaks one rule, so a refusal points to that rule's check. When adding a row, keep
    // its other sizes and counts right, or it may be refused for a different reason and hide a
    // missing check.
    const std::pair<const char*, juce::MemoryBlock> rows[] {
        { "the crafted counts", HostileStates::craftedCounts() },
        { "an int declared one byte", blockOf (oneValue ({ 0x01, 0x01, 0x01 })) },
        { "an int declared six bytes", blockOf (oneValue ({ 0x01, 0x06, 0x01, 0, 0, 0, 0, 0 })) },
        { "a double declared one byte", blockOf (oneValue ({ 0x01, 0x01, 0x04 })) },
        { "an int64 declared five bytes", blockOf (oneValue ({ 0x01, 0x05, 0x06, 0, 0, 0, 0 })) },
        { "a flag with a body", blockOf (oneValue ({ 0x01, 0x02, 0x02, 0x00 })) },
        { "text without its terminator", blockOf (oneValue ({ 0x01, 0x03, 0x05, 'h', 'i' })) },
        { "text with a terminator inside", blockOf (oneValue ({ 0x01, 0x04, 0x05, 'h', 0, 0 })) },
        { "text that is no UTF-8", blockOf (oneValue ({ 0x01, 0x03, 0x05, 0xff, 0 })) },
        // The framework writes such text back in its characters' own, shorter form and leaves out
        // its terminator: the next save would not read back.
        { "text with a character in an overlong form", blockOf (oneValue ({ 0x01, 0x05, 0x05, 0xe0, 0x8e, 0x9e, 0 })) },
        { "a name with a character in an overlong form", blockOf (treeBytes ({ { "p\xc1\x81", { 0x00 } } })) },
        { "an unknown marker", blockOf (oneValue ({ 0x01, 0x02, 0x0a, 0x00 })) },
        { "an array counting more than its bytes", blockOf (oneValue ({ 0x01, 0x03, 0x07, 0x01, 0x7f })) },
        { "an array short of its bytes", blockOf (oneValue ({ 0x01, 0x05, 0x07, 0x01, 0x01, 0x00, 0x00 })) },
        { "a negative size", blockOf (oneValue ({ 0x81, 0x01, 0x01 })) },
        { "a size beyond the bytes", blockOf (oneValue ({ 0x01, 0x7f, 0x08 })) },
        { "a five-byte count", blockOf (oneValue ({ 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x08 })) },
        { "a property named twice", blockOf (treeBytes ({ { "a", { 0x00 } }, { "a", { 0x00 } } })) },
        { "a property without a name", blockOf (treeBytes ({ { "", { 0x00 } } })) },
        { "a tree without a type", blockOf (treeBytes ({}, {}, "")) },
        { "more children than bytes", blockOf ({ 'p', 0, 0x00, 0x01, 0x7f, 'c', 0, 0, 0 }) },
        { "trees nested too deep", blockOf (nested) },
        { "too many properties on one tree", blockOf (treeBytes (manyProperties)) },
        { "arrays nested too deep", blockOf (oneValue (nestedArray)) },
        { "one byte after the tree", [] { auto b = blockOf (oneValue ({ 0x00 })); b.append ("", 1); return b; }() },
    };
    for (const auto& [name, bytes] : rows)
        EXPECT_FALSE (StateStream::read (bytes.getData(), bytes.getSize()).isValid()) << name;

    const auto real = realState();
    // The loop covers each length from zero to one byte short. A tree's counts come before what
    // they count, so a cut state always promises more than it holds. The assertion stops at the
    // first failure, as one fault would otherwise be reported for a great many lengths.
    for (size_t size = 0; size < real.getSize(); ++size)
        ASSERT_FALSE (StateStream::read (real.getData(), size).isValid()) << "cut to " << size << " bytes";
}

// Every hostile state leaves every parameter a finite number in its range, the audio finite, and
// a next save with exactly one clean value per parameter, the value the parameter holds; a
// refused one changes nothing at all.
TEST (State, HostileStatesLeaveEveryParameterFiniteAndTheNextSaveClean)
{
    const auto real = realState();
    ZUVBasePluginAudioProcessor fresh;
    // These come from an untouched processor, for the rows whose stored values must all fall back
    // to the defaults.
    const auto defaults = parameterValues (fresh);

    for (const auto& row : HostileStates::rows (real))
    {
        SCOPED_TRACE (row.name);
        ProcessorHarness h;
        auto& p = *h.processor;
        h.everyModuleOn();
        const auto before = parameterValues (p);
        // The saved bytes are kept beside the parameter values because a refused state must leave
        // the order and the editor settings alone too.
        const auto savedBefore = saveState (p);

        p.setStateInformation (row.bytes.getData(), (int) row.bytes.getSize());

        const auto after = parameterValues (p);
        // Comparing with an empty list, rather than testing a flag, makes a failure print the
        // entries that were found.
        EXPECT_EQ (HostileStates::outOfRange (p.getParameters()), juce::StringArray());
        if (row.outcome == HostileStates::Outcome::refused)
        {
            EXPECT_EQ (after, before);
            EXPECT_EQ (saveState (p), savedBefore);
        }
        if (row.outcome == HostileStates::Outcome::defaults)
        {
            EXPECT_EQ (after, defaults);
        }

        bool audioFinite = true;
        // Several blocks run because a bad value can lodge in a filter or a feedback path and
        // reach the output only later.
        for (int block = 0; block < 4; ++block)
        {
            auto buffer = TestSignals::noise (2, 512, 0.5f, block);
            h.process (buffer);
            audioFinite = audioFinite && TestSignals::allFinite (buffer);
        }
        EXPECT_TRUE (audioFinite);

        const auto saved = saveState (p);
        juce::String why;
        EXPECT_TRUE (HostileStates::isClean (saved, p.getParameters().size(), why)) << why;
        // The saved bytes are read back with the framework's reader and compared with what each
        // parameter holds now. The cast to float matters: the tree stores doubles, while the
        // parameter's own value is a float.
        for (const auto& child : juce::ValueTree::readFromData (saved.getData(), saved.getSize()))
            EXPECT_EQ ((float) child.getProperty ("value"), p.apvts.getRawParameterValue (child.getProperty ("id").toString())->load())
                << child.getProperty ("id").toString();
    }
}

// One parameter's stored value, as it comes back: a finite number clamped to the range; anything
// else, or nothing, the default. The tree then holds what the parameter holds.
// A value between a parameter's steps, or one its own normalised round trip moves, is kept as the
// parameter holds it: the tree a restore or a preset leaves then saves exactly what plays, not
// the stored number beside it.
TEST (State, ARestoredValueIsKeptAsItsParameterHoldsIt)
{
    const struct
    {
        juce::String id;
        double stored;
    } rows[] { { DistortionIDs::paramDistortionModel, 1.4 }, // a choice
               { "Selected Tab", 2.6 },                     // a whole number
               { DistortionIDs::lowFreqCutoff, 1089.1188965 } }; // a skewed frequency

    for (const auto& row : rows)
    {
        ProcessorHarness h;
        auto& p = *h.processor;
        auto tree = p.apvts.copyState();
        tree.getChildWithProperty ("id", row.id).setProperty ("value", row.stored, nullptr);
        const auto bytes = HostileStates::bytesOf (tree);

        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        const auto held = p.apvts.getRawParameterValue (row.id)->load();
        EXPECT_EQ ((float) p.apvts.state.getChildWithProperty ("id", row.id).getProperty ("value"), held) << row.id;
        // If the parameter held the stored number unchanged, the check above would pass even when
        // the restore never rewrote the tree.
        EXPECT_NE ((double) held, row.stored) << row.id << ": the row must be a value the parameter moves";

        // A preset goes through PresetFile's own conversion, which must arrive at the same float
        // as a restore does, or one stored number would play differently depending on how it was
        // loaded.
        const auto schema = Service::PresetFile::Schema::forState (p.apvts, {});
        EXPECT_EQ (Service::PresetFile::parameterValue (row.stored, schema.parameterRanges.at (row.id)), held) << row.id;
    }
}

TEST (State, ARestoredValueIsAFiniteNumberInRangeElseTheDefault)
{
    const juce::String id = Params::MainParamIDs::mainInput; // -24 to 24 dB, default 0
    // Only real numbers count: the text "6" and the flag true could both be converted, to 6 and 1,
    // yet they give the default. Finite numbers outside the range are clamped, so 1.0e9 becomes
    // 24, while infinity gives 0.
    const struct
    {
        const char* name;
        std::optional<juce::var> stored; // nothing: no "value" at all
        float expected;
    } rows[] { { "a number", juce::var (-6.5), -6.5f },
               { "a whole number", juce::var (12), 12.0f },
               { "a 64-bit number", juce::var ((juce::int64) -3), -3.0f },
               { "above the range", juce::var (1.0e9), 24.0f },
               { "below the range", juce::var (-99.0), -24.0f },
               { "NaN", juce::var (std::numeric_limits<double>::quiet_NaN()), 0.0f },
               { "infinity", juce::var (std::numeric_limits<double>::infinity()), 0.0f },
               { "the text nan", juce::var ("nan"), 0.0f },
               { "the text of a number", juce::var ("6"), 0.0f },
               { "a flag", juce::var (true), 0.0f },
               { "bytes", juce::var (juce::MemoryBlock (4, true)), 0.0f },
               { "missing", std::nullopt, 0.0f } };

    for (const auto& row : rows)
    {
        ProcessorHarness h;
        auto& p = *h.processor;
        // No row expects 9, so a value left over from before the restore is told apart from the
        // default and from each stored one.
        h.set (id, 9.0f);
        auto tree = p.apvts.copyState();
        auto parameter = tree.getChildWithProperty ("id", id);
        if (row.stored)
        {
            parameter.setProperty ("value", *row.stored, nullptr);
        }
        else
        {
            // Only the value goes. The parameter's entry and its ID stay, so this is a known
            // parameter with nothing stored.
            parameter.removeProperty ("value", nullptr);
        }
        const auto bytes = HostileStates::bytesOf (tree);

        p.setStateInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (p.apvts.getRawParameterValue (id)->load(), row.expected) << row.name;
        const auto live = p.apvts.state.getChildWithProperty ("id", id).getProperty ("value");
        // The tree must hold a double even where the state held an int, text or bytes, so that the
        // next save writes a plain number.
        EXPECT_TRUE (live.isDouble()) << row.name;
        EXPECT_EQ ((float) live, row.expected) << row.name;
    }
}

// With the window open, a state whose values are no numbers leaves the message thread idle: a
// knob and its value re-triggering each other on NaN would keep it busy for ever.
TEST (State, TheOpenWindowFallsQuietAfterAStateOfNonNumbers)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    // The window opens before the state arrives, so its controls are already attached and react to
    // the restore as they would for a user.
    auto window = std::make_unique<ZUVBasePluginAudioProcessorEditor> (p);
    const auto bytes = HostileStates::withEveryDouble (realState(), std::numeric_limits<double>::quiet_NaN());
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());
    // The condition is never true, so the message loop runs for the full 300 ms. That lets the
    // updates the restore itself set off finish before counting starts.
    MessageLoop::runUntil ([] { return false; }, 300.0);

    struct Changes : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int count = 0;
    } changes;
    // Listening begins only now, so the count holds just the changes that go on after the restore
    // has settled.
    for (auto* parameter : p.getParameters())
        parameter->addListener (&changes);
    MessageLoop::runUntil ([] { return false; }, 300.0);
    // The listener is a local declared after the processor and is destroyed before it, so it must
    // be taken off or the parameters would keep a dangling pointer.
    for (auto* parameter : p.getParameters())
        parameter->removeListener (&changes);

    // Nothing touches a control during the second wait, so even one change means that a control
    // and its parameter are still setting each other off.
    EXPECT_EQ (changes.count, 0);
    for (auto* parameter : p.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (1024);
}
