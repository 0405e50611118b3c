// The main window's sizes, drawn places and meters.
#include "support/EditorHarness.h"
#include "gui/laf/UiScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <limits>
#include <thread>

using namespace EditorTesting;

namespace
{
// The main window fits itself to the display area this returns while one of these lives;
// by default none, so the sizes here are the design's whatever display the tests run on.
struct DisplayArea
{
    explicit DisplayArea (std::function<juce::Rectangle<int> (const juce::Component&)> area = [] (const juce::Component&) {
        return juce::Rectangle<int>();
    })
        : previous (std::exchange (ZUVBasePluginAudioProcessorEditor::displayAreaFor, std::move (area)))
    {
    }
    ~DisplayArea() { ZUVBasePluginAudioProcessorEditor::displayAreaFor = std::move (previous); }

    std::function<juce::Rectangle<int> (const juce::Component&)> previous;
};
} // namespace

TEST (EditorWindow, SizeIdTable)
{
    const DisplayArea noDisplay;
    struct Case
    {
        float id;
        int width, height;
        float scale;
    };
    const Case cases[] {
        { 1.0f, 1069, 542, 0.8f }, { 2.0f, 1203, 610, 0.9f }, { 3.0f, 1337, 678, 1.0f }, { 4.0f, 1470, 745, 1.1f },
        { 5.0f, 1604, 813, 1.2f }, { 6.0f, 2005, 1017, 1.5f }, { 7.0f, 2674, 1356, 2.0f }, { 0.0f, 1337, 678, 1.0f },
        { 8.0f, 1337, 678, 1.0f }, { 3.5f, 1337, 678, 1.0f }, { -2.0f, 1337, 678, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1337, 678, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_FLOAT_EQ (ZUVBasePluginAudioProcessorEditor::scaleForSizeId (c.id), c.scale);

        ProcessorHarness harness;
        harness.processor->editorSize = c.id;
        ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_FLOAT_EQ (Ui::scaleOf (editor), c.scale);
        EXPECT_FLOAT_EQ (Ui::scaleOf (*column (editor, 0)), c.scale);
    }
}

// A size that does not fit the display shows the largest offered size that does, and the size
// box names it; the choice stays stored, so a display large enough gets it back.
TEST (EditorWindow, ASizeLargerThanTheDisplayShowsTheLargestThatFits)
{
    struct Case
    {
        float id;
        juce::Rectangle<int> display;
        float scale;
    };
    const juce::Rectangle<int> fullHd (0, 0, 1920, 1040), wqhd (0, 0, 2560, 1400), tiny (0, 0, 800, 500);
    const Case cases[] {
        { 6.0f, fullHd, 1.2f }, { 7.0f, fullHd, 1.2f }, { 5.0f, fullHd, 1.2f }, { 3.0f, fullHd, 1.0f },
        { 7.0f, wqhd, 1.5f },   { 6.0f, wqhd, 1.5f },   { 7.0f, { 0, 0, 2674, 1356 }, 2.0f },
        { 7.0f, { 0, 0, 2673, 1356 }, 1.5f }, { 7.0f, tiny, 0.8f }, { 7.0f, {}, 2.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " on " + c.display.toString());
        EXPECT_FLOAT_EQ (ZUVBasePluginAudioProcessorEditor::fittedScale (ZUVBasePluginAudioProcessorEditor::scaleForSizeId (c.id),
                                                                         c.display),
                         c.scale);
    }

    ProcessorHarness harness;
    harness.processor->editorSize = 7.0f;
    juce::Rectangle<int> display = fullHd;
    const DisplayArea faked ([&display] (const juce::Component&) { return display; });
    {
        ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
        EXPECT_EQ (editor.getWidth(), 1604);
        EXPECT_EQ (editor.getHeight(), 813);
        EXPECT_FLOAT_EQ (Ui::scaleOf (*column (editor, 0)), 1.2f);
        EXPECT_EQ (harness.processor->editorSize.load(), 7.0f);
        EXPECT_EQ (editor.settingsPanel.sizeComboBox.getSelectedId(), 5) << "the box names the size shown";
    }
    display = wqhd;
    {
        ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
        EXPECT_EQ (editor.getWidth(), 2005);
    }
    display = {};
    {
        ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
        EXPECT_EQ (editor.getWidth(), 2674);
    }
}

TEST (EditorWindow, ASizeChosenWhileOpenAppliesAtTheNextTick)
{
    const DisplayArea noDisplay;
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    int applied = 0;
    editor.onSizeApplied = [&] (int id) { applied = id; };

    harness.processor->editorSize = 6.0f;
    editor.timerCallback();
    EXPECT_EQ (editor.getWidth(), 2005);
    EXPECT_EQ (editor.getHeight(), 1017);
    EXPECT_EQ (applied, 6);
    EXPECT_EQ (editor.tabbedBar.getBounds(), juce::Rectangle<int> (289, 90, 1428, 703));

    applied = 0;
    editor.timerCallback();
    EXPECT_EQ (applied, 0); // unchanged: nothing is applied again
}

// Each window keeps its own scale; nothing process-wide changes, so two instances at different
// sizes never resize or re-lay-out each other.
TEST (EditorWindow, TwoInstancesAtDifferentSizesKeepTheirOwn)
{
    const DisplayArea noDisplay;
    ProcessorHarness large, small;
    large.processor->editorSize = 7.0f;
    small.processor->editorSize = 1.0f;
    ZUVBasePluginAudioProcessorEditor big (*large.processor);
    ZUVBasePluginAudioProcessorEditor little (*small.processor);

    big.timerCallback();
    little.timerCallback();
    big.resized();

    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
    EXPECT_EQ (big.getWidth(), 2674);
    EXPECT_EQ (little.getWidth(), 1069);
    EXPECT_EQ (big.tabbedBar.getWidth(), 1904);
    EXPECT_EQ (little.tabbedBar.getWidth(), 761);
    EXPECT_FLOAT_EQ (column (big, 0)->getDragHandleArea().getX(), 94.0f);
    EXPECT_FLOAT_EQ (column (little, 0)->getDragHandleArea().getX(), 37.0f);

    small.processor->editorSize = 3.0f;
    little.timerCallback();
    EXPECT_EQ (big.getWidth(), 2674);
    EXPECT_EQ (big.tabbedBar.getWidth(), 1904);
}

TEST (EditorWindow, DragHandleAtDoubleSizeIncludesItsEdges)
{
    const DisplayArea noDisplay;
    ProcessorHarness harness;
    harness.processor->editorSize = 7.0f;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    const auto& col = *column (editor, 0);
    for (auto [x, y, inside] : { std::tuple { 94.0f, 20.0f, true }, std::tuple { 278.0f, 82.0f, true },
                                 std::tuple { 93.9f, 50.0f, false }, std::tuple { 150.0f, 82.1f, false },
                                 std::tuple { 278.1f, 30.0f, false } })
        EXPECT_EQ (col.isInDragHandle ({ x, y }), inside) << x << ", " << y;
}

TEST (EditorWindow, PlacesFollowTheDesignAtTheWindowsScale)
{
    const DisplayArea noDisplay;
    ProcessorHarness harness;
    harness.processor->editorSize = 6.0f;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    EXPECT_EQ (editor.inputMeter.getBounds(), juce::Rectangle<int> (37, 105, 93, 375));
    EXPECT_EQ (editor.settingsButton.getBounds(), juce::Rectangle<int> (1875, 969, 130, 40));
    EXPECT_EQ (editor.settingsPanelBounds(), juce::Rectangle<int> (1739, 741, 256, 217));
}

TEST (EditorWindow, MetersShowTheBlocksAndFallToTheFloorWhenBypassed)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    juce::AudioBuffer<float> loud (2, 512);
    for (int i = 0; i < 512; ++i)
    {
        loud.setSample (0, i, 0.5f);
        loud.setSample (1, i, 0.25f);
    }
    harness.process (loud);
    editor.timerCallback();
    EXPECT_NEAR (editor.inputLevelLeft, 20.0f * std::log10 (0.5f), 0.01f);
    EXPECT_NEAR (editor.inputLevelRight, 20.0f * std::log10 (0.25f), 0.01f);
    EXPECT_GT (editor.inputMeter.leftMeter.smoothedLevel, -60.0f);

    harness.set ("mainBypass", 1.0f);
    harness.process (loud);
    editor.timerCallback();
    EXPECT_FLOAT_EQ (editor.inputLevelLeft, -60.0f);
    EXPECT_FLOAT_EQ (editor.outputLevelRight, -60.0f);
}

