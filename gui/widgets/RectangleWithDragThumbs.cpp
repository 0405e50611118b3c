/*
 * Lets the user drag thumbs on a pad, each thumb steering two parameters: the even ID along x and
 * the odd one along y. A drag runs from Thumb::mouseDrag through onMove to moveThumb, which writes
 * normalised values to the host. In the other direction, the attached sliders report value changes
 * to sliderValueChanged, which sets the curves and places the thumbs. Two flags keep these paths
 * apart: isDraggingThumb during a write, and the thumb's own drag state between press and release.
 * beginDrag and endDrag bracket each drag as a host gesture, with gestureOpen pairing the calls,
 * while a timer steps the fade.
 */
#include "gui/widgets/RectangleWithDragThumbs.h"

#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "gui/laf/FontHelpers.h"
#include "gui/laf/UiScale.h"
#include "gui/widgets/FadeCounter.h"

#include <cmath>

//==============================================================================
Thumb::Thumb()
{
    // These limits apply only in mouseDrag's fallback branch, where the parent had no size at the
    // press.
    constrainer.setMinimumOnscreenAmounts (25, 25, 25, 25);
}

Thumb::~Thumb() = default;

int Thumb::pixels (int designSize) const
{
    return std::max (1, juce::roundToInt ((float) designSize * Ui::scaleOf (*this)));
}

void Thumb::resizeAroundCentre (int side)
{
    // A thumb at x = 10 and 20 wide, resized to 30, moves to 10 + 10 - 15 = 5, so its centre stays
    // at 20.
    setBounds (getX() + getWidth() / 2 - side / 2, getY() + getHeight() / 2 - side / 2, side, side);
}

void Thumb::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled() || isHovered)
        return;
    isHovered = true;
    resizeAroundCentre (pixels (hoverSize));
    repaint();
}

void Thumb::mouseExit (const juce::MouseEvent&)
{
    // Unlike mouseEnter, this does not ask whether the thumb is enabled: one disabled under the
    // pointer must still shrink back.
    if (! isHovered)
        return;
    isHovered = false;
    resizeAroundCentre (pixels (normalSize));
    repaint();
}

void Thumb::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragger.startDraggingComponent (this, e);
    // The parent's size is taken once per press, and mouseDrag clamps against this copy for the
    // whole drag.
    if (auto* parent = getParentComponent())
        parentBounds = parent->getBounds();
    dragging = true;
    if (onDragStart)
        onDragStart();
}

void Thumb::mouseDrag (const juce::MouseEvent& e)
{
    // The dragging test ignores a drag whose press came while the thumb was disabled, since the
    // dragger and the host gesture were never started for it.
    if (! isEnabled() || ! dragging)
        return;

    if (parentBounds.getWidth() > 0 && parentBounds.getHeight() > 0)
    {
        dragger.dragComponent (this, e, nullptr);
        auto x = getX(), y = getY();
        // Clamped to the far edge first and to 0 last, so a pad narrower than the thumb pins
        // it at 0 instead of pushing it out to the left.
        x = x < 0 ? 0 : std::max (0, std::min (x, parentBounds.getWidth() - getWidth()));
        y = y < 0 ? 0 : std::max (0, std::min (y, parentBounds.getHeight() - getHeight()));
        setTopLeftPosition (x, y);
    }
    else
    {
        dragger.dragComponent (this, e, &constrainer);
    }

    // Reports the top-left corner, not the centre; moveThumb computes its travel to match.
    if (onMove)
        onMove (getPosition().toDouble());
}

void Thumb::mouseUp (const juce::MouseEvent&)
{
    // Runs even if the thumb was disabled mid-drag: the gesture opened at the press must close.
    if (! dragging)
        return;
    // Cleared before the callback, because endDrag places the thumbs again and a thumb still
    // marked as dragged would be skipped.
    dragging = false;
    if (onDragEnd)
        onDragEnd();
}

void Thumb::mouseDoubleClick (const juce::MouseEvent&)
{
    if (isEnabled() && onReset)
        onReset();
}

