#include "batch_plan.h"
#include "board_text.h"
#include "cell_input.h"
#include "closed_search.h"
#include "offered_pair.h"
#include "record_writers.h"
#include "recording_host.h"
#include "tour_validator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A board of AColumns x ARows and its tour jobs on one recording host.
struct TShapeFixture {
    TRecordingHost Host;
    TBoard Board;
    TTourJobs Jobs;
    TShapeFixture(int AColumns, int ARows, int AMaxMoves)
        : Board(AColumns, ARows, &Host)
        , Jobs(Board, Host, &Host)
    {
        Board.MaxMoves = AMaxMoves;
    }
    bool Search(TPoint S, TPoint E)
    {
        Jobs.WritePair(S.X, S.Y, E.X, E.Y);
        return Jobs.FindTour(S.X, S.Y, E.X, E.Y, Jobs.Stats);
    }
};

std::string ShapeName(int AColumns, int ARows)
{
    return std::to_string(AColumns) + " x " + std::to_string(ARows);
}

struct TShapeCase {
    int Columns;
    int Rows;
};

// Wide and tall, an even and an odd number of squares, the narrowest boards
// with a tour and the longest ones.
constexpr TShapeCase TourShapes[] = {{4, 3}, {3, 4}, {3, 7}, {5, 4}, {4, 5}, {5, 6}, {7, 5},
                                     {9, 6}, {16, 3}, {3, 16}, {10, 7}, {16, 9}};

TEST(RectangleTours, EveryShapeHasATourThatTheValidatorAccepts)
{
    for (const TShapeCase& c : TourShapes) {
        TShapeFixture f(c.Columns, c.Rows, 20000);
        bool found = false;
        for (const TPair& pair : BoardPairs(c.Columns, c.Rows)) {
            if (!ColoursAllowTour(c.Columns, c.Rows, pair.Start, pair.End) || !f.Search(pair.Start, pair.End))
                continue;
            found = true;
            const std::string shape = ShapeName(c.Columns, c.Rows) + " " + CellName(pair.Start) + " to "
                                      + CellName(pair.End);
            ASSERT_EQ(f.Board.ShownColumns(), c.Columns) << shape;
            ASSERT_EQ(f.Board.ShownRows(), c.Rows) << shape;
            EXPECT_EQ(ValidateTour(ShownBoard(f.Board), c.Columns, c.Rows, pair.Start, pair.End), "") << shape;
            const TPairRecord& record = f.Jobs.Records.back();
            ASSERT_EQ(record.Tour.size(), static_cast<std::size_t>(c.Columns * c.Rows)) << shape;
            EXPECT_EQ(record.Tour.front(), pair.Start) << shape;
            EXPECT_EQ(record.Tour.back(), pair.End) << shape;
            EXPECT_EQ(TourText(record.Tour, c.Columns, c.Rows), BoardText(f.Board)) << shape;
            break;
        }
        EXPECT_TRUE(found) << ShapeName(c.Columns, c.Rows);
    }
}

