/*
 * Binds controls to parameters, turns queued audio into meter levels and scales design coordinates
 * into component bounds. The three attach functions share one template, which replaces whatever
 * the caller's holder owned. Metering drains the queue into a scratch buffer that the caller keeps
 * between calls, so the last block is measured again when nothing new has arrived. The placement
 * functions hold no state; the overloads without a scale look up the desktop's factor and forward
 * to the others.
 */
#include "core/UtilityFunctions.h"

namespace Utility
{
namespace
{
    template <typename Attachment, typename Control>
    void attach (std::unique_ptr<Attachment>& holder, const juce::String& id, Control& control,
                 juce::AudioProcessorValueTreeState& apvts)
    {
        // An ID the tree lacks leaves the control unbound rather than asserting in the framework.
        if (apvts.getParameter (id) == nullptr)
        {
            // Dropping the old attachment stops the control from driving the parameter it was
            // bound to before.
            holder.reset();
            return;
        }
        // The old attachment lives until the move, so the holder is untouched if construction
        // throws.
        auto fresh = std::make_unique<Attachment> (apvts, id, control);
        holder = std::move (fresh);
    }

    // The floor is -60 dB, but there is no ceiling: a peak of 0.5 gives about -6, 2.0 about +6,
    // and 0 gives -60.
    float peakToDecibels (float peak)
    {
        return juce::jmax (-60.0f, juce::Decibels::gainToDecibels (peak, -60.0f));
    }
} // namespace

// With an unknown ID the slider keeps its earlier double-click value. The default is stored as
// 0..1, so it is converted to the parameter's own range first.
void attachSliders (std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& holder,
                    const juce::String& id, juce::Slider& slider, juce::AudioProcessorValueTreeState& apvts)
{
    attach (holder, id, slider, apvts);
    // A double-click, or a click with Alt, puts the control back where the product starts.
    if (auto* parameter = apvts.getParameter (id))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));
}

void attachButtons (std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>& holder,
                    const juce::String& id, juce::Button& button, juce::AudioProcessorValueTreeState& apvts)
{
    attach (holder, id, button, apvts);
}

void attachComboBox (std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& holder,
                     const juce::String& id, juce::ComboBox& comboBox, juce::AudioProcessorValueTreeState& apvts)
{
    attach (holder, id, comboBox, apvts);
}

void calculateMeterValues (Fifo<juce::AudioBuffer<float>, 2>& meterFifo, juce::AudioBuffer<float>& scratch,
                           int numChannels, float& leftLevel, float& rightLevel)
{
    // Only the newest block survives this loop; peaks in older queued blocks are not shown.
    while (meterFifo.getNumAvailableForReading() > 0)
        meterFifo.pull (scratch);

    const auto numSamples = scratch.getNumSamples();
    if (numChannels == 2 && scratch.getNumChannels() >= 2)
    {
        if (scratch.hasBeenCleared())
        {
            leftLevel = rightLevel = -60.0f;
            return;
        }
        leftLevel = peakToDecibels (scratch.getMagnitude (0, 0, numSamples));
        rightLevel = peakToDecibels (scratch.getMagnitude (1, 0, numSamples));
        return;
    }

    // Reached for any layout but stereo, or when the scratch holds fewer than two channels; both
    // meters then show the loudest channel.
    if (scratch.getNumChannels() == 0 || scratch.hasBeenCleared())
    {
        leftLevel = rightLevel = -60.0f;
        return;
    }
    leftLevel = rightLevel = peakToDecibels (scratch.getMagnitude (0, numSamples));
}

juce::Rectangle<int> getFigmaPosition (float scale, const juce::Rectangle<int>& area, int y, int width, int height,
                                       int x, int)
{
    // Casts truncate towards zero: at scale 1.5 a width of 15 becomes 22.
    return { area.getX() + (int) ((float) x * scale), (int) ((float) area.getY() + (float) y * scale),
             (int) ((float) width * scale), (int) ((float) height * scale) };
}

juce::Rectangle<float> getFigmaFloatPosition (float scale, const juce::Rectangle<float>& area, float y, float width,
                                              float height, float x, float)
{
    return { area.getX() + x * scale, area.getY() + y * scale, width * scale, height * scale };
}

juce::Rectangle<int> getFigmaPosition (const juce::Rectangle<int>& area, int y, int width, int height, int x, int unused)
{
    return getFigmaPosition ((float) juce::Desktop::getInstance().getGlobalScaleFactor(), area, y, width, height, x,
                             unused);
}

juce::Rectangle<float> getFigmaFloatPosition (const juce::Rectangle<float>& area, float y, float width, float height,
                                              float x, float unused)
{
    return getFigmaFloatPosition ((float) juce::Desktop::getInstance().getGlobalScaleFactor(), area, y, width, height,
                                  x, unused);
}
} // namespace Utility
