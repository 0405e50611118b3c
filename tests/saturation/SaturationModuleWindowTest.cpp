// The saturation module's window: its two pages in the module form (every knob draws its own
// value: there is no master level) and its accent.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/SaturationPages.h"
#include "support/ProcessorHarness.h"
#include "support/ModuleWindowPictures.h"
#include "support/TwoPageWindow.h"

#include <gtest/gtest.h>

namespace
{
using Window = AudioPluginAudioProcessorEditor;

// The caller owns what createEditor returns, so the pointer deletes the window. Declare the rig
// before the window: locals go in reverse order, and the window has to go before its processor.
std::unique_ptr<Window> openWindow (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}
} // namespace

TEST (SaturationModuleWindow, OpensOnTheProcessorsPageAndThemeWithTheOrangeAccent)
{
    expectWindowOpensOnTheProcessorsPageAndTheme<SimpleTab_3, AdvancedTab_3> (juce::Colour (0xffff9c6c));
}

TEST (SaturationModuleWindow, EveryKnobDrawsItsOwnValueAtFullLevel)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    auto& simple = dynamic_cast<SimpleTab_3&> (*window->simpleTab);
    auto& advanced = dynamic_cast<AdvancedTab_3&> (*window->advancedTab);

    // Run once before and once after the changes, so a level that a timer or a paint altered on
    // the way would show.
    const auto expectFullLevel = [&] {
        EXPECT_EQ (simple.driveSliderLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.mainKnobLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.mixLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.toneLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.rangeLAF.masterLevel, 1.0f);
    };
    expectFullLevel();

    // Each value lies away from its default (12, 0, 1 and 20 Hz), so every step really moves a
    // knob.
    for (const auto& [id, value] : { std::pair { "distDrive", 24.0f }, std::pair { "paramTone", -12.0f },
                                     std::pair { "distMix", 0.3f }, std::pair { "lowFreqCutoff", 300.0f } })
    {
        rig.set (id, value);
        for (int i = 0; i < 3; ++i)
        {
            // The timers are called by hand, so the test does not wait for real time to pass; the
            // snapshot then makes the window paint what they changed.
            window->timerCallback();
            simple.timerCallback();
            advanced.timerCallback();
            window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        }
        window->simpleAdvancedButton.triggerClick();
    }
    expectFullLevel();
}

TEST (SaturationModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}
