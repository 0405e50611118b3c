#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>

// Looks of the rotary knobs, the width bar, the special knobs and value boxes, the cut-off range
// sliders and the horizontal sliders. Every length is design units times the scale of the
// window the control sits in (Ui::scaleOf), unless a comment says pixels. Members are public:
// the owning page writes the theme, the colours and the master level directly and repaints.

namespace SliderLookDetail
{
// A font whose point height follows the window scale. Re-applying a point height builds a new
// font, so it is done only when the height actually changes.
struct ScaledFont
{
    ScaledFont() = default;
    ScaledFont (const juce::Font& f) : font (f) {}
    const juce::Font& at (float pointHeight);
    juce::Font font;
    float appliedPointHeight = -1.0f;
};

// Replaces the thumb artwork's accent placeholder by the owner's thumb colour, once per change.
void applyThumbColour (juce::Colour wanted, juce::Colour& applied, std::initializer_list<juce::Drawable*> drawables);

// A static part of a control (shadow, disc) rendered once per look, size and sub-pixel position,
// then copied on every paint. `key` describes everything the layer depends on, positions taken
// relative to the layer's whole-pixel origin; `render` draws it with that origin at (0, 0).
class LayerCache
{
public:
    using Key = std::array<double, 16>; // doubles hold colours and addresses exactly

    template <typename Render>
    void draw (juce::Graphics& g, juce::Rectangle<float> bounds, const Key& key, Render&& render)
    {
        const auto origin = juce::Point<float> (std::floor (bounds.getX()), std::floor (bounds.getY()));
        const auto pixelScale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        auto* entry = find (key, pixelScale);
        if (entry == nullptr)
        {
            const auto local = bounds - origin;
            juce::Image image (juce::Image::ARGB, (int) std::ceil (local.getRight() * pixelScale) + 1,
                               (int) std::ceil (local.getBottom() * pixelScale) + 1, true);
            {
                juce::Graphics ig (image);
                ig.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                ig.addTransform (juce::AffineTransform::scale (pixelScale));
                render (ig);
            }
            entry = store (key, pixelScale, image);
        }
        blit (g, *entry, origin, pixelScale);
    }

private:
    struct Entry
    {
        Key key {};
        float pixelScale = 0.0f;
        juce::Image image;
        juce::Point<int> offset;
    };
    Entry* find (const Key&, float pixelScale);
    Entry* store (const Key&, float pixelScale, const juce::Image&);
    static void blit (juce::Graphics&, const Entry&, juce::Point<float> origin, float pixelScale);

    std::array<Entry, 8> entries;
    size_t next = 0;
};

// A picture fitted and centred into an area, scaled once per area size (the position is rounded
// to whole pixels, so a moving thumb's shadow is not scaled again on every paint).
void drawFitted (LayerCache&, juce::Graphics&, const juce::Image&, juce::Rectangle<float> area);

// A drawable centred into an area, rendered once per area size and sub-pixel position. The
// drawable must not change while it is cached.
void drawCached (LayerCache&, juce::Graphics&, const juce::Drawable*, juce::Rectangle<float> area);

// Notes a master-level change (only while enabled) and tells whether one happened in the last 333 ms.
bool levelJustChanged (float masterLevel, float& lastShownLevel, juce::uint32& levelChangedAtMs, bool enabled);

// The kerned caption face of the knobs and sliders: Bai Jamjuree Bold, 0.08 extra kerning.
juce::Font kernedBaiBold (float pointHeight);
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float x, float y0, float y1);
} // namespace SliderLookDetail

//==============================================================================
// The accent placeholder that thumb artwork carries; the knob's `thumbColour` replaces it.
inline constexpr juce::uint32 knobAccentPlaceholder = 0xffd35500;

// Small knob: scale, value and accent arcs, shadow, rim and face, thumb, name or value, caption.
class SepiaSliderSmallLAF : public juce::LookAndFeel_V4
{
public:
    SepiaSliderSmallLAF (bool showValueArc = true, bool showLevelArc = false, bool centreArcs = false,
                         bool unused = false);
    ~SepiaSliderSmallLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawLines (juce::Slider&, juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle,
                    float levelAngle, float start, float end);
    void drawSliderBgAndShadow (juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle);
    void drawNameText (juce::Graphics&, juce::Slider&, juce::Rectangle<float> bounds);
    void setDarkUI (bool dark);

