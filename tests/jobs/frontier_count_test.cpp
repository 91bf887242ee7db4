#include "frontier_count.h"
#include "knight_paths.h"
#include "tour_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The sanitizer builds leave out the 6 x 6 board's open tours, which take them
// minutes.
#ifdef QUORVANE_SLOW_BUILD
constexpr bool SlowBuild = true;
#else
constexpr bool SlowBuild = false;
#endif

struct TBoardCase {
    int Columns;
    int Rows;
    std::uint64_t Tours;
};

std::string BoardName(int AColumns, int ARows)
{
    return std::to_string(AColumns) + " x " + std::to_string(ARows);
}

TFrontierCount Count(int AColumns, int ARows, int AThreads = 0)
{
    TFrontierRequest request;
    request.Columns = AColumns;
    request.Rows = ARows;
    request.Threads = AThreads;
    return CountFrontier(request);
}

TFrontierCount CountFrom(int AColumns, int ARows, TPoint AStart, int AThreads = 0)
{
    TFrontierRequest request;
    request.Columns = AColumns;
    request.Rows = ARows;
    request.Start = AStart;
    request.Threads = AThreads;
    return CountFrontier(request);
}

TExactCount CountPair(int AColumns, int ARows, TPoint AStart, TPoint AEnd)
{
    TFrontierRequest request;
    request.Columns = AColumns;
    request.Rows = ARows;
    request.Start = AStart;
    request.End = AEnd;
    return CountFrontier(request).Total;
}

TExactCount CountClosed(int AColumns, int ARows)
{
    TFrontierRequest request;
    request.Columns = AColumns;
    request.Rows = ARows;
    request.Closed = true;
    return CountFrontier(request).Total;
}

// The figures of CountFrom against the plain enumeration, end square by end
// square, and their sum against the total.
void ExpectEnumeratedEnds(int AColumns, int ARows, TPoint AStart)
{
    const std::string where = BoardName(AColumns, ARows) + " from " + CellName(AStart.X, AStart.Y);
    const std::vector<std::uint64_t> expected = EnumeratePathsFrom(AColumns, ARows, AStart);
    const TFrontierCount count = CountFrom(AColumns, ARows, AStart);
    ASSERT_EQ(count.Ends.size(), static_cast<std::size_t>(AColumns * ARows - 1)) << where;
    TExactCount sum = 0;
    for (const TFrontierEnd& end : count.Ends) {
        EXPECT_EQ(ExactCountText(end.Tours), std::to_string(expected[end.End.Y * AColumns + end.End.X]))
            << where << " to " << CellName(end.End.X, end.End.Y);
        sum += end.Tours;
    }
    EXPECT_EQ(ExactCountText(count.Total), ExactCountText(sum)) << where;
}

}  // namespace

// Published totals of directed open tours, on each board and its transpose.
TEST(FrontierCount, CountsOpenToursAsPublished)
{
    const TBoardCase cases[] = {{3, 4, 16}, {4, 3, 16}, {4, 5, 164}, {5, 4, 164}, {5, 5, 1728}, {6, 6, 6637920}};
    for (const TBoardCase& board : cases) {
        if (SlowBuild && board.Columns == 6)
            continue;
        const TFrontierCount count = Count(board.Columns, board.Rows);
        EXPECT_FALSE(count.Stopped);
        EXPECT_EQ(ExactCountText(count.Total), std::to_string(board.Tours)) << BoardName(board.Columns, board.Rows);
        EXPECT_GT(count.PeakStates, 0U);
        EXPECT_GT(count.PeakBytes, 0U);
    }
}

// Closed tours: the published 9,862 of 6 x 6, and small boards against the
// enumeration (3 x 10 has 16, 5 x 6 has 8); 4 x 5 and 6 x 4 have none.
TEST(FrontierCount, CountsClosedTours)
{
    EXPECT_EQ(ExactCountText(CountClosed(6, 6)), "9862");
    const TBoardCase cases[] = {{3, 10, 16}, {10, 3, 16}, {5, 6, 8}, {6, 5, 8}, {4, 5, 0}, {6, 4, 0}};
    for (const TBoardCase& board : cases) {
        const std::uint64_t enumerated = EnumerateClosedTours(board.Columns, board.Rows);
        EXPECT_EQ(enumerated, board.Tours) << BoardName(board.Columns, board.Rows);
        EXPECT_EQ(ExactCountText(CountClosed(board.Columns, board.Rows)), std::to_string(enumerated))
            << BoardName(board.Columns, board.Rows);
    }
}

