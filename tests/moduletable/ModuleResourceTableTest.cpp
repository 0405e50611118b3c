// The resource table that the saturation and the modulation module share: built into each from
// the same fonts and pictures, with no recording. Compiled into both products' tests.
#include "core/ResourceTable.h"
#include "gui/laf/ArtworkCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST (ModuleResourceTable, HoldsThePicturesOfBothModulesAndNoRecording)
{
    for (const auto& recording : ResourceCatalogue::recordings)
    {
        int size = -1;
        EXPECT_EQ (ResourceTable::findRecording (recording, size), nullptr) << recording.fileName;
        EXPECT_EQ (size, 0);
    }

    // Each product draws only its own share, but both carry the same table: what either window
    // reads is in it.
    ArtworkHolder artwork;
    for (const auto* image : { "tabshadow2x_png", "tab_shadow_dark_png", "mainSlider_shadow_png",
                               "dark_shadow_main_slider_png", "small_slider_light_shadow_png", "rangeSlider_bg_png",
                               "smallSlider_Shadow_png" })
        EXPECT_TRUE (artwork->getImage (image).isValid()) << image;
    for (const auto* drawable : { "zuvLogoSVG_svg", "saturation_label_svg", "modulation_text_svg", "Tape_svg",
                                  "Diode_svg", "turntable_svg", "VHS_Camcorder_svg", "rate_depth_rectangle_background_svg",
                                  "dragThumb_background_svg", "distChain_murk_svg", "Drag_Icon_dots_MURK_svg" })
        EXPECT_NE (artwork->getDrawable (drawable), nullptr) << drawable;
}

TEST (ModuleResourceTable, EveryEntryIsFoundByItsOwnNameOnly)
{
    ASSERT_GT (ResourceTable::count(), 0);
    std::set<std::string> names;
    for (int i = 0; i < ResourceTable::count(); ++i)
    {
        const auto* name = ResourceTable::nameAt (i);
        ASSERT_NE (name, nullptr);
        EXPECT_TRUE (names.insert (name).second) << "twice: " << name;

        int size = 0;
        const auto* data = ResourceTable::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0) << name;
        EXPECT_EQ (data[size], 0) << name << ": text resources read as zero-terminated text";
        EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename (name), ResourceTable::originalFilenameAt (i));
    }

    int size = -1;
    EXPECT_EQ (ResourceTable::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (ResourceTable::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    // A file name is not a resource name.
    EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename ("tabshadow2x_png"), "tab-shadow@2x.png");
    EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename ("tab-shadow@2x.png"), nullptr);
    EXPECT_EQ (ResourceTable::getNamedResource ("tab-shadow@2x.png", size), nullptr);
    EXPECT_EQ (ResourceTable::getNamedResourceOriginalFilename (nullptr), nullptr);
}
