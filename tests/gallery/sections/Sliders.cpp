/*
 * Builds the gallery's slider entries, each from a function that returns a finished row. A builder
 * creates a row that owns its look, sets the look's palette or master level where the entry needs
 * it, and then adds controls that point at that look. Adding a bound slider first moves real
 * parameters in the context's value tree, so building an entry changes the processor's state.
 * RangeRow extends this to sliders that drive two parameters at once.
 */
#include "gallery/sections/SliderDemo.h"
#include "gui/laf/SliderLAF.h"
#include "gui/widgets/TwoValueRangeSlider.h"

using GalleryDemo::LookRow;

namespace
{
constexpr auto horizontal = juce::Slider::LinearHorizontal;

// A range slider bound to a real pair of cut-off parameters.
template <typename Look>
class RangeRow : public LookRow<Look>
{
public:
    explicit RangeRow (const Gallery::Context& c) : LookRow<Look> (c) {}

    // The attachments refer to sliders owned by SliderRow, so they go first, while those sliders
    // still exist. LookRow's destructor then takes the look off the children before the look
    // itself is destroyed.
    ~RangeRow() override { rangeAttachments.clear(); }

    void addRange (const juce::String& lowID, float low, const juce::String& highID, float high, float width,
                   float height)
    {
        // Both values are in the parameter's own units, and an unknown ID is ignored. The base
        // class depends on Look, so its members are only found through this->.
        this->setParameter (lowID, low);
        this->setParameter (highID, high);
        auto slider = std::make_unique<TwoValueRangeSlider>();
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setLookAndFeel (&this->look);
        auto* lowParameter = this->context.apvts.getParameter (lowID);
        auto* highParameter = this->context.apvts.getParameter (highID);
        // Both parameters are needed for a binding. If either is missing, the slider is still
        // added to the row, but unbound.
        if (lowParameter != nullptr && highParameter != nullptr)
            rangeAttachments.push_back (
                std::make_unique<TwoValueSliderAttachment> (*slider, *lowParameter, *highParameter, 0.0f));
        // Moving the unique_ptr leaves the slider at the same address, so the attachment's
        // reference to it stays valid.
        this->add (std::move (slider), width, height);
    }

private:
    std::vector<std::unique_ptr<TwoValueSliderAttachment>> rangeAttachments;
};

std::unique_ptr<juce::Component> smallRanges (const Gallery::Context& c)
{
    auto row = std::make_unique<RangeRow<SepiaCutoffSliderSmallLAF>> (c);
    row->look.applyPalette (c.dark);
    row->look.masterLevel = 1.0f;
    row->addRange ("lowFreqCutoff", 120.0f, "highFreqCutoff", 6500.0f, 124, 45);
    return row;
}

// As the master level falls, each thumb's cut-off moves towards its end of the range.
std::unique_ptr<juce::Component> smallRangesLevel (const Gallery::Context& c)
{
    auto row = std::make_unique<RangeRow<SepiaCutoffSliderSmallLAF>> (c);
    row->look.applyPalette (c.dark);
    row->look.masterLevel = 0.5f;
    row->addRange ("reverbLowCut", 400.0f, "reverbHighCut", 3000.0f, 124, 45);
    return row;
}

std::unique_ptr<juce::Component> smallRangesDisabled (const Gallery::Context& c)
{
    auto row = std::make_unique<RangeRow<SepiaCutoffSliderSmallLAF>> (c);
    row->look.applyPalette (c.dark);
    // The master level is not set here, so the look keeps the one it starts with.
    row->addRange ("resampleLowCutoff", 20.0f, "resampleHighCutoff", 20000.0f, 124, 45);
    // Disabling the row is enough: a JUCE component counts as disabled when its parent is.
    row->setEnabled (false);
    return row;
}

std::unique_ptr<juce::Component> eqRange (const Gallery::Context& c)
{
    // No palette is applied in this builder, so c.dark has no effect on the look's colours here.
    auto row = std::make_unique<RangeRow<SepiaCutoffSliderLAF>> (c);
    row->look.masterLevel = 0.6f;
    row->addRange ("lowCutFreq", 765.0f, "highCutFreq", 14000.0f, 260, 85);
    return row;
}

std::unique_ptr<juce::Component> flux (const Gallery::Context& c, float level)
{
    auto row = std::make_unique<LookRow<SepiaHorizontalSliderAF>> (c);
    row->look.applyPalette (c.dark);
    row->look.masterLevel = level;
    // 50 is in the parameter's own units and bindOrSet converts it. Without that parameter the
    // slider would fall back to a range of 0 to 1 and clip 50 to 1.
    row->addSlider (row->look, "FLUX", horizontal, 124, 45, "wobbleFluxParam", 50.0);
    return row;
}

std::unique_ptr<juce::Component> speed (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaHorizontalIntervalSliderLAF>> (c);
    row->look.applyPalette (c.dark);
    row->addSlider (row->look, "SPEED", horizontal, 124, 45, "timeStretch_speed", 1.0);
    return row;
}

std::unique_ptr<juce::Component> dropoutMode (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<SepiaHorizontalDropoutModeSliderLAF>> (c);
    row->look.applyPalette (c.dark);
    row->addSlider (row->look, "MODE", horizontal, 145, 45, "dropout_modes", 2.0);
    return row;
}

std::unique_ptr<juce::Component> dropoutModeDisabled (const Gallery::Context& c)
{
    // Builds the normal row first, so the two dropout entries cannot drift apart in size or value.
    auto row = dropoutMode (c);
    row->setEnabled (false);
    return row;
}

std::unique_ptr<juce::Component> manualButtons (const Gallery::Context& c)
{
    auto row = std::make_unique<LookRow<ManualDropoutButtonLAF>> (c);
    for (const auto held : { false, true })
    {
        auto button = std::make_unique<juce::TextButton> ("MANUAL");
        button->setLookAndFeel (&row->look);
        if (held)
            button->setState (juce::Button::buttonDown);
        // Two buttons of 120 with the row's default gap of 12 between them make 252, the width
        // given in the entry.
        row->add (std::move (button), 120, 65);
    }
    return row;
}
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Sliders", "SepiaCutoffSliderSmallLAF", 170, 45, smallRanges);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "Cut-off small: master 0.5", 124, 45, smallRangesLevel);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "Cut-off small: disabled", 124, 45, smallRangesDisabled);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "SepiaCutoffSliderLAF  (EQ), master 0.6", 260, 85, eqRange);
// flux takes a level as well as the context, so it needs a lambda where the other builders are
// passed directly.
QUILLMOOR_GALLERY_ENTRY ("Sliders", "SepiaHorizontalSliderAF", 150, 45,
                         [] (const Gallery::Context& c) { return flux (c, 1.0f); });
QUILLMOOR_GALLERY_ENTRY ("Sliders", "Flux: 50, master 0.5", 124, 45,
                         [] (const Gallery::Context& c) { return flux (c, 0.5f); });
QUILLMOOR_GALLERY_ENTRY ("Sliders", "SepiaHorizontalIntervalSliderLAF", 200, 45, speed);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "SepiaHorizontalDropoutModeSliderLAF", 215, 45, dropoutMode);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "Dropout mode: disabled", 145, 45, dropoutModeDisabled);
QUILLMOOR_GALLERY_ENTRY ("Sliders", "ManualDropoutButtonLAF  up, held", 252, 65, manualButtons);
