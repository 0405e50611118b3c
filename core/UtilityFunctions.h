/*
 * Declares helpers that editors call to bind controls, read meters and place components. Callers
 * own everything that lasts: the attachment holders, the meter's scratch buffer and the areas
 * passed in. Placement comes in whole-pixel and fractional forms, each with the scale either given
 * or taken from the desktop.
 */
#pragma once

#include "core/Fifo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Utility
{
// A parameter that tells hosts it moves other parameters.
template <typename ParameterType>
struct MetaParameter : ParameterType
{
    using ParameterType::ParameterType;
    // Overrides whatever the base type answers; the inherited constructors let it stand in for
    // that type unchanged.
    bool isMetaParameter() const override { return true; }
};

// The holder must be emptied before the slider or the parameter state is destroyed, since the
// attachment refers to both.
void attachSliders (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& holder,
                    const juce::String& parameterID, juce::Slider& slider, juce::AudioProcessorValueTreeState& apvts);
void attachButtons (std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& holder,
                    const juce::String& parameterID, juce::Button& button, juce::AudioProcessorValueTreeState& apvts);
void attachComboBox (std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& holder,
                     const juce::String& parameterID, juce::ComboBox& comboBox, juce::AudioProcessorValueTreeState& apvts);

// Pass the same scratch each time: with an empty queue its old contents give the levels, in
// decibels from -60 up.
void calculateMeterValues (Fifo<juce::AudioBuffer<float>, 2>& meterFifo, juce::AudioBuffer<float>& scratch,
                           int numChannels, float& leftLevel, float& rightLevel);

juce::Rectangle<int> getFigmaPosition (const juce::Rectangle<int>& area, int y, int width, int height, int x, int unused);
juce::Rectangle<float> getFigmaFloatPosition (const juce::Rectangle<float>& area, float y, float width, float height,
                                              float x, float unused);

// The same placement with the scale given, so that each window uses its own (Ui::scaleOf)
// rather than the process-wide desktop factor.
juce::Rectangle<int> getFigmaPosition (float scale, const juce::Rectangle<int>& area, int y, int width, int height,
                                       int x, int unused = 0);
// Offsets are scaled but the area's origin is not, and fractions are kept: origin 10, x 5 and
// scale 1.5 give 17.5.
juce::Rectangle<float> getFigmaFloatPosition (float scale, const juce::Rectangle<float>& area, float y, float width,
                                              float height, float x, float unused = 0.0f);
} // namespace Utility
