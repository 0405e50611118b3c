// The save dialog, the preset bar's questions and menu, and reset-all on a real (virtual) display: ctest's
// PresetBarDialogsOnAVirtualDisplay runs them under xvfb-run. They use the test home's preset
// folder, which their fixture name locks for them.
#include "gui/laf/UiScale.h"
#include "gui/widgets/ConfirmResetDialog.h"
#include "support/EditorHarness.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace EditorTesting;

namespace
{
struct PresetStoreWindowDialogs : testing::Test
{
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        if (! root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            GTEST_SKIP() << "the preset folder is not inside the test home";
        root.deleteRecursively();
        Service::PresetManager::createFolders (root);
    }

    void TearDown() override
    {
        editor.reset();
        pumpMessages();
        if (root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            root.deleteRecursively();
    }

    juce::AlertWindow* openQuestion() const
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    juce::File root = Service::PresetManager::defaultDirectory;
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessor& processor = *harness.processor;
    std::unique_ptr<ZUVBasePluginAudioProcessorEditor> editor;
};
} // namespace

TEST_F (PresetStoreWindowDialogs, TheSaveDialogOpensAndACancelWritesNothing)
{
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->presetPanel.saveButton.triggerClick();
    pumpMessages();
    // With no desktop dialog tool installed the framework's own dialog is modal here.
    const auto desktopTool = juce::File ("/usr/bin/zenity").exists() || juce::File ("/usr/bin/kdialog").exists();
    if (! desktopTool)
    {
        EXPECT_NE (dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()), nullptr);
    }
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        modal->exitModalState (0);
        pumpMessages();
    }
    EXPECT_TRUE (root.findChildFiles (juce::File::findFiles, true, "*.preset").isEmpty());

    // Closing the window while the dialog is open takes the dialog with it.
    editor->presetPanel.saveButton.triggerClick();
    pumpMessages();
    editor.reset();
    pumpMessages();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (PresetStoreWindowDialogs, ReplacingAPresetIsAskedOnScreenAndALateAnswerFindsNothing)
{
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile ("Mine.preset")));
    const auto target = root.getChildFile ("Mine.preset");
    const auto original = target.loadFileAsString();
    processor.apvts.getParameter ("paramAgeLevel")->setValueNotifyingHost (0.9f);

    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->presetPanel.saveToChosenFile (target);
    pumpMessages();
    auto* question = openQuestion();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Replace Preset");
    question->exitModalState (0);
    pumpMessages();
    EXPECT_EQ (target.loadFileAsString(), original) << "declined";

    editor->presetPanel.saveToChosenFile (target);
    pumpMessages();
    ASSERT_NE (openQuestion(), nullptr);
    openQuestion()->exitModalState (1);
    pumpMessages();
    EXPECT_NE (target.loadFileAsString(), original) << "agreed";
    const auto replaced = target.loadFileAsString();

    // The window goes while the question is open: the answer that follows changes nothing.
    processor.apvts.getParameter ("paramAgeLevel")->setValueNotifyingHost (0.1f);
    editor->presetPanel.saveToChosenFile (target);
    pumpMessages();
    ASSERT_NE (openQuestion(), nullptr);
    editor.reset();
    pumpMessages();
    EXPECT_EQ (target.loadFileAsString(), replaced);
}

namespace
{
template <typename Wanted>
Wanted* findInside (juce::Component* parent)
{
    if (parent == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<Wanted*> (parent))
        return found;
    for (auto* child : parent->getChildren())
        if (auto* found = findInside<Wanted> (child))
            return found;
    return nullptr;
}
} // namespace

