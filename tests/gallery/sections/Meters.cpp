#include "gallery/Gallery.h"

#include "core/UtilityFunctions.h"
#include "gui/widgets/LinearDualMeterWithSlider.h"

#include <cmath>

namespace
{
// An input or output strip after a second of programme: a drum-heavy level with a held peak.
// Shown where it lives, on the main window's frame, which is dark in both themes; the window
// gives the strips their dark look whatever the pages' theme.
class StripDemo : public juce::Component
{
public:
    StripDemo (const Gallery::Context& c, const juce::String& name, const juce::String& gainID, float gainDb,
               float loudness, bool darkLook = true)
        : strip (name)
    {
        if (auto* p = c.apvts.getParameter (gainID))
            p->setValueNotifyingHost (p->convertTo0to1 (gainDb));
        Utility::attachSliders (attachment, gainID, strip.gainSlider, c.apvts);
        strip.setDarkUI (darkLook);
        strip.setDecayForSampleRate (48000.0);

        // Eighth-note hits at 120 BPM (every 250 ms = 16 ticks) over a bed, the last hit a while ago.
        for (int tick = 0; tick < 80; ++tick)
        {
            const auto sinceHit = tick % 16;
            const auto hit = loudness - 1.5f * (float) sinceHit;
            const auto bed = loudness - 14.0f + 2.0f * std::sin ((float) tick * 0.7f);
            strip.pushLevels (std::max (hit, bed), std::max (hit - 1.2f, bed - 0.8f));
        }
        addAndMakeVisible (strip);
    }

    ~StripDemo() override { attachment.reset(); }

    void resized() override { strip.setBounds (getLocalBounds().reduced (juce::roundToInt (8.0f * getHeight() / 266.0f))); }

    void paint (juce::Graphics& g) override
    {
        // The frame's gradient where the strips sit (0xff373e45 at its top, 0xff1d2024 at its bottom).
        const juce::Colour top (0xff373e45), bottom (0xff1d2024);
        g.setGradientFill (juce::ColourGradient (top.interpolatedWith (bottom, 0.03f), 0.0f, 0.0f,
                                                 top.interpolatedWith (bottom, 0.47f), 0.0f, (float) getHeight(), false));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
    }

private:
    LinearDualMeterWithSlider strip;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Meters", "IN: -8 dB programme, gain +3 dB", 78, 266, [] (const Gallery::Context& c) {
    return std::make_unique<StripDemo> (c, "IN", "mainInput", 3.0f, -8.0f);
});
QUILLMOOR_GALLERY_ENTRY ("Meters", "OUT: hot, -2 dB, gain -4.5 dB", 78, 266, [] (const Gallery::Context& c) {
    return std::make_unique<StripDemo> (c, "OUT", "mainOutput", -4.5f, -2.0f);
});
QUILLMOOR_GALLERY_ENTRY ("Meters", "Quiet: -30 dB", 78, 266, [] (const Gallery::Context& c) {
    return std::make_unique<StripDemo> (c, "IN", "mainInput", 3.0f, -30.0f);
});
QUILLMOOR_GALLERY_ENTRY ("Meters", "The strip's light look (not used by the window)", 78, 266, [] (const Gallery::Context& c) {
    return std::make_unique<StripDemo> (c, "OUT", "mainOutput", -4.5f, -8.0f, false);
});
