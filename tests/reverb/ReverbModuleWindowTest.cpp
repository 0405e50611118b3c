// The reverb module's window: the shared module frame with both reverb pages and the module's
// blue; the frame's own behaviour is tested with the noise module.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/ReverbPages.h"
#include "support/ModuleWindowPictures.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using Window = AudioPluginAudioProcessorEditor;

std::unique_ptr<Window> openWindow (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}

// Whether the drawable holds the colour anywhere (replacing a colour by itself changes nothing).
bool holdsColour (juce::Drawable& drawable, juce::Colour colour) { return drawable.replaceColour (colour, colour); }
} // namespace

TEST (ReverbModuleWindow, HoldsBothReverbPagesInThePageColumn)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getHeight(), 545);
    EXPECT_NE (dynamic_cast<SimpleTab_4*> (window->simpleTab.get()), nullptr);
    EXPECT_NE (dynamic_cast<AdvancedTab_4*> (window->advancedTab.get()), nullptr);
    EXPECT_EQ (window->simpleTab->getBounds(), juce::Rectangle<int> (120, 40, 160, 469));
    EXPECT_EQ (window->advancedTab->getBounds(), juce::Rectangle<int> (120, 40, 160, 469));
    EXPECT_TRUE (window->hasPageSwitch());
}

// Opened dark, everything of both pages is dark from the first paint, and the theme switch's
// knob is the module's blue; back to light, the lettering returns to its light colour.
TEST (ReverbModuleWindow, OpensInTheDarkThemeWithTheModulesAccent)
{
    const juce::Colour accent (0xff6ab4f1), lightTitle (0xff373e45), darkTitle (0xff8897a6);
    ProcessorHarness rig;
    rig.processor->isShowingLightMode = true;
    auto window = openWindow (*rig.processor);

    auto& simple = dynamic_cast<SimpleTab_4&> (*window->simpleTab);
    auto& advanced = dynamic_cast<AdvancedTab_4&> (*window->advancedTab);
    for (ReverbPage* page : { (ReverbPage*) &simple, (ReverbPage*) &advanced })
    {
        EXPECT_TRUE (page->darkUI);
        EXPECT_TRUE (page->reverbLAF.darkUI);
        EXPECT_TRUE (page->decayLAF.darkUI);
        ASSERT_NE (page->titleImage, nullptr);
        EXPECT_TRUE (holdsColour (*page->titleImage, darkTitle));
        EXPECT_FALSE (holdsColour (*page->titleImage, lightTitle));
    }
    EXPECT_TRUE (advanced.duckLAF.darkUI);
    EXPECT_TRUE (advanced.widthLAF.darkUI);
    EXPECT_TRUE (advanced.rangeLAF.darkUI);

    const auto themeSwitch = window->darkModeButton.createComponentSnapshot (window->darkModeButton.getLocalBounds());
    EXPECT_EQ (themeSwitch.getPixelAt (16, 18), accent);

    window->darkModeButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (simple.darkUI);
    EXPECT_FALSE (advanced.widthLAF.darkUI);
    EXPECT_TRUE (holdsColour (*simple.titleImage, lightTitle));
    EXPECT_FALSE (holdsColour (*advanced.titleImage, darkTitle));
}

// The two pages follow one set of parameters: switching back and forth keeps every knob and the
// type, and a type chosen on one page shows on the other.
TEST (ReverbModuleWindow, BothPagesShowTheSameSettings)
{
    ProcessorHarness rig;
    auto window = openWindow (*rig.processor);
    auto& simple = dynamic_cast<SimpleTab_4&> (*window->simpleTab);
    auto& advanced = dynamic_cast<AdvancedTab_4&> (*window->advancedTab);

    simple.reverbSlider.setValue (64.0, juce::sendNotificationSync);
    simple.decaySlider.setValue (22.0, juce::sendNotificationSync);
    advanced.carousel.nextButton.click();
    advanced.carousel.nextButton.click();
    EXPECT_EQ (rig.processor->apvts.getRawParameterValue ("reverbChoices")->load(), 2.0f);
    EXPECT_EQ (simple.carousel.currentIndex, 2);
    EXPECT_EQ (advanced.reverbSlider.getValue(), 64.0);
    EXPECT_EQ (advanced.decaySlider.getValue(), 22.0);

    for (int click = 0; click < 2; ++click)
        window->simpleAdvancedButton.setToggleState (! window->simpleAdvancedButton.getToggleState(),
                                                     juce::sendNotificationSync);
    EXPECT_TRUE (simple.isVisible());
    EXPECT_FALSE (advanced.isVisible());
    EXPECT_EQ (simple.reverbSlider.getValue(), 64.0);
    EXPECT_EQ (simple.decaySlider.getValue(), 22.0);
    EXPECT_EQ (simple.carousel.currentIndex, 2);
}

TEST (ReverbModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}
