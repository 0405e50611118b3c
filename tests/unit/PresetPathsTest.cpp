/*
 * Tests how PresetFolder maps preset names to files and back, on real folders and links on disk.
 * Each test builds a tree under a TempFolder, points a PresetFolder at it and compares names
 * relative to the root. Names carry no extension and use "/" between folders; a default juce::File
 * means the name was refused. Resolving and listing have to agree on links, depth and categories,
 * while saving accepts a narrower set of names.
 */
#include "presets/PresetFolder.h"

#include <gtest/gtest.h>

namespace
{
// A folder of its own under the system's temporary folder, gone afterwards. Tests run in
// parallel processes, so the name must be unique, not merely unused at the time of asking.
struct TempFolder
{
    TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quillmoor-paths-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }
    // deleteRecursively does not follow symbolic links by default, so the links and cycles the
    // tests make are removed themselves and their targets are not walked through them.
    ~TempFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

// Case matters: a folder named "vinyl" is not the category "Vinyl".
const juce::StringArray categories { "Vinyl", "Tape", "Radio", "Weather", "Mood", "Instrument", "Degraded" };

// Missing parent folders are made on the way, so "Vinyl/Sub/C.preset" needs no preparation. The
// contents matter little here, as these tests look at names and do not load the files.
juce::File touch (const juce::File& root, const juce::String& relativePath)
{
    const auto file = root.getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<parameters/>");
    return file;
}

// Turns both outcomes into text so that one table column can hold either. A file outside the root
// would come out as a path starting with "..", which matches no expected value.
juce::String relativeOrRefused (const juce::File& file, const juce::File& root)
{
    return file == juce::File() ? juce::String ("refused") : file.getRelativePathFrom (root);
}
} // namespace

TEST (PresetPaths, NamesResolveInsideTheFolderOrNotAtAll)
{
    TempFolder temp;
    // The root lies one level below the temporary folder, so a name such as "../N" has a real
    // place to escape to.
    const auto root = temp.folder.getChildFile ("ZUV Quillmoor");
    root.createDirectory();
    const Service::PresetFolder folder (root, "preset", categories, {});

    // None of these files exists, so the accepted rows show that resolve needs no file in place.
    // The extension is appended and never swapped in: "My Preset v1.2" keeps its ".2". Eight
    // folders above the name are the most that pass; the last row has nine. Backslashes are
    // refused on every platform, as are control characters.
    const struct { const char* name; const char* expected; } cases[] {
        { "Vinyl/N", "Vinyl/N.preset" },
        { "N", "N.preset" },
        { "a/b/N", "a/b/N.preset" },
        { "My Preset v1.2", "My Preset v1.2.preset" },
        { "~N", "~N.preset" }, // a home-folder prefix only at the start of a whole path
        { "Vinyl/~", "Vinyl/~.preset" },
        { "1/2/3/4/5/6/7/8/N", "1/2/3/4/5/6/7/8/N.preset" },
        { "", "refused" },
        { "..", "refused" },
        { ".", "refused" },
        { "../N", "refused" },
        { "../../../../etc/passwd", "refused" },
        { "Vinyl/../../N", "refused" },
        { "Vinyl/..", "refused" },
        { "./N", "refused" },
        { "Vinyl/./N", "refused" },
        { "Vinyl//N", "refused" },
        { "Vinyl/", "refused" },
        { "/N", "refused" },
        { "/tmp/N", "refused" },
        { "..\\N", "refused" },
        { "Vinyl\\..\\..\\N", "refused" },
        { "C:\\Windows\\N", "refused" },
        { "\\\\server\\share\\N", "refused" },
        { "N\n", "refused" },
        { "N\tM", "refused" },
        { "N\x7f", "refused" },
        { "\x1b[2J", "refused" },
        { "1/2/3/4/5/6/7/8/9/N", "refused" }, // deeper than any listing goes
    };
    for (const auto& c : cases)
        EXPECT_EQ (relativeOrRefused (folder.resolve (c.name), root), juce::String (c.expected)) << c.name;
}

