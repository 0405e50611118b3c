/*
 * Shows the XY pad as different pages configure it. Each entry fills a PadSetup, and PadDemo moves
 * the listed parameters, builds the pad on the context's processor and applies the remaining
 * options. The curves are then stepped by hand in resized(), so a still picture shows them in
 * motion. The parameters belong to the processor, so a value set by one entry remains there after
 * its pad is built.
 */
#include "gallery/Gallery.h"

#include "gui/laf/UiScale.h"
#include "gui/widgets/RectangleWithDragThumbs.h"

namespace
{
// Takes the value in the parameter's own units and converts it to the 0 to 1 that hosts use. An
// unknown ID is ignored.
void setPlain (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, float value)
{
    if (auto* p = apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The entries fill this by position, so the order of the fields matters: in the stereo wow entry
// the closing "0.5f, 12, true" are maxCycles, margin and secondCurve. Add new fields at the end,
// or the existing entries shift.
struct PadSetup
{
    juce::StringArray ids;
    juce::String background;
    bool synced = false;
    juce::StringArray labels;
    std::vector<double> divisions;
    // Parameter IDs with values in their own units, applied in order before the pad is built. A
    // parameter not listed keeps the value it has.
    std::vector<std::pair<juce::String, float>> values;
    juce::Colour curveColour {};
    float maxCycles = 0.5f;
    int margin = 0; // design units; 0 leaves the curve hidden
    bool secondCurve = false;
    bool mainWindow = false;
    bool disabled = false;
};

// A pad as its page sets it up, with the curve run on for a moment so it shows a moving phase.
class PadDemo : public juce::Component
{
public:
    // setup has been moved from once the body runs, so everything below reads config.
    PadDemo (const Gallery::Context& c, PadSetup setup) : config (std::move (setup))
    {
        for (const auto& [id, value] : config.values)
            setPlain (c.apvts, id, value);

        juce::Array<juce::String> ids;
        for (const auto& id : config.ids)
            ids.add (id);
        pad = std::make_unique<RectangleWithDragThumbs> (c.processor, ids, config.background, config.synced,
                                                         config.labels, config.divisions);
        pad->followMasterLevel = false;
        // With a margin of 0, as in the main window entry, the curves keep their own settings.
        if (config.margin > 0)
        {
            pad->stackCurves = true;
            for (auto& curve : pad->curves)
            {
                curve->colour = config.curveColour;
                curve->maxCyclesShown = config.maxCycles;
                curve->showSecondCurve = config.secondCurve;
                curve->secondCurveShift = 0.55f;
            }
        }
        pad->curvesFollowTempo = config.synced;
        if (config.mainWindow)
        {
            pad->showLabels = false;
            for (auto& thumb : pad->thumbs)
            {
                // One orange throughout: the outer part fades from 40% opaque (0x66) to about 30%
                // (0x4c), while the inner part is solid.
                thumb->outerTopColour = juce::Colour (0x66f06b1f);
                thumb->outerBottomColour = juce::Colour (0x4cf06b1f);
                thumb->innerTopColour = juce::Colour (0xfff06b1f);
                thumb->innerBottomColour = juce::Colour (0xfff06b1f);
            }
        }
        addAndMakeVisible (*pad);
    }

    void resized() override
    {
        pad->setBounds (getLocalBounds());
        for (auto& curve : pad->curves)
        {
            // The margin is in design units, so it is worked out again at each new size: 35 at a
            // scale of 1.5 gives 52.
            curve->margin = (int) ((float) config.margin * Ui::scaleOf (*this));
            curve->updatePhaseStep();
        }
        pad->sliderValueChanged (nullptr);
        for (auto& curve : pad->curves)
        {
            // Starting from zero makes the result independent of earlier calls; otherwise each
            // resize would carry the curve another 40 steps on.
            curve->phase = 0.0f;
            for (int i = 0; i < 40; ++i)
                curve->advance();
        }
        if (config.disabled)
        {
            pad->setEnabled (false);
            for (int i = 0; i < 18; ++i)
                pad->stepFade();
        }
    }

private:
    PadSetup config;
    std::unique_ptr<RectangleWithDragThumbs> pad;
};

// Matched by index with flutterBeats, so both lists need the same length and order, here 12
// entries from longest to shortest. D is a dotted note, T a triplet: "1/8T" is 0.5 * 2 / 3 =
// 0.3333333 beats.
const juce::StringArray flutterLabels { "1/4D", "1/4", "1/8D", "1/4T", "1/8", "1/16D",
                                        "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/32T" };
const std::vector<double> flutterBeats { 1.5, 1, 0.75, 0.6666667, 0.5, 0.375, 0.3333333, 0.25, 0.1875, 0.1666667, 0.125,
                                         0.0833333 };
} // namespace

QUILLMOOR_GALLERY_ENTRY ("XY pad", "Flutter rate / depth (modulation page)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<PadDemo> (
        c, PadSetup { { "flutterRate", "flutterDepth" }, "rate_depth_rectangle_background_svg", false, {}, {},
                      { { "flutterRate", 9.4f }, { "flutterDepth", 40.0f } }, juce::Colour (0xfff3584c), 2.0f, 35 });
});
QUILLMOOR_GALLERY_ENTRY ("XY pad", "Wow rate / depth, stereo (second curve)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<PadDemo> (
        c, PadSetup { { "wowRate", "wowDepth" }, "rate_depth_rectangle_background_svg", false, {}, {},
                      { { "wowRate", 0.8f }, { "wowDepth", 260.0f } }, juce::Colours::aquamarine, 0.5f, 12, true });
});
QUILLMOOR_GALLERY_ENTRY ("XY pad", "Flutter synced to tempo (interval labels)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<PadDemo> (
        c, PadSetup { { "flutterSyncedRate", "flutterDepth" }, "rate_depth_rectangle_background_svg", true, flutterLabels,
                      flutterBeats, { { "flutterSyncedRate", 6.0f } }, juce::Colour (0xfff06b1f), 2.0f, 35 });
});
QUILLMOOR_GALLERY_ENTRY ("XY pad", "Main window: width / age (orange thumb, no labels)", 145, 91,
                         [] (const Gallery::Context& c) {
                             // Stops after the values, so the margin stays 0 and the curve hidden.
                             // mainWindow is set by name to avoid spelling out the fields before
                             // it.
                             PadSetup setup { { "paramWidthLevel", "paramAgeLevel" }, {}, false, {}, {},
                                              { { "paramWidthLevel", 130.0f }, { "paramAgeLevel", 62.0f } } };
                             setup.mainWindow = true;
                             return std::make_unique<PadDemo> (c, setup);
                         });
QUILLMOOR_GALLERY_ENTRY ("XY pad", "Bypassed: fading out (18 of 30 ticks)", 154, 124, [] (const Gallery::Context& c) {
    // The empty list before the colour is values: no parameter is moved, and the pad takes wowRate
    // and wowDepth as they stand.
    PadSetup setup { { "wowRate", "wowDepth" }, "rate_depth_rectangle_background_svg", false, {}, {}, {},
                     juce::Colours::aquamarine, 0.5f, 12 };
    setup.disabled = true;
    return std::make_unique<PadDemo> (c, setup);
});
