// The reverb module's processor: its eight parameters, how it wires the reverb to them, its bus
// rule with a mono input spread to both sides, its bypass, and its recorded spaces at every rate.
#include "core/ParameterBinding.h"
#include "core/PluginProcessor.h"
#include "core/ResourceTable.h"
#include "support/AllocationCounter.h"
#include "support/AutomatedBlocks.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"
#include "support/ModuleBusLayouts.h"
#include "unit/ReverbFixtures.h"

#include <gtest/gtest.h>

namespace
{
// Checks the reverb module's processor from the outside, through its parameter list, bus layouts
// and rendered audio, and from the inside, by reading the state of the reverb in effect. Tests
// that need sound build a ProcessorHarness, change parameters with set and pass whole buffers
// through run in 512-sample blocks. A harness keeps its processor between calls, so a second run
// continues from the state the first left behind; tests that compare two renders therefore use a
// fresh harness for each. The harness runs at 48 kHz unless a test picks its own host rate.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> run (ProcessorHarness& rig, const juce::AudioBuffer<float>& input) { return rig.processed (input, blockSize); }

// Mean square of one channel over a window, in decibels: a constant 1.0 gives 0 dB. Dividing by
// the length makes windows of different sample counts comparable, which the test across host rates
// relies on. The sum starts at 1.0e-30 so a silent window gives a finite figure, about -337 dB for
// 4800 samples, instead of the logarithm of zero. The window must lie inside the buffer and the
// length must be above zero.
double energyDb (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    double sum = 1.0e-30;
    for (int i = start; i < start + length; ++i)
        sum += (double) buffer.getSample (channel, i) * (double) buffer.getSample (channel, i);
    return 10.0 * std::log10 (sum / length);
}
} // namespace

// The product's whole layout, as hosts list it.
TEST (ReverbModule, ListsItsEightParametersInOneGroupAsTheTableGivesThem)
{
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("ZUV Quillmoor Reverb Module"));

    struct Row
    {
        const char* id;
        const char* name;
        float start, end, interval, defaultValue;
        const char* label;
    };
    const Row rows[] {
        { "timeBypass", "Reverb Bypass", 0, 1, 1, 0, "" },
        { "reverbChoices", "Reverb Type", 0, 4, 1, 0, "" },
        { "reverbMixParam", "Reverb Level", 0, 100, 1, 50, " %" },
        { "decayParam", "Reverb Decay", 0, 100, 1, 50, " %" },
        { "stereoWidth", "Reverb Width", 0, 100, 1, 100, " %" },
        { "reverbDuck", "Reverb Duck", 0, 100, 0.1f, 0, " %" },
        { "reverbLowCut", "Reverb Low Cut", 20, 20000, 0, 20, " Hz" },
        { "reverbHighCut", "Reverb High Cut", 20, 20000, 0, 11000, " Hz" },
    };

    const auto& parameters = processor.getParameters();
    // Stops the test on a mismatch, since the loop below indexes rows by the processor's own
    // parameter count.
    ASSERT_EQ (parameters.size(), (int) std::size (rows));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        // A cast to a reference throws if a parameter has no range, so such a parameter fails the
        // test instead of being skipped.
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*parameters[i]);
        EXPECT_EQ (parameter.getParameterID(), juce::String (row.id));
        EXPECT_EQ (parameter.getName (64), juce::String (row.name));
        EXPECT_EQ (parameter.getLabel(), juce::String (row.label));
        EXPECT_EQ (parameter.getVersionHint(), 1);
        const auto& range = parameter.getNormalisableRange();
        EXPECT_EQ (range.start, row.start);
        EXPECT_EQ (range.end, row.end);
        EXPECT_EQ (range.interval, row.interval);
        // Nothing has been set on this fresh processor, so the raw value, in real units, is the
        // default itself.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);
        EXPECT_TRUE (parameter.isAutomatable());
    }
    // The rows only describe ranges, which a stepped float could match too; these casts pin the
    // bypass as a real switch and the type as a named list.
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[0]), nullptr);
    auto* type = dynamic_cast<juce::AudioParameterChoice*> (parameters[1]);
    ASSERT_NE (type, nullptr);
    EXPECT_EQ (type->choices, juce::StringArray ({ "Spring", "Room", "Hall", "Chamber", "Plate" }));

    // Passing false looks at one level only, here and in the parameter count below, so together
    // they show one group with no parameter beside it.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), juce::String ("reverbParameters"));
    EXPECT_EQ (groups[0]->getName(), juce::String ("Reverb Parameters"));
    EXPECT_EQ (processor.getParameterTree().getParameters (false).size(), 0) << "nothing at the top level";
    EXPECT_EQ (processor.getBypassParameter(), parameters[0]);
}

