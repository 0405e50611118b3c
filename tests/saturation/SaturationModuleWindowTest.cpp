// The saturation module's window: its two pages in the module form (every knob draws its own
// value: there is no master level) and its accent.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/SaturationPages.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using Window = AudioPluginAudioProcessorEditor;

std::unique_ptr<Window> openWindow (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}
} // namespace

TEST (SaturationModuleWindow, OpensOnTheProcessorsPageAndThemeWithTheOrangeAccent)
{
    for (const bool simple : { true, false })
        for (const bool dark : { false, true })
        {
            SCOPED_TRACE (juce::String (simple ? "simple " : "advanced ") + (dark ? "dark" : "light"));
            ProcessorHarness rig;
            rig.processor->distUIState = simple;
            rig.processor->isShowingLightMode = dark;
            auto window = openWindow (*rig.processor);
            ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";

            EXPECT_NE (dynamic_cast<SimpleTab_3*> (window->simpleTab.get()), nullptr);
            EXPECT_NE (dynamic_cast<AdvancedTab_3*> (window->advancedTab.get()), nullptr);
            EXPECT_EQ (window->simpleTab->isVisible(), simple);
            EXPECT_EQ (window->advancedTab->isVisible(), ! simple);
            EXPECT_EQ (window->simpleTab->darkUI, dark);
            EXPECT_EQ (window->advancedTab->darkUI, dark);

            auto* look = dynamic_cast<LightDarkButtonLAF*> (&window->darkModeButton.getLookAndFeel());
            ASSERT_NE (look, nullptr);
            EXPECT_EQ (look->thumbColour, juce::Colour (0xffff9c6c));
        }
}

TEST (SaturationModuleWindow, EveryKnobDrawsItsOwnValueAtFullLevel)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    auto& simple = dynamic_cast<SimpleTab_3&> (*window->simpleTab);
    auto& advanced = dynamic_cast<AdvancedTab_3&> (*window->advancedTab);

    const auto expectFullLevel = [&] {
        EXPECT_EQ (simple.driveSliderLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.mainKnobLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.mixLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.toneLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.rangeLAF.masterLevel, 1.0f);
    };
    expectFullLevel();

    for (const auto& [id, value] : { std::pair { "distDrive", 24.0f }, std::pair { "paramTone", -12.0f },
                                     std::pair { "distMix", 0.3f }, std::pair { "lowFreqCutoff", 300.0f } })
    {
        rig.set (id, value);
        for (int i = 0; i < 3; ++i)
        {
            window->timerCallback();
            simple.timerCallback();
            advanced.timerCallback();
            window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        }
        window->simpleAdvancedButton.triggerClick();
    }
    expectFullLevel();
}
