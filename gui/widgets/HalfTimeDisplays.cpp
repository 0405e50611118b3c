/*
 * Histogram scrolls columns of recent peaks and hosts a BPMRampComponent, which draws a sawtooth
 * of the beat cycle over them. Each display refresh goes through refreshOnScreen() to refresh(),
 * which turns elapsed time into whole pixels and moves the columns and the ramp by the same count,
 * keeping them in step. The ramp holds its position as displayBeat plus scrolledPixels, so pixels
 * must be turned into beats before the tempo or speed changes. Host positions steer it: small
 * errors are eased out, large ones make it jump.
 */
#include "gui/widgets/HalfTimeDisplays.h"

#include "gui/laf/UiScale.h"
#include "gui/widgets/FadeCounter.h"
#include "gui/widgets/SharedTick.h"

#include <cmath>

//==============================================================================
BPMRampComponent::BPMRampComponent()
{
    setInterceptsMouseClicks (false, false);
}

double BPMRampComponent::beatsForInterval (double choiceValue) noexcept
{
    const auto last = (double) SyncIntervals.size() - 1.0;
    // The value is a table index, rounded and held inside the table; a non-finite one picks the
    // first entry.
    const auto index = std::isfinite (choiceValue) ? juce::jlimit (0.0, last, std::round (choiceValue)) : 0.0;
    return SyncIntervals[(size_t) index];
}

double BPMRampComponent::pixelsPerBeat() const noexcept
{
    // At 60 pixels per second and 120 bpm a beat is 30 pixels wide. Zero means there is no usable
    // scale, and callers test for it before dividing.
    return bpm > 0.0 ? pixelsPerSecond * 60.0 / bpm : 0.0;
}

double BPMRampComponent::currentBeat() const noexcept
{
    const auto k = pixelsPerBeat();
    return k > 0.0 ? displayBeat + scrolledPixels / k : displayBeat;
}

void BPMRampComponent::setTempo (double newBpm) noexcept
{
    if (! std::isfinite (newBpm) || juce::approximatelyEqual (newBpm, bpm))
        return;
    // The pixels scrolled so far are converted at the old tempo: 60 pixels at 30 per beat are 2
    // beats, but would shrink to 1 if read after a drop to half the tempo.
    if (const auto k = pixelsPerBeat(); k > 0.0)
        displayBeat += scrolledPixels / k;
    scrolledPixels = 0.0;
    bpm = newBpm;
}

void BPMRampComponent::setHostPosition (double ppq) noexcept
{
    if (! std::isfinite (ppq))
        return;
    // Two successive positions more than a quarter beat apart count as a jump, such as a loop or a
    // seek. The flag waits for the next scroll().
    if (std::abs (ppq - targetBeat) > 0.25)
        forceResync = true;
    targetBeat = ppq;
}

void BPMRampComponent::setPlaying (bool playing) noexcept
{
    if (playing && ! isPlaying)
    {
        displayBeat = targetBeat;
        scrolledPixels = 0.0;
        forceResync = false;
    }
    isPlaying = playing;
}

void BPMRampComponent::scroll (double newPixelsPerSecond, int pixels) noexcept
{
    if (newPixelsPerSecond > 0.0 && ! juce::approximatelyEqual (newPixelsPerSecond, pixelsPerSecond))
    {
        if (const auto k = pixelsPerBeat(); k > 0.0)
            displayBeat += scrolledPixels / k;
        scrolledPixels = 0.0;
        pixelsPerSecond = newPixelsPerSecond;
    }

    // Stepped before the early return below, so the ramp also fades out while playback is stopped.
    fadeCounter = FadeCounter::step (fadeCounter, isActive && isPlaying && isEnabled());

    if (! isPlaying)
    {
        displayBeat = targetBeat;
        scrolledPixels = 0.0;
        forceResync = false;
        return;
    }

    scrolledPixels += pixels;
    const auto k = pixelsPerBeat();
    if (k > 0.0 && ! forceResync)
    {
        // An error of 0.1 beat moves the display by 0.004 in this call and leaves 0.096 for later
        // ones, so the correction is not seen as a jerk.
        const auto error = targetBeat - (displayBeat + scrolledPixels / k);
        if (std::abs (error) <= 0.25)
        {
            // Small drifts (a late frame, a host's jittery position) are eased out.
            displayBeat += error * 0.04;
            return;
        }
    }
    // Reached without a usable scale, after a flagged jump, or with an error above a quarter beat:
    // the display takes the host's position at once.
    displayBeat = targetBeat;
    scrolledPixels = 0.0;
    forceResync = false;
}

void BPMRampComponent::resized() {}

