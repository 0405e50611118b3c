#pragma once

#include "gui/laf/CustomTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Flat dark combo boxes with a small wedge, and the matching list they open. Sizes follow the
// scale of the window the combo box sits in.
class GeneralComboBoxLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    GeneralComboBoxLAF();
    ~GeneralComboBoxLAF() override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The list opened from a combo box learns its window's scale from the combo box, and its
    // rows grow with it, as the whole list did when one desktop-wide scale drove everything.
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                               int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options&) override;

    // What the list covered is painted again as soon as it closes (see repaintWhatItCoversOnceClosed),
    // and the keyboard focus goes back to the window it opened from (see returnFocusOnceClosed).
    void preparePopupMenuWindow (juce::Component& menuWindow) override;
    // Learns which control opened the list; the list still opens as a window of its own.
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    juce::Colour backgroundColour { 0xff1d2024 };
    juce::Colour textColour { 0xff717d8a };
    juce::Font itemFont;

protected:
    // The top of the ticked row's dot, for a row whose inner area (inside its one-unit rim) is
    // `row`: centred on it here.
    virtual float tickTop (juce::Rectangle<int> row, float scale) const;

private:
    float popupScale() const noexcept;
    float menuScale (const juce::PopupMenu::Options&) noexcept;

    float targetScale = 0.0f; // the scale of the combo box whose list is being drawn; 0 outside
    float openedMenuScale = 0.0f; // the scale of the combo box that last opened a list; 0 before
    juce::Component::SafePointer<juce::Component> menuOpener; // the combo box that last opened a list
};

// A popup menu is a window of its own. When it closes, the display server tells the windows
// under it to paint what it covered, but on X11 that notice can sit unread: the framework reads
// it into its queue while it waits for the menu's window to be destroyed, and then reads the
// queue only when the connection next has something to say, which is often the pointer's next
// move. Until then the menu's picture stays on the window. So every window of ours under the
// menu asks for that area itself the moment the menu is hidden or goes.
void repaintWhatItCoversOnceClosed (juce::Component& menuWindow);

// The framework's X11 windows take the keyboard focus at every press of a button on them, a popup
// menu's window too, though it wants no keys. A menu closed by a click on one of its entries
// therefore holds the focus when its window goes, and X hands the focus of a window that goes to
// its parent: the root window. The window manager then gives it to a window of its own choosing,
// inside a host usually the host's main window: the plug-in window's title bar turns inactive and
// the user's next Alt+F4 closes the host's window. So a menu that holds the focus as it closes
// gives it back to the window of `openedFrom` (if that is still on the screen) while its own
// window is still there.
void returnFocusOnceClosed (juce::Component& menuWindow, juce::Component* openedFrom);

// Popup items at fixed sizes with colours of their own; the main window keeps them current.
class PopupMenuLAF : public juce::LookAndFeel_V4
{
private:
    // Held first: the members below are made from them.
    TypefaceHolder typefaces;

public:
    PopupMenuLAF();
    ~PopupMenuLAF() override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    // The dark colours the main window writes when it switches to its dark look.
    void installDarkColours() noexcept;

    bool darkUI = true; // not read by the drawing
    juce::Colour itemColour { 0xff2a303c };
    juce::Colour textColour { 0xff8f9bac };
    juce::Font font;
};

// Keeps the area behind a tab bar's front tab see-through.
class TabbedBarLAF : public juce::LookAndFeel_V4
{
public:
    ~TabbedBarLAF() override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;
};

// A scroll bar thumb of three nested rounded rectangles.
class ViewPortLAF : public juce::LookAndFeel_V4
{
public:
    ~ViewPortLAF() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    // The dark colours the main window writes when it switches to its dark look.
    void installDarkColours() noexcept;

    bool darkUI = true; // not read by the drawing
    juce::Colour outerTopColour { 0xfff2f8ff };
    juce::Colour outerBottomColour { 0xff949eac };
    juce::Colour coreColour { 0xff555d6a };
    juce::Colour innerTopColour { 0xffe5ebf4 };
    juce::Colour innerBottomColour { 0xffced6e0 };
};
