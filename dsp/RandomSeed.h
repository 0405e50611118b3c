#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Every random source of the engine starts from the system's randomness in the products. Tests
// hand each one a fixed seed instead (each class's setRandomSeed), so that statistical checks run
// on fixed numbers and a failure reproduces.
namespace RandomSeed
{
// A distinct seed for the index-th source under one seed, so that sources seeded together do
// not run in step.
inline juce::int64 derive (juce::int64 seed, int index) noexcept
{
    return (juce::int64) ((juce::uint64) seed + (juce::uint64) index * 0x9e3779b97f4a7c15ull);
}

inline juce::int64 fromSystem() noexcept
{
    juce::Random random;
    random.setSeedRandomly();
    return random.nextInt64();
}

// A starting word for the xorshift dither generators: zero would stick at zero, and small words
// take a while to spread, so words below `smallest` are drawn again.
inline std::uint32_t xorshiftWord (juce::int64 seed, std::uint32_t smallest) noexcept
{
    juce::Random random (seed);
    std::uint32_t word = 0;
    do
        word = (std::uint32_t) random.nextInt();
    while (word < smallest);
    return word;
}
} // namespace RandomSeed
