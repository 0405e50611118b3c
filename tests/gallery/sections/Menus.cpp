/*
 * Shows menus, a tab bar and scroll bars in chosen states without anyone having to open or point
 * at them. The combo box, tab bar and scroll bar demos hold real controls on a card and attach a
 * look to them, which their destructors detach again. The list demo has no real menu: it calls the
 * look's row drawing itself with made-up items. Sizes are laid out to fill the entries at the end,
 * so a changed position usually means a changed entry.
 */
#include "gallery/Gallery.h"
#include "gallery/sections/ButtonStates.h"
#include "gui/laf/MenuLAF.h"
#include "gui/laf/PresetManagerComboBoxLAF.h"

namespace
{
const char* const sizeNames[] { "Size: 80%", "Size: 90%", "Size: 100%", "Size: 110%", "Size: 120%", "Size: 150%", "Size: 200%" };

// The window-size chooser at rest and disabled.
class ComboDemo : public GalleryStates::Card
{
public:
    explicit ComboDemo (bool darkCard) : Card (darkCard)
    {
        // Item IDs start at 1 because a combo box uses 0 for "nothing selected"; ID 3 is therefore
        // index 2, "Size: 100%". The 7 must match the length of sizeNames, or the loop would miss
        // names or read past the array.
        for (auto* box : { &enabledBox, &disabledBox })
        {
            for (int i = 0; i < 7; ++i)
                box->addItem (sizeNames[i], i + 1);
            box->setSelectedId (3, juce::dontSendNotification);
            box->setLookAndFeel (&look);
            addAndMakeVisible (*box);
        }
        disabledBox.setEnabled (false);
    }

    ~ComboDemo() override
    {
        // The boxes are declared after the look and so are destroyed before it. Detaching them
        // here keeps them from pointing at a dead look even if the members are reordered.
        enabledBox.setLookAndFeel (nullptr);
        disabledBox.setLookAndFeel (nullptr);
    }

    void resized() override
    {
        GalleryStates::place (enabledBox, { 8, 8, 100, 25 });
        // The right edge plus the margin gives the entry's width: 122 + 100 + 8 = 230. In height
        // it is 8 + 25 + 8 = 41.
        GalleryStates::place (disabledBox, { 122, 8, 100, 25 });
    }

private:
    GeneralComboBoxLAF look;
    juce::ComboBox enabledBox, disabledBox;
};

// An open list drawn row by row as the framework draws it: plain, ticked, under the pointer,
// unavailable, and unavailable under the pointer.
template <typename Look>
class PopupDemo : public juce::Component
{
public:
    PopupDemo (std::function<void (Look&)> configure, bool scaled) : scaledRows (scaled)
    {
        // Calling an empty std::function throws, and two of the entries pass nullptr, so the check
        // is needed. The look is set up here, before the first paint.
        if (configure)
            configure (look);
    }

    void paint (juce::Graphics& g) override
    {
        const auto s = scaledRows ? Ui::scaleOf (*this) : 1.0f;
        // The menu item has no component of its own, so the options name this one as the target
        // for a look that asks for it.
        const auto options = juce::PopupMenu::Options().withTargetComponent (this);
        const struct { const char* text; bool active, highlighted, ticked; } rows[] {
            { "Size: 90%", true, false, false },  { "Size: 100%", true, false, true },  { "Size: 120%", true, true, false },
            { "Size: 150%", false, false, false }, { "Size: 200%", false, true, false } };

        auto y = 0;
        // The height is rounded once and then added up, so rows meet without gaps. At scale 1 five
        // rows take 5 * 22 = 110, the entry's height; at 1.5 a row is 33 high. Unscaled lists keep
        // 22.
        const auto rowHeight = juce::roundToInt (22.0f * s);
        for (const auto& r : rows)
        {
            juce::PopupMenu::Item item (r.text);
            item.isEnabled = r.active;
            item.isTicked = r.ticked;
            look.drawPopupMenuItemWithOptions (g, { 0, y, getWidth(), rowHeight }, r.highlighted, item, options);
            y += rowHeight;
        }
    }

private:
    Look look;
    bool scaledRows;
};

// A tab bar whose area behind the front tab stays see-through over the card.
class TabBarDemo : public GalleryStates::Card
{
public:
    explicit TabBarDemo (bool darkCard) : Card (darkCard)
    {
        bar.setLookAndFeel (&look);
        bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
        // An index of -1 appends, so the tabs stand in the order listed and index 1 is
        // "MODULATION". The false keeps the selection from sending a change message.
        for (auto* name : { "NOISE", "MODULATION", "REVERB" })
            bar.addTab (name, juce::Colour (dark ? 0xff2a2e33u : 0xffc1cbd4u), -1);
        bar.setCurrentTabIndex (1, false);
        addAndMakeVisible (bar);
    }

