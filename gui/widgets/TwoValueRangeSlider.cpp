#include "gui/widgets/TwoValueRangeSlider.h"

#include <cfloat>
#include <cmath>

TwoValueRangeSlider::TwoValueRangeSlider()
{
    setSliderStyle (juce::Slider::TwoValueHorizontal);
}

TwoValueRangeSlider::~TwoValueRangeSlider() = default;

void TwoValueRangeSlider::mouseDown (const juce::MouseEvent& e)
{
    const auto minX = getPositionOfValue (getMinValue());
    const auto maxX = getPositionOfValue (getMaxValue());
    const auto x = e.position.x;

    const bool nearAThumb = std::abs (x - minX) < thumbGrabPixels || std::abs (x - maxX) < thumbGrabPixels;
    if (nearAThumb || x <= minX || x >= maxX || ! isEnabled())
    {
        isDraggingBand = false;
        juce::Slider::mouseDown (e);
        return;
    }

    isDraggingBand = true;
    bandMouseDownX = x;
    bandStartMin = valueToProportionOfLength (getMinValue());
    bandStartMax = valueToProportionOfLength (getMaxValue());
    bandWidth = bandStartMax - bandStartMin;
    bandListeners.call ([] (BandListener& l) { l.bandGestureStarted(); });
}

void TwoValueRangeSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isDraggingBand)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }

    const auto width = juce::jmax (1, getWidth());
    const auto d = (double) (e.position.x - bandMouseDownX) / (double) width;
    auto newMin = bandStartMin + d;
    auto newMax = bandStartMax + d;
    if (newMin < 0.0)
    {
        newMin = 0.0;
        newMax = bandWidth;
    }
    else if (newMax > 1.0)
    {
        newMin = 1.0 - bandWidth;
        newMax = 1.0;
    }

    // Both values in one step: setting one at a time clamps it against the other's old value,
    // so a fast drag would leave the trailing thumb behind and widen the band.
    setMinAndMaxValues (proportionOfLengthToValue (newMin), proportionOfLengthToValue (newMax),
                        juce::sendNotificationSync);
}

void TwoValueRangeSlider::mouseUp (const juce::MouseEvent& e)
{
    const auto wasDraggingBand = isDraggingBand;
    isDraggingBand = false;
    if (wasDraggingBand)
        bandListeners.call ([] (BandListener& l) { l.bandGestureEnded(); });
    juce::Slider::mouseUp (e);
}

void TwoValueRangeSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    const auto start = getMinimum();
    const auto end = juce::jmax (getMaximum(), start);
    bandListeners.call ([] (BandListener& l) { l.bandGestureStarted(); });
    setMinAndMaxValues (start, end, juce::sendNotificationSync);
    bandListeners.call ([] (BandListener& l) { l.bandGestureEnded(); });
}

//==============================================================================
TwoValueSliderAttachment::TwoValueSliderAttachment (juce::Slider& s, juce::RangedAudioParameter& low,
                                                    juce::RangedAudioParameter& high, float)
    : slider (s), lowParameter (low), highParameter (high)
{
    lowAttachment = std::make_unique<juce::ParameterAttachment> (low, [this] (float) { showParameterValues(); });
    highAttachment = std::make_unique<juce::ParameterAttachment> (high, [this] (float) { showParameterValues(); });

    slider.addListener (this);
    if (auto* rangeSlider = dynamic_cast<TwoValueRangeSlider*> (&slider))
        rangeSlider->addBandListener (this);

    const auto& range = low.getNormalisableRange();
    slider.setNormalisableRange ({ (double) range.start, (double) range.end, 0.0 });
    slider.setSkewFactorFromMidPoint (midPointValue);

    showParameterValues();
    lowAttachment->sendInitialUpdate();
    highAttachment->sendInitialUpdate();
}

TwoValueSliderAttachment::~TwoValueSliderAttachment()
{
    // A window closed in the middle of a drag must not leave the host with an open gesture.
    bandGestureEnded();

    if (auto* rangeSlider = dynamic_cast<TwoValueRangeSlider*> (&slider))
        rangeSlider->removeBandListener (this);
    slider.removeListener (this);
    highAttachment.reset();
    lowAttachment.reset();
}

void TwoValueSliderAttachment::showParameterValues()
{
    if (writingParameters)
        return;

    const auto lo = (double) lowParameter.convertFrom0to1 (lowParameter.getValue());
    const auto hi = (double) highParameter.convertFrom0to1 (highParameter.getValue());
    // Both thumbs at once and from both parameters: a host that moves the pair one after the
    // other must not leave a thumb clamped against the other's stale value.
    slider.setMinAndMaxValues (juce::jmin (lo, hi), hi, juce::dontSendNotification);
    lastMin = (float) slider.getMinValue();
    lastMax = (float) slider.getMaxValue();
}

void TwoValueSliderAttachment::writeIfChanged (juce::RangedAudioParameter& parameter, float value)
{
    const auto normalised = parameter.convertTo0to1 (value);
    const auto current = parameter.getValue();
    const auto difference = std::abs (normalised - current);
    if (difference > FLT_MIN && difference > juce::jmax (std::abs (normalised), std::abs (current)) * FLT_EPSILON)
        parameter.setValueNotifyingHost (normalised);
}

void TwoValueSliderAttachment::sliderValueChanged (juce::Slider*)
{
    const auto minValue = (float) slider.getMinValue();
    const auto maxValue = (float) slider.getMaxValue();

    // A shift-drag of one thumb moves the other one along (JUCE's two-value slider does so):
    // while a drag is open, a value that moves gets its own gesture before it is written.
    const auto dragging = lowGestureActive || highGestureActive;
    const juce::ScopedValueSetter<bool> writing (writingParameters, true);
    if (minValue != lastMin)
    {
        if (dragging)
            beginGesture (lowParameter, lowGestureActive);
        writeIfChanged (lowParameter, minValue);
    }
    if (maxValue != lastMax)
    {
        if (dragging)
            beginGesture (highParameter, highGestureActive);
        writeIfChanged (highParameter, maxValue);
    }

    lastMin = minValue;
    lastMax = maxValue;
}

void TwoValueSliderAttachment::beginGesture (juce::RangedAudioParameter& parameter, bool& active)
{
    if (active)
        return;
    parameter.beginChangeGesture();
    active = true;
}

void TwoValueSliderAttachment::sliderDragStarted (juce::Slider*)
{
    const auto thumb = slider.getThumbBeingDragged();
    if (thumb == 2)
        beginGesture (highParameter, highGestureActive);
    else if (thumb == 1)
        beginGesture (lowParameter, lowGestureActive);
}

void TwoValueSliderAttachment::sliderDragEnded (juce::Slider*)
{
    // The slider reports a thumb's moves asynchronously but the end of the drag at once: write
    // the last move now, so that it lands inside the gesture.
    sliderValueChanged (&slider);
    bandGestureEnded();
}

void TwoValueSliderAttachment::bandGestureStarted()
{
    beginGesture (lowParameter, lowGestureActive);
    beginGesture (highParameter, highGestureActive);
}

void TwoValueSliderAttachment::bandGestureEnded()
{
    if (lowGestureActive)
    {
        lowParameter.endChangeGesture();
        lowGestureActive = false;
    }
    if (highGestureActive)
    {
        highParameter.endChangeGesture();
        highGestureActive = false;
    }
}
