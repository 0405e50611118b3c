#pragma once

#include <cstddef>

// Counts heap allocations made on the current thread while a Scope lives. The test executable
// interposes the C allocator, which operator new and JUCE's buffers both end up in.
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
