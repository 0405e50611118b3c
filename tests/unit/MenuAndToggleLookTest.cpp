/*
 * Draws the menu, scroll bar, alert box and reverse toggle looks into transparent images and
 * checks pixels, ink columns and opacity against positions and colours worked out by hand. Where
 * scale matters, a LookRender::Window supplies it, and the component is put into that window
 * before the look draws. PopupFixture and ReverseFixture bundle window, component and look. Each
 * drawing yields a new image while the look keeps its state between drawings, which the sweep and
 * button highlight tests depend on. ReverseFixture also replaces the clock, so a sweep is tested
 * at chosen times without waiting.
 */
#include "LookRender.h"
#include "gui/laf/ButtonLAF.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/PresetManagerComboBoxLAF.h"

#include <gtest/gtest.h>

namespace
{
// First and last column in `rows` whose pixel differs from `background`.
juce::Range<int> inkAgainst (const juce::Image& image, juce::Rectangle<int> rows, juce::Colour background)
{
    // Both stay -1 when nothing differs, so a missing drawing gives { -1, -1 } and fails a lower
    // bound such as getStart() >= 25.
    int lo = -1, hi = -1;
    for (int x = rows.getX(); x < rows.getRight(); ++x)
        for (int y = rows.getY(); y < rows.getBottom(); ++y)
            if (! LookRender::near (image.getPixelAt (x, y), background, 6))
            {
                // Columns are visited left to right, so the first hit fixes lo and the last one
                // leaves hi; one differing pixel is enough for a column.
                lo = lo < 0 ? x : lo;
                hi = x;
                break;
            }
    // The end is the last differing column itself, not the one after it as juce::Range usually has
    // it: ink in columns 8 to 14 returns { 8, 14 }.
    return { lo, hi };
}

// Draws single rows with the general list's look for a combo box in a window of scale 1.25.
struct PopupFixture
{
    PopupFixture()
    {
        window.root.addAndMakeVisible (box);
        box.setBounds (0, 0, 125, 30);
    }

    juce::Image drawItem (int width, bool active, bool highlighted, bool ticked, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, width, 24, true);
        juce::Graphics g (image);
        juce::PopupMenu::Item item (text);
        item.isEnabled = active;
        item.isTicked = ticked;
        // The box goes along as the target component because the row's scale comes from the window
        // that holds it.
        look.drawPopupMenuItemWithOptions (g, { 0, 0, width, 24 }, highlighted, item,
                                           juce::PopupMenu::Options().withTargetComponent (&box));
        return image;
    }

    // Declared before the box, so the box is destroyed first and leaves a root component that
    // still exists.
    LookRender::Window window { 1.25f };
    juce::ComboBox box;
    GeneralComboBoxLAF look;
};
} // namespace

