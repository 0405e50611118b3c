// The main window and its two sections, kept the way a screen keeps them, against a picture
// painted afresh in full after every tick (support/PictureSteps.h): a knob moved by the host,
// bypass on and off, the master level, the theme, the XY pad, the meters moving and a size
// change must leave no stale pixels, and a window at rest must repaint nothing.
#include "gui/editor/PluginEditor.h"
#include "gui/tabs/EQSection.h"
#include "gui/tabs/LastParametersTab.h"
#include "support/PictureSteps.h"
#include "support/ProcessorHarness.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using PictureSteps::Step;

juce::RangedAudioParameter& parameter (ZUVBasePluginAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.apvts.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

void setMasterLevel (ZUVBasePluginAudioProcessor& processor, float level)
{
    PictureSteps::setNormalised (parameter (processor, Params::MainParamIDs::mainLevel), level);
    processor.mainLevelValue = level;
}

// Loud blocks through the chain: both meter strips rise, then fall back over the ticks after.
void playLoudBlocks (ProcessorHarness& harness)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.8f * std::sin (0.05f * (float) (i + 512 * block)));
        harness.process (buffer);
    }
}

// The changes every window here goes through: the section's own knob and switch moved by the
// host, and the master level with the end of its value flash.
std::vector<Step> sectionSteps (ZUVBasePluginAudioProcessor& processor, const juce::String& knobId,
                                const juce::String& switchId)
{
    auto& knob = parameter (processor, knobId);
    auto& onOff = parameter (processor, switchId);
    return {
        { "the host moves a knob", [&knob] { PictureSteps::setNormalised (knob, 0.2f); } },
        { "the host moves it back", [&knob] { PictureSteps::setNormalised (knob, 0.8f); } },
        { "a switch on", [&onOff] { PictureSteps::setNormalised (onOff, 1.0f); } },
        { "a switch off", [&onOff] { PictureSteps::setNormalised (onOff, 0.0f); } },
        { "the master level moves", [&processor] { setMasterLevel (processor, 0.4f); } },
        { "the value flash ends", [] { std::this_thread::sleep_for (std::chrono::milliseconds (400)); } },
        { "the master level back", [&processor] { setMasterLevel (processor, 1.0f); } },
        { "its value flash ends", [] { std::this_thread::sleep_for (std::chrono::milliseconds (400)); } },
    };
}

struct SectionCase
{
    const char* name;
    const char* knobId;   // a knob of the section
    const char* switchId; // a switch of the section
    int width, height;
    std::function<std::unique_ptr<juce::Component> (ZUVBasePluginAudioProcessor&)> make;
};
} // namespace

TEST (MainWindowPicture, EachSectionRepaintsWhatChangedOnly)
{
    const SectionCase cases[] {
        { "compressor and EQ strip", "midHighGain", "eqBypass", 953, 90,
          [] (ZUVBasePluginAudioProcessor& p) { return std::make_unique<EQSection> (p); } },
        // The start speed's caption is written by the tick, not by the knob's own value change.
        { "tape-stop and dropout panel", "tapeStop_startSpeed", "tapeStop_startSync", 167, 581,
          [] (ZUVBasePluginAudioProcessor& p) { return std::make_unique<LastParametersTab> (p); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness harness;
        auto& processor = *harness.processor;
        WidgetTestSupport::Root root;
        auto section = c.make (processor);
        root.addAndMakeVisible (*section);
        root.setSize (c.width, c.height);
        section->setBounds (root.getLocalBounds());
        PictureSteps::expectIdenticalPictures (root, sectionSteps (processor, c.knobId, c.switchId));
    }
}

// The window around the module columns: the pages in them are driven through the same changes
// by their own picture test, so here they stay out of the picture.
TEST (MainWindowPicture, WindowAroundThePagesRepaintsWhatChangedOnly)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    ZUVBasePluginAudioProcessorEditor editor (processor);
    editor.tabbedBar.setVisible (false);

    auto steps = sectionSteps (processor, EqIDs::paramHighGain, EqIDs::paramGlobalBypass);
    auto& startSpeed = parameter (processor, TapestopIDs::tapeStop_startSpeed);
    auto& bypass = parameter (processor, Params::MainParamIDs::mainBypass);
    const auto fade = FadeCounter::steps + 3;
    const auto setTheme = [&editor] (bool on)
    { editor.settingsPanel.darkThemeButton.setToggleState (on, juce::sendNotificationSync); };
    const std::vector<Step> windowSteps {
        { "the host moves a tape-stop time", [&startSpeed] { PictureSteps::setNormalised (startSpeed, 0.7f); } },
        { "the host moves the XY pad", [&processor] { PictureSteps::setNormalised (parameter (processor, "paramWidthLevel"), 0.2f); } },
        { "master bypass on", [&bypass] { PictureSteps::setNormalised (bypass, 1.0f); }, fade },
        { "master bypass off", [&bypass] { PictureSteps::setNormalised (bypass, 0.0f); }, fade },
        { "the other theme", [setTheme] { setTheme (true); } },
        { "the first theme back", [setTheme] { setTheme (false); } },
        { "the meters rise", [&harness] { playLoudBlocks (harness); } },
        { "the meters fall", [] {}, 60 },
        { "twice the size", [&processor] { processor.editorSize = 7.0f; } },
        { "the meters rise, larger", [&harness] { playLoudBlocks (harness); } },
        { "the meters fall, larger", [] {}, 60 },
        { "the design size", [&processor] { processor.editorSize = 3.0f; } },
    };
    steps.insert (steps.end(), windowSteps.begin(), windowSteps.end());
    PictureSteps::expectIdenticalPictures (editor, steps);
}
