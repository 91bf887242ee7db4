// Boards of 5 x 5 to 16 x 16: names, colour rule, pair order, and every tour the
// driver finds checked by the validator, on the board and in its record.
#include "board_text.h"
#include "recording_host.h"
#include "tour_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Tours on square boards are searched through TTourJobs, with a TRecordingHost keeping the
// captions, memo lines and pump count that the assertions read back. Small tests pin names, sizes,
// quadrants, pair order and board text. The larger suites share TCheckedRun, which runs a list of
// pairs inside its constructor and gathers problems and counts for the test to assert afterwards.
// For each pair WritePair comes before FindTour, and the board and the newest record are read
// before the next pair starts. Exact solved and unsolved counts are pinned, so a change in the
// search's behaviour fails here even when its tours stay valid.
TEST(Sizes, SquareNamesGoOnWithLettersAndRowNumbers)
{
    EXPECT_EQ(CellName(0, 0), "A1");
    // Columns and rows are zero-based here, while the printed row counts from 1: column 7, row 6
    // is H7.
    EXPECT_EQ(CellName(7, 6), "H7");
    EXPECT_EQ(CellName(8, 8), "I9");
    EXPECT_EQ(CellName(9, 9), "J10");
    EXPECT_EQ(CellName(0, 10), "A11");
    EXPECT_EQ(CellName(15, 15), "P16");
    // The set drops duplicates, so 256 entries for 16 x 16 squares means that no two squares share
    // a name.
    std::set<std::string> names;
    for (int col = 0; col < MaxBoardSize; ++col)
        for (int row = 0; row < MaxBoardSize; ++row)
            names.insert(CellName(col, row));
    EXPECT_EQ(names.size(), 256U);
}

TEST(Sizes, BoardsOutsideFiveToSixteenAreRefused)
{
    // 4 and 17 are the nearest sizes outside the accepted range; the constructor itself must
    // throw.
    for (const int size : {-1, 0, 4, 17, 100})
        EXPECT_THROW(TBoard{size}, std::invalid_argument) << size;
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
        const TBoard board(size);
        EXPECT_EQ(board.BoardSize, size);
        EXPECT_EQ(board.SquareCount, size * size);
    }
    EXPECT_EQ(TBoard().BoardSize, 8);
}

struct TColourCase {
    int Size;
    TPoint Start;
    TPoint End;
    bool Allowed;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to describe a failing
    // case; without it the parameter would be printed as raw bytes.
    friend void PrintTo(const TColourCase& ACase, std::ostream* AOut)
    {
        *AOut << ACase.Size << " x " << ACase.Size << ", " << CellName(ACase.Start.X, ACase.Start.Y) << " to "
              << CellName(ACase.End.X, ACase.End.Y);
    }
};

class ColourRuleTest : public testing::TestWithParam<TColourCase> {};

// A pair the rule turns away is counted as a same-colour pair and not searched;
// any other is searched.
TEST_P(ColourRuleTest, DecidesWhetherThePairIsSearched)
{
    const TColourCase& c = GetParam();
    // The rule is asked directly first and then through the driver, so a driver that stopped
    // following it fails below.
    EXPECT_EQ(ColoursAllowTour(c.Size, c.Start, c.End), c.Allowed);
    TRecordingHost host;
    TBoard board(c.Size, &host);
    // One move is enough for a search to start and count a try, but far below the 24 moves the
    // smallest board needs, so allowed cases stay quick.
    board.MaxMoves = 1;
    TTourJobs jobs(board, host);
    jobs.WritePair(c.Start.X, c.Start.Y, c.End.X, c.End.Y);
    jobs.FindTour(c.Start.X, c.Start.Y, c.End.X, c.End.Y, jobs.Stats);
    ASSERT_EQ(jobs.Records.size(), 1U);
    if (c.Allowed) {
        EXPECT_EQ(jobs.Stats.Tried, 1);
        EXPECT_EQ(jobs.Stats.SameColor, 0);
        // Only the colour verdict matters here, so the outcome of a searched pair is not pinned
        // any further.
        EXPECT_NE(jobs.Records[0].Outcome, TOutcome::SameColour);
        EXPECT_GT(jobs.TotalTries, 0);
    } else {
        EXPECT_EQ(jobs.Stats.Tried, 0);
        EXPECT_EQ(jobs.Stats.SameColor, 1);
        EXPECT_EQ(jobs.Records[0].Outcome, TOutcome::SameColour);
        EXPECT_EQ(jobs.TotalTries, 0);
        // A pair turned away by colour leaves its record and its count, but nothing on the host:
        // no log line, no caption, no pump.
        EXPECT_TRUE(host.Memo.empty());
        EXPECT_TRUE(host.Captions.empty());
        EXPECT_EQ(host.Pumps, 0);
    }
}

