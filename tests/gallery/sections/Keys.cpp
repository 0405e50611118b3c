/*
 * Builds rows of buttons drawn in their different states and hands them to the gallery. A row
 * names its look, a button class, a set of cells (toggleCells for the toggles, pushCells for the
 * add and remove tab buttons) and a callable that makes the look. Looks used as constructed come
 * from plain(), those with a label style from keyWithStyle(), and those that follow the theme from
 * lambdas that copy the context's dark flag.
 */
#include "gallery/sections/ButtonStates.h"
#include "gui/laf/IconToggleLAF.h"
#include "gui/laf/KeyLAF.h"

using namespace GalleryStates;

namespace
{
// Returns a callable rather than a look, so a call yields a new look with its own owner, and
// settings made on one cannot leak into another. The lambda has nothing to capture, as the look
// needs no settings.
template <typename Look>
std::function<std::unique_ptr<Look>()> plain()
{
    return [] { return std::make_unique<Look>(); };
}

// The half-time page's reverse look in the page's theme colours.
std::unique_ptr<ReverseButtonLAF> reverseLook (bool dark)
{
    auto l = std::make_unique<ReverseButtonLAF>();
    // Both fields follow the one flag: dark gets the pale chevron 0xffa1adb9, light the darker
    // 0xff525c66. The top byte is ff in both, so the chevron colour is opaque.
    l->darkUI = dark;
    l->chevronColour = juce::Colour (dark ? 0xffa1adb9u : 0xff525c66u);
    return l;
}

// The style is captured by value because the returned callable outlives this call. Look needs a
// labelStyle field, and a style must lie within -128 to 127 to come through the cast unchanged.
template <typename Look>
std::function<std::unique_ptr<Look>()> keyWithStyle (int style)
{
    return [style] {
        auto l = std::make_unique<Look>();
        l->labelStyle = (juce::int8) style;
        return l;
    };
}
} // namespace

QUILLMOOR_STATE_ROW ("Keys and toggles", "PowerButtonLAF (page bypass; on = bypassed)", PowerButtonLAF, juce::ToggleButton, 19,
                     19, toggleCells, false, plain<PowerButtonLAF>());

QUILLMOOR_STATE_ROW ("Keys and toggles", "MainButtonLAF (master bypass, power symbol)", MainButtonLAF, juce::ToggleButton, 145,
                     72, toggleCells, true, keyWithStyle<MainButtonLAF> (0));

QUILLMOOR_STATE_ROW ("Keys and toggles", "MainButtonLAF (tape stop, labelStyle 1: PLAY / STOP)", MainButtonLAF,
                     juce::ToggleButton, 145, 72, toggleCells, true, keyWithStyle<MainButtonLAF> (1));

QUILLMOOR_STATE_ROW ("Keys and toggles", "MainButtonLAF (labelStyle 2: label alone)", MainButtonLAF, juce::ToggleButton, 145, 72,
                     toggleCells, true, keyWithStyle<MainButtonLAF> (2));

QUILLMOOR_STATE_ROW ("Keys and toggles", "SmallBypassButtonLAF (EQ and compressor bypass)", SmallBypassButtonLAF,
                     juce::ToggleButton, 30, 32, toggleCells, true, keyWithStyle<SmallBypassButtonLAF> (0));

QUILLMOOR_STATE_ROW ("Keys and toggles", "SmallBypassButtonLAF (labelStyle 1)", SmallBypassButtonLAF, juce::ToggleButton, 90, 40,
                     toggleCells, true, keyWithStyle<SmallBypassButtonLAF> (1));

QUILLMOOR_STATE_ROW ("Keys and toggles", "SepiaLinkButtonLAF (LINK)", SepiaLinkButtonLAF, juce::ToggleButton, 34, 54,
                     toggleCells, true, plain<SepiaLinkButtonLAF>());

QUILLMOOR_STATE_ROW ("Keys and toggles", "FigmaMasterBypassButtonLAF", FigmaMasterBypassButtonLAF, juce::ToggleButton, 82, 82,
                     toggleCells, true, plain<FigmaMasterBypassButtonLAF>());

// The sweep is shown 1.3 s into its cycle: on the pointed-to side two marks are lit, the third
// is fading in.
QUILLMOOR_STATE_ROW ("Keys and toggles", "ReverseButtonLAF (playing, 1.3 s into the sweep)", ReverseButtonLAF,
                     juce::ToggleButton, 124, 14, toggleCells, false,
                     [dark = c.dark] {
                         auto l = reverseLook (dark);
                         l->animating = true;
                         // A clock that stands still keeps the picture the same however late it is
                         // painted: 100.0 - 98.7 gives the 1.3 s.
                         l->clock = [] { return 100.0; };
                         l->animationStart = 98.7;
                         return l;
                     },
                     [] (ReverseButtonLAF& l, juce::ToggleButton&, const Cell& cell) { l.lastState = cell.on; });

// The plain result of reverseLook(), with none of the playing row's clock, start time or per-cell
// lastState.
QUILLMOOR_STATE_ROW ("Keys and toggles", "ReverseButtonLAF (stopped)", ReverseButtonLAF, juce::ToggleButton, 124, 14,
                     toggleCells, false, [dark = c.dark] { return reverseLook (dark); });

QUILLMOOR_STATE_ROW ("Keys and toggles", "FigmaShowTooltipsButtonLAF", FigmaShowTooltipsButtonLAF, juce::ToggleButton, 24, 24,
                     toggleCells, true, plain<FigmaShowTooltipsButtonLAF>());

QUILLMOOR_STATE_ROW ("Keys and toggles", "FigmaDistortionAutoGainButtonLAF (auto gain)", FigmaDistortionAutoGainButtonLAF,
                     juce::ToggleButton, 24, 24, toggleCells, false, [dark = c.dark] {
                         auto l = std::make_unique<FigmaDistortionAutoGainButtonLAF>();
                         l->darkUI = dark;
                         return l;
                     });

QUILLMOOR_STATE_ROW ("Keys and toggles", "AddTabButtonLAF", AddTabButtonLAF, juce::TextButton, 44, 44, pushCells, false,
                     [dark = c.dark] {
                         auto l = std::make_unique<AddTabButtonLAF>();
                         // The light branch clears the flag itself, so the light picture does not
                         // depend on the look's default.
                         if (dark)
                             l->installDarkColours();
                         else
                             l->darkUI = false;
                         return l;
                     });

QUILLMOOR_STATE_ROW ("Keys and toggles", "RemoveTabButtonLAF", RemoveTabButtonLAF, juce::TextButton, 44, 44, pushCells, false,
                     [dark = c.dark] {
                         auto l = std::make_unique<RemoveTabButtonLAF>();
                         if (dark)
                             l->installDarkColours();
                         else
                             l->darkUI = false;
                         return l;
                     });
