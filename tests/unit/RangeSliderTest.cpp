/*
 * Drives a two-value range slider with hand-built mouse events and checks what reaches the two
 * cutoff parameters it is attached to. The fixture gives the parameters known values, attaches the
 * slider, then registers a log that counts gestures and the writes made outside them. Tests call
 * the slider's mouse handlers directly in press, drag, release order, passing the press position
 * again with each later event. Results are read both from the slider and from the parameters, so a
 * change that stops at either side fails. Positions come from the slider's own value-to-pixel
 * mapping rather than fixed coordinates.
 */
#include "core/PluginProcessor.h"
#include "gui/widgets/TwoValueRangeSlider.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Counts change gestures per parameter index, as a host records them.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int index, float) override
    {
        // Equal counts mean no gesture is open on this parameter. An index not seen before reads
        // as 0 in both maps, so a write before the first gesture is counted too.
        if (begun[index] == ended[index])
            ++writesOutsideAGesture;
    }
    void parameterGestureChanged (int index, bool starting) override { (starting ? begun : ended)[index]++; }
    std::map<int, int> begun, ended;
    int writesOutsideAGesture = 0;
};

// Builds an event at x, halfway down the component. A negative downX means the press was at x
// itself, so a drag must pass its press position, while x may be negative to stand for a pointer
// left of the component.
juce::MouseEvent mouseAt (juce::Component& c, float x, int clicks = 1, float downX = -1.0f,
                          juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    const auto y = (float) c.getHeight() / 2.0f;
    return { juce::Desktop::getInstance().getMainMouseSource(),
             { x, y },
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &c,
             &c,
             now,
             { downX < 0.0f ? x : downX, y },
             now,
             clicks,
             false };
}

class RangeSliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        low = processor.apvts.getParameter ("lowFreqCutoff");
        high = processor.apvts.getParameter ("highFreqCutoff");
        ASSERT_NE (low, nullptr);
        ASSERT_NE (high, nullptr);
        // Set before the attachment exists, so the slider has to pick these values up on
        // construction; the log is not listening yet and does not count them.
        setHost (*low, 200.0f);
        setHost (*high, 2000.0f);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setBounds (0, 0, 300, 45);
        attachment = std::make_unique<TwoValueSliderAttachment> (slider, *low, *high, 0.0f);
        low->addListener (&log);
        high->addListener (&log);
        log.writesOutsideAGesture = 0;
    }

    void TearDown() override
    {
        // The log is declared last and so destroyed first, while the processor's parameters still
        // exist. They must not be left holding a pointer to it.
        low->removeListener (&log);
        high->removeListener (&log);
        attachment.reset();
    }

    // Writes in the parameter's own units without opening a gesture, as automation would.
    static void setHost (juce::RangedAudioParameter& p, float value) { p.setValueNotifyingHost (p.convertTo0to1 (value)); }
    static float valueOf (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

    // Width as a fraction of the track, not a difference of values: it can stay constant while the
    // distance between the two values changes.
    double bandWidth()
    {
        return slider.valueToProportionOfLength (slider.getMaxValue()) - slider.valueToProportionOfLength (slider.getMinValue());
    }

    float minX() const { return slider.getPositionOfValue (slider.getMinValue()); }
    float maxX() const { return slider.getPositionOfValue (slider.getMaxValue()); }

    ZUVBasePluginAudioProcessor processor;
    juce::RangedAudioParameter* low = nullptr;
    juce::RangedAudioParameter* high = nullptr;
    TwoValueRangeSlider slider;
    std::unique_ptr<TwoValueSliderAttachment> attachment;
    GestureLog log;
};
} // namespace

TEST_F (RangeSliderTest, TakesTheParametersAndPutsTheMidPointMidTrack)
{
    EXPECT_NEAR (slider.getMinValue(), 200.0, 0.01);
    EXPECT_NEAR (slider.getMaxValue(), 2000.0, 0.01);
    EXPECT_NEAR (slider.valueToProportionOfLength (TwoValueSliderAttachment::midPointValue), 0.5, 1.0e-9);
}

// Dragging the band moves both values; a fast jump either way keeps its width, and the ends
// pin it. The whole drag is one gesture on each parameter.
TEST_F (RangeSliderTest, BandDragKeepsItsWidthAtAnySpeedBothWays)
{
    const auto width = bandWidth();
    const auto pressX = (minX() + maxX()) / 2.0f;
    // The midpoint is then more than thumbGrabPixels from either thumb, so the press lands on the
    // band.
    ASSERT_GT (maxX() - minX(), 2.0f * TwoValueRangeSlider::thumbGrabPixels);

    slider.mouseDown (mouseAt (slider, pressX));
    ASSERT_TRUE (slider.isDraggingBand);

    // Positions are absolute, so the pointer jumps 150 right, 130 left, 80 left, then 150 right.
    // Each width is compared with the one before the press, so drift cannot build up unnoticed.
    for (const auto x : { pressX + 150.0f, pressX + 20.0f, pressX - 60.0f, pressX + 90.0f })
    {
        slider.mouseDrag (mouseAt (slider, x, 1, pressX));
        EXPECT_NEAR (bandWidth(), width, 1.0e-9) << "dragged to " << x;
        // The tolerance is relative, about 0.02 at 200 and 0.2 at 2000, because parameters hold
        // normalised floats.
        EXPECT_NEAR (valueOf (*low), slider.getMinValue(), slider.getMinValue() * 1.0e-4);
        EXPECT_NEAR (valueOf (*high), slider.getMaxValue(), slider.getMaxValue() * 1.0e-4);
    }

    // The slider is 300 wide, so 1000 pixels passes the end from any press point. Going on to the
    // other end shows that being pinned did not squeeze the band.
    slider.mouseDrag (mouseAt (slider, pressX - 1000.0f, 1, pressX));
    EXPECT_NEAR (slider.valueToProportionOfLength (slider.getMinValue()), 0.0, 1.0e-9);
    EXPECT_NEAR (bandWidth(), width, 1.0e-9);

    slider.mouseDrag (mouseAt (slider, pressX + 1000.0f, 1, pressX));
    EXPECT_NEAR (slider.valueToProportionOfLength (slider.getMaxValue()), 1.0, 1.0e-9);
    EXPECT_NEAR (bandWidth(), width, 1.0e-9);

    slider.mouseUp (mouseAt (slider, pressX + 1000.0f, 1, pressX));
    EXPECT_FALSE (slider.isDraggingBand);
    EXPECT_EQ (log.writesOutsideAGesture, 0);
    for (auto* p : { low, high })
    {
        EXPECT_EQ (log.begun[p->getParameterIndex()], 1) << p->getParameterID();
        EXPECT_EQ (log.ended[p->getParameterIndex()], 1) << p->getParameterID();
    }
}

