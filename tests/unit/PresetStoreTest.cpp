/*
 * Runs a real processor's preset manager against files on disk: saving, loading, stepping through
 * the list, refusing bad files and restoring host state. A test usually writes a file under root,
 * loads it by name and then reads parameters, the state tree and the order. A load that changes
 * the order puts it in two queues, orderFromEditorFifo for the audio side and presetOrderFifo for
 * the editor, and raises restoredOrderPending. audioThreadOrder follows when the next block is
 * processed, so tests empty the queues before a load and process a block after it.
 */
#include "support/AllocationCounter.h"
#include "support/PresetFolderFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using O = DSP_Options::Option;

// Differs from the ascending order in each of the six places, so a partly applied order cannot
// pass for it.
DSPOrder reversedOrder() { return { O (5), O (4), O (3), O (2), O (1), O (0) }; }

// Every test here starts from an empty preset folder inside the test home, which it owns while
// it runs (the tests are serialised). Anywhere else it would be a user's real presets: skip.
class PresetStore : public PresetFolderFixture
{
protected:
    // Other tests only need the category folders to exist, so those stay.
    void empty() override
    {
        // The category folders are made before the sweep, so one that an earlier test removed is
        // back in place.
        Service::PresetManager::createFolders (root);
        for (const auto& entry : juce::RangedDirectoryIterator (root, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();
            // Anything that is not a category folder goes whole. A link bearing a category's name
            // must go too: emptying it like a folder would delete files in the place it points to.
            // deleteRecursively removes such a link without following it.
            if (std::find (std::begin (directories), std::end (directories), file.getFileName()) == std::end (directories)
                || file.isSymbolicLink())
                file.deleteRecursively();
            else
                for (const auto& inner : juce::RangedDirectoryIterator (file, false, "*", juce::File::findFilesAndDirectories))
                    inner.getFile().deleteRecursively();
        }
    }


    juce::File write (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // Reads the value in the parameter's own units, not the normalised 0 to 1. The ID must exist,
    // since an unknown one gives a null pointer here.
    float value (const juce::String& id) { return processor().apvts.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float v) { harness->set (id, v); }

    // A preset as the writer would make it from the current settings, with changes on top.
    juce::String presetText (const std::map<juce::String, juce::String>& params,
                             const std::map<juce::String, juce::var>& rootProperties = {})
    {
        // copyState returns a separate copy, so the edits below end up in the text and leave the
        // running parameters alone.
        auto tree = processor().apvts.copyState();
        // The ID must belong to the processor: for an unknown one the lookup returns an invalid
        // tree, and the change would not reach the text.
        for (const auto& [id, v] : params)
            tree.getChildWithProperty ("id", id).setProperty ("value", v, nullptr);
        for (const auto& [name, v] : rootProperties)
            tree.setProperty (name, v, nullptr);
        return tree.createXml()->toString();
    }

};

// Everything a load may change, to show that a refused one changed none of it.
struct Snapshot
{
    // The whole state as XML, so one comparison covers each parameter and root property.
    juce::String state;
    DSPOrder order;
    // Counts of waiting orders; an order pushed by a refused load would raise them.
    int ringToAudio, ringToEditor;
    bool pending, canUndo;
    std::array<bool, 4> pages;

    bool operator== (const Snapshot&) const = default;
};

// Looks without consuming: the queues are counted and not pulled, so a snapshot can be taken again
// and again and compared with the first.
Snapshot snapshot (ZUVBasePluginAudioProcessor& p)
{
    return { p.apvts.copyState().createXml()->toString(),
             p.dspOrder,
             p.orderFromEditorFifo.getNumAvailableForReading(),
             p.presetManager->presetOrderFifo.getNumAvailableForReading(),
             p.restoredOrderPending.load(),
             p.undoManager.canUndo(),
             { p.modulationUIState.load(), p.distUIState.load(), p.reverbUIState.load(), p.noiseUIState.load() } };
}
} // namespace


// Pins the file format byte for byte at both ends, so that a change of line ends, attribute order
// or number format is noticed.
TEST_F (PresetStore, AFreshSaveWritesTheDeclarationTheSixPropertiesInOrderAndCrLf)
{
    // Just the file name of the chosen path counts. The folder /anywhere is ignored and the file
    // appears under root.
    ASSERT_TRUE (manager().savePreset (juce::File ("/anywhere/Fresh.preset")));
    const auto text = root.getChildFile ("Fresh.preset").loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "\r\n"
                                  "<parameters presetName=\"Fresh\" base64:dspOrder=\"24......D....f.....C....P....PA....\"\r\n"
                                  "            modulationUIState=\"1\" distUIState=\"1\" reverbUIState=\"1\" noiseUIState=\"1\">\r\n"
                                  "  <PARAM id=\"Film Projector Type\" value=\"0.0\"/>\r\n"))
        << text;
    EXPECT_TRUE (text.endsWith ("\"/>\r\n</parameters>\r\n")) << text;
    EXPECT_TRUE (text.contains ("\r\n  <PARAM id=\"decayParam\" value=\"50.0\"/>\r\n"));
    // With the CR LF pairs taken out, a carriage return or line feed that is left must have stood
    // alone.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
    // Counted from 0, the declaration, the blank line and the two lines of the start tag take 0 to
    // 3. With one line per parameter from 4 on, the closing tag lands at 4 plus the number of
    // parameters.
    EXPECT_EQ (juce::StringArray::fromLines (text).indexOf ("</parameters>"), 4 + processor().getParameters().size());

    // Once the host has saved the state, its editor settings travel with the file too.
    juce::MemoryBlock hostState;
    // Called for its side effect on the state: after it, the three editor settings are properties
    // of the tree, and the next save includes them.
    processor().getStateInformation (hostState);
    ASSERT_TRUE (manager().savePreset (juce::File ("/anywhere/AfterHost.preset")));
    // Parsed with the framework directly, so the names are seen as written, with their base64:
    // prefix and in file order.
    const auto element = juce::parseXML (root.getChildFile ("AfterHost.preset"));
    ASSERT_NE (element, nullptr);
    juce::StringArray names;
    for (int i = 0; i < element->getNumAttributes(); ++i)
        names.add (element->getAttributeName (i));
    EXPECT_EQ (names, (juce::StringArray { "presetName", "base64:dspOrder", "modulationUIState", "distUIState", "reverbUIState",
                                           "noiseUIState", "showToolTips", "editorSize", "isShowingLightMode" }));
}

