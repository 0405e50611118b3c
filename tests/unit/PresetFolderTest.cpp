#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Points XDG_DATA_HOME somewhere for one test and puts it back afterwards.
struct ScopedDataHome
{
    explicit ScopedDataHome (const juce::String& value)
        : previous (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
    {
        setenv ("XDG_DATA_HOME", value.toRawUTF8(), 1);
    }
    ~ScopedDataHome() { setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1); }
    juce::String previous;
};

const char* const categories[] { "Vinyl", "Tape", "Radio", "Weather", "Mood", "Instrument", "Degraded" };
} // namespace

TEST (PresetFolder, FollowsXdgDataHomeAndIgnoresARelativeOne)
{
    const auto temp = juce::File::createTempFile ("xdg");
    {
        ScopedDataHome home (temp.getFullPathName());
        EXPECT_EQ (Service::PresetManager::folderForProduct ("ZUV Quillmoor"),
                   temp.getChildFile ("ZUV").getChildFile ("ZUV Quillmoor"));
    }
    {
        ScopedDataHome home ("relative/share");
        const auto folder = Service::PresetManager::folderForProduct ("ZUV Quillmoor");
        EXPECT_EQ (folder, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                               .getChildFile (".local/share/ZUV/ZUV Quillmoor"));
    }
}

TEST (PresetFolder, CategoryFoldersAreCreatedOnceAndABlockedPlaceIsSurvived)
{
    const auto root = juce::File::createTempFile ("presets").getChildFile ("ZUV").getChildFile ("ZUV Quillmoor");
    Service::PresetManager::createFolders (root);
    EXPECT_TRUE (root.isDirectory());
    for (const auto* name : categories)
        EXPECT_TRUE (root.getChildFile (name).isDirectory()) << name;

    // Creating them again with everything in place changes nothing.
    const auto marker = root.getChildFile ("Mood").getChildFile ("kept.preset");
    ASSERT_TRUE (marker.replaceWithText ("<x/>"));
    Service::PresetManager::createFolders (root);
    EXPECT_TRUE (marker.existsAsFile());

    // A file where the folder should be: nothing is created, nothing is thrown.
    root.deleteRecursively();
    ASSERT_TRUE (root.replaceWithText ("not a folder"));
    Service::PresetManager::createFolders (root);
    EXPECT_TRUE (root.existsAsFile());
    root.getParentDirectory().getParentDirectory().deleteRecursively();
}

TEST (PresetFolder, EveryInstanceHasItsFoldersInTheDataHome)
{
    // The tests run with a home of their own (in the build tree under ctest, else a temporary
    // one), read when the library loaded: never the user's.
    const auto root = Service::PresetManager::defaultDirectory;
    ASSERT_TRUE (root.getFullPathName().contains ("test-home")) << root.getFullPathName();
    ZUVBasePluginAudioProcessor processor;
    for (const auto* name : categories)
        EXPECT_TRUE (root.getChildFile (name).isDirectory()) << name;
}
