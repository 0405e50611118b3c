/*
 * Drives the preset bar, its combo box look and the settings tab directly, with no message loop to
 * wait for. The bar's tests write real preset files into the test home, build a PresetPanel over
 * the manager, then select entries, press buttons or hand it a chosen file. They compare what the
 * panel shows with the manager's current preset, the files on disk and one parameter that tells
 * presets apart. The manager and processor are shared by a whole test, so files and current preset
 * are set up before the panel that reads them. Questions and messages go to replaceable callbacks
 * that the tests record.
 */
#include "gui/editor/AdvancedSettingsTab.h"
#include "gui/editor/PresetPanel.h"
#include "gui/laf/PresetManagerComboBoxLAF.h"
#include "support/PresetFolderFixture.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The preset folder of the test home, emptied around every test. The fixture's name puts it
// with the other tests that own that folder, so ctest runs them one at a time.
class PresetStoreBar : public PresetFolderFixture
{
protected:
    // The category folders are made again after the wipe, as makePreset() moves files into them.
    // Tests with several cases also call this themselves to start each case from no presets.
    void empty() override
    {
        root.deleteRecursively();
        Service::PresetManager::createFolders (root);
    }

    // Values set and read through this are normalised, 0 to 1, not in the parameter's own units.
    juce::RangedAudioParameter& marker() { return *harness->processor->apvts.getParameter ("paramAgeLevel"); }

    // A preset at `relativeName` (no extension) told apart from the others by its age level.
    void makePreset (const juce::String& relativeName, float markerValue)
    {
        // The current parameter state is what gets saved, so the marker is set before the save.
        // The file is written in the root and then moved, which puts it in whichever group
        // `relativeName` names: "Vinyl/A" lands in Vinyl, "U" stays in the root.
        marker().setValueNotifyingHost (markerValue);
        const auto scratch = root.getChildFile ("scratch.preset");
        ASSERT_TRUE (manager().savePreset (scratch));
        const auto target = root.getChildFile (relativeName + ".preset");
        ASSERT_TRUE (scratch.moveFileTo (target));
        // Saving makes the saved preset the current one, so without this the manager would go on
        // naming a file that has been moved away. With the marker back at 0 as well, a value found
        // later has to come from a load.
        manager().currentPreset.setValue (juce::String());
        marker().setValueNotifyingHost (0.0f);
    }

    // The ID of the entry a user picks: `text` inside the group `group` of the menu.
    static int idOf (PresetPanel& panel, const juce::String& group, const juce::String& text)
    {
        // The group is matched before the text, which tells "B" under Vinyl from "B" under User
        // Presets. With no match the result is 0, the combo box's own ID for no selection, so
        // callers that go on to select it check for 0 first.
        for (juce::PopupMenu::MenuItemIterator groups (*panel.presetList.getRootMenu()); groups.next();)
            if (auto& g = groups.getItem(); g.text == group && g.subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator items (*g.subMenu); items.next();)
                    if (items.getItem().text == text)
                        return items.getItem().itemID;
        return 0;
    }

    // As a fixture member it outlives the panels that tests add to it, which are locals of the
    // test body.
    WidgetTestSupport::Root window;
};

