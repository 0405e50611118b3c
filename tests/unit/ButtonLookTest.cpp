/*
 * Renders buttons and a combo box off screen with their look-and-feels and examines the pixels.
 * Control holds one button and draws it in a given state; the colour table then asks whether a
 * colour shows up in a region, while the later tests measure alpha, the extent of drawn groups and
 * thumb positions. Sizes are given in design units and images are in pixels at twice that size, so
 * a number has to be scaled before it is used on an image. Further tests check the colour
 * arithmetic, the switch geometry and the cog outline without rendering.
 */
#include "LookRender.h"
#include "gui/laf/AdvancedSettingsPanelLAF.h"
#include "gui/laf/ButtonLAF.h"
#include "gui/laf/LafCommon.h"

#include <gtest/gtest.h>

using LookRender::contains;

namespace
{
// Pixels per design unit. Several tests below have pixel numbers written out for a scale of 2,
// such as the 56 pixel cog strip, and need changing along with it.
constexpr float scale = 2.0f;

struct Control
{
    // Look-and-feels draw text buttons and toggle buttons through different methods, so the kind
    // chosen here decides which drawing code a test reaches.
    explicit Control (bool textButton, const juce::String& text = {})
    {
        if (textButton)
            button = std::make_unique<juce::TextButton> (text);
        else
            button = std::make_unique<juce::ToggleButton> (text);
    }

    juce::Image render (juce::LookAndFeel& look, juce::Rectangle<float> designBounds, bool on, bool enabled,
                        juce::Button::ButtonState state = juce::Button::buttonNormal)
    {
        window.root.addAndMakeVisible (*button);
        button->setBounds ((designBounds * scale).toNearestInt());
        // The look is attached just for the drawing and detached below, so one look can serve
        // several controls and neither side depends on which is destroyed first.
        button->setLookAndFeel (&look);
        button->setToggleState (on, juce::dontSendNotification);
        button->setEnabled (enabled);
        // Hover and press make sense only on an enabled button; a disabled one keeps the state
        // that setEnabled leaves it in.
        if (enabled)
            button->setState (state);
        // Passing true makes the component's own alpha be ignored, so the alphas measured in the
        // image come from what the look draws.
        auto image = LookRender::draw (*button, [this] (juce::Graphics& g) { button->paintEntireComponent (g, true); });
        button->setLookAndFeel (nullptr);
        return image;
    }

    // Declared before the button so that it is destroyed after it; the button can then still
    // detach itself from the root.
    LookRender::Window window { scale };
    std::unique_ptr<juce::Button> button;
};

using Make = std::function<std::unique_ptr<juce::LookAndFeel>()>;

// Returns a factory, not a look. The static case table below is built before main runs, whereas
// the looks are created inside the tests, a new one for each call. Arguments are captured by
// value, so a text argument has to be a literal or something else that lives as long as the table.
template <typename Look, typename... Args>
Make make (Args... args)
{
    return [=] { return std::make_unique<Look> (args...); };
}

// The palette is chosen by a call after construction, which make() has no place for; the same goes
// for the member settings in the two factories below.
Make lightRocker()
{
    return [] {
        auto l = std::make_unique<SepiaWobbleStyleButtonLAF> ("MS", "SYNC");
        l->installPalette (false);
        return l;
    };
}

Make keyWithLabels (bool small)
{
    return [small]() -> std::unique_ptr<juce::LookAndFeel> {
        // The small key's look derives from the large one's, so a single pointer type serves both
        // and the label style is set in one place.
        std::unique_ptr<MainButtonLAF> l = small ? std::make_unique<SmallBypassButtonLAF>() : std::make_unique<MainButtonLAF>();
        l->labelStyle = 1;
        return l;
    };
}

Make autoGain (bool dark)
{
    return [dark] {
        auto l = std::make_unique<FigmaDistortionAutoGainButtonLAF>();
        l->darkUI = dark;
        return l;
    };
}

// One state of one look: `present` must show in `region` in its own colour, `absent` must not
// (0 skips a check). Regions and bounds are in design units; renders are at scale 2.
struct ColourCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters and digits.
    const char* name;
    Make look;
    bool textButton;
    juce::Rectangle<float> bounds;
    bool on, enabled;
    juce::Button::ButtonState state;
    // Measured from the button's own top left corner, not from its parent's. The panel toggles are
    // placed at 41, 17, yet their knob is looked for from 0, 0.
    juce::Rectangle<float> region;
    // Colours as ARGB.
    juce::uint32 present, absent;
};

