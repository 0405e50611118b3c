// A pick from the main window's drop-downs, clicked as a user clicks inside a host on a display
// with a window manager, leaves the keyboard focus and the manager's active window with the
// plug-in window: a noise page's variant box, and a preset from a group of the preset bar's menu,
// where the pick is made in a sub-menu's window. A menu that a click on an empty group left open,
// holding the focus, gives it back when Escape closes it, too. ctest runs these under xvfb-run with openbox
// (MenuFocusUnderAWindowManager.<product>); anywhere else they skip.
#include "gui/tabs/NoisePages.h"
#include "support/EditorHarness.h"
#include "support/MenuFocus.h"

#include <gtest/gtest.h>

#include <functional>

using namespace EditorTesting;

namespace
{
// The preset bar's menu needs presets to list: these tests own the test home's preset folder.
struct PresetStoreMenuFocus : testing::Test
{
    void SetUp() override
    {
        if (const auto why = MenuFocus::whyItCannotRun(); why.isNotEmpty())
            GTEST_SKIP() << why;
        if (! root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            GTEST_SKIP() << "the preset folder is not inside the test home";
        root.deleteRecursively();
        Service::PresetManager::createFolders (root);
    }

    void TearDown() override
    {
        pumpMessages();
        if (root.isAChildOf (juce::File (QUILLMOOR_TEST_HOME)))
            root.deleteRecursively();
    }

    juce::File root = Service::PresetManager::defaultDirectory;
    ProcessorHarness harness;
    ZUVBasePluginAudioProcessor& processor = *harness.processor;
};

// The noise page the window shows (before the window itself is on the screen).
NoisePage* shownNoisePage (juce::Component& parent)
{
    if (auto* page = dynamic_cast<NoisePage*> (&parent))
        return page;
    for (auto* child : parent.getChildren())
        if (child->isVisible())
            if (auto* page = shownNoisePage (*child))
                return page;
    return nullptr;
}
} // namespace

TEST_F (PresetStoreMenuFocus, APickLeavesTheFocusWithThePluginWindow)
{
    // Presets of the user's own, the menu's last group.
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile ("Dusty.preset")));
    ASSERT_TRUE (processor.presetManager->savePreset (root.getChildFile ("Hiss.preset")));

    using Window = ZUVBasePluginAudioProcessorEditor;
    const struct
    {
        const char* name;
        std::function<juce::ComboBox* (Window&)> box;
        std::vector<int> path;
        MenuFocus::Close close = MenuFocus::Close::byPick;
    } menus[] { { "a noise page's variant", [] (Window& w) -> juce::ComboBox*
                  {
                      auto* page = shownNoisePage (w);
                      return page != nullptr ? &page->vinylComboBox : nullptr;
                  },
                  { 0 } },
                { "the preset bar, in a group", [] (Window& w) { return &w.presetPanel.presetList; }, { -1, 0 } },
                // The first group is empty, an entry that cannot be picked.
                { "the preset bar, an empty group clicked, Escape", [] (Window& w) { return &w.presetPanel.presetList; },
                  { 0 }, MenuFocus::Close::byEscape } };

    for (const auto& menu : menus)
    {
        SCOPED_TRACE (menu.name);
        auto window = std::make_unique<Window> (processor);
        auto* box = menu.box (*window);
        ASSERT_NE (box, nullptr);
        MenuFocus::closeAndExpectTheFocusKept (*window, *box, menu.path, menu.close);
    }
}
