/*
 * Checks the batch tool's search for closed knight's tours, from the command line down to the
 * functions beneath it. Whole commands go through RunTool, and their status, output and error text
 * are compared with exact sentences; tours in that output are read back with TTourReader and
 * judged by CheckTour. For runs over every start the expected lines are built from FindClosedTour
 * and ClosedPairs, so both sides must agree on the order of the pairs and on which pair ends the
 * search. The last group calls ParseOptions alone and runs no search.
 */
#include "batch_options.h"
#include "batch_plan.h"
#include "batch_run.h"
#include "closed_search.h"
#include "knight.h"
#include "tour_check.h"
#include "tour_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A knight's move is one square along one axis and two along the other: from {0, 0} to {1, 2} the
// distances are 1 and 2. A square is not a move apart from itself, since both distances are 0.
bool KnightApart(TPoint A, TPoint B)
{
    const int dx = std::abs(A.X - B.X), dy = std::abs(A.Y - B.Y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

struct TFoundCase {
    const char* Name;
    int Size;
    const char* Start;
    const char* Budget;
    int PairsTried;  // the last of them solved
};

class ClosedFoundTest : public testing::TestWithParam<TFoundCase> {};

// The tour written after the pairs' lines is checked as --check checks one:
// its move list is read back and must be a closed tour from the start.
TEST_P(ClosedFoundTest, WritesAClosedTourTheValidatorAccepts)
{
    const TFoundCase& c = GetParam();
    const TRun run = RunTool({"--size", std::to_string(c.Size), "--closed", c.Start, "--budget", c.Budget, "--moves"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    // One line per pair tried, then the sentence on the closed tour, then its move list. With four
    // pairs tried that is 6 lines: indexes 0 to 3, 4 and 5. The count is asserted because the
    // indexes below rely on it.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.PairsTried + 2)) << run.Out;
    for (int k = 0; k < c.PairsTried; ++k)
        EXPECT_EQ(lines[k].rfind("#" + std::to_string(k + 1) + ": From " + c.Start + " to ", 0), 0U) << lines[k];
    EXPECT_NE(lines[c.PairsTried - 1].find(" Solved in "), std::string::npos);

    std::istringstream in(lines.back());
    TTourReader reader(in, TTourShape{c.Size, c.Size});
    const std::optional<TReadTour> read = reader.Next();
    ASSERT_TRUE(read);
    const TTourCheck check = CheckTour(*read);
    ASSERT_TRUE(check.Valid()) << lines.back();
    EXPECT_TRUE(check.Closed);
    EXPECT_EQ(CellName(check.Tour.front()), c.Start);
    const std::string end = CellName(check.Tour.back());
    // The end comes from the move list just read, not from a fixed answer, so the sentence and the
    // list must name the same square.
    EXPECT_EQ(lines[c.PairsTried],
              std::string("Closed tour from ") + c.Start + ": ends on " + end + ", a knight's move from " + c.Start);
    // Cuts the line before its solving figures. Without " Solved" find gives npos and substr keeps
    // the whole line, so the comparison fails instead of throwing.
    EXPECT_EQ(lines[c.PairsTried - 1].substr(0, lines[c.PairsTried - 1].find(" Solved")),
              "#" + std::to_string(c.PairsTried) + ": From " + c.Start + " to " + end);
}

// C3 on 10 x 10 has all eight knight's moves on the board, and the fourth pair is the first solved
// at budget 100, so this case has unsolved pairs written before the solved one.
INSTANTIATE_TEST_SUITE_P(BatchTool, ClosedFoundTest,
                         testing::Values(TFoundCase{"SixBySix", 6, "A1", "1000", 1},
                                         TFoundCase{"EightByEight", 8, "A1", "100", 1},
                                         TFoundCase{"TenByTenAfterThreeUnsolved", 10, "C3", "100", 4}),
                         [](const testing::TestParamInfo<TFoundCase>& info) { return info.param.Name; });

TEST(BatchTool, ClosedTourOnTheBoardIsTheMoveListsTour)
{
    const TRun board = RunTool({"--size", "6", "--closed", "A1", "--budget", "1000", "--board"});
    const TRun moves = RunTool({"--size", "6", "--closed", "A1", "--budget", "1000", "--moves"});
    ASSERT_EQ(board.Status, 0);
    // Cuts the grid out from the first 1 standing alone between spaces, the start square's number;
    // the 1 of "A1 " has a letter before it and does not match. This needs a start that is the
    // grid's first square, as A1 is: numbers before it would be lost.
    std::istringstream gridIn(board.Out.substr(board.Out.find(" 1 ")));
    std::istringstream listIn(SplitLines(moves.Out).back());
    const std::optional<TReadTour> grid = TTourReader(gridIn, TTourShape{6, 6}).Next();
    const std::optional<TReadTour> list = TTourReader(listIn, TTourShape{6, 6}).Next();
    ASSERT_TRUE(grid && list);
    const TTourCheck gridCheck = CheckTour(*grid);
    ASSERT_TRUE(gridCheck.Valid()) << board.Out;
    EXPECT_TRUE(gridCheck.Closed);
    // Compared square by square, so both must also run in the same direction; the same closed tour
    // walked backwards would differ.
    EXPECT_EQ(gridCheck.Tour, CheckTour(*list).Tour);
}

TEST(BatchTool, ClosedSearchOnAnOddBoardIsRefusedWithoutASearch)
{
    // The loop takes the board size from Args[1], so a row must begin with --size and its value.
    const struct {
        std::vector<std::string> Args;
        const char* Squares;
    } cases[] = {{{"--size", "7", "--closed", "A1"}, "49"},
                 {{"--size", "5", "--closed", "C3", "--format", "json"}, "25"},
                 {{"--size", "9", "--all", "--closed", "--budget", "5"}, "81"}};
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 1) << c.Squares;
        EXPECT_EQ(run.Out, "") << "no pair is searched";
        EXPECT_EQ(run.Err, "quorvane-batch: a " + c.Args[1] + " x " + c.Args[1]
                               + " board has no closed tour: its tours have " + c.Squares
                               + " squares, an odd number, so their ends share a colour and are never a knight's"
                                 " move apart\n");
    }
}

TEST(BatchTool, ClosedSearchWithoutATourExitsOne)
{
    // At budget 100 neither pair of the 6 x 6 corner is solved.
    const TRun run = RunTool({"--size", "6", "--closed", "a1", "--moves", "--board"});
    EXPECT_EQ(run.Status, 1);
    // The lower-case a1 comes back as A1, and --moves and --board add nothing without a tour. From
    // {0, 0} the two moves that stay on the board reach {1, 2} and {2, 1}, which are B3 and C2.
    EXPECT_EQ(run.Out, "#1: From A1 to B3 Unsolved\n#2: From A1 to C2 Unsolved\n"
                       "No closed tour from A1: none of its 2 pairs was solved\n");
    EXPECT_EQ(run.Err, "quorvane-batch: No solution found after 100 move attempts\n");

    const TRun csv = RunTool({"--size", "6", "--closed", "A1", "--format", "csv"});
    EXPECT_EQ(csv.Status, 1);
    EXPECT_EQ(SplitLines(csv.Out).size(), 3U) << "the header and one record per pair tried:\n" << csv.Out;
}

// Every start of the board, one line each in board order, agreeing with the
// closed search of the jobs on one board; the same for any number of threads.
TEST(BatchTool, AllClosedWritesALinePerStartAndTheirSum)
{
    const TRun run = RunTool({"--size", "6", "--all", "--closed", "--jobs", "1"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 37U) << run.Out;
    int found = 0;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            const TPoint start{col, row};
            const std::string& line = lines[static_cast<std::size_t>(row * 6 + col)];
            // The 100 must equal the budget the tool uses when none is given, or the two searches
            // could differ.
            const std::vector<TPoint> tour = FindClosedTour(6, start, 100);
            if (tour.empty()) {
                EXPECT_EQ(line, "No closed tour from " + CellName(start) + ": none of its "
                                    + std::to_string(ClosedPairs(6, start).size()) + " pairs was solved");
                continue;
            }
            ++found;
            ASSERT_TRUE(KnightApart(start, tour.back()));
            EXPECT_EQ(line, "Closed tour from " + CellName(start) + ": ends on " + CellName(tour.back())
                                + ", a knight's move from " + CellName(start));
        }
    // Together the two bounds make sure that both branches of the loop have run.
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 36) << "the corners are unsolved at budget 100";
    EXPECT_EQ(lines.back(), "Closed tours found from " + std::to_string(found) + " of 36 start squares");

    // The output with one job is the reference: with four the lines must still come out in board
    // order, whichever start is finished first.
    EXPECT_EQ(RunTool({"--size", "6", "--all", "--closed", "--jobs", "4"}).Out, run.Out);
}

// A start's records are its pairs in order up to the first solved one, whose
// tour the jobs' closed search finds, or all of them unsolved.
TEST(BatchTool, AllClosedRecordsArePairsTriedUpToEachTour)
{
    const TRun run = RunTool({"--size", "6", "--all", "--closed", "--format", "csv", "--jobs", "3"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> records = SplitLines(run.Out);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "start,end,outcome,attempt,tries,total_tries,tour");
    // Index of the next record not yet matched, past the header. It runs on across the starts, so
    // a missing or extra record shifts the matches after it.
    std::size_t next = 1;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col) {
            const TPoint start{col, row};
            const std::vector<TPoint> tour = FindClosedTour(6, start, 100);
            bool solved = false;
            for (const TPair& pair : ClosedPairs(6, start)) {
                ASSERT_LT(next, records.size()) << CellName(start);
                const std::string& record = records[next++];
                EXPECT_EQ(record.rfind(CellName(start) + "," + CellName(pair.End) + ",", 0), 0U) << record;
                // The leading comma keeps ",unsolved," from matching.
                solved = record.find(",solved,") != std::string::npos;
                // Nothing may follow a start's solved pair: the loop stops here, and the next
                // record must belong to the next start.
                if (solved) {
                    ASSERT_FALSE(tour.empty()) << record;
                    EXPECT_EQ(pair.End, tour.back()) << record;
                    break;
                }
                EXPECT_NE(record.find(",unsolved,"), std::string::npos) << record;
            }
            EXPECT_EQ(solved, !tour.empty()) << CellName(start);
        }
    EXPECT_EQ(next, records.size()) << "records after the last start's";
}

TEST(ClosedPairs, AreTheStartsKnightNeighboursInOrderOnEvenBoardsOnly)
{
    EXPECT_EQ(ClosedPairs(8, {0, 0}), (std::vector<TPair>{{{0, 0}, {1, 2}}, {{0, 0}, {2, 1}}}));
    const std::vector<TPair> centre = ClosedPairs(8, {3, 3});
    ASSERT_EQ(centre.size(), 8U);
    for (std::size_t k = 0; k < centre.size(); ++k) {
        // The pairs follow the order of KnightMoves. Index k fits both lists because from {3, 3}
        // no move leaves the board; from a corner six of the eight would.
        EXPECT_EQ(centre[k].End, (TPoint{3 + KnightMoves[k].X, 3 + KnightMoves[k].Y}));
        EXPECT_TRUE(KnightApart(centre[k].Start, centre[k].End));
    }
    EXPECT_TRUE(ClosedPairs(7, {3, 3}).empty());
}

struct TConflictCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // in the refusal; empty: accepted
};