TEST (PresetPaths, LinksLeadingOutOfTheFolderAreRefused)
{
    TempFolder temp;
    const auto root = temp.folder.getChildFile ("root");
    const auto outside = temp.folder.getChildFile ("outside");
    touch (outside, "secret.preset");
    touch (root, "Tape/real.preset");
    root.getChildFile ("Vinyl").createDirectory();
    // createSymbolicLink is called on the target and takes the link to create as its argument.
    // This one is a link to a file, the next a link to a folder outside, and the third stays
    // inside the root.
    ASSERT_TRUE (outside.getChildFile ("secret.preset").createSymbolicLink (root.getChildFile ("Vinyl/out.preset"), true));
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Mood"), true));
    ASSERT_TRUE (root.getChildFile ("Tape").createSymbolicLink (root.getChildFile ("Radio"), true));

    const Service::PresetFolder folder (root, "preset", categories, {});
    EXPECT_EQ (folder.resolve ("Vinyl/out"), juce::File());
    EXPECT_EQ (folder.resolve ("Mood/secret"), juce::File());
    // A link that stays inside is allowed, and the result keeps the path through the link rather
    // than that of its target. The same preset is therefore listed twice below, once under each
    // folder.
    EXPECT_EQ (folder.resolve ("Radio/real"), root.getChildFile ("Radio/real.preset"));

    // What cannot be loaded is not listed either.
    EXPECT_EQ (folder.listPresets(), (juce::StringArray { "Radio/real", "Tape/real" }));
}

// Listed names keep just the nearest category folder, whatever lies above it:
// "Tape/Mood/deeper.preset" becomes "Mood/deeper". The order still follows the folders on disk,
// which is why "Vinyl/deep", found under Other, comes before it. Sorting ignores case and compares
// numbers by value, so A2, a9 and a10 come in that order.
TEST (PresetPaths, ListingTable)
{
    const struct
    {
        const char* description;
        juce::StringArray files;
        juce::StringArray expected;
    } cases[] {
        { "empty folder", {}, {} },
        { "user and category presets",
          { "U.preset", "Vinyl/A.preset", "Tape/B.preset" },
          { "Tape/B", "U", "Vinyl/A" } },
        { "each folder in name order, numbers by value",
          { "b.preset", "a10.preset", "a9.preset", "A2.preset", "Vinyl/z.preset", "Vinyl/y.preset" },
          { "A2", "a9", "a10", "b", "Vinyl/y", "Vinyl/z" } },
        { "other folders, lower-case categories and other extensions are no presets",
          { "Other/x.preset", "vinyl/x.preset", "Vinyl/x.txt", "Vinyl/x.preset.bak", "notes.txt" },
          {} },
        { "a category folder at any depth counts by its own name",
          { "Other/Vinyl/deep.preset", "Tape/Mood/deeper.preset" },
          { "Vinyl/deep", "Mood/deeper" } },
        { "a file named only by the extension has no name",
          { ".preset", "Vinyl/.preset" },
          {} },
        { "a folder named like a preset is no preset",
          { "Folder.preset/inside.txt" },
          {} },
    };

    for (const auto& c : cases)
    {
        // A new folder for each case, so files of an earlier row cannot turn up in a later
        // listing.
        TempFolder temp;
        for (const auto& file : c.files)
            touch (temp.folder, file);
        const Service::PresetFolder folder (temp.folder, "preset", categories, {});
        EXPECT_EQ (folder.listPresets(), c.expected) << c.description;
    }
}

