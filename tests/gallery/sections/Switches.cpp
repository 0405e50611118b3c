/*
 * Shows each switch look as a row of toggle states. Every row names a look, a button type, a cell
 * size and a maker that returns a newly built look, already configured. Makers that follow the
 * theme copy c.dark into their capture, and those rows pass false as the flag after toggleCells;
 * the rows with a fixed appearance pass true. Keep the flag and the capture in step when changing
 * a row.
 */
#include "gallery/sections/ButtonStates.h"
#include "gui/laf/LightDarkButtonLAF.h"
#include "gui/laf/SwitchLAF.h"

using namespace GalleryStates;

namespace
{
// Makes a maker for looks that need no constructor arguments and no settings afterwards. Each call
// of the returned function builds a separate look; one that needs a palette or a colour has to
// have its own lambda.
template <typename Look>
std::function<std::unique_ptr<Look>()> plain()
{
    return [] { return std::make_unique<Look>(); };
}
} // namespace

// The modulation page's sync rocker follows the theme; the tape-stop tab's keeps the dark look.
QUILLMOOR_STATE_ROW ("Switches", "SepiaWobbleStyleButtonLAF (MS / SYNC, themed)", SepiaWobbleStyleButtonLAF, juce::ToggleButton,
                     143, 80, toggleCells, false,
                     [dark = c.dark] {
                         // The palette is installed before the look is handed over, so the row
                         // never holds it half configured.
                         auto l = std::make_unique<SepiaWobbleStyleButtonLAF> ("MS", "SYNC");
                         l->installPalette (dark);
                         return l;
                     });

// The same look as the row above with other labels, but no palette is installed, so it keeps the
// colours it is constructed with.
QUILLMOOR_STATE_ROW ("Switches", "SepiaWobbleStyleButtonLAF (SLOW / FAST, tape-stop frame)", SepiaWobbleStyleButtonLAF,
                     juce::ToggleButton, 143, 80, toggleCells, true,
                     [] { return std::make_unique<SepiaWobbleStyleButtonLAF> ("SLOW", "FAST"); });

// The two halves are separate buttons, 71 and 72 wide, which together make the 143 of the
// one-piece rocker above. The first constructor argument is false for the left half and true for
// the right.
QUILLMOOR_STATE_ROW ("Switches", "SepiaSyncOrMsButtonLAF (left half: SYNC START / MS START)", SepiaSyncOrMsButtonLAF,
                     juce::ToggleButton, 71, 80, toggleCells, true,
                     [] { return std::make_unique<SepiaSyncOrMsButtonLAF> (false, "SYNC\nSTART", "MS\nSTART"); });

QUILLMOOR_STATE_ROW ("Switches", "SepiaSyncOrMsButtonLAF (right half: SYNC STOP / MS STOP)", SepiaSyncOrMsButtonLAF,
                     juce::ToggleButton, 72, 80, toggleCells, true,
                     [] { return std::make_unique<SepiaSyncOrMsButtonLAF> (true, "SYNC\nSTOP", "MS\nSTOP"); });

QUILLMOOR_STATE_ROW ("Switches", "SepiaWidthButtonLAF (stereo)", SepiaWidthButtonLAF, juce::ToggleButton, 30, 20, toggleCells,
                     false, [dark = c.dark] {
                         auto l = std::make_unique<SepiaWidthButtonLAF>();
                         l->installPalette (dark);
                         return l;
                     });

QUILLMOOR_STATE_ROW ("Switches", "SepiaResamplingButtonLAF (mode)", SepiaResamplingButtonLAF, juce::ToggleButton, 68, 24,
                     toggleCells, false, [dark = c.dark] {
                         // This look takes the theme through a plain flag, where the width button
                         // above has a palette installed.
                         auto l = std::make_unique<SepiaResamplingButtonLAF>();
                         l->darkUI = dark;
                         return l;
                     });

QUILLMOOR_STATE_ROW ("Switches", "SepiaShelfOrPeakButtonLAF (EQ high band)", SepiaShelfOrPeakButtonLAF, juce::ToggleButton, 40,
                     40, toggleCells, true, plain<SepiaShelfOrPeakButtonLAF>());

QUILLMOOR_STATE_ROW ("Switches", "SepiaCompSideToggleSliderLAF (GLUE / NYC)", SepiaCompSideToggleSliderLAF, juce::ToggleButton,
                     100, 25, toggleCells, true, [] {
                         auto l = std::make_unique<SepiaCompSideToggleSliderLAF> ("GLUE", "NYC");
                         // Fixed, as this row ignores the theme; it is the same colour the
                         // simple/advanced button below uses for its text in the dark theme.
                         l->labelColour = juce::Colour (0xff8897a6);
                         return l;
                     });

QUILLMOOR_STATE_ROW ("Switches", "ProcessingOrderButtonLAF (COMP)", ProcessingOrderButtonLAF, juce::ToggleButton, 100, 25,
                     toggleCells, true, [] { return std::make_unique<ProcessingOrderButtonLAF> ("COMP"); });

// Only the label and the width differ from the COMP row: 60 instead of 100.
QUILLMOOR_STATE_ROW ("Switches", "ProcessingOrderButtonLAF (EQ)", ProcessingOrderButtonLAF, juce::ToggleButton, 60, 25,
                     toggleCells, true, [] { return std::make_unique<ProcessingOrderButtonLAF> ("EQ"); });

QUILLMOOR_STATE_ROW ("Switches", "FigmaSimpleAdvancedButtonLAF (on = simple page)", FigmaSimpleAdvancedButtonLAF,
                     juce::ToggleButton, 64, 40, toggleCells, false, [dark = c.dark] {
                         auto l = std::make_unique<FigmaSimpleAdvancedButtonLAF>();
                         l->darkUI = dark;
                         // The flag and the text colour are set separately from the same value, so
                         // change them together: dark gives 0xff8897a6, light gives 0xff373e45.
                         l->textColour = juce::Colour (dark ? 0xff8897a6u : 0xff373e45u);
                         return l;
                     });

// The module window's theme switch sits on the window's near-black footer in both themes; one
// row per product accent.
QUILLMOOR_STATE_ROW ("Switches", "LightDarkButtonLAF (noise accent; on = dark theme)", LightDarkButtonLAF,
                     juce::ToggleButton, 40, 36, toggleCells, true,
                     [] { return std::make_unique<LightDarkButtonLAF> (juce::Colour (0xffa983d8)); });

// Differs from the row above only in the accent passed to the constructor.
QUILLMOOR_STATE_ROW ("Switches", "LightDarkButtonLAF (reverb accent)", LightDarkButtonLAF, juce::ToggleButton, 40, 36,
                     toggleCells, true, [] { return std::make_unique<LightDarkButtonLAF> (juce::Colour (0xff6ab4f1)); });
