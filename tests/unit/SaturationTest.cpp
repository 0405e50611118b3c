#include "dsp/Distortion.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
juce::dsp::ProcessSpec makeSpec (double rate, int blockSize, int channels)
{
    return { rate, (juce::uint32) blockSize, (juce::uint32) channels };
}

// With denormals flushed, as a host's audio thread runs.
void processInBlocks (juce::dsp::ProcessorBase& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::ScopedNoDenormals noDenormals;
    TestSignals::processInBlocks (processor, buffer, blockSize);
}

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

float decibels (float ratio) { return 20.0f * std::log10 (ratio); }

// Level change in dB over the last part of a buffer, after every ramp has settled.
float settledGainDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, int channel = 0)
{
    const auto start = in.getNumSamples() / 2;
    return decibels (TestSignals::rms (out, channel, start) / TestSignals::rms (in, channel, start));
}

struct BandSettings
{
    int model = Distortion::SoftClipper;
    float drive = 0.0f, tone = 0.0f, output = 0.0f, mix = 1.0f;
    bool link = false;
    float lowCut = 20.0f, highCut = 20000.0f;
};

void configure (DistortionWithMultiband& slot, const BandSettings& s)
{
    slot.parameterChanged (DistortionIDs::paramDistortionModel, (float) s.model);
    slot.parameterChanged (DistortionIDs::linkParam, s.link ? 1.0f : 0.0f);
    slot.parameterChanged (DistortionIDs::paramDrive, s.drive);
    slot.parameterChanged (DistortionIDs::paramTone, s.tone);
    slot.parameterChanged (DistortionIDs::paramOutput, s.output);
    slot.parameterChanged (DistortionIDs::paramMix, s.mix);
    slot.parameterChanged (DistortionIDs::lowFreqCutoff, s.lowCut);
    slot.parameterChanged (DistortionIDs::highFreqCutoff, s.highCut);
}

void configure (Distortion& band, const BandSettings& s)
{
    band.parameterChanged (DistortionIDs::paramDistortionModel, (float) s.model);
    band.parameterChanged (DistortionIDs::linkParam, s.link ? 1.0f : 0.0f);
    band.parameterChanged (DistortionIDs::paramDrive, s.drive);
    band.parameterChanged (DistortionIDs::paramTone, s.tone);
    band.parameterChanged (DistortionIDs::paramOutput, s.output);
    band.parameterChanged (DistortionIDs::paramMix, s.mix);
}

void setTapeActive (DistortionWithMultiband& slot, bool active)
{
    for (auto& band : slot.bandDistortions)
        band.tape.active = active;
}
} // namespace

//==============================================================================
// The tape model only runs while its owner switches it on, and never touches channels it does
// not own.
TEST (TapeSaturation, InactivePassesEverythingAndActiveLeavesExtraChannelsAlone)
{
    TapeSaturation tape;
    tape.prepare (makeSpec (48000.0, 512, 3));
    auto input = TestSignals::noise (3, 2048, 0.8f);

    auto buffer = input;
    processInBlocks (tape, buffer, 512);
    EXPECT_EQ (TestSignals::maxDifference (buffer, input), 0.0f);

    tape.active = true;
    processInBlocks (tape, buffer, 512);
    EXPECT_GT (TestSignals::maxDifference (buffer, input), 1.0e-3f);
    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (buffer.getSample (2, i), input.getSample (2, i));
}

