// The main window's module columns: the drag road from a press to the order the audio runs,
// the order the window shows and saves with and without audio, and the "Selected Tab" rules.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

#include <optional>

using namespace EditorTesting;

namespace
{
struct OrderRecorder : TabbedBar::Listener
{
    void tabOrderChanged (DSPOrder order) override { reported.push_back (order); }
    void selectedTabChanged (int) override {}
    void tabDragStateChanged() override {}
    std::vector<DSPOrder> reported;
};

// Moves a column as the user's drag would (through its constrainer) and lets the bar follow.
struct DragDriver
{
    TabbedBar& bar;
    ExtendedTabBarButton& column;

    juce::DragAndDropTarget::SourceDetails details() const { return { {}, &column, {} }; }

    void press() { bar.prepareDrag (column); }

    void moveTo (int x)
    {
        auto bounds = column.getBounds().withX (x);
        column.constrainer->checkBounds (bounds, column.getBounds(), {}, false, false, false, false);
        column.setBounds (bounds);
        bar.itemDragMove (details());
    }

    void dropOnBar() { bar.itemDropped (details()); }
    // Released where the bar is not the drop target, at `release` in the bar's coordinates.
    void releaseAt (juce::Point<int> release) { bar.dragEndedAt (release, details()); }
};

struct EditorFixture : testing::Test
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessor& processor = *harness.processor;
    std::unique_ptr<ZUVBasePluginAudioProcessorEditor> editor;

    void open() { editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor); }
    void TearDown() override { editor.reset(); }
};
} // namespace

TEST_F (EditorFixture, ColumnsSitSideBySideInTheBar)
{
    open();
    ASSERT_EQ (editor->tabbedBar.getNumTabs(), 6);
    EXPECT_EQ (editor->tabbedBar.getWidth(), 952);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (column (*editor, i)->getX(), i * 159) << i;
        EXPECT_EQ (column (*editor, i)->getWidth(), 158) << i;
        EXPECT_EQ (column (*editor, i)->getHeight(), 469) << i;
    }
}

// Columns of the default order start at x = 0, 159, 318, 477, 636, 795 (158 wide).
TEST_F (EditorFixture, DragRoadFromPressToTheOrderTheAudioRuns)
{
    struct Case
    {
        const char* name;
        int dragged;
        std::vector<int> moves;
        std::optional<juce::Point<int>> releasedOffTheBarAt; // none: dropped on the bar
        DSPOrder reported; // empty: nothing reported
        DSPOrder runs;
    };
    const auto defaults = orderOf ({ 0, 1, 2, 3, 4, 5 });
    const std::optional<juce::Point<int>> onBar;
    const auto at = [] (int x, int y) { return std::optional<juce::Point<int>> ({ x, y }); };
    const Case cases[] {
        { "right across one neighbour", 2, { 400 }, onBar, orderOf ({ 0, 1, 3, 2, 4, 5 }), orderOf ({ 0, 1, 3, 2, 4, 5 }) },
        { "left across one neighbour", 3, { 390 }, onBar, orderOf ({ 0, 1, 3, 2, 4, 5 }), orderOf ({ 0, 1, 3, 2, 4, 5 }) },
        { "jump past two neighbours moves the nearer only", 0, { 330, 340 }, onBar, orderOf ({ 1, 0, 2, 3, 4, 5 }),
          orderOf ({ 1, 0, 2, 3, 4, 5 }) },
        { "two crossings in two moves", 0, { 100, 260 }, onBar, orderOf ({ 1, 2, 0, 3, 4, 5 }), orderOf ({ 1, 2, 0, 3, 4, 5 }) },
        { "leftmost dragged left", 0, { -50 }, onBar, defaults, defaults },
        { "rightmost dragged right", 5, { 900 }, onBar, defaults, defaults },
        { "back and forth ends where it started", 2, { 400, 300 }, onBar, defaults, defaults },
        { "back and forth and back", 2, { 400, 300, 400 }, onBar, orderOf ({ 0, 1, 3, 2, 4, 5 }),
          orderOf ({ 0, 1, 3, 2, 4, 5 }) },
        { "press and release without a move", 4, {}, onBar, defaults, defaults },
        { "released above the bar", 2, { 400 }, at (400, -10), {}, defaults },
        { "to the first place, released past the bar's left end", 1, { -50 }, at (-6, 100),
          orderOf ({ 1, 0, 2, 3, 4, 5 }), orderOf ({ 1, 0, 2, 3, 4, 5 }) },
        { "to the last place, released past the bar's right end", 4, { 900 }, at (958, 100),
          orderOf ({ 0, 1, 2, 3, 5, 4 }), orderOf ({ 0, 1, 2, 3, 5, 4 }) },
        { "released beside the bar's end but below it", 1, { -50 }, at (-6, 600), {}, defaults },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setOrderFromMessageThread (defaults);
        runOneBlock (harness);
        open();
        OrderRecorder recorder;
        editor->tabbedBar.listeners.add (&recorder);

        DragDriver drag { editor->tabbedBar, *column (*editor, c.dragged) };
        drag.press();
        for (auto x : c.moves)
            drag.moveTo (x);
        if (c.releasedOffTheBarAt)
            drag.releaseAt (*c.releasedOffTheBarAt);
        else
            drag.dropOnBar();

        if (c.reported.empty())
            EXPECT_TRUE (recorder.reported.empty());
        else
            ASSERT_EQ (recorder.reported, std::vector<DSPOrder> { c.reported });

        runOneBlock (harness);
        EXPECT_EQ (processor.audioThreadOrder, c.runs);
        EXPECT_EQ (processor.dspOrder, c.runs);
        EXPECT_EQ (editor->getEditorOrder(), c.runs);
        EXPECT_EQ (shownOrder (*editor), c.runs);

        // Every column is back in a clean row, one pixel apart, in tab order.
        for (int i = 0; i < editor->tabbedBar.getNumTabs(); ++i)
            EXPECT_EQ (column (*editor, i)->getX(), i * 159) << "column " << i;

        editor->tabbedBar.listeners.remove (&recorder);
        editor.reset();
    }
}

