// The resampling module's window: the single-page frame, and its page as the module drives it,
// from the module's transport flag and its effect's amounts.
#include "gui/tabs/ResamplingPage.h"
#include "support/ModuleWindowPictures.h"
#include "support/SinglePageWindow.h"

#include <gtest/gtest.h>

namespace
{
using namespace SinglePageWindow;
namespace ids = ResamplingIDs;

SimpleTab_6& pageOf (Window& window) { return dynamic_cast<SimpleTab_6&> (*window.simpleTab); }
} // namespace

TEST (CrumbleModuleWindow, ShowsItsOnePageWithoutAPageSwitch)
{
    ProcessorHarness rig;
    auto window = open (*rig.processor);
    ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";
    expectFrame (*window);
}

TEST (CrumbleModuleWindow, ThemeSwitchKeepsThePageFlag)
{
    ProcessorHarness rig;
    expectThemeSwitch (*rig.processor);
}

// The picture's amounts from the controls, through the module's effect with nothing scaling
// them; its bars run only while the host plays and the module is on.
TEST (CrumbleModuleWindow, SpectrumShowsTheControlsWhileTheHostPlays)
{
    ProcessorHarness rig (48000.0, 512);
    auto window = open (*rig.processor);
    auto& page = pageOf (*window);

    const struct
    {
        float degrade, crush, degradeAmount, crushAmount;
    } cases[] { { -16, 15, 0.144f, 0.18f }, { 0, 0, 0.0f, 0.0f }, { -100, 100, 0.9f, 1.0f }, { -50, 83.34f, 0.45f, 1.0f } };
    for (const auto& c : cases)
    {
        rig.set (ids::downsample, c.degrade);
        rig.set (ids::bitCrush, c.crush);
        page.timerCallback();
        EXPECT_NEAR (page.display.amount, c.degradeAmount, 1.0e-4f) << c.degrade;
        EXPECT_NEAR (page.display.crush, c.crushAmount, 1.0e-4f) << c.crush;
    }
    for (auto* look : { &page.knobLAF, &page.degradeLAF })
        EXPECT_EQ (look->masterLevel, 1.0f);
    EXPECT_EQ (page.rangeLAF.masterLevel, 1.0f);

    juce::AudioBuffer<float> block (2, 512);
    const struct
    {
        bool playing, bypassed, active;
    } transport[] { { false, false, false }, { true, false, true }, { true, true, false }, { false, true, false } };
    for (const auto& t : transport)
    {
        rig.set (ids::bypass, t.bypassed ? 1.0f : 0.0f);
        rig.playHead.set (t.playing);
        block.clear();
        rig.process (block);
        page.timerCallback();
        EXPECT_EQ (page.display.isActive, t.active) << "playing " << t.playing << ", bypassed " << t.bypassed;
    }
}

// The controls show their parameters: both thumbs of the band on the two cut-offs, the knobs and
// the mode switch on theirs.
TEST (CrumbleModuleWindow, ControlsShowTheirParameters)
{
    ProcessorHarness rig;
    rig.set (ids::lowCutoff, 250.0f);
    rig.set (ids::highCutoff, 7000.0f);
    rig.set (ids::downsample, -40.0f);
    rig.set (ids::bitCrush, 66.0f);
    rig.set (ids::smooth, 20.0f);
    rig.set (ids::mode, 1.0f);
    auto window = open (*rig.processor);
    auto& page = pageOf (*window);

    EXPECT_NEAR (page.rangeSlider.getMinValue(), 250.0, 0.5);
    EXPECT_NEAR (page.rangeSlider.getMaxValue(), 7000.0, 1.0);
    EXPECT_NEAR (page.degradeSlider.getValue(), -40.0, 1.0e-3);
    EXPECT_NEAR (page.crushSlider.getValue(), 66.0, 1.0e-3);
    EXPECT_NEAR (page.smoothSlider.getValue(), 20.0, 1.0e-3);
    EXPECT_TRUE (page.modeButton.getToggleState());

    page.rangeSlider.setMinValue (100.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.processor->apvts.getRawParameterValue (ids::lowCutoff)->load(), 100.0f, 0.5f);
}

TEST (CrumbleModuleWindow, PowerSwitchGreysThePage)
{
    ProcessorHarness rig;
    expectBypassDisablesThePage (*rig.processor, ids::bypass);
}

TEST (CrumbleModuleWindow, ResetBringsBackTheSevenDefaultsOnlyOnYes)
{
    ProcessorHarness rig;
    auto window = open (*rig.processor);
    expectResetAnswers (*rig.processor, *window->simpleTab);
}

TEST (CrumbleModuleWindow, EveryPictureTheWindowDrawsIsInTheProductsOwnTable)
{
    // The product embeds a chosen list of pictures; one left out would silently not be drawn.
    ArtworkHolder artwork;
    for (const auto* image : { "tabshadow2x_png", "tab_shadow_dark_png", "dark_shadow_main_slider_png",
                               "small_slider_light_shadow_png", "horizontalSliderShadow_light_png",
                               "resampling_mode_dropshadow_png", "adv_button_dark_shadow_png" })
        EXPECT_TRUE (artwork->getImage (image).isValid()) << image;
    for (const auto* drawable : { "zuvLogoSVG_svg", "crumble_label_svg", "Drag_Icon_dots_MURK_svg", "resetIcon_svg",
                                  "undoButton_svg", "redoButton_svg", "saveButton_svg", "resampling_mode_background_svg",
                                  "resampling_mode_background_dark_svg", "large_slider_thumb_svg", "small_slider_lines_svg" })
        EXPECT_NE (artwork->getDrawable (drawable), nullptr) << drawable;
    // Nothing of another product's pages comes along.
    EXPECT_EQ (artwork->getDrawable ("halftime_label_svg"), nullptr);
    EXPECT_EQ (artwork->getDrawable ("noise_label_svg"), nullptr);
}

TEST (CrumbleModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}
