#pragma once

#include "core/PluginProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

// The product's processor driven as its Standalone drives it: created for the Standalone wrapper
// and played by the framework's own player from an audio device's callback. The device is a
// stand-in that only reports its rate, block size and channels.
class StandalonePlayer
{
public:
    explicit StandalonePlayer (juce::AudioProcessor::WrapperType wrapper = juce::AudioProcessor::wrapperType_Standalone,
                               double sampleRate = 48000.0, int blockSize = 512)
        : device (sampleRate, blockSize)
    {
        // As the framework's Standalone makes its processor.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        processor.reset (dynamic_cast<ZUVBasePluginAudioProcessor*> (createPluginFilter()));
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        player.setProcessor (processor.get());
        player.audioDeviceAboutToStart (&device);
    }

    ~StandalonePlayer()
    {
        player.audioDeviceStopped();
        player.setProcessor (nullptr);
    }

    // Runs the input through in the device's blocks; the output comes back in its place.
    juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& input)
    {
        auto output = input;
        const auto blockSize = device.getCurrentBufferSizeSamples();
        for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
        {
            const float* in[2] { input.getReadPointer (0, start), input.getReadPointer (1, start) };
            float* out[2] { output.getWritePointer (0, start), output.getWritePointer (1, start) };
            player.audioDeviceIOCallbackWithContext (in, 2, out, 2, blockSize, {});
        }
        return output;
    }

    void set (const juce::String& id, float value)
    {
        auto* parameter = processor->apvts.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // One second of silence through a fresh processor made for the wrapper: the level it gives
    // (dB RMS over the second half) and whether the processor saw a transport running.
    struct SilenceHeard
    {
        float levelDb;
        bool playing;
    };
    static SilenceHeard playSilence (juce::AudioProcessor::WrapperType wrapper)
    {
        StandalonePlayer standalone (wrapper);
        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        const auto output = standalone.play (silence);
        float sum = 0.0f;
        for (int i = 24000; i < 48000; ++i)
            sum += output.getSample (0, i) * output.getSample (0, i);
        return { juce::Decibels::gainToDecibels (std::sqrt (sum / 24000.0f), -200.0f), standalone.processor->isPlaying.load() };
    }

    // The product sounds of its own (above soundDb) from the moment its Standalone's audio runs,
    // while in a plug-in format, given the same player's play head (which never plays, as a
    // stopped host's), it stays below quietDb.
    static void expectSoundOnlyInTheStandalone (float soundDb, float quietDb)
    {
        const auto standalone = playSilence (juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_GT (standalone.levelDb, soundDb) << "in the Standalone";
        EXPECT_TRUE (standalone.playing);

        const auto plugIn = playSilence (juce::AudioProcessor::wrapperType_VST3);
        EXPECT_LT (plugIn.levelDb, quietDb) << "in a plug-in format";
        EXPECT_FALSE (plugIn.playing);
    }

    std::unique_ptr<ZUVBasePluginAudioProcessor> processor;

private:
    struct Device : juce::AudioIODevice
    {
        Device (double rate, int block) : AudioIODevice ("stand-in", "stand-in"), sampleRate (rate), blockSize (block) {}

        juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
        juce::StringArray getInputChannelNames() override { return { "L", "R" }; }
        juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
        juce::Array<int> getAvailableBufferSizes() override { return { blockSize }; }
        int getDefaultBufferSize() override { return blockSize; }
        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override { return {}; }
        void close() override {}
        bool isOpen() override { return true; }
        void start (juce::AudioIODeviceCallback*) override {}
        void stop() override {}
        bool isPlaying() override { return true; }
        juce::String getLastError() override { return {}; }
        int getCurrentBufferSizeSamples() override { return blockSize; }
        double getCurrentSampleRate() override { return sampleRate; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return 3; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

        double sampleRate;
        int blockSize;
    };

    Device device;
    juce::AudioProcessorPlayer player;
};
