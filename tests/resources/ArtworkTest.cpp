#include "core/ResourceTable.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Every picture that code reads by name, with its design size: the size the code lays it out
// for. JUCE places a drawable by the bounds of its shapes, so these must be exactly that size.
struct Artwork
{
    const char* name;
    float width, height;
};

const Artwork artworks[] {
    // carousel pictures: a 42-unit square each
    { "vinyl_svg", 42, 42 },          { "Tape_noise_svg", 42, 42 },   { "VHS_svg", 42, 42 },
    { "Gramophone_svg", 42, 42 },     { "Radio_svg", 42, 42 },        { "Film_Projector_svg", 42, 42 },
    { "Noises_svg", 42, 42 },         { "Weather_svg", 42, 42 },
    { "turntable_svg", 42, 42 },      { "waped_LP_svg", 42, 42 },     { "Off_center_svg", 42, 42 },
    { "Reel_to_Reel_svg", 42, 42 },   { "Worn_Casette_svg", 42, 42 }, { "Microcasette_svg", 42, 42 },
    { "VHS_Camcorder_svg", 42, 42 },
    { "Tape_svg", 42, 42 },           { "Soft_Clipper_svg", 42, 42 }, { "Tube_svg", 42, 42 },
    { "Fuzz_svg", 42, 42 },           { "Diode_svg", 42, 42 },
    { "Spring_icon_svg", 42, 42 },    { "Room_icon_svg", 42, 42 },    { "Hall_icon_svg", 42, 42 },
    { "Chamber_icon_svg", 42, 42 },   { "Plate_icon_svg", 42, 42 },
    // module titles
    { "noise_label_svg", 46, 8 },       { "modulation_text_svg", 98, 9 },
    { "saturation_label_svg", 98, 9 },  { "reverb_label_svg", 61, 8 },
    { "halftime_label_svg", 74, 8 },    { "crumble_label_svg", 66, 8 },
    // logos: the boxes of the main window's top bar
    { "plugin_name_logo_svg", 175, 28 },       { "zuvLogoSVG_svg", 64, 21 },
};