// The tape's inline sine, cosine and logarithm stand in for libm's per sample; over every
// float in the ranges the tape feeds them, they may differ from the exact value by little more
// than libm's float results do.
TEST (TapeSaturation, InlineMathMatchesLibmOverItsRanges)
{
    struct Case
    {
        const char* name;
        float (*ours) (float);
        double (*exact) (double);
        float from, to;
        // The cosine is only used as 1 - cos, so only its absolute error reaches the sound.
        bool relativeCounts;
    };
    const Case cases[] {
        { "sine", [] (float x) { return TapeMath::sine (x); }, [] (double x) { return std::sin (x); },
          -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true },
        { "cosine", [] (float x) { return TapeMath::cosine (x); }, [] (double x) { return std::cos (x); }, 0.0f,
          juce::MathConstants<float>::halfPi, false },
        { "log", [] (float x) { return TapeMath::naturalLog (x); }, [] (double x) { return std::log (x); }, 1.0f, 256.0f, true },
    };

    for (const auto& c : cases)
    {
        double worstRelative = 0.0, worstAbsolute = 0.0;
        constexpr int steps = 200000;
        for (int i = 0; i <= steps; ++i)
        {
            // Evenly spread points, plus the tiny arguments where relative accuracy is hardest.
            const auto x = i < 1000 ? c.from + (c.to - c.from) * std::ldexp (1.0f, -(i % 120))
                                    : c.from + (c.to - c.from) * (float) i / (float) steps;
            const auto exact = c.exact ((double) x);
            const auto error = std::abs ((double) c.ours (x) - exact);
            worstAbsolute = std::max (worstAbsolute, error);
            if (c.relativeCounts && std::abs (exact) > 0.0)
                worstRelative = std::max (worstRelative, error / std::abs (exact));
        }
        EXPECT_LT (worstRelative, 4.0e-7) << c.name;
        EXPECT_LT (worstAbsolute, 4.0e-7) << c.name;
    }
    EXPECT_EQ (TapeMath::naturalLog (1.0f), 0.0f);
    EXPECT_EQ (TapeMath::sine (0.0f), 0.0f);
    EXPECT_EQ (TapeMath::cosine (0.0f), 1.0f);
}

// A moderate signal keeps its level through the machine at every rate; a hot one is held by
// the clipper.
TEST (TapeSaturation, KeepsModerateLevelsAndClipsHotOnes)
{
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        for (const auto channels : { 1, 2 })
        {
            TapeSaturation tape;
            tape.active = true;
            tape.prepare (makeSpec (rate, 512, channels));

            const auto quiet = TestSignals::sine (channels, (int) rate, 1000.0, rate, 0.1f);
            auto out = quiet;
            processInBlocks (tape, out, 512);
            EXPECT_NEAR (settledGainDb (quiet, out), 0.0f, 2.0f);

            const auto hot = TestSignals::sine (channels, (int) rate / 2, 200.0, rate, 4.0f);
            out = hot;
            processInBlocks (tape, out, 512);
            EXPECT_TRUE (TestSignals::allFinite (out));
            EXPECT_LT (TestSignals::peak (out), 1.3f);
            EXPECT_GT (TestSignals::peak (out), 0.7f);
        }
    }
}

