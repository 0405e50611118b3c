#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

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
