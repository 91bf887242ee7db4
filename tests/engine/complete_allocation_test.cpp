// The complete search allocates nothing while it runs: every operator new is
// counted while a search or a count is under way.
#include "complete_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

bool Counting = false;
int Allocations = 0;

}  // namespace

// Replaces the allocator for the whole program. The default array form calls this one, so arrays
// are counted too.
void* operator new(std::size_t ASize)
{
    if (Counting)
        ++Allocations;
    // malloc may return null for size 0, which would be mistaken for a failure, so at least one
    // byte is requested.
    if (void* memory = std::malloc(ASize ? ASize : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* AMemory) noexcept
{
    std::free(AMemory);
}

void operator delete(void* AMemory, std::size_t) noexcept
{
    std::free(AMemory);
}

namespace {

TEST(CompleteAllocation, SearchAndCountAllocateNothing)
{
    const std::atomic<bool> stop{false};
    TCompleteSearch search(16);
    TCompleteSearch small(5);
    TCompleteSearch counter(6);
    const TPoint prefix[] = {{0, 0}, {1, 2}, {0, 4}};

    // The searches are built before this point, so what their constructors allocate is not
    // counted.
    Allocations = 0;
    Counting = true;
    const TVerdict found = search.Search({0, 0}, {15, 14}, 0, &stop);
    const TVerdict none = small.Search({2, 2}, {0, 2});
    const TVerdict counted = counter.CountTours(prefix, std::nullopt);
    // Switched off before the checks, since the test framework may allocate.
    Counting = false;

    EXPECT_EQ(found, TVerdict::Found);
    EXPECT_EQ(none, TVerdict::NoTour);
    EXPECT_EQ(counted, TVerdict::Found);
    // Shows that real searching took place while counting was on.
    EXPECT_GT(search.Nodes() + small.Nodes() + counter.Nodes(), 10000);
    EXPECT_EQ(Allocations, 0);
}

}  // namespace
