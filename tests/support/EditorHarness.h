/*
 * Helpers for tests that drive the full editor together with its processor. A test changes the
 * processor through a block or the selected tab's parameter, pumps the messages this posted, then
 * reads the tab bar's columns back. Column orders are compared as DSPOrder values, whether written
 * out as plain integers or read from the buttons.
 */
#pragma once

#include "gui/editor/ExtendedTabBarButton.h"
#include "gui/editor/PluginEditor.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHarness.h"
#include "support/VirtualDisplay.h"

#include <cstdlib>

namespace EditorTesting
{
// Delivers the messages already posted (async updates, modal callbacks).
inline void pumpMessages (int rounds = 50)
{
    // Stops at the first empty queue; the limit ends the loop when messages keep posting new ones.
    for (int i = 0; i < rounds; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

// True when a display is there to show windows on (the X error handler is then in place).
inline bool hasDisplay()
{
    const auto* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
    VirtualDisplay::ignoreXErrors();
    return true;
}

inline DSPOrder orderOf (std::initializer_list<int> values)
{
    DSPOrder order;
    for (auto v : values)
        order.push_back ((DSP_Options::Option) v);
    return order;
}

inline ExtendedTabBarButton* column (ZUVBasePluginAudioProcessorEditor& editor, int index)
{
    // Null when there is no such column or its button is of another type.
    return dynamic_cast<ExtendedTabBarButton*> (editor.tabbedBar.getTabButton (index));
}

inline DSPOrder shownOrder (ZUVBasePluginAudioProcessorEditor& editor)
{
    return editor.tabbedBar.getOrderOfButtons (editor.tabbedBar.getTabButtonsInOrder());
}

inline void runOneBlock (ProcessorHarness& harness)
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    harness.process (buffer);
}

inline int selectedTabValue (ZUVBasePluginAudioProcessor& processor)
{
    return processor.selectedTabParam->get();
}

inline void setSelectedTab (ZUVBasePluginAudioProcessor& processor, int index)
{
    auto* param = processor.selectedTabParam;
    // The host-facing setter takes 0 to 1, so the index is converted first.
    param->setValueNotifyingHost (param->convertTo0to1 ((float) index));
}
} // namespace EditorTesting
