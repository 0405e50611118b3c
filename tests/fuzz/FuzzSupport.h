#pragma once

// What every fuzz target shares: a home of its own, one prepared processor of the product it is
// built against, the block it runs with the transport playing, and the checks every input must
// pass. A failed check aborts, which libFuzzer reports as a crash and keeps the input of.
#include "core/PluginProcessor.h"
#include "tests/support/TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Fuzz
{
// Processors make their preset folders under the home the library found when it loaded, and the
// preset target writes its inputs there: before anything else runs, a fuzzer started without a
// fuzz home (scripts/test gives each one in the fuzz tree) gets one of its own.
static char ownHome[64] {};
__attribute__ ((constructor (101))) static void useOwnHome()
{
    const auto* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome != nullptr && std::strstr (dataHome, "fuzz-home") != nullptr)
        return;
    std::strcpy (ownHome, "/tmp/quillmoor-fuzz-home-XXXXXX");
    if (mkdtemp (ownHome) == nullptr)
        return;
    setenv ("HOME", ownHome, 1);
    setenv ("XDG_DATA_HOME", (std::string (ownHome) + "/share").c_str(), 1);
}

inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 64;

[[noreturn]] inline void fail (const juce::String& what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what.toRawUTF8());
    std::fflush (stderr);
    std::abort();
}

inline void require (bool holds, const juce::String& what)
{
    if (! holds)
        fail (what);
}

// The processor every input goes to, built and prepared once: building one per input would
// cost more than everything the input then exercises. Each input starts from the state the
// processor had when it was built, prepared afresh, so that what an input does does not depend
// on the inputs before it.
class Rig
{
public:
    Rig()
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        head.set (true);
        processor.setPlayHead (&head);
        processor.setRandomSeed (7);
        processor.getStateInformation (initialState);
        prepare();
    }

    void startInput()
    {
        processor.setStateInformation (initialState.getData(), (int) initialState.getSize());
        prepare();
    }

    // One block of noise, returned after the processor ran it.
    const juce::AudioBuffer<float>& runBlock()
    {
        juce::Random random (1);
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, random.nextFloat() - 0.5f);
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        return block;
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock bytes;
        processor.getStateInformation (bytes);
        return bytes;
    }

    ZUVBasePluginAudioProcessor processor;
    juce::MemoryBlock initialState;

private:
    void prepare()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    TestSignals::FakePlayHead head;
    juce::AudioBuffer<float> block { 2, blockSize };
};

// Seeds are written from what this build writes, when QUILLMOOR_FUZZ_SEEDS names a folder.
inline juce::File seedFolder()
{
    const auto* path = std::getenv ("QUILLMOOR_FUZZ_SEEDS");
    if (path == nullptr || *path == 0)
        return {};
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (path));
    folder.createDirectory();
    return folder;
}

// What each target defines (FuzzMain.cpp holds libFuzzer's entry points that call them): its
// seeds, written into the folder from what this build saves, and how it hands an input to the
// rig's processor. Each input then has to pass requireSafeAfterInput.
void writeSeeds (Rig& rig, const juce::File& folder);
void feed (Rig& rig, const std::uint8_t* data, size_t size);

inline void requireFiniteOutput (const juce::AudioBuffer<float>& block)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
            require (std::isfinite (block.getSample (ch, i)),
                     "output sample " + juce::String (i) + " of channel " + juce::String (ch) + " is not finite");
}

// Every parameter a finite number within its range, as the host reads it and as the audio
// thread reads it.
inline void requireFiniteParameters (ZUVBasePluginAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        const auto id = ranged->getParameterID();
        const auto normalised = ranged->getValue();
        require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f,
                 id + " reads " + juce::String (normalised) + " to the host");
        const auto* raw = processor.apvts.getRawParameterValue (id);
        require (raw != nullptr, id + " has no value");
        const auto value = raw->load();
        const auto& range = ranged->getNormalisableRange();
        require (std::isfinite (value) && value >= range.start && value <= range.end,
                 id + " holds " + juce::String (value));
    }
}