// At a window scale of 1.25 a row is inset by 1 (the truncated scale), its text indented by
// 19 (18.75 rounded) after the side margin m, and kept 3 (3.75 truncated) from the right.
TEST (PopupMetrics, ComboListRowsAtScaleOneAndAQuarter)
{
    PopupFixture f;
    const auto bg = f.look.backgroundColour;

    // Without text the highlight is the only thing that can change a pixel. In a row of 100 x 24
    // inset by 1 it covers columns 1 to 98 and rows 1 to 22, hence the four corners checked here.
    const auto highlighted = f.drawItem (100, true, true, false, "");
    EXPECT_EQ (highlighted.getPixelAt (0, 0).getARGB(), bg.getARGB());
    EXPECT_EQ (highlighted.getPixelAt (1, 1).getARGB(), bg.withLightness (0.2f).getARGB());
    EXPECT_EQ (highlighted.getPixelAt (98, 22).getARGB(), bg.withLightness (0.2f).getARGB());
    EXPECT_EQ (highlighted.getPixelAt (99, 23).getARGB(), bg.getARGB());

    // The margins m fit a twentieth of the width, at most 5: 60 / 20 = 3, 100 / 20 = 5, and 240 /
    // 20 = 12 is cut to 5.
    for (const auto& [width, m] : { std::pair { 100, 5 }, { 60, 3 }, { 240, 5 } })
    {
        const auto text = inkAgainst (f.drawItem (width, true, false, false, "Size"), { 0, 2, width, 20 }, bg);
        // For width 100 the text begins at 1 + 5 + 19 = 25. The two columns of slack below allow
        // for the space a glyph leaves at its left.
        EXPECT_GE (text.getStart(), 1 + m + 19) << width;
        EXPECT_LE (text.getStart(), 1 + m + 19 + 2) << width;
    }

    // A text too long for the row is squeezed to end at the right margin.
    const auto squeezed = inkAgainst (f.drawItem (100, true, false, false, "A very long size name that cannot fit"),
                                      { 0, 2, 100, 20 }, bg);
    EXPECT_LE (squeezed.getEnd(), 100 - 1 - 5 - 3);
    EXPECT_GE (squeezed.getEnd(), 100 - 1 - 5 - 3 - 5); // less the last glyph's side bearing

    // The tick dot: 6.25 wide, 2.5 right of the margin.
    const auto tick = inkAgainst (f.drawItem (100, true, false, true, ""), { 0, 2, 30, 20 }, bg);
    // The dot spans 1 + 5 + 2.5 = 8.5 to 8.5 + 6.25 = 14.75, so its ink runs from column 8 to
    // column 14; the faint last column may miss the tolerance.
    EXPECT_EQ (tick.getStart(), 8);
    EXPECT_NEAR (tick.getEnd(), 14, 1);

    // Rows grow with the scale, as the whole list did when one desktop scale drove it.
    juce::LookAndFeel_V4 plain;
    int w = 0, h = 0, baseW = 0, baseH = 0;
    // The stock look gives the unscaled height to compare with; -1 means no standard height, so it
    // follows from the font.
    plain.getIdealPopupMenuItemSize ("Size: 100%", false, -1, baseW, baseH);
    f.look.getIdealPopupMenuItemSizeWithOptions ("Size: 100%", false, -1, w, h, juce::PopupMenu::Options().withTargetComponent (&f.box));
    EXPECT_EQ (h, juce::roundToInt ((float) baseH * 1.25f));
}

// JUCE opens a sub-menu without a target component. Its rows take the scale of the combo box
// that opened the list, not that of the window opened last.
TEST (PopupMetrics, SubMenuRowsTakeTheScaleOfTheBoxThatOpenedTheList)
{
    // Scale 2 here and 1 in the later window, so a row that took the newest window's scale would
    // come out at half the height.
    LookRender::Window large (2.0f);
    juce::ComboBox box;
    large.root.addAndMakeVisible (box);
    PresetManagerComboBoxLAF look;

    int w = 0, rootRow = 0, subRow = 0;
    // This call has to come first: it is the one with a target, from which the look learns the
    // scale it applies to the sub-menu.
    look.getIdealPopupMenuItemSizeWithOptions ("Factory", false, -1, w, rootRow,
                                               juce::PopupMenu::Options().withTargetComponent (&box));
    LookRender::Window small (1.0f); // another instance's window, opened meanwhile
    look.getIdealPopupMenuItemSizeWithOptions ("A preset", false, -1, w, subRow, juce::PopupMenu::Options());
    EXPECT_EQ (subRow, rootRow);

    juce::LookAndFeel_V4 plain;
    int baseW = 0, baseH = 0;
    plain.getIdealPopupMenuItemSize ("A preset", false, -1, baseW, baseH);
    // Equal heights alone would also pass if both rows ignored the scale, so the value itself is
    // checked too.
    EXPECT_EQ (subRow, juce::roundToInt ((float) baseH * 2.0f));
}

