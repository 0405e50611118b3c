/*
 * Draws rotary sliders as knobs, a width bar and value boxes, and chooses whether a name or a
 * value is shown. For the three Sepia knobs, a draw call turns the slider position into an angle,
 * then paints scale marks and arcs, the disc with its thumb, and the text, in that order. Parts
 * that do not follow the value go through a layer cache keyed by the numbers they depend on, while
 * arcs, pointers and text are painted afresh. Theme setters change stored colours and images,
 * which the next paint reads.
 */
#include "gui/laf/SliderLAF.h"

#include "core/UtilityFunctions.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

#include <cmath>

namespace SliderLookDetail
{
// Resizes the font when the height differs from the last one applied, so repainting at a steady
// scale costs one comparison. The result refers to the stored font itself, so a later call with
// another height changes what an earlier caller still holds.
const juce::Font& ScaledFont::at (float pointHeight)
{
    if (pointHeight != appliedPointHeight)
    {
        FontHelpers::setPointHeight (font, pointHeight);
        appliedPointHeight = pointHeight;
    }
    return font;
}

// Moves artwork from the colour it now carries to the wanted one. `applied` has to match what is
// really in the drawables, because the replacement searches for that exact colour. All drawables
// that share one `applied` value must be passed together, or the one left out can no longer be
// matched later.
void applyThumbColour (juce::Colour wanted, juce::Colour& applied, std::initializer_list<juce::Drawable*> drawables)
{
    if (wanted == applied)
        return;
    for (auto* d : drawables)
        if (d != nullptr)
            d->replaceColour (applied, wanted);
    applied = wanted;
}

namespace
{
// The box of the pixels that are not fully transparent.
juce::Rectangle<int> opaqueBounds (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // The limits start inside out, so the first visible pixel sets all four. If there is none,
    // right stays at -1 and the last line reports an empty box.
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    // Both edges are inclusive, hence the added one: columns 3 to 5 make a width of 3.
    return right < left ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}
} // namespace

// Both the pixel scale and the key must match exactly. The pointer leads into the cache's own
// slots, so a later store can overwrite what it points to.
LayerCache::Entry* LayerCache::find (const Key& key, float pixelScale)
{
    for (auto& e : entries)
        if (e.pixelScale == pixelScale && e.key == key)
            return &e;
    return nullptr;
}

LayerCache::Entry* LayerCache::store (const Key& key, float pixelScale, const juce::Image& image)
{
    // Slots are filled in a ring, so a full cache gives up the entry stored longest ago, however
    // recently it was used. Drawing more distinct layers per paint than there are slots would make
    // them push each other out.
    auto& e = entries[next];
    next = (next + 1) % entries.size();
    const auto used = opaqueBounds (image);
    // Just the visible part is kept, with its position in the full layer, so that blitting skips
    // the transparent margin. The clipped image still shares the full image's pixels, so this
    // saves drawing work and not memory. A fully transparent layer is stored as an invalid image,
    // which lets a later lookup succeed and draw nothing.
    e = { key, pixelScale, used.isEmpty() ? juce::Image() : image.getClippedImage (used), used.getPosition() };
    return &e;
}

void LayerCache::blit (juce::Graphics& g, const Entry& e, juce::Point<float> origin, float pixelScale)
{
    if (! e.image.isValid())
        return;
    // At scale 1 the copy lands on whole pixels without resampling, which relies on a
    // whole-numbered origin. Otherwise the offset is in the image's own pixels and must be applied
    // before the shrink, and the origin after it. At scale 2, an offset of (10, 4) and an origin
    // of (20, 30) put the image at (25, 32).
    if (pixelScale == 1.0f)
        g.drawImageAt (e.image, (int) origin.x + e.offset.x, (int) origin.y + e.offset.y);
    else
        g.drawImageTransformed (e.image, juce::AffineTransform::translation (e.offset.toFloat())
                                             .scaled (1.0f / pixelScale)
                                             .translated (origin));
}

// Draws the image as large as the area allows without changing its proportions, centred and then
// rounded to whole pixels. An image of 100 by 50 in an area of 60 by 60 at the origin becomes 60
// by 30, placed 15 pixels down.
void drawFitted (LayerCache& cache, juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (! image.isValid() || area.isEmpty())
        return;
    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (image.getBounds().toFloat(), area);
    const auto placed = juce::Rectangle<float> ((float) juce::roundToInt (fitted.getX()), (float) juce::roundToInt (fitted.getY()),
                                                (float) juce::roundToInt (fitted.getWidth()),
                                                (float) juce::roundToInt (fitted.getHeight()));
    // Rounding can bring a side below half a pixel down to zero, so emptiness is tested again
    // after it.
    if (placed.isEmpty())
        return;
    // The position is whole after rounding and so cannot change the layer's content. The pixel
    // address and the size are enough, and a moved control can use the same copy.
    const LayerCache::Key key { (double) (juce::pointer_sized_int) image.getPixelData(), placed.getWidth(),
                                placed.getHeight() };
    // The proportions were settled above. Stretching makes the image fill the rounded size
    // exactly, even where rounding changed the ratio slightly.
    cache.draw (g, placed, key, [&] (juce::Graphics& lg) {
        lg.drawImage (image, placed.withZeroOrigin(), juce::RectanglePlacement::stretchToFit);
    });
}

// Draws vector artwork through the cache. The key identifies the drawable by its address and does
// not see its colours, so artwork passed here should have its final colours beforehand. The
// thumbs, which are recoloured later, are drawn directly instead.
void drawCached (LayerCache& cache, juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area)
{
    if (drawable == nullptr || area.isEmpty())
        return;
    // Just the fraction of the position is kept, since it alone affects how the edges are
    // smoothed. An area at x 10.25 and one at x 50.25 both become 0.25 and share a copy.
    const auto local = area - juce::Point<float> (std::floor (area.getX()), std::floor (area.getY()));
    const LayerCache::Key key { (double) (juce::pointer_sized_int) drawable, local.getX(), local.getY(), local.getWidth(),
                                local.getHeight() };
    cache.draw (g, area, key, [&] (juce::Graphics& lg) {
        drawable->drawWithin (lg, local, juce::RectanglePlacement::centred, 1.0f);
    });
}

// Tells whether the level changed within the last third of a second, so that a knob can briefly
// show its value. The caller owns the two remembered values and must pass the same ones each time.
bool levelJustChanged (float masterLevel, float& lastShownLevel, juce::uint32& levelChangedAtMs, bool enabled)
{
    const auto now = juce::Time::getMillisecondCounter();
    // A change on a disabled slider is not recorded. If the level still differs when the slider is
    // enabled again, it counts as a change at that moment.
    if (enabled && masterLevel != lastShownLevel)
    {
        lastShownLevel = masterLevel;
        levelChangedAtMs = now;
    }
    // The unsigned subtraction gives the right elapsed time even after the millisecond counter has
    // wrapped around to zero.
    return now - levelChangedAtMs < 333u;
}

juce::Font kernedBaiBold (float pointHeight)
{
    return juce::Font (juce::FontOptions (Utility::getBaiJamjureeBold().getTypefacePtr())
                           .withPointHeight (pointHeight)
                           .withKerningFactor (0.08f));
}

// The false asks for a linear gradient. Equal x values at both ends make it run straight down.
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float x, float y0, float y1)
{
    return juce::ColourGradient (top, x, y0, bottom, x, y1, false);
}
} // namespace SliderLookDetail

