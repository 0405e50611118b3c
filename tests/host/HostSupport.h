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

// A host playing at 120 BPM from the start of its song.
struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (0.0);
        return info;
    }
};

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
// A hosted state wraps the plug-in's own bytes: base64 in the "IComponent" element of the host's
// XML, followed by the framework's private suffix (its data, its size and a magic word).
inline std::unique_ptr<juce::XmlElement> hostState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock data;
    plugin.getStateInformation (data);
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

inline const juce::String privateMagic ("JUCEPrivateData");

// The bytes the plug-in's wrapper saved in a host's state: its own, then the framework's private
// suffix.
inline juce::MemoryBlock componentState (const juce::MemoryBlock& hostStateBytes)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostStateBytes.getData(), (int) hostStateBytes.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock bytes;
    if (component == nullptr || ! bytes.fromBase64Encoding (component->getAllSubText()))
        return {};
    return bytes;
}

inline juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock data;
    plugin.getStateInformation (data);
    return componentState (data);
}

// The plug-in's own saved bytes in a host's state, as its getStateInformation wrote them; empty
// when the state holds none.
inline juce::MemoryBlock ownState (const juce::MemoryBlock& hostStateBytes)
{
    auto own = componentState (hostStateBytes);
    const auto magicSize = (size_t) privateMagic.length();
    const auto* bytes = static_cast<const char*> (own.getData());
    if (own.getSize() >= magicSize + 16 && juce::String (bytes + own.getSize() - magicSize, magicSize) == privateMagic)
    {
        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, bytes + own.getSize() - magicSize - 8, 8);
        own.setSize (own.getSize() - magicSize - 16 - (size_t) privateSize);
    }
    return own;
}

inline juce::MemoryBlock ownState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock data;
    plugin.getStateInformation (data);
    return ownState (data);
}

// Own bytes followed by a private suffix as the framework writes one (eight zero bytes, the
// private data, its size, the magic word), with any size written in front of the word.
inline juce::MemoryBlock withSuffix (const juce::MemoryBlock& own, const juce::MemoryBlock& privateData,
                                     juce::uint64 declaredSize)
{
    juce::MemoryOutputStream out;
    out.write (own.getData(), own.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 ((juce::int64) declaredSize);
    out.write (privateMagic.toRawUTF8(), privateMagic.getNumBytesAsUTF8());
    return out.getMemoryBlock();
}

// Hands the plug-in exactly these bytes (its own, with or without the framework's suffix), the
// way a host restores a project.
inline void restoreOwnState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& own)
{
    auto xml = hostState (plugin);
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return;
    component->deleteAllTextElements();
    component->addTextElement (own.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (*xml, wrapped);
    plugin.setStateInformation (wrapped.getData(), (int) wrapped.getSize());
}

// The window size is one of the plug-in's saved settings; a host changes it by restoring a
// state with the size changed in the plug-in's own bytes. False when the state holds no such
// setting.
inline bool restoreWithSize (juce::AudioPluginInstance& plugin, int sizeId)
{
    const auto own = ownState (plugin);
    auto tree = juce::ValueTree::readFromData (own.getData(), own.getSize());
    if (! tree.hasProperty ("editorSize"))
        return false;
    tree.setProperty ("editorSize", (double) sizeId, nullptr);

    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    restoreOwnState (plugin, out.getMemoryBlock());
    return true;
}
} // namespace HostSupport
