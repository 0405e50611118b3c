/*
 * Draws combo boxes and their lists, other popup menus, a tab bar's background and scroll bar
 * thumbs, and tidies up the screen and keyboard focus when a menu closes. In the combo box look, a
 * menu's options lead to its target component, whose window scale is remembered and then used to
 * measure and draw rows, sub-menu rows included. The same target is kept as the opener, so it must
 * be learnt before the menu window is prepared. Preparing the window attaches two self-owning
 * listeners that act when it is hidden or deleted. The other looks use no window scale.
 */
#include "gui/laf/MenuLAF.h"

#include "gui/laf/FontHelpers.h"
#include "gui/laf/LafCommon.h"
#include "gui/laf/UiScale.h"

namespace
{
// The item's text box: m in from both sides of the row, then an indent on the left and a
// margin on the right, each taking at most what is left.
juce::Rectangle<int> itemTextArea (juce::Rectangle<int> r, int m, int indent, int margin)
{
    // For a row 198 wide with m 5, indent 15 and margin 3, the text gets 198 - 10 - 15 - 3 = 170.
    // In a very narrow row the width stops at 0 instead of going negative.
    juce::Rectangle<int> t (r.getX() + m, r.getY(), juce::jmax (0, r.getWidth() - 2 * m), r.getHeight());
    t.removeFromLeft (juce::jmin (indent, t.getWidth()));
    t.removeFromRight (juce::jmin (margin, t.getWidth()));
    return t;
}

// Lives as long as the menu window it watches.
class CoveredAreaRepainter final : private juce::ComponentListener
{
public:
    // The pointer is not kept here: the object stays registered with the menu and deletes itself
    // when the menu is deleted, so callers have nothing to free.
    static void watch (juce::Component& menu) { new CoveredAreaRepainter (menu); }

private:
    explicit CoveredAreaRepainter (juce::Component& menu) { menu.addComponentListener (this); }

    void componentVisibilityChanged (juce::Component& menu) override
    {
        if (! menu.isVisible())
            repaintCovered (menu);
    }

    void componentBeingDeleted (juce::Component& menu) override
    {
        // A chosen item closes the menu without hiding it first.
        if (menu.isVisible())
            repaintCovered (menu);
        // Unregistering comes before the delete, or the menu would be left with a pointer to a
        // dead listener. No member may be touched after the delete.
        menu.removeComponentListener (this);
        delete this;
    }

    static void repaintCovered (const juce::Component& menu)
    {
        // One pixel round it for the rounding between the windows' scales.
        const auto covered = menu.getScreenBounds().expanded (1);
        // `covered` is in screen coordinates, so it is converted to each window's own before the
        // repaint. The menu is passed over because it is the one going away.
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != nullptr && window != &menu && window->isShowing())
                window->repaint (window->getLocalArea (nullptr, covered));
    }
};

// Lives as long as the menu window it watches.
class FocusReturner final : private juce::ComponentListener
{
public:
    static void watch (juce::Component& menu, juce::Component* openedFrom) { new FocusReturner (menu, openedFrom); }

private:
    FocusReturner (juce::Component& menu, juce::Component* from) : openedFrom (from) { menu.addComponentListener (this); }

    // Both come while the menu's window is still on the screen.
    void componentVisibilityChanged (juce::Component& menu) override
    {
        if (! menu.isVisible())
            giveFocusBack (menu);
    }

    void componentBeingDeleted (juce::Component& menu) override
    {
        // Unlike the repainter, this needs no visibility test: giveFocusBack checks the menu's
        // native window itself. If hiding the menu has already moved the focus away, this second
        // call does nothing.
        giveFocusBack (menu);
        menu.removeComponentListener (this);
        delete this;
    }

    void giveFocusBack (juce::Component& menu) const
    {
        // A menu that never took the focus (one closed with a key, or by a click elsewhere)
        // leaves it where it is.
        auto* menuPeer = menu.getPeer();
        if (menuPeer == nullptr || ! menuPeer->isFocused() || openedFrom == nullptr || ! openedFrom->isShowing())
            return;
        // The focus goes to the native window that holds the control, not to the control itself.
        if (auto* peer = openedFrom->getPeer())
            peer->grabFocus();
    }