namespace
{
using SliderLookDetail::kernedBaiBold;
using SliderLookDetail::vertical;

juce::Font interRegular (float pointHeight)
{
    return juce::Font (juce::FontOptions (Utility::getInterFont().getTypefacePtr()).withPointHeight (pointHeight));
}

juce::Rectangle<float> figma (float s, juce::Rectangle<float> bounds, float top, float width, float height, float left)
{
    return Utility::getFigmaFloatPosition (s, bounds, top, width, height, left);
}

juce::Colour withAlphaByte (juce::Colour c, int alpha)
{
    return c.withAlpha ((juce::uint8) alpha);
}

//==============================================================================
// The three knob sizes share one drawing; this is what differs between them, in design units.
struct KnobGeometry
{
    float areaLeft, areaTop, areaWidth, areaHeight; // scale marks and arcs
    // The inset shrinks the arc's radius, and the two offsets move its centre away from the middle
    // of the scale area.
    float arcInset, arcDx, arcDy;
    float discLeft, discTop, discSize;
    // Each theme has its own shadow picture, hence its own growth around the disc and its own
    // downward shift.
    float lightShadowGrow, lightShadowDrop, darkShadowGrow, darkShadowDrop;
    // The offset is taken from the y of the disc's centre to give the radius on which the thumb
    // travels.
    float thumbSide, thumbRadiusOffset;
};

constexpr KnobGeometry smallKnob { 10, 20, 43, 44, 5.5f, 0, 1.5f, 17, 29, 29, 25, 22, 10, 8, 5, 35 };
constexpr KnobGeometry mediumKnob { 10, 18, 64, 64, 7, -0.5f, 2.5f, 19, 30, 45, 16, 16, 12, 8, 7, 36 };
constexpr KnobGeometry largeKnob { 3, 28, 110, 110, 11, 0, 5, 17, 47, 82, 25, 21, 25, 21, 22, 63 };

constexpr juce::uint32 accentArcColour = 0xffd35500;

struct ArcFrame
{
    float cx, cy, r, lineWidth;
};

// Paints the scale marks if asked to and returns where the arcs belong. The frame is worked out
// either way, so hiding the marks does not move the arcs.
ArcFrame drawScale (juce::Graphics& g, float s, juce::Rectangle<float> bounds, const KnobGeometry& k,
                    SliderLookDetail::LayerCache& cache, const juce::Drawable* scale, bool showScale)
{
    const auto a = figma (s, bounds, k.areaTop, k.areaWidth, k.areaHeight, k.areaLeft);
    if (showScale)
        SliderLookDetail::drawCached (cache, g, scale, a);

    // With a small knob's area of 43 by 44 pixels at scale 1, the radius is 21.5 and the line is 2
    // wide. Taking off half the line and the inset of 5.5 leaves an arc radius of 15, just outside
    // the disc's 14.5.
    const auto radius = juce::jmin (a.getWidth(), a.getHeight()) / 2.0f;
    const auto lineWidth = juce::jmin (radius / 2.0f, 2.0f); // pixels, whatever the scale
    return { a.getCentreX() + k.arcDx * s, a.getCentreY() + k.arcDy * s, radius - lineWidth / 2.0f - k.arcInset * s,
             lineWidth };
}

void strokeArc (juce::Graphics& g, juce::Path& path, const ArcFrame& f, float from, float to, juce::Colour colour)
{
    path.clear();
    // An arc measured from the centre runs backwards for values below it, so the two ends are
    // sorted first. Clearing and refilling the caller's path lets its storage be used again.
    path.addCentredArc (f.cx, f.cy, f.r, f.r, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (f.lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

const juce::Colour valueArcColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xb2);

struct KnobPalette
{
    juce::Colour rimTop, rimBottom, faceTop, faceBottom;
};

// Paints the still parts of a knob through the cache and the moving thumb on top of them. The
// theme flag selects the shadow's size, while the colours and the shadow picture are handed in, so
// the caller must keep all of them on the same theme.
void drawDisc (juce::Graphics& g, float s, juce::Rectangle<float> bounds, const KnobGeometry& k,
               SliderLookDetail::LayerCache& faceLayer, const juce::Image& shadow, bool dark, const KnobPalette& p,
               juce::Drawable* thumb, float angle)
{
    const auto d = figma (s, bounds, k.discTop, k.discSize, k.discSize, k.discLeft);
    const auto grow = (dark ? k.darkShadowGrow : k.lightShadowGrow) * s;
    const auto drop = (dark ? k.darkShadowDrop : k.lightShadowDrop) * s;
    const auto shadowArea = d.expanded (grow).translated (0.0f, drop);

    // Shadow, rim and face do not move with the value: one copy per size, theme and position.
    const auto layerBounds = shadowArea.getUnion (d);
    // The layer starts on a whole pixel, and the rectangles inside it keep their fractions. The
    // copy can then be placed without resampling while its edges are smoothed as if drawn in
    // place.
    const auto origin = juce::Point<float> (std::floor (layerBounds.getX()), std::floor (layerBounds.getY()));
    const auto disc = d - origin;
    const auto shade = shadowArea - origin;
    // All that the drawing below depends on must be in this key. A colour or measure used there
    // and left out here would keep showing the old picture after a change.
    const SliderLookDetail::LayerCache::Key key { disc.getX(), disc.getY(), disc.getWidth(), shade.getX(), shade.getY(),
                                                  shade.getWidth(), shade.getHeight(), s,
                                                  (double) p.rimTop.getARGB(), (double) p.rimBottom.getARGB(),
                                                  (double) p.faceTop.getARGB(), (double) p.faceBottom.getARGB(),
                                                  (double) (juce::pointer_sized_int) shadow.getPixelData() };
    faceLayer.draw (g, layerBounds, key, [&] (juce::Graphics& lg) {
        if (shadow.isValid())
            lg.drawImage (shadow, shade, juce::RectanglePlacement::centred);
        lg.setGradientFill (vertical (p.rimTop, p.rimBottom, disc.getCentreX(), disc.getY(), disc.getBottom()));
        lg.fillEllipse (disc);
        lg.setGradientFill (vertical (p.faceTop, p.faceBottom, disc.getCentreX(), disc.getY(), disc.getBottom()));
        // Insetting the face by one design unit leaves the ellipse beneath it visible as a rim of
        // that width.
        lg.fillEllipse (disc.reduced (s));
    });

    if (thumb != nullptr)
    {
        // Measured from the top of the drawing area, as the artwork was laid out.
        const auto rho = d.getCentreY() - k.thumbRadiusOffset * s;
        // Angles count clockwise from straight up, hence sine for x and negated cosine for y. With
        // the disc's centre at y 43.5, scale 1 and the small knob's offset of 35, the thumb
        // circles at 8.5 pixels: angle 0 puts it 8.5 above the centre, a quarter turn 8.5 to the
        // right.
        const auto centre = d.getCentre() + juce::Point<float> (rho * std::sin (angle), -rho * std::cos (angle));
        const auto side = k.thumbSide * s;
        thumb->drawWithin (g, juce::Rectangle<float> (side, side).withCentre (centre), juce::RectanglePlacement::centred,
                           1.0f);
    }
}

struct ThemeColumn
{
    juce::Colour rimTop, rimBottom, faceTop, faceBottom, text;
};

ThemeColumn knobTheme (bool dark)
{
    if (dark)
        return { juce::Colour (0xff585e64), juce::Colour (0xff16181b), juce::Colour (0xff373e45),
                 juce::Colour (0xff1d2024), juce::Colour (0xff8897a6) };
    return { juce::Colour (0xfff2f8ff), juce::Colour (0xff8897a6), juce::Colour (0xffc7d0d9), juce::Colour (0xff8897a6),
             juce::Colour (0xff373e45) };
}

// Sets the colours, shadow and theme flag in one go for whichever knob class has these members.
// Colours set by hand beforehand are overwritten.
template <typename Knob>
void installTheme (Knob& knob, bool dark)
{
    const auto t = knobTheme (dark);
    knob.rimTopColour = t.rimTop;
    knob.rimBottomColour = t.rimBottom;
    knob.faceTopColour = t.faceTop;
    knob.faceBottomColour = t.faceBottom;
    knob.textColour = t.text;
    // Both shadows stay loaded, so a theme switch just points to the other picture. Its different
    // pixel address also gives the disc a new cache key.
    knob.shadowImage = dark ? knob.darkShadowImage : knob.lightShadowImage;
    knob.darkUI = dark;
}

// The palette is gathered at each paint, so a colour assigned directly to a knob shows at the next
// one.
template <typename Knob>
KnobPalette paletteOf (const Knob& knob)
{
    return { knob.rimTopColour, knob.rimBottomColour, knob.faceTopColour, knob.faceBottomColour };
}

// Whole-value knob text: the value, times 100 for a range ending exactly at 1, times the level.
juce::String percentOrRaw (const juce::Slider& slider, float masterLevel, const juce::String& suffix)
{
    // The comparison is exact: 0.5 in a range up to 1 becomes 50, while 1.5 in a range up to 2
    // stays 1.5.
    const auto m = slider.getMaximum() == 1.0 ? 100.0 : 1.0;
    return Readout::text (slider.getValue() * m, masterLevel, suffix);
}

// Scales the distance from the resting end to the value by the level. With start -2, end 2, an
// angle of 1 and level 0.5, the result is -0.5 when measured from the start and 1.5 when measured
// from the end.
float levelAngleOf (float start, float end, float angle, float masterLevel, bool fromEnd)
{
    return fromEnd ? end - masterLevel * (end - angle) : start + masterLevel * (angle - start);
}

void drawSingleLineName (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box)
{
    g.drawText (text, box, juce::Justification::centred, true);
}
} // namespace

//==============================================================================
SepiaSliderSmallLAF::SepiaSliderSmallLAF (bool valueArc, bool levelArc, bool centre, bool)
    : shadowImage (artwork->getImage ("small_slider_light_shadow_png")),
      lightShadowImage (artwork->getImage ("small_slider_light_shadow_png")),
      darkShadowImage (artwork->getImage ("dark_shadow_main_slider_png")),
      thumbArtwork (artwork->getDrawable ("large_slider_thumb_svg")),
      scaleArtwork (artwork->getDrawable ("small_slider_lines_svg")),
      font (kernedBaiBold (10.0f)),
      showValueArc (valueArc),
      showLevelArc (levelArc),
      centreArcs (centre)
{
}

SepiaSliderSmallLAF::~SepiaSliderSmallLAF() = default;

// The painting order matters: the disc's shadow spreads over the scale marks and arcs, so these
// must already be there, and the text goes on last.
void SepiaSliderSmallLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float start, float end, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    // The slider position is a proportion from 0 to 1, so 0 gives the start angle and 1 the end
    // angle.
    const auto angle = start + sliderPos * (end - start);
    const auto levelAngle = levelAngleOf (start, end, angle, masterLevel, fromEnd);
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    drawLines (slider, g, s, bounds, angle, levelAngle, start, end);
    drawSliderBgAndShadow (g, s, bounds, angle);
    drawNameText (g, slider, bounds);
}

void SepiaSliderSmallLAF::drawLines (juce::Slider& slider, juce::Graphics& g, float s, juce::Rectangle<float> bounds,
                                     float angle, float levelAngle, float start, float end)
{
    // The scale marks come before the early return, so a disabled knob keeps them and loses its
    // arcs.
    const auto frame = drawScale (g, s, bounds, smallKnob, layers, scaleArtwork.get(), showScale);
    if (! slider.isEnabled() || ! (showValueArc || showLevelArc))
        return;

    float valueFrom = start, valueTo = angle, accentFrom = start, accentTo = levelAngle;
    if (centreArcs)
    {
        // Centred arcs take precedence over `fromEnd` and replace the level angle worked out by
        // the caller, which was measured from an end. With a range of -2 to 2, an angle of 1 and
        // level 0.5, the value arc covers 0 to 1 and the accent arc 0 to 0.5.
        const auto c = (start + end) / 2.0f;
        valueFrom = c;
        accentFrom = c;
        accentTo = c + masterLevel * (angle - c);
    }
    else if (fromEnd)
    {
        // Both arcs now finish at the range's end, and their other edges move with the value and
        // the level.
        valueFrom = angle;
        valueTo = end;
        accentFrom = levelAngle;
        accentTo = end;
    }

    // The accent arc lies on top. At level 1 it follows the whole value arc; below that, the rest
    // of the value arc stays visible beyond it.
    strokeArc (g, arcPath, frame, valueFrom, valueTo, valueArcColour);
    strokeArc (g, arcPath, frame, accentFrom, accentTo, juce::Colour (accentArcColour));
}

void SepiaSliderSmallLAF::drawSliderBgAndShadow (juce::Graphics& g, float s, juce::Rectangle<float> bounds, float angle)
{
    // The thumb has to be recoloured before the disc is drawn, since that call also paints the
    // thumb.
    SliderLookDetail::applyThumbColour (thumbColour, appliedThumbColour, { thumbArtwork.get() });
    drawDisc (g, s, bounds, smallKnob, layers, shadowImage, darkUI, paletteOf (*this), thumbArtwork.get(), angle);
}

juce::String SepiaSliderSmallLAF::getValueText (const juce::Slider& slider) const
{
    // This tests the span and not the upper limit, so a range from -1 to 0 is shown in hundredths
    // as well.
    const auto m = slider.getMaximum() - slider.getMinimum() <= 1.0 ? 100.0 : 1.0;
    // A range that does not rise above zero is shown without its minus sign: -12 in a range of -60
    // to 0 reads as 12, and -0.25 in a range of -1 to 0 as 25.
    const auto sign = slider.getMaximum() <= 0.0 ? -1.0 : 1.0;
    return Readout::text (slider.getValue() * m * sign, masterLevel, valueSuffix);
}

juce::String SepiaSliderSmallLAF::getShownText (const juce::Slider& slider)
{
    const auto enabled = slider.isEnabled();
    // The level is checked before the mouse state is looked at. Inside the condition below it
    // could be skipped during a drag, and the change would then be noticed late.
    const auto recent = SliderLookDetail::levelJustChanged (masterLevel, lastShownLevel, levelChangedAtMs, enabled);
    // An empty suffix means this knob keeps showing its name, even while it is dragged.
    if (enabled && (slider.isMouseButtonDown() || recent) && valueSuffix.isNotEmpty())
        return getValueText (slider);
    return slider.getName();
}

void SepiaSliderSmallLAF::drawNameText (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> bounds)
{
    const auto s = Ui::scaleOf (slider);
    const auto text = getShownText (slider);
    // The layout follows the slider's name and not the text on show, so a two-line name does not
    // make the value jump to another size or height.
    const auto twoLines = slider.getName().containsChar ('\n');
    // The box helper takes design units, so the width in pixels is divided by the scale first.
    const auto widthUnits = bounds.getWidth() / s;
    const auto nameBox = figma (s, bounds, twoLines ? 3.0f : 6.0f, widthUnits, 11.0f, 0.0f);

    g.setColour (slider.isEnabled() ? textColour : withAlphaByte (textColour, 0x80));
    const auto& f = font.at ((twoLines ? 9.0f : 10.0f) * s);
    g.setFont (f);

    const auto lines = juce::StringArray::fromLines (text);
    const auto h = f.getHeight();
    // The lines are centred as one block. With the box's centre at y 11.5 and two lines of 9
    // pixels, the first starts at 2.5 and the second at 11.5.
    auto top = nameBox.getCentreY() - (float) lines.size() * h / 2.0f;
    for (const auto& line : lines)
    {
        // Each top is rounded on its own while the running position keeps its fraction, so
        // rounding errors do not add up. The height is rounded up so that the line is not cut off.
        g.drawText (line, (int) nameBox.getX(), juce::roundToInt (top), (int) nameBox.getWidth(), (int) std::ceil (h),
                    juce::Justification::centred, true);
        top += h;
    }

    // The caption has its own place lower down and stays there whether the name or the value is
    // shown above.
    if (caption.isNotEmpty())
        drawSingleLineName (g, caption, figma (s, bounds, 71.0f, widthUnits, 11.0f, 0.0f));
}

void SepiaSliderSmallLAF::setDarkUI (bool dark) { installTheme (*this, dark); }

//==============================================================================
SepiaSliderMediumLAF::SepiaSliderMediumLAF (bool valueArc, bool levelArc, bool)
    : shadowImage (artwork->getImage ("mainSlider_shadow_png")),
      lightShadowImage (artwork->getImage ("mainSlider_shadow_png")),
      darkShadowImage (artwork->getImage ("dark_shadow_main_slider_png")),
      lightThumb (artwork->getDrawable ("medium_slider_thumb_svg")),
      darkThumb (artwork->getDrawable ("large_slider_thumb_svg")),
      scaleArtwork (artwork->getDrawable ("small_dial_scale_svg")),
      font (kernedBaiBold (10.0f)),
      showValueArc (valueArc),
      showLevelArc (levelArc)
{
}

SepiaSliderMediumLAF::~SepiaSliderMediumLAF() = default;

void SepiaSliderMediumLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                             float start, float end, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto angle = start + sliderPos * (end - start);
    // This size has no reversed mode: the level is measured from the range's start.
    const auto levelAngle = levelAngleOf (start, end, angle, masterLevel, false);
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    drawLines (slider, g, s, bounds, angle, levelAngle, start);
    drawSliderBgAndShadow (g, s, bounds, angle);
    drawNameText (g, slider, bounds);
}

