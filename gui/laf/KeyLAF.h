#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The power symbol of every page's bypass toggle: dim while bypassed or disabled, lit while
// the effect runs. The same in both themes.
class PowerButtonLAF : public juce::LookAndFeel_V4
{
public:
    PowerButtonLAF();
    // For owners that hand over the two colours and their theme.
    PowerButtonLAF (juce::Colour on, juce::Colour off, bool darkTheme);
    ~PowerButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Colour onColour { 0xff555d6a };  // on (bypassed) or disabled
    juce::Colour offColour { 0xff8897a6 }; // off and enabled
    bool darkUI = true;                    // not read by the drawing
};

// Drawing of a raised key with a glowing rim, shared by the large, small and link keys.
namespace KeyDrawing
{
struct Shape
{
    float bottomSpace;   // design units below the key that only the shadow reaches
    float rimInset;      // design units
    float rimCorner;     // design units
    float shadowTop;     // design units: top of the box the shadow is centred in before expanding
    float shadowExpand;  // design units on every side
    float bevelCorner;   // design units, also the face's
};

struct Colours
{
    juce::Colour rim, cap, face, pressedTop, pressedBottom;
};

// Rim, drop shadow, bevel and face; returns the key area (0, 0, W, h).
juce::Rectangle<float> draw (juce::Graphics& g, float width, float height, float s, const Shape& shape,
                             const Colours& colours, const juce::Image& shadow, bool down);
} // namespace KeyDrawing

// The large key: a rim that glows while the key is off, carrying a power symbol, a play or
// stop symbol with its label, or a label alone (labelStyle 0, 1, other).
class MainButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;
    ArtworkHolder artwork;

public:
    MainButtonLAF();
    ~MainButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Colour glowColour { 0xfff06b1f };
    juce::Colour wellColour { 0xff131313 };
    juce::Colour selectedTextColour { 0xfff06b1f };
    juce::Colour capColour { 0xff292e33 };
    juce::Colour faceColour { 0xff1d2024 };
    juce::Colour pressedTopColour { 0xff1a1e24 };
    juce::Colour pressedBottomColour { 0xff33383e };
    juce::Colour textColour { 0xffa7b3c4 };
    juce::Image shadow;
    juce::String onText { "PLAY" };
    juce::String offText { "STOP" };
    juce::int8 labelStyle = 0;
    juce::Font font;

protected:
    MainButtonLAF (const char* shadowResource, const KeyDrawing::Shape& keyShape, bool smallKey);

private:
    KeyDrawing::Shape shape;
    bool small;
};

// The same key with smaller proportions and its own shadow.
class SmallBypassButtonLAF : public MainButtonLAF
{
public:
    SmallBypassButtonLAF();
};

// A picture toggle over a drop shadow; no scale is applied.
class FigmaMasterBypassButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    FigmaMasterBypassButtonLAF();
    ~FigmaMasterBypassButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    std::array<std::unique_ptr<juce::Drawable>, 2> icons; // off, on
    juce::Image shadow;
};