    // The text shown instead of the name while dragged or just after the master level moved,
    // and the text the knob shows now (which also notes a master-level change).
    juce::String getValueText (const juce::Slider&) const;
    juce::String getShownText (const juce::Slider&);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    juce::Image shadowImage, lightShadowImage, darkShadowImage;
    std::unique_ptr<juce::Drawable> thumbArtwork, scaleArtwork;
    SliderLookDetail::ScaledFont font;
    juce::Colour rimTopColour { 0xfff2f8ff }, rimBottomColour { 0xff949eac };
    juce::Colour faceTopColour { 0xffe5ebf4 }, faceBottomColour { 0xffced6e0 };
    juce::Colour textColour { 0xff49525f };
    float masterLevel = 0.75f;
    bool darkUI = true;
    bool showScale = true;
    bool showValueArc = true, showLevelArc = false;
    bool fromEnd = false;
    bool centreArcs = false;
    juce::String caption;
    juce::String valueSuffix { "%" };
    float lastShownLevel = -1.0f;
    juce::uint32 levelChangedAtMs = 0;

    // Replaces the accent placeholder of the thumb artwork; the placeholder itself keeps it.
    juce::Colour thumbColour { knobAccentPlaceholder };

private:
    juce::Colour appliedThumbColour { knobAccentPlaceholder };
    juce::Path arcPath;
};

//==============================================================================
// Medium knob: the small knob's design on a larger disc; shows seconds through a display range.
class SepiaSliderMediumLAF : public juce::LookAndFeel_V4
{
public:
    SepiaSliderMediumLAF (bool showValueArc = true, bool showLevelArc = false, bool unused = false);
    ~SepiaSliderMediumLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawLines (juce::Slider&, juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle,
                    float levelAngle, float start);
    void drawSliderBgAndShadow (juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle);
    void drawNameText (juce::Graphics&, juce::Slider&, juce::Rectangle<float> bounds);
    void setDarkUI (bool dark);

    juce::String getValueText (const juce::Slider&) const;
    juce::String getShownText (const juce::Slider&);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    juce::Image shadowImage, lightShadowImage, darkShadowImage;
    std::unique_ptr<juce::Drawable> lightThumb, darkThumb, scaleArtwork;
    SliderLookDetail::ScaledFont font;
    juce::String valueSuffix { "s" };
    juce::Colour rimTopColour { 0xfff2f8ff }, rimBottomColour { 0xff949eac };
    juce::Colour faceTopColour { 0xffe5ebf4 }, faceBottomColour { 0xffced6e0 };
    juce::Colour textColour { 0xff49525f };
    float displayRangeLow = 0.0f, displayRangeHigh = 0.0f;
    float masterLevel = 0.75f;
    bool darkUI = true;
    bool showScale = true;
    bool showValueArc = true, showLevelArc = false;
    float lastShownLevel = -1.0f;
    juce::uint32 levelChangedAtMs = 0;

    juce::Colour thumbColour { knobAccentPlaceholder };

private:
    juce::Colour appliedThumbColour { knobAccentPlaceholder };
    juce::Path arcPath;
};

//==============================================================================
// Large knob: the single knob of a simple page and the window's master level.
class SepiaSliderLargeLAF : public juce::LookAndFeel_V4
{
public:
    explicit SepiaSliderLargeLAF (bool showValueArc = true, bool unused1 = false, bool unused2 = false);
    ~SepiaSliderLargeLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    void drawLines (juce::Slider&, juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle,
                    float levelAngle, float start);
    void drawSliderBgAndShadow (juce::Graphics&, float s, juce::Rectangle<float> bounds, float angle);
    void drawNameText (juce::Graphics&, juce::Slider&, juce::Rectangle<float> bounds);
    void setDarkUI (bool dark);