void SepiaSliderMediumLAF::drawLines (juce::Slider& slider, juce::Graphics& g, float s, juce::Rectangle<float> bounds,
                                      float angle, float levelAngle, float start)
{
    const auto frame = drawScale (g, s, bounds, mediumKnob, layers, scaleArtwork.get(), showScale);
    // Disabled knobs and knobs with both arcs switched off stop here, with just the scale marks
    // painted.
    if (! slider.isEnabled() || ! (showValueArc || showLevelArc))
        return;
    strokeArc (g, arcPath, frame, start, angle, valueArcColour);
    strokeArc (g, arcPath, frame, start, levelAngle, juce::Colour (accentArcColour));
}

void SepiaSliderMediumLAF::drawSliderBgAndShadow (juce::Graphics& g, float s, juce::Rectangle<float> bounds, float angle)
{
    // Both thumbs are recoloured although one is drawn. They share a single remembered colour, so
    // leaving out the hidden one would make it impossible to match after a theme switch.
    SliderLookDetail::applyThumbColour (thumbColour, appliedThumbColour, { lightThumb.get(), darkThumb.get() });
    drawDisc (g, s, bounds, mediumKnob, layers, shadowImage, darkUI, paletteOf (*this),
              darkUI ? darkThumb.get() : lightThumb.get(), angle);
}