using B = juce::Button;
// At scale 2 the left label covers pixels 24 to 118 across and 20 to 40 down. The regions hug the
// labels, so colour used elsewhere on the rocker does not count.
const juce::Rectangle<float> rocker { 0, 0, 143, 80 }, leftLabel { 12, 10, 47, 10 }, rightLabel { 84, 10, 47, 10 };
const juce::Rectangle<float> key { 0, 0, 145, 72 }, keyLabel { 10, 12, 105, 18 };

// Many cases come in pairs that look at the same region with present and absent exchanged, which
// shows that the state moves the colour and does not merely add one. With the rocker off the left
// label is orange and the right one grey; switched on, they trade colours. Where the same colour
// may legitimately appear in both roles, one of the two checks is left at 0.
const ColourCase colourCases[] {
    { "RockerOffLeftSelected", make<SepiaWobbleStyleButtonLAF> ("MS", "SYNC"), false, rocker, false, true, B::buttonNormal, leftLabel, 0xfff06b1f, 0xffa7b3c4 },
    { "RockerOffRightRaised", make<SepiaWobbleStyleButtonLAF> ("MS", "SYNC"), false, rocker, false, true, B::buttonNormal, rightLabel, 0xffa7b3c4, 0xfff06b1f },
    { "RockerOnRightSelected", make<SepiaWobbleStyleButtonLAF> ("MS", "SYNC"), false, rocker, true, true, B::buttonNormal, rightLabel, 0xfff06b1f, 0xffa7b3c4 },
    { "RockerOnLeftRaised", make<SepiaWobbleStyleButtonLAF> ("MS", "SYNC"), false, rocker, true, true, B::buttonNormal, leftLabel, 0xffa7b3c4, 0xfff06b1f },
    { "RockerLightOnSelected", lightRocker(), false, rocker, true, true, B::buttonNormal, rightLabel, 0xffa04714, 0 },
    { "RockerLightOnRaised", lightRocker(), false, rocker, true, true, B::buttonNormal, leftLabel, 0xff373e45, 0xffa04714 },
    { "RockerDisabledNoGlowNoAccent", make<SepiaWobbleStyleButtonLAF> ("MS", "SYNC"), false, rocker, false, false, B::buttonNormal, { 0, 0, 72, 30 }, 0, 0xfff06b1f },
    { "HalfOnLit", make<SepiaSyncOrMsButtonLAF> (false, "SYNC", "MS"), false, { 0, 0, 72, 80 }, true, true, B::buttonNormal, { 6, 8, 60, 14 }, 0xfff06b1f, 0xffa7b3c4 },
    { "HalfOffPlain", make<SepiaSyncOrMsButtonLAF> (false, "SYNC", "MS"), false, { 0, 0, 72, 80 }, false, true, B::buttonNormal, { 6, 8, 60, 14 }, 0xffa7b3c4, 0xfff06b1f },
    { "KeyOffStopInOrange", keyWithLabels (false), false, key, false, true, B::buttonNormal, keyLabel, 0xfff06b1f, 0xffa7b3c4 },
    { "KeyOnPlayInGrey", keyWithLabels (false), false, key, true, true, B::buttonNormal, keyLabel, 0xffa7b3c4, 0xfff06b1f },
    { "KeyDisabledNoOrangeRim", keyWithLabels (false), false, key, false, false, B::buttonNormal, { 0, 0, 145, 42 }, 0, 0xfff06b1f },
    { "SmallKeyDisabledLabelInWell", keyWithLabels (true), false, { 0, 0, 90, 40 }, true, false, B::buttonNormal, { 5, 5, 80, 20 }, 0xff131313, 0xffa7b3c4 },
    { "PowerOffLit", make<PowerButtonLAF>(), false, { 0, 0, 19, 19 }, false, true, B::buttonNormal, { 0, 0, 19, 19 }, 0xff8897a6, 0xff555d6a },
    { "PowerOnDim", make<PowerButtonLAF>(), false, { 0, 0, 19, 19 }, true, true, B::buttonNormal, { 0, 0, 19, 19 }, 0xff555d6a, 0xff8897a6 },
    { "PowerDisabledDim", make<PowerButtonLAF>(), false, { 0, 0, 19, 19 }, false, false, B::buttonNormal, { 0, 0, 19, 19 }, 0xff555d6a, 0xff8897a6 },
    { "LinkOnOrange", make<SepiaLinkButtonLAF>(), false, { 0, 0, 34, 54 }, true, true, B::buttonNormal, { 0, 0, 34, 34 }, 0xfff06b1f, 0 },
    { "LinkDisabledOnGrey", make<SepiaLinkButtonLAF>(), false, { 0, 0, 34, 54 }, true, false, B::buttonNormal, { 0, 0, 34, 34 }, 0xffa8b4bf, 0xfff06b1f },
    { "ResetEnabledAccent", make<FigmaResetButtonLAF>(), true, { 0, 0, 19, 19 }, false, true, B::buttonNormal, { 0, 0, 19, 19 }, 0xff8897a6, 0xff555d6a },
    { "ResetDisabledDimmed", make<FigmaResetButtonLAF>(), true, { 0, 0, 19, 19 }, false, false, B::buttonNormal, { 0, 0, 19, 19 }, 0xff555d6a, 0xff8897a6 },
    { "UndoRestDark", make<FigmaUndoButtonLAF>(), true, { 0, 0, 27, 27 }, false, true, B::buttonNormal, { 0, 0, 27, 27 }, 0xff4c596a, 0xffbbc5d4 },
    { "UndoHoverLight", make<FigmaUndoButtonLAF>(), true, { 0, 0, 27, 27 }, false, true, B::buttonOver, { 0, 0, 27, 27 }, 0xffbbc5d4, 0xff4c596a },
    { "SaveHoverLight", make<FigmaSaveButtonLAF>(), true, { 0, 0, 27, 27 }, false, true, B::buttonOver, { 0, 0, 27, 27 }, 0xffbbc5d4, 0xff4c596a },
    { "TooltipsOffRest", make<FigmaShowTooltipsButtonLAF>(), false, { 0, 0, 24, 24 }, false, true, B::buttonNormal, { 0, 0, 24, 24 }, 0xff8f9bac, 0xffbbc5d4 },
    { "TooltipsOffHovered", make<FigmaShowTooltipsButtonLAF>(), false, { 0, 0, 24, 24 }, false, true, B::buttonOver, { 0, 0, 24, 24 }, 0xffbbc5d4, 0xff8f9bac },
    { "TooltipsOn", make<FigmaShowTooltipsButtonLAF>(), false, { 0, 0, 24, 24 }, true, true, B::buttonNormal, { 0, 0, 24, 24 }, 0xffbbc5d4, 0xff8f9bac },
    { "AutoGainDarkOnLightIcon", autoGain (true), false, { 0, 0, 24, 24 }, true, true, B::buttonNormal, { 6, 6, 12, 12 }, 0xff8897a6, 0 },
    { "AutoGainDarkOffDarkIcon", autoGain (true), false, { 0, 0, 24, 24 }, false, true, B::buttonNormal, { 6, 6, 12, 12 }, 0xff373e45, 0xff8897a6 },
    { "AutoGainLightOnDarkIcon", autoGain (false), false, { 0, 0, 24, 24 }, true, true, B::buttonNormal, { 6, 6, 12, 12 }, 0xff373e45, 0 },
    { "AutoGainLightDisabledOffColour", autoGain (false), false, { 0, 0, 24, 24 }, true, false, B::buttonNormal, { 6, 6, 12, 12 }, 0, 0xff373e45 },
    { "PanelToggleOnOrangeKnob", make<AdvancedSettingsPanelLAF>(), false, { 41, 17, 100, 25 }, true, true, B::buttonNormal, { 0, 0, 34, 25 }, 0xffd35500, 0 },
    { "PanelToggleOnBrightText", make<AdvancedSettingsPanelLAF>(), false, { 41, 17, 100, 25 }, true, true, B::buttonNormal, { 34, 0, 66, 25 }, 0xffd8dce3, 0xffb4b7bd },
    { "PanelToggleOffRestText", make<AdvancedSettingsPanelLAF>(), false, { 41, 17, 100, 25 }, false, true, B::buttonNormal, { 34, 0, 66, 25 }, 0xffb4b7bd, 0xffd8dce3 },
    { "PanelToggleOffHoveredText", make<AdvancedSettingsPanelLAF>(), false, { 41, 17, 100, 25 }, false, true, B::buttonOver, { 34, 0, 66, 25 }, 0xffd8dce3, 0xffb4b7bd },
    { "PanelCloseRest", make<AdvancedSettingsPanelLAF>(), true, { 0, 0, 30, 30 }, false, true, B::buttonNormal, { 0, 0, 30, 30 }, 0xffb4b7bd, 0xffd8dce3 },
    { "PanelCloseHovered", make<AdvancedSettingsPanelLAF>(), true, { 0, 0, 30, 30 }, false, true, B::buttonOver, { 0, 0, 30, 30 }, 0xffd8dce3, 0xffb4b7bd },
    { "GlueLabelsEnabled", make<SepiaCompSideToggleSliderLAF>(), false, { 0, 0, 100, 25 }, true, true, B::buttonNormal, { 0, 6, 28, 14 }, 0xff555d6a, 0 },
};