TEST_F (PresetStoreBar, MenuListsCategoriesThenUserPresetsWithIdsFromOneHundred)
{
    makePreset ("Vinyl/A", 0.1f);
    makePreset ("Vinyl/B", 0.2f);
    makePreset ("U", 0.3f);
    PresetPanel panel (manager());

    // The category groups are expected in the order of `directories`, with the user's own presets
    // last.
    juce::StringArray expectedGroups (directories, 7);
    expectedGroups.add ("User Presets");
    juce::StringArray groups, enabled;
    for (juce::PopupMenu::MenuItemIterator it (*panel.presetList.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        // A category with no presets is still listed with its submenu, but disabled.
        EXPECT_NE (item.subMenu, nullptr) << item.text;
        groups.add (item.text);
        if (item.isEnabled)
            enabled.add (item.text);
    }
    EXPECT_EQ (groups, expectedGroups);
    EXPECT_EQ (enabled, juce::StringArray ({ "Vinyl", "User Presets" }));

    // The numbers run on from group to group instead of starting again: Vinyl takes 100 and 101,
    // so the first user preset is 102. An ID past the last entry, 103 here, maps to an empty name.
    EXPECT_EQ (idOf (panel, "Vinyl", "A"), 100);
    EXPECT_EQ (idOf (panel, "Vinyl", "B"), 101);
    EXPECT_EQ (idOf (panel, "User Presets", "U"), 102);
    EXPECT_EQ (panel.presetNameForId (100), "Vinyl/A");
    EXPECT_EQ (panel.presetNameForId (102), "U");
    EXPECT_EQ (panel.presetNameForId (103), "");
    EXPECT_EQ (panel.presetList.getSelectedId(), 0) << "no current preset, nothing selected";
}

// The entry picked is the preset loaded, even where two entries show the same text.
TEST_F (PresetStoreBar, AChoiceLoadsThePresetOfTheEntryPicked)
{
    // One menu choice: the files to make, the group and text picked, then the preset name and
    // marker value that the choice should give. Cases sharing the same files differ only in the
    // group picked.
    struct Case
    {
        std::vector<std::pair<const char*, float>> presets;
        const char* group;
        const char* text;
        const char* loaded;
        float value;
    };
    const Case cases[] {
        { { { "Vinyl/B", 0.1f }, { "B", 0.2f } }, "Vinyl", "B", "Vinyl/B", 0.1f },
        { { { "Vinyl/B", 0.1f }, { "B", 0.2f } }, "User Presets", "B", "B", 0.2f },
        { { { "Vinyl/B", 0.1f }, { "Tape/B", 0.3f } }, "Tape", "B", "Tape/B", 0.3f },
        { { { "Vinyl/B", 0.1f }, { "Tape/B", 0.3f } }, "Vinyl", "B", "Vinyl/B", 0.1f },
        { { { "Vinyl/Dust", 0.4f } }, "Vinyl", "Dust", "Vinyl/Dust", 0.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.group) + "/" + c.text);
        // The fixture is set up once for the whole test, so files of the case before would
        // otherwise stay in the menu and shift the IDs.
        empty();
        for (const auto& [name, value] : c.presets)
            makePreset (name, value);

        PresetPanel panel (manager());
        // No preset here holds 0.9, so the value checked below can only match if the load really
        // happened.
        marker().setValueNotifyingHost (0.9f);
        const auto id = idOf (panel, c.group, c.text);
        ASSERT_NE (id, 0);
        // The synchronous notification runs the panel's handler before this returns, so the checks
        // can follow at once.
        panel.presetList.setSelectedId (id, juce::sendNotificationSync);

        EXPECT_EQ (manager().getCurrentPresetName(), juce::String (c.loaded));
        EXPECT_NEAR (marker().getValue(), c.value, 1.0e-3f);

        // A bar built while that preset is current shows that same entry.
        PresetPanel reopened (manager());
        EXPECT_EQ (reopened.presetList.getSelectedId(), id);
    }
}

TEST_F (PresetStoreBar, PreviousAndNextWrapAndTheMenuFollows)
{
    makePreset ("Vinyl/A", 0.1f);
    makePreset ("Tape/C", 0.2f);
    makePreset ("U", 0.3f);
    // The order is taken from the manager, not assumed, so the cases below hold however it sorts.
    // The size check guards the indexing that follows.
    const auto listed = manager().getAllPresets();
    ASSERT_EQ (listed.size(), 3);
    const auto first = listed[0], last = listed[2];

    struct Case
    {
        juce::String current;
        bool next;
        juce::String expected;
    };
    // With no current preset, or one that is not in the list, next gives the first and previous
    // the last. The middle entry is reached from both sides.
    const Case cases[] {
        { "", true, first },      { "", false, last },      { last, true, first },     { first, false, last },
        { "Gone", true, first },  { "Gone", false, last },  { first, true, listed[1] }, { last, false, listed[1] },
    };

    PresetPanel panel (manager());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current + (c.next ? " next" : " previous"));
        // "Gone" has no file to load, so its name is written straight into the manager's value, as
        // the empty one is.
        if (c.current.isEmpty() || c.current == "Gone")
            manager().currentPreset.setValue (c.current);
        else
            ASSERT_TRUE (manager().loadPreset (c.current));

        panel.buttonClicked (c.next ? &panel.nextButton : &panel.previousButton);
        EXPECT_EQ (manager().getCurrentPresetName(), c.expected);
        // The name is looked up from the selected ID, so this checks the entry itself and not just
        // its text, which leaves out the category.
        EXPECT_EQ (panel.presetNameForId (panel.presetList.getSelectedId()), c.expected);
    }
}

