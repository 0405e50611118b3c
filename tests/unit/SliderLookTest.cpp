#include "gui/laf/SliderLAF.h"
#include "gui/laf/UiScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
struct TestSlider : juce::Slider
{
    TestSlider (double minimum, double maximum, double value, const juce::String& name = "NAME")
        : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox)
    {
        setName (name);
        setRange (minimum, maximum);
        setValue (value, juce::dontSendNotification);
    }
};

// A window root with one control, rendered headless at the given scale.
struct Stage
{
    explicit Stage (juce::Component& c, float s, int designWidth, int designHeight) : control (c)
    {
        Ui::setWindowScale (root, s);
        root.setSize (juce::roundToInt ((float) designWidth * s), juce::roundToInt ((float) designHeight * s));
        root.addAndMakeVisible (control);
        control.setBounds (root.getLocalBounds());
    }

    ~Stage() { root.removeAllChildren(); }

    juce::Image render() { return root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f); }

    juce::Component root;
    juce::Component& control;
};

bool isAccent (juce::Colour c) { return c.getRed() > 150 && c.getRed() > c.getBlue() + 80 && c.getGreen() < 140; }

// The point at `angle` (clockwise from twelve o'clock) on the small knob's arc circle.
juce::Point<int> onSmallArc (float s, float angle, float radiusDelta = 0.0f)
{
    const auto side = juce::jmin (43.0f, 44.0f) * s;
    const auto lineWidth = juce::jmin (side / 4.0f, 2.0f);
    const auto r = side / 2.0f - lineWidth / 2.0f - 5.5f * s + radiusDelta;
    const auto cx = (10.0f + 21.5f) * s, cy = (20.0f + 22.0f + 1.5f) * s;
    return { juce::roundToInt (cx + r * std::sin (angle)), juce::roundToInt (cy - r * std::cos (angle)) };
}

// Counts accent pixels in a 3 x 3 patch, so a pixel of antialiasing does not decide the test.
int accentAround (const juce::Image& image, juce::Point<int> p)
{
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            n += isAccent (image.getPixelAt (p.x + dx, p.y + dy)) ? 1 : 0;
    return n;
}
} // namespace