TEST (PresetPaths, ListingFollowsNoLinkCycleAndStaysWithinItsBounds)
{
    TempFolder temp;
    const auto& root = temp.folder;
    touch (root, "Vinyl/a.preset");
    // Two kinds of cycle: a link back up to the root, and one from a folder to itself.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("Vinyl/loop"), true));
    ASSERT_TRUE (root.getChildFile ("Vinyl").createSymbolicLink (root.getChildFile ("Vinyl/self"), true));

    // A chain of twelve folders with a category folder at the bottom.
    juce::String deep;
    // The path ends in a slash, so the category folder can be appended directly. It is the
    // thirteenth folder down, beyond what the default limits reach.
    for (int i = 0; i < 12; ++i)
        deep << "d" << i << "/";
    touch (root, deep + "Vinyl/bottom.preset");

    const Service::PresetFolder folder (root, "preset", categories, {});
    const auto listed = folder.listPresets();
    EXPECT_FALSE (listed.contains ("Vinyl/bottom"));
    // The loop back to the root is followed once at most, never round and round.
    EXPECT_LE (listed.size(), 2);
    EXPECT_TRUE (listed.contains ("Vinyl/a"));

    for (int i = 0; i < 10; ++i)
        touch (root, "many" + juce::String (i) + ".preset");
    Service::PresetFolder::Limits few;
    few.maxPresets = 4;
    // At least eleven presets exist by now, so exactly four shows the cap at work.
    EXPECT_EQ (Service::PresetFolder (root, "preset", categories, few).listPresets().size(), 4);

    // Resetting first matters: otherwise the cap of four presets would still apply and blur what
    // the next limit does.
    few = {};
    few.maxEntriesVisited = 3;
    // Folders and links may use up visits too, so three entries can yield fewer than three
    // presets. The count is an upper bound for that reason.
    EXPECT_LE (Service::PresetFolder (root, "preset", categories, few).listPresets().size(), 3);
}

TEST (PresetPaths, AFlatFolderHasNoCategoriesOrPaths)
{
    TempFolder temp;
    touch (temp.folder, "Top.preset");
    touch (temp.folder, "Vinyl/Inside.preset");
    Service::PresetFolder::Limits flat;
    // Depth 0 keeps to the folder itself. "Vinyl/Inside" is then refused although its file exists.
    flat.maxDepth = 0;
    const Service::PresetFolder folder (temp.folder, "preset", {}, flat);

    EXPECT_EQ (folder.listPresets(), juce::StringArray { "Top" });
    EXPECT_EQ (folder.resolve ("Top"), temp.folder.getChildFile ("Top.preset"));
    EXPECT_EQ (folder.resolve ("Vinyl/Inside"), juce::File());
}

TEST (PresetPaths, OneFolderAtATimeForTheMenu)
{
    TempFolder temp;
    // Created in reverse order, so that sorted results cannot come from the order of creation.
    for (const auto* file : { "U2.preset", "U1.preset", "Vinyl/B.preset", "Vinyl/A.preset", "Vinyl/Sub/C.preset" })
        touch (temp.folder, file);
    const Service::PresetFolder folder (temp.folder, "preset", categories, {});

    // An empty name means the root. The results carry their folder, as in "Vinyl/A", in the form
    // resolve takes, and Sub is not entered.
    EXPECT_EQ (folder.listFolder ({}), (juce::StringArray { "U1", "U2" }));
    EXPECT_EQ (folder.listFolder ("Vinyl"), (juce::StringArray { "Vinyl/A", "Vinyl/B" }));
    // A category folder that does not exist and a name that climbs out both give an empty list,
    // not an error.
    EXPECT_EQ (folder.listFolder ("Tape"), juce::StringArray());
    EXPECT_EQ (folder.listFolder (".."), juce::StringArray());
}

// Saving is stricter than resolving: "Vinyl/N" resolves for loading but is refused here.
TEST (PresetPaths, SavesGoIntoTheFolderItself)
{
    TempFolder temp;
    const Service::PresetFolder folder (temp.folder, "preset", categories, {});
    const struct { const char* name; const char* expected; } cases[] {
        { "N", "N.preset" },
        { "a.b", "a.b.preset" },
        { "", "refused" },
        { "Vinyl/N", "refused" },
        { "..", "refused" },
        { "N\\M", "refused" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (relativeOrRefused (folder.fileForSaving (c.name), temp.folder), juce::String (c.expected)) << c.name;
}
