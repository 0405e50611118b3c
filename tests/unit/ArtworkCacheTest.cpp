#include "core/ResourceTable.h"
#include "gui/laf/ArtworkCache.h"

#include <gtest/gtest.h>

namespace
{
juce::String firstResourceEndingWith (const char* suffix)
{
    for (int i = 0; i < ResourceTable::count(); ++i)
        if (juce::String (ResourceTable::nameAt (i)).endsWith (suffix))
            return ResourceTable::nameAt (i);
    return {};
}
} // namespace

TEST (ArtworkCache, MissingOrUndecodableNamesGiveNothingAndAreNotParsedAgain)
{
    const ArtworkHolder artwork;
    ASSERT_EQ (artwork.getReferenceCount(), 1) << "a cache outlives its user";

    // Not a resource, a near miss in case, and a resource that is no picture (a font).
    for (const auto* name : { "", "no_such_picture_png", "interbold_otf", "InterBold_otf" })
    {
        SCOPED_TRACE (name);
        for (int pass = 0; pass < 2; ++pass)
        {
            EXPECT_FALSE (artwork->getImage (name).isValid());
            EXPECT_EQ (artwork->getDrawable (name), nullptr);
        }
    }
    // Only the font was data to parse: once as an image, once as a drawable.
    EXPECT_EQ (artwork->getNumDecodes(), 2);
}

TEST (ArtworkCache, EachPictureIsDecodedOncePerProcessAndReleasedWithTheLastHolder)
{
    const auto svg = firstResourceEndingWith ("_svg");
    const auto png = firstResourceEndingWith ("_png");
    if (svg.isEmpty() && png.isEmpty())
        GTEST_SKIP() << "no picture is embedded yet";

    {
        auto firstEditor = std::make_unique<ArtworkHolder>();
        ASSERT_EQ (firstEditor->getReferenceCount(), 1);
        auto& cache = firstEditor->get();
        const ArtworkHolder secondEditor;
        int parses = 0;

        if (svg.isNotEmpty())
        {
            SCOPED_TRACE (svg);
            auto drawable = cache.getDrawable (svg);
            ASSERT_NE (drawable, nullptr);
            EXPECT_EQ (cache.getNumDecodes(), ++parses);

            // A second editor gets a drawable of its own (it may recolour it), unparsed.
            auto again = secondEditor->getDrawable (svg);
            ASSERT_NE (again, nullptr);
            EXPECT_NE (again.get(), drawable.get());
            EXPECT_EQ (again->getDrawableBounds(), drawable->getDrawableBounds());
            EXPECT_EQ (secondEditor->getNumDecodes(), parses);
        }
        if (png.isNotEmpty())
        {
            SCOPED_TRACE (png);
            const auto image = cache.getImage (png);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (cache.getNumDecodes(), ++parses);

            // ...and the same pixels.
            EXPECT_EQ (secondEditor->getImage (png).getPixelData(), image.getPixelData());
            EXPECT_EQ (secondEditor->getNumDecodes(), parses);
        }
    }

    const ArtworkHolder reopened;
    EXPECT_EQ (reopened->getNumDecodes(), 0) << "the cache outlived both editors";
}