// What a control writes in place of its name, one row per rule.
TEST (SliderLook, ValueTextRules)
{
    struct Case
    {
        const char* what;
        std::function<juce::String()> text;
        const char* expected;
    };

    const std::vector<Case> cases {
        { "small: range of 1 shows per cent of the level", [] {
              SepiaSliderSmallLAF k; k.masterLevel = 0.8f;
              return k.getValueText (TestSlider (0, 1, 0.5)); }, "40%" },
        { "small: a range ending at 0 is negated", [] {
              SepiaSliderSmallLAF k; k.masterLevel = 1.0f;
              return k.getValueText (TestSlider (-1, 0, -0.5)); }, "50%" },
        { "small: a wide range shows the raw value", [] {
              SepiaSliderSmallLAF k; k.masterLevel = 0.8f;
              return k.getValueText (TestSlider (0, 10, 5)); }, "4%" },
        { "small: 0.29 is not shown as 28", [] {
              SepiaSliderSmallLAF k; k.masterLevel = 1.0f;
              return k.getValueText (TestSlider (0, 1, 0.29)); }, "29%" },
        { "medium: display range in seconds", [] {
              SepiaSliderMediumLAF k; k.masterLevel = 1.0f; k.displayRangeLow = 1.0f; k.displayRangeHigh = 8.0f;
              return k.getValueText (TestSlider (0, 1, 0.5)); }, "4.5s" },
        { "medium: one display bound is not a range", [] {
              SepiaSliderMediumLAF k; k.masterLevel = 1.0f; k.displayRangeHigh = 8.0f;
              return k.getValueText (TestSlider (0, 1, 0.5)); }, "50%" },
        { "large: x100 only for a maximum of exactly 1", [] {
              SepiaSliderLargeLAF k; k.masterLevel = 1.0f;
              return k.getValueText (TestSlider (0, 1.5, 0.75)); }, "0%" },
        { "large: suffix and level", [] {
              SepiaSliderLargeLAF k; k.masterLevel = 0.5f; k.valueSuffix = "dB";
              return k.getValueText (TestSlider (0, 24, 18)); }, "9dB" },
        { "width: name while not dragged", [] {
              SepiaWidthSliderLAF k ("WIDTH", true);
              return k.getText (TestSlider (0, 200, 100)); }, "WIDTH" },
        { "width: no name shows the value", [] {
              SepiaWidthSliderLAF k ({}, true);
              return k.getText (TestSlider (0, 200, 100)); }, "100%" },
        { "width: six significant digits", [] {
              SepiaWidthSliderLAF k ({}, true);
              return k.getText (TestSlider (0, 200, 33.333333)); }, "33.3333%" },
        { "white knob: display range, truncated", [] {
              FigmaSliderWhiteSmallLAF k;
              return k.getValueText (TestSlider (0, 1, 0.735)); }, "73%" },
        { "value box: whole decibels", [] { return SliderWithScrollingTextLAF::valueText (-6.7, "dB"); }, "-6dB" },
        { "note: dotted quarter", [] { return DelayRateSliderLAF::valueText (4); }, "1/4d" },
        { "note: triplet sixteenth", [] { return DelayRateSliderLAF::valueText (11); }, "1/16t" },
        { "note: nothing above the table", [] { return DelayRateSliderLAF::valueText (12); }, "" },
        { "note: below the table, no suffix", [] { return DelayRateSliderLAF::valueText (-1); }, "1/2" },
        { "range caption without a held thumb", [] {
              SepiaCutoffSliderSmallLAF k;
              juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
              return k.getCaption (range); }, "HP/LP" },
        { "flux caption without a drag", [] {
              SepiaHorizontalSliderAF k;
              return k.getCaption (TestSlider (0, 100, 37.5)); }, "FLUX" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.text(), juce::String (c.expected)) << c.what;
}

// The name gives way to the value for a third of a second after the master level moves, and
// never on a disabled knob or, for the small knob, with no suffix.
TEST (SliderLook, ValueShowsBrieflyAfterALevelChange)
{
    SepiaSliderSmallLAF knob;
    auto slider = TestSlider (0, 1, 0.5, "MIX");
    knob.masterLevel = 1.0f;
    EXPECT_EQ (knob.getShownText (slider), "50%") << "a first paint counts as a change";

    knob.levelChangedAtMs = juce::Time::getMillisecondCounter() - 400u;
    EXPECT_EQ (knob.getShownText (slider), "MIX");

    knob.masterLevel = 0.5f;
    EXPECT_EQ (knob.getShownText (slider), "25%");

    knob.valueSuffix = {};
    EXPECT_EQ (knob.getShownText (slider), "MIX");

    knob.valueSuffix = "%";
    slider.setEnabled (false);
    knob.masterLevel = 0.25f;
    EXPECT_EQ (knob.getShownText (slider), "MIX");
}

TEST (SliderLook, SetDarkUIInstallsTheThemeColumnOnEveryKnobSize)
{
    const auto check = [] (auto& knob, const char* size) {
        knob.setDarkUI (false);
        knob.setDarkUI (true);
        EXPECT_EQ (knob.rimTopColour, juce::Colour (0xff585e64)) << size;
        EXPECT_EQ (knob.rimBottomColour, juce::Colour (0xff16181b)) << size;
        EXPECT_EQ (knob.faceTopColour, juce::Colour (0xff373e45)) << size;
        EXPECT_EQ (knob.faceBottomColour, juce::Colour (0xff1d2024)) << size;
        EXPECT_EQ (knob.textColour, juce::Colour (0xff8897a6)) << size;
        EXPECT_TRUE (knob.darkUI) << size;
        EXPECT_EQ (knob.shadowImage.getPixelData(), knob.darkShadowImage.getPixelData()) << size;

        knob.setDarkUI (false);
        EXPECT_EQ (knob.rimTopColour, juce::Colour (0xfff2f8ff)) << size;
        EXPECT_EQ (knob.rimBottomColour, juce::Colour (0xff8897a6)) << size;
        EXPECT_EQ (knob.faceTopColour, juce::Colour (0xffc7d0d9)) << size;
        EXPECT_EQ (knob.faceBottomColour, juce::Colour (0xff8897a6)) << size;
        EXPECT_EQ (knob.textColour, juce::Colour (0xff373e45)) << size;
        EXPECT_FALSE (knob.darkUI) << size;
        EXPECT_EQ (knob.shadowImage.getPixelData(), knob.lightShadowImage.getPixelData()) << size;
    };

    SepiaSliderSmallLAF small;
    SepiaSliderMediumLAF medium;
    SepiaSliderLargeLAF large;
    check (small, "small");
    check (medium, "medium");
    check (large, "large");
    EXPECT_TRUE (large.darkShadowImage.isValid());
}

// The accent arc runs from the start over the value's travel times the master level: at full
// travel and level 1 it reaches three quarters of the way, at level 0.5 it stops at the middle.
TEST (SliderLook, AccentArcFollowsTheMasterLevel)
{
    SepiaSliderSmallLAF knob (true, false, false);
    knob.setDarkUI (true);
    auto slider = TestSlider (0, 1, 1.0);
    slider.setLookAndFeel (&knob);
    const auto params = slider.getRotaryParameters();
    const auto at = [&] (float fraction) {
        return params.startAngleRadians + fraction * (params.endAngleRadians - params.startAngleRadians);
    };

    for (const auto& [level, quarterLit, threeQuartersLit] :
         { std::tuple { 1.0f, true, true }, std::tuple { 0.5f, true, false }, std::tuple { 0.0f, false, false } })
    {
        knob.masterLevel = level;
        Stage stage (slider, 1.0f, 63, 100);
        const auto image = stage.render();
        EXPECT_EQ (accentAround (image, onSmallArc (1.0f, at (0.25f))) > 2, quarterLit) << "level " << level;
        EXPECT_EQ (accentAround (image, onSmallArc (1.0f, at (0.75f))) > 2, threeQuartersLit) << "level " << level;
    }

    slider.setEnabled (false);
    knob.masterLevel = 1.0f;
    Stage stage (slider, 1.0f, 63, 100);
    EXPECT_EQ (accentAround (stage.render(), onSmallArc (1.0f, at (0.25f))), 0) << "a disabled knob draws no arcs";
    slider.setLookAndFeel (nullptr);
}

// Design lengths follow the window's scale; the arc's stroke width, given in pixels, does not.
TEST (SliderLook, ArcRadiusScalesAndStrokeWidthDoesNot)
{
    SepiaSliderSmallLAF knob (true, false, false);
    knob.masterLevel = 1.0f;
    auto slider = TestSlider (0, 1, 1.0);
    slider.setLookAndFeel (&knob);
    const auto params = slider.getRotaryParameters();
    const auto angle = params.startAngleRadians + 0.3f * (params.endAngleRadians - params.startAngleRadians);

    for (const auto s : { 1.0f, 2.0f })
    {
        Stage stage (slider, s, 63, 100);
        const auto image = stage.render();
        EXPECT_GT (accentAround (image, onSmallArc (s, angle)), 2) << "x" << s;
        // Two pixels wide at every scale: nothing of it 3 pixels off the arc's centre line.
        EXPECT_FALSE (isAccent (image.getPixelAt (onSmallArc (s, angle, 3.0f).x, onSmallArc (s, angle, 3.0f).y)))
            << "x" << s;
        EXPECT_FALSE (isAccent (image.getPixelAt (onSmallArc (s, angle, -3.0f).x, onSmallArc (s, angle, -3.0f).y)))
            << "x" << s;
    }
    slider.setLookAndFeel (nullptr);
}

// The dropout-mode icons stay 8 x 8 pixels while the track and the thumb scale.
TEST (SliderLook, DropoutIconsKeepTheirPixelSizeAtScaleTwo)
{
    SepiaHorizontalDropoutModeSliderLAF look;
    look.applyPalette (true);
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 3.0, 1.0);
    slider.setValue (2.0, juce::dontSendNotification);
    slider.setLookAndFeel (&look);

    for (const auto s : { 1.0f, 2.0f })
    {
        Stage stage (slider, s, 145, 45);
        const auto image = stage.render();
        juce::Rectangle<int> orange;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); c.getRed() > 180 && c.getBlue() < 90 && c.getAlpha() > 128)
                    orange = orange.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : orange.getUnion ({ x, y, 1, 1 });
        ASSERT_FALSE (orange.isEmpty()) << "the selected icon is orange, x" << s;
        EXPECT_LE (orange.getWidth(), 9) << "x" << s;
        EXPECT_LE (orange.getHeight(), 9) << "x" << s;
        // Centred on the third position of the track, which starts after the framework's
        // 12-pixel thumb indent and 8 units of its own.
        const auto sliderWidth = (float) (slider.getWidth() - 24);
        const auto trackLeft = 12.0f + (float) (int) (8.0f * s);
        const auto trackWidth = (float) (int) ((float) (int) (sliderWidth / s) * s) - 2.0f * (float) (int) (8.0f * s);
        EXPECT_NEAR ((float) orange.getCentreX(), trackLeft + 0.6667f * trackWidth, 1.5f) << "x" << s;
    }
    slider.setLookAndFeel (nullptr);
}

