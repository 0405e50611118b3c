#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

// A host may restore a state, the editor may reorder modules and parameters may move on the
// message thread while the audio thread is inside a block. Under ThreadSanitizer this test must
// report nothing; in a normal build it proves the chain keeps producing finite audio.
TEST (Concurrency, StateRestoresOrdersAndParametersWhileBlocksRun)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    h.everyModuleOn();

    juce::MemoryBlock stateA, stateB;
    p.getStateInformation (stateA);
    {
        ZUVBasePluginAudioProcessor other;
        TestSignals::setParameter (other.apvts, "reverbChoices", 3.0f);
        TestSignals::setParameter (other.apvts, "mainLevel", 0.3f);
        other.setOrderFromMessageThread ({ DSP_Options::Option (5), DSP_Options::Option (1) });
        other.getStateInformation (stateB);
    }

    std::atomic<bool> running { true };
    std::thread messageThread ([&] {
        juce::Random random (5);
        const auto& parameters = p.getParameters();
        for (int i = 0; running.load(); ++i)
        {
            switch (i % 4)
            {
                case 0: p.setStateInformation (stateA.getData(), (int) stateA.getSize()); break;
                case 1: p.setStateInformation (stateB.getData(), (int) stateB.getSize()); break;
                case 2:
                    p.setOrderFromMessageThread ({ DSP_Options::Option (random.nextInt (8)),
                                                   DSP_Options::Option (random.nextInt (8)),
                                                   DSP_Options::Option (random.nextInt (8)) });
                    break;
                default:
                {
                    auto* parameter = parameters[random.nextInt (parameters.size())];
                    if (parameter != p.mainBypassParam)
                        parameter->setValueNotifyingHost (random.nextFloat());
                    juce::MemoryBlock saved;
                    p.getStateInformation (saved);
                    break;
                }
            }
        }
    });

    auto buffer = TestSignals::noise (2, 256);
    for (int block = 0; block < 400; ++block)
    {
        h.playHead.set (block % 50 < 40, 120.0, block * 0.25);
        auto input = TestSignals::noise (2, 256, 0.5f, block);
        buffer.makeCopyOf (input, true);
        h.process (buffer);
        ASSERT_TRUE (TestSignals::allFinite (buffer)) << block;
    }
    running = false;
    messageThread.join();
}

// Hosts may restore state from a thread of their own while the plug-in's message thread applies
// the style macro, from the editor or on behalf of automation. The two must take turns: under
// ThreadSanitizer nothing is reported, and a restore made once both have stopped comes back
// exactly as saved.
TEST (Concurrency, StyleMacroAndStateRestoresFromAnotherThread)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = *h.processor;
    auto& wobble = p.wobbleChoice.dsp;
    auto* style = p.apvts.getParameter ("wobbleChoices");
    auto* level = p.apvts.getParameter ("wobbleCombinedLevel");

    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    std::atomic<bool> running { true };
    std::thread hostThread ([&] {
        juce::Random random (3);
        for (int i = 0; running.load(); ++i)
        {
            if (i % 3 == 0)
                p.setStateInformation (saved.getData(), (int) saved.getSize());
            else
                (i % 3 == 1 ? style : level)->setValueNotifyingHost (random.nextFloat());
        }
    });

    juce::Random random (4);
    for (int i = 0; i < 2000; ++i)
    {
        if (i % 2 == 0)
            wobble.applyPendingMacro();
        else
            (i % 4 == 1 ? style : level)->setValueNotifyingHost (random.nextFloat());
    }
    running = false;
    hostThread.join();

    level->setValueNotifyingHost (0.123f);
    wobble.applyPendingMacro();
    juce::MemoryBlock last;
    p.getStateInformation (last);
    p.setStateInformation (last.getData(), (int) last.getSize());
    wobble.applyPendingMacro();
    juce::MemoryBlock again;
    p.getStateInformation (again);
    EXPECT_EQ (last, again);
}
