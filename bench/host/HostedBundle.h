#pragma once

#include "BenchSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A product's built VST3 bundle, loaded as a host loads it, at the benches' rate and block size.
inline std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription (*types[0], BenchSupport::sampleRate, BenchSupport::blockSize, error);
}
