// The built bundle under the treatment a busy session gives it: automation on every block,
// state saved and restored while audio runs, instances created and destroyed over and over.
#include <juce_audio_processors/juce_audio_processors.h>

#include "host/HostSupport.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load (double rate, int block) { return HostSupport::loadPlugin (rate, block); }

// Besides NaN and infinity, this rejects magnitudes above 32, about 30 dB over full scale, so a
// runaway level fails while its samples are still finite.
bool finite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > 32.0f)
                return false;
    return true;
}

void fill (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, (random.nextFloat() - 0.5f) * 0.8f);
}
} // namespace

TEST (HostedPluginStress, RandomAutomationAndStateRestoresWhileAudioRuns)
{
    auto plugin = load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 512);

    // One fixed-seed generator picks the parameters, values, block lengths and noise, so a run
    // repeats the same sequence; an extra draw anywhere shifts everything after it.
    juce::Random random (2024);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::MemoryBlock snapshot;
    auto& parameters = plugin->getParameters();

    for (int block = 0; block < 1500; ++block)
    {
        for (int k = 0; k < 4; ++k)
        {
            auto* parameter = parameters[random.nextInt (parameters.size())];
            // Bypass is left out of the automation, since a random value could switch it on and
            // leave later blocks unprocessed.
            if (parameter->getName (64) != "Master Bypass")
                parameter->setValueNotifyingHost (random.nextFloat());
        }
        // Saves fall on blocks 50, 250, 450 and so on, restores on 150, 350, 550, so a snapshot
        // exists before the first restore and each one returns to the settings of 100 blocks
        // earlier.
        if (block % 200 == 50)
            plugin->getStateInformation (snapshot);
        if (block % 200 == 150)
            plugin->setStateInformation (snapshot.getData(), (int) snapshot.getSize());

        fill (buffer, random);
        // Every 13th block, starting with block 0, is cut to 1 to 511 samples, never more than the
        // 512 prepared for.
        const auto samples = block % 13 == 0 ? 1 + random.nextInt (511) : 512;
        // The view shares the buffer's memory, so the check below sees just the samples processed.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, samples);
        plugin->processBlock (view, midi);
        ASSERT_TRUE (finite (view)) << "block " << block;
    }
    plugin->releaseResources();
}

TEST (HostedPluginStress, InstancesComeAndGo)
{
    juce::Random random (7);
    juce::MidiBuffer midi;
    for (int round = 0; round < 12; ++round)
    {
        // Three rates against alternating release repeat every six rounds, so twelve rounds cover
        // each pairing twice.
        const auto rate = round % 3 == 0 ? 44100.0 : (round % 3 == 1 ? 48000.0 : 96000.0);
        auto plugin = load (rate, 256);
        ASSERT_NE (plugin, nullptr) << round;
        plugin->prepareToPlay (rate, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        for (int block = 0; block < 20; ++block)
        {
            fill (buffer, random);
            plugin->processBlock (buffer, midi);
            ASSERT_TRUE (finite (buffer)) << round;
        }
        if (round % 2 == 0)
            plugin->releaseResources();
        // Destroyed without release on odd rounds, as some hosts do.
    }
}
