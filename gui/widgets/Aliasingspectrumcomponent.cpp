/*
 * Draws a synthetic spectrum whose bar levels come from a fixed curve plus one sine wobble per
 * bin. advance() eases visibility, moves the wobbles and calls repaintWhatMoved(), which compares
 * the new bars with those kept from its previous call and invalidates the area that differs.
 * paint() lays the bars out again through the same layoutBars(), so the two must agree on bar
 * geometry. Amount, crush and isActive are plain fields: a change to them is noticed at the next
 * advance().
 */
#include "gui/widgets/Aliasingspectrumcomponent.h"

#include "gui/laf/UiScale.h"

#include <algorithm>
#include <cmath>

AliasingSpectrumComponent::AliasingSpectrumComponent()
{
    seedBins();
}

AliasingSpectrumComponent::AliasingSpectrumComponent (juce::int64 seed) : random (seed)
{
    seedBins();
}

AliasingSpectrumComponent::~AliasingSpectrumComponent() = default;

void AliasingSpectrumComponent::seedBins()
{
    setInterceptsMouseClicks (false, false);
    for (int i = 0; i < numBins; ++i)
    {
        auto& bin = bins[(size_t) i];
        const auto fi = (float) i;
        // The resting level is a parabola falling towards the high bins plus an 8 dB hump centred
        // near bin 4: bin 0 rests at about -24.7 dB, bin 4 at -19.2 dB and bin 59 at -60.6 dB.
        const auto slope = fi / 2.0344827f;
        const auto bump = (fi - 4.0689654f) / 3.6620688f;
        bin.baseLevel = -27.0f - 0.04f * slope * slope + 8.0f * std::exp (-bump * bump);
        bin.level = bin.baseLevel;
        bin.phase = juce::MathConstants<float>::twoPi * random.nextFloat();
        bin.phaseSpeed = 0.7f + 1.6f * random.nextFloat();
        bin.wobbleDepth = 1.5f + 2.5f * random.nextFloat();
    }
}

void AliasingSpectrumComponent::advance()
{
    // Read before the easing, so that the tick which brings visibility to zero still repaints and
    // wipes the last bars.
    const auto wasShown = visibility > 0.0f;
    const auto target = isActive && isEnabled() ? 1.0f : 0.0f;
    visibility += (target - visibility) * 0.12f;
    // Easing alone only creeps towards the target. The snap makes zero exact, which lets the
    // repaints stop; a full fade takes about 55 ticks.
    if (std::abs (target - visibility) < 0.001f)
        visibility = target;

    for (auto& bin : bins)
    {
        bin.phase = std::fmod (bin.phase + bin.phaseSpeed / 30.0f, juce::MathConstants<float>::twoPi);
        bin.level = bin.baseLevel + bin.wobbleDepth * std::sin (bin.phase);
    }

    // The bars breathe on every tick while they show; faded out, only the limit line is left
    // to draw, and it changes with the amount alone.
    const auto line = amount > 0.001f ? limitBin() : -1;
    // shownLine starts at -2, which neither limitBin() (0 to 60) nor the -1 for no line can equal,
    // so the first tick repaints even while faded out.
    if (visibility > 0.0f || wasShown || line != shownLine)
        repaintWhatMoved (line);
    shownLine = line;
}

void AliasingSpectrumComponent::repaintWhatMoved (int line)
{
    const auto W = getWidth(), H = getHeight();
    std::array<Column, numBins> columns {};
    const auto count = layoutBars ((float) H, bars);
    for (int i = 0; i < count; ++i)
    {
        const auto& bar = bars[(size_t) i];
        auto& column = columns[(size_t) bar.bin];
        // A bar of no height is not drawn, whatever height below zero it came to.
        const auto height = std::max (bar.height, 0.0f);
        if (bar.kind == Bar::alias)
            column.aliasHeight = height;
        else
        {
            column.height = height;
            column.kind = bar.kind;
        }
    }

    // A new limit line or size moves more than the bars: all of it is drawn again.
    const auto whole = line != shownLine || W != shownWidth || H != shownHeight;
    // From here `columns` holds the previous call's bars. The swap precedes the early return so
    // that the next comparison starts from the current ones.
    shownColumns.swap (columns);
    shownWidth = W;
    shownHeight = H;
    if (whole)
    {
        repaint();
        return;
    }

    // One area around all that moved: each area repainted costs the window a copy to the screen
    // of its own, which sixty thin strips a tick cost more than the rows between them.
    juce::Rectangle<float> moved;
    const auto binWidth = (float) W / (float) numBins;
    for (int bin = 0; bin < numBins; ++bin)
    {
        const auto& was = columns[(size_t) bin];
        const auto& now = shownColumns[(size_t) bin];
        if (was.height == now.height && was.aliasHeight == now.aliasHeight && was.kind == now.kind)
            continue;

        auto top = (float) H, bottom = 0.0f;
        // y counts downwards, so the taller height gives the top: a bar going from 30 to 40 in a
        // height of 100 marks rows 60 to 70. Equal heights must not widen the area.
        const auto span = [&] (float a, float b) {
            if (a == b)
                return;
            top = std::min (top, (float) H - std::max (a, b));
            bottom = std::max (bottom, (float) H - std::min (a, b));
        };
        if (was.kind != now.kind)
            span (0.0f, (float) H); // the bar changes colour from foot to top
        span (was.height, now.height);
        span (was.aliasHeight, now.aliasHeight);

        // The same margin and bar width as in paint(); if the two differed, slivers of old bars
        // would stay on screen.
        const auto x = (float) bin * binWidth + 0.225f * binWidth;
        const juce::Rectangle<float> strip (x, top, 0.55f * binWidth, bottom - top);
        moved = moved.isEmpty() ? strip : moved.getUnion (strip);
    }
    // Every pixel a bar's soft edge touches lies inside the whole pixels around it.
    if (! moved.isEmpty())
        repaint (moved.getSmallestIntegerContainer());
}


