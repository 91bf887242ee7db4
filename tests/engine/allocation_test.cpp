// A running search allocates nothing, be it the readable one, the fast one or
// the complete one: every operator new is counted while it is under way.
#include "board.h"
#include "complete_search.h"
#include "tour_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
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

// A board as the launcher leaves it, from B1 to C7 (thousands of tries,
// forwards and back) or, on a larger board, from A1 to a square beside it.
void StartAttempt(TBoard& ABoard, int AMaxMoves)
{
    const bool eight = ABoard.BoardSize == 8;
    ABoard.MaxMoves = AMaxMoves;
    ABoard.HighestMove = 1;
    ABoard.ConstraintCount = 2;
    ABoard.Constraints[1] = eight ? TConstraintRec{1, 2, 1} : TConstraintRec{1, 1, 1};
    ABoard.Constraints[2] = eight ? TConstraintRec{64, 3, 7} : TConstraintRec{ABoard.SquareCount, 6, 1};
    ABoard.MakeMove(ABoard.Constraints[1].Col - 1, ABoard.Constraints[1].Row - 1);
}

TEST(Allocation, SearchStepsAllocateNothing)
{
    TBoardHost host;
    TBoard board(&host);
    StartAttempt(board, 5000);

    Allocations = 0;
    Counting = true;
    board.Solve(1, 0);
    Counting = false;
    EXPECT_GT(board.Tries, 4000);
    EXPECT_EQ(Allocations, 0);
}

TEST(Allocation, FastSearchAllocatesNothingInEitherCore)
{
    const TSearchCore saved = SearchCore();
    for (const TSearchCore core : {TSearchCore::Portable, TSearchCore::Vector})
        for (const int size : {8, 11, 16}) {
            SetSearchCore(core);
            TBoardHost host;
            TBoard board(size, &host);
            StartAttempt(board, 9000);
            const TPoint start = board.Moves[1];

            Allocations = 0;
            Counting = true;
            board.SolveFast(start.X, start.Y);
            Counting = false;
            EXPECT_GT(board.Tries, size == 8 ? 8000 : 60) << size;
            EXPECT_EQ(Allocations, 0) << "size " << size;
        }
    SetSearchCore(saved);
}

// The ladder's work per attempt allocates nothing: no caption for a host that
// shows none, the endpoint table as integers, the rotation note written over its
// own buffer, only the squares of the path cleared. A pair that fails all eight
// attempts allocates only its log line.
TEST(Allocation, LadderAttemptsAllocateNothing)
{
    TTourHost host;
    TBoard board;
    board.MaxMoves = 1;
    TTourJobs jobs(board, host);
    const auto failPair = [&] {
        jobs.WritePair(0, 0, 7, 6);
        return jobs.FindTour(0, 0, 7, 6, jobs.Stats);
    };
    EXPECT_FALSE(failPair());  // the note's buffer and the records' room
    jobs.Records.clear();

    const std::int64_t before = jobs.TotalTries;
    Allocations = 0;
    Counting = true;
    const bool solved = failPair();
    jobs.WritePair(1, 0, 2, 6);
    const bool attempt = jobs.RunAttempt(1, true);
    Counting = false;

    EXPECT_FALSE(solved);
    EXPECT_FALSE(attempt);
    EXPECT_GE(jobs.TotalTries - before, 8 * 2) << "eight attempts and one more";
    EXPECT_EQ(jobs.Stats.Note, "after Rotate 270 degrees ");
    EXPECT_EQ(Allocations, 1) << "the line \"#2: From A1 to H7 Unsolved\" alone";
}

TEST(CompleteAllocation, SearchAndCountAllocateNothing)
{
    const std::atomic<bool> stop{false};
    TCompleteSearch search(16);
    TCompleteSearch small(5);
    TCompleteSearch counter(6);
    const TPoint prefix[] = {{0, 0}, {1, 2}, {0, 4}};

    Allocations = 0;
    Counting = true;
    const TVerdict found = search.Search({0, 0}, {15, 14}, 0, &stop);
    const TVerdict none = small.Search({2, 2}, {0, 2});
    const TVerdict counted = counter.CountTours(prefix, std::nullopt);
    Counting = false;

    EXPECT_EQ(found, TVerdict::Found);
    EXPECT_EQ(none, TVerdict::NoTour);
    EXPECT_EQ(counted, TVerdict::Found);
    EXPECT_GT(search.Nodes() + small.Nodes() + counter.Nodes(), 10000);
    EXPECT_EQ(Allocations, 0);
}

}  // namespace