TEST_F (PresetStore, ASavedPresetLoadsBackWhatWasSaved)
{
    auto& p = processor();
    // A fixed seed, so a failing set of values comes back on the next run.
    juce::Random random (11);
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    p.setOrderFromMessageThread (reversedOrder());
    // Two of the four page flags are cleared and two left set, so a load that sets them all alike
    // is caught.
    p.modulationUIState = false;
    p.reverbUIState = false;

    // The values are read back instead of keeping the random numbers, since a parameter may snap
    // to a step of its range.
    std::map<juce::String, float> saved;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            saved[ranged->getParameterID()] = value (ranged->getParameterID());

    ASSERT_TRUE (manager().savePreset (juce::File ("Round.preset")));
    EXPECT_EQ (manager().getCurrentPresetName(), "Round");

    // Somewhere else entirely, with the order the state stored being another one.
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    p.setOrderFromMessageThread ({ O (0), O (1), O (2), O (3), O (4), O (5) });
    juce::MemoryBlock hostState;
    p.getStateInformation (hostState);
    // The flags go back to true so that the load has something to change.
    p.modulationUIState = true;
    p.reverbUIState = true;
    // The master controls keep what is set at the time of the load, so their present values are
    // noted to be compared in place of the saved ones.
    std::map<juce::String, float> masterNow;
    for (const auto* id : { "mainLevel", "mainInput", "mainOutput", "linkInOutGain" })
        masterNow[id] = value (id);
    DSPOrder drained;
    // Empties the audio queue of the orders set above; what is pulled after the load can then come
    // from the load alone.
    while (p.orderFromEditorFifo.pull (drained)) {}

    ASSERT_TRUE (manager().loadPreset ("Round"));

    for (const auto& [id, v] : saved)
        EXPECT_EQ (value (id), masterNow.count (id) > 0 ? masterNow[id] : v) << id;
    EXPECT_EQ (p.dspOrder, reversedOrder());
    // The same order has to arrive in both queues, here for the audio side and below for the
    // editor.
    ASSERT_TRUE (p.orderFromEditorFifo.pull (drained));
    EXPECT_EQ (drained, reversedOrder());
    ASSERT_TRUE (manager().presetOrderFifo.pull (drained));
    EXPECT_EQ (drained, reversedOrder());
    EXPECT_TRUE (p.restoredOrderPending.load());
    EXPECT_FALSE (p.modulationUIState.load());
    EXPECT_TRUE (p.distUIState.load());
    EXPECT_FALSE (p.reverbUIState.load());
    EXPECT_EQ (manager().getCurrentPresetName(), "Round");
}

