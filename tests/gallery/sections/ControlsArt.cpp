/*
 * Draws the separate pieces of the controls side by side, each in the box size its entry gives. An
 * entry lists its pieces, row() turns the list into a factory, and the factory builds an ArtRow
 * for the context's theme. ArtRow loads each piece as a bitmap or a vector drawable, recolours
 * vectors where asked, and paints the row from left to right at the current UI scale.
 */
#include "gallery/Gallery.h"

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/UiScale.h"

namespace
{
// The controls' pictures on their own, each in its design box, recoloured for the theme where a
// look recolours them, so the art can be judged before and beside the looks that use it.
struct Piece
{
    // The ending of the name picks the loader: "_png" means a bitmap, anything else a vector
    // drawable. Only the pointer is copied with a Piece, so the text must outlive it, as the
    // literals below do.
    const char* name;
    float width, height;
    // Zero means no swap. It cannot be confused with opaque black, which is 0xff000000. Pieces
    // that need no recolouring leave these fields out.
    juce::uint32 swapFrom = 0, darkTo = 0, lightTo = 0; // theme recolouring a look applies
};

class ArtRow : public juce::Component
{
public:
    ArtRow (std::vector<Piece> list, bool darkTheme) : pieces (std::move (list))
    {
        for (const auto& p : pieces)
        {
            const juce::String name (p.name);
            // Bitmaps go in as they are; any swap colours given for them are not used.
            if (name.endsWith ("_png"))
            {
                images.push_back (artwork->getImage (name));
                // Both vectors grow by one for every piece, with a null or empty image on the
                // unused side, so index i means the same piece in all three lists.
                drawables.push_back (nullptr);
                continue;
            }
            auto d = artwork->getDrawable (name);
            const auto to = darkTheme ? p.darkTo : p.lightTo;
            // The swap needs a loaded drawable, a source colour and a target for this theme.
            // small_slider_lines_svg has a dark target but 0 for light, so it changes only in the
            // dark theme, while undoButton_svg gives the same target for both.
            if (d != nullptr && p.swapFrom != 0 && to != 0)
                d->replaceColour (juce::Colour (p.swapFrom), juce::Colour (to));
            images.emplace_back();
            drawables.push_back (std::move (d));
        }
    }

    void paint (juce::Graphics& g) override
    {
        const auto s = Ui::scaleOf (*this);
        float x = 0.0f;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const juce::Rectangle<float> box (x * s, 0.0f, pieces[i].width * s, pieces[i].height * s);
            // A piece that failed to load matches neither branch, but x still moves on, so its
            // blank place shows and the others stay put. Centred placement keeps the proportions
            // inside the box.
            if (drawables[i] != nullptr)
                drawables[i]->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
            else if (images[i].isValid())
                g.drawImage (images[i], box, juce::RectanglePlacement::centred);
            // Boxes are 10 units apart. The two pad backgrounds take 145 + 10 + 140 = 295 of their
            // entry's 300 units; a new piece needs the entry's width checked again.
            x += pieces[i].width + 10.0f;
        }
    }

private:
    ArtworkHolder artwork;
    std::vector<Piece> pieces;
    std::vector<juce::Image> images;
    std::vector<std::unique_ptr<juce::Drawable>> drawables;
};

// The list is copied into a vector because an initializer_list does not own its elements, and the
// factory runs after the call that made them has ended. Each run gives its ArtRow a copy, so the
// factory can be used again.
Gallery::Factory row (std::initializer_list<Piece> list)
{
    return [pieces = std::vector<Piece> (list)] (const Gallery::Context& c) { return std::make_unique<ArtRow> (pieces, c.dark); };
}
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Controls art", "Knob thumbs (accent placeholder), scales (small scale's lip swapped in the dark theme), white knob ring", 420, 101,
    row ({ { "large_slider_thumb_svg", 22, 22 }, { "medium_slider_thumb_svg", 7, 7 },
           { "small_slider_lines_svg", 41, 38, 0xffbfc8d4, 0xff5b6067, 0 }, { "small_dial_scale_svg", 63, 63 },
           { "vivi_rezuz_uzevo_dera_15vi_144zoz_evo", 108, 101 }, { "smallSlider_Dotted_lines_svg", 41, 36 },
           { "Duvo_Vivu_zadu_REVE_rad", 15, 16 } }));
QUILLMOOR_GALLERY_ENTRY ("Controls art", "Switch tracks and thumbs, mode plates, slider beads, fader cap, value box", 450, 25,
    row ({ { "adv_button_bg_light_svg", 34, 20 }, { "adv_button_dark_bg_svg", 34, 20 }, { "adv_button_thumb_light_svg", 16, 16 },
           { "adv_button_thumb_dark_svg", 16, 16 }, { "resampling_mode_background_svg", 68, 20 },
           { "resampling_mode_background_dark_svg", 68, 20 }, { "sliderTHumb_svg", 9, 9 },
           { "thumbPNGDARK_horizontal_slider_svg", 9, 9 }, { "SliderTHumb_dark_svg", 36, 14 }, { "rangeSlider_bg_svg", 54, 25 } }));
QUILLMOOR_GALLERY_ENTRY ("Controls art", "Icons (value arrows swapped in the dark theme)", 590, 32,
    row ({ { "saveButton_svg", 27, 27 }, { "undoButton_svg", 27, 27, 0xffbbc5d4, 0xff4c596a, 0xff4c596a }, { "redoButton_svg", 27, 27 },
           { "resetIcon_svg", 20, 20 }, { "resetIcon_DARK_svg", 20, 20 }, { "showTooltips_svg", 20, 20 },
           { "linkButton_chain_svg", 16, 16 }, { "upDownArrows_timeSection_svg", 15, 15, 0xff555d6a, 0xff929aa5, 0 },
           { "vovoReviz_odud_azo", 13, 13, 0xff373e45, 0xff8897a6, 0 }, { "distMakeupButton_DARK_svg", 13, 13, 0xff373e45, 0xff8897a6, 0 },
           { "distMakeupLeftLine_svg", 26, 10 }, { "distMakeupRightLine_svg", 26, 10 },
           { "masterBypassOn_svg", 32, 32 }, { "masterBypassButton_OFF_svg", 32, 32 }, { "resetAllButton_svg", 114, 27 } }));
QUILLMOOR_GALLERY_ENTRY ("Controls art", "Pad backgrounds", 300, 91,
    row ({ { "dragThumb_background_svg", 145, 91 }, { "rate_depth_rectangle_background_svg", 140, 64 } }));
// These are all bitmaps. Their widths come to 735 units and seven gaps add 70, so the row ends at
// 805 of 820, and the tallest piece sets the height of 132.
QUILLMOOR_GALLERY_ENTRY ("Controls art", "Shadows and plates: knobs, keys, thumbs, value boxes", 820, 132,
    row ({ { "small_slider_light_shadow_png", 72, 79 }, { "mainSlider_shadow_png", 68, 77 },
           { "dark_shadow_main_slider_png", 116, 132 }, { "smallSlider_Shadow_png", 70, 77 },
           { "large_button_shadow_png", 199, 96 }, { "link_button_shadow_png", 75, 75 },
           { "rangeSlider_bg_png", 68, 39 }, { "rangeSlider_bg_DARK_png", 67, 38 } }));
