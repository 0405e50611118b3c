/*
 * Lays out the plug-in's vector artwork on the backgrounds it is meant for, so shapes, fit and
 * colours can be judged without opening a window. Each component loads its drawables once in its
 * constructor through an ArtworkHolder and only places them in paint(), where design units are
 * multiplied by the current UI scale. A name that yields no drawable leaves its place empty and
 * does not stop the others from drawing. Theme recolouring happens at load, so a component keeps
 * the theme it was built with.
 */
#include "gallery/Gallery.h"

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/UiScale.h"

namespace
{
// The carousel pictures of one module as its carousel shows them: each fitted, centred, into a
// 42-unit square on the carousel's own face colour, which it keeps in both themes.
class PictureRow : public juce::Component
{
public:
    explicit PictureRow (std::initializer_list<const char*> names)
    {
        // Null results are stored too, so a missing picture still takes up its card and the gap
        // shows in the row.
        for (auto* name : names)
            pictures.push_back (artwork->getDrawable (name));
    }

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            // Cards are 56 units wide on a 60-unit pitch, which leaves 4 units between them. Eight
            // cards end at 7 * 60 + 56 = 476, the width given to the noise entry; a longer list
            // needs a wider entry.
            const juce::Rectangle<float> card (60.0f * (float) i * s, 0.0f, 56.0f * s, 56.0f * s);
            g.setColour (juce::Colour (0xff14171a));
            g.fillRoundedRectangle (card, 14.0f * s);
            // Side and corner are cut to whole pixels, so the square starts on a pixel edge. At
            // scale 1.25 the side is 52.5, cut to 52, and the second card's square starts at
            // 83.75, cut to 83.
            const auto side = (float) (int) (42.0f * s);
            const juce::Rectangle<float> square ((float) (int) (card.getX() + 7.0f * s), (float) (int) (7.0f * s), side, side);
            if (pictures[i] != nullptr)
                pictures[i]->drawWithin (g, square, juce::RectanglePlacement::centred, 1.0f);
        }
    }

private:
    ArtworkHolder artwork;
    std::vector<std::unique_ptr<juce::Drawable>> pictures;
};

// The module titles in the page header's title boxes (11 units high, the pages' widths), on the
// card's top-band colour, recoloured for the theme exactly as the pages do.
class TitleRow : public juce::Component
{
public:
    explicit TitleRow (bool darkTheme) : dark (darkTheme)
    {
        for (const auto& t : titles)
        {
            auto d = artwork->getDrawable (t.name);
            // This changes the drawable itself, so it is done once here and not on each paint. The
            // light theme keeps the colours stored in the artwork.
            if (d != nullptr && dark)
                d->replaceColour (juce::Colour (0xff373e45), juce::Colour (0xff8897a6));
            // Pushed even when null, because paint() pairs drawables[i] with titles[i] by index.
            drawables.push_back (std::move (d));
        }
    }

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        float x = 0.0f;
        for (size_t i = 0; i < drawables.size(); ++i)
        {
            // The band is the title's width plus 8 units on each side. The first title, 43 wide,
            // gets a 59-unit band, and the next one starts at 63, after a 4-unit gap.
            const juce::Rectangle<float> band (x * s, 0.0f, (titles[i].width + 16.0f) * s, 27.0f * s);
            g.setColour (juce::Colour (dark ? 0xff40474d : 0xffdadfe5));
            g.fillRoundedRectangle (band, 6.0f * s);
            if (drawables[i] != nullptr)
            {
                // The transform is set again on every paint, so a changed scale takes effect at
                // once. The 11-unit title box has 8 units above and below it, which fills the
                // 27-unit band.
                drawables[i]->setTransformToFit ({ (x + 8.0f) * s, 8.0f * s, titles[i].width * s, 11.0f * s },
                                                 juce::RectanglePlacement::centred);
                drawables[i]->draw (g, 1.0f);
            }
            x += titles[i].width + 20.0f;
        }
    }

