#include "gui/widgets/LinearDualMeterWithSlider.h"

#include <gtest/gtest.h>

#include <cmath>

// Ballistics over frames: rise at once, fall with the decay coefficient, hold the peak for 60
// frames, clamp to -60..0 dB.
TEST (LevelMeter, BallisticsOverFrames)
{
    struct Frame
    {
        float in, drawn, peak;
    };
    struct Case
    {
        const char* name;
        float decay;
        std::vector<Frame> frames;
    };
    const Case cases[] {
        { "no smoothing follows the level", 0.0f, { { -6, -6, -6 }, { -30, -30, -6 }, { -12, -12, -6 }, { -3, -3, -3 } } },
        { "rises at once, falls by the coefficient", 0.5f,
          { { -60, -60, -60 }, { -6, -6, -6 }, { -60, -33, -6 }, { -60, -46.5f, -6 }, { -50, -48.25f, -6 }, { -20, -20, -6 }, { -1, -1, -1 } } },
        { "clamped to the scale", 0.0f, { { 12, 0, 0 }, { -200, -60, 0 }, { NAN, -60, 0 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Gui::LinearGainMeter meter;
        meter.decayCoefficient = c.decay;
        for (const auto& f : c.frames)
        {
            meter.pushLevel (f.in);
            EXPECT_FLOAT_EQ (meter.smoothedLevel, f.drawn);
            EXPECT_FLOAT_EQ (meter.peakLevel, f.peak);
        }
    }
}

TEST (LevelMeter, PeakHoldsSixtyFramesThenDrops)
{
    Gui::LinearGainMeter meter;
    meter.pushLevel (-3.0f);
    for (int frame = 1; frame < 60; ++frame)
    {
        meter.pushLevel (-40.0f);
        ASSERT_FLOAT_EQ (meter.peakLevel, -3.0f) << "frame " << frame;
    }
    meter.pushLevel (-40.0f);
    EXPECT_FLOAT_EQ (meter.peakLevel, -60.0f);
    meter.pushLevel (-40.0f); // and then follows the level again
    EXPECT_FLOAT_EQ (meter.peakLevel, -40.0f);
}

// Repainting moves nothing: a meter painted many times in a frame keeps its fall and hold.
TEST (LevelMeter, PaintingDoesNotAdvanceTheBallistics)
{
    Gui::LinearGainMeter meter;
    meter.setSize (6, 207);
    meter.decayCoefficient = 0.9f;
    meter.pushLevel (-6.0f);
    meter.pushLevel (-60.0f);
    const auto drawn = meter.smoothedLevel;
    juce::Image image (juce::Image::ARGB, 6, 207, true);
    juce::Graphics g (image);
    for (int i = 0; i < 10; ++i)
        meter.paint (g);
    EXPECT_FLOAT_EQ (meter.smoothedLevel, drawn);
    EXPECT_EQ (meter.peakHoldCount, 1);
}

TEST (LevelMeter, DecayFromTheSampleRate)
{
    Gui::LinearGainMeter meter;
    meter.setDecayForSampleRate (48000.0);
    EXPECT_NEAR (meter.decayCoefficient, std::exp (-1.0 / (0.5 * 48000.0 / 1024.0)), 1e-6);
    meter.setDecayForSampleRate (0.0); // not prepared: no smoothing
    EXPECT_EQ (meter.decayCoefficient, 0.0f);
}

TEST (LevelMeterStrip, ReadoutAndName)
{
    LinearDualMeterWithSlider strip ("OUT");
    EXPECT_EQ (strip.nameText(), "OUT");
    EXPECT_EQ (strip.readoutText(), "-inf");
    strip.pushLevels (-6.5f, -12.0f);
    EXPECT_EQ (strip.readoutText(), "-12dB"); // the lower of the two held peaks
}