// The ticked row's dot: centred on the row in the general list; in the preset list 10 units
// below the row's inner top, whatever the row's height.
TEST (PopupMetrics, TickDotHeightByList)
{
    GeneralComboBoxLAF general;
    PresetManagerComboBoxLAF preset;
    struct Case
    {
        const char* list;
        // A base pointer serves both lists, as PresetManagerComboBoxLAF derives from
        // GeneralComboBoxLAF; the virtual call picks the list's own dot position.
        GeneralComboBoxLAF* look;
        float scale;
        int rowHeight;
        float dotTop;
    };
    // A 40 high row has an inner height of 38 starting at 1, so its centre is 20 and a dot 5 high
    // starts at 17.5. The preset dot starts at 1 + 10 = 11 in both row heights, and at 22 when the
    // scale is 2.
    const Case cases[] { { "general", &general, 1.0f, 40, 1.0f + 19.0f - 2.5f },
                         { "general", &general, 1.0f, 24, 1.0f + 11.0f - 2.5f },
                         { "preset", &preset, 1.0f, 40, 1.0f + 10.0f },
                         { "preset", &preset, 1.0f, 24, 1.0f + 10.0f },
                         { "preset", &preset, 2.0f, 80, 2.0f + 20.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.list) + " at " + juce::String (c.scale) + ", row " + juce::String (c.rowHeight));
        LookRender::Window window (c.scale);
        juce::ComboBox box;
        window.root.addAndMakeVisible (box);
        juce::Image image (juce::Image::ARGB, 120, c.rowHeight, true);
        {
            // The Graphics object ends with this scope, so drawing is finished before the pixels
            // are read.
            juce::Graphics g (image);
            juce::PopupMenu::Item item;
            item.isTicked = true;
            c.look->drawPopupMenuItemWithOptions (g, { 0, 0, 120, c.rowHeight }, false, item,
                                                  juce::PopupMenu::Options().withTargetComponent (&box));
        }
        // The first row the dot covers more than half of.
        int top = -1;
        // The break below leaves just the current row; the test of top in this condition ends the
        // search.
        for (int y = 0; y < c.rowHeight && top < 0; ++y)
            for (int x = 0; x < 30; ++x)
                if (! LookRender::near (image.getPixelAt (x, y), c.look->backgroundColour, 60))
                {
                    top = y;
                    break;
                }
        EXPECT_NEAR ((float) top, c.dotTop, 1.0f);
    }
}

TEST (PopupMetrics, ComboListTextColoursByState)
{
    PopupFixture f;
    // The text colours may be translucent, so the expected pixels of unavailable rows are these
    // colours laid over the list's background.
    const auto lit = ColourMath::brightened (f.look.textColour, 0.2f);
    const auto faded = ColourMath::withAlphaScaled (f.look.textColour, 0.4f);
    const auto region = juce::Rectangle<int> (25, 2, 60, 20);
    EXPECT_TRUE (LookRender::contains (f.drawItem (100, true, false, false, "Size"), region, lit));
    // An unavailable row under the pointer gets the lit text but no highlight behind it; the fade
    // applies when the pointer is elsewhere.
    EXPECT_TRUE (LookRender::contains (f.drawItem (100, false, true, false, "Size"), region, f.look.backgroundColour.overlaidWith (lit)));
    EXPECT_TRUE (LookRender::contains (f.drawItem (100, false, false, false, "Size"), region,
                                       f.look.backgroundColour.overlaidWith (faded)));
}

TEST (PopupMetrics, FixedMenuShowsAnUnavailableRowUnderThePointerInLightGrey)
{
    PopupMenuLAF look;
    juce::Image image (juce::Image::ARGB, 120, 24, true);
    {
        juce::Graphics g (image);
        // The flags say: not a separator, not active, highlighted, not ticked, no sub-menu.
        look.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, false, true, false, false, "SIZE", {}, nullptr, nullptr);
    }
    // Ties the literal to the brightening formula, so a change in the formula shows here rather
    // than as a missing text colour below.
    EXPECT_EQ (juce::Colour (0xffdadada).getARGB(), ColourMath::brightened (juce::Colours::lightgrey, 0.2f).getARGB());
    EXPECT_TRUE (LookRender::contains (image, { 20, 2, 80, 20 }, juce::Colour (0xffdadada)));
    EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), look.itemColour.getARGB()) << "an unavailable row is not lit";
}