// The pairs of a board that only a turned rung solves show the transposed
// board's squares in their captions and the user's board in their tour.
TEST(RectangleTours, TurnedRungsRunOnTheTransposedBoardAndMapTheirTourBack)
{
    struct TTurnedCase {
        int Columns;
        int Rows;
        int Budget;  // small enough that the plain rungs leave some pairs to the turned ones
    };
    for (const TTurnedCase& c : {TTurnedCase{5, 6, 300}, TTurnedCase{9, 6, 300}, TTurnedCase{3, 8, 100}}) {
        TShapeFixture f(c.Columns, c.Rows, c.Budget);
        int turned = 0;
        for (const TPair& pair : BoardPairs(c.Columns, c.Rows)) {
            if (!ColoursAllowTour(c.Columns, c.Rows, pair.Start, pair.End))
                continue;
            f.Host.Captions.clear();
            const bool solved = f.Search(pair.Start, pair.End);
            const TPairRecord& record = f.Jobs.Records.back();
            if (!solved || AttemptRotation(record.Attempt) % 2 == 0)
                continue;
            ++turned;
            const std::string shape = ShapeName(c.Columns, c.Rows) + " " + CellName(pair.Start) + " to "
                                      + CellName(pair.End) + " " + std::string(AttemptName(record.Attempt));
            // The transposed board's squares: one turn takes A1 to the top
            // right corner of the rows x columns board.
            const TPair ends = AttemptEnds(record.Attempt, pair, c.Columns, c.Rows);
            const TPoint s = RotatePoint(AttemptRotation(record.Attempt), c.Columns, c.Rows, pair.Start.X, pair.Start.Y);
            EXPECT_EQ(AttemptReversed(record.Attempt) ? ends.End : ends.Start, s) << shape;
            EXPECT_LT(s.X, c.Rows) << shape;
            EXPECT_LT(s.Y, c.Columns) << shape;
            ASSERT_FALSE(f.Host.Captions.empty()) << shape;
            const std::string caption = f.Host.Captions.back();
            EXPECT_NE(caption.find("Checking from " + CellName(ends.Start) + " to " + CellName(ends.End)),
                      std::string::npos)
                << shape << ": " << caption;
            // The log's note names the turned squares, the solved line the user's.
            EXPECT_NE(f.Host.Memo.back().find("after Rotate"), std::string::npos) << shape;
            EXPECT_NE(f.Host.Memo[f.Host.Memo.size() - 2].find("From " + CellName(pair.Start) + " to "
                                                                + CellName(pair.End) + " Solved"),
                      std::string::npos)
                << shape;
            EXPECT_EQ(f.Board.ShownColumns(), c.Columns) << shape;
            EXPECT_EQ(ValidateTour(ShownBoard(f.Board), c.Columns, c.Rows, pair.Start, pair.End), "") << shape;
            EXPECT_EQ(record.Tour.front(), pair.Start) << shape;
            EXPECT_EQ(record.Tour.back(), pair.End) << shape;
            EXPECT_EQ(f.Board.Tries, record.Tries) << shape;
        }
        EXPECT_GT(turned, 0) << ShapeName(c.Columns, c.Rows) << ": no pair needed a turned rung";
    }
}

// The steering values a window or a signal sets while a search runs reach the
// transposed board of a turned rung: the pause and the budget are what it runs
// with, and a stop ends the pair there, where the rung would otherwise go on.
TEST(RectangleTours, SteeringReachesTheTurnedRung)
{
    constexpr int Budget = 300;
    for (const int tag : {StopThisTour, StopEverything}) {
        // 5 x 6 at this budget leaves pairs to the turned rungs, as the ladder
        // test shows: the first pair to reach one is steered at its first pump.
        TShapeFixture f(5, 6, Budget);
        bool steered = false;
        std::int64_t atSteer = 0;  // the tries of the pair's rungs when it was steered
        for (const TPair& pair : BoardPairs(5, 6)) {
            if (!ColoursAllowTour(5, 6, pair.Start, pair.End))
                continue;
            f.Host.OnPump = [&](int) {
                const TBoard* turned = f.Jobs.TurnedBoard();
                if (steered || &f.Jobs.SearchedBoard() != turned)
                    return;
                steered = true;
                atSteer = f.Jobs.TotalTries + turned->Tries;
                f.Jobs.SetDelay(7);
                f.Jobs.SetMaxMoves(Budget - 50);
                f.Jobs.SetStop(tag);
                EXPECT_EQ(turned->Delay, 7);
                EXPECT_EQ(turned->MaxMoves, Budget - 50);
                EXPECT_EQ(turned->Tag, tag);
                EXPECT_EQ(f.Board.Tag, tag);
            };
            const std::int64_t before = f.Jobs.TotalTries;
            f.Search(pair.Start, pair.End);
            if (!steered)
                continue;
            // The turned rung, which would have gone on to a tour (at least 29
            // more moves on 30 squares) or to its budget, ends at the stop; a
            // later rung, if any runs, stops at its first move.
            const std::string shape = CellName(pair.Start) + " to " + CellName(pair.End);
            EXPECT_GT(atSteer, before) << shape;
            EXPECT_LE(f.Jobs.TotalTries - atSteer, 8) << shape;
            EXPECT_NE(f.Jobs.Records.back().Outcome, TOutcome::Solved) << shape;
            break;
        }
        EXPECT_TRUE(steered) << "no pair of 5 x 6 reached a turned rung";
    }
}

