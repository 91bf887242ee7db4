/*
 * Runs the board's search on 8 by 8 attempts and checks its result, its number of tries and the
 * order of the tests inside a step. StartAttempt places move 1 and pins move 64. A test then sets
 * the budget, the delay or a stop request on the board and calls Solve from the start square. A
 * recording host given to the board collects pumps, sleeps and progress lines, and its callback
 * can change the board while the search runs. Taken together, the expectations fix a step's order:
 * pacing, then the full-board test, then stop request and budget, then the tries.
 */
#include "board.h"
#include "board_text.h"
#include "search.h"
#include "tour_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records what the search asks of its host; OnPump runs inside pump number k.
class TRecordingHost : public TBoardHost {
public:
    int Pumps = 0;
    std::vector<int> Sleeps;
    std::vector<std::string> Progress;
    std::function<void(int)> OnPump;

    void ProcessMessages() override
    {
        // Counted before the callback runs, so the first pump is number 1, not 0.
        ++Pumps;
        // Tests that only count leave OnPump empty, and calling an empty std::function would
        // throw.
        if (OnPump)
            OnPump(Pumps);
    }
    void Sleep(int AMilliseconds) override { Sleeps.push_back(AMilliseconds); }
    // Keeps its own copy, because a string_view does not own the text it shows.
    void ShowProgress(std::string_view AText) override { Progress.emplace_back(AText); }
};

// A board set up as the attempt launcher leaves it: move 1 on the start square,
// move 64 pinned to the end square, nothing tried yet.
void StartAttempt(TBoard& ABoard, TPoint AStart, TPoint AEnd, int AMaxMoves)
{
    ABoard.MaxMoves = AMaxMoves;
    ABoard.HighestMove = 1;
    ABoard.ConstraintCount = 2;
    // Entries are filled from index 1 and hold 1-based squares, while MakeMove takes 0-based ones:
    // the end (7, 6), H7, is stored as {64, 8, 7}.
    ABoard.Constraints[1] = {1, AStart.X + 1, AStart.Y + 1};
    ABoard.Constraints[2] = {64, AEnd.X + 1, AEnd.Y + 1};
    ABoard.MakeMove(AStart.X, AStart.Y);
}

// Squares 0 and 1 tie on 2 exits and distance 5. Exchanging the first and third entries puts
// square 2 in front and leaves 2, 1, 0, where a stable sort would give 2, 0, 1. The order of ties
// decides which square is tried first, so another sort could change the try counts expected below.
TEST(OrderCandidates, TiesKeepTheOrderTheExchangesLeave)
{
    TCandidates cand{{{0, 0, 2, 5.F}, {1, 0, 2, 5.F}, {2, 0, 1, 10.F}, {3, 0, 9, 0.F},
                      {4, 0, 9, 0.F}, {5, 0, 9, 0.F}, {6, 0, 9, 0.F}, {7, 0, 9, 0.F}}};
    OrderCandidates(cand);
    EXPECT_EQ(cand[0].X, 2);
    EXPECT_EQ(cand[1].X, 1) << "the second generated comes before the first";
    EXPECT_EQ(cand[2].X, 0);
}

// Exits decide first: square 3 leads with 1 exit although its distance of 50 is the largest.
// Distance only splits equal exits, so 6 (4) comes before 5 (9), and 2 (1) before 1 (2).
TEST(OrderCandidates, SortsByExitsThenDistance)
{
    TCandidates cand{{{0, 0, 9, 0.F}, {1, 0, 3, 2.F}, {2, 0, 3, 1.F}, {3, 0, 1, 50.F},
                      {4, 0, 9, 0.F}, {5, 0, 2, 9.F}, {6, 0, 2, 4.F}, {7, 0, 9, 0.F}}};
    OrderCandidates(cand);
    const int expected[] = {3, 6, 5, 2, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cand[i].X, expected[i]) << "place " << i;
    // The last three entries tie on 9 exits and distance 0, so their order among themselves is
    // left open.
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(cand[i].Exits, 9);
}

