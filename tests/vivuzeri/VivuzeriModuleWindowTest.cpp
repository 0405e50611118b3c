// The half-time module's window: the single-page frame, and its page as the module drives it,
// from the module's own transport values and display rings.
#include "gui/tabs/HalfTimePage.h"
#include "support/SinglePageWindow.h"
#include "support/ModuleWindowPictures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace SinglePageWindow;
namespace ids = TimeStretchParamIDs;

SimpleTab_5& pageOf (Window& window) { return dynamic_cast<SimpleTab_5&> (*window.simpleTab); }
} // namespace

TEST (VivuzeriModuleWindow, ShowsItsOnePageWithoutAPageSwitch)
{
    ProcessorHarness rig;
    auto window = open (*rig.processor);
    ASSERT_NE (window, nullptr) << "the product's own window, not a generic one";
    expectFrame (*window);
}

TEST (VivuzeriModuleWindow, ThemeSwitchKeepsThePageFlag)
{
    ProcessorHarness rig;
    expectThemeSwitch (*rig.processor);
}

// A fresh instance: speed at 0.5x, interval 1/2 (two beats on the ramp), mix at 0, reverse on,
// and the mix knob drawing its value at full level (the module has no master level).
TEST (VivuzeriModuleWindow, AFreshPageShowsTheDefaults)
{
    ProcessorHarness rig;
    auto window = open (*rig.processor);
    auto& page = pageOf (*window);
    page.timerCallback();

    EXPECT_FALSE (page.bypassButton.getToggleState());
    EXPECT_EQ (page.speedSlider.getValue(), 0.0);
    EXPECT_EQ (page.speedSlider.getTextFromValue (page.speedSlider.getValue()), "0.5x");
    EXPECT_EQ (page.intervalSlider.getValue(), 3.0);
    EXPECT_EQ (page.intervalLAF.caption, "1/2");
    EXPECT_DOUBLE_EQ (page.histogram.ramp.cycleBeats, 2.0);
    EXPECT_EQ (page.mixSlider.getValue(), 0.0);
    EXPECT_TRUE (page.reverseButton.getToggleState());
    EXPECT_EQ (page.mixLAF.masterLevel, 1.0f);
    for (auto* slider : page.sliders)
        EXPECT_TRUE (slider->isEnabled()) << slider->getName();
}

// What the page's tick takes from the module: the transport into the ramp, the newest output
// block's peak into the level history, the interval into the ramp and the knob's caption.
TEST (VivuzeriModuleWindow, PageFollowsTheModulesTransportAndOutput)
{
    ProcessorHarness rig (48000.0, 512);
    rig.set (ids::reverse, 0.0f);
    rig.set (ids::speed, 1.0f);
    rig.set (ids::mix, 1.0f);
    rig.processor->prepareToPlay (48000.0, 512);
    auto window = open (*rig.processor);
    auto& page = pageOf (*window);
    auto& ramp = page.histogram.ramp;

    rig.playHead.set (true, 100.0, 6.0);
    auto block = TestSignals::sine (2, 512, 440.0, 48000.0, 0.6f);
    rig.process (block);
    page.timerCallback();
    EXPECT_NEAR (page.histogram.pendingPeak, 0.6f, 0.01f);
    EXPECT_TRUE (page.histogram.hasPendingPeak);
    EXPECT_DOUBLE_EQ (ramp.bpm, 100.0);
    EXPECT_DOUBLE_EQ (ramp.displayBeat, 6.0) << "a start snaps the ramp to the host's position";
    EXPECT_TRUE (ramp.isPlaying);
    EXPECT_TRUE (page.histogram.isActive);
    EXPECT_TRUE (page.reverseLAF.animating);

    const struct
    {
        float choice;
        double beats;
        const char* caption;
    } intervals[] { { 0, 0.5, "1/8" }, { 1, 1.0 / 3.0, "1/8T" }, { 2, 1.0, "1/4" }, { 6, 16.0, "4/1" } };
    for (const auto& c : intervals)
    {
        rig.set (ids::interval, c.choice);
        page.timerCallback();
        EXPECT_DOUBLE_EQ (ramp.cycleBeats, c.beats) << c.caption;
        EXPECT_EQ (page.intervalLAF.caption, c.caption);
    }

    rig.set (ids::bypass, 1.0f);
    page.timerCallback();
    EXPECT_FALSE (page.histogram.isActive);
    EXPECT_FALSE (ramp.isActive);
    EXPECT_FALSE (page.reverseLAF.animating);

    rig.set (ids::bypass, 0.0f);
    rig.playHead.set (false);
    rig.process (block);
    page.timerCallback();
    EXPECT_FALSE (page.histogram.isActive) << "stopped";
    EXPECT_FALSE (ramp.isPlaying);
    EXPECT_FALSE (page.reverseLAF.animating);
}

TEST (VivuzeriModuleWindow, PowerSwitchGreysThePage)
{
    ProcessorHarness rig;
    expectBypassDisablesThePage (*rig.processor, ids::bypass);
}

TEST (VivuzeriModuleWindow, ResetBringsBackTheFiveDefaultsOnlyOnYes)
{
    ProcessorHarness rig;
    auto window = open (*rig.processor);
    expectResetAnswers (*rig.processor, *window->simpleTab);
}

TEST (VivuzeriModuleWindow, EveryPictureTheWindowDrawsIsInTheProductsOwnTable)
{
    // The product embeds a chosen list of pictures; one left out would silently not be drawn.
    ArtworkHolder artwork;
    for (const auto* image : { "tabshadow2x_png", "tab_shadow_dark_png", "light_bg_shadow_png", "dark_shadow_main_slider_png",
                               "small_slider_light_shadow_png", "horizontalSliderShadow_light_png",
                               "horizontal_slider_dropshadow_png" })
        EXPECT_TRUE (artwork->getImage (image).isValid()) << image;
    for (const auto* drawable : { "zuvLogoSVG_svg", "halftime_label_svg", "Drag_Icon_dots_MURK_svg", "resetIcon_svg",
                                  "undoButton_svg", "redoButton_svg", "saveButton_svg", "adv_button_bg_light_svg",
                                  "large_slider_thumb_svg", "small_slider_lines_svg" })
        EXPECT_NE (artwork->getDrawable (drawable), nullptr) << drawable;
    // Nothing of another product's pages comes along.
    EXPECT_EQ (artwork->getDrawable ("crumble_label_svg"), nullptr);
    EXPECT_EQ (artwork->getDrawable ("noise_label_svg"), nullptr);
}

TEST (VivuzeriModuleWindow, KeepsItsFreshPictureThroughEveryChangeAndRests)
{
    expectModuleWindowKeepsItsFreshPictureAndRests();
}