// Every shape with an open tour offers a pair from A1 that the ladder solves
// at the budget its tours need; a shape without one offers its far corner.
TEST(OfferedPair, EveryShapeOffersAPairTheLadderSolves)
{
    for (int columns = MinBoardSide; columns <= MaxBoardSide; ++columns)
        for (int rows = MinBoardSide; rows <= MaxBoardSide; ++rows) {
            const TPoint end = OfferedEnd(columns, rows);
            const std::string shape = ShapeName(columns, rows) + " to " + CellName(end);
            ASSERT_TRUE(end.X >= 0 && end.X < columns && end.Y >= 0 && end.Y < rows) << shape;
            if (!HasOpenTour(columns, rows)) {
                EXPECT_EQ(end.X, columns - 1) << shape;
                continue;
            }
            ASSERT_TRUE(ColoursAllowTour(columns, rows, OfferedStart, end)) << shape;
            TShapeFixture f(columns, rows, BudgetBelowTourMessage(100, columns, rows).empty() ? 100 : 1000);
            EXPECT_TRUE(f.Search(OfferedStart, end)) << shape;
        }
}

TEST(RectangleTours, TheLadderNamesTheTransposedBoardsSquares)
{
    TShapeFixture f(5, 3, 1);  // a budget no attempt can meet
    EXPECT_FALSE(f.Search({0, 0}, {4, 2}));
    // 5 x 3 has no tour at all: no caption, no attempt.
    EXPECT_TRUE(f.Host.Captions.empty());

    TShapeFixture g(9, 6, 1);
    EXPECT_FALSE(g.Search({0, 0}, {8, 5}));
    // One turn takes the 9 x 6 board to 6 x 9: A1 to F1, I6 to A9.
    const std::vector<std::string> expected{
        "Tour #1: Checking from A1 to I6",
        "Tour #1: Checking from I6 to A1 (reversed)",
        "Tour #1: Checking from F1 to A9 (rotated 90)",
        "Tour #1: Checking from A9 to F1 (rotated 90 & reversed)",
        "Tour #1: Checking from I6 to A1 (rotated 180)",
        "Tour #1: Checking from A1 to I6 (rotated 180 & reversed)",
        "Tour #1: Checking from A9 to F1 (rotated 270)",
        "Tour #1: Checking from F1 to A9 (rotated 270 & reversed)",
    };
    EXPECT_EQ(g.Host.Captions, expected);
    EXPECT_EQ(g.Host.Memo.back(), "#1: From A1 to I6 Unsolved");
}

// 3 x 3, 4 x 4, 3 x 5, 3 x 6 and the transposes of the last two have no open
// tour: every pair is answered at once, as proved, with no search.
TEST(TourlessBoards, EveryPairIsAnsweredWithoutASearch)
{
    for (const TShapeCase& c : {TShapeCase{3, 3}, TShapeCase{4, 4}, TShapeCase{3, 5}, TShapeCase{5, 3},
                                TShapeCase{3, 6}, TShapeCase{6, 3}}) {
        const std::string shape = ShapeName(c.Columns, c.Rows);
        EXPECT_FALSE(HasOpenTour(c.Columns, c.Rows)) << shape;
        TShapeFixture f(c.Columns, c.Rows, 1000000);
        f.Host.OnPump = [&](int) { ADD_FAILURE() << shape << ": a search ran"; };
        f.Jobs.FindAllOnBoard();
        EXPECT_EQ(f.Jobs.TotalTries, 0) << shape;
        int answered = 0;
        for (const TPairRecord& record : f.Jobs.Records) {
            if (record.Outcome == TOutcome::SameColour)
                continue;
            ++answered;
            EXPECT_EQ(record.Outcome, TOutcome::Unsolved) << shape;
            EXPECT_EQ(record.Verdict, TPairVerdict::NoTour) << shape;
            EXPECT_EQ(record.TotalTries, 0) << shape;
        }
        EXPECT_GT(answered, 0) << shape;
        EXPECT_EQ(f.Jobs.Stats.Tried, answered) << shape;
        EXPECT_EQ(f.Jobs.Stats.Unsolved, answered) << shape;
        ASSERT_FALSE(f.Host.Memo.empty()) << shape;
        EXPECT_NE(f.Host.Memo.front().find("No tour exists: "), std::string::npos) << shape << ": " << f.Host.Memo.front();
    }
    EXPECT_EQ(NoOpenTourReason(3, 3), "on 3 x 3 no knight's move reaches the centre square");
    for (const TShapeCase& c : {TShapeCase{3, 4}, TShapeCase{4, 3}, TShapeCase{3, 7}, TShapeCase{4, 5},
                                TShapeCase{5, 5}, TShapeCase{16, 16}})
        EXPECT_TRUE(HasOpenTour(c.Columns, c.Rows)) << ShapeName(c.Columns, c.Rows);
}