// Non-square boards and their transposes, every start and every end square,
// against the plain enumeration; on 5 x 6, where that takes long, a few starts.
TEST(FrontierCount, AgreesPairByPairWithTheEnumeration)
{
    const std::pair<int, int> boards[] = {{3, 4}, {4, 3}, {4, 5}, {5, 4}, {3, 8}, {8, 3}, {4, 6}, {6, 4}};
    for (const auto& [columns, rows] : boards)
        for (int square = 0; square < columns * rows; ++square)
            ExpectEnumeratedEnds(columns, rows, {square % columns, square / columns});
    for (const TPoint start : {TPoint{2, 2}, TPoint{0, 3}}) {
        ExpectEnumeratedEnds(5, 6, start);
        ExpectEnumeratedEnds(6, 5, {start.Y, start.X});
    }
    // One pair on its own is the same figure as among the ends of its start.
    const std::vector<std::uint64_t> fromCorner = EnumeratePathsFrom(4, 6, {0, 0});
    for (const TPoint end : {TPoint{3, 5}, TPoint{1, 0}, TPoint{2, 3}})
        EXPECT_EQ(ExactCountText(CountPair(4, 6, {0, 0}, end)), std::to_string(fromCorner[end.Y * 4 + end.X]))
            << CellName(end.X, end.Y);
}

// Square boards against the exhaustive enumeration of jobs/tour_count.h: every
// pair of 5 x 5, and on 6 x 6 the ends of a corner and of a central square.
TEST(FrontierCount, AgreesPairByPairWithTheExactCount)
{
    const TTourCount all = CountAllTours(5);
    for (int square = 0; square < 25; ++square) {
        const TPoint start{square % 5, square / 5};
        const TFrontierCount count = CountFrom(5, 5, start);
        for (const TFrontierEnd& end : count.Ends) {
            std::int64_t expected = 0;
            for (const TPairCount& pair : all.Pairs)
                if (pair.Start == start && pair.End == end.End)
                    expected = pair.Tours;
            EXPECT_EQ(ExactCountText(end.Tours), std::to_string(expected))
                << CellName(start.X, start.Y) << " to " << CellName(end.End.X, end.End.Y);
        }
    }
    if (SlowBuild)
        return;
    for (const TPoint start : {TPoint{0, 0}, TPoint{2, 2}}) {
        const TTourCount from = CountToursFrom(6, start);
        for (const TPairCount& pair : from.Pairs) {
            if ((pair.End.X + pair.End.Y) % 3 != 0)
                continue;
            EXPECT_EQ(ExactCountText(CountPair(6, 6, pair.Start, pair.End)), std::to_string(pair.Tours))
                << CellName(pair.Start.X, pair.Start.Y) << " to " << CellName(pair.End.X, pair.End.Y);
        }
    }
}

// Boards without any open tour, and pairs that cannot be the two ends of one.
TEST(FrontierCount, CountsNothingWhereNoTourExists)
{
    const std::pair<int, int> boards[] = {{3, 3}, {3, 5}, {5, 3}, {3, 6}, {6, 3}, {4, 4}};
    for (const auto& [columns, rows] : boards) {
        EXPECT_EQ(ExactCountText(Count(columns, rows).Total), "0") << BoardName(columns, rows);
        EXPECT_EQ(ExactCountText(CountFrom(columns, rows, {0, 0}).Total), "0") << BoardName(columns, rows);
    }
    // The colour rule: on 5 x 5 both ends are of the corners' colour.
    EXPECT_EQ(ExactCountText(CountPair(5, 5, {0, 0}, {1, 0})), "0");
    EXPECT_EQ(ExactCountText(CountPair(5, 5, {0, 0}, {0, 0})), "0");
    EXPECT_EQ(ExactCountText(CountFrom(5, 5, {1, 0}).Total), "0");
}

