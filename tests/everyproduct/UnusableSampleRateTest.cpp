// Compiled into every product's tests: a host that prepares the processor at a rate that is no
// positive finite number (0 Hz before its device runs, a negative, a NaN or an infinite rate from
// a broken driver) still gets blocks back, and finite ones, while the transport plays.
#include "core/PluginProcessor.h"
#include "support/HangGuard.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Every effect at work: nothing bypassed and every continuous control half way, so that levels,
// mixes and depths are all above zero whatever the product's defaults.
void everythingAtWork (ProcessorHarness& rig)
{
    for (auto* parameter : rig.processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        if (ranged->getParameterID().containsIgnoreCase ("bypass"))
            ranged->setValueNotifyingHost (0.0f);
        else if (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr)
            ranged->setValueNotifyingHost (0.5f);
    }
#if QUILLMOOR_MAIN_PLUGIN
    rig.everyModuleOn();
#endif
    rig.playHead.set (true, 120.0, 0.0);
}

// The main plug-in's compressor and EQ clean what they are given, so they run once after the
// chain and once before it: each of the other stages is then also the last one in a pass.
#if QUILLMOOR_MAIN_PLUGIN
const bool compressorAndEqAfter[] { true, false };
#else
const bool compressorAndEqAfter[] { false };
#endif
} // namespace

TEST (UnusableSampleRate, EveryStageReturnsFiniteBlocksWhileThePlayersRun)
{
    for (const auto after : compressorAndEqAfter)
        for (const auto rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, compressor and EQ after the chain: " << after);
            ProcessorHarness rig (rate, 512);
            everythingAtWork (rig);
#if QUILLMOOR_MAIN_PLUGIN
            rig.set (CompressorIDs::processAfterChain, after ? 1.0f : 0.0f);
            rig.set (EqIDs::processAfterChain, after ? 1.0f : 0.0f);
#endif

            const HangGuard guard ("Processing after a prepare at " + std::to_string (rate) + " Hz",
                                   std::chrono::seconds (60));
            bool finite = true;
            for (int i = 0; i < 24; ++i)
            {
                auto block = TestSignals::noise (2, 512, 0.5f, i + 1);
                rig.process (block);
                finite = finite && TestSignals::allFinite (block);
            }
            EXPECT_TRUE (finite);
        }
}