juce::String SepiaSliderMediumLAF::getValueText (const juce::Slider& slider) const
{
    // A zero at either end counts as no display range, and the text then falls back to a
    // percentage.
    if (displayRangeLow != 0.0f && displayRangeHigh != 0.0f)
    {
        const auto minimum = (float) slider.getMinimum(), maximum = (float) slider.getMaximum();
        // Maps the slider's range linearly onto the display range and applies the level
        // afterwards. A slider from 0 to 1 at 0.5 with a display range of 20 to 220 gives 120, and
        // a level of 0.5 turns that into 60.0. The slider's limits must differ, because their
        // distance is the divisor.
        const auto shown = ((float) slider.getValue() - minimum) * (displayRangeHigh - displayRangeLow)
                               / (maximum - minimum)
                           + displayRangeLow;
        return juce::String (shown * masterLevel, 1) + valueSuffix;
    }
    return percentOrRaw (slider, masterLevel, "%");
}

juce::String SepiaSliderMediumLAF::getShownText (const juce::Slider& slider)
{
    const auto enabled = slider.isEnabled();
    // Runs at each paint, whether or not the button is down, so that the remembered level stays
    // current.
    const auto recent = SliderLookDetail::levelJustChanged (masterLevel, lastShownLevel, levelChangedAtMs, enabled);
    return enabled && (slider.isMouseButtonDown() || recent) ? getValueText (slider) : slider.getName();
}