int BPMRampComponent::buildCurve (juce::Path& out, double W, double H) const
{
    out.clear();
    const auto k = pixelsPerBeat();
    const auto period = cycleBeats / std::max (cycleDivisor, 1);
    if (W <= 0.0 || H <= 0.0 || bpm <= 0.0 || k <= 0.0 || ! (period > 0.0) || ! std::isfinite (period * k))
        return 0;

    // The sawtooth is straight between cycle starts, so it is built from its corners only:
    // the same line as a dense sampling, without hundreds of joints to stroke every frame.
    const auto visible = W / k;
    const auto now = currentBeat();
    const auto top = 2.0f, bottom = (float) H - 2.0f, span = (float) H - 4.0f;
    // fmod keeps the sign of the beat, so positions before zero are lifted by one cycle: with a
    // period of 4, beat -1 gives -0.25 and then 0.75.
    const auto heightAt = [&] (double beat) {
        auto phase = std::fmod (beat, period) / period;
        if (phase < 0.0)
            phase += 1.0;
        return bottom - (float) phase * span;
    };
    const auto xAt = [&] (double beat) { return (float) ((beat - (now - visible)) * k); };

    const auto first = now - visible;
    out.startNewSubPath (0.0f, heightAt (first));

    // A cycle shorter than a pixel would draw a solid block: such cycles are not drawn one by one.
    const auto maxStarts = (int) std::min (std::ceil (visible / period) + 1.0, 2.0 * W + 2.0);
    // The first cycle start strictly after the left edge: with a period of 4 and the edge at beat
    // 5.5, that is beat 8.
    auto start = (std::floor (first / period) + 1.0) * period;
    int cycleStarts = 0;
    for (; start <= now && cycleStarts < maxStarts; start += period)
    {
        const auto x = xAt (start);
        // Top before bottom at the same x: the rising line ends at the top and then drops
        // vertically.
        out.lineTo (x, top);
        out.lineTo (x, bottom);
        ++cycleStarts;
    }
    out.lineTo ((float) W, heightAt (now));
    return cycleStarts;
}

void BPMRampComponent::paint (juce::Graphics& g)
{
    const auto alpha = FadeCounter::fraction (fadeCounter);
    if (alpha <= 0.0f)
        return;

    const auto W = (double) getWidth(), H = (double) getHeight();
    buildCurve (curve, W, H);
    if (curve.isEmpty())
        return;

    const auto top = 2.0f, bottom = (float) H - 2.0f;
    // The fill needs a closed shape, but the stroke further down uses the open curve, so the sides
    // and the floor get no outline.
    area = curve;
    area.lineTo ((float) W, bottom);
    area.lineTo (0.0f, bottom);
    area.closeSubPath();

    const auto midX = (float) W * 0.5f;
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.45f * alpha), midX, top, colour.withAlpha (0.0f), midX,
                                             bottom, false));
    g.fillPath (area);

    g.setColour (colour.withAlpha (alpha));
    g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
namespace Gui
{
Histogram::Histogram() : vblankAttachment (this, [this] { refreshOnScreen(); })
{
    addAndMakeVisible (ramp);
}

Histogram::Histogram (ZUVBasePluginAudioProcessor& p)
    : processor (&p), vblankAttachment (this, [this] { refreshOnScreen(); })
{
    addAndMakeVisible (ramp);
}

Histogram::~Histogram() = default;

void Histogram::pushPeak (float peak) noexcept
{
    if (! std::isfinite (peak))
        return;
    // Keeps the largest magnitude since the last column was written, so a short peak between two
    // columns is not lost.
    pendingPeak = std::max (pendingPeak, std::min (std::abs (peak), 1.0f));
    hasPendingPeak = true;
}

void Histogram::stepFade (bool shown) noexcept
{
    const auto before = fadeCounter;
    fadeCounter = FadeCounter::step (fadeCounter, shown && isEnabled());
    if (fadeCounter != before)
        repaint();
}

void Histogram::refreshOnScreen()
{
    // The framework refreshes a hidden window too; nothing scrolls where nobody looks.
    if (! SharedTick::rests (*this))
        refresh (juce::Time::getMillisecondCounterHiRes() / 1000.0);
}

void Histogram::refresh (double t)
{
    // A negative timestamp means no call has come yet; the first one only sets the starting time.
    if (lastTimestamp < 0.0)
    {
        lastTimestamp = t;
        return;
    }

    // After a pause the gap can be long; the limit of half a second keeps the picture from
    // leaping. The interval is then smoothed, so uneven refreshes still scroll evenly.
    const auto dt = juce::jlimit (0.0, 0.5, t - lastTimestamp);
    lastTimestamp = t;
    frameInterval += (dt - frameInterval) * 0.25;

    const auto pixelsPerSecond = (double) scrollSpeed * 60.0;
    pixelAccumulator += frameInterval * pixelsPerSecond;
    const auto n = (int) std::floor (pixelAccumulator);
    if (n <= 0)
        return;
    // The fraction of a pixel is carried over, so slow speeds keep their average rate.
    pixelAccumulator -= n;

    if (const auto p = pitch(); p > 0 && ! values.empty())
    {
        columnOffset += n;
        // One refresh may complete several columns. The first takes the pending peak and clears
        // it; the others, like a column without new input, repeat the last value.
        while (columnOffset >= p)
        {
            columnOffset -= p;
            const auto v = hasPendingPeak ? pendingPeak : lastPeak;
            auto index = writeIndex.load (std::memory_order_relaxed);
            if (index >= values.size())
                index = 0;
            values[index] = v;
            writeIndex.store ((index + 1) % values.size(), std::memory_order_relaxed);
            lastPeak = v;
            pendingPeak = 0.0f;
            hasPendingPeak = false;
        }
    }

    // Faded out, the columns and the ramp draw nothing that scrolls: the picture stands still.
    const auto wasDrawn = fadeCounter > 0.0f || ramp.fadeCounter > 0.0f;
    // This steps the ramp's fade, so whether anything was drawn is noted beforehand: the step that
    // reaches zero must still repaint.
    ramp.scroll (pixelsPerSecond, n);
    if (wasDrawn || ramp.fadeCounter > 0.0f)
        repaint(); // the ramp is a child: this covers it too
}

void Histogram::resized()
{
    const auto p = std::max (pitch(), 1);
    values.resize ((size_t) std::max (getWidth() / p, 1), 0.0f);
    writeIndex.store (0, std::memory_order_relaxed);
    columnOffset %= p;

    const auto e = juce::roundToInt (20.0f * Ui::scaleOf (*this));
    ramp.setBounds (0, e, getWidth(), std::max (getHeight() - 2 * e, 0));
}

juce::Range<float> Histogram::barSpan (float value) const noexcept
{
    const auto c = (float) getHeight() / 2.0f;
    const auto m = c * heightFraction;
    const auto v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    // The exponent lifts quiet values: 0.5 fills about 66 percent of the half height. Silence
    // keeps 1 pixel on each side of the centre, so a thin line remains.
    const auto h = std::max (1.0f, std::pow (v, 0.6f) * m);
    return { std::floor (c - h + 0.5f), std::floor (c + h + 0.5f) };
}

void Histogram::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto bounds = getLocalBounds().toFloat();