std::unique_ptr<juce::Drawable> decode (const char* name)
{
    int size = 0;
    const auto* data = ResourceTable::getNamedResource (name, size);
    if (data == nullptr || size <= 0)
        return nullptr;
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// Share of the pixels of the design area that the drawing covers, rendered at 2x.
double coverage (juce::Drawable& d, const Artwork& a)
{
    const int w = (int) (a.width * 2), h = (int) (a.height * 2);
    juce::Image img (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (img);
        d.drawWithin (g, { 0.0f, 0.0f, (float) w, (float) h }, juce::RectanglePlacement::centred, 1.0f);
    }
    int covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            covered += img.getPixelAt (x, y).getAlpha() > 32 ? 1 : 0;
    return covered / (double) (w * h);
}

class ArtworkTest : public ::testing::TestWithParam<Artwork> {};

TEST_P (ArtworkTest, IsEmbeddedAndDrawsAtItsDesignSize)
{
    const auto& a = GetParam();
    auto d = decode (a.name);
    ASSERT_NE (d, nullptr) << a.name << " is missing or does not parse";
    EXPECT_FALSE (d->getBounds().isEmpty());
    EXPECT_EQ (d->getDrawableBounds(), juce::Rectangle<float> (0, 0, a.width, a.height)) << a.name;
    // Parsing can succeed on a file whose shapes JUCE drops (unsupported elements): make sure
    // something substantial is actually painted.
    EXPECT_GT (coverage (*d, a), 0.12) << a.name << " draws (almost) nothing";
}

INSTANTIATE_TEST_SUITE_P (Pictures, ArtworkTest, ::testing::ValuesIn (artworks),
                          [] (const auto& i) { return std::string (i.param.name); });

// The module titles, whose lettering the pages swap from 0xff373e45 (light theme) to 0xff8897a6
// (dark theme) and back with Drawable::replaceColour.
const Artwork titles[] {
    { "noise_label_svg", 46, 8 },      { "modulation_text_svg", 98, 9 }, { "saturation_label_svg", 98, 9 },
    { "reverb_label_svg", 61, 8 },     { "halftime_label_svg", 74, 8 },  { "crumble_label_svg", 66, 8 },
};

class TitleTest : public ::testing::TestWithParam<Artwork> {};

TEST_P (TitleTest, ThemeSwapRecoloursTheWholeLettering)
{
    const auto& a = GetParam();
    auto d = decode (a.name);
    ASSERT_NE (d, nullptr);
    // The dark theme's colour must not be in the light artwork, or switching back would
    // recolour it too.
    EXPECT_FALSE (d->replaceColour (juce::Colour (0xff8897a6), juce::Colour (0xff8897a6)));
    // Everything painted is in the swapped colour: made transparent, nothing is left.
    ASSERT_TRUE (d->replaceColour (juce::Colour (0xff373e45), juce::Colours::transparentBlack)) << a.name;
    EXPECT_EQ (coverage (*d, a), 0.0) << a.name << " has parts the theme swap does not reach";
}

INSTANTIATE_TEST_SUITE_P (Titles, TitleTest, ::testing::ValuesIn (titles),
                          [] (const auto& i) { return std::string (i.param.name); });

// The controls' vector art: knob thumbs and scales, switch tracks and thumbs, icons, pad
// backgrounds. Many are thin line art, so only "draws something" is asked of them.
const Artwork controlPictures[] {
    { "masterBypassOn_svg", 32, 32 },              { "masterBypassButton_OFF_svg", 32, 32 },
    { "linkButton_chain_svg", 16, 16 },            { "saveButton_svg", 27, 27 },
    { "undoButton_svg", 27, 27 },                  { "redoButton_svg", 27, 27 },
    { "resetAllButton_svg", 114, 27 },             { "showTooltips_svg", 20, 20 },
    { "dragThumb_background_svg", 145, 91 },       { "rate_depth_rectangle_background_svg", 150, 120 },
    { "adv_button_bg_light_svg", 34, 20 },         { "adv_button_dark_bg_svg", 34, 20 },
    { "adv_button_thumb_light_svg", 16, 16 },      { "adv_button_thumb_dark_svg", 16, 16 },
    { "resampling_mode_background_svg", 68, 20 },  { "resampling_mode_background_dark_svg", 68, 20 },
    { "Duvo_Vivu_zadu_REVE_rad", 15, 16 },         { "Drag_Icon_dots_MURK_svg", 15, 16 },
    { "large_slider_thumb_svg", 22, 22 },          { "medium_slider_thumb_svg", 7, 7 },
    { "small_dial_scale_svg", 63, 63 },            { "small_slider_lines_svg", 41, 38 },
    { "vivi_rezuz_uzevo_dera_15vi_144zoz_evo", 108, 101 }, { "knob_large_lines_murk_15px_144deg_svg", 108, 101 },
    { "sliderTHumb_svg", 9, 9 },                   { "thumbPNGDARK_horizontal_slider_svg", 9, 9 },
    { "SliderTHumb_dark_svg", 36, 14 },            { "resetIcon_svg", 20, 20 },
    { "resetIcon_DARK_svg", 20, 20 },              { "rangeSlider_bg_svg", 54, 25 },
    { "upDownArrows_timeSection_svg", 15, 15 },    { "smallSlider_Dotted_lines_svg", 41, 36 },
    { "vovoReviz_odud_azo", 13, 13 },              { "distChain_murk_svg", 13, 13 },
    { "distMakeupButton_DARK_svg", 13, 13 },       { "distMakeupLeftLine_svg", 26, 10 },
    { "distMakeupRightLine_svg", 26, 10 },
};

class ControlPictureTest : public ::testing::TestWithParam<Artwork> {};

TEST_P (ControlPictureTest, IsEmbeddedAndDrawsAtItsDesignSize)
{
    const auto& a = GetParam();
    auto d = decode (a.name);
    ASSERT_NE (d, nullptr) << a.name << " is missing or does not parse";
    // Rounded shapes that touch the frame may stick out by float noise.
    const auto b = d->getDrawableBounds();
    EXPECT_NEAR (b.getX(), 0.0f, 1.0e-3f) << a.name;
    EXPECT_NEAR (b.getY(), 0.0f, 1.0e-3f) << a.name;
    EXPECT_NEAR (b.getRight(), a.width, 1.0e-3f) << a.name;
    EXPECT_NEAR (b.getBottom(), a.height, 1.0e-3f) << a.name;
    EXPECT_GT (coverage (*d, a), 0.01) << a.name << " draws nothing";
}

INSTANTIATE_TEST_SUITE_P (Controls, ControlPictureTest, ::testing::ValuesIn (controlPictures),
                          [] (const auto& i) { return std::string (i.param.name); });

// Bitmaps (shadows, inset overlays, plates) with their pixel size: twice the box the code draws
// them into, or the size their placement was worked out for.
struct Bitmap
{
    const char* name;
    int width, height;
};

const Bitmap bitmaps[] {
    { "small_slider_light_shadow_png", 209, 228 },  { "mainSlider_shadow_png", 170, 193 },
    { "dark_shadow_main_slider_png", 506, 576 },    { "smallSlider_Shadow_png", 140, 154 },
    { "smallSlider_Shadow_DARK_png", 140, 154 },    { "horizontalSliderShadow_light_png", 96, 96 },
    { "horizontal_slider_dropshadow_png", 216, 12 }, { "large_button_shadow_png", 398, 192 },
    { "link_button_shadow_png", 150, 150 },         { "mainSliderKnobShadow_DARK_png", 80, 64 },
    { "mainSliderKnobShadow_png", 80, 64 },         { "bypass_shadow_png", 128, 128 },
    { "bypass_button_DARK_bg_png", 290, 144 },      { "adv_button_light_shadow_png", 60, 60 },
    { "adv_button_dark_shadow_png", 60, 60 },       { "advButton_thumb_shadow_small_png", 42, 56 },
    { "light_bg_shadow_png", 68, 40 },              { "dark_bg_shadow_png", 68, 40 },
    { "resampling_mode_dropshadow_png", 56, 40 },   { "lowCutSlider_thumb_shadow_png", 196, 196 },
    { "lowCutSlider_dropshadow_png", 600, 88 },     { "left_slanted_shadow_png", 156, 72 },
    { "left_slanted_shadow_right_png", 156, 72 },   { "rangeSlider_bg_png", 136, 78 },
    { "rangeSlider_bg_DARK_png", 134, 76 },         { "MainMeterSliderThumb_png", 148, 474 },
    { "tabshadow2x_png", 432, 1146 },               { "tab_shadow_dark_png", 432, 1146 },
};

class BitmapTest : public ::testing::TestWithParam<Bitmap> {};

TEST_P (BitmapTest, IsEmbeddedAndDecodesAtItsSize)
{
    const auto& b = GetParam();
    int size = 0;
    const auto* data = ResourceTable::getNamedResource (b.name, size);
    ASSERT_NE (data, nullptr) << b.name << " is not embedded";
    const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    ASSERT_TRUE (image.isValid()) << b.name << " does not decode";
    EXPECT_EQ (image.getWidth(), b.width) << b.name;
    EXPECT_EQ (image.getHeight(), b.height) << b.name;
    EXPECT_TRUE (image.hasAlphaChannel()) << b.name << " would paint an opaque box";
    int maxAlpha = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_GT (maxAlpha, 40) << b.name << " is (nearly) transparent";
}

INSTANTIATE_TEST_SUITE_P (Controls, BitmapTest, ::testing::ValuesIn (bitmaps),
                          [] (const auto& i) { return std::string (i.param.name); });

// Colours that the looks swap in the controls' art. Each must be in the picture as a plain
// colour (JUCE swaps nothing else); where a look swaps back and forth, the colour it swaps to
// must be absent, or the way back would recolour that part too; where the whole icon changes
// colour, nothing may be drawn in any other colour.
struct Recolour
{
    const char* name;
    float width, height;
    juce::uint32 colour, swappedTo;
    bool whole;
};

const Recolour recolours[] {
    { "large_slider_thumb_svg", 22, 22, 0xffd35500, 0, false },   // placeholder for the page's thumb colour
    { "medium_slider_thumb_svg", 7, 7, 0xffd35500, 0, false },
    { "saveButton_svg", 27, 27, 0xff4c596a, 0xffbbc5d4, true },   // hover
    { "redoButton_svg", 27, 27, 0xff4c596a, 0xffbbc5d4, true },
    { "undoButton_svg", 27, 27, 0xff4c596a, 0, false },           // stored in both colours
    { "undoButton_svg", 27, 27, 0xffbbc5d4, 0, false },
    { "resetIcon_svg", 20, 20, 0xff8897a6, 0xff555d6a, false },   // accent, dimmed when disabled
    { "resetIcon_DARK_svg", 20, 20, 0xff8897a6, 0xff555d6a, false },
    { "showTooltips_svg", 20, 20, 0xff8f9bac, 0xffbbc5d4, true }, // lit when on or hovered
    { "linkButton_chain_svg", 16, 16, 0xffa8b4bf, 0xfff06b1f, true },
    { "upDownArrows_timeSection_svg", 15, 15, 0xff555d6a, 0xff929aa5, true },
    { "smallSlider_Dotted_lines_svg", 41, 36, 0xffbfc8d4, 0, true },
    { "small_slider_lines_svg", 41, 38, 0xffbfc8d4, 0xff5b6067, false },
    { "vovoReviz_odud_azo", 13, 13, 0xff373e45, 0xff8897a6, true }, // auto-gain icon, lit
    { "distChain_murk_svg", 13, 13, 0xff373e45, 0xff8897a6, true },
    { "distMakeupButton_DARK_svg", 13, 13, 0xff373e45, 0xff8897a6, true },
};

class ControlRecolourTest : public ::testing::TestWithParam<Recolour> {};

TEST_P (ControlRecolourTest, HoldsExactlyTheColourTheLookSwaps)
{
    const auto& r = GetParam();
    auto d = decode (r.name);
    ASSERT_NE (d, nullptr) << r.name;
    if (r.swappedTo != 0)
    {
        EXPECT_FALSE (d->replaceColour (juce::Colour (r.swappedTo), juce::Colour (r.swappedTo))) << r.name;
    }
    ASSERT_TRUE (d->replaceColour (juce::Colour (r.colour), juce::Colours::transparentBlack)) << r.name;
    if (r.whole)
    {
        EXPECT_EQ (coverage (*d, { r.name, r.width, r.height }), 0.0) << r.name << " has parts the swap does not reach";
    }
}

INSTANTIATE_TEST_SUITE_P (Controls, ControlRecolourTest, ::testing::ValuesIn (recolours),
                          [] (const auto& i) { return std::string (i.param.name) + "_" + std::to_string (i.index); });
} // namespace