TEST (EditorWindow, BypassDisablesEverythingButItself)
{
    ProcessorHarness harness;
    harness.set ("mainBypass", 1.0f);
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    EXPECT_TRUE (editor.masterBypassButton.isEnabled());
    EXPECT_TRUE (editor.settingsButton.isEnabled());
    for (auto* c : std::initializer_list<juce::Component*> { &editor.tabbedBar, &editor.masterLevelSlider, &editor.linkButton,
                                                             &editor.inputMeter, &editor.xyPad, &editor.resetAllButton })
        EXPECT_FALSE (c->isEnabled());

    harness.set ("mainBypass", 0.0f);
    EXPECT_TRUE (editor.tabbedBar.isEnabled());
}

TEST (EditorWindow, LinkMirrorsTheGains)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    harness.set ("mainInput", 6.0f);
    harness.set ("linkInOutGain", 1.0f);
    pumpMessages();
    EXPECT_NEAR (editor.outputMeter.gainSlider.getValue(), -6.0, 1.0e-3);
    editor.inputMeter.gainSlider.setValue (3.0, juce::sendNotificationSync);
    pumpMessages();
    EXPECT_NEAR (editor.outputMeter.gainSlider.getValue(), -3.0, 1.0e-3);
    EXPECT_NEAR (harness.processor->apvts.getRawParameterValue ("mainOutput")->load(), -3.0f, 1.0e-3f);
}

