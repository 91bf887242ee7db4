// A search at full speed allocates nothing while it runs: every operator new is
// counted while the attempt is under way.
#include "board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

bool Counting = false;
int Allocations = 0;

}  // namespace

void* operator new(std::size_t ASize)
{
    if (Counting)
        ++Allocations;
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

TEST(Allocation, SearchStepsAllocateNothing)
{
    TBoardHost host;
    TBoard board(&host);
    board.MaxMoves = 5000;
    board.HighestMove = 1;
    board.ConstraintCount = 2;
    board.Constraints[1] = {1, 2, 1};
    board.Constraints[2] = {64, 3, 7};  // B1 to C7: thousands of tries, forwards and back
    board.MakeMove(1, 0);

    Allocations = 0;
    Counting = true;
    board.Solve(1, 0);
    Counting = false;
    EXPECT_GT(board.Tries, 4000);
    EXPECT_EQ(Allocations, 0);
}

}  // namespace