class ButtonColours : public testing::TestWithParam<ColourCase>
{
};
} // namespace

// Which half is selected, and the colours of labels, symbols and icons, in every state.
TEST_P (ButtonColours, ShowsTheStateInItsColours)
{
    const auto& c = GetParam();
    auto look = c.look();
    // The toggles of the settings panel draw this text, and their cases look for its colour to the
    // right of the knob.
    Control control (c.textButton, c.textButton ? "X" : "DARK THEME");
    const auto image = control.render (*look, c.bounds, c.on, c.enabled, c.state);
    // Turns design units into image pixels: { 34, 0, 66, 25 } becomes { 68, 0, 132, 50 }.
    const auto region = (c.region * scale).toNearestInt();
    if (c.present != 0)
    {
        EXPECT_TRUE (contains (image, region, juce::Colour (c.present))) << juce::Colour (c.present).toDisplayString (true);
    }
    if (c.absent != 0)
    {
        EXPECT_FALSE (contains (image, region, juce::Colour (c.absent))) << juce::Colour (c.absent).toDisplayString (true);
    }
}

// The generator names each test after its case, so a failure shows the look and the state instead
// of an index.
INSTANTIATE_TEST_SUITE_P (Looks, ButtonColours, testing::ValuesIn (colourCases),
                          [] (const auto& i) { return std::string (i.param.name); });

