#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <set>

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

// The kernel's ids of this process's threads: those that appear when a product loads are its own.
inline std::set<int> threadsOfThisProcess()
{
    std::set<int> threads;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*",
                                                            juce::File::findDirectories))
        threads.insert (entry.getFile().getFileName().getIntValue());
    return threads;
}

inline juce::AudioProcessorParameter* findByName (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}
// The window size is one of the plug-in's saved settings; a host changes it by restoring a
// state. The hosted state wraps the plug-in's own bytes (base64 in "IComponent"); the size is
// changed there and the wrapper written back. False when the state holds no such setting.
inline bool restoreWithSize (juce::AudioPluginInstance& plugin, int sizeId)
{
    juce::MemoryBlock data;
    plugin.getStateInformation (data);
    auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock own;
    if (component == nullptr || ! own.fromBase64Encoding (component->getAllSubText()))
        return false;
    auto tree = juce::ValueTree::readFromData (own.getData(), own.getSize());
    if (! tree.hasProperty ("editorSize"))
        return false;
    tree.setProperty ("editorSize", (double) sizeId, nullptr);

    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    component->deleteAllTextElements();
    component->addTextElement (out.getMemoryBlock().toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (*xml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    return true;
}
} // namespace HostSupport