// Stereo blocks run both channels together on vector lanes; mono blocks run the plain per-channel
// code, feeding both paths from the one channel and keeping the right path's result. With the
// same seeds and the same signal in both channels, the right channel of a stereo block must be
// exactly the mono result, whatever the settings, signal and block size. Without flutter the
// lanes take samples in pairs, so odd block sizes leave a last sample to the one-at-a-time code.
TEST (TapeSaturation, StereoLanesGiveExactlyTheSamplesOfThePlainPath)
{
    struct Case
    {
        const char* name;
        void (*apply) (TapeSaturation&);
        float amplitude;
        double sampleRate;
        int blockSize;
    };
    const Case cases[] {
        { "defaults", [] (TapeSaturation&) {}, 0.5f, 48000.0, 512 },
        { "defaults, odd blocks", [] (TapeSaturation&) {}, 0.5f, 48000.0, 333 },
        { "hot, clipping", [] (TapeSaturation& t) { t.inputLevel = 1.0f; t.outputLevel = 1.0f; }, 3.0f, 48000.0, 7 },
        { "no bump, no sub", [] (TapeSaturation& t) { t.headBump = 0.0f; }, 0.5f, 44100.0, 512 },
        { "big bump", [] (TapeSaturation& t) { t.headBump = 1.0f; t.headBumpFrequency = 0.0f; }, 0.8f, 96000.0, 1 },
        { "emphasis extremes", [] (TapeSaturation& t) { t.emphasis = 1.0f; t.crossover = 0.0f; }, 0.5f, 192000.0, 512 },
        { "quiet", [] (TapeSaturation& t) { t.crossover = 1.0f; t.emphasis = 0.0f; }, 1.0e-6f, 22050.0, 511 },
        { "flutter as the noise age sets it", [] (TapeSaturation& t) { t.delayModDepth = 0.6f; t.delayModSpeed = 0.15f; }, 0.5f, 48000.0, 512 },
        { "full flutter", [] (TapeSaturation& t) { t.delayModDepth = 1.0f; t.delayModSpeed = 1.0f; }, 0.5f, 44100.0, 333 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        constexpr int length = 6000;
        auto signal = TestSignals::noise (1, length, c.amplitude, 11);
        // Silence, the smallest numbers and broken samples take their own paths.
        for (int i = 1000; i < 1600; ++i)
            signal.setSample (0, i, 0.0f);
        for (int i = 1600; i < 1700; ++i)
            signal.setSample (0, i, 1.0e-30f * (float) (i - 1650));
        signal.setSample (0, 2000, std::numeric_limits<float>::quiet_NaN());
        signal.setSample (0, 2001, std::numeric_limits<float>::infinity());
        signal.setSample (0, 2002, -1.0e9f);

        TapeSaturation mono, stereo;
        for (auto* t : { &mono, &stereo })
        {
            t->setRandomSeed (1234);
            c.apply (*t);
            t->prepare (makeSpec (c.sampleRate, c.blockSize, t == &mono ? 1 : 2));
            t->active = true;
        }

        auto monoBuffer = signal;
        juce::AudioBuffer<float> stereoBuffer (2, length);
        for (int ch = 0; ch < 2; ++ch)
            stereoBuffer.copyFrom (ch, 0, signal, 0, 0, length);
        processInBlocks (mono, monoBuffer, c.blockSize);
        processInBlocks (stereo, stereoBuffer, c.blockSize);

        for (int i = 0; i < length; ++i)
            ASSERT_EQ (stereoBuffer.getSample (1, i), monoBuffer.getSample (0, i)) << "sample " << i;
        EXPECT_GT (TestSignals::maxDifference (stereoBuffer, TestSignals::noise (2, length, 0.0f)), 0.0f);
    }
}

// With no flutter speed the flutter is a fixed delay of its depth; it must stay exact while
// the write position runs round its line many times.
TEST (TapeSaturation, FlutterDelayStaysExactAcrossLineWraps)
{
    constexpr double rate = 44100.0;
    constexpr int delay = 25; // 50 x depth^6 samples at 44.1 kHz
    constexpr int length = 8 * TapeSaturation::flutterLineLength;

    TapeSaturation flutter, plain;
    for (auto* tape : { &flutter, &plain })
    {
        tape->active = true;
        tape->bias = 0.5f;
        tape->prepare (makeSpec (rate, 256, 2));
    }
    flutter.delayModDepth = std::pow (0.5f, 1.0f / 6.0f);
    flutter.delayModSpeed = 0.0f;

    const auto input = TestSignals::sine (2, length, 220.0, rate, 0.3f);
    juce::AudioBuffer<float> delayed (2, length);
    delayed.clear();
    for (int ch = 0; ch < 2; ++ch)
        delayed.copyFrom (ch, delay, input, ch, 0, length - delay);

    auto throughFlutter = input;
    processInBlocks (flutter, throughFlutter, 256);
    processInBlocks (plain, delayed, 256);

    EXPECT_TRUE (TestSignals::allFinite (throughFlutter));
    EXPECT_LT (TestSignals::maxDifference (throughFlutter, delayed), 2.0e-3f);
}

// Every setting at its extremes, at every rate: nothing runs away.
TEST (TapeSaturation, ExtremeSettingsStayFiniteAndBoundedAtEveryRate)
{
    struct Case
    {
        const char* name;
        void (*apply) (TapeSaturation&);
    };
    const Case cases[] {
        { "soft bias", [] (TapeSaturation& t) { t.bias = 0.0f; } },
        { "hardest bias a band sets", [] (TapeSaturation& t) { t.bias = 0.8f; } },
        { "full flutter", [] (TapeSaturation& t) { t.delayModDepth = 1.0f; t.delayModSpeed = 1.0f; } },
        { "big low bump", [] (TapeSaturation& t) { t.headBump = 1.0f; t.headBumpFrequency = 0.0f; } },
        { "high bump", [] (TapeSaturation& t) { t.headBump = 1.0f; t.headBumpFrequency = 1.0f; } },
        { "crossover low", [] (TapeSaturation& t) { t.crossover = 0.0f; t.emphasis = 1.0f; } },
        { "crossover high", [] (TapeSaturation& t) { t.crossover = 1.0f; t.emphasis = 0.0f; } },
        { "hot in, hot out", [] (TapeSaturation& t) { t.inputLevel = 1.0f; t.outputLevel = 1.0f; } },
        { "out of range", [] (TapeSaturation& t) { t.inputLevel = 7.0f; t.bias = std::numeric_limits<float>::quiet_NaN(); t.crossover = -3.0f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        {
            SCOPED_TRACE (rate);
            TapeSaturation tape;
            tape.active = true;
            c.apply (tape);
            tape.prepare (makeSpec (rate, 512, 2));
            auto buffer = TestSignals::noise (2, (int) rate / 2, 0.9f);
            processInBlocks (tape, buffer, 512);
            ASSERT_TRUE (TestSignals::allFinite (buffer));
            EXPECT_LT (TestSignals::peak (buffer), 1.3f);
            EXPECT_GT (TestSignals::rms (buffer, 0), 0.01f);
        }
    }
}

// NaN, infinite and absurd samples must not poison the filter states: the block stays finite
// and the machine carries on normally afterwards. Silence only gains a tiny noise floor.
TEST (TapeSaturation, BadSamplesAndSilenceGiveSaneOutput)
{
    TapeSaturation tape;
    tape.active = true;
    tape.delayModDepth = 0.7f;
    tape.delayModSpeed = 0.5f;
    tape.prepare (makeSpec (48000.0, 512, 2));

    auto silence = constant (2, 4800, 0.0f);
    processInBlocks (tape, silence, 512);
    EXPECT_LT (TestSignals::peak (silence), 1.0e-6f);

    auto bad = TestSignals::noise (2, 512, 0.5f);
    bad.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    bad.setSample (1, 20, std::numeric_limits<float>::infinity());
    bad.setSample (0, 30, -1.0e30f);
    processInBlocks (tape, bad, 512);
    EXPECT_TRUE (TestSignals::allFinite (bad));
    EXPECT_LT (TestSignals::peak (bad), 1.3f);

    const auto clean = TestSignals::sine (2, 48000, 1000.0, 48000.0, 0.1f);
    auto after = clean;
    processInBlocks (tape, after, 512);
    EXPECT_TRUE (TestSignals::allFinite (after));
    EXPECT_NEAR (settledGainDb (clean, after), 0.0f, 2.0f);
}

//==============================================================================
// Each curve's settled transfer of a steady input, at three drive settings (tone and output at
// 0 dB, full wet). The filters inside the curves pass a steady level through the low-pass and
// block it in the high- and band-pass, which is what the expected values hold.
TEST (Distortion, CurveTransferAtDriveSettings)
{
    struct Case
    {
        int model;
        float drive;
        std::array<float, 3> expected; // for inputs -0.5, 0.1, 0.8
    };
    const Case cases[] {
        { Distortion::SoftClipper, 0.0f, { -0.42385f, 0.09919f, 0.57209f } },
        { Distortion::SoftClipper, 9.0f, { -0.60155f, 0.17185f, 0.72987f } },
        { Distortion::SoftClipper, 18.0f, { -0.63704f, 0.19249f, 0.75736f } },
        { Distortion::Tube, 0.0f, { -0.49751f, 0.09990f, 0.79363f } },
        { Distortion::Tube, 9.0f, { -1.05649f, 0.26429f, 1.63752f } },
        { Distortion::Tube, 18.0f, { -1.17388f, 0.58698f, 1.64944f } },
        { Distortion::Fuzz, 0.0f, { -0.42222f, 0.12651f, 0.51451f } },
        { Distortion::Fuzz, 9.0f, { -0.59237f, 0.33721f, 0.60365f } },
        { Distortion::Fuzz, 18.0f, { -0.60400f, 0.45061f, 0.60522f } },
        { Distortion::Diode, 0.0f, { -0.43730f, 0.09787f, 0.62917f } },
        { Distortion::Diode, 9.0f, { -0.95823f, 0.26337f, 0.97717f } },
        { Distortion::Diode, 18.0f, { -1.00000f, 0.62604f, 1.00000f } },
    };
    const float inputs[] { -0.5f, 0.1f, 0.8f };

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (juce::String (c.model) + " drive " + juce::String (c.drive) + " in " + juce::String (inputs[i]));
            Distortion band;
            configure (band, { c.model, c.drive });
            band.prepare (makeSpec (48000.0, 512, 2));
            auto buffer = constant (2, 9600, inputs[i]);
            processInBlocks (band, buffer, 512);
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_NEAR (buffer.getSample (ch, 9599), c.expected[i], 2.0e-3f);
        }
    }
}

// With the host stopped the tape curve passes audio through, so "Tape" is only drive, tone and
// output gain: the drive counts 15/24 of its decibels, the link takes 10/24 of them back, and
// the output setting maps -24..24 dB onto -17..17 dB. The tone tilts about 2 kHz.
TEST (Distortion, TapeModelWithHostStoppedIsOnlyGainAndTone)
{
    struct Case
    {
        float drive, output;
        bool link;
        float tone;
        double frequency;
        float expectedDb;
    };
    const Case cases[] {
        { 0.0f, 0.0f, false, 0.0f, 1000.0, 0.0f },
        { 24.0f, 0.0f, false, 0.0f, 1000.0, 15.0f },
        { 24.0f, 12.0f, true, 0.0f, 1000.0, 5.0f },
        { 12.0f, -20.0f, true, 0.0f, 1000.0, 2.5f },
        { 0.0f, 24.0f, false, 0.0f, 1000.0, 17.0f },
        { 0.0f, -24.0f, false, 0.0f, 1000.0, -17.0f },
        { 0.0f, 0.0f, false, 12.0f, 12000.0, 12.0f },
        { 0.0f, 0.0f, false, 12.0f, 40.0, -1.2f },
        { 0.0f, 0.0f, false, -12.0f, 12000.0, -12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("drive " + juce::String (c.drive) + " output " + juce::String (c.output) + " link "
                      + juce::String ((int) c.link) + " tone " + juce::String (c.tone));
        Distortion band;
        configure (band, { Distortion::Tape, c.drive, c.tone, c.output, 1.0f, c.link });
        band.prepare (makeSpec (48000.0, 512, 2));
        const auto input = TestSignals::sine (2, 24000, c.frequency, 48000.0, 0.01f);
        auto out = input;
        processInBlocks (band, out, 512);
        EXPECT_NEAR (settledGainDb (input, out, 0), c.expectedDb, 0.15f);
        EXPECT_NEAR (settledGainDb (input, out, 1), c.expectedDb, 0.15f);
    }
}

// A mix of 0 gives the dry signal: untouched for the curves, two samples late under "Tape"
// (running, so the wet path really is the tape machine). The late samples carry over from block
// to block, blocks shorter than the delay included.
TEST (Distortion, MixZeroGivesTheDrySignal)
{
    for (const auto model : { Distortion::Tape, Distortion::SoftClipper, Distortion::Tube, Distortion::Fuzz, Distortion::Diode })
        for (const auto blockSize : { 512, 1, 3 })
        {
            SCOPED_TRACE (testing::Message() << "model " << model << ", blocks of " << blockSize);
            Distortion band;
            band.tape.active = true;
            configure (band, { model, 24.0f, 6.0f, 10.0f, 0.0f });
            band.prepare (makeSpec (48000.0, 512, 2));

            const auto input = TestSignals::noise (2, 19200, 0.5f);
            auto out = input;
            processInBlocks (band, out, blockSize);

            const auto delay = model == Distortion::Tape ? 2 : 0;
            float worst = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 9600; i < input.getNumSamples(); ++i)
                    worst = juce::jmax (worst, std::abs (out.getSample (ch, i) - input.getSample (ch, i - delay)));
            EXPECT_LT (worst, 1.0e-6f);
        }
}

// Stereo blocks run both channels and both shelves of the tone together on vector lanes; with
// the same signal in both channels each must be exactly what the one-channel path gives, for
// every block size (a single sample included) and while the tone glides.
TEST (ToneControl, StereoLanesGiveExactlyTheSamplesOfTheMonoPath)
{
    struct Case
    {
        float startDb, endDb;
        int blockSize;
    };
    const Case cases[] { { 0.0f, 0.0f, 512 }, { 12.0f, -12.0f, 1 }, { -12.0f, 6.0f, 7 }, { 6.0f, 6.0f, 333 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.startDb << " to " << c.endDb << " dB in blocks of " << c.blockSize);
        ToneControl mono, stereo;
        for (auto* tone : { &mono, &stereo })
        {
            tone->setToneTarget (c.startDb);
            tone->prepare (makeSpec (48000.0, c.blockSize, tone == &mono ? 1 : 2));
            tone->setToneTarget (c.endDb);
        }

        auto monoBuffer = TestSignals::noise (1, 4800, 0.7f, 5);
        juce::AudioBuffer<float> stereoBuffer (2, monoBuffer.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            stereoBuffer.copyFrom (ch, 0, monoBuffer, 0, 0, monoBuffer.getNumSamples());
        processInBlocks (mono, monoBuffer, c.blockSize);
        processInBlocks (stereo, stereoBuffer, c.blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < monoBuffer.getNumSamples(); ++i)
                ASSERT_EQ (stereoBuffer.getSample (ch, i), monoBuffer.getSample (0, i)) << "channel " << ch << " sample " << i;
    }
}

// Bypassed, the band and the whole slot return the block as it came.
TEST (Distortion, BypassReturnsTheBlockUnchanged)
{
    const auto input = TestSignals::noise (2, 2048, 0.7f);

    Distortion band;
    configure (band, { Distortion::Fuzz, 24.0f });
    band.parameterChanged (DistortionIDs::paramBypass, 1.0f);
    band.prepare (makeSpec (48000.0, 512, 2));
    auto out = input;
    processInBlocks (band, out, 512);
    EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);

    DistortionWithMultiband slot;
    configure (slot, { Distortion::Diode, 24.0f, 0.0f, 0.0f, 1.0f, false, 200.0f, 5000.0f });
    slot.parameterChanged (DistortionIDs::paramBypass, 1.0f);
    slot.prepare (makeSpec (48000.0, 512, 2));
    out = input;
    processInBlocks (slot, out, 512);
    EXPECT_EQ (TestSignals::maxDifference (out, input), 0.0f);
}

//==============================================================================
// When the middle band is left linear, the three bands add back to an all-pass: every
// frequency keeps its level, on both sides of both crossovers.
TEST (SaturationSlot, BandsSumBackToTheInputWhenNothingSaturates)
{
    struct Config
    {
        const char* name;
        BandSettings settings;
        bool tapeRunning;
    };
    const Config configs[] {
        { "dry middle band", { Distortion::Fuzz, 24.0f, 0.0f, 0.0f, 0.0f, false, 250.0f, 4000.0f }, true },
        { "tape with host stopped", { Distortion::Tape, 0.0f, 0.0f, 0.0f, 1.0f, false, 250.0f, 4000.0f }, false },
        { "crossovers crossed", { Distortion::Tube, 0.0f, 0.0f, 0.0f, 0.0f, false, 4000.0f, 250.0f }, true },
    };

    for (const auto& config : configs)
    {
        SCOPED_TRACE (config.name);
        for (const auto frequency : { 40.0, 250.0, 1000.0, 4000.0, 12000.0 })
        {
            SCOPED_TRACE (frequency);
            DistortionWithMultiband slot;
            configure (slot, config.settings);
            setTapeActive (slot, config.tapeRunning);
            slot.prepare (makeSpec (48000.0, 512, 2));

            const auto input = TestSignals::sine (2, 48000, frequency, 48000.0, 0.5f);
            auto out = input;
            processInBlocks (slot, out, 512);
            EXPECT_NEAR (settledGainDb (input, out, 0), 0.0f, 0.05f);
            EXPECT_NEAR (settledGainDb (input, out, 1), 0.0f, 0.05f);
        }
    }
}

// Only the middle band is saturated: a bass note below the low cut-off passes as it came while
// a tone between the cut-offs is squared off by the fuzz (its crest factor falls from a sine's
// 1.41 towards a square's 1).
TEST (SaturationSlot, OnlyTheMiddleBandIsSaturated)
{
    DistortionWithMultiband slot;
    configure (slot, { Distortion::Fuzz, 24.0f, 0.0f, 0.0f, 1.0f, false, 300.0f, 3000.0f });
    slot.prepare (makeSpec (48000.0, 512, 2));

    auto crestFactor = [] (juce::AudioBuffer<float>& buffer) {
        juce::AudioBuffer<float> tail (buffer.getArrayOfWritePointers(), 2, 24000, 24000);
        return TestSignals::peak (tail) / TestSignals::rms (tail, 0);
    };

    const auto bass = TestSignals::sine (2, 48000, 50.0, 48000.0, 0.9f);
    auto out = bass;
    processInBlocks (slot, out, 512);
    EXPECT_NEAR (settledGainDb (bass, out), 0.0f, 0.3f);
    EXPECT_NEAR (crestFactor (out), std::sqrt (2.0f), 0.05f);

    const auto middle = TestSignals::sine (2, 48000, 1000.0, 48000.0, 0.9f);
    out = middle;
    processInBlocks (slot, out, 512);
    EXPECT_LT (crestFactor (out), 1.2f);
}

// Every rate from 22.05 to 192 kHz (re-prepared on the same object), every block size, mono and
// stereo, every model with the tape running: the output stays finite and bounded. The default
// high cut-off of 20 kHz sits above Nyquist at the lower rates.
TEST (SaturationSlot, FiniteAcrossSampleRatesAndBlockSizes)
{
    for (const auto channels : { 1, 2 })
    {
        DistortionWithMultiband slot;
        configure (slot, { Distortion::Tape, 12.0f, 6.0f, 6.0f, 0.8f, true, 20.0f, 20000.0f });
        setTapeActive (slot, true);

        for (const auto rate : { 22050.0, 32000.0, 40000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            for (const auto blockSize : { 1, 17, 512, 4096 })
            {
                SCOPED_TRACE (juce::String (channels) + " ch, " + juce::String (rate) + " Hz, block " + juce::String (blockSize));
                slot.prepare (makeSpec (rate, blockSize, channels));
                auto buffer = TestSignals::noise (channels, 8192, 0.7f, blockSize);
                for (int start = 0, k = 0; start < buffer.getNumSamples(); start += blockSize, ++k)
                {
                    slot.parameterChanged (DistortionIDs::paramDistortionModel, (float) ((k / 4) % 5));
                    const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
                    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) channels,
                                                        (size_t) start, (size_t) n);
                    slot.process (juce::dsp::ProcessContextReplacing<float> (block));
                    juce::dsp::AudioBlock<float> empty (buffer.getArrayOfWritePointers(), (size_t) channels, 0, 0);
                    slot.process (juce::dsp::ProcessContextReplacing<float> (empty));
                }
                ASSERT_TRUE (TestSignals::allFinite (buffer));
                EXPECT_LT (TestSignals::peak (buffer), 8.0f);
                EXPECT_GT (TestSignals::rms (buffer, 0), 0.01f);
            }
        }
    }
}

