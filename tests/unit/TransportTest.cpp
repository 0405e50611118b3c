/*
 * Drives the processor with a scripted play head and checks the transport values held by the
 * processor and its modules. The checks read atomics after a block has run, so every change to the
 * play head needs a processed block before its effect is tested. Covered are the spread of state
 * to the modules, tempos that can't be used, and a host without a play head.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (Transport, PlayStateTempoAndPositionReachTheirOwners)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto buffer = TestSignals::noise (2, 512);

    // 90 and 16.5 differ from the 120 and 0 that stand in when there is no play head, so a module
    // left on such values fails below.
    h.playHead.set (true, 90.0, 16.5);
    h.process (buffer);
    EXPECT_TRUE (p.isPlaying.load());
    EXPECT_EQ (p.bpm.load(), 90.0);
    EXPECT_EQ (p.ppqPosition.load(), 16.5);
    EXPECT_TRUE (p.tapeStop.hostPlaying.load());
    EXPECT_EQ (p.tapeStop.bpm.load(), 90.0);
    EXPECT_TRUE (p.wobbleChoice.dsp.hostIsPlaying.load());
    EXPECT_EQ (p.wobbleChoice.dsp.bpm.load(), 90.0);
    EXPECT_EQ (p.wobbleChoice.dsp.tempo.load(), 90.0);
    EXPECT_TRUE (p.resamplingChoice.dsp.hostPlaying.load());
    EXPECT_EQ (p.halfTimeChoice.dsp.bpm.load(), 90.0);
    EXPECT_EQ (p.halfTimeChoice.dsp.ppq.load(), 16.5);

    // The tape stages of the three saturated bands and of every noise player's age stage follow
    // the host; the first band's and the main chain's stay off.
    const auto& bands = p.multibandChoice.dsp.bandDistortions;
    EXPECT_FALSE (bands[0].tape.active.load());
    for (size_t i = 1; i < bands.size(); ++i)
        EXPECT_TRUE (bands[i].tape.active.load());
    for (auto* player : p.noiseChoice.dsp.allPlayers)
        EXPECT_TRUE (player->ageStage.tapeSaturation.active.load());
    EXPECT_FALSE (p.ageProcessor.tapeSaturation.active.load());

    // A bypassed modulation module does not see the transport running.
    h.set ("wobbleBypass", 1.0f);
    h.process (buffer);
    EXPECT_FALSE (p.wobbleChoice.dsp.hostIsPlaying.load());

    // The wobble bypass is still on here, so its flag would be false either way; the tape stages
    // show the stop instead.
    h.playHead.set (false, 90.0, 16.5);
    h.process (buffer);
    EXPECT_FALSE (p.tapeStop.hostPlaying.load());
    EXPECT_FALSE (bands[1].tape.active.load());
}

TEST (Transport, UnusableTempoKeepsTheLastGoodOne)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    auto buffer = TestSignals::noise (2, 64);

    h.playHead.set (true, 100.0, 0.0);
    h.process (buffer);
    // 1.0e9 is finite and positive, so a check for just those two properties would let it through;
    // the tempo needs an upper limit too.
    for (const auto bad : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1.0e9 })
    {
        h.playHead.set (true, bad, 1.0);
        h.process (buffer);
        EXPECT_EQ (p.bpm.load(), 100.0) << bad;
        EXPECT_EQ (p.tapeStop.bpm.load(), 100.0);
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}

TEST (Transport, NoPlayHeadCountsAsStoppedAt120)
{
    ProcessorHarness h;
    auto& p = *h.processor;
    p.setPlayHead (nullptr);
    auto buffer = TestSignals::noise (2, 64);
    h.process (buffer);
    EXPECT_FALSE (p.isPlaying.load());
    EXPECT_EQ (p.bpm.load(), 120.0);
    EXPECT_EQ (p.ppqPosition.load(), 0.0);

    // A play head that reports playing but no tempo keeps the tempo it had.
    h.playHead.info = {};
    // The info was just reset, so playing is the one thing it reports and its tempo is an empty
    // optional.
    h.playHead.info.setIsPlaying (true);
    p.setPlayHead (&h.playHead);
    h.process (buffer);
    EXPECT_TRUE (p.isPlaying.load());
    EXPECT_EQ (p.bpm.load(), 120.0);
}
