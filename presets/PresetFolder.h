#pragma once

#include <juce_core/juce_core.h>

namespace Service
{
// A product's preset folder: where a preset name points, and which presets it holds.
// Preset names arrive from menus, saved states and other people's files, so a name is only ever
// turned into a file that lies inside the folder, and the walk over the folder is bounded. It
// knows nothing about any product's parameters: the main plug-in gives it its category folders,
// a module product gives it none and gets a flat folder.
class PresetFolder
{
public:
    struct Limits
    {
        int maxDepth = 8;              // folders below the root that are walked and resolved
        int maxPresets = 10000;        // names a listing returns at most
        int maxEntriesVisited = 100000; // directory entries a listing looks at, files and folders
    };

    // `categories` are the folder names whose presets are listed as category + "/" + name. With
    // none, and a depth of 0, the folder is flat.
    PresetFolder (juce::File root, juce::String extension, juce::StringArray categories, Limits limits);

    const juce::File& getRoot() const { return root; }
    const juce::String& getExtension() const { return extension; }

    // The file a preset name stands for: "category/name" is that category folder's file, a bare
    // name is a file in the root, and deeper names are paths below the root. An invalid File
    // when the name has a piece that is empty, "." or "..", holds a control character, a
    // backslash, or a character the platform forbids in file names, is absolute, is deeper than
    // the limits allow, or when the existing file (after following links) lies outside the root.
    // The file need not exist.
    juce::File resolve (const juce::String& presetName) const;

    // The file a save under this bare name writes: the root's own preset of that name. Invalid
    // for a name that resolve() would refuse or that names a sub-folder.
    juce::File fileForSaving (const juce::String& name) const;

    // Every preset below the root, depth first, each folder's entries in name order, so that
    // positions stay the same from one listing to the next. A file directly in the root is listed
    // by its name, a file whose folder is a category as category + "/" + name; others are
    // skipped. Links are followed only while they stay inside the root and never round a cycle.
    juce::StringArray listPresets() const;

    // The presets directly inside one category folder (or the root for an empty category), in
    // name order, as the names that resolve() takes.
    juce::StringArray listFolder (const juce::String& category) const;

    // True when the file, with every link followed, lies below the root.
    bool contains (const juce::File& file) const;

    // The preset name a file chosen in a save dialog stands for: its file name with a trailing
    // "." + extension taken off, and nothing else ("Warm.v2" names the preset "Warm.v2"). The
    // extension is matched as the listing matches it.
    static juce::String nameOfChosenFile (const juce::File& chosen, const juce::String& extension);

    // Whether a single piece of a preset name may be used as a file or folder name.
    static bool isUsableNamePiece (const juce::String& piece);

    // The preset folder of a product on this platform.
    static juce::File forProduct (const juce::String& productName);

    // Makes the folder and the given sub-folders where missing. Failures are ignored: a
    // read-only or blocked location must never keep the plug-in from loading.
    static void createFolders (const juce::File& root, const juce::StringArray& subFolders);

private:
    struct Walk;

    juce::File root;
    juce::String extension;
    juce::StringArray categories;
    Limits limits;
};
} // namespace Service