// A block of NaN, infinite and absurd samples gives finite, bounded output, and the slot then
// carries on at its normal level.
TEST (SaturationSlot, BadInputGivesSaneOutputAndRecovers)
{
    for (const auto model : { Distortion::Tape, Distortion::SoftClipper, Distortion::Tube, Distortion::Fuzz, Distortion::Diode })
    {
        SCOPED_TRACE (model);
        DistortionWithMultiband slot;
        configure (slot, { model, 12.0f, 3.0f, 0.0f, 0.5f, true, 200.0f, 5000.0f });
        setTapeActive (slot, true);
        slot.prepare (makeSpec (48000.0, 512, 2));

        const auto reference = TestSignals::sine (2, 48000, 1000.0, 48000.0, 0.3f);
        auto expected = reference;
        {
            DistortionWithMultiband twin;
            configure (twin, { model, 12.0f, 3.0f, 0.0f, 0.5f, true, 200.0f, 5000.0f });
            setTapeActive (twin, true);
            twin.prepare (makeSpec (48000.0, 512, 2));
            processInBlocks (twin, expected, 512);
        }

        auto bad = TestSignals::noise (2, 512, 0.5f);
        for (int i = 0; i < 512; i += 7)
        {
            bad.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
            bad.setSample (1, i, i % 2 == 0 ? std::numeric_limits<float>::infinity() : -3.0e38f);
        }
        processInBlocks (slot, bad, 512);
        EXPECT_TRUE (TestSignals::allFinite (bad));
        EXPECT_LT (TestSignals::peak (bad), 5000.0f);

        auto after = reference;
        processInBlocks (slot, after, 512);
        ASSERT_TRUE (TestSignals::allFinite (after));
        EXPECT_NEAR (TestSignals::rms (after, 0, 24000), TestSignals::rms (expected, 0, 24000), 0.02f);
    }
}