inline bool isNumber (const juce::var& v) { return v.isDouble() || v.isInt() || v.isInt64() || v.isBool(); }

inline void requireFiniteValues (const juce::var& v, const juce::String& where)
{
    // The framework's text of a number that is not finite is undefined behaviour, which would stop
    // the run before this check could name the value.
    if (isNumber (v) && ! std::isfinite ((double) v))
        fail (where + " is " + (std::isnan ((double) v) ? "nan" : (double) v > 0 ? "inf" : "-inf"));
    else if (const auto* elements = v.getArray())
        for (int i = 0; i < elements->size(); ++i)
            requireFiniteValues (elements->getReference (i), where + "[" + juce::String (i) + "]");
}

inline void requireFiniteTree (const juce::ValueTree& tree, const juce::String& where)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        requireFiniteValues (tree.getProperty (name), where + "." + name.toString());
    }
    for (const auto& child : tree)
        requireFiniteTree (child, where + "/" + child.getType().toString());
}

// The next save holds only finite numbers, and for every parameter one entry whose value plays
// as the parameter does: what the host keeps is what plays.
inline void requireCleanSave (Rig& rig)
{
    auto& processor = rig.processor;
    const auto bytes = rig.save();
    const auto saved = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    require (saved.isValid() && saved.hasType (processor.apvts.state.getType()), "the save is no state");
    requireFiniteTree (saved, saved.getType().toString());
#if QUILLMOOR_MAIN_PLUGIN
    require (DSP_Options::acceptedOrder (saved.getProperty ("dspOrder")).has_value(), "the save holds an order that does not run");
#endif

    juce::StringArray seen;
    for (const auto& child : saved)
    {
        if (! child.hasType ("PARAM"))
            continue;
        const auto id = child.getProperty ("id").toString();
        const auto value = child.getProperty ("value");
        // An entry no parameter reads plays no part; its numbers were checked above.
        auto* parameter = processor.apvts.getParameter (id);
        if (parameter == nullptr)
            continue;
        require (! seen.contains (id), "the save holds " + id + " twice");
        seen.add (id);
        require (isNumber (value), "the save holds " + id + " as " + value.toString());
        // Read back, the saved number plays as the parameter does now (a stepped parameter takes
        // the step nearest to it).
        const auto held = processor.apvts.getRawParameterValue (id)->load();
        const auto replayed = parameter->convertFrom0to1 (parameter->convertTo0to1 ((float) (double) value));
        require (std::abs (replayed - held) <= 1.0e-6f * juce::jmax (1.0f, std::abs (held)),
                 "the save holds " + id + " as " + value.toString() + ", which plays as " + juce::String (replayed)
                     + ", while it plays " + juce::String (held));
    }
    int parameters = 0;
    for (auto* parameter : processor.getParameters())
        parameters += dynamic_cast<juce::RangedAudioParameter*> (parameter) != nullptr ? 1 : 0;
    require (seen.size() == parameters,
             "the save holds " + juce::String (seen.size()) + " of the " + juce::String (parameters) + " parameters");
}

// Everything an input must leave behind: a processor that plays finite audio with finite
// parameters, and saves cleanly.
inline void requireSafeAfterInput (Rig& rig)
{
    requireFiniteOutput (rig.runBlock());
#if QUILLMOOR_MAIN_PLUGIN
    require (DSP_Options::isAcceptableOrder (rig.processor.audioThreadOrder), "the audio thread runs a crafted order");
    require (DSP_Options::isAcceptableOrder (rig.processor.dspOrder), "the window is handed a crafted order");
#endif
    requireFiniteParameters (rig.processor);
    requireCleanSave (rig);
}

// Every parameter moved off its default, to a value of its own.
inline void moveEveryParameter (ZUVBasePluginAudioProcessor& processor)
{
    int index = 0;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost ((float) ((++index * 37) % 100) / 100.0f);
}
} // namespace Fuzz