    juce::String getValueText (const juce::Slider&) const;
    juce::String getShownText (const juce::Slider&);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    juce::Image shadowImage, lightShadowImage, darkShadowImage;
    std::unique_ptr<juce::Drawable> thumbArtwork, scaleArtwork;
    SliderLookDetail::ScaledFont font;
    juce::String valueSuffix { "%" };
    juce::Colour rimTopColour { 0xfff2f8ff }, rimBottomColour { 0xff949eac };
    juce::Colour faceTopColour { 0xffe5ebf4 }, faceBottomColour { 0xffced6e0 };
    juce::Colour textColour { 0xff49525f };
    float masterLevel = 1.0f;
    bool darkUI = true;
    bool showScale = true;
    bool showValueArc = true, showLevelArc = true;
    float lastShownLevel = -1.0f;
    juce::uint32 levelChangedAtMs = 0;

    juce::Colour thumbColour { knobAccentPlaceholder };

private:
    juce::Colour appliedThumbColour { knobAccentPlaceholder };
    juce::Path arcPath;
};

//==============================================================================
// A rotary control drawn as a horizontal bar growing from the centre: stereo width.
class SepiaWidthSliderLAF : public juce::LookAndFeel_V4
{
public:
    SepiaWidthSliderLAF (juce::String name, bool showText);
    ~SepiaWidthSliderLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // One theme column at once, as the owning page applies it.
    void applyPalette (bool dark);

    juce::String getText (const juce::Slider&) const;

    TypefaceHolder typefaces;

    bool darkUI = false;
    juce::Colour trackTopColour { 0xff8897a6 }, trackBottomColour { 0xffc7d0d9 };
    juce::Colour valueLineColour { 0xff555d6a };
    SliderLookDetail::ScaledFont font;
    juce::Colour textColour { 0xff373e45 };
    juce::Colour levelColour { 0xffe6ecf2 };
    juce::String nameText;
    float masterLevel = 1.0f;
    bool showText = false;
};

//==============================================================================
// Small white knob on a dotted ring that fills with the value; scales with the slider's size.
class FigmaSliderWhiteSmallLAF : public juce::LookAndFeel_V4
{
public:
    FigmaSliderWhiteSmallLAF();
    ~FigmaSliderWhiteSmallLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::String getValueText (const juce::Slider&) const;

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = false;
    juce::Image shadowImage;
    std::unique_ptr<juce::Drawable> lightBackground, lightValueRing, darkValueRing, darkBackground;
    juce::String valueSuffix { "%" };
    juce::Font labelFont;
    float displayMinimum = 0.0f, displayMaximum = 100.0f;
    float ringMargin = 22.0f;
    juce::ColourGradient faceGradient;

private:
    juce::Path segment;
};

//==============================================================================
// A name and a small value box with up/down arrows; the value changes by dragging.
class SliderWithScrollingTextLAF : public juce::LookAndFeel_V4
{
public:
    SliderWithScrollingTextLAF();
    ~SliderWithScrollingTextLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static juce::String valueText (double value, const juce::String& suffix);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = true;
    std::unique_ptr<juce::Drawable> arrows;
    juce::Image lightBackground, darkBackground;
    juce::Colour textColour { 0xff4c596a };
    bool sideBySide = true;
    juce::String valueSuffix { "dB" };
    juce::Font font;
};

// The value box showing a note division (1/2 to 1/16, straight, dotted or triplet).
class DelayRateSliderLAF : public juce::LookAndFeel_V4
{
public:
    explicit DelayRateSliderLAF (bool sideBySide);
    ~DelayRateSliderLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    static juce::String valueText (double value);

    // The theme as the owning page applies it: flag, text colour and the arrows' colour.
    void applyTheme (bool dark);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = true;
    std::unique_ptr<juce::Drawable> arrows;
    juce::Image lightBackground, darkBackground;
    juce::Colour textColour { 0xff885f67 };
    bool sideBySide = true;
    juce::Font font;
};

//==============================================================================
// The palette the small range slider and the horizontal sliders share.
struct SepiaLinearPalette
{
    juce::Colour trackTopColour, trackBottomColour, thumbTopColour, thumbBottomColour, textColour;

    static SepiaLinearPalette light();
    static SepiaLinearPalette dark();
};