// Each case sets known values, loads a small file and checks just the parameters named in
// expected. The presence of forceMainLevel is what counts, not its value: 0 and an empty text both
// raise mainLevel to 1.0. Without it mainLevel keeps the 0.4 set beforehand, even though the first
// file says 0.9. The name given to loadPreset, folders included, becomes the current name.
TEST_F (PresetStore, LoadRules)
{
    const struct
    {
        const char* description;
        const char* presetName;
        std::map<juce::String, juce::String> params;
        std::map<juce::String, juce::var> rootProperties;
        std::map<juce::String, float> expected;
    } cases[] {
        { "the file's master controls are not taken", "N",
          { { "mainLevel", "0.9" }, { "mainInput", "12" }, { "mainOutput", "-12" }, { "linkInOutGain", "0" }, { "tab1_level", "42" } },
          {},
          { { "mainLevel", 0.4f }, { "mainInput", -3.0f }, { "mainOutput", 2.0f }, { "linkInOutGain", 1.0f }, { "tab1_level", 42.0f } } },
        { "forceMainLevel of 0 still sets the master level to its top", "Vinyl/N",
          { { "mainLevel", "0.2" }, { "mainInput", "12" } },
          { { "forceMainLevel", "0" } },
          { { "mainLevel", 1.0f }, { "mainInput", -3.0f }, { "mainOutput", 2.0f }, { "linkInOutGain", 1.0f } } },
        { "forceMainLevel with no value", "a/b/N", {}, { { "forceMainLevel", "" } },
          { { "mainLevel", 1.0f }, { "mainInput", -3.0f } } },
        { "parameters the file does not list keep their values", "N", { { "tab1_level", "42" } }, {},
          { { "decayParam", 77.0f }, { "tab1_level", 42.0f } } },
        { "values outside a range are clamped to it", "N", { { "tab1_level", "1e9" }, { "decayParam", "-5" } }, {},
          { { "tab1_level", 100.0f }, { "decayParam", 0.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // Set again for each case, because the loads before it have moved some of these values.
        set ("mainLevel", 0.4f);
        set ("mainInput", -3.0f);
        set ("mainOutput", 2.0f);
        set ("linkInOutGain", 1.0f);
        set ("decayParam", 77.0f);

        // Built by hand and not with presetText, which would list each parameter: the rule about
        // unlisted ones needs a file that leaves them out.
        juce::ValueTree tree ("parameters");
        for (const auto& [id, v] : c.params)
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("id", id, nullptr).setProperty ("value", v, nullptr);
            tree.appendChild (param, nullptr);
        }
        // A decoy: the name must come from the file's place in the folder, not from this property.
        tree.setProperty ("presetName", "What the file says", nullptr);
        for (const auto& [name, v] : c.rootProperties)
            tree.setProperty (name, v, nullptr);
        write (juce::String (c.presetName) + ".preset", tree.createXml()->toString());

        ASSERT_TRUE (manager().loadPreset (c.presetName));
        // The values went through text, so they are compared as floats with a small tolerance.
        for (const auto& [id, v] : c.expected)
            EXPECT_FLOAT_EQ (value (id), v) << id;
        EXPECT_EQ (manager().getCurrentPresetName(), c.presetName);
        // The name is held in the state as well, where a host save would pick it up.
        EXPECT_EQ (processor().apvts.state["presetName"].toString(), c.presetName);
        // A preset saved next carries the property on.
        EXPECT_EQ (processor().apvts.state.hasProperty ("forceMainLevel"), c.rootProperties.count ("forceMainLevel") > 0);
    }
}

namespace
{
// Packs each number as four bytes, low byte first, in the form the dspOrder attribute uses. Six
// values give a count of 24 and seventeen give 68. No range check is made, so bad orders can be
// written on purpose.
juce::String base64Order (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (auto v : values)
    {
        // The cast keeps the bit pattern: -1 becomes ff ff ff ff and is read back as -1.
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) v);
        block.append (&le, 4);
    }
    return block.toBase64Encoding();
}
} // namespace