TEST (ReverbModule, RangesSnapAndSkewAsHostsExpect)
{
    ZUVBasePluginAudioProcessor processor;
    auto& apvts = processor.apvts;
    for (const auto* id : { "reverbLowCut", "reverbHighCut" })
    {
        const auto range = apvts.getParameter (id)->getNormalisableRange();
        // Halfway along the knob is 632 Hz, close to the geometric mean of 20 and 20000, so each
        // half covers a factor of about 31.6. A linear range would give 10010 Hz here.
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.0f, 0.01f) << id;
        EXPECT_EQ (range.convertFrom0to1 (0.0f), 20.0f) << id;
        EXPECT_EQ (range.convertFrom0to1 (1.0f), 20000.0f) << id;
    }
    auto* type = apvts.getParameter ("reverbChoices");
    // Five choices lie on four equal steps: index 3 becomes 0.75.
    for (int index = 0; index < 5; ++index)
        EXPECT_FLOAT_EQ (type->convertTo0to1 ((float) index), (float) index / 4.0f);
    // The duck's step of 0.1 keeps 12.3, while the level's step of 1 rounds it to 12.
    EXPECT_NEAR (apvts.getParameter ("reverbDuck")->getNormalisableRange().snapToLegalValue (12.3f), 12.3f, 1e-5f);
    EXPECT_EQ (apvts.getParameter ("reverbMixParam")->getNormalisableRange().snapToLegalValue (12.3f), 12.0f);
}

// The reverb is handed every value once, in its own order, before it listens; the processor
// itself listens to nothing, and nothing of the main plug-in is looked for.
TEST (ReverbModule, WiresTheReverbToItsParametersAndStartsAtTheDefaults)
{
    // The list is reached without a processor and may already hold entries, so only growth during
    // this construction counts.
    const auto missingBefore = Binding::missingIds().size();
    // Must exist before the processor, whose constructor makes the registrations it collects.
    Binding::Recorder recorder;
    ZUVBasePluginAudioProcessor processor;
    EXPECT_EQ (Binding::missingIds().size(), missingBefore) << Binding::missingIds().joinIntoString (", ");

    auto& reverb = processor.effect;
    juce::StringArray listed;
    // A parameter the reverb does not have is listed as (none), so a gap shows up in the
    // comparison instead of crashing the test.
    for (auto* parameter : reverb.parameters)
        listed.add (parameter != nullptr ? parameter->getParameterID() : juce::String ("(none)"));
    EXPECT_EQ (listed, juce::StringArray ({ "timeBypass", "reverbChoices", "decayParam", "reverbDuck", "reverbMixParam",
                                            "reverbLowCut", "reverbHighCut", "stereoWidth" }));
    EXPECT_EQ (reverb.choiceParameter, processor.apvts.getParameter ("reverbChoices"));

    juce::StringArray heard;
    for (const auto& [listener, id] : recorder.registrations)
    {
        // The cast takes the address of the reverb's Listener base, the type the recorder stores;
        // any other listener, the processor included, gives a different pointer and fails.
        EXPECT_EQ (listener, static_cast<const juce::AudioProcessorValueTreeState::Listener*> (&reverb)) << id;
        heard.add (id);
    }
    // The order of registration differs from the order of the reverb's own array above. Both lists
    // are compared in full, so a duplicate, an omission or a swap fails.
    EXPECT_EQ (heard, juce::StringArray ({ "timeBypass", "reverbMixParam", "reverbChoices", "reverbDuck", "reverbLowCut",
                                           "reverbHighCut", "stereoWidth", "decayParam" }));

    EXPECT_FALSE (reverb.bypassed.load());
    EXPECT_EQ (reverb.hybridReverb.targetType.load(), 0) << "Spring";
    // The level's percentage is divided by 200 to give the mix: 50 gives 0.25, and further down
    // 100 gives 0.5. Width is scaled so that 100 becomes 1, while decay stays in percent.
    EXPECT_EQ (reverb.mix.load(), 0.25f);
    EXPECT_EQ (reverb.decay.load(), 50.0f);
    EXPECT_EQ (reverb.duck.load(), 0.0f);
    EXPECT_EQ (reverb.width.load(), 1.0f);
    EXPECT_EQ (reverb.lowCut.load(), 20.0f);
    EXPECT_FLOAT_EQ (reverb.highCut.load(), 11000.0f);
    EXPECT_EQ (reverb.masterLevel.load(), 1.0f) << "no master level in a module product";

    TestSignals::setParameter (processor.apvts, "reverbMixParam", 100.0f);
    EXPECT_EQ (reverb.mix.load(), 0.5f);
    TestSignals::setParameter (processor.apvts, "reverbMixParam", 0.0f);
    EXPECT_EQ (reverb.mix.load(), 0.0f);
}

