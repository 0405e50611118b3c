#pragma once

#include "gui/laf/ArtworkCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The half-time reverse toggle: a track, two chevrons pointing forward (off) or backward (on),
// and a row of marks on each side that light up one after the other in the chevrons'
// direction while `animating` is set. The sweep is computed from `clock`, so its speed does
// not depend on how often the owner repaints.
class ReverseButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    ReverseButtonLAF();
    ~ReverseButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    // How far the sweep has come, 0 up to marksPerSide, at time `now` (seconds); restarts the
    // sweep when the toggle state changed since the last call or none has started yet.
    float sweepPosition (bool toggleState, double now);

    // Where mark i of a row lies on a button of w x h at `scale`; empty where it does not fit.
    juce::Rectangle<float> markArea (float w, float h, float scale, bool rightRow, int i) const;
    // How strongly the sweep lights mark i of the row the chevrons point to over its grey, at
    // sweep position p and an opacity of `alpha`, as drawn (0: not lit).
    int litLevel (float p, int i, float alpha) const;

    // The marks whose light `clock()` now changes from the previous call, in the button's
    // coordinates: while the sweep runs, a repaint of these alone keeps the button's picture.
    juce::Rectangle<int> sweepChange (juce::ToggleButton&);

    bool animating = false;
    std::unique_ptr<juce::Drawable> background;
    juce::Image backgroundShadow;
    bool darkUI = true;
    double animationStart = 0.0;
    bool lastState = false;
    double period = 2.0;
    int marksPerSide = 5;
    float iconWidth = 26.0f, iconHeight = 13.0f;
    float chevronThickness = 1.2f;
    float markDiameter = 3.0f;
    float markGap = 3.0f;
    juce::Colour chevronColour { 0xff525c66 };
    juce::Colour markColour { 0xff8a97a6 };

    // Seconds on a monotonic clock; tests replace it to step the sweep, and an owner that repaints
    // only what sweepChange() names gives the time of its tick, so that a paint in between draws
    // the same sweep.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes() * 0.001; };

private:
    std::vector<int> shownLevels;
};

// The LINK key: the raised key of the master bypass with a chain icon, orange while linked.
class SepiaLinkButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    SepiaLinkButtonLAF();
    ~SepiaLinkButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool shouldDrawButtonAsDown) override;

    juce::Colour wellColour { 0xff131313 };
    juce::Colour glowColour { 0xfff06b1f };
    juce::Colour capColour { 0xff292e33 };
    juce::Colour faceColour { 0xff1d2024 };
    juce::Colour pressedTopColour { 0xff1a1e24 };
    juce::Colour pressedBottomColour { 0xff33383e };
    juce::Image shadow;
    std::unique_ptr<juce::Drawable> linkedIcon, icon;
};

// The speech-bubble icon, lit while on or under the pointer.
class FigmaShowTooltipsButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    FigmaShowTooltipsButtonLAF();
    ~FigmaShowTooltipsButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    std::unique_ptr<juce::Drawable> icon;
};

// The saturation page's auto-gain disc with its chain icon: light on dark while on in the
// dark theme, dark on light while on in the light theme.
class FigmaDistortionAutoGainButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    FigmaDistortionAutoGainButtonLAF();
    ~FigmaDistortionAutoGainButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool, bool) override;

    bool darkUI = true;
    std::unique_ptr<juce::Drawable> icon;
};

// Round push buttons with a plus or a minus sign that sink by a pixel or three when hovered
// or pressed. Constructed with the light colours; the main window installs the dark ones.
class TabEditButtonLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    ArtworkHolder artwork;

public:
    ~TabEditButtonLAF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    void installDarkColours() noexcept;

    bool darkUI = true;
    std::array<juce::Image, 2> shadows; // light, dark
    juce::Colour rimTopColour { 0xfff2f8ff };
    juce::Colour rimBottomColour { 0xff949eac };
    juce::Colour signColour { 0xff555d6a };
    juce::Colour faceTopColour { 0xffe5ebf4 };
    juce::Colour faceBottomColour { 0xffced6e0 };

protected:
    explicit TabEditButtonLAF (bool plusSign);

private:
    bool plus;
};

class AddTabButtonLAF : public TabEditButtonLAF
{
public:
    AddTabButtonLAF() : TabEditButtonLAF (true) {}
};

class RemoveTabButtonLAF : public TabEditButtonLAF
{
public:
    RemoveTabButtonLAF() : TabEditButtonLAF (false) {}
};