TEST_F (EditorFixture, ADragDoesNotStayVerticalOrLeaveTheBar)
{
    open();
    auto& col = *column (*editor, 1);
    auto bounds = col.getBounds().translated (5000, 77);
    col.constrainer->checkBounds (bounds, col.getBounds(), {}, false, false, false, false);
    EXPECT_EQ (bounds.getY(), col.getY());
    EXPECT_EQ (bounds.getX(), editor->tabbedBar.getWidth() - col.getWidth());

    bounds = col.getBounds().translated (-5000, -30);
    col.constrainer->checkBounds (bounds, col.getBounds(), {}, false, false, false, false);
    EXPECT_EQ (bounds.getY(), col.getY());
    EXPECT_EQ (bounds.getX(), 0);
}

// The centre a drag compares with is the pressed column's own, not where the previous drag
// ended: otherwise the first crossing of a new drag could go uncounted.
TEST_F (EditorFixture, ASecondDragCountsItsFirstCrossing)
{
    open();
    {
        DragDriver first { editor->tabbedBar, *column (*editor, 5) };
        first.press();
        first.moveTo (780);
        first.dropOnBar();
    }
    DragDriver second { editor->tabbedBar, *column (*editor, 0) };
    second.press();
    second.moveTo (100); // centre 179, past the neighbour's left edge at 159
    second.moveTo (110);
    second.dropOnBar();
    EXPECT_EQ (processor.dspOrder, orderOf ({ 1, 0, 2, 3, 4, 5 }));
}

TEST_F (EditorFixture, PressingAColumnWithoutMovingSpendsNoOrderSlot)
{
    open();
    const auto waiting = processor.orderFromEditorFifo.getNumAvailableForReading();
    DragDriver drag { editor->tabbedBar, *column (*editor, 3) };
    drag.press();
    drag.dropOnBar();
    EXPECT_EQ (processor.orderFromEditorFifo.getNumAvailableForReading(), waiting);
    EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), 3);
}

TEST_F (EditorFixture, UnknownTabNamesMapToNoSelection)
{
    EXPECT_EQ (TabbedBar::optionForTabName ("WobbleProcessor"), DSP_Options::Modulation);
    EXPECT_EQ (TabbedBar::optionForTabName ("HalfTimeProcessor"), DSP_Options::HalfTime);
    EXPECT_EQ (TabbedBar::optionForTabName ("ResamplingProcessor"), DSP_Options::Resampling);
    EXPECT_EQ (TabbedBar::optionForTabName ("EXTRA_FX"), DSP_Options::ExtraEffects);
    EXPECT_EQ (TabbedBar::optionForTabName ("NO SELECTION"), DSP_Options::NoSelection);
    EXPECT_EQ (TabbedBar::optionForTabName ("noiseprocessor"), DSP_Options::NoSelection);
}

// A fresh instance (never saved, restored or reset) opens with the order its audio runs, also
// when an earlier window already took the constructor's hand-over.
TEST_F (EditorFixture, AFreshInstanceOpensWithItsRunningOrder)
{
    ASSERT_FALSE (processor.apvts.state.hasProperty ("dspOrder"));
    for (int round = 0; round < 2; ++round)
    {
        open();
        editor->timerCallback();
        EXPECT_EQ (shownOrder (*editor), orderOf ({ 0, 1, 2, 3, 4, 5 })) << round;
        editor.reset();
    }

    processor.setOrderFromMessageThread (orderOf ({ 5, 4, 3, 2, 1, 0 }));
    open();
    EXPECT_EQ (shownOrder (*editor), orderOf ({ 5, 4, 3, 2, 1, 0 }));
}

