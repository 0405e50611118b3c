#pragma once

#include "dsp/HalfTimeSyncIntervals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

class ZUVBasePluginAudioProcessor;

// The half-time cycle drawn as a sawtooth over the level history: one rise per cycle of the
// host tempo, scrolling with the history, so the user sees where the engine's segments begin.
// The half-time page writes the public fields (through the helpers below) on its timer; the
// histogram's refresh step scrolls it.
class BPMRampComponent : public juce::Component
{
public:
    BPMRampComponent();

    // Beats per cycle for each interval choice; the half-time engine plays from the same table.
    static constexpr const std::array<double, 7>& SyncIntervals = HalfTimeSync::intervals;

    double cycleBeats = 2.0;
    int cycleDivisor = 1;
    double bpm = 120.0;
    double targetBeat = 0.0;      // the host's position in beats
    double displayBeat = 0.0;     // the beat at the right edge as of the last resynchronisation
    double scrolledPixels = 0.0;  // pixels scrolled since then
    bool forceResync = false;
    double pixelsPerSecond = 120.0;
    bool isPlaying = false;
    bool isActive = true;
    float fadeCounter = 0.0f;
    juce::Colour colour { 0xff8be59d };

    // SyncIntervals for an interval choice value: rounded to the nearest choice and kept in range.
    static double beatsForInterval (double choiceValue) noexcept;

    // The page's feeding, in the order its timer runs them. A new tempo first folds the pixels
    // scrolled at the old tempo into the position, so the ramp does not jump.
    void setTempo (double newBpm) noexcept;
    // A jump of more than a quarter beat makes the next refresh snap instead of easing.
    void setHostPosition (double ppq) noexcept;
    // Playback starting snaps the ramp to the host's position.
    void setPlaying (bool playing) noexcept;

    double pixelsPerBeat() const noexcept;
    // The beat at the right edge now.
    double currentBeat() const noexcept;

    // The ramp's part of one display refresh that scrolled `pixels` at `newPixelsPerSecond`.
    void scroll (double newPixelsPerSecond, int pixels) noexcept;

    // The sawtooth for a W x H box into `out`; returns how many cycles start inside it.
    int buildCurve (juce::Path& out, double W, double H) const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Path curve, area;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BPMRampComponent)
};

namespace Gui
{
// The half-time page's level history: columns of the highest peak seen since the previous
// column, mirrored around the middle line, scrolling right to left in step with the screen's
// refresh, with the tempo ramp inside it.
class Histogram : public juce::Component
{
public:
    Histogram();
    // The page's form; the processor is kept for the page and not read by the drawing.
    explicit Histogram (ZUVBasePluginAudioProcessor& processor);
    ~Histogram() override;

    BPMRampComponent ramp;
    juce::Colour backgroundColour { 0xff14171a };
    juce::Colour outlineFadeColour { 0xff14171a };
    juce::Colour barColour { 0xff9aa5b5 };
    juce::Colour outlineColour { juce::Colours::white };
    std::atomic<size_t> writeIndex { 0 };
    std::vector<float> values = std::vector<float> (1, 0.0f);
    int columnWidth = 2;
    int columnGap = 1;
    int scrollSpeed = 2;
    int columnOffset = 0;
    float pendingPeak = 0.0f;
    float lastPeak = 0.0f;
    bool hasPendingPeak = false;
    float fadeCounter = 0.0f;
    bool isActive = false;
    float heightFraction = 0.92f;
    double lastTimestamp = -1.0;
    double frameInterval = 1.0 / 60.0;
    double pixelAccumulator = 0.0;

    // The refresh step, with the display's timestamp in seconds. The vertical-blank attachment
    // calls it on screen; tests and the benchmark call it with their own times.
    void refresh (double timestampSeconds);
    void refreshOnScreen();

    // A block's peak (linear, 0..1) for the next column; a peak that is not finite is skipped.
    void pushPeak (float peak) noexcept;

    // One 16 ms tick of the page's fade: in while `shown` (active and enabled), out otherwise.
    void stepFade (bool shown) noexcept;

    int pitch() const noexcept { return columnWidth + columnGap; }
    // The vertical extent of a column of peak `value` (0..1), mirrored around the middle line.
    juce::Range<float> barSpan (float value) const noexcept;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    ZUVBasePluginAudioProcessor* const processor = nullptr;

private:
    // The outline is transparent down to this fraction of the height and fades in below it.
    static constexpr float outlineFadeStart = 0.65f;

    juce::Path columns;
    juce::Image outlineCache;
    juce::Colour cachedOutlineColour, cachedOutlineFadeColour;
    juce::VBlankAttachment vblankAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Histogram)
};
} // namespace Gui