    // Turns null by itself if the control is deleted while the menu is open; giveFocusBack then
    // returns without doing anything.
    juce::Component::SafePointer<juce::Component> openedFrom;
};
} // namespace

void returnFocusOnceClosed (juce::Component& menuWindow, juce::Component* openedFrom)
{
    FocusReturner::watch (menuWindow, openedFrom);
}

void repaintWhatItCoversOnceClosed (juce::Component& menuWindow) { CoveredAreaRepainter::watch (menuWindow); }

GeneralComboBoxLAF::GeneralComboBoxLAF()
    : itemFont (juce::FontOptions (Utility::getInterFont().getTypefacePtr()).withPointHeight (12.0f))
{
}

GeneralComboBoxLAF::~GeneralComboBoxLAF() = default;

float GeneralComboBoxLAF::popupScale() const noexcept
{
    // targetScale is set only while drawPopupMenuItemWithOptions runs. A row drawn by a direct
    // call to drawPopupMenuItem takes the scale given for no component.
    return targetScale > 0.0f ? targetScale : Ui::scaleOf (nullptr);
}

float GeneralComboBoxLAF::menuScale (const juce::PopupMenu::Options& options) noexcept
{
    // JUCE opens a sub-menu without a target component. Every level of a list opened from one
    // of this look's combo boxes is drawn by this look, so the scale its root level was opened
    // with serves the sub-menus too; another window's scale would not (each window holds its
    // own looks).
    if (const auto* target = options.getTargetComponent())
        openedMenuScale = Ui::scaleOf (target);
    // Until a list has been opened from a target the stored scale is 0, which would shrink rows to
    // nothing, so the fallback is returned. It is not stored, and the next target still sets the
    // value.
    return openedMenuScale > 0.0f ? openedMenuScale : Ui::scaleOf (nullptr);
}

void GeneralComboBoxLAF::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       bool isHighlighted, const juce::PopupMenu::Item& item,
                                                       const juce::PopupMenu::Options& options)
{
    const auto previous = targetScale;
    // drawPopupMenuItem receives no options, so the scale reaches it through this field while the
    // base class call runs. Putting back the previous value instead of 0 keeps an outer call's
    // scale intact if calls nest.
    targetScale = menuScale (options);
    juce::LookAndFeel_V4::drawPopupMenuItemWithOptions (g, area, isHighlighted, item, options);
    targetScale = previous;
}

juce::Component* GeneralComboBoxLAF::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    // A sub-menu has no target; it opened from where its root level did.
    if (auto* target = options.getTargetComponent())
        menuOpener = target;
    // The base class still chooses the parent; the opener is only noted on the way.
    return juce::LookAndFeel_V4::getParentComponentForMenuOptions (options);
}

void GeneralComboBoxLAF::preparePopupMenuWindow (juce::Component& menuWindow)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (menuWindow);
    repaintWhatItCoversOnceClosed (menuWindow);
    // JUCE asks for the parent component before it prepares the window, so menuOpener is already
    // up to date here. If the opener has been deleted meanwhile, null is passed and the focus is
    // left alone.
    returnFocusOnceClosed (menuWindow, menuOpener.getComponent());
}

void GeneralComboBoxLAF::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                                               int standardMenuItemHeight, int& idealWidth,
                                                               int& idealHeight, const juce::PopupMenu::Options& options)
{
    // The base class measures without the window's scale, and both results are scaled afterwards:
    // 100 by 20 becomes 150 by 30 at scale 1.5. The scale has to come from menuScale, as it does
    // for drawing, or the text would not match its row.
    juce::LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    const auto s = menuScale (options);
    idealWidth = juce::roundToInt ((float) idealWidth * s);
    idealHeight = juce::roundToInt ((float) idealHeight * s);
}

float GeneralComboBoxLAF::tickTop (juce::Rectangle<int> row, float s) const
{
    // The dot is 5 units across, so its top lies 2.5 units above the middle. A row at y 1 with
    // height 22 at scale 1 gives 9.5, and the dot spans 9.5 to 14.5 around the centre at 12.
    return (float) row.getY() + (float) row.getHeight() * 0.5f - 2.5f * s;
}

void GeneralComboBoxLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool isActive,
                                            bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    const auto s = popupScale();
    g.setColour (backgroundColour);
    g.fillRect (area);

    // The highlight is inset so that a rim of plain background stays round it. The cast drops
    // fractions: the rim is 1 pixel at scale 1.5, and there is none below scale 1.
    const auto r = area.reduced ((int) s);
    if (isActive)
    {
        g.setColour (isHighlighted ? backgroundColour.withLightness (0.2f) : backgroundColour);
        g.fillRect (r);
    }

    // A highlighted row that is inactive gets the bright text too, but not the highlight fill,
    // which needs isActive.
    const auto colour = (isActive || isHighlighted) ? ColourMath::brightened (textColour, 0.2f)
                                                    : ColourMath::withAlphaScaled (textColour, 0.4f);
    // One twentieth of the row's width, at most 5: a row 60 wide gets 3, and from 100 upwards it
    // stays at 5. This inset does not follow the scale.
    const auto m = juce::jmin (area.getWidth() / 20, 5);
    // itemFont is shared by the boxes and lists this look draws, possibly at different scales, so
    // its height is set again before each use.
    FontHelpers::setPointHeight (itemFont, 12.0f * s);
    g.setFont (itemFont);
    g.setColour (colour);

    if (isTicked)
    {
        const auto d = juce::jmax (5.0f * s, 0.0f);
        g.fillEllipse ((float) (r.getX() + m) + 2.0f * s, tickTop (r, s), d, d);
    }

    // The indent is taken whether or not the row is ticked, so texts line up. The dot ends 7 units
    // after m and the text starts at 15.
    g.drawFittedText (text, itemTextArea (r, m, juce::roundToInt (15.0f * s), (int) (3.0f * s)),
                      juce::Justification::centredLeft, 1, 0.0f);
}

void GeneralComboBoxLAF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int buttonY, int,
                                       int buttonH, juce::ComboBox& box)
{
    const auto s = Ui::scaleOf (box);
    FontHelpers::setPointHeight (itemFont, 12.0f * s);

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f * s);

    const auto w = (float) width;
    const auto cy = (float) (buttonY + buttonH / 2);
    juce::Path wedge;
    // Two points on the button's middle line and a tip below it make a wedge pointing down. With
    // width 100, buttonY 0, buttonH 30 and scale 1 they are (90, 15), (82, 15) and (86, 20). The
    // tip's depth follows the button's height, not the scale.
    wedge.addTriangle (w - 10.0f * s, cy, w - 18.0f * s, cy, w - 14.0f * s,
                       (float) ((double) buttonY + (double) buttonH / 1.5));
    g.setColour (box.isEnabled() ? textColour : textColour.withAlpha ((juce::uint8) 0x33));
    g.fillPath (wedge);
}

void GeneralComboBoxLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto s = Ui::scaleOf (box);
    FontHelpers::setPointHeight (itemFont, 12.0f * s);
    // A box 120 by 30 at scale 1 gives the label x 10, y 1, width 90 and height 28. It ends 20
    // units from the right edge, clear of the wedge, which begins at 18.
    label.setBounds ((int) (10.0f * s), (int) s, (int) ((float) box.getWidth() - 30.0f * s),
                     (int) ((float) box.getHeight() - 2.0f * s));
    // The label draws its own text, so it is handed the colour and font here; a later change to
    // textColour reaches it when the text is next positioned.
    label.setColour (juce::Label::textColourId, textColour);
    label.setFont (itemFont);
}

PopupMenuLAF::PopupMenuLAF()
    : font (juce::FontOptions (Utility::getInterBoldFont().getTypefacePtr()).withPointHeight (12.0f))
{
}

PopupMenuLAF::~PopupMenuLAF() = default;