void Thumb::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto midX = (float) (w / 2);
    const auto inset = 4.0f * Ui::scaleOf (*this);

    g.setGradientFill (juce::ColourGradient (outerTopColour, midX, 0.0f, outerBottomColour, midX, (float) h, false));
    // The half-pixel offset and the size reduced by one keep the smoothed rim inside the bounds.
    g.fillEllipse (0.5f, 0.5f, (float) std::max (w - 1, 0), (float) std::max (h - 1, 0));

    g.setGradientFill (juce::ColourGradient (innerTopColour, midX, 0.0f, innerBottomColour, midX, (float) h, false));
    g.fillEllipse (inset, inset, std::max ((float) w - 2.0f * inset, 0.0f), std::max ((float) h - 2.0f * inset, 0.0f));
}

//==============================================================================
RectangleWithDragThumbs::RectangleWithDragThumbs (ZUVBasePluginAudioProcessor& p, const juce::Array<juce::String>& ids,
                                                  const char* backgroundSvg, int backgroundSvgSize, bool tempoSynced,
                                                  juce::StringArray labelTexts, std::vector<double> divisions)
    : processor (p), parameterIDs (ids), isTempoSynced (tempoSynced), noteDivisions (std::move (divisions)),
      labels (std::move (labelTexts))
{
    build (backgroundSvg, backgroundSvgSize, {});
}

RectangleWithDragThumbs::RectangleWithDragThumbs (ZUVBasePluginAudioProcessor& p, const juce::Array<juce::String>& ids,
                                                  const juce::String& backgroundResourceName, bool tempoSynced,
                                                  juce::StringArray labelTexts, std::vector<double> divisions)
    : processor (p), parameterIDs (ids), isTempoSynced (tempoSynced), noteDivisions (std::move (divisions)),
      labels (std::move (labelTexts))
{
    // With no data passed in, build goes on to look the picture up by name.
    build (nullptr, 0, backgroundResourceName);
}

void RectangleWithDragThumbs::build (const char* backgroundSvg, int backgroundSvgSize, const juce::String& resourceName)
{
    // The default picture goes in first and is replaced only when another one loads, so bad data
    // or an unknown name leaves the default in place.
    background = artwork->getDrawable ("dragThumb_background_svg");
    startTimer();
    // This is the value stepFade settles on for an enabled pad, so such a pad does not fade in
    // when it is first shown.
    fadeCounter = FadeCounter::steps;

    labelFont = juce::Font (juce::FontOptions (Utility::getInterFont().getTypefacePtr()).withPointHeight (9.0f));

    if (backgroundSvg != nullptr && backgroundSvgSize > 0)
    {
        if (auto parsed = juce::Drawable::createFromImageData (backgroundSvg, (size_t) backgroundSvgSize))
            background = std::move (parsed);
    }
    else if (resourceName.isNotEmpty())
    {
        if (auto named = artwork->getDrawable (resourceName))
            background = std::move (named);
    }

    // An odd trailing ID has no partner: it is ignored (no thumb moves along one axis only).
    const auto numThumbs = (size_t) std::max (parameterIDs.size() / 2, 1);
    // All curves are added before the first thumb, so no curve can cover a thumb. With no IDs at
    // all there is still one curve and one thumb, tied to no parameter.
    for (size_t k = 0; k < numThumbs; ++k)
    {
        curves.push_back (std::make_unique<FlutterAndWowLineComponent>());
        addAndMakeVisible (*curves.back());
    }
    for (size_t k = 0; k < numThumbs; ++k)
    {
        thumbs.push_back (std::make_unique<Thumb>());
        addAndMakeVisible (*thumbs.back());
    }
    for (size_t k = 0; k < numThumbs; ++k)
    {
        // These sliders are not added to the pad as children. They hold each parameter's value and
        // range and report its changes.
        xSliders.add (new juce::Slider());
        ySliders.add (new juce::Slider());
    }
    xAttachments.resize (numThumbs);
    yAttachments.resize (numThumbs);
    gestureOpen.assign (numThumbs, false);

    for (auto* slider : xSliders)
        slider->addListener (this);
    for (auto* slider : ySliders)
        slider->addListener (this);

    // Curves, thumbs and sliders must all exist by now, because a slider that changes while being
    // attached calls sliderValueChanged, which indexes them all. With five IDs there are two
    // thumbs and the bound is min (5, 4) = 4; IDs 2 and 3 go to the second thumb's x and y.
    for (int i = 0; i < std::min (parameterIDs.size(), (int) numThumbs * 2); ++i)
    {
        const auto k = (size_t) (i / 2);
        if (i % 2 == 0)
            Utility::attachSliders (xAttachments[k], parameterIDs[i], *xSliders[(int) k], processor.apvts);
        else
            Utility::attachSliders (yAttachments[k], parameterIDs[i], *ySliders[(int) k], processor.apvts);
    }

    thumbMoveCallback();
    thumbResetCallback();
}

