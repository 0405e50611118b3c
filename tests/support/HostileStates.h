#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Saved states that a damaged or crafted project hands a plug-in, made from one of the product's
// own real states. The unit tests restore them into a processor, the host tests into every built
// product; each row says what the restore must come to.
namespace HostileStates
{
enum class Outcome
{
    refused,  // nothing changes
    defaults, // every parameter at its default
    inRange   // every parameter somewhere in its range
};

struct Row
{
    const char* name;
    juce::MemoryBlock bytes;
    Outcome outcome;
};

// 35 bytes whose first value declares one byte and is a double: a checker that skips the declared
// size passes it, while the framework's reader takes eight bytes and then reads a child count of
// 1 409 286 144 from inside the second value, and asks for gigabytes.
inline juce::MemoryBlock craftedCounts()
{
    const juce::uint8 bytes[] { 'p', 'a', 'r', 'a', 'm', 'e', 't', 'e', 'r', 's', 0, // type
                                0x01, 0x02,                                          // two properties
                                'a', 0, 0x01, 0x01, 0x04,                            // "a": 1 byte, a double
                                'b', 0, 0x01, 0x0c, 0x08,                            // "b": 12 bytes of binary
                                0x01, 0x02, 0x03, 'c', 0, 0x00,                      //   the framework: "c", empty
                                0x04, 0x00, 0x00, 0x00, 0x54,                        //   and 0x54000000 children
                                0x00 };                                              // no children
    return { bytes, sizeof (bytes) };
}

inline juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A state of no parameters and one root property whose name holds a character in a longer form
// than its own: the framework writes such a name back shorter and without its terminator, and a
// save after a restore of it read back as no state.
inline juce::MemoryBlock overlongName()
{
    const juce::uint8 bytes[] { 'p', 'a', 'r', 'a', 'm', 'e', 't', 'e', 'r', 's', 0, 0x01, 0x01, // type, one property
                                'p', 0xc1, 0x81, 0,                                              // "pA", the A in two bytes
                                0x00,                                                            // empty
                                0x00 };                                                          // no children
    return { bytes, sizeof (bytes) };
}

// A state of no parameters and one root property: for x = NaN the 27 bytes with which the fuzzer
// found that such a property came back in every later save.
inline juce::MemoryBlock onlyRootProperty (const char* name, const juce::var& value)
{
    return bytesOf (juce::ValueTree ("parameters").setProperty (name, value, nullptr));
}

// Every parameter's stored value through f (the tree as the framework reads the real state).
template <typename Function>
juce::MemoryBlock withEveryValue (const juce::MemoryBlock& real, Function&& f)
{
    auto tree = juce::ValueTree::readFromData (real.getData(), real.getSize()).createCopy();
    for (auto child : tree)
        if (child.hasType ("PARAM"))
            f (child);
    return bytesOf (tree);
}

// Every stored double value's eight bytes replaced, in the bytes themselves.
inline juce::MemoryBlock withEveryDouble (const juce::MemoryBlock& real, double value)
{
    auto bytes = real;
    const char pattern[] { 'v', 'a', 'l', 'u', 'e', 0, 0x01, 0x09, 0x04 };
    auto* data = static_cast<char*> (bytes.getData());
    for (size_t i = 0; i + sizeof (pattern) + 8 <= bytes.getSize(); ++i)
        if (std::memcmp (data + i, pattern, sizeof (pattern)) == 0)
            std::memcpy (data + i + sizeof (pattern), &value, 8);
    return bytes;
}

// The first value's declared size of nine bytes made one.
inline juce::MemoryBlock withFirstSizeChanged (const juce::MemoryBlock& real)
{
    auto bytes = real;
    const char pattern[] { 'v', 'a', 'l', 'u', 'e', 0, 0x01, 0x09 };
    auto* data = static_cast<char*> (bytes.getData());
    for (size_t i = 0; i + sizeof (pattern) <= bytes.getSize(); ++i)
        if (std::memcmp (data + i, pattern, sizeof (pattern)) == 0)
        {
            data[i + sizeof (pattern) - 1] = 0x01;
            break;
        }
    return bytes;
}

inline std::vector<Row> rows (const juce::MemoryBlock& real)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto cut = [&real] (size_t size) { return juce::MemoryBlock (real.getData(), size); };
    auto trailing = real;
    trailing.append ("", 1);
    auto twoTrees = real;
    twoTrees.append (real.getData(), real.getSize());

