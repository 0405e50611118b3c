#pragma once

#include "gui/laf/UiScale.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Helpers for driving widgets without a display.
namespace WidgetTestSupport
{
// A window root at scale 1, so widgets read a known scale.
struct Root : juce::Component
{
    explicit Root (float scale = 1.0f) { Ui::setWindowScale (*this, scale); }
};

// A left-button mouse event on `target` at `position` (target's coordinates), pressed at `downPosition`.
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                    int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPosition,
             now,
             clicks,
             false };
}

// Records what a host sees of one parameter: gesture starts and ends, values, and the deepest
// nesting of gestures.
struct HostView : juce::AudioProcessorParameter::Listener
{
    explicit HostView (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostView() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float v) override
    {
        values.push_back (v);
        if (depth == 0)
            ++valuesOutsideGesture;
    }
    void parameterGestureChanged (int, bool starting) override
    {
        depth += starting ? 1 : -1;
        maxDepth = std::max (maxDepth, depth);
        (starting ? begins : ends)++;
    }

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
    int begins = 0, ends = 0, depth = 0, maxDepth = 0, valuesOutsideGesture = 0;
};
} // namespace WidgetTestSupport
