#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What every host test needs: the built bundle loaded through JUCE's VST3 hosting, and its
// parameters found by name, because a host numbers them its own way.
namespace HostSupport
{
inline juce::File bundlePath()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("QUILLMOOR_VST3", {});
    return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (QUILLMOOR_VST3_BUNDLE));
}

inline std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double sampleRate = 48000.0, int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundlePath().getFullPathName());
    if (types.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
}

inline juce::AudioProcessorParameter* findByName (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}
} // namespace HostSupport
