/*
 * Sets sample text in the embedded faces to check their size, spacing and measured bounds.
 * FaceSpecimen draws one line per face with a label and the box that FontHelpers reports, while
 * KerningSpecimen draws the same words with two kerning factors. Both build their fonts inside
 * paint(), so point heights follow the current UI scale. Each holds a TypefaceHolder for as long
 * as it exists.
 */
#include "gallery/Gallery.h"

#include "gui/laf/CustomTypefaces.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"

namespace
{
// A line per embedded face, at its point height times the window's scale, with the glyph
// box that FontHelpers measures drawn around the sample so a wrong measure shows.
class FaceSpecimen : public juce::Component
{
public:
    explicit FaceSpecimen (bool darkTheme) : dark (darkTheme) {}

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        const auto ink = juce::Colour (dark ? 0xffe6ecf2u : 0xff14171au);
        const auto muted = juce::Colour (dark ? 0xff8897a6u : 0xff373e45u);
        const auto orange = juce::Colour (0xfff06b1fu);

        // One row of the specimen. The font carries only the face; its height is set from points
        // when the row is drawn.
        struct Line
        {
            const char* label;
            juce::Font font;
            float points;
            const char* sample;
        };
        const Line lines[] {
            { "getBaiJamjureeRegular 14", Utility::getBaiJamjureeRegular(), 14.0f, "Drive 12.0 dB  Tone 48%" },
            { "getBaiJamjureeBold 14", Utility::getBaiJamjureeBold(), 14.0f, "FLUTTER  WOW  0.72" },
            { "getInterFont 12", Utility::getInterFont(), 12.0f, "Controls the volume of the input signal." },
            { "getInterBoldFont 12", Utility::getInterBoldFont(), 12.0f, "DARK THEME  SHOW TOOLTIPS" },
            { "getInterTypeface 12", juce::Font (Utility::getInterTypeface()), 12.0f, "Vinyl 1  Tape 2  AM Radio" },
            { "interSemiBold 12", juce::Font (typefaces->interSemiBold), 12.0f, "Hall  Chamber  Plate  Spring" },
            { "syncopateRegular 16", juce::Font (typefaces->syncopateRegular), 16.0f, "QUILLMOOR" },
            { "syncopateBold 16", juce::Font (typefaces->syncopateBold), 16.0f, "NOISE  REVERB" },
        };

        // Eight rows at a 30-unit pitch from 8 end at 248, just inside the entry's 250. Another
        // face needs a taller entry.
        float y = 8.0f;
        for (const auto& line : lines)
        {
            auto labelFont = Utility::getInterFont();
            FontHelpers::setPointHeight (labelFont, 9.0f * s);
            g.setFont (labelFont);
            g.setColour (muted);
            g.drawText (line.label, juce::Rectangle<float> (8.0f, y, 150.0f, 24.0f) * s,
                        juce::Justification::centredLeft);

            // Works on a copy, as the table is const and the height is set on the font itself.
            auto font = line.font;
            FontHelpers::setPointHeight (font, line.points * s);
            g.setFont (font);
            g.setColour (ink);
            // This is the baseline start of the sample, not its top left corner. In the first row
            // at scale 1 it is (165, 26).
            const auto origin = juce::Point<float> (165.0f, y + 18.0f) * s;
            g.drawSingleLineText (line.sample, juce::roundToInt (origin.x), juce::roundToInt (origin.y));

            g.setColour (orange.withAlpha (0.5f));
            // The measured box is relative to the text's origin, so it is moved to the same point.
            // The text was drawn at rounded coordinates and the box is not rounded, so an offset
            // of up to half a pixel is rounding and not a wrong measure.
            g.drawRect (FontHelpers::getStringBounds (font, line.sample).translated (origin.x, origin.y), 1.0f);
            y += 30.0f;
        }
    }

private:
    TypefaceHolder typefaces;
    bool dark;
};

// The knob captions' form: a face from its typeface, a point height and extra kerning.
class KerningSpecimen : public juce::Component
{
public:
    explicit KerningSpecimen (bool darkTheme) : dark (darkTheme) {}

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        g.setColour (juce::Colour (dark ? 0xffe6ecf2u : 0xff14171au));
        float y = 6.0f;
        for (const auto kerning : { 0.0f, 0.08f })
        {
            // Typeface, point height and kerning all go through FontOptions here, so this path is
            // tested without FontHelpers. JUCE takes the kerning factor as a share of the font's
            // height, so the extra spacing grows with the scale too.
            const juce::Font font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr())
                                       .withPointHeight (13.0f * s)
                                       .withKerningFactor (kerning));
            g.setFont (font);
            // The factor is printed with two decimals, so the lines read 0.00 and 0.08.
            g.drawText ("DEPTH  RATE  MIX  kerning " + juce::String (kerning, 2),
                        juce::Rectangle<float> (8.0f, y, 420.0f, 24.0f) * s, juce::Justification::centredLeft);
            y += 28.0f;
        }
    }

private:
    TypefaceHolder typefaces;
    bool dark;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Fonts", "Embedded faces (point height x scale, measured glyph box)", 520, 250,
                         [] (const Gallery::Context& c) { return std::make_unique<FaceSpecimen> (c.dark); });
QUILLMOOR_GALLERY_ENTRY ("Fonts", "FontOptions with kerning 0 and 0.08", 440, 62,
                         [] (const Gallery::Context& c) { return std::make_unique<KerningSpecimen> (c.dark); });
