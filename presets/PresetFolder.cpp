/*
 * Turns preset names into files below one root folder, and the files found there back into names.
 * A name goes through splitting at "/", a check of every piece, joining and finally contains(),
 * which compares real locations after links are resolved. Listings share one Walk, which reads a
 * folder, sorts its entries and carries the counters for the whole listing. File system errors
 * come back as error codes and end as an invalid File, a skipped entry or a shorter list. The
 * order in resolve() matters: child() joins text blindly, so the pieces must have passed
 * isUsableNamePiece() first.
 */
#include "presets/PresetFolder.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Service
{
namespace
{
    namespace fs = std::filesystem;

    // Windows gets the wide form because a narrow string would be read there in the system's code
    // page; elsewhere the path is the UTF-8 bytes themselves.
    fs::path toPath (const juce::File& file)
    {
#if JUCE_WINDOWS
        return fs::path (file.getFullPathName().toWideCharPointer());
#else
        return fs::path (file.getFullPathName().toStdString());
#endif
    }

    // Names on disk are bytes on some systems; one that is not UTF-8 cannot be shown or typed
    // back, so it reads as no name at all.
    juce::String toString (const fs::path& path)
    {
#if JUCE_WINDOWS
        return juce::String (path.wstring().c_str());
#else
        const auto& native = path.native();
        if (! juce::CharPointer_UTF8::isValidString (native.c_str(), (int) native.size()))
            return {};
        return juce::String::fromUTF8 (native.c_str(), (int) native.size());
#endif
    }

    // The path with every link and relative piece resolved as far as it exists; invalid when the
    // system cannot tell.
    juce::File resolvedFile (const juce::File& file)
    {
        std::error_code error;
        const auto resolved = fs::weakly_canonical (toPath (file), error);
        if (error || resolved.empty())
            return {};
        // A resolved path that is not UTF-8 becomes an empty string and so an invalid File, the
        // same answer as an error.
        return juce::File (toString (resolved));
    }

    // Joins without letting the piece be read as a path of its own ("~name" is a home folder to
    // juce::File::getChildFile); the pieces are checked beforehand.
    juce::File child (const juce::File& folder, const juce::String& piece)
    {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + piece);
    }

    // Keeps empty pieces, so "/a", "a//b" and "a/" each yield one and are refused by the piece
    // check; that is also how an absolute name is turned down. The result holds at least one
    // piece, even for an empty name, so resolve() can index the last one.
    juce::StringArray splitName (const juce::String& name)
    {
        juce::StringArray pieces;
        int start = 0;
        for (;;)
        {
            const auto slash = name.indexOfChar (start, '/');
            if (slash < 0)
            {
                pieces.add (name.substring (start));
                return pieces;
            }
            pieces.add (name.substring (start, slash));
            start = slash + 1;
        }
    }

    bool hasExtension (const juce::String& fileName, const juce::String& extension)
    {
        // Case is ignored where the platform's file names ignore it: there "Warm.PRESET" counts
        // for the extension "preset".
        return fileName.matchesWildcard ("*." + extension, ! juce::File::areFileNamesCaseSensitive());
    }

    bool lessByName (const juce::String& a, const juce::String& b)
    {
        // Natural order puts "Pad 2" before "Pad 10" but ignores case, so "pad" and "Pad" tie. The
        // plain comparison settles such ties; otherwise their order would depend on how the
        // directory happened to be read.
        const auto natural = a.compareNatural (b);
        return natural != 0 ? natural < 0 : a.compare (b) < 0;
    }
} // namespace

// The state of a single listing. It is made anew for each one, so both limits count across all
// folders of that listing, not per folder. It refers to the PresetFolder and must not outlive it.
struct PresetFolder::Walk
{
    struct Entry
    {
        juce::String name;
        fs::path path;
        bool isFolder = false;
        bool isLink = false;
    };

    const PresetFolder& folder;
    juce::File canonicalRoot;
    juce::StringArray result;
    int entriesVisited = 0;
    // Set by read() when too many entries were visited and by add() when the list is full; the
    // loops check it to end early.
    bool stopped = false;

    bool isPresetFile (const juce::String& fileName) const { return hasExtension (fileName, folder.extension); }

