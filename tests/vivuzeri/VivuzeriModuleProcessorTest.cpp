// The half-time module's processor: its five parameters, the host transport it hands to the
// engine, what it plays in each setting, its bypass, its display rings and its saved state.
#include "core/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/AutomatedBlocks.h"
#include "support/PresetFolderFixture.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
namespace ids = TimeStretchParamIDs;

// The host's transport moves with the audio: every block is told the position at its start.
struct Session
{
    explicit Session (double rate = 44100.0, int block = 512, double bpm = 120.0)
        : rig (rate, block), sampleRate (rate), blockSize (block), tempo (bpm)
    {
        rig.playHead.set (true, tempo, 0.0);
    }

    void run (juce::AudioBuffer<float>& buffer)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
            rig.playHead.set (playing, tempo, ppq);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            rig.process (view);
            if (playing)
                ppq += n * tempo / (60.0 * sampleRate);
        }
    }

    juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& input)
    {
        auto buffer = input;
        run (buffer);
        return buffer;
    }

    HalfTimeProcessor& effect() { return rig.processor->effect; }

    // Settings made before playback starts take effect at once; made later, the mix glides.
    void prepareAgain() { rig.configure (sampleRate, blockSize); }

    ProcessorHarness rig;
    double sampleRate;
    int blockSize;
    double tempo;
    double ppq = 0.0;
    bool playing = true;
};

// Each sample holds its own index (scaled), so the output tells which recorded sample it reads.
constexpr float rampScale = 1.0e-6f;

juce::AudioBuffer<float> indexRamp (int samples)
{
    juce::AudioBuffer<float> buffer (2, samples);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, (float) i * rampScale);
    return buffer;
}

double positionAt (const juce::AudioBuffer<float>& out, int i) { return out.getSample (0, i) / rampScale; }

// The samples at which the read head does not move at `speed` samples per sample: where it
// crossfades from one segment to the next.
std::vector<int> crossfadeSamples (const juce::AudioBuffer<float>& out, double speed, int from)
{
    std::vector<int> found;
    for (int i = from + 1; i < out.getNumSamples(); ++i)
        if (std::abs (positionAt (out, i) - positionAt (out, i - 1) - speed) > 0.2)
            found.push_back (i);
    return found;
}

using TestSignals::bitIdentical;
} // namespace

TEST (VivuzeriModule, ListsItsFiveParametersInOneGroupAtTheirDefaults)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Vivuzeri Module"));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    const struct
    {
        const char* id;
        const char* name;
        const char* defaultText;
        int steps; // 0: continuous, in steps of 0.01
    } expected[] { { "timeStretch_bypass", "Vivuzeri Bypass", "Off", 2 },
                   { "timeStretch_speed", "Vivuzeri Speed", "0.5x", 3 },
                   { "timeStretch_interval", "Vivuzeri Interval", "1/2", 7 },
                   { "timeStretch_reverse", "Vivuzeri Reverse", "On", 2 },
                   { "timeStretch_mix", "Vivuzeri Mix", "0.00", 0 } };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), (int) std::size (expected));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[i];
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);
        SCOPED_TRACE (e.id);
        EXPECT_EQ (parameter.getParameterID(), juce::String (e.id));
        EXPECT_EQ (parameter.getName (100), juce::String (e.name));
        EXPECT_EQ (parameter.getCurrentValueAsText(), juce::String (e.defaultText));
        if (e.steps > 0)
            EXPECT_EQ (parameter.getNumSteps(), e.steps);
        else
            EXPECT_EQ (parameter.getNormalisableRange().interval, 0.01f);
        EXPECT_TRUE (parameter.isAutomatable());
    }
    EXPECT_EQ (processor.getBypassParameter(), parameters[0]);

    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("halftimeStretchParams"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Vivuzeri Parameters"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";

    // The engine starts from the same values.
    auto& engine = processor.effect.engine;
    EXPECT_FALSE (engine.bypass.load());
    EXPECT_EQ (engine.speed.load(), 0.5f);
    EXPECT_EQ (engine.intervalIndex.load(), 3);
    EXPECT_TRUE (engine.reverse.load());
    EXPECT_EQ (processor.effect.mix.load(), 0.0f);
    EXPECT_EQ (processor.effect.masterLevel.load(), 1.0f);
    EXPECT_EQ (engine.parameters.size(), 5) << "the page's reset walks this list";
}

