#pragma once

#include "gui/laf/ArtworkCache.h"
#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The reset confirmations: a dark box with a light rim, outlined buttons, Inter Bold texts.
// It draws in fixed units and keeps the point heights it was built with.
class AlertWindowLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    AlertWindowLAF();
    ~AlertWindowLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    // The box of a window of the given size: what drawAlertBox draws, without needing the window.
    void drawAlertBoxIn (juce::Graphics&, int width, int height, juce::Rectangle<int> textArea, juce::TextLayout&);
    // Carries the bold flag the last button text was drawn with.
    juce::Font getAlertWindowMessageFont() override;

    juce::Font messageFont;
    juce::Font titleFont;
};

// Each effect page's reset button: the reset icon, its accent dimmed while the button is disabled.
class FigmaResetButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    FigmaResetButtonLAF();
    // For owners that hand over the two accent colours and their theme.
    FigmaResetButtonLAF (juce::Colour dimmedAccent, juce::Colour accent, bool darkTheme);
    ~FigmaResetButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    juce::Colour dimmedAccentColour { 0xff555d6a };
    juce::Colour accentColour { 0xff8897a6 };
    bool darkUI = true; // not read by the drawing: the icon reads on both themes
    std::unique_ptr<juce::Drawable> icon;
};

// The main window's reset-all pill.
class FigmaResetALLButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    FigmaResetALLButtonLAF();
    ~FigmaResetALLButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    std::unique_ptr<juce::Drawable> icon;
};

// The preset bar's icon buttons: the icon turns light while the pointer is over the button.
class PresetBarIconButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    explicit PresetBarIconButtonLAF (const char* iconResource);
    ~PresetBarIconButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    static constexpr juce::uint32 restColour = 0xff4c596a, hoverColour = 0xffbbc5d4;
    std::unique_ptr<juce::Drawable> icon;
};

class FigmaUndoButtonLAF : public PresetBarIconButtonLAF
{
public:
    FigmaUndoButtonLAF() : PresetBarIconButtonLAF ("undoButton_svg") {}
};

class FigmaRedoButtonLAF : public PresetBarIconButtonLAF
{
public:
    FigmaRedoButtonLAF() : PresetBarIconButtonLAF ("redoButton_svg") {}
};

class FigmaSaveButtonLAF : public PresetBarIconButtonLAF
{
public:
    FigmaSaveButtonLAF() : PresetBarIconButtonLAF ("saveButton_svg") {}
};

// The main window's settings button: its text on the left, a generated cog on the right.
class CogWheelLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    CogWheelLAF();
    ~CogWheelLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    // A cog outline of `teeth` rounded lobes (256 straight segments) whose depth is
    // `toothDepth` of the outer radius, and a hole of `holeRadius` of the outer radius, both
    // centred in `area`.
    static juce::Path createCogPath (juce::Rectangle<float> area, int teeth, float toothDepth, float holeRadius);

    juce::Colour cogColour { 0xff929aa5 };
    juce::Font font;
};

// The preset bar's "<" and ">": the button's own text, no background.
class PreviousNextButtonLAF : public juce::LookAndFeel_V4
{
public:
    ~PreviousNextButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
};