// An order is handed on when it is valid and differs from the one that runs; the order stored in
// the state plays no part. With the default stored and the dragged order running, a file with the
// default order is pushed, while one with the dragged order is not. An invalid order is passed
// over without failing the load.
TEST_F (PresetStore, WhenTheFilesOrderIsHandedOn)
{
    const DSPOrder defaultOrder { O (0), O (1), O (2), O (3), O (4), O (5) };
    const DSPOrder draggedOrder { O (1), O (0), O (2), O (3), O (4), O (5) };
    // The modules themselves are valid and merely repeat, so the length is what this order is
    // refused for.
    const auto seventeen = base64Order ({ 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4 });
    const struct
    {
        const char* description;
        std::optional<DSPOrder> stored; // the order the state tree holds, or none
        DSPOrder running;
        juce::String attribute;         // the file's order attribute, or nothing
        // The order expected in both queues, or nullopt when neither may receive one.
        std::optional<DSPOrder> pushed;
    } cases[] {
        { "a file without an order", defaultOrder, defaultOrder, {}, std::nullopt },
        { "the order that runs", defaultOrder, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 0, 1, 2, 3, 4, 5 }) + "\"", std::nullopt },
        // Load, drag, load again: the preset's order comes back although the state still holds it.
        { "the stored order after a drag", defaultOrder, draggedOrder, "base64:dspOrder=\"" + base64Order ({ 0, 1, 2, 3, 4, 5 }) + "\"", defaultOrder },
        { "the dragged order that runs", defaultOrder, draggedOrder, "base64:dspOrder=\"" + base64Order ({ 1, 0, 2, 3, 4, 5 }) + "\"", std::nullopt },
        { "another order", defaultOrder, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 5, 4, 3, 2, 1, 0 }) + "\"", reversedOrder() },
        { "the order that runs when the state stored none", std::nullopt, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 0, 1, 2, 3, 4, 5 }) + "\"", std::nullopt },
        { "another order when the state stored none", std::nullopt, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 5, 4, 3, 2, 1, 0 }) + "\"", reversedOrder() },
        { "the extra tab and empty places", defaultOrder, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 0, 6, 7 }) + "\"", DSPOrder { O (0), O (6), O (7) } },
        // Text holds no order: the running one stays rather than seven empty places.
        { "an order kept as text", defaultOrder, draggedOrder, "dspOrder=\"0,1,2\"", std::nullopt },
        { "a hand-edited order", defaultOrder, draggedOrder, "dspOrder=\"0 1 2 3 4 5\"", std::nullopt },
        { "a negative count", defaultOrder, defaultOrder, "base64:dspOrder=\"-4.AAAAA\"", std::nullopt },
        { "a count of billions", defaultOrder, defaultOrder, "base64:dspOrder=\"4294967295.AAAAA\"", std::nullopt },
        { "a count the text does not hold", defaultOrder, defaultOrder, "base64:dspOrder=\"24.AAAAA\"", std::nullopt },
        { "an empty order", defaultOrder, defaultOrder, "base64:dspOrder=\"0.\"", std::nullopt },
        { "a module that does not exist", defaultOrder, defaultOrder, "base64:dspOrder=\"" + base64Order ({ 0, 9 }) + "\"", std::nullopt },
        { "a negative module", defaultOrder, defaultOrder, "base64:dspOrder=\"" + base64Order ({ -1, 0 }) + "\"", std::nullopt },
        { "more places than the processor runs", defaultOrder, defaultOrder, "base64:dspOrder=\"" + seventeen + "\"", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // A new processor per case, so no queue, flag or state is carried over from the row
        // before.
        harness = std::make_unique<ProcessorHarness>();
        auto& p = processor();
        // The stored and the running order are set separately, because several rows need them to
        // differ.
        if (c.stored)
            p.apvts.state.setProperty ("dspOrder", juce::VariantConverter<DSPOrder>::toVar (*c.stored), nullptr);
        else
            p.apvts.state.removeProperty ("dspOrder", nullptr);
        p.setOrderFromMessageThread (c.running);
        auto block = TestSignals::noise (2, 64);
        // The block lets the audio side take the running order out of its queue. Without it the
        // pull after the load would return that order instead of the load's.
        harness->process (block);
        // Lowered by hand so that a raised flag further down can be put down to the load.
        p.restoredOrderPending = false;

        // The attribute goes in as raw text, since a tree could not produce the malformed counts.
        write ("Order.preset", "<parameters " + c.attribute + "><PARAM id=\"tab1_level\" value=\"42\"/></parameters>");
        ASSERT_TRUE (manager().loadPreset ("Order"));
        EXPECT_EQ (value ("tab1_level"), 42.0f); // a refused order does not keep the rest out

        DSPOrder toAudio, toEditor;
        // Pulling both proves that the order was sent and shows which one. It also takes the order
        // away from the audio side, which is made good before the next block.
        const bool pushedToAudio = p.orderFromEditorFifo.pull (toAudio);
        const bool pushedToEditor = manager().presetOrderFifo.pull (toEditor);
        EXPECT_EQ (pushedToAudio, c.pushed.has_value());
        EXPECT_EQ (pushedToEditor, c.pushed.has_value());
        EXPECT_EQ (p.restoredOrderPending.load(), c.pushed.has_value());
        if (c.pushed)
        {
            EXPECT_EQ (toAudio, *c.pushed);
            EXPECT_EQ (toEditor, *c.pushed);
        }
        // With no order pushed, the running one must still stand.
        EXPECT_EQ (p.dspOrder, c.pushed.value_or (c.running));
        // The pull above removed the order from the audio queue, so it is put back for the block
        // that follows to find.
        if (c.pushed)
            p.orderFromEditorFifo.push (*c.pushed);

        harness->process (block);
        EXPECT_EQ (p.audioThreadOrder, c.pushed.value_or (c.running));
    }
}

TEST_F (PresetStore, WithNoAudioRunningForLongTheOrderStaysAndTheStateSaysSo)
{
    // Twenty-nine orders wait for an audio thread that does not run; the last is the running one.
    auto& p = processor();
    const DSPOrder waiting { O (1), O (0), O (2), O (3), O (4), O (5) };
    // Fills the queue: the call returns false once there is no more room, which ends the loop with
    // the same order in each place.
    while (p.setOrderFromMessageThread (waiting)) {}
    p.restoredOrderPending = false;

    write ("Order.preset", presetText ({ { "tab1_level", "42" } },
                                       { { "dspOrder", juce::VariantConverter<DSPOrder>::toVar (reversedOrder()) } }));
    // The load succeeds even though its order cannot be delivered.
    ASSERT_TRUE (manager().loadPreset ("Order"));

    EXPECT_EQ (value ("tab1_level"), 42.0f);
    EXPECT_EQ (p.dspOrder, waiting);
    // The file's order must not stay in the state when it does not run, or a later save would
    // store an order that was never heard.
    EXPECT_EQ (juce::VariantConverter<DSPOrder>::fromVar (p.apvts.state["dspOrder"]), waiting);
    // The editor is not told of an order that the audio side did not get.
    EXPECT_EQ (manager().presetOrderFifo.getNumAvailableForReading(), 0);
    EXPECT_FALSE (p.restoredOrderPending.load());

    // Once blocks are processed again, the waiting orders drain and the audio side ends on the
    // same order as the state.
    auto block = TestSignals::noise (2, 64);
    harness->process (block);
    EXPECT_EQ (p.audioThreadOrder, waiting);
}