// Alphas a control takes when idle, hovered, pressed or disabled, on a transparent image.
TEST (ButtonAlpha, CogIsDimmedAtRestFullUnderThePointerAndFadedWhenDisabled)
{
    // The alphas are fractions of 255: 0xcc is 0.8 and 0x99 is 0.6. Hover and press share the full
    // value.
    const struct { bool enabled; juce::Button::ButtonState state; int alpha; } cases[] {
        { true, B::buttonNormal, 0xcc }, { true, B::buttonOver, 0xff }, { true, B::buttonDown, 0xff }, { false, B::buttonNormal, 0x99 } };
    for (const auto& c : cases)
    {
        CogWheelLAF look;
        Control control (true, "SETTINGS");
        const auto image = control.render (look, { 0, 0, 100, 28 }, false, c.enabled, c.state);
        // The image is 200 pixels wide and the cog takes the right 56, so the first 140 columns
        // hold text alone.
        EXPECT_EQ (LookRender::maxAlpha (image, { 0, 0, 140, 56 }), c.alpha) << "text, state " << (int) c.state;
    }
}

// The order switch draws three groups left to right: first label, arrow, second label.
std::vector<juce::Rectangle<int>> inkGroups (const juce::Image& image)
{
    std::vector<juce::Rectangle<int>> groups;
    // Starts as a wide gap, so the first inked column opens a group and groups.back() is never
    // called on an empty list.
    int blank = 1000;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        // A column counts as inked if its strongest pixel reaches 0x20, so fainter edge pixels do
        // not bridge a gap.
        const auto inked = LookRender::maxAlpha (image, { x, 0, 1, image.getHeight() }) >= 0x20;
        // Six blank columns, or 3 design units, separate two groups; smaller gaps are taken as the
        // space between letters. With ink up to column 20, ink at column 26 follows five blanks
        // and extends the group, while ink at column 27 opens a new one.
        if (inked && blank >= 6)
            groups.push_back ({ x, 0, 1, image.getHeight() });
        else if (inked)
            groups.back().setRight (x + 1);
        blank = inked ? 0 : blank + 1;
    }
    return groups;
}

