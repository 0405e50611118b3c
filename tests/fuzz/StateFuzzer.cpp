// Saved-state bytes as a host hands them over, to the product's processor this target is built
// against (the main plug-in or a module product): restore them, play a block, save. Whatever the
// bytes, nothing crashes, every parameter and every saved value is a finite number, the audio is
// finite, and the save holds what plays.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/HostileStates.h"

#include <tuple>

namespace Fuzz
{
// The state a new instance saves, then one with every parameter and window setting moved, and
// states of one root property that is no finite number, which every later save once wrote again.
void writeSeeds (Rig& rig, const juce::File& folder)
{
    folder.getChildFile ("initial.state").replaceWithData (rig.initialState.getData(), rig.initialState.getSize());

    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const auto& [file, name, value] : { std::tuple { "x-nan.state", "x", nan },
                                             std::tuple { "x-inf.state", "x", inf },
                                             std::tuple { "name-nan.state", "presetName", nan } })
    {
        const auto bytes = HostileStates::onlyRootProperty (name, value);
        folder.getChildFile (file).replaceWithData (bytes.getData(), bytes.getSize());
    }

    auto& processor = rig.processor;
    moveEveryParameter (processor);
    processor.isShowingLightMode = true;
    processor.distUIState = false;
#if QUILLMOOR_MAIN_PLUGIN
    processor.editorSize = 5.0f;
    processor.showToolTips = false;
    processor.hasExtraProcessor = true;
    processor.setOrderFromMessageThread ({ DSP_Options::Noise, DSP_Options::Reverb, DSP_Options::Modulation,
                                           DSP_Options::ExtraEffects, DSP_Options::NoSelection });
#endif
    rig.runBlock();
    const auto moved = rig.save();
    folder.getChildFile ("moved.state").replaceWithData (moved.getData(), moved.getSize());
}

void feed (Rig& rig, const std::uint8_t* data, size_t size)
{
    // Hosts hand over at most what an int counts.
    rig.processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
}
} // namespace Fuzz
