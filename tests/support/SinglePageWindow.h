#pragma once

// What every single-page module window (no simple/advanced switch) shows and does, checked the
// same way for each product that has one.
#include "gui/editor/ModuleEditor.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace SinglePageWindow
{
using Window = AudioPluginAudioProcessorEditor;

inline std::unique_ptr<Window> open (ZUVBasePluginAudioProcessor& processor)
{
    return std::unique_ptr<Window> (dynamic_cast<Window*> (processor.createEditor()));
}

// A click as the user makes it: the framework delivers it through the message loop.
inline void click (juce::Button& button)
{
    button.triggerClick();
    for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// The frame: its size, its one page where the pair of pages would go, and no page switch.
inline void expectFrame (Window& window)
{
    EXPECT_EQ (window.getWidth(), 400);
    EXPECT_EQ (window.getHeight(), 545);
    EXPECT_FALSE (window.isResizable());
    EXPECT_FALSE (window.hasPageSwitch());
    EXPECT_EQ (window.advancedTab, nullptr);
    EXPECT_FALSE (window.simpleAdvancedButton.isVisible());
    ASSERT_NE (window.simpleTab, nullptr);
    EXPECT_TRUE (window.simpleTab->isVisible());
    EXPECT_EQ (&window.visiblePage(), window.simpleTab.get());
    EXPECT_EQ (window.simpleTab->getBounds(), juce::Rectangle<int> (120, 40, 160, 469));
    EXPECT_EQ (window.presetPanel.getBounds(), juce::Rectangle<int> (16, 7, 367, 27));
    EXPECT_EQ (window.darkModeButton.getBounds(), juce::Rectangle<int> (360, 509, 40, 36));
}

// The theme: taken from the processor, switched by the one switch, kept by a reopened window,
// and the page flag never touched, whatever it holds.
inline void expectThemeSwitch (ZUVBasePluginAudioProcessor& processor)
{
    for (const auto pageFlag : { true, false })
    {
        SCOPED_TRACE (pageFlag);
        processor.distUIState = pageFlag;
        processor.isShowingLightMode = false;
        {
            auto window = open (processor);
            EXPECT_FALSE (window->showsDarkTheme());
            EXPECT_FALSE (window->simpleTab->darkUI);
            click (window->darkModeButton);
            EXPECT_TRUE (processor.isShowingLightMode.load());
            EXPECT_TRUE (window->showsDarkTheme());
            EXPECT_TRUE (window->simpleTab->darkUI);
            EXPECT_TRUE (window->simpleTab->isVisible());
        }
        auto reopened = open (processor);
        EXPECT_TRUE (reopened->showsDarkTheme());
        EXPECT_TRUE (reopened->darkModeButton.getToggleState());
        click (reopened->darkModeButton);
        EXPECT_FALSE (processor.isShowingLightMode.load());
        EXPECT_FALSE (reopened->simpleTab->darkUI);
        EXPECT_EQ (processor.distUIState.load(), pageFlag) << "a single page never changes the page flag";
    }
}

// The page's reset question answered: "No" changes nothing, "Yes" brings every parameter of the
// product back to its default, each change told to the host.
inline void expectResetAnswers (ZUVBasePluginAudioProcessor& processor, EffectPage& page)
{
    for (const auto answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        // Every control away from its default; the power switch stays on, as the reset button
        // is greyed while the page is bypassed.
        for (auto* parameter : processor.getParameters())
            if (parameter != processor.getBypassParameter())
                parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.1f : 0.9f);
        juce::String asked;
        page.presentDialog = [&] (const juce::String& message, std::function<void (int)> answered)
        {
            asked = message;
            answered (answer);
        };
        click (page.resetButton);
        EXPECT_TRUE (asked.startsWith ("Are you sure you want to reset all"));
        for (auto* parameter : processor.getParameters())
            if (parameter != processor.getBypassParameter())
                EXPECT_EQ (parameter->getValue() == parameter->getDefaultValue(), answer == 1) << parameter->getName (100);
    }
}

// The power switch greys every control of the page but itself, and a page opened while the
// product is bypassed starts that way.
inline void expectBypassDisablesThePage (ZUVBasePluginAudioProcessor& processor, const juce::String& bypassID)
{
    auto* bypass = processor.apvts.getParameter (bypassID);
    for (const auto bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed);
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        auto window = open (processor);
        auto& page = *window->simpleTab;
        EXPECT_TRUE (page.bypassButton.isEnabled());
        EXPECT_EQ (page.bypassButton.getToggleState(), bypassed);
        for (auto* slider : page.sliders)
            EXPECT_EQ (slider->isEnabled(), ! bypassed) << slider->getName();
        for (auto* button : page.buttons)
            if (button != &page.bypassButton)
                EXPECT_EQ (button->isEnabled(), ! bypassed) << button->getName();

        click (page.bypassButton);
        EXPECT_EQ (bypass->getValue() >= 0.5f, ! bypassed);
        for (auto* slider : page.sliders)
            EXPECT_EQ (slider->isEnabled(), bypassed) << slider->getName();
    }
    bypass->setValueNotifyingHost (0.0f);
}
} // namespace SinglePageWindow
