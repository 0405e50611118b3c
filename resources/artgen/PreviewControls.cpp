// The controls assembled roughly as their look-and-feels draw them (positions, sizes and colours
// follow the drawing code), so the art can be judged in place rather than on its own. This is a
// preview only: the product's look-and-feel classes are the reference for how a control looks.

#include "PreviewControls.h"

namespace
{
using juce::Colour;
using juce::Graphics;
using juce::Rectangle;
namespace Colours = juce::Colours;

// Loads pictures from one art folder on demand. Nothing is cached, so each call reads the file
// again and hands the caller a drawable or image of its own. The sheets lean on this when they
// load one SVG twice and recolour only one of the two.
struct Art
{
    explicit Art (const juce::File& f) : folder (f) {}

    std::unique_ptr<juce::Drawable> svg (const juce::String& name) const
    {
        // The exact name is tried first, and ".svg" is appended when no such file exists, so
        // "large_slider_thumb" finds large_slider_thumb.svg. createFromImageFile returns a null
        // pointer when it can't read a picture, so a caller that dereferences the result depends
        // on the file being in the folder.
        auto file = folder.getChildFile (name);
        if (! file.existsAsFile())
            file = folder.getChildFile (name + ".svg");
        return juce::Drawable::createFromImageFile (file);
    }

    // Unlike svg(), this needs the full file name with its extension. A failed load gives an
    // invalid Image, which fitImage and stretchImage skip, so the control is still drawn without
    // that picture.
    juce::Image png (const juce::String& name) const { return juce::ImageFileFormat::loadFrom (folder.getChildFile (name)); }