TEST (ScrollThumb, NarrowVerticalBarDrawsNoOuterShape)
{
    ViewPortLAF look;
    juce::ScrollBar bar (true);
    juce::Image image (juce::Image::ARGB, 40, 100, true);
    {
        juce::Graphics g (image);
        // At a width of 7 the shape would be 7 - 7 = 0 wide. The image is wider than the bar, so
        // paint spilling past it would be found too.
        look.drawScrollbar (g, bar, 0, 0, 7, 100, true, 10, 50, false, false);
    }
    EXPECT_EQ (LookRender::maxAlpha (image, image.getBounds()), 0);

    juce::Image wide (juce::Image::ARGB, 40, 100, true);
    {
        juce::Graphics g (wide);
        look.drawScrollbar (g, bar, 0, 0, 20, 100, true, 10, 50, false, false);
    }
    // 7 narrower than the bar, against its left edge.
    EXPECT_EQ (LookRender::inkColumns (wide, wide.getBounds(), 0x80), juce::Range<int> (0, 13));
}

// The confirmation box draws in fixed pixels: at a window scale of 2 its fonts keep their point
// heights and the text sits in the text area moved in by 30 and 10.
TEST (AlertLayout, BoxAndTextAreaAtScaleTwo)
{
    LookRender::Window window (2.0f);
    AlertWindowLAF look;
    EXPECT_FLOAT_EQ (look.getAlertWindowTitleFont().getHeight(), Utility::getInterBoldFont().withPointHeight (16.0f).getHeight());
    EXPECT_FLOAT_EQ (look.getAlertWindowMessageFont().getHeight(), Utility::getInterBoldFont().withPointHeight (12.0f).getHeight());

    juce::AttributedString text;
    text.append ("Confirm Reset\nAre you sure you want to reset all Reverb\nparameters to their default values?",
                 look.getAlertWindowMessageFont(), juce::Colours::white);
    juce::TextLayout layout;
    // Moved in by 30 and 10, the text starts at x = 40 and y = 20 and has 360 - 2 * 30 = 300 to
    // fill, the width given to the layout.
    const juce::Rectangle<int> textArea (10, 10, 360, 90);
    layout.createLayout (text, 300.0f);

    juce::Image image (juce::Image::ARGB, 380, 150, true);
    {
        juce::Graphics g (image);
        look.drawAlertBoxIn (g, 380, 150, textArea, layout);
    }
    const juce::Colour body (0xff242936);
    // Row 130 lies below the text area, which ends at 100, so the plain body shows there.
    EXPECT_EQ (image.getPixelAt (190, 130).getARGB(), body.getARGB());
    // Halfway down the left edge, clear of the corners, the outline is translucent white over the
    // body.
    EXPECT_TRUE (LookRender::near (image.getPixelAt (1, 75), body.overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 0x99)), 3));

    // Starts 4 inside each edge so that the outline does not count as ink.
    const auto ink = inkAgainst (image, { 4, 4, 372, 142 }, body);
    EXPECT_GE (ink.getStart(), textArea.getX() + 30);
    EXPECT_LE (ink.getEnd(), textArea.getRight() - 30);
    for (int y = 4; y < 20; ++y)
        EXPECT_TRUE (LookRender::near (image.getPixelAt (100, y), body, 6)) << "nothing above the moved text area, row " << y;
}

TEST (AlertLayout, MessageFontCarriesTheLastButtonHighlight)
{
    AlertWindowLAF look;
    juce::TextButton button ("Yes");
    button.setSize (80, 28);
    juce::Image image (juce::Image::ARGB, 80, 28, true);
    juce::Graphics g (image);
    // The look remembers the highlight of the button text it drew last and the message font
    // follows it, so the font is asked for right after each drawing.
    look.drawButtonText (g, button, true, false);
    EXPECT_TRUE (look.getAlertWindowMessageFont().isBold());
    look.drawButtonText (g, button, false, false);
    EXPECT_FALSE (look.getAlertWindowMessageFont().isBold());
}

