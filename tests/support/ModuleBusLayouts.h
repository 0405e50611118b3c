#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// What every module product takes: an input equal to its output, in mono or stereo, and a mono
// input under a stereo output only where the product spreads it to both sides. Nothing wider.
inline void expectModuleBusLayouts (const juce::AudioProcessor& processor, bool monoIntoStereo)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        Set in, out;
        bool accepted;
    } cases[] { { Set::stereo(), Set::stereo(), true },
                { Set::mono(), Set::mono(), true },
                { Set::mono(), Set::stereo(), monoIntoStereo },
                { Set::stereo(), Set::mono(), false },
                { Set::disabled(), Set::stereo(), false },
                { Set::quadraphonic(), Set::quadraphonic(), false },
                { Set::createLCR(), Set::createLCR(), false },
                { Set::create5point1(), Set::create5point1(), false },
                { Set::mono(), Set::create5point1(), false } };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " into " << c.out.getDescription();
    }
}