// A listed preset that does not load changed nothing, and the bar says so by showing, and
// stepping from, the preset that is still current.
TEST_F (PresetStoreBar, AChoiceThatDoesNotLoadShowsTheCurrentPresetAgain)
{
    makePreset ("Vinyl/A", 0.1f);
    makePreset ("Vinyl/B", 0.2f);
    makePreset ("U", 0.3f);
    ASSERT_TRUE (manager().loadPreset ("Vinyl/A"));
    // The file is spoiled but not removed, so the menu still offers it and the failure comes at
    // the load.
    ASSERT_TRUE (root.getChildFile ("Vinyl/B.preset").replaceWithText ("not a preset"));

    window.setBounds (0, 0, 367, 27);
    PresetPanel panel (manager());
    window.addAndMakeVisible (panel);
    panel.setBounds (window.getLocalBounds());
    // Draws the whole window at scale 1, so two pictures can be compared pixel by pixel.
    const auto picture = [this] { return window.createComponentSnapshot (window.getLocalBounds(), false, 1.0f); };
    const auto shownBefore = picture();

    // Selecting an entry puts its text in the box before the load is tried, so the panel has to
    // put "A" back when the load fails.
    panel.presetList.setSelectedId (idOf (panel, "Vinyl", "B"), juce::sendNotificationSync);
    EXPECT_EQ (manager().getCurrentPresetName(), "Vinyl/A");
    EXPECT_EQ (panel.presetList.getText(), "A");
    EXPECT_EQ (panel.presetNameForId (panel.presetList.getSelectedId()), "Vinyl/A");
    const auto shown = picture();
    // Counting pixels also catches a change that the text and ID do not show, such as a different
    // colour.
    int differing = 0;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
            differing += shown.getPixelAt (x, y) != shownBefore.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "the bar draws as it did before the choice";

    // From the preset shown: past the broken one, round to the first.
    panel.buttonClicked (&panel.nextButton);
    EXPECT_EQ (manager().getCurrentPresetName(), "U");
    EXPECT_EQ (panel.presetList.getText(), "U");
}

// A typed name is the preset's whole name: only a trailing ".preset" is the extension.
TEST_F (PresetStoreBar, ANameWithADotIsSavedWhole)
{
    // If the typed name were cut at its first dot, "Warm.v2" would become "Warm", meet this preset
    // and raise the question.
    makePreset ("Warm", 0.1f);
    PresetPanel panel (manager());
    juce::StringArray asked;
    // The callback is dropped, so a question asked by mistake is recorded and overwrites nothing.
    panel.askToReplace = [&] (const juce::String& name, std::function<void()>) { asked.add (name); };

    panel.saveToChosenFile (root.getChildFile ("Warm.v2"));
    EXPECT_TRUE (asked.isEmpty()) << "no preset of that name exists: " << asked.joinIntoString (",");
    EXPECT_TRUE (root.getChildFile ("Warm.v2.preset").existsAsFile());
    EXPECT_EQ (manager().getCurrentPresetName(), "Warm.v2");
    EXPECT_EQ (panel.presetList.getText(), "Warm.v2");

    // The manager by itself keeps the whole name too, dot and space included, when the file has no
    // extension.
    EXPECT_TRUE (manager().savePreset (root.getChildFile ("Vol. 2")));
    EXPECT_EQ (manager().getCurrentPresetName(), "Vol. 2");
    EXPECT_TRUE (manager().getAllPresets().contains ("Vol. 2"));
}