// Every step a knight's move, every square once, the last a knight's move from the first.
std::string ClosedTourFault(const std::vector<TPoint>& ATour, int AColumns, int ARows)
{
    if (ATour.size() != static_cast<std::size_t>(AColumns * ARows))
        return "a tour of " + std::to_string(ATour.size()) + " squares";
    std::vector<bool> seen(ATour.size());
    for (std::size_t k = 0; k < ATour.size(); ++k) {
        const TPoint a = ATour[k];
        const TPoint b = ATour[(k + 1) % ATour.size()];
        if (a.X < 0 || a.X >= AColumns || a.Y < 0 || a.Y >= ARows)
            return CellName(a) + " is off the board";
        const std::size_t index = static_cast<std::size_t>(a.Y * AColumns + a.X);
        if (seen[index])
            return CellName(a) + " twice";
        seen[index] = true;
        const int dx = a.X > b.X ? a.X - b.X : b.X - a.X;
        const int dy = a.Y > b.Y ? a.Y - b.Y : b.Y - a.Y;
        if (dx * dy != 2)
            return CellName(a) + " to " + CellName(b) + " is no knight's move";
    }
    return {};
}

TEST(RectangleTours, ClosedToursOfRectangles)
{
    struct TClosedCase {
        int Columns;
        int Rows;
        int Budget;
    };
    for (const TClosedCase& c : {TClosedCase{6, 5, 100000}, TClosedCase{5, 6, 100000}, TClosedCase{3, 10, 1000},
                                 TClosedCase{10, 3, 1000}, TClosedCase{8, 6, 1000}}) {
        const std::vector<TPoint> tour = FindClosedTour(c.Columns, c.Rows, {0, 0}, c.Budget);
        EXPECT_EQ(ClosedTourFault(tour, c.Columns, c.Rows), "") << ShapeName(c.Columns, c.Rows);
    }
    // A board of four rows has no closed tour, and one of an odd number of
    // squares has no pair to try.
    for (int col = 0; col < 6; ++col)
        EXPECT_TRUE(FindClosedTour(6, 4, {col, 0}, 1000).empty()) << col;
    EXPECT_TRUE(ClosedPairs(5, 7, {0, 0}).empty());
    EXPECT_EQ(ClosedPairs(10, 3, {9, 2}), (std::vector<TPair>{{{9, 2}, {7, 1}}, {{9, 2}, {8, 0}}}));
}

TEST(RectanglePlan, AnEvenByEvenBoardHasQuadrantsOfHalfItsColumnsAndRows)
{
    ASSERT_TRUE(HasQuadrants(6, 4));
    const std::vector<TPoint> bases{{0, 0}, {3, 0}, {0, 2}, {3, 2}};
    std::vector<TPair> whole;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        EXPECT_EQ(QuadrantBase(quadrant, 6, 4), bases[static_cast<std::size_t>(quadrant - 1)]);
        const std::vector<TPair> pairs = QuadrantPairs(6, 4, quadrant);
        ASSERT_EQ(pairs.size(), 6U * 24U) << quadrant;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const TPoint base = bases[static_cast<std::size_t>(quadrant - 1)];
            const int start = static_cast<int>(k) / 24;
            const int end = static_cast<int>(k) % 24;
            ASSERT_EQ(pairs[k], (TPair{{base.X + start % 3, base.Y + start / 3}, {end % 6, end / 6}}))
                << "quadrant " << quadrant << " pair " << k;
        }
        whole.insert(whole.end(), pairs.begin(), pairs.end());
    }
    EXPECT_EQ(BoardPairs(6, 4), whole);
    const TBatchPlan plan = BoardPlan(6, 4);
    EXPECT_EQ(plan.Batches.size(), 4U);
    EXPECT_TRUE(plan.BatchSummaries);
}