// A host may hide the window instead of closing it. Hidden, it rests: the size, the order, the
// meters wait, while the modulation macro's requests from other threads, which no window carries,
// still land. Shown again, the window shows all of it at once. Runs under xvfb-run (ctest's
// SharedTickOnAVirtualDisplay).
TEST (SharedTickOnScreen, AHiddenMainWindowRestsAndShowsWhatIsCurrentOnceShown)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const DisplayArea anyDisplay;
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    auto editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return editor->refresh.isOnScreen(); }));
    MessageLoop::runUntil ([] { return false; }, 200.0);

    editor->getPeer()->setVisible (false); // as X unmaps it: the window itself still counts as visible
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return ! editor->refresh.isOnScreen(); }));

    processor.editorSize = 6.0f;
    const auto order = orderOf ({ 5, 4, 3, 2, 1, 0 });
    processor.setOrderFromMessageThread (order);
    juce::AudioBuffer<float> loud (2, 512);
    for (int i = 0; i < 512; ++i)
        loud.setSample (0, i, 0.5f), loud.setSample (1, i, 0.5f);
    harness.process (loud);

    // The macro's requests from another thread still arrive.
    auto& level = *processor.apvts.getParameter (WobbleProcessorIDs::combinedLevels);
    const auto depth = [&] { return processor.apvts.getRawParameterValue (WobbleProcessorIDs::flutterDepth)->load(); };
    processor.apvts.getParameter (WobbleProcessorIDs::choices)->setValueNotifyingHost (0.5f);
    const auto before = depth();
    std::thread ([&] { level.setValueNotifyingHost (0.9f); }).join();
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return depth() != before; })) << "a hidden window held the macro back";

    MessageLoop::runUntil ([] { return false; }, 400.0);
    EXPECT_EQ (editor->getWidth(), 1337) << "resized while hidden";
    EXPECT_NE (editor->getEditorOrder(), order) << "followed the order while hidden";
    EXPECT_FLOAT_EQ (editor->inputLevelLeft, -60.0f) << "fed its meters while hidden";

    const auto shownAt = juce::Time::getMillisecondCounterHiRes();
    editor->getPeer()->setVisible (true);
    ASSERT_TRUE (MessageLoop::runUntil ([&] { return editor->getWidth() == 2005; })) << "did not catch up";
    // The window looks again within a quarter second; the rest is slack for a loaded machine.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - shownAt, 1000.0);
    EXPECT_EQ (editor->getEditorOrder(), order);
    EXPECT_EQ (shownOrder (*editor), order);
    EXPECT_NEAR (editor->inputLevelLeft, 20.0f * std::log10 (0.5f), 0.01f);

    // And on screen again, on the message thread and at once.
    const auto shownDepth = depth();
    std::thread ([&] { level.setValueNotifyingHost (0.3f); }).join();
    EXPECT_EQ (depth(), shownDepth) << "applied off the message thread";
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return depth() != shownDepth; }, 100.0)) << "the request was left waiting";
    editor.reset();
}