// A square's colour is the parity of column plus row. On 8 x 8, {0, 0} and {1, 0} give 0 and 1, so
// they differ and are allowed. A 5 x 5 board has 13 squares of the corners' colour and 12 of the
// other, so an alternating path over all 25 must start and end among the 13. That is why {1, 0} to
// {0, 1} is refused although both sums are odd, and {2, 2} to itself is refused for being one
// square.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ColourRuleTest,
    testing::Values(
        // Even boards: the two ends differ in colour.
        TColourCase{8, {0, 0}, {1, 0}, true}, TColourCase{8, {0, 0}, {2, 0}, false},
        TColourCase{8, {3, 3}, {3, 3}, false}, TColourCase{6, {0, 0}, {5, 0}, true},
        TColourCase{6, {0, 0}, {5, 5}, false}, TColourCase{10, {9, 9}, {0, 9}, true},
        TColourCase{16, {15, 15}, {0, 0}, false}, TColourCase{16, {15, 0}, {0, 0}, true},
        // Odd boards: both ends of the corners' colour, and two different squares.
        TColourCase{5, {0, 0}, {4, 4}, true}, TColourCase{5, {0, 0}, {2, 0}, true},
        TColourCase{5, {0, 0}, {1, 0}, false}, TColourCase{5, {1, 0}, {0, 1}, false},
        TColourCase{5, {2, 2}, {2, 2}, false}, TColourCase{7, {6, 0}, {0, 6}, true},
        TColourCase{7, {1, 0}, {6, 0}, false}, TColourCase{15, {14, 14}, {7, 7}, true},
        TColourCase{15, {14, 13}, {0, 0}, false}));

// On an even board a square paired with itself also breaks the colour rule, so the
// different-squares reason has to take precedence over the colour one.
TEST(Sizes, SameColourMessagesFollowTheSize)
{
    EXPECT_EQ(SameColourMessage(8, 0, 0, 7, 7), "No tour from A1 to H8: both squares are of the same colour, and an "
                                             "open tour needs squares of opposite colours");
    EXPECT_EQ(SameColourMessage(5, 0, 0, 1, 0), "No tour from A1 to B1: on a board of odd size an open tour starts "
                                                "and ends on squares of the corners' colour");
    // A square paired with itself gets the same reason on every board.
    for (const int size : {5, 6, 7, 8, 15, 16})
        EXPECT_EQ(SameColourMessage(size, 2, 2, 2, 2),
                  "No tour from C3 to C3: an open tour needs two different squares")
            << size;
}

TEST(Sizes, QuadrantsAreTheQuartersOfAnEvenBoard)
{
    // Without a size the board is 8 x 8. Quadrant 2 lies to the right of quadrant 1, and quadrant
    // 3 below it.
    EXPECT_EQ(QuadrantBase(1), (TPoint{0, 0}));
    EXPECT_EQ(QuadrantBase(4), (TPoint{4, 4}));
    EXPECT_EQ(QuadrantBase(2, 10), (TPoint{5, 0}));
    EXPECT_EQ(QuadrantBase(3, 10), (TPoint{0, 5}));
    EXPECT_EQ(QuadrantBase(4, 6), (TPoint{3, 3}));

    // The size comes first here and the quadrant second, the other way round from QuadrantBase.
    // Quadrant 4 of 6 x 6 has 9 start squares, each paired with all 36 end squares.
    const std::vector<TPair> pairs = QuadrantPairs(6, 4);
    ASSERT_EQ(pairs.size(), 9U * 36U);
    EXPECT_EQ(pairs[0], (TPair{{3, 3}, {0, 0}}));
    EXPECT_EQ(pairs[1], (TPair{{3, 3}, {1, 0}}));
    // The end square's column runs fastest, so index 6 is the first end square of the second row.
    EXPECT_EQ(pairs[6], (TPair{{3, 3}, {0, 1}}));
    EXPECT_EQ(pairs[36], (TPair{{4, 3}, {0, 0}})) << "start squares row by row within the quarter";
    // Three start squares of the quarter's first row take 3 * 36 pairs, so the next pair starts
    // one row down, at {3, 4}.
    EXPECT_EQ(pairs[3 * 36], (TPair{{3, 4}, {0, 0}}));
    EXPECT_EQ(pairs.back(), (TPair{{5, 5}, {5, 5}}));

    // An odd size has no quadrants, and a quadrant number outside 1 to 4 gives an empty list
    // rather than an error.
    EXPECT_TRUE(QuadrantPairs(7, 1).empty());
    EXPECT_TRUE(QuadrantPairs(8, 0).empty());
    EXPECT_TRUE(QuadrantPairs(8, 5).empty());
}