TEST (PresetBarNames, ChosenFileGivesThePresetName)
{
    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto longName = juce::String::repeatedString ("x", PresetPanel::maxNameLength);
    // An empty result means the name is refused. That covers names that are blank once the
    // extension is off, names with a control character or a backslash, and names one character
    // over maxNameLength; a name of exactly that length is accepted.
    const std::pair<juce::String, juce::String> cases[] {
        { "a.b.preset", "a.b" },
        { "a.b", "a.b" },
        { "Warm.v2", "Warm.v2" },
        { "Vol. 2", "Vol. 2" },
        { "Warm.v2.preset", "Warm.v2" },
        { "Warm Tape.preset", "Warm Tape" },
        { longName + ".preset", longName },
        { longName + "y.preset", "" },
        { ".preset", "" },
        { "   .preset", "" },
        { "tab\there.preset", "" },
        { juce::String ("bell") + juce::String::charToString (7) + ".preset", "" },
        { "back\\slash.preset", "" },
    };
    for (const auto& [fileName, expected] : cases)
        EXPECT_EQ (PresetPanel::presetNameFromChosenFile (dir.getChildFile (fileName)), expected) << fileName;
    // An empty File is what a cancelled dialog hands on, and it gives no name.
    EXPECT_EQ (PresetPanel::presetNameFromChosenFile (juce::File()), "");
}

TEST_F (PresetStoreBar, SaveWritesIntoThePresetFolderAndAsksBeforeReplacing)
{
    makePreset ("Vinyl/Keep", 0.1f);
    PresetPanel panel (manager());
    juce::StringArray asked, told;
    std::function<void()> pendingReplace;
    panel.askToReplace = [&] (const juce::String& name, std::function<void()> replace)
    {
        asked.add (name);
        pendingReplace = std::move (replace);
    };
    panel.tellUser = [&] (const juce::String& title, const juce::String&) { told.add (title); };

    // Chosen inside a category folder: the file still lands in the preset folder itself.
    marker().setValueNotifyingHost (0.5f);
    // Vinyl/Keep exists, but only the name "Keep" is taken from the choice. No such preset is in
    // the root yet, so nothing needs replacing.
    panel.saveToChosenFile (root.getChildFile ("Vinyl").getChildFile ("Keep.preset"));
    const auto saved = root.getChildFile ("Keep.preset");
    ASSERT_TRUE (saved.existsAsFile());
    EXPECT_TRUE (asked.isEmpty()) << "a new name needs no question";
    EXPECT_EQ (manager().getCurrentPresetName(), "Keep");
    EXPECT_EQ (panel.presetList.getSelectedId(), idOf (panel, "User Presets", "Keep"));
    const auto firstText = saved.loadFileAsString();

    // The same name again: nothing is written until the user agrees.
    marker().setValueNotifyingHost (0.7f);
    panel.saveToChosenFile (saved);
    ASSERT_EQ (asked, juce::StringArray ("Keep"));
    EXPECT_EQ (saved.loadFileAsString(), firstText);
    ASSERT_TRUE (pendingReplace != nullptr);
    pendingReplace();
    EXPECT_NE (saved.loadFileAsString(), firstText);
    EXPECT_TRUE (told.isEmpty());

    // If the file still held 0.5, this load would pull the marker back from 0.7.
    ASSERT_TRUE (manager().loadPreset ("Keep"));
    EXPECT_NEAR (marker().getValue(), 0.7f, 1.0e-3f);

    // Cancelled: nothing asked, nothing said, nothing written.
    panel.saveToChosenFile (juce::File());
    // The one entry is the question about "Keep" from before.
    EXPECT_EQ (asked.size(), 1);
    EXPECT_TRUE (told.isEmpty());
}