// Open gestures are ended here in the body, while the thumbs, curves and sliders still exist:
// endDrag finishes by calling sliderValueChanged, which uses them.
RectangleWithDragThumbs::~RectangleWithDragThumbs()
{
    // A pad closed in the middle of a drag still ends the host's gesture.
    for (size_t k = 0; k < gestureOpen.size(); ++k)
        endDrag (k);
    for (auto* slider : xSliders)
        slider->removeListener (this);
    for (auto* slider : ySliders)
        slider->removeListener (this);
}

int RectangleWithDragThumbs::thumbPixels (int designSize) const
{
    return std::max (1, juce::roundToInt ((float) designSize * Ui::scaleOf (*this)));
}

juce::RangedAudioParameter* RectangleWithDragThumbs::parameterAt (int idIndex) const
{
    if (idIndex < 0 || idIndex >= parameterIDs.size())
        return nullptr;
    // getParameter gives null for an ID it does not know, so callers have to test the result as
    // they do for an index out of range.
    return processor.apvts.getParameter (parameterIDs[idIndex]);
}

void RectangleWithDragThumbs::thumbMoveCallback()
{
    for (size_t k = 0; k < thumbs.size(); ++k)
    {
        // k is captured by value, so each thumb keeps its own index after the loop has ended.
        thumbs[k]->onMove = [this, k] (juce::Point<double> p) { moveThumb (k, p); };
        thumbs[k]->onDragStart = [this, k] { beginDrag (k); };
        thumbs[k]->onDragEnd = [this, k] { endDrag (k); };
    }
}

void RectangleWithDragThumbs::thumbResetCallback()
{
    for (size_t k = 0; k < thumbs.size(); ++k)
        thumbs[k]->onReset = [this, k] { resetThumb (k); };
    repaint();
}

void RectangleWithDragThumbs::beginDrag (size_t k)
{
    // A second start without an end is ignored, so the host sees one begin for each end.
    if (k >= gestureOpen.size() || gestureOpen[k])
        return;
    gestureOpen[k] = true;
    for (const auto i : { (int) k * 2, (int) k * 2 + 1 })
        if (auto* p = parameterAt (i))
            p->beginChangeGesture();
}

void RectangleWithDragThumbs::endDrag (size_t k)
{
    if (k >= gestureOpen.size() || ! gestureOpen[k])
        return;
    gestureOpen[k] = false;
    for (const auto i : { (int) k * 2, (int) k * 2 + 1 })
        if (auto* p = parameterAt (i))
            p->endChangeGesture();

    // A choice parameter snaps to its nearest entry: the released thumb lands where the value is.
    sliderValueChanged (nullptr);
}

