#include "core/DSPOptions.h"

namespace juce
{
DSPOrder VariantConverter<DSPOrder>::fromVar (const var& v)
{
    DSPOrder order;
    if (const auto* block = v.getBinaryData())
    {
        const auto size = block->getSize();
        const auto* bytes = static_cast<const uint8*> (block->getData());
        order.reserve (std::min ((size + 3) / 4, DSP_Options::maxOrderLength));

        for (size_t pos = 0; pos < size && order.size() < DSP_Options::maxOrderLength; pos += 4)
        {
            // A trailing partial word reads as zero, as a short stream read would.
            int32 value = 0;
            if (pos + 4 <= size)
                value = (int32) ByteOrder::littleEndianInt (bytes + pos);
            order.push_back (static_cast<DSP_Options::Option> (value));
        }
        return order;
    }

    return DSPOrder (7, DSP_Options::NoSelection);
}

var VariantConverter<DSPOrder>::toVar (const DSPOrder& order)
{
    MemoryBlock block;
    {
        MemoryOutputStream stream (block, false);
        for (auto option : order)
            stream.writeInt ((int) option);
    }
    return { std::move (block) };
}
} // namespace juce

namespace DSP_Options
{
bool isAcceptableOrder (const DSPOrder& order)
{
    return ! order.empty() && order.size() <= maxOrderLength
           && std::all_of (order.begin(), order.end(), [] (Option o) { return o >= Modulation && o <= NoSelection; });
}

std::optional<DSPOrder> acceptedOrder (const juce::var& stored)
{
    // Only binary data holds an order. Longer data is refused whole rather than cut, so no part
    // of a crafted order runs.
    const auto* block = stored.getBinaryData();
    if (block == nullptr || block->getSize() > 4 * maxOrderLength)
        return std::nullopt;

    auto order = juce::VariantConverter<DSPOrder>::fromVar (stored);
    if (! isAcceptableOrder (order))
        return std::nullopt;
    return order;
}
} // namespace DSP_Options
