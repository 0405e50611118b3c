#pragma once

#include <cstddef>

// Counts heap allocations made on the current thread while a Scope lives. The test executable
// interposes the C allocator, which operator new and JUCE's buffers both end up in.
#if ! QUILLMOOR_SANITIZED
 #define QUILLMOOR_COUNT_ALLOCATIONS 1
#else
 #define QUILLMOOR_COUNT_ALLOCATIONS 0
#endif

// Skips the calling test in builds where allocations cannot be counted.
#define QUILLMOOR_REQUIRE_ALLOCATION_COUNTING()                                  \
    do                                                                           \
    {                                                                            \
        if (! QUILLMOOR_COUNT_ALLOCATIONS)                                       \
            GTEST_SKIP() << "allocations are not counted in sanitizer builds"; \
    } while (false)

namespace AllocationCounter
{
class Scope
{
public:
    Scope();
    ~Scope();
    size_t allocations() const;

private:
    size_t startCount;
    bool wasCounting;
};
} // namespace AllocationCounter
