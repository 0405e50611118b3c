// The half-time module in its Standalone, which has no host: it plays as under a host that runs
// at 120 BPM from the moment audio starts, so its segments follow that host's grid.
#include "support/StandalonePlayer.h"

#include <gtest/gtest.h>

TEST (VivuzeriModuleStandalone, ReplaysItsSegmentsOnA120BpmGridFromTheStart)
{
    // Blocks of 10 ms, so that the three seconds are played to their end.
    StandalonePlayer standalone (juce::AudioProcessor::wrapperType_Standalone, 48000.0, 480);
    standalone.set ("timeStretch_mix", 1.0f);
    standalone.set ("timeStretch_speed", 1.0f);    // 1x
    standalone.set ("timeStretch_interval", 2.0f); // 1/4: 24000 samples at 120 BPM and 48 kHz
    standalone.set ("timeStretch_reverse", 1.0f);

    // A rising ramp: played backwards each segment falls, and it rises only where the playback
    // jumps forward to the next segment's start.
    constexpr int length = 48000 * 3, segment = 24000;
    juce::AudioBuffer<float> ramp (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            ramp.setSample (ch, i, (float) i / (float) length);
    const auto output = standalone.play (ramp);

    // Past the mix's 50 ms glide from the dry input, every rise lies within a crossfade (20 ms)
    // before a grid line, and every grid line has one.
    const int crossfade = 960, slack = 2, glide = 2400;
    std::vector<bool> lineRises ((size_t) (length / segment) + 1, false);
    int rises = 0;
    for (int i = glide; i < length; ++i)
    {
        if (output.getSample (0, i) <= output.getSample (0, i - 1) + 1.0e-6f)
            continue;
        ++rises;
        const auto line = (i + crossfade + slack) / segment;
        ASSERT_GE (i, line * segment - crossfade - slack) << "a rise off the grid at sample " << i;
        ASSERT_LE (i, line * segment + slack) << "a rise off the grid at sample " << i;
        lineRises[(size_t) line] = true;
    }
    EXPECT_GT (rises, 0);
    for (int line = 1; line < length / segment; ++line)
        EXPECT_TRUE (lineRises[(size_t) line]) << "no segment starts at grid line " << line;

    EXPECT_TRUE (standalone.processor->isPlaying.load());
    EXPECT_EQ (standalone.processor->bpm.load(), 120.0);
    // The position is the last block's start: two beats a second.
    EXPECT_NEAR (standalone.processor->ppqPosition.load(), (length - 480) / 48000.0 * 2.0, 1.0e-9);
}