// A good preset is loaded first, then each bad one is tried against a snapshot. A load that had
// begun to apply a file before refusing it would differ from the snapshot in some field, be it a
// parameter, a queue, a page flag or the undo history.
TEST_F (PresetStore, ARefusedFileChangesNothing)
{
    // A valid preset beside the root, not inside it. If an escaping name or link did load it,
    // tab1_level would become 42.
    const auto outside = root.getParentDirectory().getChildFile ("outside.preset");
    outside.replaceWithText ("<parameters><PARAM id=\"tab1_level\" value=\"42\"/></parameters>");
    const auto good = juce::String ("<parameters base64:dspOrder=\"") + base64Order ({ 5, 4, 3, 2, 1, 0 })
                      + "\" modulationUIState=\"0\"><PARAM id=\"tab1_level\" value=\"42\"/></parameters>";
    write ("Vinyl/Good.preset", good);
    outside.createSymbolicLink (root.getChildFile ("Vinyl/Linked.preset"), true);
    root.getChildFile ("Vinyl/Folder.preset").createDirectory();

    // The spaces alone come to the full cap, so the tags push the file over it.
    std::string huge = "<parameters>";
    huge.append ((size_t) Service::PresetFile::maxFileBytes, ' ');
    huge += "<PARAM id=\"tab1_level\" value=\"42\"/></parameters>";
    // The tags are never closed; this is about depth, and the text stays small beside the huge
    // one.
    std::string deep = "<parameters>";
    for (int i = 0; i < 100000; ++i)
        deep += "<PARAM>";
    juce::MemoryBlock junk (2048);
    juce::Random (9).fillBitsRandomly (junk.getData(), junk.getSize());

    // A row without text writes nothing and uses what was set up above. The other rows overwrite
    // Bad.preset in turn. The absolute path loses its last seven characters, the length of
    // ".preset", because names are given without the extension.
    const struct { const char* description; juce::String name; std::optional<juce::String> text; } cases[] {
        { "no name", "", std::nullopt },
        { "no such file", "Vinyl/Missing", std::nullopt },
        { "a folder", "Vinyl/Folder", std::nullopt },
        { "a way out of the folder", "../outside", std::nullopt },
        { "a way out written the other platform's way", "Vinyl\\..\\..\\outside", std::nullopt },
        { "an absolute path", outside.getFullPathName().dropLastCharacters (7), std::nullopt },
        { "a link out of the folder", "Vinyl/Linked", std::nullopt },
        { "an empty file", "Bad", juce::String() },
        { "no XML", "Bad", "just some text" },
        { "binary junk", "Bad", juce::String::fromUTF8 (static_cast<const char*> (junk.getData()), (int) junk.getSize()) },
        { "an entity", "Bad", "<!DOCTYPE parameters [<!ENTITY x \"42\">]><parameters><PARAM id=\"tab1_level\" value=\"&x;\"/></parameters>" },
        { "an external entity", "Bad", "<!DOCTYPE parameters [<!ENTITY x SYSTEM \"" + outside.getFullPathName() + "\">]><parameters>&x;</parameters>" },
        { "a file over the size cap", "Bad", juce::String (huge) },
        { "nesting without end", "Bad", juce::String (deep) },
        { "another root", "Bad", "<state><PARAM id=\"tab1_level\" value=\"42\"/></state>" },
        { "the root in other letters", "Bad", "<PARAMETERS><PARAM id=\"tab1_level\" value=\"42\"/></PARAMETERS>" },
    };

    auto& p = processor();
    ASSERT_TRUE (manager().loadPreset ("Vinyl/Good"));
    // A new transaction followed by a change through the parameter's Value gives the undo manager
    // a step. Without one canUndo would be false from the start, and a load that cleared the
    // history would go unseen.
    p.undoManager.beginNewTransaction();
    p.apvts.getParameterAsValue ("decayParam") = 12.0f;
    ASSERT_TRUE (p.undoManager.canUndo());
    // Taken after the edit, so decayParam at 12 is part of what has to survive.
    const auto before = snapshot (p);

    for (const auto& c : cases)
    {
        if (c.text)
            write (c.name + ".preset", *c.text);
        EXPECT_FALSE (manager().loadPreset (c.name)) << c.description;
        EXPECT_TRUE (snapshot (p) == before) << c.description;
    }
    EXPECT_EQ (manager().getCurrentPresetName(), "Vinyl/Good");
    // This file lies outside root, where empty() does not reach, so the test removes it itself.
    outside.deleteFile();
}