void RectangleWithDragThumbs::moveThumb (size_t k, juce::Point<double> p)
{
    // Set around the two writes, so that a slider change they cause does not move a thumb from
    // under the pointer.
    isDraggingThumb = true;
    // Example: on a pad 200 wide with a hovered thumb of 30, e is 15 and spanX is 170, the same
    // range mouseDrag allows for the left edge. A left edge at 85 gives 85 / 170 = 0.5.
    const auto e = thumbPixels (hoverThumbSize) / 2;
    // A pad no larger than the hovered thumb has no travel: both ends read as 0.
    const auto spanX = (double) (getWidth() - 2 * e), spanY = (double) (getHeight() - 2 * e);
    const auto proportion = [] (double v, double span) { return span > 0.0 ? juce::jlimit (0.0, 1.0, v / span) : 0.0; };

    if (auto* x = parameterAt ((int) k * 2))
        x->setValueNotifyingHost ((float) proportion (p.x, spanX));
    // The top of the pad is the highest value, hence the flip. The span is tested again because
    // flipping the 0 of a pad without travel would give 1.
    if (auto* y = parameterAt ((int) k * 2 + 1))
        y->setValueNotifyingHost ((float) (spanY > 0.0 ? 1.0 - proportion (p.y, spanY) : 0.0));

    // sliderValueChanged returns before its own repaint while isDraggingThumb is set, so the pad
    // is repainted here.
    repaint();
    isDraggingThumb = false;
}

void RectangleWithDragThumbs::resetThumb (size_t k)
{
    // Inside a drag (the second press of a double-click) the drag's gesture already brackets it.
    const auto inGesture = k < gestureOpen.size() && gestureOpen[k];
    for (const auto i : { (int) k * 2, (int) k * 2 + 1 })
        if (auto* p = parameterAt (i))
        {
            // Outside a drag each parameter gets a short gesture of its own. Opening one inside a
            // drag would nest it in the gesture from beginDrag.
            if (! inGesture)
                p->beginChangeGesture();
            p->setValueNotifyingHost (p->getDefaultValue());
            if (! inGesture)
                p->endChangeGesture();
        }
}

float RectangleWithDragThumbs::curveRate (size_t k) const
{
    // Without tempo following, the x value is itself the rate in cycles per second.
    const auto xValue = xSliders[(int) k]->getValue();
    double rate = xValue;
    if (curvesFollowTempo)
    {
        // No table or an unusable entry: the curve stands rather than dividing by nothing.
        rate = 0.0;
        if (! noteDivisions.empty())
        {
            const auto last = (int) noteDivisions.size() - 1;
            // The finite test comes before the cast, since converting NaN or infinity to int is
            // undefined. The limit then keeps the index inside the table, so an x value of 9 with
            // four entries picks entry 3.
            const auto i = juce::jlimit (0, last, std::isfinite (xValue) ? (int) xValue : 0);
            const auto beats = noteDivisions[(size_t) i];
            // At 120 bpm, an entry of 0.5 beats gives 120 / 60 / 0.5 = 4 cycles per second.
            if (beats > 0.0)
                rate = processor.bpm.load (std::memory_order_relaxed) / 60.0 / beats;
        }
    }
    return (float) std::max (rate, 0.0);
}

