// The noise module's saved state and its flat preset folder.
#include "core/PluginProcessor.h"
#include "support/PresetFolderFixture.h"

#include <gtest/gtest.h>

namespace
{
// Every preset test starts from an empty preset folder inside the test home, which it owns while
// it runs (the tests are serialised). Anywhere else it would be a user's real presets: skip.
class PresetStoreNoiseModule : public PresetFolderFixture
{
protected:
    // Deletes the folder with whatever a test left in it, subfolders included, and then creates it
    // again, because the tests write straight into root and one of them expects it to exist before
    // anything is saved.
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }

    // Reads a parameter in its own units, not the host's 0 to 1, so a level set to 61 reads back
    // as 61. The id must be one of the processor's: JUCE returns a null pointer for an unknown
    // one, and this dereferences it.
    float value (const juce::String& id) { return processor().apvts.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float v) { harness->set (id, v); }

    // Takes the bare name and adds the extension here. It goes straight to the manager and returns
    // its verdict, so a test can assert on success or failure.
    bool save (const juce::String& name) { return manager().savePreset (root.getChildFile (name + ".preset")); }

};

// The bytes a host would store for this processor. Taking them also writes the page and theme
// flags into the processor's live tree, where they stay.
juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

TEST_F (PresetStoreNoiseModule, LivesInAFlatFolderNamedAfterTheProduct)
{
    // The expected path is built from XDG_DATA_HOME and not asked of the manager, so the test pins
    // the real location on disk.
    EXPECT_EQ (root, juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})).getChildFile ("ZUV/ZUV Quillmoor Noise Module"));
    EXPECT_TRUE (root.isDirectory());
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";
    EXPECT_TRUE (manager().getAllPresets().isEmpty());
}

TEST_F (PresetStoreNoiseModule, SaveAndLoadBringBackEveryParameterAndThePage)
{
    set ("tab1_level", 61.0f);
    set ("paramTab1Choices", 6.0f);
    set ("Noise Type", 2.0f);
    processor().distUIState = false;
    ASSERT_TRUE (save ("Dusty"));
    EXPECT_EQ (manager().getCurrentPresetName(), "Dusty");

    const auto xml = juce::XmlDocument::parse (root.getChildFile ("Dusty.preset"));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("parameters"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Dusty");
    // The page flag set to false above is stored as the text "0", under another name than the one
    // it has in the host's saved state (distUIState).
    EXPECT_EQ (xml->getStringAttribute ("showSimpleUI"), "0");
    EXPECT_FALSE (xml->hasAttribute ("dspOrder"));

    // Levels, choice and page are moved away from the saved values first, so the matches below can
    // come from nothing but the load.
    set ("tab1_level", 5.0f);
    set ("paramTab1Choices", 1.0f);
    processor().distUIState = true;
    ASSERT_TRUE (manager().loadPreset ("Dusty"));
    EXPECT_EQ (value ("tab1_level"), 61.0f);
    EXPECT_EQ (value ("paramTab1Choices"), 6.0f);
    EXPECT_EQ (value ("Noise Type"), 2.0f);
    EXPECT_FALSE (processor().distUIState.load());
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray ("Dusty"));
}

