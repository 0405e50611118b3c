#include "core/StateStream.h"

#include "presets/PresetFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace StateStream
{
namespace
{
    // The framework's var markers (juce_Variant.cpp); every value it writes is one of these,
    // with the size in front that each one's writer gives it.
    enum Marker : juce::uint8
    {
        intMarker = 1,
        trueMarker = 2,
        falseMarker = 3,
        doubleMarker = 4,
        stringMarker = 5,
        int64Marker = 6,
        arrayMarker = 7,
        binaryMarker = 8,
        undefinedMarker = 9
    };

    // The smallest a property can be: a one-character name, its terminator, an empty value's
    // size byte. A tree: a one-character type, its terminator, two counts.
    constexpr size_t minPropertyBytes = 3, minTreeBytes = 4;

    class Parser
    {
    public:
        Parser (const juce::uint8* d, size_t n) : data (d), end (n) {}

        std::optional<juce::ValueTree> tree (int depth)
        {
            if (! enter (depth))
                return std::nullopt;

            const auto type = text (false);
            size_t numProperties = 0;
            if (! type || ! count (numProperties, minPropertyBytes) || numProperties > maxProperties)
                return std::nullopt;

            juce::ValueTree result { juce::Identifier (*type) };
            for (size_t i = 0; i < numProperties; ++i)
            {
                const auto name = text (false);
                if (! name || result.hasProperty (*name))
                    return std::nullopt;
                auto value = var (depth + 1);
                if (! value || ! enter (depth + 1))
                    return std::nullopt;
                result.setProperty (*name, std::move (*value), nullptr);
            }

            size_t numChildren = 0;
            if (! count (numChildren, minTreeBytes))
                return std::nullopt;
            for (size_t i = 0; i < numChildren; ++i)
            {
                auto child = tree (depth + 1);
                if (! child)
                    return std::nullopt;
                result.appendChild (*child, nullptr);
            }
            return result;
        }

        bool atEnd() const { return pos == end; }

    private:
        size_t remaining() const { return end - pos; }

        bool enter (int depth) { return depth <= maxDepth && ++nodes <= maxNodes; }

        // A terminated UTF-8 string; the framework's writer never writes an empty name or type.
        std::optional<juce::String> text (bool mayBeEmpty)
        {
            const auto* start = data + pos;
            const auto* terminator = static_cast<const juce::uint8*> (std::memchr (start, 0, remaining()));
            if (terminator == nullptr)
                return std::nullopt;
            const auto length = (size_t) (terminator - start);
            if ((length == 0 && ! mayBeEmpty) || ! utf8 (start, length))
                return std::nullopt;
            // The framework writes text back by its characters: one in a longer form than its own
            // (an overlong sequence) comes out shorter and cuts off the terminator, and the next
            // save would not read back.
            auto result = juce::String::fromUTF8 (reinterpret_cast<const char*> (start), (int) length);
            if ((size_t) result.getNumBytesAsUTF8() != length)
                return std::nullopt;
            pos += length + 1;
            return result;
        }

        static bool utf8 (const juce::uint8* start, size_t length)
        {
            return length < (size_t) std::numeric_limits<int>::max()
                   && juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (start), (int) length);
        }

        // A count or size as writeCompressedInt writes it: never negative here.
        bool compressed (size_t& result)
        {
            if (pos >= end)
                return false;
            const auto sizeByte = data[pos++];
            const auto numBytes = (size_t) sizeByte;
            if (numBytes > 4 || numBytes > remaining())
                return false;
            juce::uint32 value = 0;
            for (size_t i = 0; i < numBytes; ++i)
                value |= (juce::uint32) data[pos++] << (8 * i);
            if (value > (juce::uint32) std::numeric_limits<int>::max())
                return false;
            result = value;
            return true;
        }

        // A count of items that each take at least minBytes of what is left.
        bool count (size_t& result, size_t minBytes) { return compressed (result) && result <= remaining() / minBytes; }

        template <typename Number>
        Number little()
        {
            std::make_unsigned_t<Number> bits = 0;
            for (size_t i = 0; i < sizeof (Number); ++i)
                bits |= (std::make_unsigned_t<Number>) data[pos + i] << (8 * i);
            pos += sizeof (Number);
            return (Number) bits;
        }

        std::optional<juce::var> var (int depth)
        {
            size_t numBytes = 0;
            if (! compressed (numBytes) || numBytes > remaining())
                return std::nullopt;
            if (numBytes == 0)
                return juce::var();

            const auto valueEnd = pos + numBytes;
            const auto bodyBytes = numBytes - 1;
            const auto marker = data[pos++];
            const auto sized = [bodyBytes] (size_t expected) { return bodyBytes == expected; };

            switch (marker)
            {
                case intMarker:
                    if (! sized (4))
                        return std::nullopt;
                    return juce::var ((int) little<juce::int32>());
                case int64Marker:
                    if (! sized (8))
                        return std::nullopt;
                    return juce::var ((juce::int64) little<juce::int64>());
                case doubleMarker:
                {
                    if (! sized (8))
                        return std::nullopt;
                    const auto bits = little<juce::int64>();
                    double value;
                    std::memcpy (&value, &bits, sizeof (value));
                    return juce::var (value);
                }
                case trueMarker:
                case falseMarker:
                    if (! sized (0))
                        return std::nullopt;
                    return juce::var (marker == trueMarker);
                case undefinedMarker:
                    // The framework's reader has always taken it as an empty value.
                    if (! sized (0))
                        return std::nullopt;
                    return juce::var();
                case stringMarker:
                {
                    // The text and its terminator fill the value exactly.
                    if (bodyBytes == 0 || data[valueEnd - 1] != 0)
                        return std::nullopt;
                    auto value = text (true);
                    if (! value || pos != valueEnd)
                        return std::nullopt;
                    return juce::var (*value);
                }
                case binaryMarker:
                {
                    juce::MemoryBlock block (data + pos, bodyBytes);
                    pos = valueEnd;
                    return juce::var (std::move (block));
                }
                case arrayMarker:
                {
                    // The elements are read within the array's own bytes and must fill them.
                    const auto outerEnd = end;
                    end = valueEnd;
                    auto value = array (depth + 1);
                    const bool filled = value && atEnd();
                    end = outerEnd;
                    if (! filled)
                        return std::nullopt;
                    return value;
                }
                default: return std::nullopt;
            }
        }

        std::optional<juce::var> array (int depth)
        {
            size_t numElements = 0;
            // An empty element is one size byte.
            if (! enter (depth) || ! count (numElements, 1))
                return std::nullopt;
            juce::Array<juce::var> elements;
            for (size_t i = 0; i < numElements; ++i)
            {
                auto element = var (depth);
                if (! element || ! enter (depth))
                    return std::nullopt;
                elements.add (std::move (*element));
            }
            return juce::var (std::move (elements));
        }

        const juce::uint8* data;
        size_t end;
        size_t pos = 0;
        int nodes = 0;
    };

    const juce::Identifier& parameterType() { return Service::PresetFile::parameterType; }
    const juce::Identifier& idProperty() { return Service::PresetFile::idProperty; }
    const juce::Identifier& valueProperty() { return Service::PresetFile::valueProperty; }

    float defaultOf (const juce::RangedAudioParameter& parameter)
    {
        return parameter.convertFrom0to1 (parameter.getDefaultValue());
    }

    // Only a stored number counts: text, flags and anything else are no value of a parameter.
    float cleanValue (const juce::var& stored, const juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        if (stored.isInt() || stored.isInt64() || stored.isDouble())
            if (const auto value = Service::PresetFile::parameterValue ((double) stored, range))
                return *value;
        return defaultOf (parameter);
    }

    bool holdsOnlyFiniteNumbers (const juce::var& value)
    {
        if (value.isDouble())
            return std::isfinite ((double) value);
        if (const auto* elements = value.getArray())
            return std::all_of (elements->begin(), elements->end(), holdsOnlyFiniteNumbers);
        return true;
    }

    juce::ValueTree parameterChild (const juce::String& id, float value)
    {
        juce::ValueTree child (parameterType());
        child.setProperty (idProperty(), id, nullptr);
        child.setProperty (valueProperty(), (double) value, nullptr);
        return child;
    }
} // namespace