TEST (ButtonAlpha, DisabledOrderSwitchFadesItsFirstLabelButNotItsArrow)
{
    ProcessingOrderButtonLAF look ("COMP");
    for (const auto enabled : { true, false })
    {
        Control control (false);
        const auto image = control.render (look, { 0, 0, 100, 25 }, false, enabled);
        const auto groups = inkGroups (image);
        // The groups are indexed right after this, so a wrong count has to end the test here.
        ASSERT_EQ (groups.size(), 3u);
        EXPECT_EQ (LookRender::maxAlpha (image, groups[0]), enabled ? 0xff : 0x80);
        EXPECT_EQ (LookRender::maxAlpha (image, groups[1]), 0xff);
        // The second label is at half alpha in both states, so disabling brings the first label
        // down to the same level and leaves the arrow alone.
        EXPECT_EQ (LookRender::maxAlpha (image, groups[2]), 0x80);
    }
}

TEST (ButtonAlpha, DisabledComboBoxDrawsItsWedgeFaintOnAnOpaqueBox)
{
    GeneralComboBoxLAF look;
    LookRender::Window window (scale);
    juce::ComboBox box;
    window.root.addAndMakeVisible (box);
    box.setBounds (0, 0, 200, 50);
    for (const auto enabled : { true, false })
    {
        box.setEnabled (enabled);
        // Calls the look's method directly with the arrow zone given as x 170, width 30, so the
        // result does not depend on how the combo box lays itself out.
        const auto image = LookRender::draw (box, [&] (juce::Graphics& g) {
            look.drawComboBox (g, 200, 50, false, 170, 0, 30, 50, box);
        });
        // The region spans x 166 to 180 and y 25 to 31, in pixels, because the box was sized in
        // pixels.
        const auto wedge = juce::Rectangle<int> (200 - 34, 25, 14, 6);
        // The box is drawn beneath the wedge, so the image holds the mixture. At alpha 0x33, a
        // fifth, the disabled wedge is one part text colour to four parts background.
        const auto expected = enabled ? look.textColour : look.backgroundColour.overlaidWith (look.textColour.withAlpha ((juce::uint8) 0x33));
        EXPECT_TRUE (contains (image, wedge, expected)) << (enabled ? "enabled" : "disabled");
        EXPECT_EQ (image.getPixelAt (100, 25).getAlpha(), 0xff) << "the box stays opaque";
    }
}

// The labels trade places with the state, and the group stays centred whatever their widths.
TEST (ButtonLabels, OrderSwitchSwapsItsLabelsAndStaysCentred)
{
    ProcessingOrderButtonLAF look ("COMP");
    // Index 0 holds the widths while off, index 1 those while on.
    int firstWidth[2] {}, secondWidth[2] {};
    for (const auto on : { false, true })
    {
        Control control (false);
        const auto image = control.render (look, { 0, 0, 100, 25 }, on, true);
        const auto groups = inkGroups (image);
        ASSERT_EQ (groups.size(), 3u);
        // Takes the middle between the left edge of the first group and the right edge of the
        // last. It should fall on pixel 100 of 200, give or take 3.
        EXPECT_NEAR ((groups.front().getX() + groups.back().getRight()) / 2.0, image.getWidth() / 2.0, 3.0) << (on ? "on" : "off");
        firstWidth[on ? 1 : 0] = groups[0].getWidth();
        secondWidth[on ? 1 : 0] = groups[2].getWidth();
    }
    EXPECT_GT (firstWidth[0], firstWidth[1] + 10) << "off starts with COMP, on with FX";
    // The same label is drawn first while off and second while on, so its width must come out
    // equal in both places.
    EXPECT_EQ (firstWidth[0], secondWidth[1]);
    EXPECT_EQ (firstWidth[1], secondWidth[0]);
}

TEST (ButtonLabels, HalfShowsTheLabelOfItsState)
{
    SepiaSyncOrMsButtonLAF look (false, "SYNC", "MS");
    // Returns the distance in pixels between the leftmost and rightmost pixel in the label's
    // colour. Just the top 60 rows are scanned, 30 of the 80 design units, which keeps the search
    // around the label.
    const auto labelWidth = [&] (bool on) {
        Control control (false);
        const auto image = control.render (look, { 0, 0, 72, 80 }, on, true);
        // The label changes colour with the state, so the colour searched for has to follow it.
        const auto colour = on ? look.selectedTextColour : look.textColour;
        int lo = image.getWidth(), hi = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (LookRender::near (image.getPixelAt (x, y), colour))
                    lo = juce::jmin (lo, x), hi = juce::jmax (hi, x);
        return hi - lo;
    };
    EXPECT_GT (labelWidth (true), labelWidth (false) + 8) << "SYNC while on, MS while off";
}