// The figures, and the states held, do not depend on the number of threads.
TEST(FrontierCount, SameFiguresOnAnyNumberOfThreads)
{
    const TFrontierCount one = Count(6, 5, 1);
    const TFrontierCount oneFrom = CountFrom(5, 4, {0, 0}, 1);
    for (const int threads : {2, 3, 7, 0}) {
        const TFrontierCount many = Count(6, 5, threads);
        EXPECT_EQ(ExactCountText(many.Total), ExactCountText(one.Total)) << threads;
        EXPECT_EQ(many.PeakStates, one.PeakStates) << threads;
        const TFrontierCount manyFrom = CountFrom(5, 4, {0, 0}, threads);
        ASSERT_EQ(manyFrom.Ends.size(), oneFrom.Ends.size());
        for (std::size_t i = 0; i < oneFrom.Ends.size(); ++i) {
            EXPECT_EQ(manyFrom.Ends[i].End, oneFrom.Ends[i].End);
            EXPECT_EQ(ExactCountText(manyFrom.Ends[i].Tours), ExactCountText(oneFrom.Ends[i].Tours)) << threads;
        }
    }
    EXPECT_EQ(ExactCountText(one.Total), "37568");
}

// Figures past 64 bits, and arithmetic that would pass 128 bits.
TEST(FrontierCount, ExactArithmeticRefusesToOverflow)
{
    const TExactCount most = ~TExactCount{0};
    EXPECT_EQ(ExactCountText(most), "340282366920938463463374607431768211455");
    EXPECT_EQ(ExactCountText(0), "0");
    EXPECT_EQ(ExactCountText(TExactCount{1} << 64), "18446744073709551616");
    EXPECT_EQ(CheckedAdd(most - 1, 1), most);
    EXPECT_THROW(CheckedAdd(most, 1), std::overflow_error);
    EXPECT_EQ(CheckedMul(TExactCount{1} << 63, TExactCount{1} << 64), TExactCount{1} << 127);
    EXPECT_THROW(CheckedMul(TExactCount{1} << 64, TExactCount{1} << 64), std::overflow_error);
}