    std::vector<Row> table;
    table.push_back ({ "every value NaN", withEveryDouble (real, nan), Outcome::defaults });
    table.push_back ({ "every value infinite", withEveryDouble (real, inf), Outcome::defaults });
    table.push_back ({ "every value minus infinity", withEveryDouble (real, -inf), Outcome::defaults });
    table.push_back ({ "every value the text nan",
                       withEveryValue (real, [] (juce::ValueTree& p) { p.setProperty ("value", "nan", nullptr); }),
                       Outcome::defaults });
    table.push_back ({ "every value the text of a number",
                       withEveryValue (real, [] (juce::ValueTree& p) { p.setProperty ("value", "0.5", nullptr); }),
                       Outcome::defaults });
    table.push_back ({ "every value missing",
                       withEveryValue (real, [] (juce::ValueTree& p) { p.removeProperty ("value", nullptr); }),
                       Outcome::defaults });
    table.push_back ({ "every value huge", withEveryDouble (real, 1.0e300), Outcome::inRange });
    table.push_back ({ "every value hugely negative", withEveryDouble (real, -1.0e300), Outcome::inRange });
    table.push_back ({ "strangers among the parameters", [&real] {
                           auto tree = juce::ValueTree::readFromData (real.getData(), real.getSize()).createCopy();
                           auto repeated = tree.getChild (0).createCopy();
                           repeated.setProperty ("value", "nan", nullptr);
                           juce::ValueTree unknown ("PARAM");
                           unknown.setProperty ("id", "noSuchParameter", nullptr).setProperty ("value", 1.0, nullptr);
                           tree.appendChild (repeated, nullptr);
                           tree.appendChild (unknown, nullptr);
                           tree.appendChild (juce::ValueTree ("Stranger"), nullptr);
                           return bytesOf (tree);
                       }(),
                       Outcome::inRange });
    table.push_back ({ "only a root property x NaN", onlyRootProperty ("x", nan), Outcome::defaults });
    table.push_back ({ "only a root property x infinite", onlyRootProperty ("x", inf), Outcome::defaults });
    table.push_back ({ "only a preset name, NaN", onlyRootProperty ("presetName", nan), Outcome::defaults });
    table.push_back ({ "a root property's name in an overlong form", overlongName(), Outcome::refused });
    table.push_back ({ "the crafted counts", craftedCounts(), Outcome::refused });
    table.push_back ({ "cut short by one byte", cut (real.getSize() - 1), Outcome::refused });
    table.push_back ({ "cut to half", cut (real.getSize() / 2), Outcome::refused });
    table.push_back ({ "one trailing byte", trailing, Outcome::refused });
    table.push_back ({ "a second tree after it", twoTrees, Outcome::refused });
    table.push_back ({ "a value's declared size changed", withFirstSizeChanged (real), Outcome::refused });
    return table;
}

// The names of the parameters whose value is not finite or outside its range.
inline juce::StringArray outOfRange (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    juce::StringArray names;
    for (auto* parameter : parameters)
        if (const auto value = parameter->getValue(); ! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            names.add (parameter->getName (1024));
    return names;
}

// Whether a value is, or holds, a number that is not finite: the framework's text of one is
// undefined behaviour.
inline bool holdsOnlyFiniteNumbers (const juce::var& value)
{
    if (value.isDouble())
        return std::isfinite ((double) value);
    if (const auto* elements = value.getArray())
        for (const auto& element : *elements)
            if (! holdsOnlyFiniteNumbers (element))
                return false;
    return true;
}

// What a save must hold after any restore: the preset name as text, no root property that is or
// holds a number that is not finite, and one "PARAM" per parameter, each a finite double.
inline bool isClean (const juce::MemoryBlock& saved, int numParameters, juce::String& why)
{
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! holdsOnlyFiniteNumbers (tree.getProperty (name)))
        {
            why = "root property " + name.toString() + " is not finite";
            return false;
        }
    if (! tree.getProperty ("presetName").isString())
    {
        why = "the preset name is no text";
        return false;
    }
    juce::StringArray ids;
    for (const auto& child : tree)
    {
        const auto value = child.getProperty ("value");
        const auto id = child.getProperty ("id").toString();
        if (! child.hasType ("PARAM") || ! value.isDouble() || ! std::isfinite ((double) value) || ids.contains (id))
        {
            why = "child " + child.getType().toString() + " " + id + " = " + value.toString();
            return false;
        }
        ids.add (id);
    }
    why = juce::String (ids.size()) + " parameters saved";
    return ids.size() == numParameters;
}
} // namespace HostileStates