// The slide switches have a fixed size at the button's top-left corner.
TEST (SwitchThumbs, SimpleAdvancedThumbSitsAtFixedPlacesWhateverTheBounds)
{
    for (const auto s : { 1.0f, 1.5f, 2.0f })
    {
        // The geometry can be asked for without a button, which is why the places can be checked
        // at several scales with no drawing. The thumb is at the left, 30, while on and at the
        // right, 44, while off.
        const auto on = FigmaSimpleAdvancedButtonLAF::geometry (s, true), off = FigmaSimpleAdvancedButtonLAF::geometry (s, false);
        EXPECT_FLOAT_EQ (on.thumb.getX(), 30.0f * s);
        EXPECT_FLOAT_EQ (off.thumb.getX(), 44.0f * s);
        EXPECT_FLOAT_EQ (on.track.getX(), 28.0f * s);
        EXPECT_FLOAT_EQ (on.track.getRight(), 62.0f * s);
        EXPECT_NEAR (on.wideShadow.getBottom(), 35.12f * s, 1.0e-4f);
        EXPECT_EQ (on.closeShadow, juce::Rectangle<float> (on.thumb.getX() - 2.0f * s, on.thumb.getY() - 0.5f * s, 21.0f * s, 28.0f * s));
    }
}

TEST (SwitchThumbs, SlideSwitchesDrawTheSameOnAnyButtonSize)
{
    // Draws the same look on a small and a large button and compares the pixels inside area, which
    // is the whole of the small one in pixels: 64 by 40 units give 128 by 80. Alpha is compared
    // too, so a stray transparent edge shows up. A failed ASSERT leaves the lambda only, so the
    // next look is still compared.
    const auto compare = [] (juce::LookAndFeel& look, juce::Rectangle<float> small, juce::Rectangle<float> large, juce::Rectangle<int> area)
    {
        for (const auto on : { false, true })
        {
            Control a (false), b (false);
            const auto first = a.render (look, small, on, true), second = b.render (look, large, on, true);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    ASSERT_EQ (first.getPixelAt (x, y).getARGB(), second.getPixelAt (x, y).getARGB()) << x << ", " << y;
        }
    };
    FigmaSimpleAdvancedButtonLAF simpleAdvanced;
    compare (simpleAdvanced, { 0, 0, 64, 40 }, { 0, 0, 150, 90 }, { 0, 0, 128, 80 });
    SepiaCompSideToggleSliderLAF glue;
    compare (glue, { 0, 0, 100, 25 }, { 0, 0, 180, 60 }, { 0, 0, 200, 50 });
}

TEST (SwitchThumbs, SimpleAdvancedThumbMovesFourteenUnits)
{
    FigmaSimpleAdvancedButtonLAF look;
    int thumbLeft[2] {};
    for (const auto on : { false, true })
    {
        Control control (false);
        const auto image = control.render (look, { 0, 0, 64, 40 }, on, true);
        // The dark thumb is the only thing drawn in the thumb band's middle row right of the label.
        int lo = -1;
        // The row is 13.12 * 2 = 26.24, rounded to 26.
        const auto y = juce::roundToInt (13.12f * scale);
        // Walks right from pixel 56 until a pixel matches one taken from inside the thumb, 8 units
        // from its left edge: 38 while on, 52 while off. Sampling the thumb in the image itself
        // avoids writing its colour down here.
        for (int x = juce::roundToInt (28.0f * scale); x < image.getWidth() && lo < 0; ++x)
            if (LookRender::near (image.getPixelAt (x, y), image.getPixelAt (juce::roundToInt ((on ? 38.0f : 52.0f) * scale), y), 1))
                lo = x;
        thumbLeft[on ? 1 : 0] = lo;
    }
    // The edges are expected near pixel 88 while off and 60 while on, so the difference is about
    // 28.
    EXPECT_NEAR (thumbLeft[0] - thumbLeft[1], 14.0f * scale, 2.0f);
}