TEST_F (PresetStoreNoiseModule, ReadsThePageFlagAsTextReadsAsABoolean)
{
    // Text that is not recognised as true, the empty text and "maybe" included, means false: the
    // advanced page. It does not make the load fail.
    const struct
    {
        const char* text;
        bool simple;
    } cases[] { { "1", true }, { "true", true }, { "yes", true }, { "0", false }, { "", false }, { "maybe", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The flag starts at the opposite of the expected value, so a load that left it alone
        // would fail in every case.
        processor().distUIState = ! c.simple;
        // The file is written by hand because a save stores the flag in one fixed form and would
        // not produce "yes" or "maybe". Each round overwrites the same file.
        root.getChildFile ("Flag.preset")
            .replaceWithText ("<parameters presetName=\"Flag\" showSimpleUI=\"" + juce::String (c.text)
                              + "\"><PARAM id=\"tab1_level\" value=\"30\"/></parameters>");
        ASSERT_TRUE (manager().loadPreset ("Flag"));
        EXPECT_EQ (processor().distUIState.load(), c.simple);
    }
}

TEST_F (PresetStoreNoiseModule, RefusesNamesOutsideTheFolderAndHostileFilesChangingNothing)
{
    // 44 is the value that has to survive. The files below carry 1 or 9, so a level read from one
    // of them would show at once.
    set ("tab1_level", 44.0f);
    ASSERT_TRUE (save ("Good"));
    // A well-formed preset one folder above root: its contents would load, so the refusal has to
    // come from the name.
    root.getParentDirectory().getChildFile ("Outside.preset").replaceWithText ("<parameters><PARAM id=\"tab1_level\" value=\"1\"/></parameters>");
    // The level is given through an entity declared in the document. If it were expanded,
    // tab1_level would become 9.
    root.getChildFile ("Entity.preset")
        .replaceWithText ("<!DOCTYPE parameters [<!ENTITY x \"9\">]><parameters><PARAM id=\"tab1_level\" value=\"&x;\"/></parameters>");
    // Well-formed XML with a real parameter in it, but its root tag is state where a preset has
    // parameters.
    root.getChildFile ("Other.preset").replaceWithText ("<state><PARAM id=\"tab1_level\" value=\"9\"/></state>");
    root.getChildFile ("Deeper").createDirectory();
    root.getChildFile ("Deeper/Inside.preset").replaceWithText ("<parameters><PARAM id=\"tab1_level\" value=\"9\"/></parameters>");
    // None of these files has a showSimpleUI attribute, and missing text read as a flag would be
    // false. Starting from true makes a stray write visible.
    processor().distUIState = true;

    // The empty name and Missing have no file behind them. The other four do, so they must be
    // turned down for their path or their contents.
    for (const auto* name : { "", "../Outside", "Deeper/Inside", "Entity", "Other", "Missing" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (manager().loadPreset (name));
        EXPECT_EQ (value ("tab1_level"), 44.0f);
        EXPECT_EQ (manager().getCurrentPresetName(), "Good");
        EXPECT_TRUE (processor().distUIState.load());
    }
    EXPECT_FALSE (manager().getAllPresets().contains ("Deeper/Inside")) << "the folder is flat";
    // This file lies outside root, so empty() does not remove it and the test has to.
    root.getParentDirectory().getChildFile ("Outside.preset").deleteFile();
}

TEST_F (PresetStoreNoiseModule, AFailedSaveChangesNothingAndSaysSo)
{
    ASSERT_TRUE (save ("Kept"));
    // A folder (with something in it) where the file would go cannot be replaced by it.
    root.getChildFile ("Blocked.preset/inside").create();
    // An edit made after the save: a failed save must neither undo it nor mark it as saved under a
    // new name.
    set ("tab1_level", 70.0f);
    // copyState returns a separate tree, so later changes to the live one cannot leak into the
    // comparison.
    const auto before = processor().apvts.copyState();

    // A backslash and a tab are both legal in a Linux file name, so the last two refusals come
    // from the manager's own check of the name, not from the disk.
    for (const auto& chosen : { root.getChildFile ("Blocked.preset"), root.getChildFile ("Bad\\Name.preset"),
                                root.getChildFile ("Tab\tName.preset") })
    {
        SCOPED_TRACE (chosen.getFullPathName());
        EXPECT_FALSE (manager().savePreset (chosen));
        EXPECT_EQ (manager().getCurrentPresetName(), "Kept");
        // The comparison covers the tree's properties as well as its parameters, so a presetName
        // written before the file failed would be caught here.
        EXPECT_TRUE (processor().apvts.copyState().isEquivalentTo (before));
    }
    // Blocked.preset ends in the extension but is a folder, and is not listed.
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray ("Kept"));
}

// A typed name is the preset's whole name: only a trailing ".preset" is the extension.
TEST_F (PresetStoreNoiseModule, ANameWithADotIsSavedWhole)
{
    // Saved first as a trap: if ".v2" were taken for an extension, "Warm.v2" would shrink to
    // "Warm" and overwrite this preset instead of adding one.
    ASSERT_TRUE (save ("Warm"));
    for (const juce::String typed : { "Warm.v2", "Vol. 2" })
    {
        ASSERT_TRUE (manager().savePreset (root.getChildFile (typed)));
        EXPECT_EQ (manager().getCurrentPresetName(), typed);
    }
    // The listing is sorted by name: "Vol. 2" was saved last and comes first.
    EXPECT_EQ (manager().getAllPresets(), (juce::StringArray { "Vol. 2", "Warm", "Warm.v2" }));
}

TEST_F (PresetStoreNoiseModule, PreviousAndNextStepThroughTheFolderAsItIsNow)
{
    for (const auto* name : { "A", "B", "C" })
    {
        // The level encodes the letter, A as 0, B as 10 and C as 20, so the value after a step
        // tells which file was really read, whatever name is reported.
        set ("tab1_level", (float) (name[0] - 'A') * 10.0f);
        ASSERT_TRUE (save (name));
    }

    // Steps wrap at both ends: C forward gives A, A backward gives C. With no current preset,
    // forward starts at the first and backward at the last.
    const struct
    {
        const char* current;
        int direction;
        const char* expected;
    } cases[] { { "B", 1, "C" }, { "C", 1, "A" }, { "B", -1, "A" }, { "A", -1, "C" }, { "", 1, "A" }, { "", -1, "C" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + " " + juce::String (c.direction));
        // An empty name cannot be loaded, so it is put into the state directly. The null undo
        // manager keeps that write out of the undo history.
        if (juce::String (c.current).isEmpty())
            processor().apvts.state.setProperty ("presetName", "", nullptr);
        else
            ASSERT_TRUE (manager().loadPreset (c.current));

        // The step fills this listing and returns a position in it. A negative position means that
        // nothing was loaded, so it is checked before it is used as an index.
        juce::StringArray listing;
        const auto position = c.direction > 0 ? manager().loadNextPreset (listing) : manager().loadPreviousPreset (listing);
        ASSERT_GE (position, 0);
        EXPECT_EQ (listing[position], juce::String (c.expected));
        EXPECT_EQ (manager().getCurrentPresetName(), juce::String (c.expected));
        EXPECT_EQ (value ("tab1_level"), (float) (c.expected[0] - 'A') * 10.0f);
    }

    // Files removed and added on disk: the step goes by the folder as it is now, and hands back
    // that listing, so the menu can show what was loaded.
    ASSERT_TRUE (manager().loadPreset ("B"));
    // The folder goes from A, B, C to A, C, D. From A the next preset is therefore C, where a
    // listing kept from before would still have offered B.
    root.getChildFile ("B.preset").deleteFile();
    set ("tab1_level", 99.0f);
    ASSERT_TRUE (save ("D"));
    ASSERT_TRUE (manager().loadPreset ("A"));
    juce::StringArray listing;
    const auto position = manager().loadNextPreset (listing);
    EXPECT_EQ (listing, juce::StringArray ({ "A", "C", "D" }));
    EXPECT_EQ (listing[position], juce::String ("C"));

    // A file stored under another name is still stepped past by the name it is listed under.
    root.getChildFile ("C.preset").moveFileTo (root.getChildFile ("Renamed.preset"));
    // The folder now lists A, D and Renamed, although the renamed file still has C stored inside
    // it. From D the step reaches Renamed, and from there it wraps to A.
    ASSERT_TRUE (manager().loadPreset ("D"));
    // The call has filled listing by the time the index is applied, so position and names belong
    // to the same reading of the folder.
    EXPECT_EQ (listing[manager().loadNextPreset (listing)], juce::String ("Renamed"));
    EXPECT_EQ (listing[manager().loadNextPreset (listing)], juce::String ("A"));
}

TEST_F (PresetStoreNoiseModule, PreviousAndNextInAnEmptyFolderLoadNothing)
{
    set ("tab1_level", 33.0f);
    // Filled beforehand to show that a step with nothing to load clears the listing it is given
    // and does not leave old names in it.
    juce::StringArray listing { "stale" };
    EXPECT_EQ (manager().loadNextPreset (listing), -1);
    EXPECT_TRUE (listing.isEmpty());
    EXPECT_EQ (manager().loadPreviousPreset (listing), -1);
    EXPECT_EQ (value ("tab1_level"), 33.0f);
}

TEST_F (PresetStoreNoiseModule, TwoInstancesShareTheFolder)
{
    ASSERT_TRUE (save ("Shared"));
    // A second processor with its own preset manager, built after the save: it must find the file
    // on disk, as the two share no listing.
    ZUVBasePluginAudioProcessor second;
    EXPECT_EQ (second.presetManager->getAllPresets(), juce::StringArray ("Shared"));
    EXPECT_TRUE (second.presetManager->loadPreset ("Shared"));
}

TEST (NoiseModuleState, AFreshStateHoldsTheNameAndTheWindowsTwoSettings)
{
    ZUVBasePluginAudioProcessor processor;
    const auto block = saveState (processor);
    const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
    ASSERT_TRUE (tree.hasType ("parameters"));
    EXPECT_EQ (tree.getProperty ("presetName").toString(), "");
    EXPECT_TRUE ((bool) tree.getProperty ("distUIState"));
    // True stands for the dark theme in this flag, so a fresh instance opens light.
    EXPECT_FALSE ((bool) tree.getProperty ("isShowingLightMode"));
    // Exactly the name and the two flags checked above. A new property in the state has to be
    // added here.
    EXPECT_EQ (tree.getNumProperties(), 3);
    // One child for each of the fourteen parameters.
    EXPECT_EQ (tree.getNumChildren(), 14);

    // The live tree keeps them, so a preset saved afterwards carries them too.
    EXPECT_TRUE (processor.apvts.state.hasProperty ("distUIState"));
}

TEST (NoiseModuleState, RestoresParametersAndBothFlags)
{
    ZUVBasePluginAudioProcessor source;
    TestSignals::setParameter (source.apvts, "tab1_duck", 37.0f);
    // Both flags are set against their defaults, so a target that merely kept its own would fail.
    source.distUIState = false;
    source.isShowingLightMode = true;
    const auto block = saveState (source);

    ZUVBasePluginAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.apvts.getRawParameterValue ("tab1_duck")->load(), 37.0f);
    EXPECT_FALSE (target.distUIState.load());
    EXPECT_TRUE (target.isShowingLightMode.load());
}

