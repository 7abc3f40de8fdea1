#include "tests/modules/shared/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> allocations{0};
} // namespace

// The aligned forms are left to the library: they pair with their own deletes.
[[gnu::weak]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::weak]] void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
[[gnu::weak]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::weak]] void operator delete[](void* p) noexcept
{
    std::free(p);
}
[[gnu::weak]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
[[gnu::weak]] void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace ModulesTest
{
std::size_t AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

bool CountingWorks()
{
    const std::size_t before = AllocationCount();
    void* p = ::operator new(16); // a call, not a new-expression: the compiler may not drop it
    ::operator delete(p);
    return AllocationCount() > before;
}
} // namespace ModulesTest