void AliasingSpectrumComponent::resized() {}

int AliasingSpectrumComponent::quantisationSteps (float crushAmount) noexcept
{
    const auto c = juce::jlimit (0.0f, 1.0f, std::isfinite (crushAmount) ? crushAmount : 0.0f);
    // The exponent gives 8 at no crush and 2 at full crush, so 256 steps shrink to 4; a crush of
    // 0.5 gives 64.
    const auto q = (int) std::lround (8.0f - 6.0f * std::pow (c, 1.4f));
    return 1 << q;
}

float AliasingSpectrumComponent::barHeight (float levelDb, float height) const noexcept
{
    const auto f = levelDb < -72.0f || ! std::isfinite (levelDb) ? 0.0f : (std::min (levelDb, 0.0f) + 72.0f) / 72.0f;
    const auto n = (float) quantisationSteps (crush);
    // Rounding up keeps a level just above -72 dB visible as one whole step. With 4 steps, -30 dB
    // is 0.58 of the range and is drawn at 0.75 of the height. Visibility is applied after the
    // rounding, so a fade stays smooth.
    return visibility * std::ceil (f * n) / n * height;
}

int AliasingSpectrumComponent::limitBin() const noexcept
{
    const auto a = juce::jlimit (0.0f, 1.0f, std::isfinite (amount) ? amount : 0.0f);
    return (int) std::lround ((1.0f - a) * (float) numBins);
}

int AliasingSpectrumComponent::layoutBars (float height, std::array<Bar, 2 * numBins>& out) const noexcept
{
    int count = 0;
    const auto c = limitBin();
    const auto inBandEnd = std::min (c, numBins);

    for (int i = 0; i < numBins; ++i)
        out[(size_t) count++] = { i, barHeight (bins[(size_t) i].level, height), i < inBandEnd ? Bar::inBand : Bar::aboveLimit };

    if (amount > 0.001f && c > 0)
    {
        // The aliases start from the level at the limit and lose 1.8 dB per bin downwards. With
        // the limit at 30, bin 29 gets the first one and wobbles with bin 31, bin 28 with bin 32.
        // The modulo wraps those sources back to bin 0 when the limit is high.
        const auto m = std::min (std::max (inBandEnd, 0), numBins - 1);
        const auto reference = bins[(size_t) m].level - 1.5f;
        for (int w = 0; inBandEnd - 1 - w >= 0; ++w)
        {
            const auto mirrored = bins[(size_t) ((m + 1 + w) % numBins)];
            const auto a = reference - 1.8f * (float) w + 1.2f * std::sin (mirrored.phase);
            // Skips rather than ends the loop: the wobble can differ by more than 1.8 dB between
            // neighbours, so a lower bin may still pass.
            if (a <= -70.0f)
                continue;
            out[(size_t) count++] = { inBandEnd - 1 - w, barHeight (a, height), Bar::alias };
        }
    }
    return count;
}

void AliasingSpectrumComponent::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto bounds = getLocalBounds().toFloat();

    juce::Path clip;
    clip.addRoundedRectangle (bounds, 14.0f * s);
    g.reduceClipRegion (clip);
    g.fillAll (backgroundColour);

    const auto binWidth = W / (float) numBins;
    const auto c = limitBin();
    if (amount > 0.001f && c < numBins)
    {
        const auto x = (float) std::max (c, 0) * W / (float) numBins;
        const float dashes[] { 4.0f, 4.0f };
        g.setColour (barColour.withAlpha ((juce::uint8) 0x59));
        g.drawDashedLine ({ x, 0.0f, x, H }, dashes, 2, 1.0f);
    }

    const auto count = layoutBars (H, bars);
    const auto inBand = barColour, above = juce::Colours::white.withAlpha ((juce::uint8) 0x40),
               alias = aliasColour.withAlpha ((juce::uint8) 0xe6);
    for (int i = 0; i < count; ++i)
    {
        const auto& bar = bars[(size_t) i];
        if (bar.height <= 0.0f)
            continue;
        g.setColour (bar.kind == Bar::inBand ? inBand : bar.kind == Bar::alias ? alias : above);
        g.fillRect (juce::Rectangle<float> ((float) bar.bin * binWidth + 0.225f * binWidth, H - bar.height,
                                            0.55f * binWidth, bar.height));
    }
}
