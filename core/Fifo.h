#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <type_traits>
#include <vector>

// Single-producer, single-consumer ring of whole values. Slots are allocated up front so that
// push and pull copy into existing storage and never touch the heap on the audio thread.
template <typename T, size_t Size>
struct Fifo
{
    static_assert (Size >= 2, "a ring needs at least two slots to hold one value");

    // Sizes every buffer slot for blocks of the given shape; indices stay untouched so a value
    // written before is still readable afterwards.
    void prepare (int numChannels, int numSamples)
        requires std::is_same_v<T, juce::AudioBuffer<float>>
    {
        for (auto& buffer : buffers)
        {
            buffer.setSize (numChannels, numSamples, false, true, true);
            buffer.clear();
        }
    }

    // Gives every vector slot room for `capacity` elements so copies into it never reallocate.
    void reserve (size_t capacity)
        requires (! std::is_same_v<T, juce::AudioBuffer<float>>)
    {
        for (auto& slot : buffers)
            slot.reserve (capacity);
    }

    bool push (const T& value)
    {
        auto scope = fifo.write (1);
        if (scope.blockSize1 > 0)
        {
            copyInto (buffers[(size_t) scope.startIndex1], value);
            return true;
        }
        return false;
    }

    // A buffer block that does not own its memory can be pushed without making a buffer first.
    bool push (const juce::dsp::AudioBlock<float>& block)
        requires std::is_same_v<T, juce::AudioBuffer<float>>
    {
        auto scope = fifo.write (1);
        if (scope.blockSize1 <= 0)
            return false;

        auto& slot = buffers[(size_t) scope.startIndex1];
        const auto channels = (int) block.getNumChannels();
        const auto samples = (int) block.getNumSamples();
        slot.setSize (channels, samples, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            slot.copyFrom (ch, 0, block.getChannelPointer ((size_t) ch), samples);
        return true;
    }

    bool pull (T& destination)
    {
        auto scope = fifo.read (1);
        if (scope.blockSize1 > 0)
        {
            copyInto (destination, buffers[(size_t) scope.startIndex1]);
            return true;
        }
        return false;
    }

    int getNumAvailableForReading() const { return fifo.getNumReady(); }
    int getAvailableSpace() const { return fifo.getFreeSpace(); }

    std::array<T, Size> buffers;
    juce::AbstractFifo fifo { (int) Size };

private:
    static void copyInto (T& destination, const T& source)
    {
        if (&destination == &source)
            return;

        if constexpr (std::is_same_v<T, juce::AudioBuffer<float>>)
            destination.makeCopyOf (source, true);
        else
            destination.assign (source.begin(), source.end());
    }
};
