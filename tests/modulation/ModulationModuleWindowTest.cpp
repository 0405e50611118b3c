// The modulation module's window: its two pages in the module form (no master level anywhere:
// the level knob, width, flux and the pads' curves draw their own values) and its accent.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/ModulationPages.h"
#include "support/ProcessorHarness.h"
#include "support/TwoPageWindow.h"
#include "support/MacroHandOver.h"
#include "support/ModuleWindowPictures.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace IDs = WobbleProcessorIDs;
using Window = AudioPluginAudioProcessorEditor;

std::unique_ptr<Window> openWindow (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}

// What the window's timer, the pages' timers and a repaint do, a few times over.
void tickAndPaint (Window& window)
{
    for (int i = 0; i < 3; ++i)
    {
        window.timerCallback();
        window.simpleTab->timerCallback();
        window.advancedTab->timerCallback();
        window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    }
}
} // namespace

TEST (ModulationModuleWindow, OpensOnTheProcessorsPageAndThemeWithTheRedAccent)
{
    expectWindowOpensOnTheProcessorsPageAndTheme<SimpleTab_2, AdvancedTab_2> (juce::Colour (0xfff3584c));
}

TEST (ModulationModuleWindow, EveryControlAndCurveDrawsItsOwnValueAtFullLevel)
{
    ProcessorHarness rig;
    rig.playHead.set (true);
    rig.set (IDs::stereo, 1.0f);
    auto window = openWindow (*rig.processor);
    auto& simple = dynamic_cast<SimpleTab_2&> (*window->simpleTab);
    auto& advanced = dynamic_cast<AdvancedTab_2&> (*window->advancedTab);

    const auto expectFullLevel = [&] {
        EXPECT_EQ (simple.levelSliderLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.widthLAF.masterLevel, 1.0f);
        EXPECT_EQ (advanced.fluxLAF.masterLevel, 1.0f);
        for (auto* pad : { &advanced.flutterPad, &advanced.wowPad, &advanced.wowSyncedPad, &advanced.flutterSyncedPad })
            for (auto& curve : pad->curves)
                EXPECT_EQ (curve->masterLevel, 1.0f);
    };
    expectFullLevel();

    // Nothing a user changes moves them, on either page.
    juce::AudioBuffer<float> buffer (2, 512);
    for (const auto& [id, value] : { std::pair { IDs::combinedLevels, 10.0f }, std::pair { IDs::width, 40.0f },
                                     std::pair { IDs::flux, 70.0f }, std::pair { IDs::choices, 3.0f } })
    {
        rig.set (id, value);
        rig.process (buffer);
        tickAndPaint (*window);
        window->simpleAdvancedButton.triggerClick();
        tickAndPaint (*window);
    }
    expectFullLevel();
}

TEST (ModulationModuleWindow, TheWidthReadoutShowsTheWidthItselfWhileDragged)
{
    ProcessorHarness rig;
    rig.set (IDs::stereo, 1.0f);
    rig.processor->distUIState = false;
    auto window = openWindow (*rig.processor);
    auto& page = dynamic_cast<AdvancedTab_2&> (*window->advancedTab);
    ASSERT_TRUE (page.widthSlider.isEnabled());

    rig.set (IDs::width, 37.9f);
    page.timerCallback();
    EXPECT_EQ (page.widthLabel.getText(), "WIDTH");

    const auto centre = page.widthSlider.getLocalBounds().getCentre().toFloat();
    page.widthSlider.mouseDown (WidgetTestSupport::mouseEvent (page.widthSlider, centre, centre));
    page.timerCallback();
    EXPECT_EQ (page.widthLabel.getText(), juce::String ((int) page.widthSlider.getValue()) + "%");
    EXPECT_EQ (page.widthLabel.getText(), "37%");

    page.widthSlider.mouseUp (WidgetTestSupport::mouseEvent (page.widthSlider, centre, centre));
    page.timerCallback();
    EXPECT_EQ (page.widthLabel.getText(), "WIDTH");
}

TEST (ModulationModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}

// The macro's requests from other threads reach the message thread at once, with the module's
// window open or not, as with the main window.
TEST (ModulationModuleWindow, TheMacrosRequestsFromOtherThreadsLandPromptlyWithOrWithoutIt)
{
    ProcessorHarness rig;
    auto& processor = *rig.processor;
    expectMacroRequestsFromOtherThreadsLandPromptly (processor.apvts, [&processor] {
        return std::unique_ptr<juce::Component> (openWindow (processor).release());
    });
}