TEST (VivuzeriModule, AcceptsOnlyAnInputEqualToItsOutput)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, false);
}

// What the user hears in each setting, the host playing unless said otherwise.
TEST (VivuzeriModule, PassesTheInputThroughWhereverNothingIsPlayedBack)
{
    const struct
    {
        const char* setting;
        int speed;
        bool reverse;
        float mix;
        bool playing;
        bool withPlayHead;
        float tolerance;
    } cases[] {
        { "fresh instance: mix at 0", 0, true, 0.0f, true, true, 0.0f },
        { "1x forward, full mix", 1, false, 1.0f, true, true, 1.0e-6f },
        { "host stopped, reverse at half speed", 0, true, 1.0f, false, true, 0.0f },
        { "host stopped, double speed", 2, false, 0.6f, false, true, 0.0f },
        { "no play head at all", 0, false, 1.0f, true, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        Session session;
        session.rig.set (ids::speed, (float) c.speed);
        session.rig.set (ids::reverse, c.reverse ? 1.0f : 0.0f);
        session.rig.set (ids::mix, c.mix);
        session.playing = c.playing;
        session.prepareAgain();
        if (! c.withPlayHead)
            session.rig.processor->setPlayHead (nullptr);

        const auto input = TestSignals::noise (2, 3 * 44100, 0.4f);
        const auto output = session.play (input);
        EXPECT_LE (TestSignals::maxDifference (output, input), c.tolerance);
        if (! c.withPlayHead)
        {
            EXPECT_FALSE (session.rig.processor->isPlaying.load());
            EXPECT_EQ (session.rig.processor->bpm.load(), 120.0);
            EXPECT_EQ (session.rig.processor->ppqPosition.load(), 0.0);
        }
    }
}

// Reverse from a fresh start: a segment (the "1/2" interval, 44100 samples at 120 BPM and
// 44.1 kHz) is recorded in silence, then playback runs backwards from the newest sample.
TEST (VivuzeriModule, ReverseStartsSilentForOneSegmentThenPlaysBackwardsFromTheNewestSample)
{
    const struct
    {
        int speed;
        double step;
    } cases[] { { 0, 0.5 }, { 1, 1.0 }, { 2, 2.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        Session session;
        session.rig.set (ids::mix, 1.0f);
        session.rig.set (ids::speed, (float) c.speed);
        session.prepareAgain();
        const auto output = session.play (indexRamp (50000));

        constexpr int segment = 44100;
        EXPECT_EQ (TestSignals::peak (juce::AudioBuffer<float> (const_cast<float* const*> (output.getArrayOfReadPointers()),
                                                                 2, 0, segment - 1)),
                   0.0f);
        for (int k = 0; k < 200; ++k)
            ASSERT_NEAR (positionAt (output, segment - 1 + k), segment - 2 - c.step * k, 0.02) << "sample " << k;
    }
}

// At half speed every grid line of the interval brings a 20 ms crossfade that ends on the line,
// wherever the host's tempo and the sample rate put the lines, and however they changed since
// the processor was prepared.
TEST (VivuzeriModule, HalfSpeedCrossfadesEndOnEveryGridLineOfTheHostsTempo)
{
    const struct
    {
        double rate;
        double preparedTempo, tempo;
        int interval;
        double beats;
    } cases[] { { 44100.0, 120.0, 120.0, 2, 1.0 },
                { 48000.0, 120.0, 90.0, 2, 1.0 },
                { 96000.0, 100.0, 140.0, 2, 1.0 },
                { 44100.0, 120.0, 100.0, 3, 2.0 },
                { 48000.0, 120.0, 150.0, 0, 0.5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.tempo << " BPM");
        Session session (c.rate, 512, c.preparedTempo);
        session.rig.set (ids::reverse, 0.0f);
        session.rig.set (ids::mix, 1.0f);
        session.rig.set (ids::interval, (float) c.interval);
        // A first block at the old tempo, then the host changes it.
        juce::AudioBuffer<float> first (2, 512);
        first.clear();
        session.run (first);
        session.tempo = c.tempo;
        session.ppq = 0.0;

        const auto lineSpacing = c.beats * 60.0 / c.tempo * c.rate;
        const auto length = (int) (4.5 * lineSpacing);
        const auto output = session.play (indexRamp (length));

        const auto fade = (int) std::floor (c.rate * 0.02);
        // After the mix has ramped up from the dry signal.
        const auto moving = crossfadeSamples (output, 0.5, (int) (0.06 * c.rate));
        ASSERT_FALSE (moving.empty());
        for (int line = 1; line <= 4; ++line)
        {
            const auto end = (int) std::ceil (line * lineSpacing);
            // Every sample that moves off the half-speed line lies within the fade before a line.
            const auto inThisFade = std::count_if (moving.begin(), moving.end(),
                                                   [&] (int i) { return i > end - fade - 2 && i <= end + 1; });
            EXPECT_GE (inThisFade, fade - 2) << "line " << line;
            // The fade lands on the sample recorded half a fade before the line.
            EXPECT_NEAR (positionAt (output, end + 1), end + 1 - 0.5 * fade, 2.0) << "line " << line;
        }
        for (auto i : moving)
        {
            const auto phase = std::fmod ((double) i, lineSpacing);
            const auto beforeLine = phase == 0.0 ? 0.0 : lineSpacing - phase;
            EXPECT_TRUE (beforeLine <= fade + 2 || phase <= 1.0) << "sample " << i << " moves between lines";
        }
    }
}

// A looping host returns to a grid line it has already crossed: the line crossfades again.
TEST (VivuzeriModule, AHostLoopBringsTheGridLineRoundAgain)
{
    Session session;
    session.rig.set (ids::reverse, 0.0f);
    session.rig.set (ids::mix, 1.0f);
    session.rig.set (ids::interval, 2.0f); // quarter notes: a line every 22050 samples

    auto first = indexRamp (32768);
    session.run (first);
    // Loop back to just after the start: the line at beat 1 comes round once more.
    session.ppq = 0.25;
    auto looped = indexRamp (32768 + 22050);
    juce::AudioBuffer<float> second (looped.getArrayOfWritePointers(), 2, 32768, 22050);
    session.run (second);

    const auto lineAt = (int) std::ceil (0.75 * 22050); // 0.75 beats after the loop start
    const auto moving = crossfadeSamples (second, 0.5, 2);
    const auto nearLine = std::count_if (moving.begin(), moving.end(),
                                         [&] (int i) { return i > lineAt - 884 && i <= lineAt + 1; });
    EXPECT_GE (nearLine, 880);
}

// Host bypass and the module's switch are one parameter: while it is on the host's audio comes
// back bit for bit, yet the engine goes on recording and feeding the page, so switching it off
// plays on exactly as an instance that was never bypassed would, not from what it held before.
TEST (VivuzeriModule, BypassHandsBackTheInputWhileTheEngineKeepsRecording)
{
    Session bypassed, reference;
    for (auto* s : { &bypassed, &reference })
    {
        s->rig.set (ids::mix, 1.0f);
        s->rig.set (ids::reverse, 0.0f);
    }
    const auto lead = TestSignals::noise (2, 30000, 0.3f, 3);
    bypassed.play (lead);
    reference.play (lead);

    auto& effect = bypassed.effect();
    juce::AudioBuffer<float> drained;
    while (effect.inputDisplayFifo.pull (drained) || effect.outputDisplayFifo.pull (drained)) {}

    bypassed.rig.set (ids::bypass, 1.0f);
    auto held = TestSignals::noise (2, 512, 0.3f, 4);
    held.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    held.setSample (1, 20, 1.0e30f);
    EXPECT_TRUE (bitIdentical (bypassed.play (held), held));
    reference.play (held);
    juce::AudioBuffer<float> shown;
    ASSERT_TRUE (effect.inputDisplayFifo.pull (shown));
    ASSERT_TRUE (effect.outputDisplayFifo.pull (shown));
    EXPECT_TRUE (bitIdentical (shown, held)) << "the page sees the block that went out";

    // Long enough to cross grid lines while bypassed, as a user switching it off and on would.
    const auto longer = TestSignals::noise (2, 120 * 512, 0.3f, 5);
    EXPECT_TRUE (bitIdentical (bypassed.play (longer), longer));
    reference.play (longer);

    bypassed.rig.set (ids::bypass, 0.0f);
    const auto tail = TestSignals::noise (2, 60000, 0.3f, 6);
    EXPECT_EQ (TestSignals::maxDifference (bypassed.play (tail), reference.play (tail)), 0.0f);
}

// The page's rings: each holds the whole of the newest block, and only it, even after a longer one.
TEST (VivuzeriModule, DisplayRingsCarryExactlyTheSamplesOfEachBlock)
{
    Session session (48000.0, 512);
    session.rig.set (ids::mix, 1.0f);
    session.rig.set (ids::reverse, 0.0f);
    session.rig.set (ids::speed, 1.0f);
    auto& effect = session.effect();

    for (const int size : { 512, 100, 1, 333 })
    {
        SCOPED_TRACE (size);
        auto input = TestSignals::noise (2, size, 0.5f, size);
        const auto before = input;
        session.run (input);

        juce::AudioBuffer<float> shownBefore, shownAfter;
        ASSERT_TRUE (effect.inputDisplayFifo.pull (shownBefore));
        ASSERT_TRUE (effect.outputDisplayFifo.pull (shownAfter));
        ASSERT_EQ (shownBefore.getNumSamples(), size);
        ASSERT_EQ (shownAfter.getNumSamples(), size);
        EXPECT_EQ (TestSignals::maxDifference (shownBefore, before), 0.0f);
        EXPECT_EQ (TestSignals::maxDifference (shownAfter, input), 0.0f);
    }
}

// The capture holds the longest interval (sixteen beats) at a tempo far below the one it was
// prepared at, and the interval's length follows the tempo it is played at.
TEST (VivuzeriModule, CaptureHoldsTheLongestIntervalWhenTheHostSlowsDown)
{
    Session session (48000.0, 512, 140.0);
    session.rig.set (ids::interval, 6.0f);
    session.rig.set (ids::mix, 1.0f);
    const auto capture = session.effect().engine.circularBuffer.getNumSamples();
    EXPECT_GE (capture, (int) (16 * 60.0 / 60.0 * 48000.0)) << "sixteen beats at 60 BPM";
    EXPECT_LE (capture * 2 * sizeof (float), 48u << 20);

    session.tempo = 60.0;
    const auto output = session.play (TestSignals::noise (2, 2048, 0.3f));
    EXPECT_TRUE (TestSignals::allFinite (output));
    EXPECT_NEAR (session.effect().engine.currentSegmentLength(), 16 * 48000.0, 1.0)
        << "the interval follows the tempo it is played at";
}

TEST (VivuzeriModule, SavesAndRestoresItsParametersAndBothWindowFlags)
{
    ZUVBasePluginAudioProcessor fresh;
    juce::MemoryBlock freshState;
    fresh.getStateInformation (freshState);
    const auto freshTree = juce::ValueTree::readFromData (freshState.getData(), freshState.getSize());
    EXPECT_TRUE ((bool) freshTree.getProperty ("distUIState"));
    EXPECT_FALSE ((bool) freshTree.getProperty ("isShowingLightMode"));

    ProcessorHarness a, b;
    for (const auto& [id, value] : std::initializer_list<std::pair<juce::String, float>> {
             { ids::speed, 2.0f }, { ids::interval, 5.0f }, { ids::reverse, 0.0f }, { ids::mix, 0.42f }, { ids::bypass, 1.0f } })
        a.set (id, value);
    a.processor->isShowingLightMode = true;
    juce::MemoryBlock state;
    a.processor->getStateInformation (state);

    b.processor->setStateInformation (state.getData(), (int) state.getSize());
    for (auto* id : { "timeStretch_speed", "timeStretch_interval", "timeStretch_reverse", "timeStretch_mix", "timeStretch_bypass" })
        EXPECT_EQ (b.processor->apvts.getRawParameterValue (id)->load(), a.processor->apvts.getRawParameterValue (id)->load())
            << id;
    EXPECT_TRUE (b.processor->isShowingLightMode.load());
    EXPECT_TRUE (b.processor->distUIState.load());
    auto& engine = b.processor->effect.engine;
    EXPECT_EQ (engine.speed.load(), 2.0f);
    EXPECT_EQ (engine.intervalIndex.load(), 5);
    EXPECT_TRUE (engine.bypass.load());
    EXPECT_NEAR (b.processor->effect.mix.load(), 0.42f, 1.0e-6f);
}

TEST (VivuzeriModule, BadInputGivesFiniteOutputAtAnyBlockSizeAndRate)
{
    for (const double rate : { 22050.0, 44100.0, 192000.0 })
        for (const int size : { 1, 17, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << size);
            Session session (rate, 512);
            session.rig.set (ids::mix, 1.0f);
            session.rig.set (ids::speed, 2.0f);
            auto buffer = TestSignals::noise (2, 20 * size, 0.5f);
            buffer.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample (1, size - 1, 1.0e30f);
            buffer.setSample (0, 5 * size, -std::numeric_limits<float>::infinity());
            for (int start = 0; start < buffer.getNumSamples(); start += size)
            {
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, size);
                session.run (view);
            }
            EXPECT_TRUE (TestSignals::allFinite (buffer));
            EXPECT_LT (TestSignals::peak (buffer), 2.0e3f);
        }
}

// Host automation arrives on the audio thread between blocks; with it, transport starts and
// stops, loops and odd block sizes, no block may allocate.
TEST (VivuzeriModule, ProcessingAllocatesNothingThroughAutomationStartsAndStops)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        ProcessorHarness rig (48000.0, 512, channels, channels);
        rig.set (ids::mix, 0.8f);
        auto buffer = TestSignals::noise (channels, 512, 0.3f);
        rig.playHead.set (true);
        rig.process (buffer);

        expectAutomatedBlocksAllocateNothing (rig, buffer, 512, 300, 9, 2, [&] (int block) { rig.playHead.set (block % 50 < 40, 60.0 + block, block % 70 * 0.4); });
    }
}

namespace
{
class PresetStoreVivuzeriModule : public PresetFolderFixture
{
protected:
    void empty() override
    {
        root.deleteRecursively();
        root.createDirectory();
    }
};
} // namespace

TEST_F (PresetStoreVivuzeriModule, KeepsItsPresetsInAFlatFolderOfItsOwn)
{
    EXPECT_EQ (root, juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})).getChildFile ("ZUV/ZUV Quillmoor Vivuzeri Module"));
    harness->set (ids::mix, 0.3f);
    harness->set (ids::interval, 1.0f);
    ASSERT_TRUE (manager().savePreset (root.getChildFile ("Swell.preset")));
    harness->set (ids::mix, 0.0f);
    harness->set (ids::interval, 3.0f);
    ASSERT_TRUE (manager().loadPreset ("Swell"));
    EXPECT_NEAR (processor().effect.mix.load(), 0.3f, 1.0e-6f);
    EXPECT_EQ (processor().effect.engine.intervalIndex.load(), 1);
    EXPECT_EQ (root.getNumberOfChildFiles (juce::File::findDirectories), 0) << "no category folders";
    EXPECT_EQ (manager().getAllPresets(), juce::StringArray ("Swell"));
}
