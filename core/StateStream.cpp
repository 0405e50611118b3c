#include "core/StateStream.h"

namespace StateStream
{
namespace
{
    constexpr int maxDepth = 64;

    class Walker
    {
    public:
        Walker (const juce::uint8* d, size_t n) : data (d), size (n) {}

        bool tree (int depth)
        {
            if (depth > maxDepth || ! string (false))
                return false;

            int numProps = 0;
            // Each property needs at least a one-byte name, its terminator and a size byte.
            if (! count (numProps, 3))
                return false;
            for (int i = 0; i < numProps; ++i)
                if (! string (true) || ! value (depth + 1))
                    return false;

            int numChildren = 0;
            if (! count (numChildren, 2))
                return false;
            for (int i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;
            return true;
        }

        bool atEnd() const { return pos <= size; }

    private:
        size_t remaining() const { return size - pos; }

        bool string (bool mustBeNonEmpty)
        {
            const auto start = pos;
            while (pos < size && data[pos] != 0)
                ++pos;
            if (pos >= size)
                return false;
            ++pos;
            return ! mustBeNonEmpty || pos - start > 1;
        }

        bool compressedInt (int& result)
        {
            if (pos >= size)
                return false;
            const auto sizeByte = data[pos++];
            const auto numBytes = (size_t) (sizeByte & 0x7f);
            if (numBytes > 4 || numBytes > remaining())
                return false;
            juce::uint32 value = 0;
            for (size_t i = 0; i < numBytes; ++i)
                value |= (juce::uint32) data[pos++] << (8 * i);
            if (value > (juce::uint32) std::numeric_limits<int>::max())
                return false;
            result = (sizeByte & 0x80) != 0 ? -(int) value : (int) value;
            return true;
        }

        bool count (int& result, size_t minBytesEach)
        {
            return compressedInt (result) && result >= 0 && (size_t) result <= remaining() / minBytesEach;
        }

        bool value (int depth)
        {
            if (depth > maxDepth)
                return false;
            int numBytes = 0;
            if (! compressedInt (numBytes) || numBytes < 0 || (size_t) numBytes > remaining())
                return false;
            if (numBytes == 0)
                return true;

            const auto end = pos + (size_t) numBytes;
            const auto marker = data[pos++];
            if (marker == 7) // an array: its elements are values of their own
            {
                int numElements = 0;
                if (! count (numElements, 1))
                    return false;
                for (int i = 0; i < numElements; ++i)
                    if (! value (depth + 1))
                        return false;
                return pos <= end;
            }
            pos = end;
            return true;
        }

        const juce::uint8* data;
        size_t size;
        size_t pos = 0;
    };
} // namespace

bool isWellFormed (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return false;
    Walker walker (static_cast<const juce::uint8*> (data), numBytes);
    return walker.tree (0) && walker.atEnd();
}

juce::ValueTree read (const void* data, size_t numBytes)
{
    if (! isWellFormed (data, numBytes))
        return {};
    return juce::ValueTree::readFromData (data, numBytes);
}
} // namespace StateStream