    std::vector<Entry> read (const fs::path& directory)
    {
        std::vector<Entry> entries;
        std::error_code error;
        fs::directory_iterator it (directory, fs::directory_options::skip_permission_denied, error);
        for (const fs::directory_iterator end; ! error && it != end; it.increment (error))
        {
            // Counted before any filtering, so unrelated files use up the limit too. With a limit
            // of 100000 the 100001st entry ends the reading.
            if (++entriesVisited > folder.limits.maxEntriesVisited)
            {
                stopped = true;
                break;
            }

            std::error_code statusError;
            // The link itself is examined first, then its target. A link whose target is gone is
            // neither a folder nor a regular file and drops out. The separate error variable lets
            // one unreadable entry be skipped without ending the loop.
            const auto linkStatus = it->symlink_status (statusError);
            if (statusError)
                continue;
            const bool isLink = fs::is_symlink (linkStatus);
            const auto status = isLink ? it->status (statusError) : linkStatus;
            if (statusError || ! (fs::is_directory (status) || fs::is_regular_file (status)))
                continue;

            auto name = toString (it->path().filename());
            if (name.isNotEmpty())
                entries.push_back ({ std::move (name), it->path(), fs::is_directory (status), isLink });
        }

        std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return lessByName (a.name, b.name); });
        return entries;
    }

    void add (const juce::String& presetName)
    {
        result.add (presetName);
        // Checked after adding, so with a limit of 10000 the 10000th name is still kept.
        if (result.size() >= folder.limits.maxPresets)
            stopped = true;
    }

    // `where` is the folder as walked (its name decides the category), `canonical` the same
    // folder with links resolved, `ancestors` the resolved folders above it on this path.
    void walk (const fs::path& where, const juce::File& canonical, int depth, juce::Array<juce::File>& ancestors)
    {
        const auto folderName = depth == 0 ? juce::String() : toString (where.filename());
        const bool isCategory = depth > 0 && folder.categories.contains (folderName);

        for (const auto& entry : read (where))
        {
            // Also seen before the first entry: when read() hit the visit limit, this folder adds
            // nothing, since which entries it had reached depends on the directory's own order.
            if (stopped)
                return;

            if (! entry.isFolder)
            {
                if (! isPresetFile (entry.name) || (depth > 0 && ! isCategory))
                    continue;
                const auto stem = entry.name.upToLastOccurrenceOf (".", false, false);
                if (! isUsableNamePiece (stem))
                    continue;
                // Only a link needs this check; a plain file lies in a folder that was already
                // checked when the walk entered it.
                if (entry.isLink && ! folder.contains (juce::File (toString (entry.path))))
                    continue;
                add (depth == 0 ? stem : folderName + "/" + stem);
                continue;
            }

            // With a maximum of 8, folders eight levels down are still read but theirs are not
            // entered; with 0 only the root is read.
            if (depth >= folder.limits.maxDepth)
                continue;

            // A real sub-folder resolves to itself below its parent; only a link needs a look at
            // where it leads, and it is followed only inside the root and never back up the path.
            auto resolved = canonical.getChildFile (entry.name);
            if (entry.isLink)
            {
                resolved = resolvedFile (juce::File (toString (entry.path)));
                // The current folder is compared separately because it joins the ancestors only
                // below. A link to the root is refused too, as the root is no child of itself.
                if (resolved == juce::File() || ! resolved.isAChildOf (canonicalRoot) || resolved == canonical
                    || ancestors.contains (resolved))
                    continue;
            }

            // Holds just the path down to here, not every folder seen, so add and remove must stay
            // paired; a leftover entry would make links in sibling folders look like cycles.
            ancestors.add (canonical);
            walk (entry.path, resolved, depth + 1, ancestors);
            ancestors.removeLast();
        }
    }
};

PresetFolder::PresetFolder (juce::File rootFolder, juce::String fileExtension, juce::StringArray categoryNames,
                            Limits walkLimits)
    : root (std::move (rootFolder)),
      extension (std::move (fileExtension)),
      categories (std::move (categoryNames)),
      limits (walkLimits)
{
}

juce::String PresetFolder::nameOfChosenFile (const juce::File& chosen, const juce::String& extension)
{
    const auto fileName = chosen.getFileName();
    // Cut by length because the ending may differ in case: "Warm.preset" loses 6 + 1 characters.
    // The result is not checked here; fileForSaving() does that.
    return hasExtension (fileName, extension) ? fileName.dropLastCharacters (extension.length() + 1) : fileName;
}