TEST(RectanglePlan, AnyOtherBoardRunsWhole)
{
    for (const TShapeCase& c : {TShapeCase{5, 6}, TShapeCase{6, 5}, TShapeCase{9, 4}, TShapeCase{3, 3}}) {
        const std::string shape = ShapeName(c.Columns, c.Rows);
        EXPECT_FALSE(HasQuadrants(c.Columns, c.Rows)) << shape;
        EXPECT_TRUE(QuadrantPairs(c.Columns, c.Rows, 1).empty()) << shape;
        const std::vector<TPair> pairs = BoardPairs(c.Columns, c.Rows);
        const int squares = c.Columns * c.Rows;
        ASSERT_EQ(pairs.size(), static_cast<std::size_t>(squares * squares)) << shape;
        EXPECT_EQ(pairs[1], (TPair{{0, 0}, {1, 0}})) << shape;
        EXPECT_EQ(pairs[static_cast<std::size_t>(squares)], (TPair{{1, 0}, {0, 0}})) << shape;
        EXPECT_EQ(pairs.back(), (TPair{{c.Columns - 1, c.Rows - 1}, {c.Columns - 1, c.Rows - 1}})) << shape;
        const TBatchPlan plan = BoardPlan(c.Columns, c.Rows);
        EXPECT_EQ(plan.Batches.size(), 1U) << shape;
        EXPECT_FALSE(plan.BatchSummaries) << shape;
    }
}

TEST(RectangleRecords, JsonNamesColumnsAndRowsOfARectangleAndTheSizeOfASquare)
{
    TShapeFixture f(4, 3, 100000);
    ASSERT_TRUE(f.Search({0, 0}, {2, 0}) || f.Search({0, 0}, {3, 2}) || f.Search({1, 0}, {2, 2}));
    const TPairRecord& record = f.Jobs.Records.back();
    for (const auto& [columns, rows, head] :
         {std::tuple{4, 3, std::string("{\"columns\": 4, \"rows\": 3, \"budget\": 100000, \"pairs\": [")},
          std::tuple{6, 6, std::string("{\"size\": 6, \"budget\": 100000, \"pairs\": [")}}) {
        std::ostringstream out;
        TJsonWriter writer(columns, rows, 100000, false);
        writer.Begin(out);
        writer.Write(out, record);
        writer.End(out);
        EXPECT_EQ(out.str().substr(0, head.size()), head);
        EXPECT_NE(out.str().find("\"tour\":[\"" + CellName(record.Tour.front()) + "\""), std::string::npos) << out.str();
    }
    std::ostringstream csv;
    TCsvWriter writer(false);
    writer.Write(csv, record);
    EXPECT_EQ(csv.str(), CellName(record.Start) + "," + CellName(record.End) + ",solved,"
                             + std::string(AttemptName(record.Attempt)) + "," + std::to_string(record.Tries) + ","
                             + std::to_string(record.TotalTries) + "," + MoveList(record.Tour) + "\n");
}

TEST(RectangleMessages, NameTheBoardsColumnsAndRows)
{
    EXPECT_EQ(BudgetBelowTourMessage(10, 16, 3),
              "budget 10 is below the 47 moves a tour of 16 x 3 needs; no pair can be solved");
    EXPECT_EQ(BudgetBelowTourMessage(46, 16, 3), "");
    EXPECT_EQ(SameColourMessage(5, 7, 0, 0, 1, 0),
              "No tour from A1 to B1: on a board of an odd number of squares an open tour starts and ends on squares "
              "of the corners' colour");
    EXPECT_EQ(SameColourMessage(9, 6, 0, 0, 2, 0),
              "No tour from A1 to C1: both squares are of the same colour, and an open tour needs squares of opposite "
              "colours");
    int col = 0, row = 0;
    std::string message;
    EXPECT_TRUE(ParseCell("P3", 16, 3, col, row, message, "P3"));
    EXPECT_EQ(col, 15);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(ParseCell("C16", 3, 16, col, row, message, "C16"));
    EXPECT_EQ(row, 15);
    EXPECT_FALSE(ParseCell("P4", 16, 3, col, row, message, "P4"));
    EXPECT_EQ(message, "Location P4 is not valid, must be column 'A' to 'P'\r followed by row '1' to '3'");
    EXPECT_FALSE(ParseCell("D1", 3, 16, col, row, message, "D1"));
}

}  // namespace
