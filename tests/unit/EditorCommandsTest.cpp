// The window's preset bar, settings panel and master commands, driven without a display.
#include "support/EditorHarness.h"
#include "support/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace EditorTesting;

// Choosing a size only stores the choice's id in editorSize. The window, its panels and the box's
// text change when timerCallback reads that id.
TEST (EditorCommands, SizeChoiceResizesTheWindowAtTheNextTick)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    auto& sizes = editor.settingsPanel.sizeComboBox;
    EXPECT_EQ (sizes.getText(), "Size: 100%");

    sizes.setSelectedId (6, juce::sendNotificationSync);
    // What is stored is the choice's id, not a scale: 6 stands for 150% and 2 for 90%.
    EXPECT_EQ (harness.processor->editorSize.load(), 6.0f);
    EXPECT_EQ (editor.getWidth(), 1337) << "applied by the timer, not by the choice";
    editor.timerCallback();
    // The width is cut to whole pixels: 1337 * 1.5 = 2005.5 gives 2005, and at 90% below 1203.3
    // gives 1203.
    EXPECT_EQ (editor.getWidth(), 2005);
    EXPECT_EQ (editor.getHeight(), 1017);
    EXPECT_EQ (sizes.getText(), "Size: 150%");
    EXPECT_EQ (editor.settingsPanel.getBounds(), editor.settingsPanelBounds());
    EXPECT_EQ (editor.presetPanel.getBounds(), editor.boundsOf (ZUVBasePluginAudioProcessorEditor::Place::presetBar));

    // A size stored from elsewhere (a restored project) is shown by the choice once applied.
    harness.processor->editorSize = 2.0f;
    editor.timerCallback();
    EXPECT_EQ (sizes.getText(), "Size: 90%");
    EXPECT_EQ (editor.getWidth(), 1203);
}

TEST (EditorCommands, BypassDisablesThePresetBarButNotTheSettings)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    EXPECT_TRUE (editor.presetPanel.isEnabled());

    harness.set ("mainBypass", 1.0f);
    EXPECT_FALSE (editor.presetPanel.isEnabled());
    // JUCE reports a component as disabled while its parent is, so the list follows the bar
    // without being switched itself.
    EXPECT_FALSE (editor.presetPanel.presetList.isEnabled());
    EXPECT_TRUE (editor.settingsButton.isEnabled());
    EXPECT_TRUE (editor.settingsPanel.isEnabled());
    // The bypass button has to stay usable while bypassed, or the window would offer no way to
    // switch the plugin back on.
    EXPECT_TRUE (editor.masterBypassButton.isEnabled());

    harness.set ("mainBypass", 0.0f);
    EXPECT_TRUE (editor.presetPanel.isEnabled());
}

TEST (EditorCommands, SettingsPanelOpensClosesAndHidesOnAClickElsewhere)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    auto& panel = editor.settingsPanel;
    ASSERT_FALSE (panel.isVisible());
    // JUCE paints the last child in front, so the panel must keep the highest index to cover the
    // columns when it opens.
    EXPECT_EQ (editor.getIndexOfChildComponent (&panel), editor.getNumChildComponents() - 1) << "on top";

    editor.buttonClicked (&editor.settingsButton);
    EXPECT_TRUE (panel.isVisible());
    editor.buttonClicked (&editor.settingsButton);
    EXPECT_FALSE (panel.isVisible());

    // Hands the editor a press that landed on another component, with the window point converted
    // to that component's own coordinates. The editor's mouseDown has to work out from such an
    // event whether the press was inside the panel.
    const auto clickAt = [&] (juce::Component& target, juce::Point<int> inWindow)
    {
        const auto local = target.getLocalPoint (&editor, inWindow).toFloat();
        editor.mouseDown (WidgetTestSupport::mouseEvent (target, local, local));
    };

    editor.buttonClicked (&editor.settingsButton);
    // The box's bounds are relative to the panel, so the panel's position is added to get a point
    // in the window.
    clickAt (panel.sizeComboBox, panel.sizeComboBox.getBounds().getCentre() + panel.getPosition());
    EXPECT_TRUE (panel.isVisible()) << "a click inside keeps it open";
    clickAt (panel, panel.getBounds().getCentre());
    EXPECT_TRUE (panel.isVisible());
    clickAt (editor.tabbedBar, editor.tabbedBar.getBounds().getCentre());
    EXPECT_FALSE (panel.isVisible());

    editor.buttonClicked (&editor.settingsButton);
    // Calls the handler directly, so closeButton must have an onClick assigned: an empty
    // std::function would throw here.
    panel.closeButton.onClick();
    EXPECT_FALSE (panel.isVisible());
}