class ClosedOptionsTest : public testing::TestWithParam<TConflictCase> {};

TEST_P(ClosedOptionsTest, AreReadOrRefused)
{
    TOptions options;
    const std::optional<std::string> problem = ParseOptions(GetParam().Args, options);
    if (GetParam().Named.empty()) {
        // The text after << is evaluated only when the check fails, which is when problem holds a
        // value, so *problem is not read from an empty optional.
        EXPECT_FALSE(problem) << *problem;
        EXPECT_TRUE(options.Closed);
    } else {
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(GetParam().Named), std::string::npos) << *problem;
    }
}

const std::string GoesWith =
    "option --closed goes with --size, --budget, --board, --moves, --format, --jobs and --all only";

// Whether --closed takes a square depends on its company: alone it needs one, with --all or
// --count it must have none. Named is matched as a part of the refusal, and an empty Named marks a
// command line that has to be accepted.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, ClosedOptionsTest,
    testing::Values(
        TConflictCase{"Start", {"--closed", "A1"}, ""},
        TConflictCase{"Attached", {"--closed=h8", "--size", "8"}, ""},
        TConflictCase{"EveryOptionItGoesWith",
                      {"--size", "6", "--budget", "5", "--closed", "A1", "--board", "--moves", "--format", "text",
                       "--jobs", "2"},
                      ""},
        TConflictCase{"AllAsCsv", {"--all", "--closed", "--format", "csv", "--jobs", "3"}, ""},
        TConflictCase{"CountOfClosedTours", {"--size", "6", "--count", "--closed"}, ""},
        TConflictCase{"WithoutStart", {"--closed"}, "option --closed needs a start square"},
        TConflictCase{"StartWithAll", {"--all", "--closed", "A1"}, "option --closed takes no start square with --all"},
        TConflictCase{"Twice", {"--closed", "A1", "--closed", "B1"}, "option --closed is given twice"},
        TConflictCase{"WithPair", {"--closed", "A1", "--pair", "A1", "B3"}, GoesWith},
        TConflictCase{"WithQuadrant", {"--closed", "A1", "--quadrant", "2"}, GoesWith},
        TConflictCase{"WithProve", {"--closed", "A1", "--prove"}, GoesWith},
        TConflictCase{"WithMap", {"--all", "--closed", "--map", "m.svg"}, GoesWith},
        TConflictCase{"WithCheck", {"--closed", "A1", "--check"}, GoesWith},
        TConflictCase{"WithSignature", {"--closed", "A1", "--signature"}, GoesWith},
        TConflictCase{"CountWithAStart", {"--size", "6", "--count", "--closed", "A1"}, GoesWith},
        TConflictCase{"BoardOfEveryStart", {"--all", "--closed", "--board"},
                      "option --board goes with --pair or --closed START"},
        TConflictCase{"MovesAsJson", {"--closed", "A1", "--moves", "--format", "json"},
                      "option --moves goes with the text format"}),
    [](const testing::TestParamInfo<TConflictCase>& info) { return info.param.Name; });

}  // namespace
