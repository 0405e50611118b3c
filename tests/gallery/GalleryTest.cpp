/*
 * Checks that the gallery has entries, that a control made by makeControl follows its parameter
 * both ways, and that each section renders in both themes at two scales. The rendering test is
 * instantiated once per registered section and leaves its images in the output folder.
 */
#include "gallery/Gallery.h"

#include <gtest/gtest.h>

namespace
{
juce::File outputFolder() { return juce::File (QUILLMOOR_GALLERY_DIR); }

std::vector<juce::String> sectionList()
{
    const auto names = Gallery::sections();
    return { names.begin(), names.end() };
}

class GallerySection : public testing::TestWithParam<juce::String>
{
};
} // namespace

TEST (Gallery, HasSections)
{
    EXPECT_FALSE (Gallery::sections().isEmpty());
}

TEST (Gallery, ControlEntriesBindToRealParameters)
{
    // Declared before the demo so that it outlives the attachment, which refers to its parameters.
    ZUVBasePluginAudioProcessor processor;
    const Gallery::Context context { true, 1.0f, processor, processor.apvts };
    // The check inside the lambda counts only if the lambda runs, which this flag proves.
    bool setUpRan = false;
    auto demo = Gallery::makeControl<juce::LookAndFeel_V4, juce::Slider> (context, "mainLevel",
                                                                          [&] (auto& laf, auto& slider) {
                                                                              EXPECT_EQ (&slider.getLookAndFeel(), &laf);
                                                                              setUpRan = true;
                                                                          });
    ASSERT_TRUE (setUpRan);
    auto& slider = dynamic_cast<Gallery::ControlDemo<juce::LookAndFeel_V4, juce::Slider>&> (*demo).control;
    EXPECT_FLOAT_EQ ((float) slider.getValue(), processor.apvts.getRawParameterValue ("mainLevel")->load());
    // Synchronous notification reaches the attachment within this call, so the next line can
    // already read the parameter.
    slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("mainLevel")->load(), 0.25f);
}

// Renders the section in both themes at scale 1 and 2 into <build>/gallery/ for people to look at.
TEST_P (GallerySection, RendersInBothThemesAtScaleOneAndTwo)
{
    const auto section = GetParam();
    ZUVBasePluginAudioProcessor processor;
    ASSERT_TRUE (outputFolder().createDirectory());

    for (const auto dark : { true, false })
    {
        juce::Image atOne;
        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE ((dark ? "dark x" : "light x") + juce::String (scale, 0));
            const Gallery::Context context { dark, scale, processor, processor.apvts };
            // The sheet skips a null component without failing, so each factory is also called
            // directly here.
            for (const auto* entry : Gallery::entriesOf (section))
                EXPECT_NE (entry->create (context), nullptr) << entry->name;

            const auto image = Gallery::render (section, context);
            ASSERT_TRUE (image.isValid());
            // Scale 1 has to come first in the list, as its image is what the larger one is
            // measured against. Design sizes are whole numbers, so rounding cannot upset the exact
            // doubling: 1148 wide becomes 2296.
            if (scale == 1.0f)
                atOne = image;
            else
                EXPECT_EQ (image.getBounds(), atOne.getBounds() * 2) << "the sheet ignores the scale";

            const auto file = outputFolder().getChildFile (Gallery::fileStem (section) + (dark ? "-dark" : "-light")
                                                           + "-x" + juce::String ((int) scale) + ".png");
            // FileOutputStream appends to an existing file, so an earlier run's image has to go
            // first.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
    }
}

// googletest evaluates the section list when it is initialised in main, after the static Registrar
// objects have run.
INSTANTIATE_TEST_SUITE_P (Sections, GallerySection, testing::ValuesIn (sectionList()),
                          [] (const testing::TestParamInfo<juce::String>& p) {
                              // Test names may not contain dashes, and must be unique, so two
                              // sections must not share a file stem.
                              return Gallery::fileStem (p.param).replace ("-", "_").toStdString();
                          });
