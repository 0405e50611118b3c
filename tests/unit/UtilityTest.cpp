/*
 * Tests the helpers that bind controls to parameters, turn audio blocks into meter levels and
 * convert design units to pixels. Bindings run against a real processor's parameter tree, and
 * levels pass through a ring buffer that the test fills itself. The layout tests take their scale
 * either from the desktop, which is process-wide state, or from an argument.
 */
#include "core/PluginProcessor.h"
#include "core/UtilityFunctions.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

TEST (Utility, AttachingBindsKnownIdsAndLeavesUnknownOnesAlone)
{
    ZUVBasePluginAudioProcessor processor;
    juce::Slider slider;
    slider.setRange (0.0, 5.0);
    slider.setValue (3.0);
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    // An id the tree doesn't have must create no attachment, so the slider keeps its own range and
    // value.
    Utility::attachSliders (attachment, "masterOS", slider, processor.apvts);
    EXPECT_EQ (attachment, nullptr);
    EXPECT_EQ (slider.getValue(), 3.0);
    EXPECT_EQ (slider.getMaximum(), 5.0);

    Utility::attachSliders (attachment, "reverbHighCut", slider, processor.apvts);
    ASSERT_NE (attachment, nullptr);
    EXPECT_NEAR (slider.getValue(), 11000.0, 0.5);
    EXPECT_EQ (slider.getMaximum(), 20000.0);
    EXPECT_NEAR (slider.getDoubleClickReturnValue(), 11000.0, 0.5);

    // The synchronous notification makes the attachment write the parameter before the next line
    // reads it.
    slider.setValue (500.0, juce::sendNotificationSync);
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("reverbHighCut")->load(), 500.0f, 0.5f);

    juce::ToggleButton button;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachment;
    Utility::attachButtons (buttonAttachment, "timeBypass", button, processor.apvts);
    EXPECT_TRUE (button.getToggleState());

    juce::ComboBox combo;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachment;
    combo.addItemList ({ "Spring", "Room", "Hall", "Chamber", "Plate" }, 1);
    // Set before attaching, so the box must pick the value up from the parameter. Item ids start
    // at 1 but the index at 0, so 2 selects "Hall".
    TestSignals::setParameter (processor.apvts, "reverbChoices", 2.0f);
    Utility::attachComboBox (comboAttachment, "reverbChoices", combo, processor.apvts);
    EXPECT_EQ (combo.getSelectedItemIndex(), 2);
}

TEST (Utility, MeterValuesComeFromTheNewestBlock)
{
    Fifo<juce::AudioBuffer<float>, 2> ring;
    ring.prepare (2, 64);
    juce::AudioBuffer<float> scratch;
    float left = 1.0f, right = 1.0f;

    // With nothing pushed yet, both outputs must be overwritten with the -60 dB floor, not left at
    // 1.
    Utility::calculateMeterValues (ring, scratch, 2, left, right);
    EXPECT_EQ (left, -60.0f);
    EXPECT_EQ (right, -60.0f);

    // Levels are 20 * log10 of the absolute peak: 0.5 gives -6.0206 dB and 0.001 gives -60 dB.
    // 0.0001 would be -80 dB and is held at the floor, as is silence.
    const struct { float l, r; int channelsArgument; float expectedLeft, expectedRight; } cases[] {
        { 1.0f, -1.0f, 2, 0.0f, 0.0f },
        { 0.5f, 0.001f, 2, -6.0206f, -60.0f },
        { 0.0001f, 0.0f, 2, -60.0f, -60.0f },
        { 0.25f, 0.5f, 1, -6.0206f, -6.0206f }, // one level for both: the louder channel
    };
    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        block.setSample (0, 10, c.l);
        block.setSample (1, 20, c.r);
        ASSERT_TRUE (ring.push (block));
        Utility::calculateMeterValues (ring, scratch, c.channelsArgument, left, right);
        EXPECT_NEAR (left, c.expectedLeft, 1e-3f);
        EXPECT_NEAR (right, c.expectedRight, 1e-3f);
        EXPECT_EQ (ring.getNumAvailableForReading(), 0);
    }

    // Nothing new: the last block is measured again.
    Utility::calculateMeterValues (ring, scratch, 2, left, right);
    // The last case left 0.25 on the left. With two channels asked for, that side now shows its
    // own level, 20 * log10 (0.25) = -12.0412 dB.
    EXPECT_NEAR (left, -12.0412f, 1e-3f);
}

TEST (Utility, DesignUnitsScaleWithTheDesktop)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto previous = desktop.getGlobalScaleFactor();
    desktop.setGlobalScaleFactor (1.5f);
    // The offsets and sizes are scaled, the parent's origin is not: x = 10 + 30 * 1.5 = 55, y = 20
    // + 5 * 1.5 = 27.5, width 150, height 60. The integer form cuts y to 27 while the float form
    // keeps 27.5.
    EXPECT_EQ (Utility::getFigmaPosition ({ 10, 20, 500, 300 }, 5, 100, 40, 30, 0), juce::Rectangle<int> (55, 27, 150, 60));
    EXPECT_EQ (Utility::getFigmaFloatPosition ({ 10.0f, 20.0f, 500.0f, 300.0f }, 5.0f, 100.0f, 40.0f, 30.0f, 0.0f),
               juce::Rectangle<float> (55.0f, 27.5f, 150.0f, 60.0f));
    // The factor belongs to the whole process, and other tests expect it at 1. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    desktop.setGlobalScaleFactor (previous);
}

TEST (Utility, DesignUnitsScaleWithTheScaleGiven)
{
    // The window's own scale wins over the desktop's, which stays at 1.
    EXPECT_EQ (Utility::getFigmaPosition (1.5f, { 10, 20, 500, 300 }, 5, 100, 40, 30), juce::Rectangle<int> (55, 27, 150, 60));
    EXPECT_EQ (Utility::getFigmaFloatPosition (1.5f, { 10.0f, 20.0f, 500.0f, 300.0f }, 5.0f, 100.0f, 40.0f, 30.0f),
               juce::Rectangle<float> (55.0f, 27.5f, 150.0f, 60.0f));
}