juce::ValueTree read (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0 || numBytes > maxBytes)
        return {};
    Parser parser (static_cast<const juce::uint8*> (data), numBytes);
    auto tree = parser.tree (0);
    if (! tree || ! parser.atEnd())
        return {};
    return *tree;
}

juce::ValueTree HandOver::restorable (const juce::ValueTree& tree) const
{
    if (! tree.isValid() || ! tree.hasType (stateType))
        return {};

    juce::ValueTree result (tree.getType());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (const auto& value = tree.getProperty (name); holdsOnlyFiniteNumbers (value))
            result.setProperty (name, value, nullptr);
    }
    if (const auto& name = result.getProperty (nameProperty); ! name.isString())
        result.setProperty (nameProperty, juce::String(), nullptr);

    std::set<juce::String> stored;
    for (const auto& child : tree)
    {
        if (! child.hasType (parameterType()))
            continue;
        const auto id = child.getProperty (idProperty()).toString();
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr || ! stored.insert (id).second)
            continue;
        result.appendChild (parameterChild (id, cleanValue (child.getProperty (valueProperty()), *parameter)), nullptr);
    }

    for (auto* parameter : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! stored.contains (ranged->getParameterID()))
                result.appendChild (parameterChild (ranged->getParameterID(), defaultOf (*ranged)), nullptr);
    return result;
}

void takeParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state)
{
    for (auto child : tree)
        if (child.hasType (parameterType()))
            if (const auto* value = state.getRawParameterValue (child.getProperty (idProperty()).toString()))
                child.setProperty (valueProperty(), (double) value->load(), nullptr);
}

void applyParameterValues (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    for (const auto& child : tree)
        if (auto* parameter = state.getParameter (child.getProperty (idProperty()).toString()))
        {
            // As the state's own replacement does, a parameter that already holds the value is
            // left alone.
            const auto normalised = parameter->convertTo0to1 ((float) child.getProperty (valueProperty()));
            if (parameter->getValue() != normalised)
                parameter->setValueNotifyingHost (normalised);
        }
}

HandOver::HandOver (juce::AudioProcessorValueTreeState& stateToUse, TreeFunction replaceTree, TreeFunction setParameterValues,
                    std::function<void()> askForAnUpdate, const juce::String& nameOfPreset)
    : state (stateToUse),
      stateType (stateToUse.state.getType()),
      nameProperty (nameOfPreset),
      replace (std::move (replaceTree)),
      setParameters (std::move (setParameterValues)),
      askForUpdate (std::move (askForAnUpdate))
{
    // The parameter state starts its timer before it makes its tree, and in a plug-in that timer
    // runs on the plug-in's own message thread while the host's thread builds the processor. A
    // flush in between has no tree to write into, yet counts each parameter's value as written:
    // their children are then made with an id alone, and only a move of their parameter would
    // write one, so until then every save and preset lost those values.
    takeParameterValues (stateToUse.state, stateToUse);
}

void HandOver::take()
{
    if (! waiting || replacing)
        return;
    auto tree = std::move (*waiting);
    waiting.reset();
    // A parameter that the host or the window moved since the restore keeps its new value.
    takeParameterValues (tree, state);
    const juce::ScopedValueSetter<bool> marked (replacing, true);
    replace (tree);
}

void HandOver::catchUp()
{
    const std::scoped_lock lock (mutex);
    take();
}

void HandOver::save (juce::MemoryBlock& dest, const std::function<void (juce::ValueTree&)>& setProperties)
{
    const bool messageThread = onMessageThread();
    const std::scoped_lock lock (mutex);
    if (messageThread)
        take();

    auto tree = waiting ? *waiting : (messageThread ? state.state : state.copyState());
    if (waiting)
        takeParameterValues (tree, state);
    setProperties (tree);

    dest.reset();
    juce::MemoryOutputStream stream (dest, false);
    // copyState brings the parameter values into the tree first; the live tree lags behind them.
    (messageThread ? state.copyState() : tree).writeToStream (stream);
}

void HandOver::restore (const juce::ValueTree& restored, const std::function<void()>& takeProperties)
{
    const bool messageThread = onMessageThread();
    const std::scoped_lock lock (mutex);
    takeProperties();
    if (messageThread)
    {
        // A restore still waiting from another thread is older than this one.
        waiting.reset();
        const juce::ScopedValueSetter<bool> marked (replacing, true);
        replace (restored);
        return;
    }

    // The parameters are atomics and take their values now; the tree that the message thread
    // reads changes hands on its next update.
    setParameters (restored);
    waiting = restored;
    askForUpdate();
}

} // namespace StateStream
