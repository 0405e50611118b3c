/*
 * Feeds the histogram display a made-up drum loop so that it can be shown mid-performance without
 * audio or a host. The constructor sets colours, and resized() gives the display its bounds, sets
 * interval and tempo, then runs the feed and the redraws on one simulated clock. The noise seed is
 * fixed, so the same settings give the same peaks.
 */
#include "gallery/Gallery.h"

#include "gui/widgets/HalfTimeDisplays.h"

#include <cmath>

namespace
{
// The half-time page's display after a few seconds of a drum loop: the page's 16 ms timer feeds
// peaks and transport, the display refreshes at 60 Hz.
class HistogramDemo : public juce::Component
{
public:
    HistogramDemo (bool darkTheme, double bpm, int interval, bool playing)
        : dark (darkTheme), tempo (bpm), intervalIndex (interval), isPlaying (playing)
    {
        histogram.backgroundColour = histogram.outlineFadeColour = juce::Colour (0xff14171a);
        histogram.barColour = juce::Colour (0xff8be59d);
        // Only the outline depends on the theme; the dark one is translucent, with alpha 0x33, or
        // 20 percent.
        histogram.outlineColour = dark ? juce::Colour (0x33737373) : juce::Colours::white;
        addAndMakeVisible (histogram);
    }

    void resized() override
    {
        histogram.setBounds (getLocalBounds());

        auto& ramp = histogram.ramp;
        ramp.cycleBeats = BPMRampComponent::beatsForInterval (intervalIndex);
        ramp.setTempo (tempo);
        juce::Random noise (7);
        const auto secondsPerBeat = 60.0 / tempo;
        double t = 10.0, nextTick = t;
        // 360 frames of 1/60 s make six seconds, which is 12 beats at 120 BPM.
        for (int frame = 0; frame < 360; ++frame, t += 1.0 / 60.0)
        {
            // Feeds every 16 ms tick that is due before the frame is drawn. Ticks are a little
            // shorter than frames, so about one frame in 24 gets two.
            while (nextTick <= t)
            {
                const auto beat = (nextTick - 10.0) / secondsPerBeat;
                const auto inBeat = std::fmod (beat, 1.0);
                const auto kick = std::exp (-inBeat * 9.0);
                // The snare sounds in the second beat of each pair and fades more slowly than the
                // kick. At beat 1.1 it gives about 0.41 against the kick's 0.37, so it sets the
                // peak.
                const auto snare = std::fmod (beat, 2.0) >= 1.0 ? 0.75 * std::exp (-inBeat * 6.0) : 0.0;
                const auto hats = 0.22 + 0.08 * noise.nextDouble();
                // The loudest part wins, and the hats keep the level at 0.22 or above between
                // hits.
                histogram.pushPeak ((float) std::min (1.0, std::max ({ 0.9 * kick, snare, hats })));
                histogram.isActive = isPlaying;
                histogram.stepFade (isPlaying);
                ramp.setHostPosition (beat);
                ramp.setPlaying (isPlaying);
                nextTick += 0.016;
            }
            histogram.refresh (t);
        }
    }

private:
    bool dark;
    double tempo;
    int intervalIndex;
    bool isPlaying;
    Gui::Histogram histogram;
};
} // namespace

QUILLMOOR_GALLERY_ENTRY ("Half-time displays", "Playing at 120 BPM, interval 1/2", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<HistogramDemo> (c.dark, 120.0, 3, true);
});
QUILLMOOR_GALLERY_ENTRY ("Half-time displays", "Playing at 96 BPM, interval 1/8T", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<HistogramDemo> (c.dark, 96.0, 1, true);
});
QUILLMOOR_GALLERY_ENTRY ("Half-time displays", "Playing at 140 BPM, interval 1/1", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<HistogramDemo> (c.dark, 140.0, 4, true);
});
// Peaks and positions are fed just as when playing; only the playing flag differs, and it drives
// the fade.
QUILLMOOR_GALLERY_ENTRY ("Half-time displays", "Host stopped (faded out)", 154, 124, [] (const Gallery::Context& c) {
    return std::make_unique<HistogramDemo> (c.dark, 120.0, 3, false);
});
