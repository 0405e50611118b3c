// libFuzzer's entry points, the same for every target: the target's own part is Fuzz::writeSeeds
// and Fuzz::feed.
#include "tests/fuzz/FuzzSupport.h"

namespace
{
// The framework and the rig last until the process ends: the framework's shutdown lists are gone
// by the time static objects are destroyed.
juce::ScopedJuceInitialiser_GUI* framework = nullptr;
Fuzz::Rig* rig = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    framework = new juce::ScopedJuceInitialiser_GUI();
    rig = new Fuzz::Rig();
    if (const auto folder = Fuzz::seedFolder(); folder != juce::File())
    {
        Fuzz::writeSeeds (*rig, folder);
        // Whatever writing them changed, the inputs start as the rig was built.
        rig->startInput();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    rig->startInput();
    Fuzz::feed (*rig, data, size);
    Fuzz::requireSafeAfterInput (*rig);
    return 0;
}
