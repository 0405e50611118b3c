// The saturation module's drive, tone, output and mix move continuously, and the values that
// saved states and preset files hold (made when they moved in 0.01 steps) still load as saved.
#include "core/PluginProcessor.h"
#include "support/PresetFolderFixture.h"

#include <gtest/gtest.h>

namespace
{
class PresetStoreSaturationModule : public PresetFolderFixture
{
protected:
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }

    float value (const juce::String& id) { return processor().apvts.getRawParameterValue (id)->load(); }
};

struct Knob
{
    const char* id;
    float start, end;
    float onStep;  // as a 0.01 step left it
    float between; // only a continuous range keeps it
};

const Knob knobs[] {
    { "distDrive", 0.0f, 24.0f, 12.34f, 12.3456f },
    { "paramTone", -12.0f, 12.0f, -3.21f, -3.2109f },
    { "paramDistOutput", -24.0f, 24.0f, 5.67f, 5.6789f },
    { "distMix", 0.0f, 1.0f, 0.55f, 0.5555f },
};

// The processor's own tree with the given values, as a saved state or a preset file holds it.
juce::ValueTree stateWith (ZUVBasePluginAudioProcessor& processor, float Knob::*pick)
{
    auto tree = processor.apvts.copyState();
    for (const auto& k : knobs)
        tree.getChildWithProperty ("id", k.id).setProperty ("value", k.*pick, nullptr);
    return tree;
}
} // namespace

TEST_F (PresetStoreSaturationModule, DriveToneOutputAndMixAreContinuousAndSavedValuesLoadAsSaved)
{
    auto& p = processor();
    for (const auto& k : knobs)
    {
        SCOPED_TRACE (k.id);
        const auto& range = p.apvts.getParameterRange (k.id);
        EXPECT_EQ (range.start, k.start);
        EXPECT_EQ (range.end, k.end);
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_EQ (range.skew, 1.0f);
    }

    for (auto pick : { &Knob::onStep, &Knob::between })
    {
        // A host's saved state.
        juce::MemoryBlock state;
        {
            juce::MemoryOutputStream stream (state, false);
            stateWith (p, pick).writeToStream (stream);
        }
        p.setStateInformation (state.getData(), (int) state.getSize());
        for (const auto& k : knobs)
            EXPECT_NEAR (value (k.id), k.*pick, 1.0e-5f) << k.id << " from a state";

        // A preset file: the defaults first, so the load has everything to change.
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        ASSERT_TRUE (root.getChildFile ("Values.preset").replaceWithText (stateWith (p, pick).toXmlString()));
        ASSERT_TRUE (manager().loadPreset ("Values"));
        for (const auto& k : knobs)
            EXPECT_NEAR (value (k.id), k.*pick, 1.0e-5f) << k.id << " from a preset file";
    }
}
