#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <optional>

// Saved states come from host projects, which can be damaged or crafted. The framework's reader
// trusts the counts and sizes inside the stream (a flipped byte can ask it for gigabytes or for
// billions of loop turns), and a checker beside it can never be sure to walk the bytes as that
// reader does. So the stream is parsed here, once, into the tree itself.
namespace StateStream
{
// More than any product writes by far; it bounds what a crafted stream can make us build.
inline constexpr size_t maxBytes = 1 << 24;
inline constexpr int maxDepth = 32;
inline constexpr int maxNodes = 1 << 16;
// Per tree: a tree looks its properties up one by one, so their number is bounded on its own.
inline constexpr size_t maxProperties = 1024;

// The tree the bytes hold, read exactly as the framework's ValueTree::writeToStream writes one
// and its reader reads it (so every state saved before reads back the same; an undefined value
// comes back empty, as it always has); an invalid tree when they are anything
// else: a count or size the bytes cannot hold, a value whose declared size is not its type's,
// unknown markers, text that is no UTF-8 or holds a character in a longer form than its own,
// repeated property names, trees nested deeper than maxDepth, more than maxNodes trees, values
// and elements in all, more than maxProperties properties on one tree, and any byte after the
// tree.
juce::ValueTree read (const void* data, size_t numBytes);

// Writes every parameter's current value into the tree's "PARAM" children.
void takeParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state);

// Gives every parameter the value that a restorable tree holds for it, as a host's automation
// would: from any thread, without touching the state's own tree.
void applyParameterValues (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

// A restored tree on its way to the message thread. A host may restore a state from its own
// thread while the message thread reads the parameter tree (its timer, the preset name, the
// window), so such a restore sets the parameters at once and leaves the tree here; the message
// thread takes it into the parameter state. Until then a save writes the waiting tree, so what a
// host reads back right after a restore is what it restored. Saves, restores and the taking all
// run under the one lock, so a save on another thread never reads the tree while it changes hands.
class HandOver
{
public:
    using TreeFunction = std::function<void (const juce::ValueTree&)>;

    // replace: the processor's one way to replace its parameter tree (message thread);
    // setParameters: gives every parameter its value from a restorable tree (any thread);
    // askForUpdate: has the message thread call catchUp soon; nameProperty: the root property
    // that holds the preset's name. Built on the thread that builds the processor, right after
    // the state: it gives every parameter's child its value.
    HandOver (juce::AudioProcessorValueTreeState& state, TreeFunction replace, TreeFunction setParameters,
              std::function<void()> askForUpdate, const juce::String& nameProperty);

    // The tree as the parameter state may take it: invalid unless it has the state's type. Its
    // root properties are kept in their order, but for one that is or holds a number that is not
    // finite, which is left out (every later save would write it again, and turning it into text
    // is undefined); the preset name is text, empty when the tree holds none or something else
    // (the window and the preset bar read it as text). The processor checks the other properties
    // it reads. Its children are one "PARAM" per parameter, in the stored order, then any it did
    // not store: a finite number, clamped to the range; a value that is no such number, or none,
    // is the parameter's default. From any thread: it reads nothing of the live tree.
    juce::ValueTree restorable (const juce::ValueTree& tree) const;

    // The body of getStateInformation: setProperties puts the processor's own root properties on
    // the tree that is, or is about to become, the live one (so a preset saved afterwards carries
    // them too; another thread puts them on a copy), and the tree is written into dest.
    void save (juce::MemoryBlock& dest, const std::function<void (juce::ValueTree&)>& setProperties);

    // The body of setStateInformation once the bytes gave a restorable tree: takeProperties reads
    // the processor's own root properties from it, then the tree replaces the parameter state, at
    // once on the message thread, else on the message thread's next update.
    void restore (const juce::ValueTree& restored, const std::function<void()>& takeProperties);

    // Message thread: a tree still waiting becomes the parameter state.
    void catchUp();

private:
    void take();

    juce::AudioProcessorValueTreeState& state;
    // The live tree's type, kept apart: another thread must not read the tree itself.
    const juce::Identifier stateType, nameProperty;
    TreeFunction replace, setParameters;
    std::function<void()> askForUpdate;

    // Recursive, and replacing marks a replacement under way: a listener of the parameter state
    // that saves, or reads the preset name, while a tree replaces it neither waits for ever nor
    // starts another replacement inside it.
    std::recursive_mutex mutex;
    bool replacing = false;
    std::optional<juce::ValueTree> waiting;
};

inline bool onMessageThread()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager == nullptr || messageManager->isThisTheMessageThread();
}
} // namespace StateStream
