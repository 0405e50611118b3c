#include "support/MessageLoop.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__has_feature)
 #if __has_feature(realtime_sanitizer)
  #define QUILLMOOR_RTSAN 1
 #endif
#endif

#if QUILLMOOR_RTSAN
 #define QUILLMOOR_NONBLOCKING [[clang::nonblocking]]
#else
 #define QUILLMOOR_NONBLOCKING
#endif

namespace
{
// The block call as a host's audio thread makes it: under RealtimeSanitizer any allocation,
// lock, wait or system call inside it is reported and fails the run.
void processBlockOnAudioThread (ZUVBasePluginAudioProcessor& processor, juce::AudioBuffer<float>& buffer,
                                juce::MidiBuffer& midi) QUILLMOOR_NONBLOCKING
{
    processor.processBlock (buffer, midi);
}

// Host automation of the style macro as the audio thread receives it.
void macroChangeOnAudioThread (WobbleProcessor& wobble, const juce::String& id, float value) QUILLMOOR_NONBLOCKING
{
    wobble.parameterChanged (id, value);
}
} // namespace

TEST (RealtimeSanitizer, EveryModuleOnWithMovingParametersAndTransport)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        ProcessorHarness h (rate, 512);
        auto& p = *h.processor;
        h.everyModuleOn();

        juce::Random random (99);
        juce::MidiBuffer midi;
        const auto& parameters = p.getParameters();
        for (int block = 0; block < 300; ++block)
        {
            // Every parameter moves between blocks now and then, including the module choices.
            for (int k = 0; k < 4; ++k)
                if (auto* parameter = parameters[random.nextInt (parameters.size())]; parameter != p.mainBypassParam)
                    parameter->setValueNotifyingHost (random.nextFloat());
            h.playHead.set (block % 60 < 45, 60.0 + (block % 7) * 20.0, block * 0.5);
            if (block % 90 == 30)
                p.setOrderFromMessageThread ({ DSP_Options::Option (5), DSP_Options::Option (4), DSP_Options::Option (0) });

            auto buffer = TestSignals::noise (2, block % 11 == 0 ? 37 : 512, 0.5f, block);
            processBlockOnAudioThread (p, buffer, midi);
            ASSERT_TRUE (TestSignals::allFinite (buffer)) << block;
        }
    }
}

// A style or level change on the audio thread must not write the dependent parameters there
// (that locks and notifies the host): it only leaves a request for the message thread.
TEST (RealtimeSanitizer, StyleMacroChangeOnTheAudioThreadOnlyLeavesARequest)
{
    ProcessorHarness h (48000.0, 512);
    auto& wobble = h.processor->wobbleChoice.dsp;
    const auto depthBefore = h.processor->apvts.getRawParameterValue ("flutterDepth")->load();

    std::thread audioThread ([&] {
        macroChangeOnAudioThread (wobble, "wobbleChoices", 5.0f);
        macroChangeOnAudioThread (wobble, "wobbleCombinedLevel", 100.0f);
    });
    audioThread.join();

    EXPECT_EQ (wobble.macroFlags.load(), WobbleProcessor::pendingMacro);
    EXPECT_EQ (h.processor->apvts.getRawParameterValue ("flutterDepth")->load(), depthBefore);

    // What the audio thread did is enough to wake the message thread, which takes the request.
    EXPECT_TRUE (MessageLoop::runUntil ([&] { return wobble.macroFlags.load() == 0; }, 100.0));
}