namespace
{
// The reverse toggle of the half-time page at scale 2 (124 x 14 units) on a transparent image.
struct ReverseFixture
{
    ReverseFixture()
    {
        window.root.addAndMakeVisible (button);
        button.setBounds (0, 0, 248, 28);
        // The clock reads the fixture's own time through this, so the fixture must stay where it
        // was built.
        look.clock = [this] { return now; };
    }

    juce::Image draw (double t, bool on, bool enabled = true)
    {
        // The time is set before drawing because the look reads its clock while it draws.
        now = t;
        button.setToggleState (on, juce::dontSendNotification);
        button.setEnabled (enabled);
        return LookRender::draw (button, [this] (juce::Graphics& g) { look.drawToggleButton (g, button, false, false); });
    }

    // Centres of the marks, nearest the chevrons first.
    static juce::Point<int> mark (bool rightRow, int i) { return { rightRow ? 159 + 12 * i : 89 - 12 * i, 14 }; }

    LookRender::Window window { 2.0f };
    juce::ToggleButton button;
    ReverseButtonLAF look;
    double now = 0.0;
};

enum Mark { U, P, F }; // unlit, partly lit, fully lit

// Sorts a pixel by its opacity first: an unlit mark is half transparent, a fully lit one opaque in
// the chevron colour.
Mark classify (juce::Colour c, juce::Colour chevron)
{
    if (c.getAlpha() >= 254 && LookRender::near (c.withAlpha ((juce::uint8) 255), chevron, 3))
        return F;
    if (std::abs ((int) c.getAlpha() - 128) <= 2)
        return U;
    // This takes whatever is left, so it covers the whole fade between the two ends.
    return P;
}

struct SweepCase
{
    const char* name;
    bool on, animating;
    // Time since the drawing that started the sweep, not clock time.
    double secondsIn;
    Mark right[5], left[5];
};

// A sweep takes 2 seconds for five marks, 0.4 each. After 1.0 second 2.5 marks are through, giving
// F, F, P; after 1.9 it is 4.75; at 2.0 the count is back at zero. The toggle state picks the row
// that lights.
const SweepCase sweepCases[] {
    { "Start", false, true, 0.0, { U, U, U, U, U }, { U, U, U, U, U } },
    { "FirstMarkFadingIn", false, true, 0.2, { P, U, U, U, U }, { U, U, U, U, U } },
    { "OneSecondForward", false, true, 1.0, { F, F, P, U, U }, { U, U, U, U, U } },
    { "OneSecondBackward", true, true, 1.0, { U, U, U, U, U }, { F, F, P, U, U } },
    { "NearlyThrough", false, true, 1.9, { F, F, F, F, P }, { U, U, U, U, U } },
    { "NextCycleDark", false, true, 2.0, { U, U, U, U, U }, { U, U, U, U, U } },
    { "NotPlaying", false, false, 1.0, { U, U, U, U, U }, { U, U, U, U, U } },
};

class ReverseSweep : public testing::TestWithParam<SweepCase>
{
};
} // namespace

TEST_P (ReverseSweep, MarksLightInTheChevronsDirectionAgainstTheClock)
{
    const auto& c = GetParam();
    ReverseFixture f;
    f.look.animating = c.animating;
    f.draw (10.0, c.on); // the first drawing starts the sweep
    // The toggle state must be the same as in the first drawing, since a flip would restart the
    // sweep.
    const auto image = f.draw (10.0 + c.secondsIn, c.on);
    for (int i = 0; i < 5; ++i)
    {
        const auto r = ReverseFixture::mark (true, i), l = ReverseFixture::mark (false, i);
        EXPECT_EQ (classify (image.getPixelAt (r.x, r.y), f.look.chevronColour), c.right[i]) << "right mark " << i;
        EXPECT_EQ (classify (image.getPixelAt (l.x, l.y), f.look.chevronColour), c.left[i]) << "left mark " << i;
    }
}

