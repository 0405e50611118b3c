/*
 * Builds a fresh processor for each of the four page and theme pairs, sets both flags before the
 * editor is created, then reads the outcome off the new window. Both pages must exist in every
 * case, and visibility alone tells which one is open. A failed ASSERT leaves the function, so the
 * remaining pairs are not run.
 */
#pragma once

#include "gui/editor/ModuleEditor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// A two-page module product's window opens on the page and theme its processor holds, with the
// product's own pages and its accent on the theme switch.
template <typename SimplePage, typename AdvancedPage>
void expectWindowOpensOnTheProcessorsPageAndTheme (juce::Colour accent)
{
    using Window = AudioPluginAudioProcessorEditor;
    for (const bool simple : { true, false })
        for (const bool dark : { false, true })
        {
            SCOPED_TRACE (juce::String (simple ? "simple " : "advanced ") + (dark ? "dark" : "light"));
            ProcessorHarness rig;
            rig.processor->distUIState = simple;
            // True goes with the dark theme here, whatever the name says: darkUI is expected to
            // equal this flag.
            rig.processor->isShowingLightMode = dark;
            // Declared after the rig, so the window is destroyed before it.
            std::unique_ptr<Window> window (dynamic_cast<Window*> (rig.processor->createEditor()));
            ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";

            EXPECT_NE (dynamic_cast<SimplePage*> (window->simpleTab.get()), nullptr);
            EXPECT_NE (dynamic_cast<AdvancedPage*> (window->advancedTab.get()), nullptr);
            EXPECT_EQ (window->simpleTab->isVisible(), simple);
            EXPECT_EQ (window->advancedTab->isVisible(), ! simple);
            EXPECT_EQ (window->simpleTab->darkUI, dark);
            EXPECT_EQ (window->advancedTab->darkUI, dark);

            auto* look = dynamic_cast<LightDarkButtonLAF*> (&window->darkModeButton.getLookAndFeel());
            ASSERT_NE (look, nullptr);
            EXPECT_EQ (look->thumbColour, accent);
        }
}