// Where the desktop has no dialog tool the framework's own browser asks for the name: it lists
// the presets there are, and picking one puts its name in the box.
TEST_F (PresetStoreWindowDialogs, TheSaveDialogListsThePresetsToPickFrom)
{
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile ("Warm.preset")));
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->presetPanel.saveButton.triggerClick();
    pumpMessages();
    auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    if (dialog == nullptr)
        GTEST_SKIP() << "a desktop dialog tool answered instead of the framework's browser";

    auto* browser = findInside<juce::FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    auto* display = browser->getDisplayComponent();
    ASSERT_NE (display, nullptr);
    auto& listing = display->directoryContentsList;
    const auto preset = root.getChildFile ("Warm.preset");
    const auto listed = [&]
    {
        for (int i = 0; i < listing.getNumFiles(); ++i)
            if (listing.getFile (i) == preset)
                return true;
        return false;
    };
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return ! listing.isStillLoading() && listed(); }, 3000.0))
        << "the list holds " << listing.getNumFiles() << " entries";

    display->setSelectedFile (preset);
    EXPECT_EQ (browser->getSelectedFile (0), preset);

    dialog->exitModalState (0);
    pumpMessages();
}

// The bar's own questions are drawn at their window's scale, as the reset question is.
TEST_F (PresetStoreWindowDialogs, TheBarsQuestionsGrowWithTheirWindow)
{
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile ("Warm.preset")));
    ASSERT_TRUE (root.getChildFile ("Blocked.preset").createDirectory());
    const auto longest = juce::String::repeatedString ("x", PresetPanel::maxNameLength) + ".preset";
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile (longest)));
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        juce::Component window;
        Ui::setWindowScale (window, scale);
        PresetPanel panel (*processor.presetManager);
        window.addAndMakeVisible (panel);

        const std::pair<juce::String, const char*> asks[] { { "Warm.preset", "Replace Preset" },
                                                            { "Blocked.preset", "Preset Not Saved" },
                                                            { longest, "Replace Preset" },
                                                            { "y" + longest, "Preset Not Saved" } };
        for (const auto& [chosen, title] : asks)
        {
            SCOPED_TRACE (juce::String (scale) + " " + title + " " + chosen.substring (0, 10));
            panel.saveToChosenFile (root.getChildFile (chosen));
            pumpMessages();
            auto* question = dynamic_cast<ConfirmReset::QuestionWindow*> (openQuestion());
            ASSERT_NE (question, nullptr);
            EXPECT_EQ (question->getName(), title);
            EXPECT_FLOAT_EQ (question->getDesktopScaleFactor(), scale);
            ASSERT_NE (question->getPeer(), nullptr);
            EXPECT_NEAR (question->getPeer()->getBounds().getWidth(), question->getWidth() * scale, 1.0f);
            EXPECT_GE (question->getTextLayout().getNumLines(), 3) << "the title, a gap and the message's own lines";
            EXPECT_LE (question->getWidth(), 640) << "a long name is cut short";
            question->exitModalState (0);
            pumpMessages();
            EXPECT_EQ (openQuestion(), nullptr);
        }
    }
}