// Only fields change and no repaint is requested, so the new colours show when rows are next
// drawn. The highlight fill is derived from itemColour and follows it.
void PopupMenuLAF::installDarkColours() noexcept
{
    darkUI = true;
    itemColour = juce::Colour (0xff1f2229);
    textColour = juce::Colour (0xff929aa5);
}

void PopupMenuLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool isActive,
                                      bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                      const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    g.setColour (itemColour);
    g.fillRect (area);

    const auto r = area.reduced (1);
    auto colour = textColour;
    if (isActive)
    {
        g.setColour (isHighlighted ? ColourMath::brightened (itemColour, 0.3f) : itemColour);
        g.fillRect (r);
        colour = ColourMath::brightened (textColour, 0.3f);
    }
    else
    {
        colour = ColourMath::withAlphaScaled (textColour, 0.4f);
    }
    // Tested last so that it overrides both earlier choices: an inactive row under the pointer
    // also gets the light text, while its background stays plain.
    if (isHighlighted)
        colour = ColourMath::brightened (juce::Colours::lightgrey, 0.2f);

    const auto m = juce::jmin (area.getWidth() / 20, 5);
    g.setFont (font);
    g.setColour (colour);
    if (isTicked)
        g.fillEllipse ((float) (r.getX() + m), (float) r.getY() + (float) r.getHeight() * 0.5f - 2.5f, 5.0f, 5.0f);

    // The same layout as the combo box list at scale 1, with the sizes left in plain pixels.
    g.drawFittedText (text, itemTextArea (r, m, 15, 3), juce::Justification::centredLeft, 1, 0.0f);
}

TabbedBarLAF::~TabbedBarLAF() = default;

void TabbedBarLAF::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics& g, int w, int h)
{
    // Filling with a fully transparent colour leaves the pixels as they were; what matters is that
    // this override replaces the base class's own painting.
    g.setColour (juce::Colours::transparentBlack);
    g.fillRect (0, 0, w, h);
}

ViewPortLAF::~ViewPortLAF() = default;

void ViewPortLAF::installDarkColours() noexcept
{
    darkUI = true;
    outerTopColour = juce::Colour (0xff5c5c5c);
    outerBottomColour = juce::Colour (0xff1f2225);
    coreColour = juce::Colour (0xff232628);
    innerTopColour = juce::Colour (0xff58606e);
    innerBottomColour = juce::Colour (0xff3c424c);
}

void ViewPortLAF::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                 bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    // The start position and size run along the bar, so they become y and height for a vertical
    // bar, x and width for a horizontal one.
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);
    const auto tx = thumb.getX(), ty = thumb.getY(), tw = thumb.getWidth(), th = thumb.getHeight();
    const auto gx = (float) (tx + tw / 2);
    // Colours run from the thumb's top to its bottom in both orientations. The inner rectangle
    // uses the same span as the outer one, not its own inset edges.
    const auto gradient = [&] (juce::Colour top, juce::Colour bottom)
    { return juce::ColourGradient (top, gx, (float) ty, bottom, gx, (float) (ty + th), false); };

    // The thumb is drawn 7 narrower than the bar, against its left (or top) edge.
    g.setGradientFill (gradient (outerTopColour, outerBottomColour));
    g.fillRoundedRectangle ((float) tx, (float) ty, (float) (juce::jmax (tw, 7) - 7), (float) th, 4.0f);

    g.setGradientFill (gradient (innerTopColour, innerBottomColour));
    // Each layer is inset by one more pixel, leaving a one-pixel rim of the layer beneath. For a
    // thumb 16 by 40 the three are 9 by 40, 7 by 38 and 5 by 36. The limits keep a tiny thumb's
    // sizes from going negative.
    g.fillRoundedRectangle ((float) (tx + 1), (float) (ty + 1), (float) (juce::jmax (tw - 2, 7) - 7),
                            (float) juce::jmax (th - 2, 0), 4.0f);

    // The core has to come last, because it covers the middle of both gradients.
    g.setColour (coreColour);
    g.fillRoundedRectangle ((float) (tx + 2), (float) (ty + 2), (float) (juce::jmax (tw - 4, 7) - 7),
                            (float) juce::jmax (th - 4, 0), 3.0f);
}