private:
    // The width is the title's box in design units; it also sets the band's width and where the
    // next title starts.
    struct Title { const char* name; float width; };
    static constexpr Title titles[] { { "noise_label_svg", 43 },  { "modulation_text_svg", 95 },
                                      { "saturation_label_svg", 95 }, { "reverb_label_svg", 57 },
                                      { "halftime_label_svg", 70 }, { "crumble_label_svg", 62 } };
    ArtworkHolder artwork;
    bool dark;
    std::vector<std::unique_ptr<juce::Drawable>> drawables;
};

// The logos where the windows put them: the main window's top bar (maker's mark in 64 x 21,
// product name in 175 x 28, on 0xff0e0f0f) and a module window's footer (the mark fitted
// left into 54 x 36 on 0xff16181e). Neither follows the theme.
class Logos : public juce::Component
{
public:
    // The mark is loaded twice so that each box has a drawable with its own transform. The
    // initialisers read artwork, so it has to stay declared before the three pointers.
    Logos() : maker (artwork->getDrawable ("zuvLogoSVG_svg")), product (artwork->getDrawable ("plugin_name_logo_svg")),
              footerMaker (artwork->getDrawable ("zuvLogoSVG_svg")) {}

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        g.setColour (juce::Colour (0xff0e0f0f));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 45.0f) * s);
        g.setColour (juce::Colour (0xff16181e));
        g.fillRect (juce::Rectangle<float> (310.0f, 0.0f, 80.0f, 45.0f) * s);
        // Fits one logo into a box given in design units. A null drawable is skipped, and the
        // placement decides where spare room goes.
        auto place = [&] (juce::Drawable* d, juce::Rectangle<float> box, juce::RectanglePlacement p)
        {
            if (d != nullptr)
            {
                d->setTransformToFit (box * s, p);
                d->draw (g, 1.0f);
            }
        };
        place (maker.get(), { 18.0f, 12.0f, 64.0f, 21.0f }, juce::RectanglePlacement::centred);
        place (product.get(), { 100.0f, 9.0f, 175.0f, 28.0f }, juce::RectanglePlacement::centred);
        // Only a horizontal flag is given, so JUCE puts the mark at the left edge and centres it
        // vertically.
        place (footerMaker.get(), { 316.0f, 5.0f, 54.0f, 36.0f }, juce::RectanglePlacement (juce::RectanglePlacement::xLeft));
    }

private:
    ArtworkHolder artwork;
    std::unique_ptr<juce::Drawable> maker, product, footerMaker;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Artwork", "Noise categories (carousel face, 42-unit square)", 476, 56, [] (const Gallery::Context&) {
    // The list type is spelled out because make_unique cannot deduce a type from a bare braced
    // list.
    return std::make_unique<PictureRow> (std::initializer_list<const char*> {
        "vinyl_svg", "Tape_noise_svg", "VHS_svg", "Gramophone_svg", "Radio_svg", "Film_Projector_svg", "Noises_svg",
        "Weather_svg" });
});
QUILLMOOR_GALLERY_ENTRY ("Artwork", "Modulation styles", 416, 56, [] (const Gallery::Context&) {
    return std::make_unique<PictureRow> (std::initializer_list<const char*> {
        "turntable_svg", "waped_LP_svg", "Off_center_svg", "Reel_to_Reel_svg", "Worn_Casette_svg", "Microcasette_svg",
        "VHS_Camcorder_svg" });
});
QUILLMOOR_GALLERY_ENTRY ("Artwork", "Saturation models and reverb types", 596, 56, [] (const Gallery::Context&) {
    return std::make_unique<PictureRow> (std::initializer_list<const char*> {
        "Tape_svg", "Soft_Clipper_svg", "Tube_svg", "Fuzz_svg", "Diode_svg", "Spring_icon_svg", "Room_icon_svg",
        "Hall_icon_svg", "Chamber_icon_svg", "Plate_icon_svg" });
});
// The width is the six titles' 422 units plus 20 for each, 542 in all, so it must follow any
// change to the titles table.
QUILLMOOR_GALLERY_ENTRY ("Artwork", "Module titles in their header boxes, recoloured for the theme", 542, 27,
                         [] (const Gallery::Context& c) { return std::make_unique<TitleRow> (c.dark); });
QUILLMOOR_GALLERY_ENTRY ("Artwork", "Logos: main window top bar, module window footer", 390, 45,
                         [] (const Gallery::Context&) { return std::make_unique<Logos>(); });