TEST (ReverbModule, AcceptsAMonoInputUnderAStereoOutput)
{
    ZUVBasePluginAudioProcessor processor;
    expectModuleBusLayouts (processor, true);
}

// A mono track under a stereo output sounds exactly as if its signal came in on both sides.
TEST (ReverbModule, AMonoInputReachesTheReverbOnBothSides)
{
    const auto mono = TestSignals::noise (1, 16 * blockSize, 0.3f, 3);
    juce::AudioBuffer<float> both (2, mono.getNumSamples());
    both.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    both.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());

    // Separate rigs start from the same untouched reverb state, so the exact comparison below sees
    // only the difference in layout.
    ProcessorHarness stereoRig (rate, blockSize, 2, 2);
    const auto expected = run (stereoRig, both);

    ProcessorHarness monoRig (rate, blockSize, 1, 2);
    // The host's buffer carries whatever was left in the second channel.
    auto hostBuffer = TestSignals::noise (2, mono.getNumSamples(), 0.9f, 11);
    // Only channel 0 is replaced. Channel 1 keeps its unrelated, louder noise, which would change
    // the output if the processor read it as input.
    hostBuffer.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    const auto output = run (monoRig, hostBuffer);

    EXPECT_EQ (TestSignals::maxDifference (output, expected), 0.0f);
    // Two rigs that merely passed the sound through would also match each other, so the output
    // must differ from the dry signal too, and the right side must carry sound.
    EXPECT_GT (TestSignals::maxDifference (output, both), 0.01f) << "the reverb is heard";
    EXPECT_GT (TestSignals::rms (output, 1), 0.05f);
}

// Switched off, the module hands back every bit, in each layout it accepts, also when it was
// switched off while its tail was ringing.
TEST (ReverbModule, BypassHandsBackTheInputBitForBit)
{
    struct Layout
    {
        int inputs, outputs;
    };
    for (const auto [inputs, outputs] : { Layout { 2, 2 }, Layout { 1, 1 }, Layout { 1, 2 } })
    {
        SCOPED_TRACE (juce::String (inputs) + " into " + juce::String (outputs));
        ProcessorHarness rig (rate, blockSize, inputs, outputs);
        // Fills the reverb first, so a tail is ringing when the bypass goes on. The output must
        // then match from the very first sample, which leaves no room for a fade.
        run (rig, TestSignals::noise (outputs, 8 * blockSize, 0.5f, 4));

        rig.set ("timeBypass", 1.0f);
        auto input = TestSignals::noise (outputs, 8 * blockSize, 0.5f, 5);
        // With one input the processor spreads channel 0 to the other outputs, so the expected
        // signal is built the same way. For one in and one out the inner loop does nothing.
        if (inputs == 1)
            for (int ch = 1; ch < outputs; ++ch)
                input.copyFrom (ch, 0, input, 0, 0, input.getNumSamples());
        EXPECT_EQ (TestSignals::maxDifference (run (rig, input), input), 0.0f);
    }
}

