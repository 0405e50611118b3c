#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The resampling page's animated picture: 60 slowly breathing spectrum bars, a dashed line at
// the lowered Nyquist limit, the bars above it greyed out, mirror-image alias bars folded back
// below it, and bar heights quantised to fewer steps as the bit depth drops. It shows no
// measured signal: the owner's tick only sets how much is downsampled and crushed and whether
// the module is on, then advances it, so that one tick repaints what it set.
class AliasingSpectrumComponent : public juce::Component
{
public:
    AliasingSpectrumComponent();
    // A fixed seed gives the same wobbles every time (tests, the gallery).
    explicit AliasingSpectrumComponent (juce::int64 seed);
    ~AliasingSpectrumComponent() override;

    static constexpr int numBins = 60;

    float amount = 0.0f;     // 0..1, how much the sample rate is lowered
    float crush = 0.0f;      // 0..1, how much the bit depth is lowered
    bool isActive = false;   // the module is on
    float visibility = 0.0f; // eases towards 1 while active and enabled

    struct Bin
    {
        float baseLevel, phase, phaseSpeed, wobbleDepth, level; // dB, rad, rad/s, dB, dB
    };
    std::array<Bin, numBins> bins {};

    juce::Colour barColour { 0xccfff66b };
    juce::Colour aliasColour { 0xff9f9942 };
    juce::Colour backgroundColour { 0xff14171a };
    juce::Random random;

    // One 16 ms animation step, repainting what changed.
    void advance();

    // The bin where the in-band spectrum ends (60 when nothing is downsampled).
    int limitBin() const noexcept;
    // A level's bar height in pixels: -72..0 dB over the height, quantised to the crush's steps.
    float barHeight (float levelDb, float height) const noexcept;
    static int quantisationSteps (float crush) noexcept;

    // One drawn bar, in the order they are painted.
    struct Bar
    {
        int bin;
        float height;
        enum Kind { inBand, aboveLimit, alias } kind;
    };
    // The bars for a height of `height` pixels into `out`; returns how many (at most 2 x 60).
    int layoutBars (float height, std::array<Bar, 2 * numBins>& out) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void seedBins();

    // What one bin's strip shows: its bar and the alias bar folded onto it (0: none drawn).
    struct Column
    {
        float height = 0.0f, aliasHeight = 0.0f;
        Bar::Kind kind = Bar::inBand;
    };
    // Repaints only the rows between the bars' old and new tops: while the bars breathe, that is
    // a band of the display instead of the whole of it and all beneath it.
    void repaintWhatMoved (int line);

    std::array<Bar, 2 * numBins> bars {};
    std::array<Column, numBins> shownColumns {};
    int shownLine = -2; // the limit line's bin as last drawn (-1: none)
    int shownWidth = -1, shownHeight = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AliasingSpectrumComponent)
};