    juce::File folder;
};

const Colour darkPage { 0xff1d2024 };
const Colour lightPage { 0xffd8dce3 };

// Turns a box in unscaled design units, measured from the top-left corner of area, into pixels.
// With area at (100, 50) and s = 2, the box 17, 47, 82, 82 becomes x 134, y 144 and 164 by 164.
// area itself must already be at scale s, because only the offsets and sizes are multiplied here.
Rectangle<float> figma (Rectangle<float> area, float left, float top, float w, float h, float s)
{
    return { area.getX() + left * s, area.getY() + top * s, w * s, h * s };
}

// Keeps the picture's aspect ratio and centres it, so a box of another shape leaves empty bands
// instead of distorting the picture. An invalid image or an empty box draws nothing.
void fitImage (Graphics& g, const juce::Image& img, Rectangle<float> r)
{
    if (img.isValid() && ! r.isEmpty())
        g.drawImage (img, r, juce::RectanglePlacement::centred);
}

// Fills the whole box and lets the aspect ratio change, for pictures that must line up with a
// track's edges. It has the same guard as fitImage.
void stretchImage (Graphics& g, const juce::Image& img, Rectangle<float> r)
{
    if (img.isValid() && ! r.isEmpty())
        g.drawImage (img, r, juce::RectanglePlacement::stretchToFit);
}

// The gradient runs from the top to the bottom edge of r, whatever shape is filled with it
// afterwards. Passing a box taller than the shape therefore shows only part of the colour range,
// which is how key faces share the gradient of the whole key body.
juce::ColourGradient vgrad (Colour a, Colour b, Rectangle<float> r)
{
    return juce::ColourGradient (a, r.getCentreX(), r.getY(), b, r.getCentreX(), r.getBottom(), false);
}

// Angles are in radians, clockwise from 12 o'clock, the same convention as JUCE's addCentredArc.
// An angle of 0 gives the point straight above c, and a quarter turn gives the point to its right.
// The minus sign is there because y grows downwards.
juce::Point<float> onCircle (juce::Point<float> c, float r, float a)
{
    return { c.x + r * std::sin (a), c.y - r * std::cos (a) };
}

// The sweep goes from 216 to 504 degrees, 288 degrees in all, and its middle is 360, straight up.
// The end lies above a full turn on purpose: interpolating between the two then climbs steadily
// through the top, where wrapping it to 144 would run the other way round through the bottom.
const float startAngle = juce::MathConstants<float>::pi * 1.2f;
const float endAngle = juce::MathConstants<float>::pi * 2.8f;

// --- rotary knobs ---------------------------------------------------------------------------

struct KnobGeometry
{
    // Sizes are in design units at scale 1, and drawKnob multiplies them by s. The constants below
    // are filled in by position, so adding or reordering a field means changing all three of them.
    Rectangle<float> scaleArea; float arcInset; juce::Point<float> arcShift;
    // The shadow box is the disc grown on all sides by "grow" and then moved down by "down". Light
    // and dark have separate pairs because the two themes can use different shadow pictures.
    Rectangle<float> disc; float shadowGrowLight, shadowDownLight, shadowGrowDark, shadowDownDark;
    // thumbRadius is not a radius: it is the distance from the top of the control to the centre of
    // the thumb when the thumb points straight up. drawKnob derives the real orbit from it.
    float thumbSide, thumbRadius;
};

// The orbit that follows from each row is the disc's centre height minus the last number: 43.5 -
// 35 = 8.5 for the small knob, 52.5 - 36 = 16.5 for the medium one and 88 - 63 = 25 for the large
// one. Moving a disc without changing that last number changes the orbit too.
const KnobGeometry smallKnob { { 10, 20, 43, 44 }, 5.5f, { 0, 1.5f }, { 17, 29, 29, 29 }, 25, 22, 10, 8, 5, 35 };
const KnobGeometry mediumKnob { { 10, 18, 64, 64 }, 7.0f, { -0.5f, 2.5f }, { 19, 30, 45, 45 }, 16, 16, 12, 8, 7, 36 };
const KnobGeometry largeKnob { { 3, 28, 110, 110 }, 11.0f, { 0, 5 }, { 17, 47, 82, 82 }, 25, 21, 25, 21, 22, 63 };

// Paints from back to front: scale picture, value arc, level arc, shadow, disc, thumb. value and
// level are fractions from 0 to 1. scale and thumb may be null and are then left out, and b must
// be the control's box already multiplied by s.
void drawKnob (Graphics& g, Rectangle<float> b, float s, const KnobGeometry& k, bool dark, float value, float level,
               juce::Drawable* scale, juce::Drawable* thumb, const juce::Image& shadow)
{
    const float angle = startAngle + value * (endAngle - startAngle);
    // level is a fraction of the value arc, not of the full sweep, so up to 1 it can't pass the
    // thumb. With value 0.62 and level 0.8, the value ends at 394.56 degrees and the level at 216
    // + 0.8 * 178.56, about 358.8 degrees.
    const float levelAngle = startAngle + level * (angle - startAngle);

    const auto A = figma (b, k.scaleArea.getX(), k.scaleArea.getY(), k.scaleArea.getWidth(), k.scaleArea.getHeight(), s);
    if (scale != nullptr)
        scale->drawWithin (g, A, juce::RectanglePlacement::centred, 1.0f);
    const float R = juce::jmin (A.getWidth(), A.getHeight()) / 2;
    // The stroke is capped at 2 pixels and is not multiplied by s, so the arcs are equally thick
    // at both preview scales. Half of it comes off the radius so that the outer edge of the line,
    // not its middle, sits at the inset. The large knob at scale 1 gets 55 - 1 - 11 = 43.
    const float lw = juce::jmin (R / 2, 2.0f);
    const float r = R - lw / 2 - k.arcInset * s;
    const auto c = A.getCentre() + k.arcShift * s;
    juce::Path v, a;
    v.addCentredArc (c.x, c.y, r, r, 0, startAngle, angle, true);
    a.addCentredArc (c.x, c.y, r, r, 0, startAngle, levelAngle, true);
    g.setColour (juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xb2));
    g.strokePath (v, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (Colour (0xffd35500));
    // The level arc follows the same path as the value arc and has to be stroked second, or the
    // longer pale arc would hide it.
    g.strokePath (a, juce::PathStrokeType (lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto D = figma (b, k.disc.getX(), k.disc.getY(), k.disc.getWidth(), k.disc.getHeight(), s);
    const float grow = dark ? k.shadowGrowDark : k.shadowGrowLight;
    const float down = dark ? k.shadowDownDark : k.shadowDownLight;
    // The shadow goes down before the disc, which covers its middle and leaves just the part that
    // spreads beyond the edge.
    fitImage (g, shadow, D.expanded (grow * s).translated (0, down * s));
    const Colour rimTop = dark ? Colour (0xff585e64) : Colour (0xfff2f8ff);
    const Colour rimBottom = dark ? Colour (0xff16181b) : Colour (0xff8897a6);
    const Colour faceTop = dark ? Colour (0xff373e45) : Colour (0xffc7d0d9);
    const Colour faceBottom = dark ? Colour (0xff1d2024) : Colour (0xff8897a6);
    g.setGradientFill (vgrad (rimTop, rimBottom, D));
    g.fillEllipse (D);
    g.setGradientFill (vgrad (faceTop, faceBottom, D));
    // Shrinking the face by one design unit leaves the first ellipse showing as a thin rim with
    // its own gradient.
    g.fillEllipse (D.reduced (s));
    if (thumb != nullptr)
    {
        // The orbit is measured from the disc's centre up to the thumb's position at 12 o'clock,
        // and onCircle then turns it by the value angle. The thumb picture itself is not rotated,
        // only moved.
        const float rho = D.getCentreY() - (b.getY() + k.thumbRadius * s);
        const auto tc = onCircle (D.getCentre(), rho, angle);
        thumb->drawWithin (g, Rectangle<float> (k.thumbSide * s, k.thumbSide * s).withCentre (tc), juce::RectanglePlacement::centred, 1.0f);
    }
}

// --- keys -------------------------------------------------------------------------------------

void drawKey (Graphics& g, Rectangle<float> b, float s, bool on, bool down, const juce::Image& shadow,
              float bottomStrip, float rimInset, float rimCorner, float corner, Rectangle<float> shadowBox,
              bool glowWhenOff, juce::Drawable* icon)
{
    // bottomStrip is room kept under the key for its shadow, so the key body K is shorter than b.
    // A 72 high box with a strip of 30 leaves a 42 high key, and the clamp stops a very short box
    // from giving a negative height. The inset, corner and strip arguments are in design units,
    // but shadowBox is in pixels and must be scaled by the caller.
    const float W = b.getWidth(), h = juce::jmax (0.0f, b.getHeight() - bottomStrip * s);
    const auto K = b.withHeight (h);
    const Colour glow (0xfff06b1f), well (0xff131313), cap (0xff292e33), face (0xff1d2024);
    // glowWhenOff reverses the lamp for keys whose "on" state means bypassed: they glow while the
    // effect is running and go dark when switched on.
    const bool lit = glowWhenOff ? ! on : on;
    g.setColour (lit ? glow : well);
    // This fill is mostly covered by the cap, which is inset by 3 units. What remains visible is a
    // ring 3 - rimInset units wide, so a rimInset of 1 gives a 2 unit ring of glow or well colour.
    // The shadow is painted between the two so that it falls on the ring but not on the cap.
    g.fillRoundedRectangle (K.reduced (rimInset * s), rimCorner * s);
    fitImage (g, shadow, shadowBox);
    g.setColour (cap.brighter (0.2f));
    g.fillRoundedRectangle (K.reduced (3 * s), corner * s);
    g.setGradientFill (down ? vgrad (Colour (0xff1a1e24), Colour (0xff33383e), K) : vgrad (cap, face, K));
    // The face starts 5 units down and ends 3 units above the bottom, hence h - 8. The lighter cap
    // starts at 3, so 2 units of it stay visible as a highlight along the top edge alone.
    g.fillRoundedRectangle ({ K.getX() + 3 * s, K.getY() + 5 * s, W - 6 * s, h - 8 * s }, corner * s);
    if (icon != nullptr)
        icon->drawWithin (g, K.reduced (7 * s), juce::RectanglePlacement::centred, 1.0f);
}

// --- sheets -----------------------------------------------------------------------------------

struct Sheet
{
    // g draws into image, so image has to be declared before g below: members are built in
    // declaration order, whatever this list says. Swapping the two fields would hand Graphics an
    // image that isn't constructed yet.
    Sheet (int w, int h) : image (juce::Image::ARGB, w, h, true), g (image) { g.fillAll (Colour (0xff808890)); }

    // One labelled cell: the control drawn at scale 1 and 2 on the dark and the light page.
    template <typename Fn>
    void cell (const juce::String& title, float w, float h, Fn&& draw)
    {
        // Each theme needs 3 * w for the two scales plus 40 for margins and the gap, and the
        // height is that of the double-size drawing plus margins and a title line. The large knob,
        // 116 by 150, gives a cell of 786 by 336 pixels.
        const int cw = (int) (w * 3 + 40) * 2 + 10, ch = (int) (h * 2 + 36);
        // Starts a new row when the cell would cross the right margin. On a 1500 wide sheet the
        // first large knob takes x from 10 to 796, and the second would end at 1592, so it moves
        // to y = 356. There is no such check at the bottom, so the height given to the constructor
        // must leave room for all the rows.
        if (x + cw > image.getWidth() - 10) { x = 10; y += rowH + 10; rowH = 0; }
        g.setColour (juce::Colours::white);
        g.setFont (12.0f);
        g.drawText (title, x, y, cw, 14, juce::Justification::left);
        for (int theme = 0; theme < 2; ++theme)
        {
            const bool dark = theme == 0;
            Rectangle<int> bg (x + theme * (cw / 2), y + 16, cw / 2 - 4, ch - 16);
            g.setColour (dark ? darkPage : lightPage);
            g.fillRect (bg);
            // The state is saved once per theme because reduceClipRegion only ever narrows the
            // clip. Without restoring it, the light page would be clipped to the dark page's area
            // and nothing of it would appear.
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (bg);
            // The callback runs at once, four times per cell, which is why callers can capture
            // loop variables by reference. It receives a box already multiplied by the scale, and
            // the scale itself for its inner measurements. A callback that ignores the scale draws
            // those details equally large both times.
            draw (g, Rectangle<float> ((float) bg.getX() + 10, (float) bg.getY() + 10, w, h), 1.0f, dark);
            draw (g, Rectangle<float> ((float) bg.getX() + 20 + w, (float) bg.getY() + 10, 2 * w, 2 * h), 2.0f, dark);
        }
        x += cw + 10;
        // The row is as tall as its tallest cell, so a short control after a tall one doesn't pull
        // the next row up into it.
        rowH = juce::jmax (rowH, ch);
    }

    juce::Image image;
    Graphics g;
    int x = 10, y = 10, rowH = 0;
};

bool save (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream opens an existing file for appending, so the old picture has to go first.
    // Otherwise the new PNG would be written after the old data and viewers would keep showing the
    // old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

void knobSheet (const Art& art, const juce::File& out)
{
    Sheet sheet (1500, 1250);
    auto largeThumb = art.svg ("large_slider_thumb");
    auto largeThumbWhite = art.svg ("large_slider_thumb");
    // replaceColour changes the drawable in place and matches the exact colour, which is why this
    // is a second copy of the thumb. If the SVG's orange is edited, this value has to change with
    // it or the thumb stays orange.
    largeThumbWhite->replaceColour (Colour (0xffd35500), juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6));
    auto mediumThumb = art.svg ("medium_slider_thumb");
    auto smallLines = art.svg ("small_slider_lines");
    auto smallLinesDark = art.svg ("small_slider_lines");
    smallLinesDark->replaceColour (Colour (0xffbfc8d4), Colour (0xff5b6067));
    auto mediumScale = art.svg ("small_dial_scale");
    auto largeScale = art.svg ("vivi_rezuz_uzevo_dera_15vi_144zoz_evo");
    const auto smallLight = art.png ("small_slider_light_shadow.png");
    const auto mainLight = art.png ("mainSlider_shadow.png");
    const auto darkShadow = art.png ("dark_shadow_main_slider.png");

    // The large knob uses one shadow picture on both pages, and largeKnob accordingly has equal
    // light and dark shadow numbers. The medium and small knobs swap the picture with the theme,
    // so their two number pairs differ.
    sheet.cell ("large knob (orange thumb)", 116, 150, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        drawKnob (g, b, s, largeKnob, dark, 0.62f, 0.8f, largeScale.get(), largeThumb.get(), darkShadow); });
    sheet.cell ("large knob (page thumb colour)", 116, 150, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        drawKnob (g, b, s, largeKnob, dark, 0.3f, 1.0f, largeScale.get(), largeThumbWhite.get(), darkShadow); });
    sheet.cell ("medium knob", 82, 90, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        drawKnob (g, b, s, mediumKnob, dark, 0.7f, 0.75f, mediumScale.get(), dark ? largeThumb.get() : mediumThumb.get(), dark ? darkShadow : mainLight); });
    sheet.cell ("small knob (main: scale unchanged)", 63, 75, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        drawKnob (g, b, s, smallKnob, dark, 0.45f, 0.75f, smallLines.get(), largeThumbWhite.get(), dark ? darkShadow : smallLight); });
    sheet.cell ("small knob (module: dark scale recoloured)", 63, 75, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        drawKnob (g, b, s, smallKnob, dark, 0.9f, 1.0f, dark ? smallLinesDark.get() : smallLines.get(), largeThumb.get(), dark ? darkShadow : smallLight); });

    // The modulation page's white knob, with its dotted ring.
    auto ringLightBg = art.svg ("smallSlider_Dotted_lines");
    auto ringLightValue = art.svg ("smallSlider_Dotted_lines");
    ringLightValue->replaceColour (Colour (0xffbfc8d4), Colour (0xff555d6a));
    auto ringDarkValue = art.svg ("smallSlider_Dotted_lines");
    ringDarkValue->replaceColour (Colour (0xffbfc8d4), Colour (0xffc1c9d4));
    auto ringDarkBg = art.svg ("smallSlider_Dotted_lines");
    ringDarkBg->replaceColour (Colour (0xffbfc8d4), Colour (0xff5b6067));
    const auto whiteShadow = art.png ("smallSlider_Shadow.png");
    const auto whiteShadowDark = art.png ("smallSlider_Shadow_DARK.png");
    sheet.cell ("white knob with dotted ring", 70, 77, [&] (Graphics& g, Rectangle<float> B, float, bool dark) {
        // The scale argument is ignored here and derived from the box instead: 70 / 192.73, about
        // 0.363, in the small drawing and twice that in the large one. The plain pixel amounts
        // below, such as reduced (5), don't grow with it, so the two drawings are not exact
        // enlargements of each other.
        const float ks = juce::jmin (B.getWidth(), B.getHeight()) / 192.73f;
        const float pos = 0.6f;
        const float a = startAngle + pos * (endAngle - startAngle);
        const auto D = B.translated (0, -30 * ks).reduced (22 * ks).reduced (5);
        (dark ? ringDarkBg : ringLightBg)->drawWithin (g, D, juce::RectanglePlacement::centred, 1.0f);
        {
            juce::Graphics::ScopedSaveState save (g);
            juce::Path pie;
            const auto P = B.translated (0, -20 * ks);
            // The same ring picture is drawn twice in the same place, first whole in the
            // background colour, then in the value colour through this pie-shaped clip. That
            // lights the dots from the start angle up to the pointer, here 216 + 0.6 * 288 = 388.8
            // degrees. The inner scope ends the clip before the shadow and the knob are painted.
            pie.addPieSegment (P, startAngle, a, 0.0f);
            g.reduceClipRegion (pie);
            (dark ? ringDarkValue : ringLightValue)->drawWithin (g, D, juce::RectanglePlacement::centred, 1.0f);
        }
        fitImage (g, dark ? whiteShadowDark : whiteShadow, B.reduced (1).translated (0, 6));
        // The 116 unit square shares its centre with the pie above, so the lit sector and the
        // pointer turn about the same point. In the small drawing it comes to about 42 pixels, and
        // 32 after the fixed reduction.
        const auto K = B.translated (0, -20 * ks).withSizeKeepingCentre (116 * ks, 116 * ks).reduced (5);
        g.setGradientFill (vgrad (dark ? Colour (0xffbfc8d4) : Colours::white, dark ? Colour (0xff1f2229) : Colour (0xff949eac), K));
        g.fillEllipse (K);
        g.setGradientFill (vgrad (dark ? Colour (0xff555d6a) : Colour (0xffe5ebf4), dark ? Colour (0xff1f2229) : Colour (0xffced6e0), K));
        g.fillEllipse (K.reduced (2 * ks));
        const float r = K.getWidth() / 2;
        juce::Path p;
        // The pointer is built around the origin, pointing up, with its position relative to the
        // radius but its width and length in fixed pixels. It must be rotated before it is moved
        // to the knob's centre; the other order would swing it around the corner of the sheet.
        p.addRoundedRectangle (-0.04f * r, -0.85f * r, 1.76f, 4.75f, 1.2f);
        p.applyTransform (juce::AffineTransform::rotation (a).translated (K.getCentre()));
        g.setColour (dark ? Colour (0xff929aa5) : Colour (0xff555d6a));
        g.fillPath (p); });

    save (sheet.image, out.getChildFile ("controls-knobs.png"));
}