TEST (EditorCommands, ThemeAndDescriptionsAreStoredAndReachEveryPage)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    ZUVBasePluginAudioProcessorEditor editor (processor);
    ASSERT_GT (editor.tabbedBar.getNumTabs(), 0);

    // Both directions are covered, and the run ends on dark because the rebuilt columns and the
    // reopened window below are checked against that value.
    for (auto dark : { true, false, true })
    {
        editor.settingsPanel.darkThemeButton.setToggleState (dark, juce::sendNotificationSync);
        // The flag holds the dark switch's value: true means the dark theme is on, whatever its
        // name suggests.
        EXPECT_EQ (processor.isShowingLightMode.load(), dark);
        for (int i = 0; i < editor.tabbedBar.getNumTabs(); ++i)
            EXPECT_EQ (column (editor, i)->darkUI, dark) << "column " << i;
    }

    // Columns built later, after a reorder, take the theme too.
    processor.setOrderFromMessageThread (orderOf ({ 5, 4, 3, 2, 1, 0 }));
    // The new order reaches the columns at this tick, which replaces them. Without it the loop
    // below would only look at the old columns, already dark.
    editor.timerCallback();
    for (int i = 0; i < editor.tabbedBar.getNumTabs(); ++i)
        EXPECT_TRUE (column (editor, i)->darkUI) << "column " << i;

    // The synchronous notification runs the button's handlers before returning, so the stored flag
    // can be read on the next line.
    editor.settingsPanel.showTooltipsButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (processor.showToolTips.load());
    editor.settingsPanel.showTooltipsButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (processor.showToolTips.load());

    // A window opened later shows the stored switches.
    processor.showToolTips = true;
    // No tick is run on this second window: its switches must already match the processor's flags
    // when its constructor returns.
    ZUVBasePluginAudioProcessorEditor reopened (processor);
    EXPECT_TRUE (reopened.settingsPanel.darkThemeButton.getToggleState());
    EXPECT_TRUE (reopened.settingsPanel.showTooltipsButton.getToggleState());
}

TEST (EditorCommands, DescriptionOfWhatIsUnderThePointer)
{
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessorEditor editor (*harness.processor);
    auto& bar = editor.presetPanel;
    // The noise page's variant box: its text fills most of it.
    const std::function<juce::ComboBox*(juce::Component&)> variantBox = [&] (juce::Component& parent) -> juce::ComboBox* {
        // Searches depth first and returns the first match. The lambda calls itself through the
        // captured variable, which is why that has a spelled-out std::function type instead of
        // auto.
        for (auto* child : parent.getChildren())
        {
            // The box is recognised by its help text, so rewording that text in the page makes the
            // search return null and stops the test at the assertion below.
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->getHelpText() == "Selects the noise type.")
                return box;
            if (auto* found = variantBox (*child))
                return found;
        }
        return nullptr;
    };
    auto* box = variantBox (editor);
    ASSERT_NE (box, nullptr);
    ASSERT_GT (box->getNumChildComponents(), 0);
    // The pointer over the box's text is really over this child, so asking about the child must
    // give the box's description.
    auto* boxText = box->getChildComponent (0);
    auto* page = box->getParentComponent();
    // The empty results matter as much as the texts: a null component, meaning nothing under the
    // pointer, gives an empty string, and a page does not take on the description of a box inside
    // it.
    const std::pair<const juce::Component*, const char*> cases[] {
        { &bar.nextButton, "Load the next preset." },
        { &bar.previousButton, "Load the previous preset." },
        { &bar.saveButton, "Save the current settings as a preset." },
        { &bar.undoButton, "Undo the last parameter change." },
        { &bar.redoButton, "Redo the last parameter change." },
        { &bar.presetList, "" },
        { &bar, "" },
        { &editor, "" },
        { nullptr, "" },
        { &editor.masterBypassButton, "Turns the entire plugin on or off." },
        { box, "Selects the noise type." },
        { boxText, "Selects the noise type." },
        { page, "" },
    };
    for (const auto& [component, text] : cases)
        EXPECT_EQ (ZUVBasePluginAudioProcessorEditor::descriptionFor (component), juce::String (text));
}

TEST (EditorCommands, UndoAndRedoButtonsStepTheProcessorsHistory)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    ZUVBasePluginAudioProcessorEditor editor (processor);
    // A property of its own, so the history can be checked without touching a real parameter.
    const juce::Identifier probe ("undoProbe");

    // Transactions on both sides keep the probe in a step of its own. Otherwise one undo could
    // also take back changes recorded while the processor and window were built.
    processor.undoManager.beginNewTransaction();
    processor.apvts.state.setProperty (probe, 1, &processor.undoManager);
    processor.undoManager.beginNewTransaction();

    editor.presetPanel.undoButton.onClick();
    // The property did not exist before, so undoing its creation removes it altogether instead of
    // leaving an earlier value.
    EXPECT_FALSE (processor.apvts.state.hasProperty (probe));
    editor.presetPanel.redoButton.onClick();
    EXPECT_EQ ((int) processor.apvts.state.getProperty (probe), 1);
}