    juce::Path clip;
    clip.addRoundedRectangle (bounds, 16.0f);
    g.reduceClipRegion (clip);
    g.fillAll (backgroundColour);

    const auto n = values.size();
    const auto alpha = FadeCounter::fraction (fadeCounter) * 0.3f;
    if (n == 0 || alpha <= 0.0f)
        return;

    g.setColour (barColour.withAlpha (alpha));
    const auto p = pitch();
    if (p <= 0)
        return;

    // All columns in one path: one fill per frame instead of one per column.
    columns.clear();
    // writeIndex is the next slot to fill, so the newest column lies one before it. Adding n first
    // keeps the unsigned subtraction from wrapping below zero.
    auto slot = (writeIndex.load (std::memory_order_relaxed) + n - 1) % n;
    // With a width of 100, a pitch of 5 and an offset of 2, the newest column starts at 93 and the
    // next older one at 88.
    auto x = W - (columnOffset + p);
    for (size_t i = 0; i < n && x >= 0; ++i)
    {
        const auto span = barSpan (values[slot]);
        const auto bar = juce::Rectangle<float>::leftTopRightBottom ((float) x, span.getStart(), (float) (x + columnWidth),
                                                                    span.getEnd())
                             .getIntersection (bounds);
        if (bar.getWidth() > 0.0f && bar.getHeight() > 0.0f)
            columns.addRoundedRectangle (bar, (float) columnWidth / 2.0f);
        slot = (slot + n - 1) % n;
        x -= p;
    }
    g.fillPath (columns);
}

void Histogram::paintOverChildren (juce::Graphics& g)
{
    // The outline only changes with the size, the scale or its colours: drawn once into an image.
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto w = juce::roundToInt ((float) getWidth() * physical), h = juce::roundToInt ((float) getHeight() * physical);
    if (w <= 0 || h <= 0)
        return;
    if (outlineCache.getWidth() != w || outlineCache.getHeight() != h || cachedOutlineColour != outlineColour
        || cachedOutlineFadeColour != outlineFadeColour)
    {
        outlineCache = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics cg (outlineCache);
        // The image is in physical pixels; this transform lets the outline be drawn in the
        // component's own coordinates.
        cg.addTransform (juce::AffineTransform::scale ((float) w / (float) getWidth(), (float) h / (float) getHeight()));
        const auto W = (float) getWidth(), H = (float) getHeight();
        cg.setGradientFill (juce::ColourGradient (outlineFadeColour.withAlpha (0.0f), W / 2.0f, outlineFadeStart * H,
                                                  outlineColour, W / 2.0f, H, false));
        // The rectangle reaches 1 pixel past both sides, so the straight side strokes fall outside
        // the image, leaving the bottom edge and the corners.
        cg.drawRoundedRectangle (-1.0f, 1.0f, std::max (W + 2.0f, 0.0f), std::max (H - 2.0f, 0.0f), 16.0f, 2.0f);
        cachedOutlineColour = outlineColour;
        cachedOutlineFadeColour = outlineFadeColour;
    }
    // Above where it fades in the outline is wholly transparent: it is blended over the rows
    // below alone, which leaves every pixel as the whole image would.
    g.reduceClipRegion (getLocalBounds().withTrimmedTop (std::max (0, (int) std::floor (outlineFadeStart * (float) getHeight()) - 1)));
    // drawImage uses the context's current opacity, so it is set to full first.
    g.setOpacity (1.0f);
    g.drawImage (outlineCache, getLocalBounds().toFloat());
}
} // namespace Gui
