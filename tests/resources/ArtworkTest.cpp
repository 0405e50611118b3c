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
    { "halftime_label_svg", 74, 8 },    { "crumble_label_svg", 56, 8 },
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
                          [] (const auto& info) { return std::string (info.param.name); });

// The module titles, whose lettering the pages swap from 0xff373e45 (light theme) to 0xff8897a6
// (dark theme) and back with Drawable::replaceColour.
const Artwork titles[] {
    { "noise_label_svg", 46, 8 },      { "modulation_text_svg", 98, 9 }, { "saturation_label_svg", 98, 9 },
    { "reverb_label_svg", 61, 8 },     { "halftime_label_svg", 74, 8 },  { "crumble_label_svg", 56, 8 },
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
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