// On a screen smaller than the largest window, the size box names the size the window has, not
// the stored choice it could not take, and offers only the sizes that fit the screen; the choice
// stays stored for a larger screen. Runs under xvfb-run on a screen of its own size (ctest's
// SizeBoxOnASmallVirtualDisplay).
TEST (SizeBoxOnASmallScreen, NamesTheSizeTheWindowHasAndOffersOnlyWhatFits)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto screen = display->userArea;
    using Editor = ZUVBasePluginAudioProcessorEditor;
    const auto fits = [&screen] (int id)
    {
        const auto scale = Editor::scaleForSizeId ((float) id);
        return (int) ((float) Editor::designWidth * scale) <= screen.getWidth()
               && (int) ((float) Editor::designHeight * scale) <= screen.getHeight();
    };
    if (fits (AdvancedSettingsTab::numSizes))
        GTEST_SKIP() << "needs a screen smaller than the 200 % window, not " << screen.toString();
    const auto expectBoxNamesTheWindow = [&] (Editor& editor, float stored)
    {
        const auto& box = editor.settingsPanel.sizeComboBox;
        const auto shown = box.getSelectedId();
        ASSERT_TRUE (juce::isPositiveAndBelow (shown - 1, AdvancedSettingsTab::numSizes));
        EXPECT_EQ (box.getText(), AdvancedSettingsTab::sizeText (shown));
        const auto scale = Editor::scaleForSizeId ((float) shown);
        EXPECT_EQ (editor.getWidth(), (int) ((float) Editor::designWidth * scale));
        EXPECT_EQ (editor.getHeight(), (int) ((float) Editor::designHeight * scale));
        EXPECT_TRUE (screen.contains (editor.getScreenBounds().withPosition (screen.getPosition())));
        for (int id = 1; id <= AdvancedSettingsTab::numSizes; ++id)
            EXPECT_EQ (box.isItemEnabled (id), fits (id)) << AdvancedSettingsTab::sizeText (id);
        EXPECT_EQ (editor.audioProcessor.editorSize.load(), stored) << "the choice stays stored";
    };

    // Opened with each stored choice.
    for (int stored = 1; stored <= AdvancedSettingsTab::numSizes; ++stored)
    {
        SCOPED_TRACE (AdvancedSettingsTab::sizeText (stored) + " stored, " + screen.toString());
        ProcessorHarness harness;
        harness.processor->editorSize = (float) stored;
        Editor editor (*harness.processor);
        editor.addToDesktop (0);
        editor.setVisible (true);
        pumpMessages();
        expectBoxNamesTheWindow (editor, (float) stored);
    }

    // Opened with the largest size stored, then every size the box offers picked from its list,
    // the one it names first. A pick runs the item's own action and selects it, as the list does.
    ProcessorHarness harness;
    harness.processor->editorSize = (float) AdvancedSettingsTab::numSizes;
    Editor editor (*harness.processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    pumpMessages();
    auto& box = editor.settingsPanel.sizeComboBox;
    for (int chosen = box.getSelectedId(); chosen >= 1; --chosen)
    {
        SCOPED_TRACE (AdvancedSettingsTab::sizeText (chosen) + " picked, " + screen.toString());
        for (juce::PopupMenu::MenuItemIterator item (*box.getRootMenu()); item.next();)
            if (item.getItem().itemID == chosen && item.getItem().action != nullptr)
                item.getItem().action();
        box.setSelectedId (chosen, juce::sendNotificationSync);
        editor.timerCallback();
        pumpMessages();
        expectBoxNamesTheWindow (editor, (float) chosen);
    }
}