// With the host's audio stopped, what the user sees is what is saved and restored.
TEST_F (EditorFixture, WithoutAudioADragIsSavedAndARestoreIsShown)
{
    open();
    DragDriver drag { editor->tabbedBar, *column (*editor, 2) };
    drag.press();
    drag.moveTo (400);
    drag.dropOnBar();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    {
        ZUVBasePluginAudioProcessor other;
        other.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (other.dspOrder, orderOf ({ 0, 1, 3, 2, 4, 5 }));
    }

    // A project restored while the window is open, still without audio.
    ZUVBasePluginAudioProcessor source;
    source.setOrderFromMessageThread (orderOf ({ 4, 5, 0, 1, 2, 3 }));
    juce::MemoryBlock restored;
    source.getStateInformation (restored);
    processor.setStateInformation (restored.getData(), (int) restored.getSize());
    editor->timerCallback();
    EXPECT_EQ (shownOrder (*editor), orderOf ({ 4, 5, 0, 1, 2, 3 }));
    EXPECT_EQ (editor->getEditorOrder(), orderOf ({ 4, 5, 0, 1, 2, 3 }));

    // And the audio runs it once blocks come, without the window pushing anything more.
    runOneBlock (harness);
    EXPECT_EQ (processor.audioThreadOrder, orderOf ({ 4, 5, 0, 1, 2, 3 }));
}

TEST_F (EditorFixture, APresetLoadedWithoutAudioIsShownAndRuns)
{
    open();
    processor.setOrderFromMessageThread (orderOf ({ 3, 2, 1, 0, 5, 4 }));
    editor->timerCallback();
    const auto file = Service::PresetManager::defaultDirectory.getChildFile ("window order test.preset");
    ASSERT_TRUE (processor.presetManager->savePreset (file));

    processor.setOrderFromMessageThread (orderOf ({ 0, 1, 2, 3, 4, 5 }));
    editor->timerCallback();
    ASSERT_TRUE (processor.presetManager->loadPreset ("window order test"));
    editor->timerCallback();
    EXPECT_EQ (shownOrder (*editor), orderOf ({ 3, 2, 1, 0, 5, 4 }));
    EXPECT_EQ (processor.dspOrder, orderOf ({ 3, 2, 1, 0, 5, 4 }));
    runOneBlock (harness);
    EXPECT_EQ (processor.audioThreadOrder, orderOf ({ 3, 2, 1, 0, 5, 4 }));
    file.deleteFile();
}

// A preset loaded with no window open (or one closed before its next tick), then a project
// restored: the window opened afterwards shows and runs the restored order, not the preset's.
TEST_F (EditorFixture, AWindowOpenedAfterALoadAndARestoreKeepsTheRestoredOrder)
{
    processor.setOrderFromMessageThread (orderOf ({ 3, 2, 1, 0, 5, 4 }));
    const auto file = Service::PresetManager::defaultDirectory.getChildFile ("stale order test.preset");
    ASSERT_TRUE (processor.presetManager->savePreset (file));
    processor.setOrderFromMessageThread (orderOf ({ 0, 1, 2, 3, 4, 5 }));

    ZUVBasePluginAudioProcessor source;
    source.setOrderFromMessageThread (orderOf ({ 4, 5, 0, 1, 2, 3 }));
    juce::MemoryBlock project;
    source.getStateInformation (project);

    ASSERT_TRUE (processor.presetManager->loadPreset ("stale order test"));
    processor.setStateInformation (project.getData(), (int) project.getSize());
    open();
    editor->timerCallback();
    EXPECT_EQ (shownOrder (*editor), orderOf ({ 4, 5, 0, 1, 2, 3 }));
    EXPECT_EQ (processor.dspOrder, orderOf ({ 4, 5, 0, 1, 2, 3 }));
    runOneBlock (harness);
    EXPECT_EQ (processor.audioThreadOrder, orderOf ({ 4, 5, 0, 1, 2, 3 }));
    file.deleteFile();
}

TEST_F (EditorFixture, EchoesOfTheShownOrderDoNotRebuildTheColumns)
{
    setSelectedTab (processor, 3);
    open();
    auto* before = column (*editor, 0);
    processor.restoredOrderPending = true;
    runOneBlock (harness);
    editor->timerCallback();
    EXPECT_EQ (column (*editor, 0), before);
    EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), 3);
    EXPECT_EQ (selectedTabValue (processor), 3);
}