// A knob look shared by several controls keeps the accent placeholder until a thumb colour is set.
TEST (SliderLook, ThumbColourReplacesTheAccentPlaceholderOnce)
{
    SepiaSliderLargeLAF knob;
    ASSERT_NE (knob.thumbArtwork, nullptr);
    auto slider = TestSlider (0, 1, 0.5);
    slider.setLookAndFeel (&knob);
    knob.thumbColour = juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xe6);
    {
        Stage stage (slider, 1.0f, 116, 186);
        stage.render();
    }
    // The placeholder is gone: replacing it again changes nothing.
    EXPECT_FALSE (knob.thumbArtwork->replaceColour (juce::Colour (knobAccentPlaceholder), juce::Colours::red));
    slider.setLookAndFeel (nullptr);
}

// On a high-density display the cached disc and shadow are made at the device resolution and
// land where a direct drawing would: the same picture as a window at scale 2.
TEST (SliderLook, CachedLayersMatchOnAHighDensityDisplay)
{
    SepiaSliderSmallLAF knob (false, false, false); // arcs have a pixel width, so they differ by design
    knob.setDarkUI (false);
    knob.masterLevel = 1.0f;
    TestSlider slider (0, 1, 0.6);
    slider.setLookAndFeel (&knob);

    juce::Image dense, scaled;
    {
        Stage stage (slider, 1.0f, 63, 100);
        dense = stage.root.createComponentSnapshot (stage.root.getLocalBounds(), true, 2.0f);
    }
    {
        Stage stage (slider, 2.0f, 63, 100);
        scaled = stage.render();
    }
    ASSERT_EQ (dense.getBounds(), scaled.getBounds());

    // The disc's edge and face, away from the text, whose hinting differs between the two.
    int differing = 0, compared = 0;
    for (int y = 50; y < 120; ++y)
        for (int x = 20; x < 110; ++x, ++compared)
        {
            const auto a = dense.getPixelAt (x, y), b = scaled.getPixelAt (x, y);
            if (std::abs (a.getRed() - b.getRed()) > 24 || std::abs (a.getAlpha() - b.getAlpha()) > 24)
                ++differing;
        }
    EXPECT_LT (differing, compared / 50);
    slider.setLookAndFeel (nullptr);
}
