// A pick from the noise module window's drop-downs, clicked as a user clicks inside a host on a
// display with a window manager, leaves the keyboard focus and the manager's active window with
// the plug-in window. ctest runs these under xvfb-run with openbox
// (MenuFocusUnderAWindowManager.<product>); anywhere else they skip.
#include "gui/editor/ModuleEditor.h"
#include "gui/tabs/NoisePages.h"
#include "support/MenuFocus.h"
#include "support/PresetFolderFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Window = AudioPluginAudioProcessorEditor;

// The preset bar's menu needs presets to list: these tests own the test home's preset folder.
class PresetStoreMenuFocus : public PresetFolderFixture
{
protected:
    void SetUp() override
    {
        if (const auto why = MenuFocus::whyItCannotRun(); why.isNotEmpty())
            GTEST_SKIP() << why;
        PresetFolderFixture::SetUp();
    }

    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};
} // namespace

TEST_F (PresetStoreMenuFocus, APickLeavesTheFocusWithThePluginWindow)
{
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Dusty.preset")));
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Hiss.preset")));

    const struct
    {
        const char* name;
        std::function<juce::ComboBox& (Window&)> box;
    } menus[] { { "the noise variant", [] (Window& w) -> juce::ComboBox& { return dynamic_cast<NoisePage&> (*w.simpleTab).vinylComboBox; } },
                { "the preset bar", [] (Window& w) -> juce::ComboBox& { return w.presetPanel.presetList; } } };

    for (const auto& menu : menus)
    {
        SCOPED_TRACE (menu.name);
        std::unique_ptr<Window> window (dynamic_cast<Window*> (processor().createEditor()));
        ASSERT_NE (window, nullptr);
        auto& box = menu.box (*window);
        // An entry other than the one shown: the variant box shows its third, the bar none.
        MenuFocus::closeAndExpectTheFocusKept (*window, box, { box.getSelectedItemIndex() == 0 ? 1 : 0 });
    }
}