// The slot never allocates while it processes: every parameter moving, models switching (tone
// and crossovers redesigned), the transport starting and stopping, block sizes changing.
TEST (SaturationSlot, ProcessesWithoutAllocatingWhileParametersMove)
{
    for (const auto channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        DistortionWithMultiband slot;
        slot.prepare (makeSpec (48000.0, 512, channels));
        auto buffer = TestSignals::noise (channels, 512, 0.5f);
        juce::Random random (7);

        for (int blockIndex = 0; blockIndex < 300; ++blockIndex)
        {
            const auto input = TestSignals::noise (channels, 512, 0.5f, blockIndex);
            buffer.makeCopyOf (input, true);
            const auto size = blockIndex % 5 == 0 ? 17 : (blockIndex % 7 == 0 ? 1 : 512);

            AllocationCounter::Scope counter;
            setTapeActive (slot, blockIndex % 40 < 30);
            slot.parameterChanged (DistortionIDs::paramDistortionModel, (float) (blockIndex / 10 % 5));
            slot.parameterChanged (DistortionIDs::paramDrive, random.nextFloat() * 24.0f);
            slot.parameterChanged (DistortionIDs::paramTone, random.nextFloat() * 24.0f - 12.0f);
            slot.parameterChanged (DistortionIDs::paramOutput, random.nextFloat() * 48.0f - 24.0f);
            slot.parameterChanged (DistortionIDs::paramMix, random.nextFloat());
            slot.parameterChanged (DistortionIDs::linkParam, (float) (blockIndex % 2));
            slot.parameterChanged (DistortionIDs::paramBias, random.nextFloat());
            slot.parameterChanged (DistortionIDs::lowFreqCutoff, 20.0f + random.nextFloat() * 2000.0f);
            slot.parameterChanged (DistortionIDs::highFreqCutoff, 1000.0f + random.nextFloat() * 19000.0f);
            slot.masterLevel = random.nextFloat();
            slot.applyAll();
            slot.parameterChanged (DistortionIDs::paramBypass, blockIndex % 50 == 49 ? 1.0f : 0.0f);

            juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) channels, 0, (size_t) size);
            slot.process (juce::dsp::ProcessContextReplacing<float> (block));
            ASSERT_EQ (counter.allocations(), 0u) << "block " << blockIndex;
        }
        EXPECT_TRUE (TestSignals::allFinite (buffer));
    }
}