TEST_F (RangeSliderTest, AThumbDragIsOneGestureOnItsOwnParameter)
{
    // Kept from before the press, since minX() follows the thumb as it moves.
    const auto x = minX();
    slider.mouseDown (mouseAt (slider, x));
    EXPECT_FALSE (slider.isDraggingBand);
    slider.mouseDrag (mouseAt (slider, x - 20.0f, 1, x));
    slider.mouseDrag (mouseAt (slider, x - 40.0f, 1, x));
    slider.mouseUp (mouseAt (slider, x - 40.0f, 1, x));

    EXPECT_LT (valueOf (*low), 190.0f);
    EXPECT_EQ (log.writesOutsideAGesture, 0) << "the last move of a drag is written before its gesture ends";
    EXPECT_NEAR (valueOf (*high), 2000.0f, 0.01f);
    EXPECT_EQ (log.begun[low->getParameterIndex()], 1);
    EXPECT_EQ (log.ended[low->getParameterIndex()], 1);
    // The untouched parameter must see no gesture at all, not merely keep its value.
    EXPECT_EQ (log.begun[high->getParameterIndex()], 0);
    EXPECT_EQ (log.ended[high->getParameterIndex()], 0);
}

// Shift held, a thumb drag moves the other thumb along (the framework's two-value slider does
// so): both parameters change, and each inside a gesture of its own.
TEST_F (RangeSliderTest, AShiftDragMovesBothInsideTheirGestures)
{
    const juce::ModifierKeys shifted (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    const auto x = minX();
    slider.mouseDown (mouseAt (slider, x, 1, x, shifted));
    ASSERT_FALSE (slider.isDraggingBand);
    slider.mouseDrag (mouseAt (slider, x + 20.0f, 1, x, shifted));
    slider.mouseDrag (mouseAt (slider, x + 40.0f, 1, x, shifted));
    slider.mouseUp (mouseAt (slider, x + 40.0f, 1, x, shifted));

    EXPECT_GT (valueOf (*low), 210.0f);
    EXPECT_GT (valueOf (*high), 2100.0f) << "the other thumb moved along";
    EXPECT_EQ (log.writesOutsideAGesture, 0);
    for (auto* p : { low, high })
    {
        EXPECT_EQ (log.begun[p->getParameterIndex()], 1) << p->getParameterID();
        EXPECT_EQ (log.ended[p->getParameterIndex()], 1) << p->getParameterID();
    }
}

TEST_F (RangeSliderTest, DoubleClickOpensTheFullRangeInOneGesture)
{
    // Sent without a preceding press, so the gestures counted below come from the double click
    // alone.
    slider.mouseDoubleClick (mouseAt (slider, (minX() + maxX()) / 2.0f, 2));

    EXPECT_NEAR (valueOf (*low), 20.0f, 0.01f);
    EXPECT_NEAR (valueOf (*high), 20000.0f, 0.5f);
    EXPECT_EQ (log.writesOutsideAGesture, 0);
    for (auto* p : { low, high })
    {
        EXPECT_EQ (log.begun[p->getParameterIndex()], 1) << p->getParameterID();
        EXPECT_EQ (log.ended[p->getParameterIndex()], 1) << p->getParameterID();
    }
}

// A host or preset that moves the pair past each other, low first, must not leave the low thumb
// clamped at the old high value, or the next drag of the high thumb would write it back.
TEST_F (RangeSliderTest, AHostMovingThePairUpwardsIsShownAndNotWrittenBack)
{
    // Until the second call, low is at 5000 while high is still at 2000. Both writes are outside a
    // gesture, so the log's count is not zero in this test.
    setHost (*low, 5000.0f);
    setHost (*high, 15000.0f);
    EXPECT_NEAR (slider.getMinValue(), 5000.0, 0.5);
    EXPECT_NEAR (slider.getMaxValue(), 15000.0, 0.5);

    const auto x = maxX();
    slider.mouseDown (mouseAt (slider, x));
    slider.mouseDrag (mouseAt (slider, x + 10.0f, 1, x));
    slider.mouseUp (mouseAt (slider, x + 10.0f, 1, x));

    // Dragging only the high thumb must leave low where the host put it; a thumb still held at
    // 2000 would show up here if written back.
    EXPECT_NEAR (valueOf (*low), 5000.0f, 0.5f);
    EXPECT_GT (valueOf (*high), 15000.0f);
}