TEST (ReverbModule, RunsWithoutAPlayHeadAndKeepsTheLastTempo)
{
    ProcessorHarness rig (rate, blockSize);
    // With no play head there is no transport to read: the reverb must still sound, with playback
    // reported as stopped, at position 0 and at a tempo of 120.
    rig.processor->setPlayHead (nullptr);
    const auto input = TestSignals::noise (2, 4 * blockSize, 0.3f);
    EXPECT_GT (TestSignals::maxDifference (run (rig, input), input), 0.01f);
    EXPECT_FALSE (rig.processor->isPlaying.load());
    EXPECT_EQ (rig.processor->bpm.load(), 120.0);
    EXPECT_EQ (rig.processor->ppqPosition.load(), 0.0);

    rig.processor->setPlayHead (&rig.playHead);
    rig.playHead.set (true, 93.0, 8.0);
    run (rig, input);
    EXPECT_TRUE (rig.processor->isPlaying.load());
    EXPECT_EQ (rig.processor->bpm.load(), 93.0);
    EXPECT_EQ (rig.processor->getLatencySamples(), 0);
    // The default spring rings on for 1.5 times its 4.45 s decay, and its recorded space first.
    EXPECT_GT (rig.processor->getTailLengthSeconds(), 6.6);
    // The upper bound leaves room for the recorded space: 1.5 times 4.45 s is 6.675 s, and another
    // 100 ms makes 6.775 s.
    EXPECT_LT (rig.processor->getTailLengthSeconds(), 7.0);
}

