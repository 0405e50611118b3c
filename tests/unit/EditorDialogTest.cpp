// The reset confirmation against everything that can happen while it is open. A modal dialog
// needs a display: these run under xvfb-run (ctest's EditorDialogsOnAVirtualDisplay).
#include "gui/laf/PushButtonLAF.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/ConfirmResetDialog.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace EditorTesting;

namespace
{
struct DialogFixture : testing::Test
{
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }

    void TearDown() override
    {
        editor.reset();
        pumpMessages();
    }

    ProcessorHarness harness;
    ZUVBasePluginAudioProcessor& processor = *harness.processor;
    std::unique_ptr<ZUVBasePluginAudioProcessorEditor> editor;
};

// A page as pages keep their question: a member beside the page's controls.
struct Page : juce::Component
{
    std::unique_ptr<juce::AlertWindow> question;
};
} // namespace

TEST_F (DialogFixture, ConfirmingResetAllWhileTheColumnsRebuild)
{
    processor.setOrderFromMessageThread (orderOf ({ 5, 4, 3, 2, 1, 0 }));
    harness.set ("mainLevel", 0.2f);
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->resetAllButton.triggerClick();
    pumpMessages();
    ASSERT_NE (editor->resetAlertWindow, nullptr);
    ASSERT_TRUE (editor->resetAlertWindow->isCurrentlyModal());

    // A restored project arrives while the question is open: the columns are rebuilt.
    processor.setOrderFromMessageThread (orderOf ({ 1, 0, 2, 3, 4, 5 }));
    editor->timerCallback();
    ASSERT_EQ (shownOrder (*editor), orderOf ({ 1, 0, 2, 3, 4, 5 }));

    editor->resetAlertWindow->exitModalState (1);
    pumpMessages();
    EXPECT_EQ (editor->resetAlertWindow, nullptr);
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("mainLevel")->load(), 0.7f, 1.0e-6f);
    EXPECT_EQ (processor.dspOrder, orderOf ({ 0, 1, 2, 3, 4, 5 }));
    editor->timerCallback();
    EXPECT_EQ (shownOrder (*editor), orderOf ({ 0, 1, 2, 3, 4, 5 }));
}

TEST_F (DialogFixture, TheHostClosingTheWindowWhileTheQuestionIsOpen)
{
    harness.set ("mainLevel", 0.2f);
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->resetAllButton.triggerClick();
    pumpMessages();
    ASSERT_NE (editor->resetAlertWindow, nullptr);

    editor.reset();
    pumpMessages();
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("mainLevel")->load(), 0.2f, 1.0e-6f);
}

TEST_F (DialogFixture, ASecondClickReplacesTheQuestionAndTheFirstAnswerIsDropped)
{
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->resetAllButton.triggerClick();
    pumpMessages();
    auto* first = editor->resetAlertWindow.get();
    editor->resetAllButton.triggerClick();
    pumpMessages();
    ASSERT_NE (editor->resetAlertWindow, nullptr);
    EXPECT_NE (editor->resetAlertWindow.get(), first);
    EXPECT_TRUE (editor->resetAlertWindow->isCurrentlyModal());

    editor->resetAlertWindow->exitModalState (0);
    pumpMessages();
    EXPECT_EQ (editor->resetAlertWindow, nullptr);
}

TEST_F (DialogFixture, APageRemovedWhileItsQuestionIsOpenIgnoresTheAnswer)
{
    int resets = 0;
    auto page = std::make_unique<Page>();
    ConfirmReset::open (*page, page->question, nullptr, "Reset?", [&] { ++resets; });
    pumpMessages();
    auto* asked = page->question.get();
    ASSERT_NE (asked, nullptr);

    asked->exitModalState (1);
    page.reset(); // the column holding the page was rebuilt before the answer was delivered
    pumpMessages();
    EXPECT_EQ (resets, 0);

    auto kept = std::make_unique<Page>();
    ConfirmReset::open (*kept, kept->question, nullptr, "Reset?", [&] { ++resets; });
    pumpMessages();
    kept->question->exitModalState (1);
    pumpMessages();
    EXPECT_EQ (resets, 1);
    EXPECT_EQ (kept->question, nullptr);
}

// Every reset question, asked from windows of three sizes: the question is drawn at its
// window's scale, and its text breaks only where its message does, so no word stands alone.
TEST_F (DialogFixture, TheResetQuestionGrowsWithItsWindowAndBreaksOnlyAtItsLineBreak)
{
    const char* messages[] {
        "Are you sure you want to reset all Noise\nparameters to their default values?",
        "Are you sure you want to reset all Modulation\nparameters to their default values?",
        "Are you sure you want to reset all\nSaturation parameters to their default values?",
        "Are you sure you want to reset all Reverb\nparameters to their default values?",
        "Are you sure you want to reset all Vivuzeri\nparameters to their default values?",
        "Are you sure you want to reset all\nCrumble parameters to their default values?",
        "Are you sure you want to reset all Parameters to their default values?",
    };
    AlertWindowLAF look;
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
        for (const juce::String message : messages)
        {
            SCOPED_TRACE (juce::String (scale) + ": " + message);
            Page page;
            Ui::setWindowScale (page, scale);
            ConfirmReset::open (page, page.question, &look, message, {});
            pumpMessages();
            auto* question = dynamic_cast<ConfirmReset::QuestionWindow*> (page.question.get());
            ASSERT_NE (question, nullptr);
            EXPECT_FLOAT_EQ (question->getDesktopScaleFactor(), scale);
            ASSERT_NE (question->getPeer(), nullptr);
            EXPECT_NEAR (question->getPeer()->getBounds().getWidth(), question->getWidth() * scale, 1.0f);

            // The title, the empty line under it, then the message's own lines, whole.
            const auto& layout = question->getTextLayout();
            const auto shown = juce::String ("Confirm Reset\n\n") + message;
            juce::StringArray lines;
            for (int i = 0; i < layout.getNumLines(); ++i)
                lines.add (shown.substring (layout.getLine (i).stringRange.getStart(), layout.getLine (i).stringRange.getEnd())
                               .trim());
            auto expected = juce::StringArray::fromLines (shown);
            lines.removeEmptyStrings();
            expected.removeEmptyStrings();
            EXPECT_EQ (lines.joinIntoString ("|"), expected.joinIntoString ("|"));

            // The look draws the text 40 in from the left and keeps 40 clear on the right.
            EXPECT_GE (question->getWidth(), (int) std::ceil (layout.getWidth()) + 80);
            question->exitModalState (0);
            pumpMessages();
            EXPECT_EQ (page.question, nullptr);
        }
}

// Opened on a real display with the largest size stored, the window never exceeds the display:
// on a screen too small for it, it shows the largest size that fits.
TEST_F (DialogFixture, TheWindowOpensNoLargerThanItsDisplay)
{
    processor.editorSize = 7.0f;
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    EXPECT_LE (editor->getWidth(), display->userArea.getWidth());
    EXPECT_LE (editor->getHeight(), display->userArea.getHeight());
    EXPECT_FLOAT_EQ (Ui::scaleOf (*editor), ZUVBasePluginAudioProcessorEditor::fittedScale (2.0f, display->userArea));
    EXPECT_EQ (processor.editorSize.load(), 7.0f);
}