// Plain colour arithmetic: the values the keys and rockers are drawn with.
TEST (ColourMath, MatchesTheFrameworkToTheLastUnit)
{
    // Steps of 3 reach both ends, since 255 is divisible by 3. The channels run in different
    // directions, and the half alpha shows whether alpha passes through unchanged.
    for (int c = 0; c < 256; c += 3)
        for (const auto amount : { 0.1f, 0.2f, 0.3f, 0.4f, 3.0f })
        {
            const juce::Colour colour ((juce::uint8) c, (juce::uint8) (255 - c), (juce::uint8) (c / 2), (juce::uint8) 0x80);
            EXPECT_EQ (ColourMath::brightened (colour, amount).getARGB(), colour.brighter (amount).getARGB());
            EXPECT_EQ (ColourMath::darkened (colour, amount).getARGB(), colour.darker (amount).getARGB());
        }
}

TEST (ColourMath, KnownValues)
{
    // Brightening divides the distance to 255 by 1 + amount. For light grey, 211, that is 255 - 44
    // / 1.2 = 218.3, cut to 218 or 0xda.
    EXPECT_EQ (ColourMath::brightened (juce::Colours::lightgrey, 0.2f).getARGB(), 0xffdadadau);
    EXPECT_EQ (ColourMath::brightened (juce::Colour (0xff292e33), 0.2f).getARGB(), 0xff4c5055u);
    // Darkening divides the channel itself: 0x1d is 29, and 29 / 1.1 = 26.4 is cut to 26 or 0x1a.
    EXPECT_EQ (ColourMath::darkened (juce::Colour (0xff1d2024), 0.1f).getARGB(), 0xff1a1d20u);
    EXPECT_EQ (ColourMath::withAlphaByte (juce::Colour (0xff8897a6), 0x80).getARGB(), 0x808897a6u);
    EXPECT_EQ (ColourMath::withAlphaScaled (juce::Colour (0xff717d8a), 0.4f).getAlpha(), 102);
    // A factor above 1 stops at full alpha and does not wrap around.
    EXPECT_EQ (ColourMath::withAlphaScaled (juce::Colour (0xff717d8a), 2.0f).getAlpha(), 255);
}

// The cog outline: 256 straight segments between the root and the outer radius, with 8 lobes,
// and a hole as its own closed sub-path.
TEST (CogPath, OutlineLiesBetweenRootAndOuterRadiusWithAHole)
{
    const juce::Rectangle<float> area (10.0f, 20.0f, 100.0f, 80.0f);
    const auto path = CogWheelLAF::createCogPath (area, 8, 0.2f, 0.34f);
    const auto c = area.getCentre();
    // The outer radius is half the shorter side, 80 / 2 = 40. The root lies 0.2 of that further
    // in, at 32, and the hole's radius is 0.34 of it, 13.6.
    const auto outer = 40.0f, root = 32.0f, hole = 0.34f * 40.0f;

    int subPaths = 0, lines = 0, peaks = 0;
    float minOutline = 1.0e9f, maxOutline = 0.0f;
    std::vector<float> holeRadii;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // The first sub-path is the toothed outline and the second the hole, so this counter also
        // tells the code below where a point belongs.
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            ++subPaths;
        if (it.elementType == juce::Path::Iterator::lineTo)
            ++lines;
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
        {
            const auto r = c.getDistanceFrom ({ it.x1, it.y1 });
            if (subPaths == 1)
            {
                minOutline = juce::jmin (minOutline, r), maxOutline = juce::jmax (maxOutline, r);
                // A crest counts only if a point of the outline falls right on it. With 256
                // segments and 8 lobes there are 32 segments to a lobe, so one point each can do
                // so.
                peaks += std::abs (r - outer) < 1.0e-3f ? 1 : 0;
            }
            else
            {
                holeRadii.push_back (r);
            }
        }
        // Only the end point of a curve is sure to lie on the circle; its two control points lie
        // off it, so they are not measured.
        if (it.elementType == juce::Path::Iterator::cubicTo)
            holeRadii.push_back (c.getDistanceFrom ({ it.x3, it.y3 }));
    }
    EXPECT_EQ (subPaths, 2);
    // At least 256, because straight lines in the hole's sub-path would be counted here as well.
    EXPECT_GE (lines, 256);
    EXPECT_NEAR (maxOutline, outer, 1.0e-3f);
    EXPECT_NEAR (minOutline, root, 1.0e-3f);
    EXPECT_EQ (peaks, 8) << "one outer point per lobe";
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE (holeRadii.empty());
    for (const auto r : holeRadii)
        EXPECT_NEAR (r, hole, 1.0e-3f);
}

