/*
 * Turns preset XML into a fresh state tree and writes a tree back out. Reading passes three
 * stages, each able to refuse the whole file: readText limits the size and settles the encoding,
 * parse scans the markup before the framework's parser sees it, and rebuild copies over just what
 * the Schema knows. Once the root tag matches, a bad property or parameter is merely dropped and
 * the rest kept. The Schema is taken from the processor's parameters, so forState has to run after
 * they exist. The result is a new tree; applying it is the caller's job.
 */
#include "presets/PresetFile.h"

#include <cmath>
#include <string_view>

namespace Service::PresetFile
{
namespace
{
    // ValueTree::createXml puts this in front of the attribute's name, not its value, when a
    // property holds binary data.
    const juce::String base64Prefix { "base64:" };

    // Only the markup characters matter here and they are all ASCII, so the UTF-8 bytes are
    // scanned directly: one pass, whatever the size.
    bool isSafeMarkup (std::string_view s)
    {
        // The framework's parser never gets past a processing instruction that text follows inside
        // an element. The writer writes none but the declaration the text starts with, so any other
        // "<?" is refused wherever it stands (what this scan takes for an attribute value the
        // parser may not).
        if (const auto declaration = s.find ("<?"); declaration != std::string_view::npos
            && (declaration != s.find_first_not_of (" \t\r\n") || s.find ("<?", declaration + 2) != std::string_view::npos))
            return false;

        // Elements open at this point: "<a><b/></a>" takes it through 1, 1, 0, since a
        // self-closing tag adds nothing.
        int depth = 0;
        size_t i = 0;
        const auto skipPast = [&] (std::string_view terminator) {
            const auto found = s.find (terminator, i);
            if (found == std::string_view::npos)
                return false;
            i = found + terminator.size();
            return true;
        };

        // Each branch that stays in the loop must move i past its whole construct, or the same '<'
        // would be found again forever.
        while ((i = s.find ('<', i)) != std::string_view::npos)
        {
            const auto rest = s.substr (i);
            if (rest.starts_with ("<?"))
            {
                if (! skipPast ("?>"))
                    return false;
            }
            else if (rest.starts_with ("<!--"))
            {
                // Steps over the opening dashes first; otherwise "<!-->" would count as a finished
                // comment, its own dashes taken for the closing ones.
                i += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (rest.starts_with ("<![CDATA["))
            {
                // A '<' in here is plain text, so the section is skipped whole and leaves the
                // depth alone.
                if (! skipPast ("]]>"))
                    return false;
            }
            else if (rest.starts_with ("<!"))
            {
                // A doctype ends up here, so a preset cannot bring entity definitions of its own.
                return false;
            }
            else if (rest.starts_with ("</"))
            {
                --depth;
                if (! skipPast (">"))
                    return false;
            }
            else
            {
                // A start tag ends at the first '>' outside a quoted attribute value.
                char quote = 0;
                // In <a b="x>y"> the first '>' lies inside quotes and is passed over; the tag ends
                // at the last one. If npos remains after the loop, the tag was never closed.
                size_t end = std::string_view::npos;
                for (++i; i < s.size(); ++i)
                {
                    const auto c = s[i];
                    if (quote != 0)
                    {
                        if (c == quote)
                            quote = 0;
                    }
                    else if (c == '"' || c == '\'')
                    {
                        quote = c;
                    }
                    else if (c == '>')
                    {
                        end = i;
                        break;
                    }
                }
                if (end == std::string_view::npos)
                    return false;
                i = end + 1;
                // The order of the test matters: for a self-closing tag the left side is false and
                // depth is not incremented. The limit bounds how deep the recursive parser can go.
                if (s[end - 1] != '/' && ++depth > maxNesting)
                    return false;
            }
        }
        return true;
    }

    // Locale-independent, and the whole text must be the number.
    std::optional<double> parseFiniteNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        auto p = trimmed.getCharPointer();
        if (p.isEmpty())
            return std::nullopt;
        // Reading advances p, so leftover text shows up as a non-empty p: "0.5" passes, "0.5 dB"
        // does not.
        const auto value = juce::CharacterFunctions::readDoubleValue (p);
        if (! p.isEmpty() || ! std::isfinite (value))
            return std::nullopt;
        return value;
    }