// Unlike the refused files, these load: the bad piece is dropped and the rest of the file counts.
// As the files hold nothing else, a successful load must leave the parameters, pages and order as
// they were.
TEST_F (PresetStore, HostilePiecesOfAFileAreLeftOut)
{
    const struct { const char* description; juce::String rootAttributes; juce::String children; } cases[] {
        { "a value that is no number", {}, "<PARAM id=\"tab1_level\" value=\"nan\"/><PARAM id=\"decayParam\" value=\"inf\"/>"
                                           "<PARAM id=\"tab1_age\" value=\"abc\"/><PARAM id=\"tab1_duck\" value=\"\"/>" },
        { "an unknown parameter", {}, "<PARAM id=\"evil\" value=\"1\"/><PARAM id=\"TAB1_LEVEL\" value=\"1\"/>" },
        { "an element that is no parameter", {}, "<THING id=\"tab1_level\" value=\"1\"/><PARAM><PARAM id=\"tab1_level\" value=\"1\"/></PARAM>" },
        { "unknown root properties", "evil=\"1\" base64:evil=\"99999999999.A\" PRESETNAME=\"x\"", {} },
        { "a page choice in base64", "base64:modulationUIState=\"1.A\"", {} },
        { "a window size that is no number", "editorSize=\"nan\"", {} },
        { "an order with a hostile count", "base64:dspOrder=\"-1.AAAA\"", {} },
    };

    auto& p = processor();
    // Taken once before the loop and not per case, so a value that drifted in one row would also
    // show in those after it.
    std::map<juce::String, float> before;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            before[ranged->getParameterID()] = value (ranged->getParameterID());
    // Cleared so that the page choice of 1 in Base64 would be visible if it were taken.
    p.modulationUIState = false;
    const auto order = p.dspOrder;

    for (const auto& c : cases)
    {
        write ("Hostile.preset", "<parameters " + c.rootAttributes + ">" + c.children + "</parameters>");
        ASSERT_TRUE (manager().loadPreset ("Hostile")) << c.description;

        for (const auto& [id, v] : before)
            EXPECT_EQ (value (id), v) << c.description << ": " << id;
        EXPECT_FALSE (p.modulationUIState.load()) << c.description;
        EXPECT_EQ (p.dspOrder, order) << c.description;
        EXPECT_EQ (p.orderFromEditorFifo.getNumAvailableForReading(), 0) << c.description;
        const auto& state = p.apvts.state;
        // The state is replaced by what the file yields, not merged with it. presetName is the one
        // property left, and that comes from the load itself.
        for (int i = 0; i < state.getNumProperties(); ++i)
            EXPECT_TRUE (state.getPropertyName (i) == juce::Identifier ("presetName")) << c.description << ": " << state.getPropertyName (i).toString();
        // What remains in the tree must be a PARAM with a known ID and nothing below it, so
        // hostile elements do not travel into the next save either.
        for (const auto& child : state)
            EXPECT_TRUE (child.hasType ("PARAM") && before.count (child["id"].toString()) > 0 && child.getNumChildren() == 0)
                << c.description;
    }
}

TEST_F (PresetStore, UndoRightAfterALoadNeverBringsTheFilesGainsBack)
{
    set ("mainInput", -3.0f);
    set ("mainOutput", 2.0f);
    write ("Loud.preset", presetText ({ { "mainInput", "12" }, { "mainOutput", "-12" }, { "tab1_level", "42" } }));

    // Every value the gains pass through during the load, as the audio side would see them.
    struct Recorder : juce::AudioProcessorValueTreeState::Listener
    {
        // Called while the value changes, so it also catches a gain that jumps to 12 and returns
        // to -3 within one load, which a check afterwards would miss.
        void parameterChanged (const juce::String& id, float v) override { seen.push_back ({ id, v }); }
        std::vector<std::pair<juce::String, float>> seen;
    } recorder;
    auto& apvts = processor().apvts;
    apvts.addParameterListener ("mainInput", &recorder);
    apvts.addParameterListener ("mainOutput", &recorder);

    ASSERT_TRUE (manager().loadPreset ("Loud"));
    // The recorder is a local object, so it has to be taken off the parameters before it goes out
    // of scope.
    apvts.removeParameterListener ("mainInput", &recorder);
    apvts.removeParameterListener ("mainOutput", &recorder);
    EXPECT_TRUE (recorder.seen.empty());

    // Undoing straight after the load must bring back neither the file's gains nor the values from
    // before it: tab1_level stays at the loaded 42.
    processor().undoManager.undo();
    EXPECT_EQ (value ("mainInput"), -3.0f);
    EXPECT_EQ (value ("mainOutput"), 2.0f);
    EXPECT_EQ (value ("tab1_level"), 42.0f);
}

TEST_F (PresetStore, ASaveThatFailsKeepsTheNameAndSaysSo)
{
    write ("Current.preset", presetText ({}));
    ASSERT_TRUE (manager().loadPreset ("Current"));
    // Puts a folder with a file in it where Blocked.preset would be saved. Being in use by its
    // contents, it cannot simply be replaced.
    write ("Blocked.preset/inside.txt", "keeps the folder from being replaced");

    // The last name, "...preset", is ".." once the extension is taken off, which would mean the
    // parent folder.
    const struct { const char* description; juce::File chosen; } cases[] {
        { "a folder in the way", juce::File ("/somewhere/Blocked.preset") },
        { "no file chosen", juce::File() },
        { "a name that would not load", juce::File ("/somewhere/a\\b.preset") },
        { "a name that climbs out", juce::File ("/somewhere/...preset") },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (manager().savePreset (c.chosen)) << c.description;
        EXPECT_EQ (manager().getCurrentPresetName(), "Current") << c.description;
        EXPECT_EQ (processor().apvts.state["presetName"].toString(), "Current") << c.description;
    }
    // Nothing of the failed saves is left behind, and the folder named Blocked.preset is not
    // listed as a preset.
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray { "Current" });

    // Saving over a user preset replaces it; a dialog opened in a category folder still saves
    // into the preset folder itself.
    set ("tab1_level", 13.0f);
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Vinyl/Current.preset")));
    EXPECT_FALSE (root.getChildFile ("Vinyl/Current.preset").exists());
    // Moved away from the saved 13, so the load has to bring it back.
    set ("tab1_level", 0.0f);
    ASSERT_TRUE (manager().loadPreset ("Current"));
    EXPECT_EQ (value ("tab1_level"), 13.0f);
}