// MaxMoves is the budget the search is given, and Tries is the count expected when Solve returns,
// which can exceed that budget.
struct TWorkedCase {
    const char* Name;
    TPoint End;
    int MaxMoves;
    bool Solved;
    int Tries;
    friend void PrintTo(const TWorkedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class WorkedAttemptTest : public testing::TestWithParam<TWorkedCase> {};

TEST_P(WorkedAttemptTest, TakesTheKnownNumberOfTries)
{
    const TWorkedCase& c = GetParam();
    TBoard board;
    StartAttempt(board, {0, 0}, c.End, c.MaxMoves);
    EXPECT_EQ(board.Solve(0, 0), c.Solved);
    EXPECT_EQ(board.Tries, c.Tries);
    // A failed search must take back what it placed: move 1 stays on A1 and the other squares read
    // 0 again.
    if (c.Solved) {
        EXPECT_EQ(ValidateTour(ShownBoard(board), 0, 0, c.End.X, c.End.Y), "");
    } else {
        EXPECT_EQ(board.MoveCount, 1);
        EXPECT_EQ(board.Squares[0][0], 1);
        TShownBoard onlyMoveOne{};
        onlyMoveOne[0][0] = 1;
        EXPECT_EQ(ShownBoard(board), onlyMoveOne);
    }
}

// The budget refuses a step once Tries is above it, so the last move may be one past it: 62 is
// enough for 63 tries, and 73 for 74. One less fails, yet the count runs on to 165 and 173,
// because the levels being unwound still try their remaining squares.
INSTANTIATE_TEST_SUITE_P(Search, WorkedAttemptTest,
                         testing::Values(TWorkedCase{"A1toH7", {7, 6}, 62, true, 63},
                                         TWorkedCase{"A1toH7AtBudget100", {7, 6}, 100, true, 63},
                                         TWorkedCase{"A1toH7AtBudget61", {7, 6}, 61, false, 165},
                                         TWorkedCase{"A1toB1", {1, 0}, 73, true, 74},
                                         TWorkedCase{"A1toB1AtBudget72", {1, 0}, 72, false, 173}),
                         [](const testing::TestParamInfo<TWorkedCase>& info) { return info.param.Name; });

TEST(Search, A1ToH7FillsTheBoardWithTheKnownTour)
{
    TBoard board;
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    ASSERT_TRUE(board.Solve(0, 0));
    EXPECT_EQ(ShownBoard(board), ParseShownBoard(WorkedTourA1H7));
    EXPECT_EQ(board.HighestMove, 64);
}

TEST(Search, BudgetIsTestedOnEntry)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 10);
    // A delay above 0 makes each step pump, which lets the test see that pacing comes before the
    // budget test.
    board.Delay = 1;

    board.Tries = 11;
    EXPECT_FALSE(board.Solve(0, 0));
    EXPECT_EQ(board.Tries, 11) << "one over the budget: nothing is tried";
    EXPECT_EQ(host.Pumps, 1) << "the pacing step still runs";

    // The board can be used again because the refused call left move 1 in place. 10 is not above
    // the budget of 10, so this time the search goes ahead.
    board.Tries = 10;
    EXPECT_FALSE(board.Solve(0, 0));
    EXPECT_GT(board.Tries, 11) << "at the budget the call still searches, and so does every level unwinding";
    EXPECT_EQ(board.MoveCount, 1);
}

// The board is full, Tries is 100 against a budget of 5 and a stop is pending, so a true result
// shows that the full-board test comes before both refusals. Solve is called from H7, the square
// of move 64.
TEST(Search, FullBoardIsSolvedEvenWhenStoppedOrOverBudget)
{
    TBoard board;
    LoadPath(board, WorkedTourA1H7);
    board.Tag = StopEverything;
    board.MaxMoves = 5;
    board.Tries = 100;
    EXPECT_TRUE(board.Solve(7, 6));
}

// The stop is already set when Solve begins: the step still pumps and sleeps its 3 ms, then
// returns before any try.
TEST(Search, StopRequestOnEntryPlacesNothing)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = 3;
    board.Tag = StopThisTour;
    EXPECT_FALSE(board.Solve(0, 0));
    EXPECT_EQ(host.Pumps, 1);
    EXPECT_EQ(host.Sleeps, std::vector<int>{3});
    EXPECT_EQ(board.Tries, 0);
    EXPECT_EQ(board.MoveCount, 1);
}

struct TStopCase {
    int Tag;
    int AtPump;
    friend void PrintTo(const TStopCase& ACase, std::ostream* AOut)
    {
        *AOut << "stop request " << ACase.Tag << " in pump " << ACase.AtPump;
    }
};

class StopFromPumpTest : public testing::TestWithParam<TStopCase> {};

// With a delay every step pumps once, and the tour from A1 to H7 never steps
// back, so a stop raised in pump k comes after k - 1 tries.
TEST_P(StopFromPumpTest, UnwindsToMoveOne)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = 1;
    host.OnPump = [&](int APump) {
        if (APump == GetParam().AtPump)
            board.Tag = GetParam().Tag;
    };
    EXPECT_FALSE(board.Solve(0, 0));
    EXPECT_EQ(board.MoveCount, 1);
    EXPECT_EQ(board.Tries, GetParam().AtPump - 1);
    // Move 1 stands before the first try, so k - 1 tries reach move k: a stop in pump 40 leaves 39
    // tries and a highest move of 40. HighestMove keeps that peak while MoveCount falls back to 1.
    EXPECT_EQ(board.HighestMove, GetParam().AtPump);
    EXPECT_EQ(host.Pumps, GetParam().AtPump) << "no further step is paced once stopped";
    TShownBoard onlyMoveOne{};
    onlyMoveOne[0][0] = 1;
    EXPECT_EQ(ShownBoard(board), onlyMoveOne);
}

