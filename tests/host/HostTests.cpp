// Loads the built VST3 bundle through JUCE's VST3 hosting, the way a DAW does, and checks what a
// host sees: parameters, layouts, audio and saved state. Parameters are found by name because a
// host numbers them its own way.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "host/HostSupport.h"

#include <gtest/gtest.h>

namespace
{
using HostSupport::bundlePath;
using HostSupport::findByName;
using HostSupport::loadPlugin;

// Compared as the host displays them, so switches and choices compare by their state rather
// than by the unsnapped number the host happened to send.
std::map<juce::String, juce::String> valuesByName (juce::AudioProcessor& plugin)
{
    std::map<juce::String, juce::String> values;
    for (auto* parameter : plugin.getParameters())
        values[parameter->getName (1024)] = parameter->getCurrentValueAsText();
    return values;
}

juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

bool setLayout (juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return plugin.setBusesLayout (layout);
}
} // namespace

TEST (HostedPlugin, ExposesItsParametersUnderTheirNames)
{
    ASSERT_TRUE (bundlePath().exists()) << bundlePath().getFullPathName();
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), juce::String ("ZUV Quillmoor"));
    EXPECT_EQ (plugin->getParameters().size(), 89);
    for (const auto* name : { "Selected Tab", "Master Bypass", "Master Level", "Modulation Style", "Saturation Model",
                              "Crumble Degrade", "Vivuzeri Speed", "Reverb Type", "Noise Bypass", "Weather Type",
                              "Compressor Level", "EQ High Gain", "Tapestop Stop Speed", "Manual Dropout" })
        EXPECT_NE (findByName (*plugin, name), nullptr) << name;

    auto* level = findByName (*plugin, "Master Level");
    ASSERT_NE (level, nullptr);
    EXPECT_NEAR (level->getValue(), 0.7f, 1e-4f);
    EXPECT_NEAR (level->getDefaultValue(), 0.7f, 1e-4f);
}

TEST (HostedPlugin, AcceptsMonoAndStereoAndRefusesTheRest)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (setLayout (*plugin, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()));
    EXPECT_TRUE (setLayout (*plugin, juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()));
    EXPECT_FALSE (setLayout (*plugin, juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono()));
    EXPECT_FALSE (setLayout (*plugin, juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1()));
}

TEST (HostedPlugin, MasterBypassLeavesAudioUntouched)
{
    for (const auto* layoutName : { "stereo", "mono" })
    {
        SCOPED_TRACE (layoutName);
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        const bool mono = juce::String (layoutName) == "mono";
        const auto set = mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        ASSERT_TRUE (setLayout (*plugin, set, set));
        plugin->prepareToPlay (48000.0, 512);

        auto* bypass = findByName (*plugin, "Master Bypass");
        ASSERT_NE (bypass, nullptr);
        bypass->setValueNotifyingHost (1.0f);

        const int channels = mono ? 1 : 2;
        juce::MidiBuffer midi;
        for (int block = 0; block < 4; ++block)
        {
            const auto input = noise (channels, 512, block);
            auto buffer = input;
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
        }

        // With the frame running the output stays finite.
        bypass->setValueNotifyingHost (0.0f);
        auto buffer = noise (channels, 512, 9);
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        plugin->releaseResources();
    }
}

