#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Plain storage: it is written before the program's other static objects are built.
char ownHome[64] {};

// Processors create their preset folders when they are built, in a place found when the library
// loads. So before anything else runs, a test program started by hand (not by ctest, which hands
// it a home in the build tree) gets a home of its own instead of the user's.
__attribute__ ((constructor (101))) void useOwnHome()
{
    const auto* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && std::strstr (dataHome, "test-home") != nullptr)
        return;

    std::strcpy (ownHome, "/tmp/quillmoor-test-home-XXXXXX");
    if (mkdtemp (ownHome) == nullptr)
    {
        ownHome[0] = 0;
        return;
    }
    setenv ("HOME", ownHome, 1);
    setenv ("XDG_DATA_HOME", (std::string (ownHome) + "/share").c_str(), 1);
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    if (ownHome[0] != 0)
        juce::File (ownHome).deleteRecursively();
    return result;
}