// The estimate bounds what the count holds, refuses a board under a small
// limit, and a count that would pass its limit stops with an error of its own.
TEST(FrontierCount, MemoryIsEstimatedAndLimited)
{
    const TBoardCase boards[] = {{5, 5, 0}, {8, 3, 0}, {6, 5, 0}, {4, 10, 0}};
    for (const TBoardCase& board : boards)
        for (const int mode : {0, 1, 2, 3}) {
            TFrontierRequest request;
            request.Columns = board.Columns;
            request.Rows = board.Rows;
            request.Closed = mode == 1;
            if (mode >= 2)
                request.Start = TPoint{0, 0};
            if (mode == 3)
                request.End = TPoint{board.Columns - 1, board.Rows - 1};
            const TFrontierEstimate estimate = EstimateFrontier(request);
            const TFrontierCount count = CountFrontier(request);
            EXPECT_TRUE(estimate.InReach);
            EXPECT_TRUE(estimate.Measured);
            EXPECT_GE(estimate.States, count.PeakStates) << BoardName(board.Columns, board.Rows) << " mode " << mode;
            EXPECT_GE(estimate.Bytes, count.PeakBytes) << BoardName(board.Columns, board.Rows) << " mode " << mode;
        }

    TFrontierRequest request;
    request.Columns = 6;
    request.Rows = 6;
    request.MemoryLimit = 20'000'000;
    EXPECT_GT(EstimateFrontier(request).Bytes, request.MemoryLimit);
    try {
        CountFrontier(request);
        ADD_FAILURE() << "a count past its limit ran to the end";
    } catch (const TFrontierMemoryError& error) {
        EXPECT_EQ(error.Limit, request.MemoryLimit);
        EXPECT_GT(error.Needed, request.MemoryLimit);
    }
    // 7 x 7 is extrapolated, past the memory of a desktop machine; short sides
    // past 7 are refused before they start, under any limit.
    request.Columns = 7;
    request.Rows = 7;
    const TFrontierEstimate seven = EstimateFrontier(request);
    EXPECT_TRUE(seven.InReach);
    EXPECT_FALSE(seven.Measured);
    EXPECT_GT(seven.States, 1'000'000'000U);
    request.Columns = 8;
    request.Rows = 8;
    request.MemoryLimit = std::numeric_limits<std::uint64_t>::max();
    EXPECT_FALSE(EstimateFrontier(request).InReach);
    EXPECT_THROW(CountFrontier(request), TFrontierMemoryError);
    EXPECT_GT(DefaultFrontierMemoryLimit(), 0U);
}

TEST(FrontierCount, StopRequestEndsTheCountWithoutFigures)
{
    const std::atomic<bool> stopped{true};
    TFrontierRequest request;
    request.Stop = &stopped;
    request.Start = TPoint{0, 0};
    const TFrontierCount before = CountFrontier(request);
    EXPECT_TRUE(before.Stopped);
    EXPECT_TRUE(before.Ends.empty());
    EXPECT_EQ(ExactCountText(before.Total), "0");

    // Stopped from the progress callback after a few steps of 6 x 5.
    std::atomic<bool> stop{false};
    request.Rows = 5;
    request.Start.reset();
    request.Stop = &stop;
    TFrontierHooks hooks;
    int last = 0;
    hooks.OnProgress = [&](const TFrontierProgress& AProgress) {
        EXPECT_GE(AProgress.StepsDone, last);
        last = AProgress.StepsDone;
        if (AProgress.StepsDone == 15)
            stop = true;
    };
    const TFrontierCount during = CountFrontier(request, hooks);
    EXPECT_TRUE(during.Stopped);
    EXPECT_EQ(ExactCountText(during.Total), "0");
    EXPECT_LT(last, 30);
}

TEST(FrontierCount, ReportsProgressOfEveryPass)
{
    TFrontierRequest request;
    request.Columns = 4;
    request.Rows = 5;
    request.Start = TPoint{0, 0};
    std::vector<TFrontierProgress> reports;
    TFrontierHooks hooks;
    hooks.OnProgress = [&](const TFrontierProgress& AProgress) { reports.push_back(AProgress); };
    const TFrontierCount count = CountFrontier(request, hooks);
    ASSERT_FALSE(reports.empty());
    // From A1 of 4 x 5, the ten squares of the other colour are ends: ten passes.
    EXPECT_EQ(reports.back().Passes, 10);
    EXPECT_EQ(reports.back().PassesDone, 10);
    EXPECT_EQ(reports.back().Steps, 10 * 20);
    EXPECT_LE(reports.back().StepsDone, reports.back().Steps);
    bool held = false;
    for (const TFrontierProgress& progress : reports)
        held |= progress.States > 0 && progress.Bytes > 0;
    EXPECT_TRUE(held);
    std::uint64_t enumerated = 0;
    for (const std::uint64_t tours : EnumeratePathsFrom(4, 5, {0, 0}))
        enumerated += tours;
    EXPECT_EQ(ExactCountText(count.Total), std::to_string(enumerated));
}

TEST(FrontierCount, RefusesBoardsAndSquaresItCannotCount)
{
    const auto refused = [](const TFrontierRequest& ARequest) {
        EXPECT_THROW(CountFrontier(ARequest), std::invalid_argument);
        EXPECT_THROW(EstimateFrontier(ARequest), std::invalid_argument);
    };
    TFrontierRequest request;
    request.Columns = 2;
    refused(request);
    request.Columns = 17;
    refused(request);
    request.Columns = 5;
    request.End = TPoint{1, 2};
    refused(request);
    request.Start = TPoint{5, 0};
    refused(request);
    request.Start = TPoint{0, 6};
    refused(request);
    request.Start = TPoint{0, 0};
    request.Closed = true;
    refused(request);
}