void SepiaSliderMediumLAF::drawNameText (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> bounds)
{
    const auto s = Ui::scaleOf (slider);
    const auto text = getShownText (slider);
    g.setColour (slider.isEnabled() ? textColour : withAlphaByte (textColour, 0x80));
    g.setFont (font.at (10.0f * s));
    // The box spans the slider's full width, so centring the text in it puts it in the middle of
    // the component.
    drawSingleLineName (g, text, figma (s, bounds, 4.0f, (float) slider.getWidth() / s, 13.0f, 0.0f));
}

void SepiaSliderMediumLAF::setDarkUI (bool dark) { installTheme (*this, dark); }

//==============================================================================
SepiaSliderLargeLAF::SepiaSliderLargeLAF (bool valueArc, bool, bool)
    : shadowImage (artwork->getImage ("mainSlider_shadow_png")),
      lightShadowImage (artwork->getImage ("mainSlider_shadow_png")),
      darkShadowImage (artwork->getImage ("dark_shadow_main_slider_png")),
      thumbArtwork (artwork->getDrawable ("large_slider_thumb_svg")),
      scaleArtwork (artwork->getDrawable ("vivi_rezuz_uzevo_dera_15vi_144zoz_evo")),
      font (kernedBaiBold (11.0f)),
      showValueArc (valueArc)
{
}

SepiaSliderLargeLAF::~SepiaSliderLargeLAF() = default;

void SepiaSliderLargeLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float start, float end, juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    const auto angle = start + sliderPos * (end - start);
    const auto levelAngle = levelAngleOf (start, end, angle, masterLevel, false);
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat();
    drawLines (slider, g, s, bounds, angle, levelAngle, start);
    drawSliderBgAndShadow (g, s, bounds, angle);
    drawNameText (g, slider, bounds);
}

void SepiaSliderLargeLAF::drawLines (juce::Slider& slider, juce::Graphics& g, float s, juce::Rectangle<float> bounds,
                                     float angle, float levelAngle, float start)
{
    const auto frame = drawScale (g, s, bounds, largeKnob, layers, scaleArtwork.get(), showScale);
    if (! slider.isEnabled())
        return;
    // Just the pale value arc is optional at this size; an enabled knob keeps its accent arc.
    if (showValueArc)
        strokeArc (g, arcPath, frame, start, angle, valueArcColour);
    strokeArc (g, arcPath, frame, start, levelAngle, juce::Colour (accentArcColour));
}

void SepiaSliderLargeLAF::drawSliderBgAndShadow (juce::Graphics& g, float s, juce::Rectangle<float> bounds, float angle)
{
    SliderLookDetail::applyThumbColour (thumbColour, appliedThumbColour, { thumbArtwork.get() });
    drawDisc (g, s, bounds, largeKnob, layers, shadowImage, darkUI, paletteOf (*this), thumbArtwork.get(), angle);
}

juce::String SepiaSliderLargeLAF::getValueText (const juce::Slider& slider) const
{
    // The suffix is this knob's own setting, unlike the medium size, which falls back to a fixed
    // percent sign.
    return percentOrRaw (slider, masterLevel, valueSuffix);
}

juce::String SepiaSliderLargeLAF::getShownText (const juce::Slider& slider)
{
    const auto enabled = slider.isEnabled();
    // The returned flag fades by time alone, so the name comes back with the first repaint after
    // the window has passed.
    const auto recent = SliderLookDetail::levelJustChanged (masterLevel, lastShownLevel, levelChangedAtMs, enabled);
    return enabled && (slider.isMouseButtonDown() || recent) ? getValueText (slider) : slider.getName();
}

void SepiaSliderLargeLAF::drawNameText (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> bounds)
{
    const auto s = Ui::scaleOf (slider);
    const auto text = getShownText (slider);
    g.setColour (slider.isEnabled() ? textColour : withAlphaByte (textColour, 0x80));
    g.setFont (font.at (11.0f * s));
    drawSingleLineName (g, text, figma (s, bounds, 14.0f, bounds.getWidth() / s, 15.0f, 0.0f));
}

void SepiaSliderLargeLAF::setDarkUI (bool dark) { installTheme (*this, dark); }

//==============================================================================
SepiaWidthSliderLAF::SepiaWidthSliderLAF (juce::String name, bool shouldShowText)
    : font (kernedBaiBold (9.0f)), nameText (std::move (name)), showText (shouldShowText)
{
}