// 63 is the last pump at which a stop still prevents the tour: 62 tries have been made and the
// board is one move short.
INSTANTIATE_TEST_SUITE_P(Search, StopFromPumpTest,
                         testing::Values(TStopCase{StopThisTour, 1}, TStopCase{StopThisTour, 2},
                                         TStopCase{StopThisTour, 40}, TStopCase{StopThisTour, 63},
                                         TStopCase{StopEverything, 1}, TStopCase{StopEverything, 17},
                                         TStopCase{StopEverything, 63}));

// Pump 64 belongs to the call made after move 64 was placed. The stop arrives there, but the full
// board is tested first, so the tour stands.
TEST(Search, StopInTheLastPumpStillCompletesTheTour)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = 1;
    host.OnPump = [&](int APump) {
        if (APump == 64)
            board.Tag = StopEverything;
    };
    EXPECT_TRUE(board.Solve(0, 0)) << "the call that finds the board full returns true";
    EXPECT_EQ(board.MoveCount, 64);
}

struct TPacingCase {
    const char* Name;
    int Delay;
    int Pumps;
    int Sleeps;
    int ProgressLines;
    friend void PrintTo(const TPacingCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class PacingTest : public testing::TestWithParam<TPacingCase> {};

TEST_P(PacingTest, PumpsAndReportsAsTheDelayAsks)
{
    const TPacingCase& c = GetParam();
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = c.Delay;
    ASSERT_TRUE(board.Solve(0, 0));
    EXPECT_EQ(host.Pumps, c.Pumps);
    EXPECT_EQ(static_cast<int>(host.Sleeps.size()), c.Sleeps);
    EXPECT_EQ(static_cast<int>(host.Progress.size()), c.ProgressLines);
}

// Animated, the 64 calls for moves 1 to 64 each pump and sleep, while the 63 tries give one
// progress line each. At delay 0 a run of 63 tries gets a single pump and neither sleeps nor
// reports.
INSTANTIATE_TEST_SUITE_P(Search, PacingTest,
                         testing::Values(TPacingCase{"Animated", 5, 64, 64, 63},
                                         TPacingCase{"FullSpeedPumpsEvery4096Tries", 0, 1, 0, 0}),
                         [](const testing::TestParamInfo<TPacingCase>& info) { return info.param.Name; });

TEST(Search, ProgressLineCountsTheNextTryAndTheHighestMove)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = 1;
    ASSERT_TRUE(board.Solve(0, 0));
    // Calling front() or back() on an empty vector is undefined, so the test must end here if
    // nothing was reported.
    ASSERT_FALSE(host.Progress.empty());
    EXPECT_EQ(host.Progress.front(), "Total moves tried: 2 Highest move:2");
    EXPECT_EQ(host.Progress.back(), "Total moves tried: 64 Highest move:64");
}

// The delay is read again after the pump of the same step: pump 3 sets 7 and the third sleep,
// Sleeps[2], already uses it, while Sleeps[1] still has 20.
TEST(Search, PauseUsesTheDelaySetDuringThePump)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    board.Delay = 20;
    host.OnPump = [&](int APump) {
        if (APump == 3)
            board.Delay = 7;
    };
    ASSERT_TRUE(board.Solve(0, 0));
    ASSERT_GE(host.Sleeps.size(), 4U);
    EXPECT_EQ(host.Sleeps[1], 20);
    EXPECT_EQ(host.Sleeps[2], 7);
    EXPECT_EQ(host.Sleeps.back(), 7);
}

// Pump 20 comes after 19 tries, before the budget of 30 can refuse a step. The search must read
// MaxMoves afresh at each step; a copy taken at the start would stop it short of the 63 tries.
TEST(Search, BudgetRaisedDuringThePumpTakesEffectAtTheNextStep)
{
    TRecordingHost host;
    TBoard board(&host);
    StartAttempt(board, {0, 0}, {7, 6}, 30);
    board.Delay = 1;
    host.OnPump = [&](int APump) {
        if (APump == 20)
            board.MaxMoves = 100;
    };
    EXPECT_TRUE(board.Solve(0, 0));
    EXPECT_EQ(board.Tries, 63);
}

}  // namespace
