// The bitmap art of the controls: soft shadows, inset overlays and the few rendered plates. Each
// picture is drawn in design units onto an image of its pixel size; most are twice their design
// size so they stay crisp when the editor is scaled to 200 %. Where a picture's pixel size is
// already fixed, the design box is mapped onto it instead.
//
// Geometry notes repeat where the drawing code places each picture, because a shadow only looks
// right when its silhouette sits exactly under the part that casts it.

#include "ShadowArt.h"

using juce::Colour;
using juce::Graphics;
using juce::Path;
using juce::Rectangle;

struct Painter
{
    Graphics& g;
    float k; // pixels per design unit
    int width, height; // of the picture, in pixels

    Path scaled (const Path& p) const { Path q (p); q.applyTransform (juce::AffineTransform::scale (k)); return q; }

    // A soft shadow of the shape: its silhouette moved by (dx, dy) and blurred with a Gaussian
    // whose spread (about two standard deviations) is `blur`, all in design units. JUCE's own
    // DropShadow blurs far less than its radius suggests, so the blur is done here.
    void shadow (const Path& shape, Colour c, float blur, float dy, float dx = 0.0f, bool fitBlur = true) const
    {
        // A blur wider than the room around the silhouette would be cut off by the picture's
        // edge and show as a hard line, so it is narrowed to fade out inside the picture. Sides
        // where the silhouette itself leaves the picture are hidden under the part anyway.
        const auto b = shape.getBounds().translated (dx, dy);
        const float W = (float) width / k, H = (float) height / k;
        float room = 1.0e6f;
        for (float d : { b.getX(), b.getY(), W - b.getRight(), H - b.getBottom() })
            if (d > 0.0f)
                room = juce::jmin (room, d);
        if (fitBlur)
            blur = juce::jmin (blur, room / 1.5f);

        // The mask reaches past the picture so that shapes beyond its edge still shade it.
        const float sigma = blur * k * 0.5f;
        const int pad = (int) std::ceil (3.0f * sigma) + 2;
        juce::Image mask (juce::Image::SingleChannel, width + 2 * pad, height + 2 * pad, true);
        {
            juce::Graphics mg (mask);
            mg.setColour (juce::Colours::white);
            mg.fillPath (scaled (shape), juce::AffineTransform::translation (dx * k + (float) pad, dy * k + (float) pad));
        }
        gaussianBlur (mask, sigma);
        g.setColour (c);
        g.drawImageAt (mask, -pad, -pad, true);
    }

    // Inner shade of a recess: the outside of the shape, blurred and shifted, seen through it.
    void innerShadow (const Path& shape, Colour c, float blur, float dy) const
    {
        juce::Graphics::ScopedSaveState save (g);
        const auto s = scaled (shape);
        g.reduceClipRegion (s);
        Path outside;
        outside.addRectangle (s.getBounds().expanded (blur * k * 4.0f + 8.0f));
        outside.addPath (s);
        outside.setUsingNonZeroWinding (false);
        Path unscaled (outside);
        unscaled.applyTransform (juce::AffineTransform::scale (1.0f / k));
        shadow (unscaled, c, blur, dy, 0.0f, false);
    }

    // Three box blurs in each direction approximate a Gaussian of the given deviation (pixels).
    static void gaussianBlur (juce::Image& mask, float sigma)
    {
        if (sigma < 0.3f)
            return;
        const int r = juce::jmax (1, juce::roundToInt ((std::sqrt (4.0f * sigma * sigma + 1.0f) - 1.0f) / 2.0f));
        juce::Image::BitmapData bm (mask, juce::Image::BitmapData::readWrite);
        std::vector<int> line ((size_t) juce::jmax (bm.width, bm.height));
        auto pass = [&] (juce::uint8* start, int count, int step)
        {
            for (int i = 0; i < count; ++i)
                line[(size_t) i] = start[i * step];
            int sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += (i >= 0 && i < count) ? line[(size_t) i] : 0;
            for (int i = 0; i < count; ++i)
            {
                start[i * step] = (juce::uint8) ((sum + r) / (2 * r + 1));
                const int in = i + r + 1, out = i - r;
                sum += (in < count ? line[(size_t) in] : 0) - (out >= 0 ? line[(size_t) out] : 0);
            }
        };
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            for (int y = 0; y < bm.height; ++y)
                pass (bm.getLinePointer (y), bm.width, bm.pixelStride);
            for (int x = 0; x < bm.width; ++x)
                pass (bm.getPixelPointer (x, 0), bm.height, bm.lineStride);
        }
    }

    void fill (const Path& shape, const juce::ColourGradient& grad) const
    {
        auto gr = grad;
        gr.point1 *= k;
        gr.point2 *= k;
        g.setGradientFill (gr);
        g.fillPath (scaled (shape));
    }

    void fill (const Path& shape, Colour c) const
    {
        g.setColour (c);
        g.fillPath (scaled (shape));
    }

    void stroke (const Path& shape, Colour c, float thickness) const
    {
        g.setColour (c);
        g.strokePath (scaled (shape), juce::PathStrokeType (thickness * k));
    }
};