TEST(Sizes, TheWholeBoardRunsEveryPairOnce)
{
    for (const int size : {6, 7, 10}) {
        const std::vector<TPair> pairs = BoardPairs(size);
        ASSERT_EQ(pairs.size(), static_cast<std::size_t>(size * size * size * size));
        // Each square is flattened to row * size + column, so a repeated pair would collapse in
        // the set and make it smaller than the list.
        std::set<std::pair<int, int>> seen;
        for (const TPair& pair : pairs)
            seen.insert({pair.Start.Y * size + pair.Start.X, pair.End.Y * size + pair.End.X});
        EXPECT_EQ(seen.size(), pairs.size()) << size;
    }
    // An even board runs its quadrants in order, each as its batch does.
    std::vector<TPair> quadrants;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        const std::vector<TPair> quarter = QuadrantPairs(10, quadrant);
        quadrants.insert(quadrants.end(), quarter.begin(), quarter.end());
    }
    EXPECT_EQ(BoardPairs(10), quadrants);
    // An odd board runs its start squares row by row.
    const std::vector<TPair> odd = BoardPairs(5);
    // Each start square takes 25 entries, so index 25 begins the second start, B1, and index 125
    // the sixth, A2.
    EXPECT_EQ(odd[25], (TPair{{1, 0}, {0, 0}}));
    EXPECT_EQ(odd[5 * 25], (TPair{{0, 1}, {0, 0}}));
}

TEST(Sizes, TheLadderTurnsTheWholeBoard)
{
    TRecordingHost host;
    TBoard board(10, &host);
    board.MaxMoves = 1;  // no attempt can meet it
    TTourJobs jobs(board, host);
    std::vector<std::string> starts;
    // The host calls this at each pump. Only a pump with no tries yet is recorded, which gives one
    // entry per attempt. Move 1 holds the start square, and constraint 2 holds the end square with
    // column and row counted from 1, hence the subtractions.
    host.OnPump = [&](int) {
        if (board.Tries == 0)
            starts.push_back(CellName(board.Moves[1].X, board.Moves[1].Y) + " to "
                             + CellName(board.Constraints[2].Col - 1, board.Constraints[2].Row - 1) + " turned "
                             + std::to_string(board.Rotation) + (board.Reversed ? " reversed" : ""));
    };
    jobs.FindSingleTour(0, 0, 9, 8);  // A1 to J9
    // A quarter turn of this board takes {x, y} to {9 - y, x}: A1 {0, 0} becomes J1 {9, 0}, and J9
    // {9, 8} becomes B10 {1, 9}. Each turn is tried forwards and then with its ends swapped.
    const std::vector<std::string> expected{
        "A1 to J9 turned 0",        "J9 to A1 turned 0 reversed", "J1 to B10 turned 1",  "B10 to J1 turned 1 reversed",
        "J10 to A2 turned 2",       "A2 to J10 turned 2 reversed", "A10 to I1 turned 3", "I1 to A10 turned 3 reversed",
    };
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(host.Captions.back(), "Tour #1: Checking from I1 to A10 (rotated 270 & reversed)");
    EXPECT_EQ(board.Constraints[2].Move, 100) << "the end pin is move N * N";
}

// Runs APairs on an ASize board as a batch does and checks, as each pair's log
// line is written, the board and the pair's record.
struct TCheckedRun {
    // Only its Host is used: the constructor builds its own board and jobs, because the size
    // varies from run to run.
    TJobsFixture F;
    int Size;
    std::vector<std::string> Problems;
    int Solved = 0;
    int Unsolved = 0;
    std::vector<std::string> SolvedPairs;

