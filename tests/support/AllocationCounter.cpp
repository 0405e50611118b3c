#include "support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>

#if QUILLMOOR_COUNT_ALLOCATIONS
// JUCE's buffers allocate with malloc directly, so counting operator new alone would miss
// them: the test executable interposes the C allocator itself and forwards to glibc.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
thread_local bool counting = false;
thread_local size_t allocationCount = 0;

inline void note()
{
    if (counting)
        ++allocationCount;
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    note();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    note();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    note();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    note();
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void free (void* p) { __libc_free (p); }
}
#else
namespace
{
// Sanitizers own the allocator in their builds; the counter then counts nothing.
thread_local bool counting = false;
thread_local size_t allocationCount = 0;
} // namespace
#endif

namespace AllocationCounter
{
Scope::Scope() : startCount (allocationCount), wasCounting (counting) { counting = true; }
Scope::~Scope() { counting = wasCounting; }
size_t Scope::allocations() const { return allocationCount - startCount; }
} // namespace AllocationCounter
