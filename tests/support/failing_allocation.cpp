#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Allocations on the marked threads left before the next one fails; negative:
// none fails.
std::atomic<int> AllocationsBeforeFailure{-1};
thread_local bool OnMarkedThread = false;

// Whether this allocation is to fail: once, when the count reaches zero.
bool FailAllocation()
{
    if (!OnMarkedThread)
        return false;
    int left = AllocationsBeforeFailure.load();
    while (left >= 0 && !AllocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

}  // namespace

void FailAllocationAfter(int AAllocations)
{
    AllocationsBeforeFailure = AAllocations;
}

void DisarmAllocationFailure()
{
    AllocationsBeforeFailure = -1;
}

std::thread MarkedThreadLauncher(std::function<void()> AWork)
{
    return std::thread([work = std::move(AWork)] {
        OnMarkedThread = true;
        work();
    });
}

// None of the three is inlined, so that the compiler does not take the pairs
// of malloc and operator delete for mismatches.
[[gnu::noinline]] void* operator new(std::size_t ASize)
{
    if (FailAllocation())
        throw std::bad_alloc();
    if (void* memory = std::malloc(ASize ? ASize : 1))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* AMemory) noexcept
{
    std::free(AMemory);
}

[[gnu::noinline]] void operator delete(void* AMemory, std::size_t) noexcept
{
    std::free(AMemory);
}