    TCheckedRun(int ASize, int ABudget, const std::vector<TPair>& APairs) : F(ABudget), Size(ASize)
    {
        TBoard board(ASize, &F.Host);
        board.MaxMoves = ABudget;
        TTourJobs jobs(board, F.Host);
        for (const TPair& pair : APairs) {
            jobs.WritePair(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y);
            const bool solved = jobs.FindTour(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y, jobs.Stats);
            // The check has to come before the next pair is searched, since it compares the board
            // as this pair left it with this pair's record.
            Check(board, jobs.Records.back(), pair, solved);
        }
        // The driver's statistics must agree with the counts Check made independently. These are
        // EXPECTs because a fatal ASSERT cannot be used in a constructor.
        EXPECT_EQ(jobs.Stats.Solved, Solved);
        EXPECT_EQ(jobs.Stats.Unsolved, Unsolved);
    }

    void Check(const TBoard& ABoard, const TPairRecord& ARecord, const TPair& APair, bool ASolved)
    {
        const std::string name = CellName(APair.Start.X, APair.Start.Y) + " to " + CellName(APair.End.X, APair.End.Y);
        // Pairs refused by colour count neither as solved nor as unsolved, so the two counts add
        // up to the pairs that the rule allows.
        if (ARecord.Outcome == TOutcome::SameColour)
            return;
        if (!ASolved) {
            ++Unsolved;
            int shown = 0;
            for (const auto& column : ShownBoard(ABoard))
                shown += static_cast<int>(std::count_if(column.begin(), column.end(), [](int v) { return v != 0; }));
            // A pair that ended unsolved for another reason, such as a stop, is reported too,
            // because the outcome must be exactly Unsolved.
            if (ARecord.Outcome != TOutcome::Unsolved || shown != 1 || ABoard.MoveCount != 1)
                Problems.push_back(name + ": an unsolved pair must leave move 1 alone");
            return;
        }
        ++Solved;
        SolvedPairs.push_back(name);
        const std::string onBoard = ValidateTour(ShownBoard(ABoard), Size, APair.Start, APair.End);
        if (!onBoard.empty())
            Problems.push_back(name + ", as shown: " + onBoard);
        // Starts all zero and is indexed by column, then row. A square the recorded tour misses
        // stays 0, and one visited twice loses its earlier number, so the validator can see either
        // fault.
        TShownBoard drawn{};
        for (std::size_t k = 0; k < ARecord.Tour.size(); ++k)
            drawn[ARecord.Tour[k].X][ARecord.Tour[k].Y] = static_cast<int>(k) + 1;
        const std::string inRecord = ValidateTour(drawn, Size, APair.Start, APair.End);
        // An entry with nothing after "in its record:" means that the tour was valid but the
        // outcome was not Solved.
        if (ARecord.Outcome != TOutcome::Solved || !inRecord.empty())
            Problems.push_back(name + ", in its record: " + inRecord);
    }
};

// Three start squares (a corner, one beside it, one inside) against every end
// square, at a budget of twice the squares: a tour takes N * N - 1 tries at least.
class SizeTourTest : public testing::TestWithParam<int> {};

TEST_P(SizeTourTest, EveryTourFoundPassesTheValidator)
{
    const int n = GetParam();
    std::vector<TPair> pairs;
    // On an odd board the second and third starts have an odd column plus row, so all their pairs
    // are refused and only the corner's pairs are searched.
    for (const TPoint start : {TPoint{0, 0}, TPoint{1, 0}, TPoint{n / 2, n / 2 - 1}})
        for (int j = 0; j < n * n; ++j)
            pairs.push_back({start, {j % n, j / n}});
    // For n = 8 the budget is 128, against the 63 tries a tour needs at the least.
    const TCheckedRun run(n, 2 * n * n, pairs);
    EXPECT_EQ(run.Problems, std::vector<std::string>{});
    // On 8 x 8 this asks for 16 of the 96 pairs searched; on 5 x 5, where only the corner start
    // counts, for 6 of 12.
    EXPECT_GE(run.Solved, n * n / 4) << "most pairs have a tour the search finds";
}