// An empty area gives radius 0, so the points must fall on the centre. A division by the size
// would show here as NaN, which fails the comparisons.
TEST (CogPath, ZeroSizedAreaCollapsesToItsCentre)
{
    const auto path = CogWheelLAF::createCogPath ({ 5.0f, 7.0f, 0.0f, 0.0f }, 8, 0.2f, 0.34f);
    juce::Path::Iterator it (path);
    while (it.next())
        if (it.elementType == juce::Path::Iterator::lineTo || it.elementType == juce::Path::Iterator::startNewSubPath)
        {
            EXPECT_FLOAT_EQ (it.x1, 5.0f);
            EXPECT_FLOAT_EQ (it.y1, 7.0f);
        }
}

TEST (CogWheel, StripAndTextAreaFollowTheWindowScale)
{
    // At scale 2 the cog sits in a 56-wide strip at the right; the text stays in the first 144.
    CogWheelLAF look;
    // The text is made far longer than its area, so it would run into the cog if the look did not
    // confine it.
    Control control (true, "SETTINGS SETTINGS SETTINGS");
    const auto image = control.render (look, { 0, 0, 200, 28 }, false, true);
    // The button is 400 pixels wide. The halves are searched separately, text in the first 300
    // columns and the cog in the last 100, and the ranges are in image columns.
    const auto text = LookRender::inkColumns (image, { 0, 0, 300, 56 }, 0x40);
    const auto cog = LookRender::inkColumns (image, { 300, 0, 100, 56 }, 0x40);
    EXPECT_LE (text.getEnd(), 144);
    EXPECT_GE (cog.getStart(), 400 - 56);
    // The cog's middle should be that of its strip: 400 - 56 / 2 = 372.
    EXPECT_NEAR ((cog.getStart() + cog.getEnd()) / 2.0, 400 - 28, 2.0);
}

// What the large key carries: a label style of 1 with no label falls back to the power symbol,
// and style 2 shows the same label in both states.
TEST (ButtonLabels, KeyContentFollowsItsLabelStyle)
{
    const auto render = [] (int style, const juce::String& onText, bool on) {
        MainButtonLAF look;
        look.labelStyle = (juce::int8) style;
        look.onText = onText;
        Control control (false);
        return control.render (look, key, on, true);
    };
    // Compares over the size of the first image; the images passed here share one size because
    // they are drawn with the same key bounds.
    const auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE (same (render (1, "", false), render (0, "PLAY", false)));
    // Guards the check above: if a label made no difference to the picture, equal images would
    // prove nothing about the fallback.
    EXPECT_FALSE (same (render (1, "PLAY", false), render (0, "PLAY", false)));

    // Style 2: the label's extent is the same on and off; only its colour follows the state.
    const auto labelExtent = [] (const juce::Image& image, juce::Colour colour) {
        // Inside the face, clear of the rim, which glows in the label's colour while off.
        const auto face = (keyLabel * scale).toNearestInt();
        // If no pixel matches, lo stays at the width and hi at 0, and Range turns the reversed
        // pair into an empty range.
        int lo = image.getWidth(), hi = 0;
        for (int y = face.getY(); y < face.getBottom(); ++y)
            for (int x = face.getX(); x < face.getRight(); ++x)
                if (LookRender::near (image.getPixelAt (x, y), colour))
                    lo = juce::jmin (lo, x), hi = juce::jmax (hi, x);
        return juce::Range<int> (lo, hi);
    };
    const auto onExtent = labelExtent (render (2, "PLAY", true), juce::Colour (0xffa7b3c4));
    const auto offExtent = labelExtent (render (2, "PLAY", false), juce::Colour (0xfff06b1f));
    // Makes sure the label was found, so the two comparisons below are not between failed
    // searches.
    EXPECT_FALSE (onExtent.isEmpty());
    EXPECT_NEAR (onExtent.getStart(), offExtent.getStart(), 1);
    EXPECT_NEAR (onExtent.getEnd(), offExtent.getEnd(), 1);
}