bool PresetFolder::isUsableNamePiece (const juce::String& piece)
{
    if (piece.isEmpty() || piece == "." || piece == "..")
        return false;

#if JUCE_WINDOWS
    constexpr const char* forbidden = "\\/<>:\"|?*";
#else
    // A backslash separates on the other platforms; a preset shared between them must mean the
    // same file on both.
    constexpr const char* forbidden = "\\/";
#endif

    for (auto p = piece.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // The test for c < 0x80 must come before strchr, which narrows its argument to a char:
        // U+015C would become 0x5C, a backslash, and a valid letter would be refused.
        if (c < 0x20 || c == 0x7f || (c < 0x80 && std::strchr (forbidden, (int) c) != nullptr))
            return false;
    }
    return true;
}

bool PresetFolder::contains (const juce::File& file) const
{
    // The root is resolved as well, since it may itself be reached through a link and would then
    // never match a resolved file. The root itself does not count as contained.
    const auto resolvedRoot = resolvedFile (root);
    const auto resolved = resolvedFile (file);
    return resolvedRoot != juce::File() && resolved != juce::File() && resolved.isAChildOf (resolvedRoot);
}

juce::File PresetFolder::resolve (const juce::String& presetName) const
{
    const auto pieces = splitName (presetName);
    // One piece more than the depth, for the file name: a depth of 8 allows nine pieces, a depth
    // of 0 only a bare name.
    if (pieces.size() > limits.maxDepth + 1)
        return {};

    for (const auto& piece : pieces)
        if (! isUsableNamePiece (piece))
            return {};

    auto file = root;
    for (int i = 0; i < pieces.size() - 1; ++i)
        file = child (file, pieces[i]);
    // The extension is always appended, so "Tape/Warm.v2" becomes "Warm.v2.preset" in "Tape" when
    // the extension is "preset".
    file = child (file, pieces[pieces.size() - 1] + "." + extension);

    return contains (file) ? file : juce::File();
}

juce::File PresetFolder::fileForSaving (const juce::String& name) const
{
    // Refuses "/" before resolve() could accept it as a folder separator, which keeps saves
    // directly in the root.
    if (! isUsableNamePiece (name))
        return {};
    return resolve (name);
}

juce::StringArray PresetFolder::listPresets() const
{
    Walk walk { *this, resolvedFile (root), {} };
    // A missing root can still resolve to a path, so its existence is tested separately.
    if (walk.canonicalRoot == juce::File() || ! walk.canonicalRoot.isDirectory())
        return {};

    juce::Array<juce::File> ancestors;
    // The walk starts with the root as given, whose path supplies the names, next to its resolved
    // form, which the link checks use.
    walk.walk (toPath (root), walk.canonicalRoot, 0, ancestors);
    return walk.result;
}

juce::StringArray PresetFolder::listFolder (const juce::String& category) const
{
    if (category.isNotEmpty() && ! isUsableNamePiece (category))
        return {};

    const auto folder = category.isEmpty() ? root : child (root, category);
    Walk walk { *this, resolvedFile (root), {} };
    // The category folder may be a link and must lead inside the root. The root is exempt because
    // contains() is false for it.
    if (walk.canonicalRoot == juce::File() || (category.isNotEmpty() && ! contains (folder)))
        return {};

    for (const auto& entry : walk.read (toPath (folder)))
    {
        if (entry.isFolder || ! walk.isPresetFile (entry.name))
            continue;
        const auto stem = entry.name.upToLastOccurrenceOf (".", false, false);
        if (! isUsableNamePiece (stem) || (entry.isLink && ! contains (juce::File (toString (entry.path)))))
            continue;
        walk.add (category.isEmpty() ? stem : category + "/" + stem);
        if (walk.stopped)
            break;
    }
    return walk.result;
}

juce::File PresetFolder::forProduct (const juce::String& productName)
{
#if JUCE_MAC
    const auto base = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("Library")
                          .getChildFile ("Application Support");
#elif JUCE_WINDOWS
    const auto base = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
#else
    // A relative XDG_DATA_HOME is invalid and must be ignored, or a host's working folder
    // would decide where presets are written.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    // An unset variable reads as empty, which is not absolute, so it takes the home folder default
    // as well.
    const auto base = juce::File::isAbsolutePath (xdg)
                          ? juce::File (xdg)
                          : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
#endif
    return base.getChildFile ("ZUV").getChildFile (productName);
}

void PresetFolder::createFolders (const juce::File& rootFolder, const juce::StringArray& subFolders)
{
    if (rootFolder.getFullPathName().isEmpty() || ! rootFolder.exists())
        (void) rootFolder.createDirectory();

    for (const auto& name : subFolders)
    {
        const auto folder = rootFolder.getChildFile (name);
        // Anything already at that path, even a plain file, counts as existing and is left alone.
        if (! folder.exists())
            (void) folder.createDirectory();
    }
}
} // namespace Service