TEST (NoiseModuleState, AStateWithoutTheFlagsLeavesThemAsTheyWere)
{
    ZUVBasePluginAudioProcessor source;
    TestSignals::setParameter (source.apvts, "tab1_age", 12.0f);
    juce::MemoryBlock block;
    {
        // The inner scope matters: the stream gives the block its final size when it is destroyed,
        // so the block may not be read before then. False means write from the start, not append.
        juce::MemoryOutputStream stream (block, false);
        // Writes the tree without going through getStateInformation, which is the step that puts
        // the two flags in.
        source.apvts.copyState().writeToStream (stream);
    }

    ZUVBasePluginAudioProcessor target;
    // Set against the defaults, so resetting the flags on a state that lacks them would be
    // noticed.
    target.distUIState = false;
    target.isShowingLightMode = true;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.apvts.getRawParameterValue ("tab1_age")->load(), 12.0f);
    EXPECT_FALSE (target.distUIState.load());
    EXPECT_TRUE (target.isShowingLightMode.load());
}

TEST (NoiseModuleState, DamagedOrForeignStatesChangeNothing)
{
    juce::MemoryBlock foreign;
    {
        juce::MemoryOutputStream stream (foreign, false);
        juce::ValueTree other ("somethingElse");
        // The foreign tree carries a page flag and a level that would both be visible if applied:
        // false against the default true, and 90 against the 55 set below.
        other.setProperty ("distUIState", false, nullptr);
        other.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "tab1_level", nullptr).setProperty ("value", 90.0, nullptr), nullptr);
        other.writeToStream (stream);
    }
    ZUVBasePluginAudioProcessor reference;
    auto good = saveState (reference);
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    juce::MemoryBlock junk (512);
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    juce::Random (3).fillBitsRandomly (junk.getData(), junk.getSize());

    // Null comes with a size of 100 and empty with a valid pointer, so checking just one of the
    // two would let the other case through.
    const struct
    {
        const char* description;
        const void* data;
        int size;
    } cases[] { { "null", nullptr, 100 },           { "empty", good.getData(), 0 },
                { "cut short", truncated.getData(), (int) truncated.getSize() },
                { "junk", junk.getData(), (int) junk.getSize() },
                { "another tree", foreign.getData(), (int) foreign.getSize() } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        ZUVBasePluginAudioProcessor processor;
        TestSignals::setParameter (processor.apvts, "tab1_level", 55.0f);
        processor.setStateInformation (c.data, c.size);
        EXPECT_EQ (processor.apvts.getRawParameterValue ("tab1_level")->load(), 55.0f);
        EXPECT_TRUE (processor.distUIState.load());
    }
}

TEST (NoiseModuleState, IgnoresIdsThatAreNotItsParameters)
{
    ZUVBasePluginAudioProcessor source;
    // Starts from a complete, valid state and adds five entries to it, so the state is accepted
    // and the unknown ids alone are put to the test.
    auto tree = source.apvts.copyState();
    for (const auto* id : { "tab1_tone", "paramDuckSidechain", "paramDuckSyncToBpm", "Ambient Noise Type", "mainLevel" })
        tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", id, nullptr).setProperty ("value", 1.0, nullptr), nullptr);
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream stream (block, false);
        tree.writeToStream (stream);
    }

    ZUVBasePluginAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.getParameters().size(), 14);
    for (auto* player : target.effect.allPlayers)
        EXPECT_EQ (player->masterLevel.load(), 1.0f);
}