// The preset menu opened on the window and closed with Escape: what the menu covered shows the
// window again at once, not the menu's picture until the pointer next moves over it. (Popup
// menus are windows of their own; nothing but the window under them can paint that area.) The
// key is handed to the window directly rather than read from the display connection, so the
// menu closes while nothing reads the connection, every time; a key read from the connection
// leaves the picture only when the server's notice to repaint comes a little late, as it did
// inside a host in some tries.
TEST_F (PresetStoreWindowDialogs, AClosedMenuLeavesNoPictureBehind)
{
    editor = std::make_unique<ZUVBasePluginAudioProcessorEditor> (processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    const auto settle = [] (double ms) { MessageLoop::runUntil ([] { return false; }, ms); };
    settle (500.0);
    const auto before = VirtualDisplay::screenPicture (*editor);
    ASSERT_TRUE (before.isValid());

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        SCOPED_TRACE (attempt);
        editor->presetPanel.presetList.showPopup();
        settle (300.0);
        const auto openMenu = [this]() -> juce::Component*
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != editor.get() && c->isVisible())
                    return c;
            return nullptr;
        };
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr) << "the menu opened";
        const auto covered = editor->getLocalArea (nullptr, menu->getScreenBounds()).getIntersection (editor->getLocalBounds());
        ASSERT_FALSE (covered.isEmpty());

        // A repaint of part of the window may differ from the whole one by a few levels where a
        // shape's edge crosses the repainted area's edge.
        const auto differingInside = [&] (const juce::Image& picture)
        {
            int differing = 0;
            for (int y = covered.getY(); y < covered.getBottom(); ++y)
                for (int x = covered.getX(); x < covered.getRight(); ++x)
                {
                    const auto a = picture.getPixelAt (x, y), b = before.getPixelAt (x, y);
                    differing += std::abs (a.getRed() - b.getRed()) > 3 || std::abs (a.getGreen() - b.getGreen()) > 3
                                         || std::abs (a.getBlue() - b.getBlue()) > 3
                                     ? 1
                                     : 0;
                }
            return differing;
        };
        ASSERT_GT (differingInside (VirtualDisplay::screenPicture (*editor)), 0) << "the menu shows over the window";

        ASSERT_NE (editor->getPeer(), nullptr);
        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        settle (200.0);
        ASSERT_EQ (openMenu(), nullptr) << "Escape closed it";
        EXPECT_EQ (differingInside (VirtualDisplay::screenPicture (*editor)), 0)
            << "pixels of the menu left in " << covered.toString();
    }
}

// Reset-all answered "Yes", then one audio block, then the window's tick: the defaults in
// place and no preset named.
TEST_F (PresetStoreWindowDialogs, ResetAllWithTheDefaultOrderAndWithAnother)
{
    for (const auto& startOrder : { orderOf ({ 0, 1, 2, 3, 4, 5 }), orderOf ({ 5, 4, 3, 2, 1, 0 }) })
    {
        const auto isDefault = startOrder == orderOf ({ 0, 1, 2, 3, 4, 5 });
        SCOPED_TRACE (isDefault ? "default order" : "another order");
        ProcessorHarness local;
        auto& p = *local.processor;
        p.setOrderFromMessageThread (startOrder);
        runOneBlock (local);
        local.set ("mainLevel", 0.2f);
        local.set ("paramAgeLevel", 80.0f);
        p.distUIState = false;
        p.apvts.state.setProperty ("distUIState", false, nullptr);

        ASSERT_TRUE (p.presetManager->savePreset (root.getChildFile ("Before Reset." + Service::PresetManager::extension)));

        auto window = std::make_unique<ZUVBasePluginAudioProcessorEditor> (p);
        window->timerCallback();
        ASSERT_EQ (shownOrder (*window), startOrder);
        ASSERT_EQ (window->presetPanel.presetList.getText(), "Before Reset");
        auto* firstColumn = column (*window, 0);

        window->resetAllButton.triggerClick();
        pumpMessages();
        ASSERT_NE (window->resetAlertWindow, nullptr);
        window->resetAlertWindow->exitModalState (1);
        pumpMessages();
        runOneBlock (local);
        window->timerCallback();

        EXPECT_NEAR (p.apvts.getRawParameterValue ("mainLevel")->load(), 0.7f, 1.0e-6f);
        const auto* age = p.apvts.getParameter ("paramAgeLevel");
        EXPECT_NEAR (age->getValue(), age->getDefaultValue(), 1.0e-6f);
        EXPECT_TRUE (p.distUIState.load());
        EXPECT_TRUE ((bool) p.apvts.state.getProperty ("distUIState"));
        EXPECT_EQ (p.dspOrder, orderOf ({ 0, 1, 2, 3, 4, 5 }));
        EXPECT_EQ (shownOrder (*window), orderOf ({ 0, 1, 2, 3, 4, 5 }));
        EXPECT_EQ (p.presetManager->getCurrentPresetName(), "") << "the defaults are no preset";
        EXPECT_EQ (window->presetPanel.presetList.getText(), "");
        if (isDefault)
        {
            EXPECT_EQ (column (*window, 0), firstColumn) << "no order sent, the columns stay";
        }
        window.reset();
        pumpMessages();
    }
}