    // Converts one attribute to the type its property declares. An empty result tells rebuild to
    // leave the property out, not to refuse the file.
    std::optional<juce::var> cleanRootValue (const Schema::RootProperty& property, const juce::String& text,
                                             bool isBase64)
    {
        using Kind = Schema::Kind;
        if (isBase64)
        {
            if (property.kind != Kind::binary)
                return std::nullopt;
            if (auto block = decodeBase64 (text, property.maxSize))
                return juce::var (std::move (*block));
            return std::nullopt;
        }

        switch (property.kind)
        {
            case Kind::flag:
                // The framework's text rule applies: a nonzero integer, "true" or "yes" gives true
                // and other text false, so a flag is never refused.
                return juce::var ((bool) juce::var (text));
            case Kind::number:
                if (const auto number = parseFiniteNumber (text))
                    return juce::var (property.range.clipValue (*number));
                return std::nullopt;
            case Kind::text:
            case Kind::binary:
                // Here maxSize counts characters, while for base64 data it counts decoded bytes.
                if (text.length() <= property.maxSize)
                    return juce::var (text);
                return std::nullopt;
        }
        return std::nullopt;
    }
} // namespace

// Parameters that are not ranged get no entry, so rebuild drops their values from a file.
Schema Schema::forState (const juce::AudioProcessorValueTreeState& state, std::vector<RootProperty> properties)
{
    Schema schema;
    schema.rootType = state.state.getType();
    schema.rootProperties = std::move (properties);
    for (auto* parameter : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            schema.parameterRanges[ranged->getParameterID()] = ranged->getNormalisableRange();
        }
    return schema;
}

// The pointer leads into rootProperties and holds only while the schema lives and that vector is
// unchanged.
const Schema::RootProperty* Schema::findRootProperty (const juce::String& name) const
{
    for (const auto& property : rootProperties)
        if (property.name.toString() == name)
            return &property;
    return nullptr;
}

std::optional<juce::MemoryBlock> decodeBase64 (const juce::String& text, int maxBytes)
{
    const auto dot = text.indexOfChar ('.');
    // The text reads "<byte count>.<characters>". Nine digits at most keep the expected length
    // below, at most 1333333332, within an int.
    if (dot <= 0 || dot > 9)
        return std::nullopt;

    const auto countText = text.substring (0, dot);
    if (! countText.containsOnly ("0123456789"))
        return std::nullopt;
    const auto count = countText.getLargeIntValue();
    // Checked before decoding, because fromBase64Encoding sizes the block from this count.
    if (count > maxBytes)
        return std::nullopt;

    // The writer emits exactly one character per six bits, from this alphabet.
    const auto chars = text.substring (dot + 1);
    // Rounds up to whole characters: 3 bytes need (24 + 5) / 6 = 4, and 1 byte needs 13 / 6 = 2.
    if (chars.length() != (int) ((count * 8 + 5) / 6)
        || ! chars.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"))
        return std::nullopt;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (text) || (juce::int64) block.getSize() != count)
        return std::nullopt;
    return block;
}

std::optional<juce::String> readText (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    // The size is checked again on what is read: the file may have grown since.
    juce::MemoryBlock bytes;
    // The one extra byte makes an oversized file recognisable; reading exactly the limit would
    // silently cut it short.
    in.readIntoMemoryBlock (bytes, maxFileBytes + 1);
    if ((juce::int64) bytes.getSize() > maxFileBytes)
        return std::nullopt;

    // An empty file holds no preset, and an empty block has no data to scan.
    if (bytes.isEmpty())
        return std::nullopt;

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    const auto first = size >= 2 ? (juce::uint8) data[0] : 0, second = size >= 2 ? (juce::uint8) data[1] : 0;
    const bool utf16 = (first == 0xfe && second == 0xff) || (first == 0xff && second == 0xfe);
    // Returns ahead of the zero-byte test, which would refuse UTF-16 because its ASCII characters
    // each contain a zero byte.
    if (utf16)
        return juce::String::createStringFromData (data, (int) size);

    // A zero byte would end the string early and hide whatever follows it.
    if (std::memchr (data, 0, size) != nullptr || ! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return std::nullopt;
    return juce::String::createStringFromData (data, (int) size);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    if (! isSafeMarkup (std::string_view (utf8, text.getNumBytesAsUTF8())))
        return nullptr;

    juce::XmlDocument document (text);
    auto element = document.getDocumentElement();
    // The parser can hand back an element and still have recorded an error, so both are checked.
    if (element == nullptr || document.getLastParseError().isNotEmpty())
        return nullptr;
    return element;
}

std::optional<juce::ValueTree> rebuild (const juce::XmlElement& element, const Schema& schema)
{
    if (element.getTagName() != schema.rootType.toString())
        return std::nullopt;

    juce::ValueTree tree (schema.rootType);
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        auto name = element.getAttributeName (i);
        const bool isBase64 = name.startsWith (base64Prefix);
        if (isBase64)
            name = name.substring (base64Prefix.length());

        const auto* property = schema.findRootProperty (name);
        // The first accepted value wins, whether its name came with or without the prefix. A
        // refused value sets nothing, so a later duplicate may still supply one.
        if (property == nullptr || tree.hasProperty (property->name))
            continue;
        if (auto value = cleanRootValue (*property, element.getAttributeValue (i), isBase64))
            tree.setProperty (property->name, std::move (*value), nullptr);
    }

    for (const auto* child : element.getChildIterator())
    {
        if (child->getTagName() != parameterType.toString())
            continue;

        const auto id = child->getStringAttribute (idProperty);
        const auto range = schema.parameterRanges.find (id);
        // Unknown ids and repeats of an accepted id are skipped.
        if (range == schema.parameterRanges.end() || tree.getChildWithProperty (idProperty, id).isValid())
            continue;

        // A missing value attribute reads as empty text, which is no number, so the entry is
        // skipped.
        const auto number = parseFiniteNumber (child->getStringAttribute (valueProperty));
        const auto value = number ? parameterValue (*number, range->second) : std::nullopt;
        if (! value)
            continue;

        juce::ValueTree parameter (parameterType);
        parameter.setProperty (idProperty, id, nullptr);
        parameter.setProperty (valueProperty, (double) *value, nullptr);
        tree.appendChild (parameter, nullptr);
    }
    return tree;
}

std::optional<float> parameterValue (double stored, const juce::NormalisableRange<float>& range)
{
    if (! std::isfinite (stored))
        return std::nullopt;
    // Limited while still a double, so a stored 1e300 becomes the range's end instead of
    // overflowing the float.
    const auto clamped = (float) juce::jlimit ((double) range.start, (double) range.end, stored);
    // The framework's own round trip of a parameter: its normalised value is what it keeps.
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (clamped));
    // With a range of 0 to 10 in steps of 0.5, a stored 3.3 snaps to 3.5, normalises to 0.35 and
    // returns as 3.5; the last snap removes rounding error from the trip.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

std::optional<juce::ValueTree> read (const juce::File& file, const Schema& schema)
{
    const auto text = readText (file);
    if (! text)
        return std::nullopt;
    const auto element = parse (*text);
    if (element == nullptr)
        return std::nullopt;
    return rebuild (*element, schema);
}

bool write (const juce::ValueTree& tree, const juce::File& target)
{
    // An invalid tree gives null and so false. writeTo goes through a temporary file, so a failed
    // write leaves an existing target in place.
    const auto xml = tree.createXml();
    return xml != nullptr && xml->writeTo (target);
}
} // namespace Service::PresetFile