    ~TabBarDemo() override { bar.setLookAndFeel (nullptr); }

    void resized() override { bar.setBounds (getLocalBounds().reduced ((int) (8.0f * Ui::scaleOf (*this)))); }

private:
    TabbedBarLAF look;
    juce::TabbedButtonBar bar { juce::TabbedButtonBar::TabsAtTop };
};

// Scroll bars with their thumb part way along, in the colours the main window gives them.
class ScrollDemo : public GalleryStates::Card
{
public:
    explicit ScrollDemo (bool darkCard) : Card (darkCard)
    {
        // The light theme keeps the colours the look is constructed with.
        if (dark)
            look.installDarkColours();
        for (auto* bar : { &vertical, &horizontal })
        {
            bar->setAutoHide (false);
            // The limits come first because the current range is confined to them. The second
            // argument of setCurrentRange() is a length, so the thumb covers 25 to 60 out of 100.
            bar->setRangeLimits (0.0, 100.0);
            bar->setCurrentRange (25.0, 35.0);
            bar->setLookAndFeel (&look);
            addAndMakeVisible (*bar);
        }
    }

    ~ScrollDemo() override
    {
        vertical.setLookAndFeel (nullptr);
        horizontal.setLookAndFeel (nullptr);
    }

    void resized() override
    {
        GalleryStates::place (vertical, { 8, 8, 16, 100 });
        GalleryStates::place (horizontal, { 40, 8, 160, 16 });
    }

private:
    ViewPortLAF look;
    juce::ScrollBar vertical { true }, horizontal { false };
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Menus", "GeneralComboBoxLAF (rest, disabled)", 230, 41,
                         [] (const Gallery::Context& c) { return std::make_unique<ComboDemo> (c.dark); });

// The context goes unused here and in the next entry, so these two lists are set up alike in both
// themes.
QUILLMOOR_GALLERY_ENTRY ("Menus", "GeneralComboBoxLAF list (rows grow with the scale)", 160, 110, [] (const Gallery::Context&) {
    return std::make_unique<PopupDemo<GeneralComboBoxLAF>> (nullptr, true);
});

QUILLMOOR_GALLERY_ENTRY ("Menus", "PresetManagerComboBoxLAF list (the dot 10 units below the row's top)", 160, 110,
                         [] (const Gallery::Context&) {
                             return std::make_unique<PopupDemo<PresetManagerComboBoxLAF>> (nullptr, true);
                         });

QUILLMOOR_GALLERY_ENTRY ("Menus", "PopupMenuLAF (fixed size)", 160, 110, [] (const Gallery::Context& c) {
    return std::make_unique<PopupDemo<PopupMenuLAF>> (
        [dark = c.dark] (PopupMenuLAF& l) {
            if (dark)
                l.installDarkColours();
        },
        false);
});

QUILLMOOR_GALLERY_ENTRY ("Menus", "TabbedBarLAF", 320, 44,
                         [] (const Gallery::Context& c) { return std::make_unique<TabBarDemo> (c.dark); });

QUILLMOOR_GALLERY_ENTRY ("Menus", "ViewPortLAF (fixed size)", 210, 116,
                         [] (const Gallery::Context& c) { return std::make_unique<ScrollDemo> (c.dark); });
