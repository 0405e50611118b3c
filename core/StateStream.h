#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Saved states come from host projects, which can be damaged or crafted. The framework's reader
// trusts the counts and sizes inside the stream (a flipped byte can ask it for gigabytes or for
// billions of loop turns), so a stream is walked and bounded here before it is parsed.
namespace StateStream
{
bool isWellFormed (const void* data, size_t numBytes);

// The tree held by the bytes, or an invalid tree when they do not form a sound stream.
juce::ValueTree read (const void* data, size_t numBytes);
} // namespace StateStream