SepiaWidthSliderLAF::~SepiaWidthSliderLAF() = default;

// Sets the theme flag together with the five colours. The paint code also picks overlay colours
// and opacity from the flag, so changing one without the other would mix the themes.
void SepiaWidthSliderLAF::applyPalette (bool dark)
{
    darkUI = dark;
    trackTopColour = juce::Colour (dark ? 0xff0e0f0fu : 0xff8897a6u);
    trackBottomColour = juce::Colour (dark ? 0xff373e45u : 0xffc7d0d9u);
    valueLineColour = juce::Colour (dark ? 0xffc7d0d9u : 0xff373e45u);
    textColour = juce::Colour (dark ? 0xff8897a6u : 0xff373e45u);
    levelColour = juce::Colour (dark ? 0xffe6ecf2u : 0xff373e45u);
}

juce::String SepiaWidthSliderLAF::getText (const juce::Slider& slider) const
{
    // JUCE reports -1 while no thumb is dragged and 0 for a rotary slider's own thumb. The name,
    // if there is one, is therefore shown at rest and the value during a drag.
    if (slider.getThumbBeingDragged() != 0 && nameText.isNotEmpty())
        return nameText;
    return juce::String (slider.getValue() * (double) masterLevel) + "%";
}

void SepiaWidthSliderLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int, float, float, float,
                                            juce::Slider& slider)
{
    const auto s = Ui::scaleOf (slider);
    // The width is cut down to whole design units before it is scaled back up. At scale 1.5, 100
    // pixels are 66.67 units, which become 66 and then 99 pixels.
    const auto w = (int) ((float) (int) ((float) width / s) * s);
    const auto inset = (int) (4.0f * s);
    const auto barHeight = juce::jmax ((int) (6.0f * s), 0);
    // The clamps keep a component narrower than its insets from producing a negative size.
    const juce::Rectangle<int> textBox (x + inset, (int) ((float) y + 2.0f * s), juce::jmax (w - 2 * inset, 0), barHeight);
    const auto track = juce::Rectangle<int> (x, (int) ((float) y + 19.0f * s), juce::jmax (w, 0), barHeight).toFloat();

    g.setFont (font.at (9.0f * s));
    g.setColour (slider.isEnabled() ? textColour : withAlphaByte (textColour, 0x80));
    if (showText)
        g.drawFittedText (getText (slider), textBox, juce::Justification::centred, 1);

    const auto cx = track.getCentreX(), cy = track.getCentreY();
    g.setGradientFill (vertical (trackTopColour, trackBottomColour, cx, track.getY(), track.getBottom()));
    g.fillRoundedRectangle (track, 3.0f * s);
    // A translucent shading goes over the track to give it depth. It is one pixel shorter, so the
    // track's own colour remains as a thin line along the bottom.
    g.setGradientFill (darkUI ? vertical (juce::Colour (0x000e0f0fu), juce::Colour (0x26a5b0bau), cx, track.getY(),
                                          track.getBottom())
                              : vertical (juce::Colour (0x2e000000u), trackBottomColour.withAlpha ((juce::uint8) 0), cx,
                                          track.getY(), track.getBottom()));
    g.fillRoundedRectangle (track.withHeight (juce::jmax (track.getHeight() - 1.0f, 0.0f)), 3.0f * s);

    // The line keeps a margin of three design units at each end, cut to whole pixels. At scale 1.5
    // that is 4 pixels a side, so a track of 99 leaves 91.
    const auto usable = juce::jmax (track.getWidth() - 2.0f * (float) (int) (3.0f * s), 0.0f);
    // The slider's limits must differ here, since their distance is the divisor.
    const auto proportion = (float) ((slider.getValue() - slider.getMinimum()) / (slider.getMaximum() - slider.getMinimum()));
    // The line grows from the middle to both sides. Half the range with 80 usable pixels gives 20
    // on each side, and the minimum keeps a line two design units wide at the lowest value.
    const auto half = juce::jmax (proportion * usable / 2.0f, s);
    g.setColour (withAlphaByte (valueLineColour, darkUI ? 0x80 : 0xb2));
    g.fillRoundedRectangle (cx - half, cy - s / 2.0f, 2.0f * half, s, s);

    g.setColour (levelColour);
    // The level bar is the same line shortened by the level and twice as thick. At level 1 it
    // matches the line's width, and at 0 it vanishes.
    g.fillRoundedRectangle (cx - half * masterLevel, cy - s, 2.0f * half * masterLevel, 2.0f * s, s);
}

//==============================================================================
FigmaSliderWhiteSmallLAF::FigmaSliderWhiteSmallLAF()
    : shadowImage (artwork->getImage ("smallSlider_Shadow_png")),
      lightBackground (artwork->getDrawable ("smallSlider_Dotted_lines_svg")),
      lightValueRing (artwork->getDrawable ("smallSlider_Dotted_lines_svg")),
      darkValueRing (artwork->getDrawable ("smallSlider_Dotted_lines_svg")),
      darkBackground (artwork->getDrawable ("smallSlider_Dotted_lines_svg")),
      labelFont (kernedBaiBold (10.0f))
{
    // The same artwork is loaded four times so that each copy can carry its own colour; the light
    // background keeps the original one. Recolouring here, before the first draw, matters because
    // the cache does not notice later colour changes.
    constexpr juce::uint32 dots = 0xffbfc8d4;
    if (lightValueRing != nullptr)
        lightValueRing->replaceColour (juce::Colour (dots), juce::Colour (0xff555d6au));
    if (darkValueRing != nullptr)
        darkValueRing->replaceColour (juce::Colour (dots), juce::Colour (0xffc1c9d4u));
    if (darkBackground != nullptr)
        darkBackground->replaceColour (juce::Colour (dots), juce::Colour (0xff5b6067u));
}

FigmaSliderWhiteSmallLAF::~FigmaSliderWhiteSmallLAF() = default;

juce::String FigmaSliderWhiteSmallLAF::getValueText (const juce::Slider& slider) const
{
    const auto minimum = (float) slider.getMinimum(), maximum = (float) slider.getMaximum();
    // Maps the slider's range linearly onto the display range: 0.75 on a slider from 0 to 1, shown
    // as -12 to 12, gives 6. The slider's limits must not be equal.
    const auto shown = displayMinimum
                       + ((float) slider.getValue() - minimum) * (displayMaximum - displayMinimum) / (maximum - minimum);
    // The fixed 1 means that this knob's text is not scaled by a level.
    return Readout::text (shown, 1.0f, valueSuffix);
}

void FigmaSliderWhiteSmallLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float start, float end, juce::Slider& slider)
{
    const auto b = juce::Rectangle<int> (x, y, width, height).toFloat();
    // The knob takes its scale from its own smaller side, so at 192.73 pixels one artwork unit is
    // one pixel. The name and pointer use the window's scale instead.
    const auto ks = juce::jmin ((float) width, (float) height) / 192.73f;
    const auto angle = start + sliderPos * (end - start);
    // The shift and the first margin scale with the knob, while the last five pixels are the same
    // at all sizes.
    const auto ringBox = b.translated (0.0f, -30.0f * ks).reduced (ringMargin * ks).reduced (5.0f);

    SliderLookDetail::drawCached (layers, g, darkUI ? darkBackground.get() : lightBackground.get(), ringBox);

    // The value ring is the same dotted picture in a stronger colour, shown up to the value.
    segment.clear();
    // The inner proportion of 0 makes this a full wedge from the centre outwards. It is shifted by
    // the same amount as the face, so the clip turns about the knob's middle.
    segment.addPieSegment (b.translated (0.0f, -20.0f * ks), start, angle, 0.0f);
    if (! segment.getBounds().isEmpty())
    {
        // The saved state ends with this block. Otherwise the wedge would also clip the name, face
        // and pointer drawn afterwards.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (segment);
        // Using the same box as the background ring puts the coloured dots exactly over the pale
        // ones.
        SliderLookDetail::drawCached (layers, g, darkUI ? darkValueRing.get() : lightValueRing.get(), ringBox);
    }

    const auto ink = juce::Colour (darkUI ? 0xff929aa5u : 0xff555d6au);
    g.setColour (ink);
    // The name grows with the window; the knob itself already scales with its bounds.
    auto font = labelFont;
    // The height is set on a copy. Scaling the stored font itself would enlarge it further with
    // each paint.
    font.setHeight (labelFont.getHeight() * Ui::scaleOf (slider));
    g.setFont (font);
    // The text goes into the lowest three tenths of the bounds.
    const auto labelArea = b.withTop (b.getY() + 0.7f * b.getHeight());
    g.drawText (slider.isMouseButtonDown() ? getValueText (slider) : slider.getName(), labelArea,
                juce::Justification::centred, true);

    auto face = b.translated (0.0f, -20.0f * ks);
    const auto side = juce::jmax (116.0f * ks, 0.0f);
    // The face is a square around the shifted centre. At a knob scale of 1 its 116 pixels lose
    // five on each side and end up at 106.
    face = face.withSizeKeepingCentre (side, side).reduced (5.0f);

    // Shadow and face do not move with the value: one copy per size, theme and position.
    const auto shadowArea = b.reduced (1.0f).translated (0.0f, 6.0f);
    const auto layerBounds = shadowArea.getUnion (face);
    const auto origin = juce::Point<float> (std::floor (layerBounds.getX()), std::floor (layerBounds.getY()));
    const auto localFace = face - origin;
    const auto localShadow = shadowArea - origin;
    // The ring artwork uses the same cache with keys that begin with an address, so the leading
    // 1.0 marks this entry as the face. The theme goes in as a number because the lambda reads the
    // flag itself.
    const SliderLookDetail::LayerCache::Key key { 1.0, localFace.getX(), localFace.getY(), localFace.getWidth(),
                                                  localShadow.getX(), localShadow.getY(), localShadow.getWidth(),
                                                  localShadow.getHeight(), ks, darkUI ? 1.0 : 0.0 };
    layers.draw (g, layerBounds, key, [&] (juce::Graphics& lg) {
        if (shadowImage.isValid())
            lg.drawImage (shadowImage, localShadow, juce::RectanglePlacement::centred);
        const auto top = juce::Point<float> (localFace.getCentreX(), localFace.getY());
        const auto bottom = juce::Point<float> (localFace.getCentreX(), localFace.getBottom());
        // The first ellipse supplies the rim. The second is inset by two knob units and covers the
        // rest, leaving a band whose gradient differs from the face's.
        faceGradient = juce::ColourGradient (juce::Colour (darkUI ? 0xffbfc8d4u : 0xffffffffu), top,
                                             juce::Colour (darkUI ? 0xff1f2229u : 0xff949eacu), bottom, false);
        lg.setGradientFill (faceGradient);
        lg.fillEllipse (localFace);
        faceGradient = juce::ColourGradient (juce::Colour (darkUI ? 0xff555d6au : 0xffe5ebf4u), top,
                                             juce::Colour (darkUI ? 0xff1f2229u : 0xffced6e0u), bottom, false);
        lg.setGradientFill (faceGradient);
        lg.fillEllipse (localFace.reduced (2.0f * ks));
    });

    // The pointer keeps its size whatever the knob's bounds, but grows with the window.
    const auto r = face.getWidth() / 2.0f;
    const auto ps = Ui::scaleOf (slider);
    segment.clear();
    // The pointer is laid out around the origin, pointing up, with its top at 0.85 of the radius.
    // For a radius of 50 that is y -42.5.
    segment.addRoundedRectangle (-0.04f * r, -0.85f * r, 1.76f * ps, 4.75f * ps, 1.2f * ps);
    g.setColour (ink);
    // Rotation must come before the move, so that the pointer turns about the face's centre and
    // not about the component's corner.
    g.fillPath (segment, juce::AffineTransform::rotation (angle).translated (face.getCentre()));
}