TEST (HostedPlugin, StateRoundTripRestoresEveryParameter)
{
    auto source = loadPlugin();
    ASSERT_NE (source, nullptr);
    juce::Random random (11);
    for (auto* parameter : source->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    // Changes from the host's thread reach the style macro on the plug-in's own message thread a
    // moment later; the state is saved once they have.
    for (auto values = valuesByName (*source); ; )
    {
        juce::Thread::sleep (100);
        auto now = valuesByName (*source);
        if (now == values)
            break;
        values = std::move (now);
    }

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = loadPlugin();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (state.getData(), (int) state.getSize());

    // The host's view of the source can lag what the source saved (a macro write it queued and
    // delivers only when it saves, see below): the source reads its own state back first.
    source->setStateInformation (state.getData(), (int) state.getSize());
    const auto expected = valuesByName (*source);
    const auto restored = valuesByName (*target);
    ASSERT_EQ (expected.size(), restored.size());
    for (const auto& [name, value] : expected)
        EXPECT_EQ (restored.at (name), value) << name;
}

// A host that randomises every parameter, saves, randomises again and restores must read back
// exactly what it saved, whether the plug-in is idle (changes reach it at once) or running (the
// host hands them over with the next block). The plug-in may apply its style macro a little
// later on its own message thread, so each step waits until the values the host sees settle.
// What was saved is read as a host that opens the saved session sees it, in a fresh instance:
// the host's view before the save can differ from the state. When the macro writes a dependent
// from the plug-in's thread while the host is still setting values, the host queues that write
// for its own message thread, and a later direct write of the same parameter does not drop it;
// the host delivers the stale value when it saves, so the plug-in saves it while the host still
// shows its own.
TEST (HostedPlugin, RestoreAfterRandomValuesReadsBackWhatWasSaved)
{
    // Compared as the host shows them; a continuous value whose text differs only in its last
    // digit (the saved state keeps plain values, the host normalised ones) also counts as equal.
    struct Seen
    {
        juce::String name, text;
        float normalised;
        bool operator== (const Seen& other) const
        {
            return name == other.name && (text == other.text || std::abs (normalised - other.normalised) < 1.0e-5f);
        }
    };

    for (const bool running : { false, true })
    {
        SCOPED_TRACE (running ? "running" : "idle");
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        auto& parameters = plugin->getParameters();
        ASSERT_EQ (parameters.size(), 89);
        if (running)
            plugin->prepareToPlay (48000.0, 512);

        auto snapshot = [] (juce::AudioProcessor& instance)
        {
            std::vector<Seen> values;
            for (auto* parameter : instance.getParameters())
                values.push_back ({ parameter->getName (1024), parameter->getCurrentValueAsText(), parameter->getValue() });
            return values;
        };

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 512);
        auto settled = [&]
        {
            std::vector<Seen> values;
            for (int tries = 0; tries < 50; ++tries)
            {
                if (running)
                {
                    buffer.clear();
                    plugin->processBlock (buffer, midi);
                }
                juce::Thread::sleep (60);
                auto now = snapshot (*plugin);
                if (now == values)
                    break;
                values = std::move (now);
            }
            return values;
        };

        // In a shuffled order, as automation lanes arrive in no particular order.
        auto randomise = [&] (juce::Random& random)
        {
            std::vector<juce::AudioProcessorParameter*> order (parameters.begin(), parameters.end());
            for (size_t i = order.size(); i > 1; --i)
                std::swap (order[i - 1], order[(size_t) random.nextInt ((int) i)]);
            for (auto* parameter : order)
                if (parameter->getName (1024) != "Master Bypass")
                    parameter->setValueNotifyingHost (random.nextFloat());
        };

        for (int seed = 1; seed <= 20; ++seed)
        {
            SCOPED_TRACE (seed);
            juce::Random random (seed);
            randomise (random);
            settled();

            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            ASSERT_GT (state.getSize(), 0u);

            auto opened = loadPlugin();
            ASSERT_NE (opened, nullptr);
            opened->setStateInformation (state.getData(), (int) state.getSize());
            const auto saved = snapshot (*opened);

            randomise (random);
            settled();

            plugin->setStateInformation (state.getData(), (int) state.getSize());
            const auto restored = settled();
            ASSERT_EQ (restored.size(), saved.size());
            for (size_t i = 0; i < saved.size(); ++i)
                EXPECT_EQ (restored[i], saved[i]) << saved[i].name << ": " << restored[i].text << ", saved " << saved[i].text;
        }
        if (running)
            plugin->releaseResources();
    }
}