void RectangleWithDragThumbs::sliderValueChanged (juce::Slider*)
{
    if (thumbs.empty())
    {
        repaint();
        return;
    }

    const auto hover = thumbPixels (hoverThumbSize), s = thumbPixels (normalThumbSize);
    // m is the gap between the normal and the hovered outline. On a pad 200 wide with sizes 30 and
    // 20, m is 5 and x runs from 5 to 175, so the centre runs from 15 to 185. A hovered thumb
    // dragged from 0 to 170 covers the same centres, which is why a released thumb stays under the
    // pointer.
    const auto m = (hover - s) / 2;
    const auto right = m + std::max (getWidth() - 2 * m, 0);
    const auto bottom = m + std::max (getHeight() - 2 * m, 0);

    for (size_t k = 0; k < thumbs.size(); ++k)
    {
        auto& X = *xSliders[(int) k];
        auto& Y = *ySliders[(int) k];
        auto& curve = *curves[k];

        const auto r = curveRate (k);
        curve.rate = r;
        curve.updatePhaseStep();
        // The phase in radians covered in a sixtieth of a second: 2 cycles per second give 2 *
        // 6.283 / 60, about 0.209.
        curve.phaseIncrement = r * juce::MathConstants<float>::twoPi / 60.0f;
        curve.resumeIfMoving();

        const auto yRange = Y.getMaximum() - Y.getMinimum();
        // An empty range gives depth 0 instead of a division by zero.
        curve.depth = yRange > 0.0 ? juce::jlimit (0.0f, 1.0f, (float) ((Y.getValue() - Y.getMinimum()) / yRange)) : 0.0f;

        if (isDraggingThumb)
            return; // the dragged thumb follows the pointer; the move callback repaints

        auto& thumb = *thumbs[k];
        // Skips only the held thumb: its curve has been updated above, and the remaining thumbs
        // are still placed.
        if (thumb.isBeingDragged())
            continue;

        const auto xRange = X.getMaximum() - X.getMinimum();
        const auto xProportion = xRange > 0.0 ? (X.getValue() - X.getMinimum()) / xRange : 0.0;
        const auto x = (double) m + xProportion * (double) (right - s - m);
        // Unlike the linear depth above, this proportion takes in the slider's skew. It is
        // subtracted from the lowest position, so a larger value sits higher.
        const auto q = Y.valueToProportionOfLength (Y.getValue());
        const auto y = (double) (bottom - s) - q * (double) (bottom - s - m);

        auto box = juce::Rectangle<int> ((int) x, (int) y, s, s);
        // A thumb under the pointer keeps its hover size around the same centre.
        if (thumb.isHovered)
            box = box.withSizeKeepingCentre (hover, hover);
        thumb.setBounds (box);
    }

    repaint();
}

void RectangleWithDragThumbs::resized()
{
    // Thumb positions are worked out again from the slider values, not scaled from the old bounds,
    // so repeated resizing adds up no rounding error.
    for (size_t k = 0; k < thumbs.size(); ++k)
    {
        sliderValueChanged (xSliders[(int) k]);
        sliderValueChanged (ySliders[(int) k]);
    }

    if (stackCurves && ! curves.empty())
    {
        auto free = getLocalBounds();
        const auto n = (int) thumbs.size();
        for (auto& curve : curves)
            curve->setBounds (free.removeFromTop (free.getHeight() / n));
    }
}

void RectangleWithDragThumbs::stepFade()
{
    const auto before = fadeCounter;
    fadeCounter = FadeCounter::step (fadeCounter, isEnabled());
    if (fadeCounter != before)
        repaint();

#if QUILLMOOR_MAIN_PLUGIN
    // The curves' amplitude follows the master level: they are redrawn when it moves (a paint
    // of the pad alone may have handed them the level already).
    if (followMasterLevel)
        if (const auto level = processor.mainLevelValue.load (std::memory_order_relaxed); level != tickedMasterLevel)
        {
            // Kept apart from paint's cachedMasterLevel: if both shared one field, a paint that
            // came first would hide the change and the curves would miss their repaint.
            tickedMasterLevel = level;
            for (auto& curve : curves)
            {
                curve->masterLevel = level;
                curve->repaint();
                curve->resumeIfMoving();
            }
        }
#else
    // Nothing to follow but the fade: the timer rests once it has settled.
    if (fadeCounter == (isEnabled() ? FadeCounter::steps : 0))
        stopTimer();
#endif
}

void RectangleWithDragThumbs::enablementChanged()
{
    // stepFade may have stopped the timer once the fade had settled, so a change of state has to
    // start it again. A running timer is left alone.
    if (! isTimerRunning())
        startTimer();
}

void RectangleWithDragThumbs::timerCallback() { stepFade(); }