//==============================================================================
namespace
{
struct ValueBoxLook
{
    // Holds references to the caller's images, font and cache, so it is meant to last for one
    // drawing call and not to be kept.
    bool darkUI, sideBySide;
    const juce::Image& lightBackground;
    const juce::Image& darkBackground;
    juce::Colour textColour;
    juce::Drawable* arrows;
    const juce::Font& font;
    SliderLookDetail::LayerCache& fitted;
};

// Shared by both value box classes: the caller formats the value, and this decides placement,
// hover look and scaling. The layout is settled first, because background, texts, arrows and
// outline are all placed from the same box.
void drawValueBox (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider,
                   const juce::String& value, const ValueBoxLook& look)
{
    // The box, its text and its arrows grow with the window like every other control; only the
    // outline stays one pixel so it stays crisp.
    const auto s = Ui::scaleOf (slider);
    auto font = look.font;
    font.setHeight (look.font.getHeight() * s);
    g.setFont (font);
    // The half-pixel inset puts the middle of the one-pixel outline on pixel centres, so it fills
    // one row instead of blurring over two. A width of 60 from x 0 gives edges at 0.5 and 59.5.
    const auto r = juce::Rectangle<float> ((float) x + 0.5f, (float) y + 0.5f, juce::jmax ((float) width - 1.0f, 0.0f),
                                           juce::jmax ((float) height - 1.0f, 0.0f));
    juce::Rectangle<float> box, label;
    if (look.sideBySide)
    {
        // The box takes up to 50 units at the right and the name gets the rest. At scale 1 and a
        // width of 120, the box runs from 69.5 to 119.5. A narrower slider leaves no room for the
        // name.
        const auto w = juce::jmin (r.getWidth(), 50.0f * s);
        box = r.withLeft (r.getRight() - w);
        label = r.withRight (box.getX());
    }
    else
    {
        // Stacked, the box takes up to 24 units at the top and the name is centred in what remains
        // below.
        const auto h = juce::jmin (r.getHeight(), 24.0f * s);
        box = r.withHeight (h);
        label = r.withTop (box.getBottom());
    }

    // The background picture reaches seven units beyond the box on each side. It is cut to whole
    // pixels here, which keeps the size in the cache key steady.
    const auto grown = box.expanded (7.0f * s);
    const juce::Rectangle<int> target ((int) grown.getX(), (int) grown.getY(), juce::jmax ((int) grown.getWidth(), 0),
                                       juce::jmax ((int) grown.getHeight(), 0));
    SliderLookDetail::drawFitted (look.fitted, g, look.darkUI ? look.darkBackground : look.lightBackground, target.toFloat());

    // Hover here includes dragging, so the box stays lit when the pointer leaves it during a drag.
    const auto hover = slider.isMouseOverOrDragging();
    g.setColour (hover ? look.textColour : look.textColour.withAlpha ((juce::uint8) 0xcc));
    g.drawText (slider.getName(), label,
                look.sideBySide ? juce::Justification::centredLeft : juce::Justification::centred, true);
    // Ten units at the right are left out of the centring to make room for the arrows.
    g.drawText (value, box.withTrimmedRight (juce::jmin (10.0f * s, box.getWidth())), juce::Justification::centred, true);

    if (look.arrows != nullptr)
    {
        // A box 24 units high leaves the arrows 12, six from the top and bottom. They are drawn
        // directly because their opacity follows the pointer and their colour can change with the
        // theme.
        const auto stripWidth = juce::jmin (box.getWidth(), 17.0f * s);
        const juce::Rectangle<float> strip (box.getRight() - stripWidth, box.getY() + 6.0f * s, stripWidth,
                                            juce::jmax (box.getHeight() - 12.0f * s, 0.0f));
        look.arrows->drawWithin (g, strip, juce::RectanglePlacement::centred, hover ? 1.0f : 0.5f);
    }

    // Under the pointer the full text colour is still set from above and serves the outline too;
    // at rest the outline is fainter than the text.
    if (! hover)
        g.setColour (look.textColour.withAlpha ((juce::uint8) 0x66));
    g.drawRoundedRectangle (box, 8.0f * s, 1.0f);
}
} // namespace

SliderWithScrollingTextLAF::SliderWithScrollingTextLAF()
    : arrows (artwork->getDrawable ("upDownArrows_timeSection_svg")),
      lightBackground (artwork->getImage ("rangeSlider_bg_png")),
      darkBackground (artwork->getImage ("rangeSlider_bg_DARK_png")),
      font (interRegular (9.0f))
{
}

SliderWithScrollingTextLAF::~SliderWithScrollingTextLAF() = default;

juce::String SliderWithScrollingTextLAF::valueText (double value, const juce::String& suffix)
{
    // The cast drops the decimals instead of rounding, so 12.9 is shown as 12.
    return juce::String ((int) value) + suffix;
}

void SliderWithScrollingTextLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float,
                                                   float, float, juce::Slider& slider)
{
    // The braces fill the look by position, so their order must follow the struct's fields.
    drawValueBox (g, x, y, width, height, slider, valueText (slider.getValue(), valueSuffix),
                  { darkUI, sideBySide, lightBackground, darkBackground, textColour, arrows.get(), font, layers });
}

DelayRateSliderLAF::DelayRateSliderLAF (bool isSideBySide)
    : arrows (artwork->getDrawable ("upDownArrows_timeSection_svg")),
      lightBackground (artwork->getImage ("rangeSlider_bg_png")),
      darkBackground (artwork->getImage ("rangeSlider_bg_DARK_png")),
      sideBySide (isSideBySide),
      font (interRegular (10.0f))
{
}

DelayRateSliderLAF::~DelayRateSliderLAF() = default;

juce::String DelayRateSliderLAF::valueText (double value)
{
    // Values from 0 to 11 come in groups of three. The group picks the note length, and the
    // remainder its ending: none for 0, "d" for 1 and "t" for 2. So 3 reads "1/4", 4 reads "1/4d"
    // and 11 reads "1/16t".
    const auto v = (int) value;
    const char* note = v <= 2 ? "1/2" : v <= 5 ? "1/4" : v <= 8 ? "1/8" : v <= 11 ? "1/16" : "";
    const auto remainder = v % 3;
    return juce::String (note) + (remainder == 1 ? "d" : remainder == 2 ? "t" : "");
}

// Applying the same theme twice changes nothing, since the other theme's colour is no longer in
// the arrows.
void DelayRateSliderLAF::applyTheme (bool dark)
{
    // The arrows carry one theme's colour at a time; replacing a colour that is absent does nothing.
    if (arrows != nullptr)
        arrows->replaceColour (juce::Colour (dark ? 0xff555d6au : 0xff929aa5u), juce::Colour (dark ? 0xff929aa5u : 0xff555d6au));
    darkUI = dark;
    // The text takes the same colour that the arrows were just given, so the two match in both
    // themes.
    textColour = juce::Colour (dark ? 0xff929aa5u : 0xff555d6au);
}

void DelayRateSliderLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                           juce::Slider& slider)
{
    // The value is a step number, so it is turned into a note name here and has no suffix, unlike
    // the plain number box.
    drawValueBox (g, x, y, width, height, slider, valueText (slider.getValue()),
                  { darkUI, sideBySide, lightBackground, darkBackground, textColour, arrows.get(), font, layers });
}