void switchSheet (const Art& art, const juce::File& out)
{
    Sheet sheet (1500, 1300);
    auto lightTrack = art.svg ("adv_button_bg_light");
    auto darkTrack = art.svg ("adv_button_dark_bg");
    auto lightThumb = art.svg ("adv_button_thumb_light");
    auto darkThumb = art.svg ("adv_button_thumb_dark");
    const auto lightTrackShadow = art.png ("light_bg_shadow.png");
    const auto darkTrackShadow = art.png ("dark_bg_shadow.png");
    const auto thumbSmall = art.png ("advButton_thumb_shadow_small.png");
    const auto lightThumbShadow = art.png ("adv_button_light_shadow.png");
    const auto darkThumbShadow = art.png ("adv_button_dark_shadow.png");

    for (bool on : { true, false })
        sheet.cell (on ? "simple/advanced switch, on" : "simple/advanced switch, off", 70, 40, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
            const auto track = figma (b, 28, 3.12f, 34, 20, s);
            // "On" puts the thumb at the left end. The track covers 28 to 62, so the thumb covers
            // 30 to 46 when on and 44 to 60 when off, 2 units from the nearer end in both states.
            const auto thumb = figma (b, on ? 30.0f : 44.0f, 5.12f, 16, 16, s);
            // Both shadow boxes follow the thumb, so they need no on/off case of their own. The
            // wide one is 30 units across, centred on the 16 unit thumb by the offset of 7, and
            // reaches below it.
            const Rectangle<float> wide (thumb.getX() - 7 * s, thumb.getY(), 30 * s, 30 * s);
            const Rectangle<float> close (wide.getX() + 5 * s, wide.getY() - 0.5f * s, wide.getWidth() - 9 * s, wide.getHeight() - 2 * s);
            if (dark && on)
            {
                g.setColour (Colour (0x66a5b0ba));
                g.fillRoundedRectangle (track, 10 * s);
                g.setGradientFill (vgrad (Colour (0xff0e0f0f), Colour (0xff373e45), track));
                // Trimming one unit from the bottom lets the pale fill underneath show as a thin
                // bright line along the lower edge, so the track looks sunken. The reverse toggle
                // further down uses the same two layers.
                g.fillRoundedRectangle (track.withTrimmedBottom (s), 10 * s);
            }
            else
            {
                // Dark with on was handled above, which leaves three cases here: dark and off, or
                // light and on, take the light picture, and light and off takes the dark one. The
                // matching shadow is chosen by the same flag so that the two can't get out of
                // step.
                const bool lightPicture = dark || on;
                (lightPicture ? lightTrack : darkTrack)->drawWithin (g, track, juce::RectanglePlacement::stretchToFit, 1.0f);
                stretchImage (g, lightPicture ? lightTrackShadow : darkTrackShadow, track);
            }
            if (dark)
            {
                stretchImage (g, darkThumbShadow, wide);
                darkThumb->drawWithin (g, thumb, juce::RectanglePlacement::stretchToFit, 1.0f);
            }
            else
            {
                stretchImage (g, lightThumbShadow, wide);
                stretchImage (g, thumbSmall, close);
                lightThumb->drawWithin (g, thumb, juce::RectanglePlacement::stretchToFit, 1.0f);
            } });

    auto resLight = art.svg ("resampling_mode_background");
    auto resDark = art.svg ("resampling_mode_background_dark");
    const auto resShadow = art.png ("resampling_mode_dropshadow.png");
    for (bool on : { false, true })
        sheet.cell (on ? "resampling mode, on" : "resampling mode, off", 68, 24, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
            const float W = b.getWidth(), H = b.getHeight();
            (dark ? resDark : resLight)->drawWithin (g, b.withHeight (H - 4 * s), juce::RectanglePlacement::centred, 1.0f);
            const Rectangle<float> m (b.getX() + 20 * s, b.getY(), W - 40 * s, H - 4 * s);
            if (! dark)
                fitImage (g, resShadow, m.translated (0, -s));
            // The lamp starts in its off position, 2 to 13 units into the 28 unit wide middle part
            // m. Moving it by 13 when on puts it at 15 to 26, which leaves the same 2 unit gap at
            // the other end.
            auto lamp = figma (m, 2, 4, 11, 11, s);
            fitImage (g, darkThumbShadow, { b.getX() + (on ? 27 : 13) * s + 1, b.getY() + 6 * s, W - 40 * s - 2, H - 4 * s - 2 });
            if (on)
                lamp = lamp.translated (13 * s, 0);
            g.setGradientFill (dark ? vgrad (Colour (0xff717d8a), Colour (0xffc7d0d9), lamp) : vgrad (Colour (0xff373e45), Colour (0xff1d2024), lamp));
            g.fillEllipse (lamp); });

    // The half-time page's reverse toggle track (light picture stretched, dark drawn in code).
    sheet.cell ("reverse toggle track", 124, 14, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        const Rectangle<float> t (b.getX() + 48 * s, b.getY(), b.getWidth() - 96 * s, b.getHeight());
        if (dark)
        {
            g.setColour (Colour (0x66a5b0ba));
            g.fillRoundedRectangle (t, 6 * s);
            g.setGradientFill (vgrad (Colour (0xff0e0f0f), Colour (0xff373e45), t));
            g.fillRoundedRectangle (t.withTrimmedBottom (s), 6 * s);
        }
        else
        {
            lightTrack->drawWithin (g, t, juce::RectanglePlacement::stretchToFit, 1.0f);
            stretchImage (g, lightTrackShadow, t);
        }
        juce::Path chev;
        const auto c = b.getCentre();
        // Two chevrons, each 3 units wide and 5.4 apart, span 8.4 units in total, so starting 4.2
        // left of the centre keeps the pair in the middle of the track.
        const float hh = 0.24f * 13 * s, x0 = c.x - 4.2f * s;
        chev.startNewSubPath (x0, c.y - hh); chev.lineTo (x0 + 3 * s, c.y); chev.lineTo (x0, c.y + hh);
        chev.startNewSubPath (x0 + 5.4f * s, c.y - hh); chev.lineTo (x0 + 8.4f * s, c.y); chev.lineTo (x0 + 5.4f * s, c.y + hh);
        g.setColour (dark ? Colour (0xffa1adb9) : Colour (0xff525c66));
        g.strokePath (chev, juce::PathStrokeType (1.2f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)); });

    // Keys.
    const auto bigShadow = art.png ("large_button_shadow.png");
    auto power = [] (Graphics& g, Rectangle<float> sq, Colour c, float w) {
        juce::Path p;
        // The arc runs clockwise from 30 to 330 degrees and leaves a 60 degree gap at the top for
        // the bar. The bar needs a sub-path of its own, otherwise a line would join it to the end
        // of the arc.
        p.addCentredArc (sq.getCentreX(), sq.getCentreY(), sq.getWidth() / 2, sq.getWidth() / 2, 0, 0.5235988f, 5.7595863f, true);
        p.startNewSubPath (sq.getCentreX(), sq.getY() - 1);
        p.lineTo (sq.getCentre());
        g.setColour (c);
        g.strokePath (p, juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::butt)); };
    for (bool on : { false, true })
        sheet.cell (on ? "master bypass key, bypassed" : "master bypass key, running", 145, 72, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
            const float h = b.getHeight() - 30 * s;
            // The key is 42 units high after the 30 unit strip. Its shadow box is built from that
            // height and scaled here, as drawKey expects pixels, and glowWhenOff is set because
            // "on" means bypassed. The symbol's colour on the next line follows the same rule, so
            // ring and symbol light up together.
            drawKey (g, b, s, on, false, bigShadow, 30, 1, 10, 8, { b.getX() - 27 * s, b.getY() + 3 * s, b.getWidth() + 54 * s, h + 54 * s }, true, nullptr);
            power (g, { b.getX() + 65 * s, b.getY() + 14 * s, 15 * s, 15 * s }, on ? Colour (0xffa7b3c4) : Colour (0xfff06b1f), 2 * s); });
    sheet.cell ("manual dropout key (120 x 65)", 120, 65, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        // Layered like drawKey, but the rim stays in the well colour because this key has no lit
        // state. At scale 1 the body is 35 high and the face 27, from 5 below the top to 3 above
        // the bottom.
        const float W = b.getWidth(), h = b.getHeight() - 30 * s;
        g.setColour (Colour (0xff131313));
        g.fillRoundedRectangle ({ b.getX() + s, b.getY() + s, W - 2 * s, h - 2 * s }, 10 * s);
        fitImage (g, bigShadow, { b.getX() - 22 * s, b.getY() + 3 * s, W + 44 * s, h + 44 * s });
        g.setColour (Colour (0xff292e33).brighter (0.2f));
        g.fillRoundedRectangle ({ b.getX() + 3 * s, b.getY() + 3 * s, W - 6 * s, h - 6 * s }, 8 * s);
        g.setGradientFill (vgrad (Colour (0xff292e33), Colour (0xff1d2024), b.withHeight (h)));
        g.fillRoundedRectangle ({ b.getX() + 3 * s, b.getY() + 5 * s, W - 6 * s, h - 8 * s }, 8 * s); });

    auto chain = art.svg ("linkButton_chain");
    auto chainLit = art.svg ("linkButton_chain");
    chainLit->replaceColour (Colour (0xffa8b4bf), Colour (0xfff06b1f));
    const auto linkShadow = art.png ("link_button_shadow.png");
    for (bool on : { false, true })
        sheet.cell (on ? "LINK on" : "LINK off", 27, 47, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
            const float h = b.getHeight() - 20 * s;
            // With the 20 unit strip taken off, the 27 by 47 box leaves a square key. Here
            // glowWhenOff is false, so the ring glows when the link is on, together with the
            // recoloured chain.
            drawKey (g, b, s, on, false, linkShadow, 20, 1, 10, 8, { b.getX() - 24 * s, b.getY() + 2 * s, b.getWidth() + 48 * s, h + 48 * s }, false,
                     on ? chainLit.get() : chain.get()); });

    const auto smallKeyShadow = art.png ("mainSliderKnobShadow_DARK.png");
    for (bool on : { false, true })
        sheet.cell (on ? "EQ bypass key, bypassed" : "EQ bypass key, running", 30, 32, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
            const float W = b.getWidth(), h = b.getHeight() - 10 * s;
            const auto K = b.withHeight (h);
            g.setColour (on ? Colour (0xff131313) : Colour (0xfff06b1f));
            // The rim is inset by 1.5 instead of 1, so the visible ring on this smaller key is 1.5
            // units wide once the cap is drawn at 3.
            g.fillRoundedRectangle (K.reduced (1.5f * s), 8 * s);
            fitImage (g, smallKeyShadow, { b.getX() - 5 * s, b.getY() + 8 * s, W + 10 * s, h + 10 * s });
            g.setColour (Colour (0xff292e33).brighter (0.2f));
            g.fillRoundedRectangle (K.reduced (3 * s), 6 * s);
            g.setGradientFill (vgrad (Colour (0xff292e33), Colour (0xff1d2024), K));
            g.fillRoundedRectangle ({ K.getX() + 3 * s, K.getY() + 5 * s, W - 6 * s, h - 8 * s }, 6 * s);
            // Reducing the 30 by 22 key by 10.5 on each side leaves 9 by 1, so the height is no
            // use for the symbol. The square is built from the width alone and centred on the key.
            const auto a = K.reduced (10.5f * s);
            power (g, Rectangle<float> (a.getWidth(), a.getWidth()).withCentre (a.getCentre()), on ? Colour (0xffa7b3c4) : Colour (0xfff06b1f), 1.5f * s); });

    // Rocker (sync switch), left half selected.
    const auto lShadow = art.png ("left_slanted_shadow.png");
    const auto rShadow = art.png ("left_slanted_shadow_right.png");
    for (bool t : { false, true })
        sheet.cell (t ? "rocker, right selected" : "rocker, left selected", 143, 80, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
            const float W = b.getWidth(), h = b.getHeight() - 50 * s;
            const Colour glow (0xfff06b1f), well (0xff131313);
            const Colour cap = dark ? Colour (0xff292e33) : Colour (0xffcad2da);
            const Colour face = dark ? Colour (0xff1d2024) : Colour (0xffc1cbd4);
            // Wells, glow and shadows of both halves are finished before either cap is drawn. The
            // shadow picture reaches 3 units past its half on each side, so in a single loop the
            // right half's shadow would fall on the left half's cap.
            for (int half = 0; half < 2; ++half)
            {
                const Rectangle<float> r (b.getX() + half * W / 2, b.getY(), W / 2, h);
                // With t false the left half (0) is selected, and with t true the right half (1).
                // The second loop repeats this test, and the two must agree or the glow ends up
                // under the wrong cap.
                const bool selected = (half == 0) != t;
                juce::Path seg;
                // Each half rounds its two outer corners and stays square at the seam. Both reach
                // half a pixel across the seam, so smoothing of the edges leaves no background
                // line between them.
                seg.addRoundedRectangle (half == 0 ? r.getX() + s : r.getX() - 0.5f, r.getY() + s, r.getWidth() - s + 0.5f, r.getHeight() - 2 * s, 10 * s, 10 * s, half == 0, half == 1, half == 0, half == 1);
                g.setColour (well);
                g.fillPath (seg);
                if (selected)
                {
                    // The glow is strongest in the outer bottom corner and fades to about a tenth
                    // of its opacity near the upper end of the seam. The opaque well filled first
                    // is what shows through the faded part.
                    const juce::Point<float> p0 = half == 0 ? r.getBottomLeft() : r.getBottomRight();
                    const juce::Point<float> p1 (half == 0 ? r.getRight() - 12 * s : r.getX() + 12 * s, r.getBottom() - 30 * s);
                    g.setGradientFill (juce::ColourGradient (glow, p0, glow.withAlpha ((juce::uint8) 0x1a), p1, false));
                    g.fillPath (seg);
                }
                else
                    stretchImage (g, half == 0 ? lShadow : rShadow, { r.getX() - 3 * s, r.getY() + 4 * s, r.getWidth() + 6 * s, r.getHeight() + 6 * s });
            }
            for (int half = 0; half < 2; ++half)
            {
                const Rectangle<float> r (b.getX() + half * W / 2, b.getY(), W / 2, h);
                const bool selected = (half == 0) != t;
                const float x = half == 0 ? r.getX() + 3 * s : r.getX() - 0.5f;
                juce::Path bevel, fc;
                bevel.addRoundedRectangle (x, r.getY() + 3 * s, r.getWidth() - 3 * s + 0.5f, r.getHeight() - 6 * s, 8 * s, 8 * s, half == 0, half == 1, half == 0, half == 1);
                fc.addRoundedRectangle (x, r.getY() + 5 * s, r.getWidth() - 3 * s + 0.5f, r.getHeight() - 8 * s, 8 * s, 8 * s, half == 0, half == 1, half == 0, half == 1);
                // ox is the outer edge and ix the seam. Swapping them per half mirrors the
                // horizontal gradients, so one set of colours serves both sides.
                const float ox = half == 0 ? r.getX() : r.getRight(), ix = half == 0 ? r.getRight() : r.getX();
                // brighter (3.0f) keeps a quarter of the distance to white: the light cap's red
                // value goes from 202 to about 241. The free half thus gets a bright outer edge,
                // while the selected one is darkened to look pressed in.
                const Colour outer = selected ? cap.darker (dark ? 0.4f : 0.1f) : cap.brighter (dark ? 0.4f : 3.0f);
                const Colour inner = selected ? cap.darker (0.1f) : (dark ? cap : cap.darker (0.1f));
                g.setGradientFill (juce::ColourGradient (outer, ox, r.getCentreY(), inner, ix, r.getCentreY(), false));
                g.fillPath (bevel);
                if (selected)
                    g.setColour (face.darker (0.1f));
                else
                    g.setGradientFill (juce::ColourGradient (cap, ox, r.getCentreY(), face.darker (0.1f), ix, r.getCentreY(), false));
                g.fillPath (fc);
            } });

    save (sheet.image, out.getChildFile ("controls-switches.png"));
}