juce::String RectangleWithDragThumbs::xLabelText() const
{
    if (xSliders.isEmpty())
        return {};
    const auto& X = *xSliders[0];
    const auto value = X.getValue();
    if (isTempoSynced)
    {
        // A value that is not finite becomes -1, which the range test turns into an empty label,
        // as it does for a choice beyond the list.
        const auto i = std::isfinite (value) ? (int) value : -1;
        return juce::isPositiveAndBelow (i, labels.size()) ? labels[i] : juce::String();
    }
    // The slider's maximum picks the format: above 2 the value is cut to whole Hz, so 7.8 reads "7
    // Hz"; otherwise it has one decimal, such as "1.5 Hz".
    if (X.getMaximum() > 2.0)
        return juce::String ((int) value) + " Hz";
    return juce::String (value, 1) + " Hz";
}

juce::String RectangleWithDragThumbs::yLabelText() const
{
    if (ySliders.isEmpty())
        return {};
    const auto& Y = *ySliders[0];
    const auto range = Y.getMaximum() - Y.getMinimum();
    // On a range of 0 to 0.5, a value of 0.25 gives 0.25 * 100 / 0.5 = 50 %. An empty range reads
    // as 0 %.
    const auto percent = range > 0.0 ? (Y.getValue() - Y.getMinimum()) * 100.0 / range : 0.0;
    return juce::String ((int) percent) + " %";
}

void RectangleWithDragThumbs::paint (juce::Graphics& g)
{
    const auto s = Ui::scaleOf (*this);
    const auto bounds = getLocalBounds().toFloat();

    juce::Path clip;
    clip.addRoundedRectangle (bounds, 14.0f * s);
    g.reduceClipRegion (clip);

    // The picture is rendered once per size and scale: the curves above it repaint every frame.
    if (background != nullptr && ! bounds.isEmpty())
    {
        const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
        // The cache is sized in physical pixels: a pad 200 wide on a display with scale 2 gets an
        // image 400 wide, which keeps the picture sharp. Moving to a display with another scale
        // changes w and h and so renders it anew.
        const auto w = juce::roundToInt ((float) getWidth() * physical), h = juce::roundToInt ((float) getHeight() * physical);
        if (backgroundCache.getWidth() != w || backgroundCache.getHeight() != h)
        {
            backgroundCache = juce::Image (juce::Image::ARGB, std::max (w, 1), std::max (h, 1), true);
            juce::Graphics cg (backgroundCache);
            background->drawWithin (cg, backgroundCache.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        }
        // drawImage uses the context's current opacity, so it is set to full first.
        g.setOpacity (1.0f);
        g.drawImage (backgroundCache, bounds);
    }

    // A module product has no master level: its curves keep the level they were built with.
#if QUILLMOOR_MAIN_PLUGIN
    if (followMasterLevel)
    {
        const auto level = processor.mainLevelValue.load (std::memory_order_relaxed);
        if (level != cachedMasterLevel)
        {
            for (auto& curve : curves)
                curve->masterLevel = level;
            cachedMasterLevel = level;
        }
    }
#endif

    if (! showLabels)
        return;

    g.setColour (juce::Colour (0xff717d8a));
    FontHelpers::setPointHeight (labelFont, 9.0f * s);
    g.setFont (labelFont);

    auto area = getLocalBounds();
    auto bottomStrip = area.removeFromBottom ((int) (15.0f * s));
    auto rightStrip = area.removeFromRight ((int) (36.0f * s));

    // Taking 15 from the top matches the strip already cut from the bottom, so the x label is
    // centred on the pad's middle height.
    rightStrip.removeFromTop ((int) (15.0f * s));
    g.drawText (xLabelText(), rightStrip, juce::Justification::centred, true);
    bottomStrip.removeFromBottom ((int) (4.0f * s));
    g.drawText (yLabelText(), bottomStrip, juce::Justification::centred, true);
}

void RectangleWithDragThumbs::paintOverChildren (juce::Graphics& g)
{
    // Above 29 the fade counts as complete and no veil is drawn. Below that, the veil lies over
    // the curves and thumbs as well and thins out as the fraction rises.
    if (fadeCounter > 29)
        return;
    const auto s = Ui::scaleOf (*this);
    g.setColour (juce::Colour (0xff14171a).withAlpha (1.0f - FadeCounter::fraction (fadeCounter)));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 14.0f * s);
}
