/*
 * Checks that the embedded fonts decode into the right faces, that the getters hand those faces
 * out, and that the holder's lifetime follows its users. A table ties each resource name to a
 * holder member and the expected family and style, and one comparison helper serves all the tests.
 * The holder is shared state: it is built for its first user and released with its last, so the
 * tests that compare faces by pointer must keep a holder alive meanwhile.
 */
#include "core/ResourceTable.h"
#include "gui/laf/CustomTypefaces.h"
#include "gui/laf/FontHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct EmbeddedFace
{
    const char* resource;
    // A pointer to member, so one loop can reach a different face of the holder for each row.
    juce::Typeface::Ptr CustomTypefaces::* member;
    const char* family;
    const char* style;
};

// Every font the code reads, the holder member built from it, and the face it must be.
const EmbeddedFace faces[] {
    { "BaiJamjureeRegular_ttf", &CustomTypefaces::baiJamjureeRegular, "Bai Jamjuree", "Regular" },
    { "BaiJamjureeBold_ttf", &CustomTypefaces::baiJamjureeBold, "Bai Jamjuree", "Bold" },
    { "SyncopateBold_ttf", &CustomTypefaces::syncopateBold, "Syncopate", "Bold" },
    { "SyncopateRegular_ttf", &CustomTypefaces::syncopateRegular, "Syncopate", "Regular" },
    { "InterRegular_otf", &CustomTypefaces::interRegular, "Inter", "Regular" },
    { "InterBold_otf", &CustomTypefaces::interBold, "Inter", "Bold" },
    { "InterSemiBold_otf", &CustomTypefaces::interSemiBold, "Inter", "SemiBold" },
};

bool sameFace (const juce::Typeface::Ptr& face, const char* family, const char* style)
{
    // The null test must come first, since the name and style are read through the pointer. Spaces
    // are dropped from the face's style only, so a face reporting "Semi Bold" matches "SemiBold",
    // and table entries must be written without spaces.
    return face != nullptr && face->getName() == family && face->getStyle().removeCharacters (" ") == style;
}
} // namespace

TEST (Typefaces, EveryEmbeddedFontDecodesIntoItsFaceWithGlyphs)
{
    const TypefaceHolder typefaces;
    // Upper case and figures: Syncopate draws capitals only.
    const juce::String sample ("QUILLMOOR 0.72 DB");

    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.resource);
        int size = 0;
        const auto* data = ResourceTable::getNamedResource (f.resource, size);
        ASSERT_NE (data, nullptr);
        ASSERT_GT (size, 1000);

        const auto& face = typefaces.get().*f.member;
        ASSERT_NE (face, nullptr);
        EXPECT_TRUE (sameFace (face, f.family, f.style)) << face->getName() << " / " << face->getStyle();

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions (sample, glyphs, offsets);
        // The loop below pairs glyph i with character i, which holds only while each character
        // yields one glyph. This has to be an ASSERT, because a longer glyph array would index
        // past the text.
        ASSERT_EQ (glyphs.size(), sample.length());
        for (int i = 0; i < glyphs.size(); ++i)
        {
            // A space has no outline, so the checks below would fail on it.
            if (sample[i] == ' ')
                continue;
            // Glyph 0 is the font's "missing character" glyph, so a valid index must be above it.
            EXPECT_GT (glyphs[i], 0) << "no glyph for " << juce::String::charToString (sample[i]);
            juce::Path outline;
            face->getOutlineForGlyph (glyphs[i], outline);
            EXPECT_FALSE (outline.isEmpty()) << "empty outline for " << juce::String::charToString (sample[i]);
        }
        EXPECT_GT (FontHelpers::getStringWidth (juce::Font (face).withHeight (20.0f), sample), 50.0f);
    }
}

TEST (Typefaces, GettersHandOutTheirFaces)
{
    // Keeps one holder alive for the whole test, so the getters and the pointer comparisons below
    // refer to the same faces.
    const TypefaceHolder typefaces;
    const struct
    {
        const char* getter;
        juce::Typeface::Ptr face;
        const char* family;
        const char* style;
    } cases[] {
        { "getBaiJamjureeRegular", Utility::getBaiJamjureeRegular().getTypefacePtr(), "Bai Jamjuree", "Regular" },
        { "getBaiJamjureeBold", Utility::getBaiJamjureeBold().getTypefacePtr(), "Bai Jamjuree", "Bold" },
        { "getInterFont", Utility::getInterFont().getTypefacePtr(), "Inter", "Regular" },
        { "getInterBoldFont", Utility::getInterBoldFont().getTypefacePtr(), "Inter", "Bold" },
        { "getInterTypeface", Utility::getInterTypeface(), "Inter", "Regular" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (sameFace (c.face, c.family, c.style)) << c.getter;

    // A point height survives on the embedded face rather than falling back to a system font.
    auto font = Utility::getInterBoldFont();
    FontHelpers::setPointHeight (font, 24.0f);
    EXPECT_EQ (font.getTypefacePtr(), typefaces->interBold);
    const juce::Font fromOptions (juce::FontOptions (typefaces->baiJamjureeBold).withPointHeight (24.0f).withKerningFactor (0.08f));
    EXPECT_EQ (fromOptions.getTypefacePtr(), typefaces->baiJamjureeBold);
    EXPECT_FLOAT_EQ (fromOptions.getExtraKerningFactor(), 0.08f);
    // Height times the face's factor gives points, so this converts back to the 24 that was asked
    // for.
    EXPECT_NEAR (fromOptions.getHeight() * fromOptions.getTypefacePtr()->getHeightToPointsFactor(), 24.0f, 0.01f);
}

// Two editors (two plug-in instances in one host) share one holder; it goes with the last one.
TEST (Typefaces, HolderIsSharedAndReleasedWithTheLastUser)
{
    // The counter runs for the whole process and other tests build holders too, so only
    // differences from this value mean anything.
    const auto builtBefore = CustomTypefaces::getNumConstructed();
    juce::Typeface::Ptr face;
    {
        auto firstEditor = std::make_unique<TypefaceHolder>();
        ASSERT_EQ (firstEditor->getReferenceCount(), 1) << "a holder outlives its user";
        auto secondEditor = std::make_unique<TypefaceHolder>();
        EXPECT_EQ (&firstEditor->get(), &secondEditor->get());
        // This copy adds a reference that outlives both editors, which lets the counts below
        // reveal when the holder lets go: 2 while it lives, 1 afterwards.
        face = (*firstEditor)->interRegular;

        // Getters borrow the live holder and build nothing.
        EXPECT_TRUE (sameFace (Utility::getInterFont().getTypefacePtr(), "Inter", "Regular"));
        EXPECT_EQ (CustomTypefaces::getNumConstructed(), builtBefore + 1);

        firstEditor.reset();
        EXPECT_EQ (face->getReferenceCount(), 2) << "the holder went with the first editor";
    }
    EXPECT_EQ (face->getReferenceCount(), 1) << "the holder outlived both editors";

    const TypefaceHolder reopened;
    EXPECT_EQ (CustomTypefaces::getNumConstructed(), builtBefore + 2);
    // The old face is still referenced here, so its address can't have been reused and a different
    // pointer proves a new face.
    EXPECT_NE (reopened->interRegular, face);
}