void sliderSheet (const Art& art, const juce::File& out)
{
    Sheet sheet (1500, 1300);
    const auto thumbShadow = art.png ("horizontalSliderShadow_light.png");
    const auto overlay = art.png ("horizontal_slider_dropshadow.png");

    sheet.cell ("small range slider (HP/LP)", 124, 45, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        // Positions and sizes are floored to whole pixels so that these thin shapes keep sharp
        // edges. This matters most at scale 1, where the track is just 6 pixels high.
        const float x = b.getX(), T = std::floor (b.getY() + 19 * s), TW = std::floor (b.getWidth()), TH = std::floor (6 * s);
        const Colour tt = dark ? Colour (0xff0e0f0f) : Colour (0xff8897a6), tb = dark ? Colour (0xff373e45) : Colour (0xffc7d0d9);
        const Colour th = dark ? Colour (0xffc7d0d9) : Colour (0xff373e45), thb = dark ? Colour (0xff717d8a) : Colour (0xff1d2024);
        g.setGradientFill (vgrad (tt, tb, { x, T, TW, TH }));
        g.fillRoundedRectangle (x, T, TW, TH, 3 * s);
        g.setGradientFill (vgrad (dark ? Colour (0x000e0f0f) : Colour (0x2e000000), dark ? Colour (0x26a5b0ba) : tb.withAlpha (0.0f), { x, T, TW, TH }));
        // This shading layer is one pixel shorter than the track, so the bottom pixel row keeps
        // the plain track colour.
        g.fillRoundedRectangle (x, T, TW, TH - 1, 3 * s);
        const float D = std::floor (9 * s);
        // The positions are left edges of the thumbs, hence the 4 units taken off. On the 124 wide
        // track at scale 1 they come to 27 and 82 pixels from its start.
        const float xLo = std::floor (0.25f * TW + x - 4 * s), xHi = std::floor (0.7f * TW + x - 4 * s);
        // Both shadows are painted before the bar and the thumbs, so neither thumb is darkened by
        // its neighbour's shadow. The box is 32 * s wider than the thumb and starts 16 * s to its
        // left, which centres it.
        for (float xt : { xHi, xLo })
            fitImage (g, thumbShadow, { xt - 16 * s, b.getY() + 16 * s, 32 * s + D, 32 * s + D });
        g.setColour (th);
        g.drawLine (xLo + D / 2, T + D / 2 - s, xHi + D / 2, T + D / 2 - s, 2 * s);
        // The gradient is vertical and both thumbs sit at the same height, so one fill serves the
        // two ellipses although it is set up at the low thumb's x.
        g.setGradientFill (juce::ColourGradient (th, xLo + D / 2, T, thb, xLo + D / 2, T + D, false));
        g.fillEllipse (xLo, T - s, D, D);
        g.fillEllipse (xHi, T - s, D, D); });

    sheet.cell ("speed step slider", 124, 45, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        // The track is inset by 8 units at each end so that a thumb at either extreme would stay
        // inside the box. That leaves 108 of 124 pixels at scale 1.
        const float X0 = b.getX() + std::floor (8 * s), T = std::floor (b.getY() + 19 * s), TW = b.getWidth() - 2 * std::floor (8 * s), TH = std::floor (6 * s);
        const Colour tt = dark ? Colour (0xff0e0f0f) : Colour (0xff8897a6), tb = dark ? Colour (0xff373e45) : Colour (0xffc7d0d9);
        const Colour th = dark ? Colour (0xffc7d0d9) : Colour (0xff373e45), thb = dark ? Colour (0xff717d8a) : Colour (0xff1d2024);
        g.setGradientFill (vgrad (tt, tb, { X0, T, TW, TH }));
        g.fillRoundedRectangle (X0, T, TW, TH, 3 * s);
        if (dark)
        {
            g.setGradientFill (vgrad (Colour (0x000e0f0f), Colour (0x26a5b0ba), { X0, T, TW, TH }));
            g.fillRoundedRectangle (X0, T, TW, TH - 1, 3 * s);
        }
        else
            fitImage (g, overlay, { X0, T, TW, TH });
        const float P = 0.5f * TW + X0, D = std::floor (9 * s);
        fitImage (g, thumbShadow, { P - 27 * s, b.getY() + 14 * s, 44 * s + D, 44 * s + D });
        // At scale 1 the thumb's left edge is floored from P - 4.5 to P - 5, so its centre lies
        // half a pixel left of P. The shadow box above, 53 wide and starting at P - 27, has the
        // same centre.
        const float xt = std::floor (P - 4.5f * s), yt = T - std::floor (s);
        g.setGradientFill (juce::ColourGradient (th, xt + D / 2, yt, thb, xt + D / 2, yt + D, false));
        g.fillEllipse (xt, yt, D, D); });

    const auto eqThumbShadow = art.png ("lowCutSlider_thumb_shadow.png");
    const auto eqTrackShadow = art.png ("lowCutSlider_dropshadow.png");
    sheet.cell ("EQ cut range (dark frame)", 250, 75, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        const float x = b.getX() + 12 * s, T = std::floor (b.getY() + 44 * s), TW = b.getWidth() - 24 * s, TH = std::floor (22 * s);
        // The height is computed in float from left to right, (226 + 44) * 44 / 300 = 39.6 at
        // scale 1. Putting brackets around 44 / 300 would make it an integer division and the
        // height zero.
        fitImage (g, eqTrackShadow, { x - 11 * s - 11 * s * 0.04f, T - 4 * s, TW + 22 * s + 22 * s * 0.04f, (TW + 44 * s) * 44 / 300 });
        g.setGradientFill (vgrad (Colour (0xff0e0f0f), Colour (0xff373e45), { x, T, TW, TH }));
        // The track is drawn 11 units past both ends of the value range. A thumb at an extreme
        // reaches 9 units past it, so it still has 2 units of track beside it.
        g.fillRoundedRectangle (x - 11 * s, T, TW + 22 * s, TH, 10 * s);
        g.setGradientFill (vgrad (Colour (0x000e0f0f), Colour (0x26a5b0ba), { x, T, TW, TH }));
        g.drawRoundedRectangle (x - 11 * s, T, TW + 22 * s, TH - 1, 10 * s, 1.0f);
        const float D = std::floor (18 * s);
        const float xLo = std::floor (0.2f * TW + x - 9 * s), xHi = std::floor (0.75f * TW + x - 9 * s);
        for (float xt : { xHi, xLo })
            fitImage (g, eqThumbShadow, { xt - 40 * s, T - s, 80 * s + D, 80 * s + D });
        g.setColour (Colour (0xffe6ecf2));
        // The bar lies at T + 11, the middle of the 22 unit track and the centre line of the
        // thumbs, which start at T + 2 and are 18 high. It is drawn first so that the thumbs cover
        // its ends.
        g.drawLine (xLo + D / 2, T + D / 2 + 2 * s, xHi + D / 2, T + D / 2 + 2 * s, 4 * s);
        for (float xt : { xLo, xHi })
        {
            g.setGradientFill (juce::ColourGradient (Colours::white, xt + D / 2, T, Colour (0xff717d8a), xt + D / 2, T + D, false));
            g.fillEllipse (xt, T + 2 * s, D, D);
            g.setGradientFill (juce::ColourGradient (Colour (0xffc7d0d9), xt + D / 2, T, Colour (0xff717d8a), xt + D / 2, T + D, false));
            // Both ellipses end at T + 20, but this one starts a unit lower, so the white-topped
            // one behind it shows as a thin highlight along the upper edge.
            g.fillEllipse (xt, T + 3 * s, D, D - s);
        } });

    auto thumbLightTheme = art.svg ("sliderTHumb");
    auto thumbDarkTheme = art.svg ("thumbPNGDARK_horizontal_slider");
    sheet.cell ("slider thumb pictures on a track", 60, 20, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
        const Rectangle<float> track (b.getX(), b.getY() + 8 * s, b.getWidth(), 6 * s);
        g.setGradientFill (vgrad (dark ? Colour (0xff0e0f0f) : Colour (0xff8897a6), dark ? Colour (0xff373e45) : Colour (0xffc7d0d9), track));
        g.fillRoundedRectangle (track, 3 * s);
        fitImage (g, thumbShadow, { b.getX() + 24 * s - 16 * s, b.getY() + 5 * s, 41 * s, 41 * s });
        (dark ? thumbDarkTheme : thumbLightTheme)->drawWithin (g, { b.getX() + 24 * s, b.getY() + 7 * s, 9 * s, 9 * s }, juce::RectanglePlacement::centred, 1.0f); });

    // Meter strip with its fader cap.
    const auto cap = art.png ("MainMeterSliderThumb.png");
    auto capVector = art.svg ("SliderTHumb_dark");
    sheet.cell ("meter strip with fader cap", 62, 250, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        g.setColour (Colour (0xffe6ecf2).withAlpha ((juce::uint8) 0xb2));
        const float top = b.getY() + std::floor (29 * s), span = std::floor (200 * s);
        for (int v = -60; v <= 0; ++v)
        {
            // Maps -60 to the bottom of the scale and 0 to the top, so -30 lands 100 units below
            // the top at scale 1. Dividing by 60.0f matters, because an integer division would put
            // every tick but the last at the bottom.
            const float y = top + span - (v + 60) / 60.0f * span;
            // Every fifth tick is long. Long and short ticks start at the same inner edge, 17 on
            // the left and 45 on the right, and grow outwards, which keeps them mirrored about the
            // middle of the 62 unit strip.
            const bool major = v % 5 == 0;
            g.drawLine (b.getX() + (major ? 7 : 12) * s, y, b.getX() + 17 * s, y, 1.0f);
            g.drawLine (b.getX() + 45 * s, y, b.getX() + (major ? 55 : 50) * s, y, 1.0f);
        }
        for (float mx : { 23.0f, 33.0f })
        {
            // The bar covers 26 to 233, slightly more than the tick range of 29 to 229, so its
            // rounded ends lie outside the scale.
            const Rectangle<float> m (b.getX() + mx * s, b.getY() + 26 * s, 6 * s, 207 * s);
            g.setColour (Colour (0xff14171a));
            g.fillRoundedRectangle (m, 3 * s);
            g.setColour (Colour (0xffe6ecf2));
            // Trimming 45 percent from the top leaves a level that rises from the bottom.
            // Insetting it then keeps a dark border of 2 units at the sides and 3 at the ends.
            g.fillRoundedRectangle (m.withTrimmedTop (m.getHeight() * 0.45f).reduced (2 * s, 3 * s), s);
        }
        const float d = std::floor (6 * s), sliderY = b.getY() + 15 * s, pos = sliderY + 80 * s;
        // The raster cap is placed from a slider position 80 units down the travel, in a box with
        // a margin of d around it. The vector cap on the next line sits lower on the same strip,
        // so the two can be compared.
        fitImage (g, cap, { b.getX() - d, pos - 68 * s, b.getWidth() + 2 * d, 225 * s + 2 * d });
        capVector->drawWithin (g, { b.getX() + 13 * s, b.getY() + 200 * s, 36 * s, 14 * s }, juce::RectanglePlacement::centred, 1.0f); });

    // Value boxes.
    const auto boxLight = art.png ("rangeSlider_bg.png");
    const auto boxDark = art.png ("rangeSlider_bg_DARK.png");
    auto arrows = art.svg ("upDownArrows_timeSection");
    auto arrowsDark = art.svg ("upDownArrows_timeSection");
    arrowsDark->replaceColour (Colour (0xff555d6a), Colour (0xff929aa5));
    sheet.cell ("value box (interval)", 110, 30, [&] (Graphics& g, Rectangle<float> b, float, bool dark) {
        // Strokes are centred on their outline, so the half-pixel inset puts the 1 pixel border
        // drawn at the end on whole pixels. Measures here are fixed pixels, so in the larger
        // drawing the box gets taller but stays 50 wide with the same text size.
        const auto R = b.reduced (0.5f);
        const auto box = R.withLeft (R.getRight() - 50);
        fitImage (g, dark ? boxDark : boxLight, box.expanded (7));
        g.setColour (dark ? Colour (0xff929aa5) : Colour (0xff555d6a));
        g.setFont (11.0f);
        g.drawText ("INTERVAL", R.withRight (box.getX()), juce::Justification::centredLeft);
        g.drawText ("1/8d", box.withTrimmedRight (10), juce::Justification::centred);
        (dark ? arrowsDark : arrows)->drawWithin (g, { box.getRight() - 17, box.getY() + 6, 17, box.getHeight() - 12 }, juce::RectanglePlacement::centred, 1.0f);
        g.setColour ((dark ? Colour (0xff929aa5) : Colour (0xff555d6a)).withAlpha ((juce::uint8) 0x66));
        g.drawRoundedRectangle (box, 8, 1); });

    save (sheet.image, out.getChildFile ("controls-sliders.png"));
}