// GoogleTest builds test names from these, so each must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P (Clock, ReverseSweep, testing::ValuesIn (sweepCases),
                          [] (const auto& i) { return std::string (i.param.name); });

TEST (ReverseToggle, FlippingRestartsTheSweepOnTheOtherSide)
{
    ReverseFixture f;
    f.look.animating = true;
    f.draw (10.0, false);
    f.draw (11.0, false);
    // Without a restart 1.5 seconds would have passed and three marks would be fully lit; with it
    // the count is at zero and both rows are dark.
    auto image = f.draw (11.5, true);
    for (int i = 0; i < 5; ++i)
    {
        const auto r = ReverseFixture::mark (true, i), l = ReverseFixture::mark (false, i);
        EXPECT_EQ (classify (image.getPixelAt (r.x, r.y), f.look.chevronColour), U);
        EXPECT_EQ (classify (image.getPixelAt (l.x, l.y), f.look.chevronColour), U);
    }
    // 0.2 seconds after the flip the first left mark is halfway through its 0.4.
    image = f.draw (11.7, true);
    const auto first = ReverseFixture::mark (false, 0);
    EXPECT_EQ (classify (image.getPixelAt (first.x, first.y), f.look.chevronColour), P);
}

TEST (ReverseToggle, DisabledMarksFadeButChevronsStayFull)
{
    ReverseFixture f;
    f.look.animating = true;
    f.draw (10.0, false, false);
    const auto image = f.draw (11.0, false, false);
    const auto unlit = ReverseFixture::mark (false, 0), lit = ReverseFixture::mark (true, 0);
    // An unlit mark's 128 times the disabled factor 0.4 is 51.
    EXPECT_EQ (image.getPixelAt (unlit.x, unlit.y).getAlpha(), 51);
    // Lit at 0.4 of full over the faded mark: 102 over 51.
    EXPECT_NEAR (image.getPixelAt (lit.x, lit.y).getAlpha(), 102 + 51 * (255 - 102) / 255, 2);
    // Columns 110 to 139 lie between the innermost marks at 89 and 159, so no mark takes part.
    EXPECT_EQ (LookRender::maxAlpha (image, { 110, 0, 30, 28 }), 255) << "chevrons and track";
}

TEST (ReverseToggle, MarksTooCloseToAnEdgeAreLeftOut)
{
    ReverseFixture f;
    f.button.setBounds (0, 0, 120, 28);
    const auto image = LookRender::draw (f.button, [&] (juce::Graphics& g) { f.look.drawToggleButton (g, f.button, false, false); });
    // Box 52 wide centred in 120: two marks per side fit (centres 9 and 21 from the box); the
    // third, 33 from it, would cross the edge.
    EXPECT_EQ (image.getPixelAt (34 - 33, 14).getAlpha(), 0);
    // The box spans 34 to 86, so this mark is centred at 13. Unlit marks have an opacity near 128,
    // well above the bound.
    EXPECT_GT (image.getPixelAt (34 - 21, 14).getAlpha(), 100);
    EXPECT_EQ (image.getPixelAt (86 + 33, 14).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (86 + 21, 14).getAlpha(), 100);
}

TEST (ReverseToggle, ZeroSizedToggleDrawsNothingAndStartsNoSweep)
{
    ReverseFixture f;
    f.button.setBounds (0, 0, 0, 28);
    // The button has no area of its own to draw on, so the look gets a separate image.
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    // A time other than zero, so that a recorded start would differ from the initial 0.
    f.now = 10.0;
    f.look.drawToggleButton (g, f.button, false, false);
    EXPECT_EQ (f.look.animationStart, 0.0);
    EXPECT_EQ (LookRender::maxAlpha (image, image.getBounds()), 0);
}