namespace
{

const Colour coolShadow { 0xff16202b }; // light-theme shadows are a cool slate, not black
const Colour black { 0xff000000 };

Path roundRect (float x, float y, float w, float h, float r)
{
    Path p;
    p.addRoundedRectangle (x, y, w, h, r);
    return p;
}

Path disc (float cx, float cy, float r)
{
    Path p;
    p.addEllipse (cx - r, cy - r, 2 * r, 2 * r);
    return p;
}

juce::ColourGradient vertical (Colour top, float y0, Colour bottom, float y1)
{
    return juce::ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false);
}

// A knob body resting on its page: a tight contact shade, a cast shadow and a wide ambient one.
void knobShadow (const Painter& p, float cx, float cy, float r, bool dark)
{
    const auto c = dark ? black : coolShadow;
    const float a = dark ? 1.0f : 0.6f;
    p.shadow (disc (cx, cy, r * 1.02f), c.withAlpha (0.34f * a), r * 0.95f, r * 0.4f);
    p.shadow (disc (cx, cy, r), c.withAlpha (0.5f * a), r * 0.4f, r * 0.18f);
    p.shadow (disc (cx, cy, r * 0.99f), c.withAlpha (0.7f * a), r * 0.12f, r * 0.05f);
}

// A raised key: the same three layers under a rounded rectangle.
void keyShadow (const Painter& p, Rectangle<float> key, float corner, float strength, bool dark = true)
{
    const auto c = dark ? black : coolShadow;
    const float h = juce::jmin (key.getHeight(), key.getWidth());
    const auto shape = roundRect (key.getX(), key.getY(), key.getWidth(), key.getHeight(), corner);
    p.shadow (shape, c.withAlpha (0.4f * strength), h * 0.6f, h * 0.32f);
    p.shadow (shape, c.withAlpha (0.55f * strength), h * 0.25f, h * 0.14f);
    p.shadow (shape, c.withAlpha (0.7f * strength), h * 0.08f, h * 0.05f);
}