void iconSheet (const Art& art, const juce::File& out)
{
    Sheet sheet (1500, 1300);
    for (auto name : { "saveButton", "undoButton", "redoButton" })
        for (bool hover : { false, true })
            sheet.cell (juce::String (name) + (hover ? " hover" : ""), 27, 27, [&] (Graphics& g, Rectangle<float> b, float, bool) {
                auto d = art.svg (name);
                // Whichever of the two greys the file uses, the icon ends up wholly in the one
                // wanted. The drawable is loaded inside the callback, so a recoloured copy never
                // carries over to the next drawing.
                if (hover) d->replaceColour (Colour (0xff4c596a), Colour (0xffbbc5d4));
                else d->replaceColour (Colour (0xffbbc5d4), Colour (0xff4c596a));
                d->drawWithin (g, b, juce::RectanglePlacement::centred, 1.0f); });
    for (bool enabled : { true, false })
        sheet.cell (enabled ? "page reset" : "page reset, disabled", 19, 19, [&] (Graphics& g, Rectangle<float> b, float, bool dark) {
            auto d = art.svg (dark ? "resetIcon_DARK" : "resetIcon");
            if (! enabled) d->replaceColour (Colour (0xff8897a6), Colour (0xff555d6a));
            d->drawWithin (g, b, juce::RectanglePlacement::centred, 1.0f); });
    for (bool on : { false, true })
        sheet.cell (on ? "tooltips on" : "tooltips off", 20, 20, [&] (Graphics& g, Rectangle<float> b, float, bool) {
            auto d = art.svg ("showTooltips");
            if (on) d->replaceColour (Colour (0xff8f9bac), Colour (0xffbbc5d4));
            d->drawWithin (g, b, juce::RectanglePlacement::centred, 1.0f); });
    sheet.cell ("reset all", 100, 30, [&] (Graphics& g, Rectangle<float> b, float, bool) {
        art.svg ("resetAllButton")->drawWithin (g, b, juce::RectanglePlacement::centred, 1.0f); });

    const auto bypassShadow = art.png ("bypass_shadow.png");
    for (bool t : { false, true })
        sheet.cell (t ? "round master bypass, bypassed" : "round master bypass, running", 73, 73, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
            fitImage (g, bypassShadow, b.expanded (5 * s));
            art.svg (t ? "masterBypassButton_OFF" : "masterBypassOn")->drawWithin (g, b.reduced (20.5f * s), juce::RectanglePlacement::centred, 1.0f); });
    sheet.cell ("bypass well", 145, 72, [&] (Graphics& g, Rectangle<float> b, float, bool) {
        g.drawImage (art.png ("bypass_button_DARK_bg.png"), b, juce::RectanglePlacement::stretchToFit); });

    for (bool on : { false, true })
        sheet.cell (on ? "auto-gain on, with link lines" : "auto-gain off, with link lines", 82, 21, [&] (Graphics& g, Rectangle<float> b, float s, bool dark) {
            art.svg ("distMakeupLeftLine")->drawWithin (g, figma (b, 0, 1, 26, 10, s), juce::RectanglePlacement::centred, 1.0f);
            art.svg ("distMakeupRightLine")->drawWithin (g, figma (b, 56, 1, 26, 10, s), juce::RectanglePlacement::centred, 1.0f);
            // The 21 unit button stands between the two link lines, which end at 26 and begin
            // again at 56 in the 82 unit wide cell.
            const auto btn = figma (b, 31, 0, 21, 21, s);
            const float W = btn.getWidth(), H = btn.getHeight();
            const Rectangle<float> A (btn.getX() + s, btn.getY() + s, W - 2 * s, H - 2 * s);
            auto icon = art.svg ("vovoReviz_odud_azo");
            if (dark)
            {
                g.setGradientFill (vgrad (Colour (0xff0e0f0f), Colour (0xff545d67), A)); g.fillEllipse (A);
                g.setGradientFill (vgrad (Colour (0xff0e0f0f), Colour (0xff373e45), A)); g.fillEllipse (A.withTrimmedBottom (s));
                g.setGradientFill (vgrad (Colour (0x40000000), Colour (0x00000000), A)); g.fillEllipse (A);
                // The recolouring condition is reversed between the themes: the lighter grey marks
                // "on" against the dark button, but "off" against the light one, where the darker
                // original stands out more.
                if (on) icon->replaceColour (Colour (0xff373e45), Colour (0xff8897a6));
            }
            else
            {
                g.setGradientFill (vgrad (Colour (0xff8897a6), Colour (0xffc7d0d9), A)); g.fillEllipse (A);
                g.setGradientFill (vgrad (Colour (0x26000000), Colour (0x00000000), A)); g.fillEllipse (A);
                if (! on) icon->replaceColour (Colour (0xff373e45), Colour (0xff8897a6));
            }
            icon->drawWithin (g, A.reduced (4 * s), juce::RectanglePlacement::centred, 1.0f); });
    sheet.cell ("make-up icon", 21, 21, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        art.svg ("distMakeupButton_DARK")->drawWithin (g, b.reduced (5 * s), juce::RectanglePlacement::centred, 1.0f); });

    sheet.cell ("page header grip", 23, 24, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        art.svg ("Duvo_Vivu_zadu_REVE_rad")->drawWithin (g, b.reduced (4 * s), juce::RectanglePlacement::centred, 1.0f); });

    sheet.cell ("age/width pad", 145, 91, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        // The inner save is needed as well as the one in Sheet::cell, which covers both scales of
        // a theme. Without it the rounded clip of the small pad would still apply, and the large
        // pad beside it would not appear.
        juce::Graphics::ScopedSaveState save (g);
        juce::Path clip; clip.addRoundedRectangle (b, 14 * s);
        g.reduceClipRegion (clip);
        art.svg ("dragThumb_background")->drawWithin (g, b, juce::RectanglePlacement::stretchToFit, 1.0f);
        const Rectangle<float> t (b.getX() + 60 * s, b.getY() + 30 * s, 16 * s, 16 * s);
        g.setGradientFill (vgrad (Colour (0x66f06b1f), Colour (0x4cf06b1f), t)); g.fillEllipse (t.reduced (0.5f));
        g.setColour (Colour (0xfff06b1f)); g.fillEllipse (t.reduced (4 * s)); });
    sheet.cell ("rate/depth pad with curve", 140, 64, [&] (Graphics& g, Rectangle<float> b, float s, bool) {
        juce::Graphics::ScopedSaveState save (g);
        juce::Path clip; clip.addRoundedRectangle (b, 14 * s);
        g.reduceClipRegion (clip);
        art.svg ("rate_depth_rectangle_background")->drawWithin (g, b, juce::RectanglePlacement::stretchToFit, 1.0f);
        juce::Path curve;
        for (int i = 0; i <= 100; ++i)
        {
            // The 101 samples cover 12 radians, a little under two waves, with a swing of 14 units
            // either side of the middle. Sample 0 has to open the path, and the later ones extend
            // it.
            const float x = b.getX() + b.getWidth() * i / 100.0f, y = b.getCentreY() + 14 * s * std::sin (i * 0.12f);
            if (i == 0) curve.startNewSubPath (x, y); else curve.lineTo (x, y);
        }
        g.setColour (Colour (0xfff3584c)); g.strokePath (curve, juce::PathStrokeType (2.0f));
        const Rectangle<float> t (b.getX() + 90 * s, b.getY() + 20 * s, 16 * s, 16 * s);
        g.setGradientFill (vgrad (Colour (0xff4c596a), Colour (0xff1b1f29), t)); g.fillEllipse (t.reduced (0.5f));
        g.setGradientFill (vgrad (Colour (0xffe5ebf4), Colour (0xffccd5e0), t)); g.fillEllipse (t.reduced (4 * s)); });

    save (sheet.image, out.getChildFile ("controls-icons.png"));
}