TEST (ReverbModule, EmbedsItsImpulseResponsesAndNoNoiseRecording)
{
    for (const auto& recording : ResourceCatalogue::recordings)
    {
        int size = -1;
        const auto* data = ResourceTable::findRecording (recording, size);
        const bool carried = recording.kind == ResourceCatalogue::Kind::impulseResponse;
        EXPECT_EQ (data != nullptr, carried) << recording.fileName;
        // The size must exceed 44 bytes exactly when the recording is carried, so an entry with
        // next to no content fails even if its pointer is set.
        EXPECT_EQ (size > 44, carried) << recording.fileName;
    }
    // Every picture and font rides along, with the lookup by name.
    int size = 0;
    EXPECT_NE (ResourceTable::getNamedResource ("Room_icon_svg", size), nullptr);
    EXPECT_GT (size, 0);
    // Lookup goes by identifier, with an underscore for the dot, so the real file name finds
    // nothing. The size still holds the picture's length at this point, so the zero checked next
    // shows that a miss resets it.
    EXPECT_EQ (ResourceTable::getNamedResource ("Room_icon.svg", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_STREQ (ResourceTable::getNamedResourceOriginalFilename ("Room_icon_svg"), "Room_icon.svg");
}

// The recorded spaces are converted for the host's rate, so every type keeps the first 100 ms of
// its room at 44.1, 48 and 96 kHz, and a response that cannot be used leaves the others working.
TEST (ReverbModule, ResponsesArePreparedForTheHostsRate)
{
    for (const double hostRate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (hostRate);
        ProcessorHarness rig (hostRate, blockSize);
        for (auto& convolver : rig.processor->effect.hybridReverb.convolvers)
        {
            ASSERT_TRUE (convolver->isLoaded());
            // The same stretch of time is 4410, 4800 and 9600 samples at the three rates.
            EXPECT_EQ (convolver->implementation->response.getNumSamples(), (int) (hostRate * 0.1));
            EXPECT_EQ (convolver->implementation->responseChannels, 2);
        }
    }

    struct Case
    {
        const char* name;
        juce::MemoryBlock file;
        bool loads;
        int length; // at 96 kHz
    };
    auto quietStart = ReverbFixtures::decayingNoise (2, 2000, 44100.0);
    for (int ch = 0; ch < 2; ++ch)
        quietStart.clear (ch, 0, 300);
    // Expected lengths are rounded down: 20000 samples are cut to 100 ms, which is 9600; 3000
    // samples at 44.1 kHz become 3000 * 96000 / 44100 = 6530; and 2000 samples less the 300 silent
    // ones leave 1700, which become 3700.
    const Case cases[] {
        { "96 kHz, longer than 100 ms", ReverbFixtures::wavFile (ReverbFixtures::decayingNoise (2, 20000, 96000.0), 96000.0, 24), true, 9600 },
        { "mono", ReverbFixtures::wavFile (ReverbFixtures::decayingNoise (1, 3000, 44100.0), 44100.0, 16), true, 6530 },
        { "300 silent samples first", ReverbFixtures::wavFile (quietStart, 44100.0), true, 3700 },
        { "empty", ReverbFixtures::wavFile (juce::AudioBuffer<float> (2, 0), 44100.0), false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness rig (96000.0, blockSize);
        auto& hybrid = rig.processor->effect.hybridReverb;
        EXPECT_EQ (hybrid.loadResponse (ZUVaudio::HybridReverb::Hall, c.file.getData(), c.file.getSize()), c.loads);
        // The rig was already configured when it was built, before the replacement response came
        // in, so it is configured again and the checks see the state a host would get after
        // preparing.
        rig.configure (96000.0, blockSize);

        const auto& convolver = *hybrid.convolvers[ZUVaudio::HybridReverb::Hall];
        EXPECT_EQ (convolver.isLoaded(), c.loads);
        // The empty file leaves no loaded response, so its implementation is not read.
        if (c.loads)
        {
            EXPECT_EQ (convolver.implementation->response.getNumSamples(), c.length);
            EXPECT_EQ (convolver.implementation->responseChannels, 2);
        }
        EXPECT_TRUE (hybrid.convolvers[ZUVaudio::HybridReverb::Room]->isLoaded());

        // Selects the replaced type itself, so the empty case also proves that a type without its
        // response still gives finite, audible output.
        rig.set ("reverbChoices", (float) ZUVaudio::HybridReverb::Hall);
        const auto output = run (rig, TestSignals::noise (2, 8 * blockSize, 0.3f));
        EXPECT_TRUE (TestSignals::allFinite (output));
        EXPECT_GT (TestSignals::rms (output, 1), 0.01f);
    }
}

// The same room at every rate: a chord of tones, cut off, leaves a tail whose level in each
// 100 ms after the cut matches the one at 48 kHz, for every type.
TEST (ReverbModule, EachTypeSoundsTheSameAt44481And96Khz)
{
    constexpr double burst = 0.3, tail = 0.6, window = 0.1;
    const auto render = [] (double hostRate, int type)
    {
        ProcessorHarness rig (hostRate, blockSize);
        rig.set ("reverbChoices", (float) type);
        rig.set ("reverbMixParam", 100.0f);
        juce::AudioBuffer<float> input (2, (int) (hostRate * (burst + tail)));
        input.clear();
        // Each tone is computed from time, i / hostRate, so every rate gets the same chord, and
        // the highest tone stays well below half of 44.1 kHz. The channel number shifts the phase
        // by one radian, so the two sides differ.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < (int) (hostRate * burst); ++i)
                for (const double f : { 220.0, 710.0, 1930.0, 4270.0 })
                    input.addSample (ch, i, 0.1f * (float) std::sin (juce::MathConstants<double>::twoPi * f * i / hostRate + ch));
        return run (rig, input);
    };

    for (int type = 0; type < 5; ++type)
    {
        SCOPED_TRACE (type);
        const auto reference = render (48000.0, type);
        for (const double hostRate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE (hostRate);
            const auto output = render (hostRate, type);
            for (int w = 0; w < (int) (tail / window); ++w)
                for (int ch = 0; ch < 2; ++ch)
                {
                    // Converts a window from seconds to samples at the buffer's own rate. The
                    // first one starts at the cut, 0.3 s in: sample 14400 with 4800 samples at 48
                    // kHz, sample 28800 with 9600 at 96 kHz.
                    const auto at = [&] (const juce::AudioBuffer<float>& b, double r)
                    { return energyDb (b, ch, (int) ((burst + w * window) * r), (int) (window * r)); };
                    EXPECT_NEAR (at (output, hostRate), at (reference, 48000.0), 1.0) << "window " << w << ", channel " << ch;
                }
        }
    }
}

// Host automation arrives on the audio thread between blocks; with type changes, odd block sizes
// and a mono input spread to stereo, no block may allocate.
TEST (ReverbModule, ProcessingAllocatesNothingThroughAutomation)
{
    QUILLMOOR_REQUIRE_ALLOCATION_COUNTING();
    for (const int inputs : { 2, 1 })
    {
        SCOPED_TRACE (inputs);
        ProcessorHarness rig (rate, blockSize, inputs, 2);
        // The default of 0 would leave the ducking without effect, so it is raised to take part in
        // the measured blocks.
        rig.set ("reverbDuck", 40.0f);
        auto buffer = TestSignals::noise (2, blockSize, 0.3f);
        // One block runs before the measured ones, so work done only on the first block is not
        // counted.
        rig.process (buffer);

        expectAutomatedBlocksAllocateNothing (rig, buffer, blockSize, 200, 5, 3, [] (int) {});
    }
}
