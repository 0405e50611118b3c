/*
 * Shows the spectrum display in four fixed states, one per gallery entry. SpectrumDemo sets the
 * display's fields first, then advances it by hand and adds it, so an entry appears already
 * settled instead of at its first step.
 */
#include "gallery/Gallery.h"

#include "gui/widgets/Aliasingspectrumcomponent.h"

namespace
{
class SpectrumDemo : public juce::Component
{
public:
    SpectrumDemo (float amount, float crush, bool active) : spectrum (20261218)
    {
        spectrum.amount = amount;
        spectrum.crush = crush;
        spectrum.isActive = active;
        // The 90 steps run after the three fields are set, so each step works with the entry's own
        // values. Moving the loop above them would advance the display with its defaults.
        for (int i = 0; i < 90; ++i)
            spectrum.advance();
        addAndMakeVisible (spectrum);
    }

    void resized() override { spectrum.setBounds (getLocalBounds()); }

private:
    AliasingSpectrumComponent spectrum;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Aliasing spectrum", "Module on, nothing degraded", 154, 124,
                         [] (const Gallery::Context&) { return std::make_unique<SpectrumDemo> (0.0f, 0.0f, true); });
QUILLMOOR_GALLERY_ENTRY ("Aliasing spectrum", "Degrade 0.45, crush 0.3", 154, 124,
                         [] (const Gallery::Context&) { return std::make_unique<SpectrumDemo> (0.45f, 0.3f, true); });
QUILLMOOR_GALLERY_ENTRY ("Aliasing spectrum", "Degrade 0.75, crush 1 (4 levels)", 154, 124,
                         [] (const Gallery::Context&) { return std::make_unique<SpectrumDemo> (0.75f, 1.0f, true); });
// Takes the same amounts as the 0.45 and 0.3 entry, so the two differ only in the active flag.
QUILLMOOR_GALLERY_ENTRY ("Aliasing spectrum", "Module off (faded out)", 154, 124,
                         [] (const Gallery::Context&) { return std::make_unique<SpectrumDemo> (0.45f, 0.3f, false); });