// Range leaves out its upper end, so the + 1 brings the largest board in.
INSTANTIATE_TEST_SUITE_P(Sizes, SizeTourTest, testing::Range(MinBoardSize, MaxBoardSize + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Size" + std::to_string(info.param); });

// On 6 x 6 and 10 x 10 every pair of opposite colours has a tour, so what a
// whole-board run leaves unsolved is the search's own shortfall; on 8 x 8 the
// twelve batches say the same. Pinned like the signature: a change to the
// search shows here.
struct TShortfallCase {
    int Size;
    int Budget;
    int Unsolved;
    friend void PrintTo(const TShortfallCase& ACase, std::ostream* AOut)
    {
        *AOut << ACase.Size << " x " << ACase.Size << " at budget " << ACase.Budget;
    }
};

class ShortfallTest : public testing::TestWithParam<TShortfallCase> {};

TEST_P(ShortfallTest, WholeBoardLeavesTheKnownNumberUnsolved)
{
    const TShortfallCase& c = GetParam();
    const TCheckedRun run(c.Size, c.Budget, BoardPairs(c.Size));
    EXPECT_EQ(run.Problems, std::vector<std::string>{});
    // On an even board half of all ordered pairs join opposite colours: 6 x 6 gives 1296 / 2 =
    // 648. The formula does not hold for odd sizes.
    EXPECT_EQ(run.Solved + run.Unsolved, c.Size * c.Size * c.Size * c.Size / 2);
    EXPECT_EQ(run.Unsolved, c.Unsolved);
}

// A larger budget shrinks the shortfall, from 48 to 16 on 6 x 6. On 10 x 10 a budget of 100 is one
// try above the 99 a tour needs, and 728 of 5000 pairs stay unsolved.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortfallTest,
                         testing::Values(TShortfallCase{6, 100, 48}, TShortfallCase{6, 1000, 16},
                                         TShortfallCase{8, 100, 40}, TShortfallCase{10, 100, 728},
                                         TShortfallCase{10, 1000, 136}),
                         [](const testing::TestParamInfo<TShortfallCase>& info) {
                             // The budget is part of the name because sizes 6 and 10 appear twice
                             // and names within a suite must be unique.
                             return "Size" + std::to_string(info.param.Size) + "Budget"
                                    + std::to_string(info.param.Budget);
                         });

// On 5 x 5 many pairs of the corners' colour have no tour at all; whatever the
// search finds must be one, corner to opposite corner among them.
TEST(Sizes, FiveByFiveToursAreValid)
{
    const TCheckedRun run(5, 1000, BoardPairs(5));
    EXPECT_EQ(run.Problems, std::vector<std::string>{});
    // 13 squares of the corners' colour, each paired with the 12 others of that colour, give 156
    // searched pairs.
    EXPECT_EQ(run.Solved + run.Unsolved, 13 * 12);
    // The text must match the "start to end" form that Check stores in SolvedPairs.
    EXPECT_NE(std::find(run.SolvedPairs.begin(), run.SolvedPairs.end(), "A1 to E5"), run.SolvedPairs.end());
    EXPECT_EQ(run.Solved, 84);
}

TEST(Sizes, BoardTextAlignsToTheWidestNumber)
{
    TBoard small(5);
    small.MakeMove(0, 0);
    small.MakeMove(2, 1);
    // The width comes from the board's 25 squares, not from the numbers shown: two characters a
    // cell, although the highest move here is 2.
    EXPECT_EQ(BoardText(small), " 1  .  .  .  .\n .  .  2  .  .\n .  .  .  .  .\n .  .  .  .  .\n .  .  .  .  .\n");

    TBoard large(10);
    // A reversed board shows its moves counted down from the number of squares, so the first move
    // made prints as 100 and the second as 99.
    large.Reversed = true;
    large.MakeMove(9, 0);
    large.MakeMove(7, 1);
    const std::string text = BoardText(large);
    // A row is ten cells of three characters, nine spaces between them and a newline: 30 + 9 + 1 =
    // 40.
    EXPECT_EQ(text.substr(0, 40), "  .   .   .   .   .   .   .   .   . 100\n");
    EXPECT_EQ(text.substr(40, 40), "  .   .   .   .   .   .   .  99   .   .\n");
    EXPECT_EQ(text.size(), 10U * 40U);
}

}  // namespace