TEST_F (PresetStoreBar, ASaveThatCannotHappenIsReportedAndChangesNothing)
{
    makePreset ("Vinyl/A", 0.1f);
    ASSERT_TRUE (manager().loadPreset ("Vinyl/A"));
    // A folder in the way of the preset file.
    ASSERT_TRUE (root.getChildFile ("Blocked.preset").createDirectory());
    // Counted after the blocking folder is made, so a file or folder left by a failed save would
    // change the total.
    const auto before = root.findChildFiles (juce::File::findFilesAndDirectories, true).size();

    PresetPanel panel (manager());
    juce::StringArray told;
    bool asked = false;
    panel.askToReplace = [&] (const juce::String&, std::function<void()>) { asked = true; };
    panel.tellUser = [&] (const juce::String& title, const juce::String&) { told.add (title); };

    // "Blocked" is a usable name that a folder stands in the way of; the other two are refused as
    // names, one for its tab and one for being blank.
    for (const auto* name : { "Blocked.preset", "tab\there.preset", " .preset" })
    {
        SCOPED_TRACE (name);
        // Cleared for each name, so the comparison below demands exactly one message per attempt.
        told.clear();
        panel.saveToChosenFile (root.getChildFile (name));
        EXPECT_EQ (told, juce::StringArray ("Preset Not Saved"));
        EXPECT_FALSE (asked);
        EXPECT_EQ (manager().getCurrentPresetName(), "Vinyl/A");
        EXPECT_EQ (root.findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);
        EXPECT_EQ (panel.presetNameForId (panel.presetList.getSelectedId()), "Vinyl/A");
    }
}

TEST_F (PresetStoreBar, AFailedWriteIsReportedAndKeepsTheCurrentPreset)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser from writing";
    makePreset ("Vinyl/A", 0.1f);
    ASSERT_TRUE (manager().loadPreset ("Vinyl/A"));
    PresetPanel panel (manager());
    juce::StringArray told;
    panel.tellUser = [&] (const juce::String& title, const juce::String&) { told.add (title); };

    // Only the preset folder itself is made read-only, not what it holds, which is enough to stop
    // a new file being created in it.
    ASSERT_TRUE (root.setReadOnly (true, false));
    panel.saveToChosenFile (root.getChildFile ("Fresh.preset"));
    // Write access comes back before the checks, so the folder can be emptied again however they
    // turn out.
    root.setReadOnly (false, false);

    EXPECT_EQ (told, juce::StringArray ("Preset Not Saved"));
    EXPECT_FALSE (root.getChildFile ("Fresh.preset").exists());
    EXPECT_EQ (manager().getCurrentPresetName(), "Vinyl/A");
}

TEST (PresetComboLook, FieldTextAndWedgeAtScaleOne)
{
    // The text starts at 25 and is 187 wide, which leaves 50 of the 262 free at the right, and 1
    // above and below.
    EXPECT_EQ (PresetManagerComboBoxLAF::textBounds (1.0f, 262, 27), juce::Rectangle<int> (25, 1, 187, 25));
    // The wedge points down: a top edge 8 wide at y = 13, and a tip centred below it at x = 14, 5
    // further down.
    const auto corners = PresetManagerComboBoxLAF::wedgeCorners (1.0f, 0, 27);
    EXPECT_EQ (corners[0], juce::Point<float> (10.0f, 13.0f));
    EXPECT_EQ (corners[1], juce::Point<float> (18.0f, 13.0f));
    EXPECT_EQ (corners[2], juce::Point<float> (14.0f, 18.0f));
}

