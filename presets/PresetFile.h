#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <optional>
#include <vector>

// Preset files: a product's parameter tree written as XML, and read back from files that may come
// from anywhere. Reading never trusts the file: the text is capped, declarations (which let a
// document pull in other files or expand without end) are refused, and the tree that comes out is
// rebuilt from scratch with only what the product's description allows, so the framework never
// sees a hostile attribute (its base64 reader allocates whatever count the text claims).
namespace Service::PresetFile
{
inline constexpr juce::int64 maxFileBytes = 1 << 20;
inline constexpr int maxNesting = 16;

// What one product's preset file may hold. The main plug-in and each module product describe
// their own; the reader knows nothing else about them.
struct Schema
{
    enum class Kind
    {
        flag,   // read as a boolean the way a var reads text ("1", "true")
        number, // a finite number, clamped to `range`
        text,   // kept as text of at most `maxSize` characters
        binary  // "base64:" + name holding at most `maxSize` bytes; plain text is kept as text
    };

    struct RootProperty
    {
        juce::Identifier name;
        Kind kind = Kind::text;
        juce::Range<double> range {};
        int maxSize = 256;
    };

    // Every ranged parameter of the state, with its range, and the given root properties.
    static Schema forState (const juce::AudioProcessorValueTreeState& state, std::vector<RootProperty> rootProperties);

    const RootProperty* findRootProperty (const juce::String& name) const;

    juce::Identifier rootType;
    std::vector<RootProperty> rootProperties;
    std::map<juce::String, juce::NormalisableRange<float>> parameterRanges;
};

inline const juce::Identifier parameterType { "PARAM" }, idProperty { "id" }, valueProperty { "value" };

// The file's text, or nothing when it is no readable file, is larger than maxFileBytes or is
// neither UTF-8 nor UTF-16 text.
std::optional<juce::String> readText (const juce::File& file);

// The document element, or nullptr when the text does not parse, declares a document type or
// entities (or anything else with "<!"), or nests deeper than maxNesting.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// A fresh tree holding only what the schema allows: the root must be the schema's type; known
// root properties in the file's order, each checked and converted by its kind; one parameter
// element per known ID (the first wins) with a finite value clamped to its range. Anything else
// is left out. Nothing when the root is of another type.
std::optional<juce::ValueTree> rebuild (const juce::XmlElement& element, const Schema& schema);

// The value a parameter takes from a stored number: the number clamped to the parameter's range
// and put on its steps exactly as the parameter itself will hold it (so the tree that holds it
// saves what plays), or nothing when it is not finite. Preset files and saved states both clean
// their values here.
std::optional<float> parameterValue (double stored, const juce::NormalisableRange<float>& range);

// readText, parse and rebuild in one.
std::optional<juce::ValueTree> read (const juce::File& file, const Schema& schema);

// Writes the tree as the preset file: UTF-8, the XML declaration and a blank line, CR LF line
// ends, long start tags wrapped. The text goes to a temporary file that then replaces the target,
// so a failed write leaves any earlier preset of that name whole. False when it failed.
bool write (const juce::ValueTree& tree, const juce::File& target);

// The bytes of JUCE's own base64 form ("count.chars"), or nothing when the count is not plain
// decimal, exceeds maxBytes or does not match the characters that follow.
std::optional<juce::MemoryBlock> decodeBase64 (const juce::String& text, int maxBytes);
} // namespace Service::PresetFile