// Steps move through the list getAllPresets returns, wrap at both ends and go on past files that
// fail to load. From "U" at index 1, one step forward meets the broken Vinyl/B at index 2 and ends
// at Vinyl/C. With no current preset found, forward starts at the first entry and backward at the
// last.
TEST_F (PresetStore, StepsWrapRoundAndPassOverFilesThatDoNotLoad)
{
    const auto good = presetText ({});
    write ("Tape/A.preset", good);
    write ("U.preset", good);
    write ("Vinyl/B.preset", "not a preset");
    write ("Vinyl/C.preset", good);
    // The expected names below depend on this order, so a change in the sorting stops the test
    // here with a clear message.
    ASSERT_EQ (manager().getAllPresets(), (juce::StringArray { "Tape/A", "U", "Vinyl/B", "Vinyl/C" }));

    const struct { const char* current; int direction; const char* expected; } cases[] {
        { "", 1, "Tape/A" },
        { "", -1, "Vinyl/C" },
        { "Tape/A", 1, "U" },
        { "U", 1, "Vinyl/C" },      // past the broken one
        { "Vinyl/C", 1, "Tape/A" }, // round from the last to the first
        { "Vinyl/C", -1, "U" },     // past the broken one backwards
        { "Tape/A", -1, "Vinyl/C" },
        { "Deleted", 1, "Tape/A" },
        { "Deleted", -1, "Vinyl/C" },
        { "A", 1, "U" },            // a name no preset has stands for a category preset of that name
    };
    for (const auto& c : cases)
    {
        // The name is set without a load, which allows names that have no file, such as "Deleted".
        manager().currentPreset = c.current;
        ASSERT_TRUE (c.direction > 0 ? manager().loadNextPreset() : manager().loadPreviousPreset()) << c.current;
        EXPECT_EQ (manager().getCurrentPresetName(), c.expected) << c.current << " " << c.direction;
    }

    // With Vinyl/B broken from the start, no preset loads any more. A step then has to give up
    // after going round and leave the current name alone, instead of looping.
    for (const auto* name : { "Tape/A", "U", "Vinyl/C" })
        write (juce::String (name) + ".preset", "<broken");
    manager().currentPreset = "U";
    EXPECT_FALSE (manager().loadNextPreset());
    EXPECT_FALSE (manager().loadPreviousPreset());
    EXPECT_EQ (manager().getCurrentPresetName(), "U");
}

// A name that ends another ("Warm" in "Very Warm") is still its own preset.
TEST_F (PresetStore, StepsFindTheCurrentPresetByItsWholeName)
{
    const auto good = presetText ({});
    for (const auto* name : { "Very Warm", "Vinyl/Warm", "Warm" })
        write (juce::String (name) + ".preset", good);
    // "Warm" comes last although it also ends the two names before it, so each wrong match would
    // lead to a different next preset.
    ASSERT_EQ (manager().getAllPresets(), (juce::StringArray { "Very Warm", "Vinyl/Warm", "Warm" }));

    // "Warm" is index 2, so a step forward wraps to "Very Warm". Matching by the end of the name
    // would find "Very Warm" and step to "Vinyl/Warm"; taking the category preset first would step
    // to "Warm" itself. The full name goes before the category rule.
    const struct { const char* current; int direction; const char* expected; } cases[] {
        { "Warm", 1, "Very Warm" },
        { "Warm", -1, "Vinyl/Warm" },
        { "Very Warm", 1, "Vinyl/Warm" },
        { "arm", 1, "Very Warm" }, // no preset of that name, and no category preset of it
    };
    for (const auto& c : cases)
    {
        manager().currentPreset = c.current;
        ASSERT_TRUE (c.direction > 0 ? manager().loadNextPreset() : manager().loadPreviousPreset()) << c.current;
        EXPECT_EQ (manager().getCurrentPresetName(), c.expected) << c.current << " " << c.direction;
    }
}

// currentPreset is a Value bound to a property of the state tree, and a restore replaces that
// tree. The test shows that a restore on another thread leaves the binding alone until the message
// thread asks for the name.
TEST_F (PresetStore, ARestoreOnAHostThreadLeavesTheNameBindingToTheMessageThread)
{
    auto& p = processor();
    manager().currentPreset = "Restored";
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    // Changed after saving, so the restored name can be told from the one in use.
    manager().currentPreset = "Before";

    juce::Value bound;
    // Keeps hold of the source from before the restore, to compare against later.
    bound.referTo (manager().currentPreset);
    std::thread host ([&] { p.setStateInformation (saved.getData(), (int) saved.getSize()); });
    // Joined before the checks, so they look at a finished restore.
    host.join();

    EXPECT_TRUE (manager().currentPreset.refersToSameSourceAs (bound));
    // The order of these three checks matters. getCurrentPresetName returns the restored name and
    // moves the binding to the new state as it does so, after which the comparison with the old
    // source has to fail.
    EXPECT_EQ (manager().getCurrentPresetName(), "Restored");
    EXPECT_FALSE (manager().currentPreset.refersToSameSourceAs (bound));

    // Reading the name while a host restores over and over; the thread sanitizer job watches.
    std::atomic<bool> done { false };
    std::thread restorer ([&] {
        for (int i = 0; i < 50; ++i)
            p.setStateInformation (saved.getData(), (int) saved.getSize());
        // Set last, so the reading loop below runs alongside the restores until they are through.
        done = true;
    });
    // Reads the Value directly, because getCurrentPresetName would move the binding. Either name
    // is acceptable while the restores run; anything else would be a torn or lost value.
    while (! done)
        EXPECT_TRUE (manager().currentPreset.toString() == "Restored" || manager().currentPreset.toString() == "Before");
    // The thread uses locals of this test by reference, so it must end before they do.
    restorer.join();
    EXPECT_EQ (manager().getCurrentPresetName(), "Restored");

    // On the message thread itself the binding follows at once, as a preset load needs.
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    // A write through currentPreset reaches the state only if it is bound to the new tree, which
    // is what the next line checks.
    manager().currentPreset = "Now";
    EXPECT_EQ (p.apvts.state["presetName"].toString(), "Now");
}