TEST (PresetComboLook, ADisabledBarDimsTheWedgeButNotTheField)
{
    WidgetTestSupport::Root window;
    window.setBounds (0, 0, 262, 27);
    // Declared before the box, so it is still there when the box is destroyed.
    PresetManagerComboBoxLAF look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    window.addAndMakeVisible (box);
    box.setBounds (0, 0, 262, 27);

    const auto pixels = [&]
    {
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), false, 1.0f);
        // (14, 15) lies inside the wedge, between its top edge at 13 and its tip at 18. (100, 6)
        // is plain field, as the box has no text.
        return std::pair { image.getPixelAt (14, 15), image.getPixelAt (100, 6) };
    };
    const auto [wedgeOn, fieldOn] = pixels();
    // Disabling the parent is enough, since a component counts as enabled only while its parents
    // are.
    window.setEnabled (false);
    const auto [wedgeOff, fieldOff] = pixels();
    box.setLookAndFeel (nullptr);

    // Allows one level per channel for rounding when the wedge is blended.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 1 && std::abs (a.getGreen() - b.getGreen()) <= 1
               && std::abs (a.getBlue() - b.getBlue()) <= 1;
    };
    EXPECT_EQ (wedgeOn, look.textColour);
    // 0x33 / 255 is 51 / 255 = 0.2, so the dimmed wedge is one fifth text colour over four fifths
    // background.
    EXPECT_TRUE (near (wedgeOff, look.backgroundColour.interpolatedWith (look.textColour, 0x33 / 255.0f)))
        << "opacity 0.2: " << wedgeOff.toDisplayString (true);
    EXPECT_EQ (fieldOn, look.backgroundColour);
    EXPECT_EQ (fieldOff, fieldOn);
}

TEST (SettingsPanel, SizeChoiceStoresItsIdOnly)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    WidgetTestSupport::Root window;
    AdvancedSettingsTab panel (processor);
    window.addChildComponent (panel);

    EXPECT_EQ (panel.sizeComboBox.getNumItems(), 7);
    EXPECT_EQ (panel.sizeComboBox.getText(), "Size: 100%");
    const std::pair<int, const char*> sizes[] { { 1, "Size: 80%" }, { 2, "Size: 90%" },  { 3, "Size: 100%" },
                                                { 4, "Size: 110%" }, { 5, "Size: 120%" }, { 6, "Size: 150%" },
                                                { 7, "Size: 200%" } };
    for (const auto& [id, text] : sizes)
    {
        // Item indexes start at 0 and IDs at 1, so ID 6 is the item at index 5.
        EXPECT_EQ (panel.sizeComboBox.getItemText (id - 1), text);
        panel.sizeComboBox.setSelectedId (id, juce::sendNotificationSync);
        // What is stored is the ID and not the percentage: "Size: 150%" stores 6. The first pick
        // moves from 3 to 1 and each later one to a new ID, so every pick is a real change.
        EXPECT_EQ (processor.editorSize.load(), (float) id);
    }

    // The two switches are the window's to act on.
    const auto tooltips = processor.showToolTips.load(), dark = processor.isShowingLightMode.load();
    panel.showTooltipsButton.setToggleState (! tooltips, juce::sendNotificationSync);
    panel.darkThemeButton.setToggleState (! dark, juce::sendNotificationSync);
    EXPECT_EQ (processor.showToolTips.load(), tooltips);
    EXPECT_EQ (processor.isShowingLightMode.load(), dark);

    // A stored size outside the table selects nothing.
    processor.editorSize = 9.0f;
    AdvancedSettingsTab other (processor);
    EXPECT_EQ (other.sizeComboBox.getSelectedId(), 0);
    EXPECT_EQ (other.sizeComboBox.getText(), "");
}

TEST (SettingsPanel, LayoutFollowsTheWindowScaleAndXHidesIt)
{
    ProcessorHarness harness;
    WidgetTestSupport::Root window (1.5f);
    AdvancedSettingsTab panel (*harness.processor);
    window.addAndMakeVisible (panel);
    // Bounds are given after the panel joins the window, so the layout can take up the window's
    // scale of 1.5.
    panel.setBounds (0, 0, 256, 217);

    EXPECT_EQ (panel.sizeComboBox.getBounds(), juce::Rectangle<int> (61, 142, 150, 37));
    EXPECT_EQ (panel.darkThemeButton.getBounds(), juce::Rectangle<int> (61, 25, 150, 37));
    // The close button sits flush in the top right corner: 226 + 30 = 256, the panel's width.
    EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (226, 0, 30, 30));

    panel.closeButton.onClick();
    EXPECT_FALSE (panel.isVisible());
    // Closing only hides the panel; it stays a child of the window and can be shown again.
    EXPECT_EQ (panel.getParentComponent(), &window);
}
} // namespace