// Compact two-thumb cut-off slider with a light and a dark look.
class SepiaCutoffSliderSmallLAF : public juce::LookAndFeel_V4
{
public:
    SepiaCutoffSliderSmallLAF();
    ~SepiaCutoffSliderSmallLAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void applyPalette (bool dark);
    juce::String getCaption (const juce::Slider&) const;

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = false;
    juce::Image thumbShadow;
    juce::Colour trackTopColour { 0xff8897a6 }, trackBottomColour { 0xffc7d0d9 };
    juce::Colour thumbTopColour { 0xff555d6a }, thumbBottomColour { 0xff555d6a };
    SliderLookDetail::ScaledFont font;
    juce::Colour textColour { 0xff373e45 };
    float masterLevel = 1.0f;
};

// The larger cut-off slider of the EQ section, one dark look.
class SepiaCutoffSliderLAF : public juce::LookAndFeel_V4
{
public:
    SepiaCutoffSliderLAF();
    ~SepiaCutoffSliderLAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    juce::Image thumbShadow;
    SliderLookDetail::ScaledFont font;
    juce::Colour textColour { 0xff8897a6 };
    float masterLevel = 1.0f;
};

//==============================================================================
// The flux slider: one thumb, a value bar and a master-level bar.
class SepiaHorizontalSliderAF : public juce::LookAndFeel_V4
{
public:
    SepiaHorizontalSliderAF();
    ~SepiaHorizontalSliderAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void applyPalette (bool dark);
    juce::String getCaption (const juce::Slider&) const;

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = false;
    juce::Image thumbShadow;
    juce::Colour trackTopColour { 0xff8897a6 }, trackBottomColour { 0xffc7d0d9 };
    juce::Colour thumbTopColour { 0xff555d6a }, thumbBottomColour { 0xff555d6a };
    SliderLookDetail::ScaledFont font;
    juce::Colour textColour { 0xff373e45 };
    float masterLevel = 1.0f;
};

// Four-position dropout-mode slider with an envelope icon over each position.
class SepiaHorizontalDropoutModeSliderLAF : public juce::LookAndFeel_V4
{
public:
    SepiaHorizontalDropoutModeSliderLAF();
    ~SepiaHorizontalDropoutModeSliderLAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void applyPalette (bool dark);

    // The envelope icon of mode k (0 to 3), 8 x 8 pixels.
    static juce::Path modeIcon (int k);
    static constexpr juce::uint32 selectedIconColour = 0xfff06b1f;

    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = false;
    juce::Image thumbShadow, trackOverlay;
    juce::Colour trackTopColour { 0xff8897a6 }, trackBottomColour { 0xffc7d0d9 };
    juce::Colour thumbTopColour { 0xff555d6a }, thumbBottomColour { 0xff555d6a };
    juce::Colour textColour { 0xff373e45 };

private:
    juce::Path icons[4];
};

// Three-position speed slider labelled 0.5X, 1X and 2X.
class SepiaHorizontalIntervalSliderLAF : public juce::LookAndFeel_V4
{
public:
    SepiaHorizontalIntervalSliderLAF();
    ~SepiaHorizontalIntervalSliderLAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    void applyPalette (bool dark);

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    bool darkUI = false;
    juce::Image thumbShadow, trackOverlay;
    juce::Colour trackTopColour { 0xff8897a6 }, trackBottomColour { 0xffc7d0d9 };
    juce::Colour thumbTopColour { 0xff555d6a }, thumbBottomColour { 0xff555d6a };
    SliderLookDetail::ScaledFont font;
    juce::Colour textColour { 0xff373e45 };
};

//==============================================================================
// The "MANUAL" key of the dropout section: a dark cap that looks pressed while held.
class ManualDropoutButtonLAF : public juce::LookAndFeel_V4
{
public:
    ManualDropoutButtonLAF();
    ~ManualDropoutButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    TypefaceHolder typefaces;
    ArtworkHolder artwork;
    SliderLookDetail::LayerCache layers; // copies of the static parts, made on first paint

    juce::Colour wellColour { 0xff131313 };
    juce::Colour capColour { 0xff292e33 };
    juce::Colour faceColour { 0xff1d2024 };
    juce::Colour pressedTopColour { 0xff1a1e24 }, pressedBottomColour { 0xff33383e };
    juce::Colour labelColour { 0xff8897a6 };
    juce::Colour textColour { 0xffa7b3c4 };
    juce::Image shadow;
    SliderLookDetail::ScaledFont font;
};
