#pragma once

// The modulation macro as a host meets it: "Modulation Level" changed through the host's own
// parameter, from the host's thread or from its audio thread just before a block, and the
// dependents read back twice: as the product saved them (what a project keeps) and as the
// host's own copy (what its generic controls and automation lanes show).

#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace HostMacro
{
// At the default style the macro sets "Flutter Depth" to 27 and "Flutter Rate" to 6 + 1.33
// times the level's fraction.
struct Dependent
{
    const char* name;
    const char* id;
    float perLevel, offset;
};
inline constexpr Dependent dependents[] { { "Flutter Depth", "flutterDepth", 27.0f, 0.0f },
                                          { "Flutter Rate", "flutterRate", 1.33f, 6.0f } };

inline float savedValue (juce::AudioPluginInstance& plugin, const char* id)
{
    const auto own = HostSupport::ownState (plugin);
    const auto tree = juce::ValueTree::readFromData (own.getData(), own.getSize());
    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == id)
            return (float) child.getProperty ("value");
    return std::nanf ("");
}

// The host's copy, in the product's own units as the product writes it out.
inline float hostValue (juce::AudioProcessorParameter& parameter)
{
    return parameter.getText (parameter.getValue(), 64).getFloatValue();
}

// Blocks on a thread of the host's, every few milliseconds; a level handed to it is set through
// the host's parameter on that thread right before the next block, as automation arrives.
struct AudioThread
{
    AudioThread (juce::AudioPluginInstance& p, juce::AudioProcessorParameter& levelParameter)
        : plugin (p), level (levelParameter), thread ([this] { run(); })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    void setLevelBeforeNextBlock (float normalised) { pendingLevel = normalised; }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (11);
        while (! stop)
        {
            if (const auto value = pendingLevel.exchange (-1.0f); value >= 0.0f)
            {
                level.setValue (value);
                levelsSet.fetch_add (1);
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.5f);
            plugin.processBlock (buffer, midi);
            blocks.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioProcessorParameter& level;
    std::atomic<float> pendingLevel { -1.0f };
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, levelsSet { 0 };
    std::thread thread;
};

struct Probe
{
    explicit Probe (juce::AudioPluginInstance& p) : plugin (p), level (HostSupport::findByName (p, "Modulation Level"))
    {
        for (const auto& dependent : dependents)
            hostParameters.push_back (HostSupport::findByName (p, dependent.name));
    }

    bool hasMacro() const
    {
        return level != nullptr && std::find (hostParameters.begin(), hostParameters.end(), nullptr) == hostParameters.end();
    }

    // Both copies of every dependent hold what the level asks for.
    bool agreeWith (float normalisedLevel, bool readSaved)
    {
        for (size_t i = 0; i < std::size (dependents); ++i)
        {
            const auto& dependent = dependents[i];
            const auto wanted = dependent.perLevel * normalisedLevel + dependent.offset;
            if (std::abs (hostValue (*hostParameters[i]) - wanted) > 0.01f)
                return false;
            if (readSaved && std::abs (savedValue (plugin, dependent.id) - wanted) > 0.01f)
                return false;
        }
        return true;
    }

    juce::String describe()
    {
        juce::String text;
        for (size_t i = 0; i < std::size (dependents); ++i)
            text << dependents[i].name << ": saved " << savedValue (plugin, dependents[i].id) << ", host's "
                 << hostValue (*hostParameters[i]) << "; ";
        return text;
    }

    // Runs `loop` until both copies agree with the level (the saved one read only once the
    // host's does, so the save's own flush of the host's queue does not carry the change), or a
    // second passes.
    template <typename Loop>
    bool landsWithinASecond (float normalisedLevel, Loop&& loop)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (agreeWith (normalisedLevel, false) && agreeWith (normalisedLevel, true))
                return true;
            loop();
        }
        return agreeWith (normalisedLevel, true);
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioProcessorParameter* level;
    std::vector<juce::AudioProcessorParameter*> hostParameters;
};
} // namespace HostMacro
