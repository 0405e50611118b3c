// The reverb module's own preset folder, and a preset that brings back all eight settings.
#include "core/PluginProcessor.h"
#include "support/PresetFolderFixture.h"

#include <gtest/gtest.h>

namespace
{
// Saves the eight reverb settings to a preset on disk, returns the parameters to their defaults
// and loads the preset by name, then checks both the parameters and the reverb behind them. The
// fixture supplies the processor, the preset manager and the folder, which empty() clears and
// recreates.
class PresetStoreReverbModule : public PresetFolderFixture
{
protected:
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};
} // namespace

TEST_F (PresetStoreReverbModule, KeepsItsPresetsFlatInAFolderNamedAfterTheProduct)
{
    EXPECT_EQ (root, juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})).getChildFile ("ZUV/ZUV Quillmoor Reverb Module"));
    EXPECT_TRUE (root.isDirectory());
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";

    // Every value here differs from its parameter's default, so a setting that the preset drops
    // fails the checks after the reset below.
    const std::pair<const char*, float> settings[] { { "timeBypass", 1 },     { "reverbChoices", 2 },   { "reverbMixParam", 71 },
                                                     { "decayParam", 12 },    { "stereoWidth", 40 },    { "reverbDuck", 33.3f },
                                                     { "reverbLowCut", 250 }, { "reverbHighCut", 4000 } };
    for (const auto& [id, v] : settings)
        harness->set (id, v);
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Wide Hall.preset")));

    // Without this reset the values set above would still be in place, and the checks would pass
    // even if loading did nothing.
    for (auto* parameter : processor().getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    ASSERT_TRUE (manager().loadPreset ("Wide Hall"));
    for (const auto& [id, v] : settings)
        EXPECT_NEAR (processor().apvts.getRawParameterValue (id)->load(), v, 0.01f) << id;
    EXPECT_TRUE (processor().effect.bypassed.load());
    EXPECT_EQ (processor().effect.hybridReverb.targetType.load(), 2);
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray ("Wide Hall"));
}