TEST_F (PresetStore, ALoadNeverRewritesHandSetModulationValues)
{
    // The values a user set by hand after picking a style; the style macro would recompute them
    // from the style and level if it ran during the load.
    const std::map<juce::String, juce::String> modulation {
        { "wobbleChoices", "3" },   { "wobbleCombinedLevel", "80" }, { "flutterDepth", "17" }, { "flutterRate", "7.5" },
        { "wowDepth", "123" },      { "wowRate", "0.33" },          { "wobbleFluxParam", "12" }, { "wobbleStereoParam", "1" },
        { "wobbleWidthParam", "40" }, { "flutterSyncToBpm", "1" },
    };
    // The file sets the style and its level along with the values derived from them, so a macro
    // run triggered by the first two would overwrite the rest.
    write ("Hand.preset", presetText (modulation));
    ASSERT_TRUE (manager().loadPreset ("Hand"));
    // The tolerance allows for rounding on the way through text and the parameter's range.
    for (const auto& [id, v] : modulation)
        EXPECT_NEAR (value (id), v.getFloatValue(), 1.0e-4f) << id;

    // The macro still works for the user afterwards.
    set ("wobbleCombinedLevel", 20.0f);
    // Moving the level from 80 to 20 must change the depth from the loaded 17, which shows that
    // the macro was held back for the load and not left switched off.
    EXPECT_NE (value ("flutterDepth"), 17.0f);
}

TEST_F (PresetStore, ALoadAppliesInOneCallAndTheNextBlockAllocatesNothing)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    write ("Swap.preset", presetText ({ { "tab1_level", "42" } },
                                      { { "dspOrder", juce::VariantConverter<DSPOrder>::toVar (reversedOrder()) } }));
    auto block = TestSignals::noise (2, 512);
    // One block before the load, so that work done on a first block is not counted below.
    harness->process (block);

    ASSERT_TRUE (manager().loadPreset ("Swap"));
    // The value is there as soon as loadPreset returns, with no message loop run in between.
    EXPECT_EQ (value ("tab1_level"), 42.0f);

    size_t allocations = 0;
    {
        AllocationCounter::Scope scope;
        harness->process (block);
        // Read inside the scope, since the counter object is gone after the closing brace.
        allocations = scope.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    // The new order was taken up in the block just counted, so the zero covers the switch itself
    // and not merely a quiet block.
    EXPECT_EQ (processor().audioThreadOrder, reversedOrder());
}

// The same order rules on the way through setStateInformation, with no preset file involved. An
// order that cannot run leaves both the message side and the audio side on the one that did.
TEST (SavedStateOrder, AnOrderTheProcessorWouldNotRunKeepsTheRunningOrder)
{
    // Packs the numbers as base64Order does, but keeps them as a binary var, the form the state
    // tree holds.
    const auto bytes = [] (std::initializer_list<int> values) {
        juce::MemoryBlock block;
        for (auto v : values)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) v);
            block.append (&le, 4);
        }
        return juce::var (block);
    };
    // Not the ascending order, so falling back to a default would not pass for keeping the running
    // one.
    const DSPOrder running { O (1), O (0), O (2), O (3), O (4), O (5) };
    const struct { const char* description; juce::var stored; DSPOrder expected; } cases[] {
        { "a reversed order", bytes ({ 5, 4, 3, 2, 1, 0 }), reversedOrder() },
        { "text, which holds no order", juce::var ("0 1 2 3 4 5"), running },
        { "an empty order", bytes ({}), running },
        { "a module that does not exist", bytes ({ 0, 1, 99 }), running },
        { "a negative module", bytes ({ -1 }), running },
        { "seventeen places", bytes ({ 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4 }), running },
    };

    for (const auto& c : cases)
    {
        // A new harness for each row, so an order restored in one cannot carry into the next.
        ProcessorHarness h;
        auto& p = *h.processor;
        p.setOrderFromMessageThread (running);
        auto block = TestSignals::noise (2, 64);
        // Lets the audio side take the running order before the restore, so both sides start from
        // the same one.
        h.process (block);

        auto tree = p.apvts.copyState();
        // Replaces the order alone; the rest of the state stays valid, so the outcome turns on
        // this property.
        tree.setProperty ("dspOrder", c.stored, nullptr);
        juce::MemoryBlock state;
        {
            // The stream has to be destroyed before state is used: until then the block may be
            // larger than what was written.
            juce::MemoryOutputStream out (state, false);
            tree.writeToStream (out);
        }
        p.setStateInformation (state.getData(), (int) state.getSize());
        // The audio side takes a new order while it processes, so audioThreadOrder means something
        // only after this block.
        h.process (block);
        EXPECT_EQ (p.dspOrder, c.expected) << c.description;
        EXPECT_EQ (p.audioThreadOrder, c.expected) << c.description;
    }
}
