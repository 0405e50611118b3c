#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Colours of a rocker key; the dark column is what every rocker is built with.
struct RockerPalette
{
    juce::Colour glowColour, wellColour, selectedTextColour, capColour, faceColour, pressedTopColour,
        pressedBottomColour, textColour;

    static RockerPalette dark() noexcept;
    static RockerPalette light() noexcept;
};

// A rocker split into two labelled halves: the half standing for the current state (left when
// off, right when on) is sunk into its glowing well, the other is raised and casts a shadow.
class SepiaWobbleStyleButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    SepiaWobbleStyleButtonLAF (juce::String leftLabel, juce::String rightLabel);
    ~SepiaWobbleStyleButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // Writes the theme's whole palette and darkUI, as the owning page does on a theme change.
    void installPalette (bool dark) noexcept;

    juce::Colour glowColour, wellColour, selectedTextColour, capColour, faceColour, pressedTopColour,
        pressedBottomColour, textColour;
    juce::Image leftShadow, rightShadow;
    juce::Font font;
    juce::String leftText, rightText;
    bool darkUI = true;
};

// One half of a rocker on its own button; two of these side by side form a split switch.
// Selected (sunk and lit) while on; its label follows the state.
class SepiaSyncOrMsButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    SepiaSyncOrMsButtonLAF (bool rightHalf, juce::String labelWhenOn, juce::String labelWhenOff);
    ~SepiaSyncOrMsButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Colour glowColour, wellColour, selectedTextColour, capColour, faceColour, pressedTopColour,
        pressedBottomColour, textColour;
    juce::Image shadow;
    bool isRightHalf;
    juce::String onText, offText;
    juce::Font font;
};

// The stereo switch: one ring when off, two overlapping rings when on.
class SepiaWidthButtonLAF : public juce::LookAndFeel_V4
{
public:
    ~SepiaWidthButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    // The rings' colour of a theme, as the modulation page and the gallery show it.
    void installPalette (bool dark) noexcept;

    // Drawn as it is while on, at alpha 0xcc while off or disabled.
    juce::Colour iconColour { 0xff525c66 };
};

// The resampling mode slide: a plate picture, a lamp that slides with its shadow.
class SepiaResamplingButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    SepiaResamplingButtonLAF();
    ~SepiaResamplingButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    bool darkUI = false;
    std::array<std::unique_ptr<juce::Drawable>, 2> background; // light, dark
    juce::Image dropShadow;
    juce::Image thumbImage;
};

// The EQ's high-band shape rocker: a shelf curve on the left half (selected while on), a peak
// curve on the right half (selected while off). Always dark.
class SepiaShelfOrPeakButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    SepiaShelfOrPeakButtonLAF();
    ~SepiaShelfOrPeakButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Colour wellColour { 0xff131313 };
    juce::Colour selectedIconColour { 0xfff06b1f };
    juce::Colour capColour { 0xff292e33 };
    juce::Colour faceColour { 0xff1d2024 };
    juce::Colour pressedTopColour { 0xff1a1e24 };
    juce::Colour pressedBottomColour { 0xff33383e };
    juce::Colour iconColour { 0xffa7b3c4 };
    juce::Image leftShadow, rightShadow;
};

// The compressor style slide between two labels: the thumb sits by the left label while on
// and by the right label while off.
class SepiaCompSideToggleSliderLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    SepiaCompSideToggleSliderLAF();
    // For owners that name the two ends themselves.
    SepiaCompSideToggleSliderLAF (juce::String left, juce::String right);
    ~SepiaCompSideToggleSliderLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    juce::String leftText { "GLUE" };
    juce::String rightText { "NYC" };
    std::unique_ptr<juce::Drawable> thumbDrawable;
    juce::Colour labelColour { 0xff555d6a };
    juce::Image thumbShadow;
    juce::Font font;
    bool darkUI = true; // written by the owner with the label colour; the track is the same in both themes
};

// "EQ -> FX" or "FX -> EQ": where a processor runs relative to the effect chain.
class ProcessingOrderButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    explicit ProcessingOrderButtonLAF (juce::String processorName);
    ~ProcessingOrderButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Font font;
    juce::String text;
};

// The tab button's simple/advanced slide: "Adv", a track and a round thumb at the left while on
// (simple page) and at the right while off. Fixed size at the button's top-left corner; the
// track shows the opposite theme's look while off.
class FigmaSimpleAdvancedButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    FigmaSimpleAdvancedButtonLAF();
    ~FigmaSimpleAdvancedButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    struct Geometry
    {
        juce::Rectangle<float> label, track, thumb, wideShadow, closeShadow;
    };
    static Geometry geometry (float scale, bool on) noexcept;

    bool darkUI = true;
    std::unique_ptr<juce::Drawable> lightTrack, darkTrack, lightThumb, darkThumb;
    juce::Colour textColour { 0xff555d6a };
    juce::Image lightTrackShadow, darkTrackShadow, thumbShadowSmall, lightThumbShadow, darkThumbShadow;
    juce::Font font;
};