TEST_F (EditorFixture, ExtraTabFollowsTheOrder)
{
    open();
    processor.setOrderFromMessageThread (orderOf ({ 0, 1, 2, 3, 4, 5, 6 }));
    editor->timerCallback();
    EXPECT_TRUE (editor->hasExtraProcessor);
    EXPECT_TRUE (processor.hasExtraProcessor.load());
    ASSERT_EQ (editor->tabbedBar.getNumTabs(), 7);
    EXPECT_EQ (column (*editor, 6)->option, DSP_Options::ExtraEffects);
    EXPECT_EQ (column (*editor, 6)->getShownPage(), nullptr);

    processor.setOrderFromMessageThread (orderOf ({ 0, 1, 2, 3, 4, 5 }));
    editor->timerCallback();
    EXPECT_FALSE (editor->hasExtraProcessor);
    EXPECT_FALSE (processor.hasExtraProcessor.load());
}

TEST_F (EditorFixture, SelectedTabRules)
{
    struct Case
    {
        const char* name;
        DSPOrder order;
        int storedTab;
        int selected;
        int parameterAfter;
    };
    const Case cases[] {
        { "stored tab of six", orderOf ({ 0, 1, 2, 3, 4, 5 }), 3, 3, 3 },
        { "default tab of six", orderOf ({ 0, 1, 2, 3, 4, 5 }), 5, 5, 5 },
        { "stored tab past a shorter order", orderOf ({ 0, 1, 2, 3 }), 5, 0, 0 },
        { "first tab", orderOf ({ 2, 0 }), 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setOrderFromMessageThread (c.order);
        setSelectedTab (processor, c.storedTab);
        open();
        editor->timerCallback();
        EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), c.selected);
        EXPECT_EQ (selectedTabValue (processor), c.parameterAfter);
        editor.reset();
    }
}

TEST_F (EditorFixture, SelectedTabFollowsClicksAndTheHostBothWays)
{
    open();
    editor->tabbedBar.setCurrentTabIndex (2);
    EXPECT_EQ (selectedTabValue (processor), 2);

    setSelectedTab (processor, 4);
    EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), 4);

    // An order that changes rebuilds the columns with the first one selected.
    processor.setOrderFromMessageThread (orderOf ({ 1, 0, 2, 3, 4, 5 }));
    editor->timerCallback();
    EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), 0);
    EXPECT_EQ (selectedTabValue (processor), 0);

    // The host writing a tab beyond the columns selects the first and says so.
    processor.setOrderFromMessageThread (orderOf ({ 1, 0 }));
    editor->timerCallback();
    setSelectedTab (processor, 6);
    EXPECT_EQ (editor->tabbedBar.getCurrentTabIndex(), 0);
    EXPECT_EQ (selectedTabValue (processor), 0);
}

TEST_F (EditorFixture, PageSwitchWritesTheFlagAndAFlagWrittenElsewhereIsFollowed)
{
    open();
    auto* noise = column (*editor, 5);
    ASSERT_EQ (noise->option, DSP_Options::Noise);
    EXPECT_TRUE (noise->simpleAdvancedButton.isVisible());
    EXPECT_FALSE (column (*editor, 2)->simpleAdvancedButton.isVisible()); // resampling
    EXPECT_FALSE (column (*editor, 3)->simpleAdvancedButton.isVisible()); // half-time

    noise->simpleAdvancedButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (processor.noiseUIState.load());
    EXPECT_FALSE (noise->isShowingSimplePage());

    // A preset flips the reverb to its advanced page: followed at the window's next tick, not
    // written back.
    auto* reverb = column (*editor, 4);
    processor.reverbUIState = false;
    editor->timerCallback();
    EXPECT_FALSE (reverb->isShowingSimplePage());
    EXPECT_FALSE (reverb->simpleAdvancedButton.getToggleState());
    EXPECT_FALSE (processor.reverbUIState.load());
}

// After a long time without audio the ring towards the audio thread is full: a drop that
// cannot be handed over must not leave the columns showing an order that neither runs nor saves.
TEST_F (EditorFixture, ADropThatCannotBeHandedOverPutsTheColumnsBack)
{
    open();
    while (processor.orderFromEditorFifo.getAvailableSpace() > 0)
        processor.orderFromEditorFifo.push (processor.dspOrder);

    DragDriver drag { editor->tabbedBar, *column (*editor, 2) };
    drag.press();
    drag.moveTo (400);
    drag.dropOnBar();
    editor->timerCallback();
    EXPECT_EQ (shownOrder (*editor), processor.dspOrder);
    EXPECT_EQ (processor.dspOrder, orderOf ({ 0, 1, 2, 3, 4, 5 }));
}
