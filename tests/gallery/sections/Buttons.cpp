/*
 * Registers the push-button looks, each as a row of its visible states, and a preview of the
 * confirmation box. The rows go through QUILLMOOR_STATE_ROW, which asks the factory from plain()
 * for a new look for every button. AlertPreview is built by hand instead, because one look there
 * draws both the box and its two buttons.
 */
#include "gallery/sections/ButtonStates.h"
#include "gui/laf/PushButtonLAF.h"

using namespace GalleryStates;

namespace
{
// Wraps default construction of a look as the factory StateRow expects. Each call makes a new
// object, so a look that keeps state between drawings does not share it with its neighbours.
template <typename Look>
std::function<std::unique_ptr<Look>()> plain()
{
    return [] { return std::make_unique<Look>(); };
}

// A confirmation box as the pages open it, drawn without a window: the look's box, title and
// message layout and its two buttons. The look draws in fixed pixels, so the box keeps its
// pixel size on a sheet of any scale.
class AlertPreview : public juce::Component
{
public:
    AlertPreview()
    {
        for (auto* b : { &yes, &no })
        {
            b->setLookAndFeel (&look);
            addAndMakeVisible (*b);
        }
        // Hover is set by hand, after the button is added and shown, since JUCE works out a
        // button's state afresh when its visibility changes.
        no.setState (juce::Button::buttonOver);
    }

    ~AlertPreview() override
    {
        // JUCE expects no component to refer to a look when that look is destroyed, so both
        // buttons let go of it first.
        yes.setLookAndFeel (nullptr);
        no.setLookAndFeel (nullptr);
    }

    void resized() override
    {
        // The buttons span 140 to 220 and 240 to 320, leaving 20 pixels around the centre line at
        // 230. Both start at y 126, below the text area.
        yes.setBounds (width / 2 - 90, height - 44, 80, 28);
        no.setBounds (width / 2 + 10, height - 44, 80, 28);
    }

    void paint (juce::Graphics& g) override
    {
        juce::AttributedString text;
        text.setJustification (juce::Justification::centred);
        text.append ("Confirm Reset\n\n", look.getAlertWindowTitleFont(), juce::Colours::white);
        text.append ("Are you sure you want to reset all Modulation\nparameters to their default values?",
                     look.getAlertWindowMessageFont(), juce::Colours::white.withAlpha (0.85f));
        juce::TextLayout layout;
        // Trimming 50 pixels for the buttons and 10 on each side leaves a 440 by 100 area. The
        // text wraps at 60 less than that, 380.
        const auto area = juce::Rectangle<int> (width, height).withTrimmedBottom (50).reduced (10);
        layout.createLayout (text, (float) area.getWidth() - 60.0f);
        look.drawAlertBoxIn (g, width, height, area, layout);
    }

private:
    // Repeated as literals in the entry below; the two must agree.
    static constexpr int width = 460, height = 170;
    AlertWindowLAF look;
    juce::TextButton yes { "Yes" }, no { "No" };
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Buttons", "AlertWindowLAF (No hovered; fixed size)", 460, 170,
                         [] (const Gallery::Context&) { return std::make_unique<AlertPreview>(); });

// A 19-unit button still gets a 52-unit slot for its caption, so the four states make a row 16 + 4
// * 66 - 14 = 266 wide.
QUILLMOOR_STATE_ROW ("Buttons", "FigmaResetButtonLAF (page reset)", FigmaResetButtonLAF, juce::TextButton, 19, 19, pushCells,
                     false, plain<FigmaResetButtonLAF>());

QUILLMOOR_STATE_ROW ("Buttons", "FigmaResetALLButtonLAF", FigmaResetALLButtonLAF, juce::TextButton, 114, 27, pushCells, true,
                     plain<FigmaResetALLButtonLAF>());

QUILLMOOR_STATE_ROW ("Buttons", "FigmaUndoButtonLAF", FigmaUndoButtonLAF, juce::TextButton, 27, 27, pushCells, true,
                     plain<FigmaUndoButtonLAF>());

QUILLMOOR_STATE_ROW ("Buttons", "FigmaRedoButtonLAF", FigmaRedoButtonLAF, juce::TextButton, 27, 27, pushCells, true,
                     plain<FigmaRedoButtonLAF>());

QUILLMOOR_STATE_ROW ("Buttons", "FigmaSaveButtonLAF", FigmaSaveButtonLAF, juce::TextButton, 27, 27, pushCells, true,
                     plain<FigmaSaveButtonLAF>());

// The nullptr stands for an empty configure step, which the row skips; it is needed only to reach
// the button text after it.
QUILLMOOR_STATE_ROW ("Buttons", "CogWheelLAF (SETTINGS)", CogWheelLAF, juce::TextButton, 100, 28, pushCells, true,
                     plain<CogWheelLAF>(), nullptr, "SETTINGS");

QUILLMOOR_STATE_ROW ("Buttons", "PreviousNextButtonLAF (<)", PreviousNextButtonLAF, juce::TextButton, 20, 27, pushCells, true,
                     plain<PreviousNextButtonLAF>(), nullptr, "<");

QUILLMOOR_STATE_ROW ("Buttons", "PreviousNextButtonLAF (>)", PreviousNextButtonLAF, juce::TextButton, 20, 27, pushCells, true,
                     plain<PreviousNextButtonLAF>(), nullptr, ">");