void windowSheet (const Art& art, const juce::File& out)
{
    juce::Image image (juce::Image::ARGB, 830, 560, true);
    Graphics g (image);
    g.fillAll (Colour (0xff808890));
    const auto light = art.png ("tab-shadow@2x.png");
    const auto dark = art.png ("tab_shadow_dark.png");
    // The order is the reverse of Sheet::cell: here the light window comes first, on the left, and
    // the dark one second.
    for (int theme = 0; theme < 2; ++theme)
    {
        const bool isDark = theme == 1;
        juce::Graphics::ScopedSaveState save (g);
        // setOrigin adds to the current origin, so the saved state has to be restored between
        // rounds. The panes then start at 10 and 420, each 400 wide, with 10 pixels between them
        // and at both sides. The calls below use pane coordinates, and the clip keeps fillAll
        // inside the pane.
        g.setOrigin (10 + theme * 410, 8);
        g.reduceClipRegion (0, 0, 400, 545);
        g.fillAll (Colour (0xff16181e));
        const Rectangle<float> panel (3, 40, 394, 469);
        g.setGradientFill (vgrad (isDark ? Colour (0xff454a52) : Colour (0xffcfd4da), isDark ? Colour (0xff1d2126) : Colour (0xff8897a6), panel));
        g.fillRoundedRectangle (panel, 17.5f);
        // The shadow is 216 wide around a 160 wide card, 28 more on each side, and both are
        // centred on x = 200. It must come before the card, which covers its middle, and its lower
        // end is cut off by the clip at 545.
        g.drawImage (isDark ? dark : light, { 92, isDark ? 50.0f : 39.0f, 216, 573 }, juce::RectanglePlacement::stretchToFit);
        const Rectangle<float> card (120, 40, 160, 469);
        g.setGradientFill (vgrad (isDark ? Colour (0xff2a2f35) : Colour (0xffe6ecf2), isDark ? Colour (0xff1d2024) : Colour (0xffd8dce3), card));
        g.fillRoundedRectangle (card, 16);
    }
    save (image, out.getChildFile ("controls-window.png"));
}
} // namespace

// outFolder has to exist already, since opening an output stream doesn't create missing folders.
// Each sheet loads its own pictures and writes its own file, so the calls share nothing but the
// art folder and may run in any order.
int writeControlSheets (const juce::File& artFolder, const juce::File& outFolder)
{
    const Art art (artFolder);
    knobSheet (art, outFolder);
    switchSheet (art, outFolder);
    sliderSheet (art, outFolder);
    iconSheet (art, outFolder);
    windowSheet (art, outFolder);
    std::printf ("wrote control sheets\n");
    return 0;
}