const std::vector<ShadowArt>& table()
{
    static const std::vector<ShadowArt> art {
        // Small knob, light: drawn centred into the disc's box grown by 25 and moved down 22, so
        // the disc (radius 14.5) sits at 22 % of the picture's height.
        { "small_slider_light_shadow.png", 209, 228, 79.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 17.5f, 14.5f, false); } },
        // Medium and large knobs, light: the disc sits near 30 % of the height, radius 30 %.
        { "mainSlider_shadow.png", 170, 193, 77.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 22.5f, 22.5f, false); } },
        // Every knob in the dark theme and the large knob in both: disc at 34 %, radius 31 %.
        { "dark_shadow_main_slider.png", 506, 576, 132.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 45.0f, 41.0f, true); } },
        // The white knob of the modulation pads: its face sits at about 31 % of the height.
        { "smallSlider_Shadow.png", 140, 154, 77.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 24.0f, 22.0f, false); } },
        { "smallSlider_Shadow_DARK.png", 140, 154, 77.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 24.0f, 22.0f, true); } },
        // Horizontal slider thumbs (9 units) sit at 16 % of the square the code fits this into.
        { "horizontalSliderShadow_light.png", 96, 96, 48.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 7.8f, 4.6f, true); } },
        // Step sliders' light track: the groove's inner shade, fitted onto the 6-unit track.
        { "horizontal_slider_dropshadow.png", 216, 12, 108.0f, [] (const Painter& p, float w, float h) {
              p.innerShadow (roundRect (0, 0, w, h, h / 2), coolShadow.withAlpha (0.55f), 1.6f, 1.2f); } },
        // Big keys (master bypass, play/stop, manual dropout): fitted into the key grown by 27.
        { "large_button_shadow.png", 398, 192, 199.0f, [] (const Painter& p, float, float) {
              keyShadow (p, { 27, -3, 145, 42 }, 10, 1.0f); } },
        // The LINK key, 27 units square, at the top of its 75-unit shadow square.
        { "link_button_shadow.png", 150, 150, 75.0f, [] (const Painter& p, float, float) {
              keyShadow (p, { 24, -2, 27, 27 }, 9, 1.0f); } },
        // The EQ section's small bypass keys: fitted into the key grown by 5 and moved down 13.
        { "mainSliderKnobShadow_DARK.png", 80, 64, 40.0f, [] (const Painter& p, float, float) {
              keyShadow (p, { 5, -8, 30, 22 }, 7, 1.0f); } },
        { "mainSliderKnobShadow.png", 80, 64, 40.0f, [] (const Painter& p, float, float) {
              keyShadow (p, { 5, -8, 30, 22 }, 7, 0.7f, false); } },
        // Round master-bypass icon button: fitted into the button grown by 5.
        { "bypass_shadow.png", 128, 128, 64.0f, [] (const Painter& p, float w, float) {
              knobShadow (p, w / 2, 30.0f, 12.5f, true); } },
        // The well that the master bypass key sits in.
        { "bypass_button_DARK_bg.png", 290, 144, 145.0f, [] (const Painter& p, float w, float h) {
              const auto well = roundRect (0.5f, 0.5f, w - 1, h - 1, 12);
              p.fill (well, vertical (Colour (0xff101214), 0, Colour (0xff181b1f), h));
              p.innerShadow (well, black.withAlpha (0.85f), 5.0f, 2.5f);
              p.stroke (roundRect (0.5f, 0.5f, w - 1, h - 1, 12), Colour (0x1fa5b0ba), 1.0f);
              p.stroke (roundRect (1.5f, 1.5f, w - 3, h - 3, 11), Colour (0x66000000), 1.0f); } },
        // Slide-switch thumb shadows: the 16-unit thumb sits 7 in from the left at the top.
        { "adv_button_light_shadow.png", 60, 60, 30.0f, [] (const Painter& p, float, float) {
              knobShadow (p, 15.0f, 8.0f, 8.0f, false); } },
        { "adv_button_dark_shadow.png", 60, 60, 30.0f, [] (const Painter& p, float, float) {
              knobShadow (p, 15.0f, 8.0f, 8.0f, true); } },
        { "advButton_thumb_shadow_small.png", 42, 56, 21.0f, [] (const Painter& p, float, float) {
              p.shadow (disc (10.0f, 8.5f, 8.0f), coolShadow.withAlpha (0.45f), 1.4f, 0.9f); } },
        // Slide-switch track overlays: the recess's inner shade.
        { "light_bg_shadow.png", 68, 40, 34.0f, [] (const Painter& p, float w, float h) {
              p.innerShadow (roundRect (0, 0, w, h, h / 2), coolShadow.withAlpha (0.5f), 2.2f, 1.4f); } },
        { "dark_bg_shadow.png", 68, 40, 34.0f, [] (const Painter& p, float w, float h) {
              p.innerShadow (roundRect (0, 0, w, h, h / 2), black.withAlpha (0.8f), 2.4f, 1.6f);
              juce::Graphics::ScopedSaveState save (p.g);
              p.g.reduceClipRegion (p.scaled (roundRect (0, h * 0.55f, w, h * 0.45f, 0)).getBounds().toNearestInt());
              p.stroke (roundRect (0.5f, 0.5f, w - 1, h - 1, h / 2 - 0.5f), Colour (0x33a5b0ba), 1.0f); } },
        // The resampling switch's recess, fitted over the 28-unit track of its plate.
        { "resampling_mode_dropshadow.png", 56, 40, 28.0f, [] (const Painter& p, float w, float) {
              p.innerShadow (roundRect (0, 2.5f, w, 17, 8.5f), coolShadow.withAlpha (0.5f), 2.0f, 1.3f); } },
        // EQ cut slider: thumb shadow (18-unit thumb at the top of a 98-unit square) and the
        // shadow under its 22-unit track.
        { "lowCutSlider_thumb_shadow.png", 196, 196, 98.0f, [] (const Painter& p, float, float) {
              knobShadow (p, 49.0f, 12.0f, 9.0f, true); } },
        { "lowCutSlider_dropshadow.png", 600, 88, 300.0f, [] (const Painter& p, float, float) {
              keyShadow (p, { 11, 4, 278, 22 }, 10, 0.8f); } },
        // Rocker halves that stand up cast a shadow that leans outwards, away from the middle.
        { "left_slanted_shadow.png", 156, 72, 78.0f, [] (const Painter& p, float, float) {
              auto half = roundRect (3, -4, 72, 30, 9);
              half.applyTransform (juce::AffineTransform::shear (-0.1f, 0.0f).translated (-0.4f, 0.0f));
              p.shadow (half, black.withAlpha (0.35f), 6.0f, 5.0f, -1.5f);
              p.shadow (half, black.withAlpha (0.5f), 2.5f, 2.5f, -0.5f); } },
        { "left_slanted_shadow_right.png", 156, 72, 78.0f, [] (const Painter& p, float, float) {
              auto half = roundRect (3, -4, 72, 30, 9);
              half.applyTransform (juce::AffineTransform::shear (0.1f, 0.0f).translated (0.4f, 0.0f));
              p.shadow (half, black.withAlpha (0.35f), 6.0f, 5.0f, 1.5f);
              p.shadow (half, black.withAlpha (0.5f), 2.5f, 2.5f, 0.5f); } },
        // Value boxes with their shadow margin of 7 units (the code grows the box by 7).
        { "rangeSlider_bg.png", 136, 78, 68.0f, [] (const Painter& p, float w, float h) {
              const auto box = roundRect (7, 7, w - 14, h - 14, 8);
              p.shadow (box, coolShadow.withAlpha (0.22f), 3.0f, 1.5f);
              p.fill (box, vertical (Colour (0xffd8dce3), 7, Colour (0xffe6ecf2), h - 7));
              p.innerShadow (box, coolShadow.withAlpha (0.28f), 2.0f, 1.0f); } },
        { "rangeSlider_bg_DARK.png", 134, 76, 67.0f, [] (const Painter& p, float w, float h) {
              const auto box = roundRect (7, 7, w - 14, h - 14, 8);
              p.shadow (box, black.withAlpha (0.45f), 3.0f, 1.5f);
              p.fill (box, vertical (Colour (0xff111316), 7, Colour (0xff191c20), h - 7));
              p.innerShadow (box, black.withAlpha (0.8f), 2.5f, 1.2f);
              p.stroke (roundRect (7.5f, 7.5f, w - 15, h - 15, 7.5f), Colour (0x1fa5b0ba), 0.5f); } },
        // The meters' fader cap, drawn into the gain slider's box with its middle 68 units below
        // the top of the picture (the code offsets the box by the thumb position minus 68).
        { "MainMeterSliderThumb.png", 148, 474, 74.0f, [] (const Painter& p, float, float) {
              const Rectangle<float> cap (21, 61, 32, 14);
              const auto body = roundRect (cap.getX(), cap.getY(), cap.getWidth(), cap.getHeight(), 3);
              p.shadow (body, black.withAlpha (0.35f), 7.0f, 5.0f);
              p.shadow (body, black.withAlpha (0.6f), 2.0f, 1.5f);
              p.fill (body, vertical (Colour (0xff6b7580), cap.getY(), Colour (0xff0e0f0f), cap.getBottom()));
              const auto face = roundRect (cap.getX() + 1, cap.getY() + 1, cap.getWidth() - 2, cap.getHeight() - 2, 2.4f);
              juce::ColourGradient grad (Colour (0xff4a525b), 0, cap.getY() + 1, Colour (0xff24282d), 0, cap.getBottom() - 1, false);
              grad.addColour (0.5, Colour (0xff1d2024));
              p.fill (face, grad);
              for (float y : { 64.0f, 66.0f, 70.0f, 72.0f })
                  p.fill (roundRect (cap.getX() + 5, y, cap.getWidth() - 10, 0.5f, 0.25f), Colour (0x40000000));
              p.fill (roundRect (cap.getX() + 3, 67.4f, cap.getWidth() - 6, 1.2f, 0.6f), Colour (0xffe6ecf2)); } },
        // Module windows: the shadow that the page column casts on the panel, stretched into a
        // 216 x 573 box whose card (160 x 469) starts 28 in and 1 down.
        { "tab-shadow@2x.png", 432, 1146, 216.0f, [] (const Painter& p, float, float) {
              const auto card = roundRect (28, 1, 160, 469, 16);
              p.shadow (card, coolShadow.withAlpha (0.16f), 26.0f, 16.0f);
              p.shadow (card, coolShadow.withAlpha (0.22f), 10.0f, 5.0f); } },
        { "tab_shadow_dark.png", 432, 1146, 216.0f, [] (const Painter& p, float, float) {
              const auto card = roundRect (28, 1, 160, 469, 16);
              p.shadow (card, black.withAlpha (0.35f), 28.0f, 18.0f);
              p.shadow (card, black.withAlpha (0.45f), 10.0f, 6.0f); } },
    };
    return art;
}
} // namespace

const std::vector<ShadowArt>& shadowArtTable() { return table(); }

juce::Image renderShadowArt (const ShadowArt& art)
{
    juce::Image image (juce::Image::ARGB, art.pixelWidth, art.pixelHeight, true);
    juce::Graphics g (image);
    const float k = (float) art.pixelWidth / art.designWidth;
    Painter p { g, k, art.pixelWidth, art.pixelHeight };
    art.draw (p, art.designWidth, (float) art.pixelHeight / k);
    return image;
}

int renderShadowArt (const juce::File& artFolder)
{
    for (const auto& art : table())
    {
        auto file = artFolder.getChildFile (art.fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (renderShadowArt (art), out))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }
    std::printf ("wrote %d bitmaps to %s\n", (int) table().size(), artFolder.getFullPathName().toRawUTF8());
    return 0;
}
