/*
 * Tests the search for a tour between two given squares, from one attempt up to the single-tour
 * command. A test sets a budget of tries on a fixture, runs a search and then checks the log,
 * captions, statistics, constraint table and board it left behind. The fixture's host calls OnPump
 * during a search, and the tests use that hook to watch an attempt start, request a stop or raise
 * the budget midway. Two views of a square recur: the search works on a turned or reversed pair,
 * while ShownBoard gives the board as the user sees it.
 */
#include "board_text.h"
#include "recording_host.h"
#include "tour_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The pair goes into the constraint table first, since FindTour searches with what the table
// holds; the same four coordinates are then passed as the user's pair. The result is counted in
// the fixture's own Stats.
bool Search(TJobsFixture& AFixture, TPoint S, TPoint E)
{
    AFixture.Jobs.WritePair(S.X, S.Y, E.X, E.Y);
    return AFixture.Jobs.FindTour(S.X, S.Y, E.X, E.Y, AFixture.Jobs.Stats);
}

// One attempt as the search sees it when it starts.
struct TAttempt {
    std::string Caption;
    TPoint MoveOne;
    TPoint MoveLast;
    int Rotation;
    bool Reversed;
    // Lets the whole ladder be compared as one vector, so a missing, extra or misplaced attempt
    // fails the test.
    friend bool operator==(const TAttempt&, const TAttempt&) = default;
};

// Used by GoogleTest when the comparison fails, so that the message shows squares such as H7
// instead of raw bytes.
std::ostream& operator<<(std::ostream& AOut, const TAttempt& A)
{
    return AOut << A.Caption << " [" << CellName(A.MoveOne.X, A.MoveOne.Y) << " to "
                << CellName(A.MoveLast.X, A.MoveLast.Y) << ", rotation " << A.Rotation
                << (A.Reversed ? ", reversed]" : "]");
}

TEST(FindTour, LadderRunsItsEightAttemptsInOrder)
{
    TJobsFixture f(1);  // a budget no attempt can meet
    std::vector<TAttempt> attempts;
    f.Host.OnPump = [&](int) {
        // Tries is still 0 only when an attempt has just placed move 1, so this records an attempt
        // at its start. Columns and rows in Constraints count from 1 and are lowered by one to
        // match the zero-based Moves.
        if (f.Board.Tries == 0)
            attempts.push_back({f.Host.Captions.back(), f.Board.Moves[1],
                                {f.Board.Constraints[2].Col - 1, f.Board.Constraints[2].Row - 1},
                                f.Board.Rotation, f.Board.Reversed});
    };
    EXPECT_FALSE(Search(f, {0, 0}, {7, 6}));

    // A quarter turn takes (x, y) to (7 - y, x): A1 (0, 0) becomes H1 (7, 0) and H7 (7, 6) becomes
    // B8 (1, 7). Every second rung swaps the two ends of the rung before it.
    const std::vector<TAttempt> expected{
        {"Tour #1: Checking from A1 to H7", {0, 0}, {7, 6}, 0, false},
        {"Tour #1: Checking from H7 to A1 (reversed)", {7, 6}, {0, 0}, 0, true},
        {"Tour #1: Checking from H1 to B8 (rotated 90)", {7, 0}, {1, 7}, 1, false},
        {"Tour #1: Checking from B8 to H1 (rotated 90 & reversed)", {1, 7}, {7, 0}, 1, true},
        {"Tour #1: Checking from H8 to A2 (rotated 180)", {7, 7}, {0, 1}, 2, false},
        {"Tour #1: Checking from A2 to H8 (rotated 180 & reversed)", {0, 1}, {7, 7}, 2, true},
        {"Tour #1: Checking from A8 to G1 (rotated 270)", {0, 7}, {6, 0}, 3, false},
        {"Tour #1: Checking from G1 to A8 (rotated 270 & reversed)", {6, 0}, {0, 7}, 3, true},
    };
    EXPECT_EQ(attempts, expected);
    EXPECT_EQ(f.Host.Memo, Lines{"#1: From A1 to H7 Unsolved"});
    // The last attempt was also reversed, but after a failed ladder the note names the rotation
    // alone.
    EXPECT_EQ(f.Jobs.Stats.Note, "after Rotate 270 degrees ");
    // Eight attempts on one pair count as one tour tried and one unsolved.
    EXPECT_EQ(f.Jobs.Stats.Tried, 1);
    EXPECT_EQ(f.Jobs.Stats.Unsolved, 1);
    EXPECT_EQ(f.Jobs.Stats.Solved, 0);

    // The table is back to the pair as written; the board keeps move 1 of the last
    // attempt, which shows as 64 on the user's end square.
    const std::array<std::string, 9> table{"Move", "1", "64", "Col", "1", "8", "Row", "1", "7"};
    // The table is three runs of three: a label, the value for move 1 and the value for move 64.
    // Columns and rows count from 1, so H7 reads 8 and 7.
    EXPECT_EQ(f.Jobs.ConstraintTable, table);
    TShownBoard shown{};
    // Indexed by column, then row. The last attempt started on G1, which is H7 before the turn by
    // 270 degrees, and reversing shows move n as 65 - n, so 1 becomes 64.
    shown[7][6] = 64;
    EXPECT_EQ(ShownBoard(f.Board), shown);
}

struct TSuccessCase {
    const char* Name;
    TPoint Start;
    TPoint End;
    Lines Memo;
    std::array<std::string, 9> Table;  // what the table holds afterwards
    // GoogleTest finds this friend through the argument's type and prints the case name in place
    // of the struct's bytes.
    friend void PrintTo(const TSuccessCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class FindTourSuccessTest : public testing::TestWithParam<TSuccessCase> {};

TEST_P(FindTourSuccessTest, LogsTheRungThatSolvedIt)
{
    const TSuccessCase& c = GetParam();
    TJobsFixture f(100);
    EXPECT_TRUE(Search(f, c.Start, c.End));
    EXPECT_EQ(f.Host.Memo, c.Memo);
    // After a success the table keeps the pair in the form that was solved, not the user's: A3 to
    // B3 solved as F1 to F2 leaves columns 6 and 6, rows 1 and 2.
    EXPECT_EQ(f.Jobs.ConstraintTable, c.Table);
    // An empty string means no complaint. The check uses the user's own squares, so it also proves
    // that ShownBoard undoes the rotation and reversal.
    EXPECT_EQ(ValidateTour(ShownBoard(f.Board), c.Start.X, c.Start.Y, c.End.X, c.End.Y), "");
    EXPECT_EQ(f.Jobs.Stats.Solved, 1);
}

// Move 1 costs no try, so 63 is the least a full board can take; the 64 of the last case means one
// try led nowhere. The second log line, with the squares actually searched, appears only for the
// rotated cases.
INSTANTIATE_TEST_SUITE_P(
    FindTour, FindTourSuccessTest,
    testing::Values(
        TSuccessCase{"Plain", {0, 0}, {7, 6}, {"#1: From A1 to H7 Solved in 63 move attempts"},
                     {"Move", "1", "64", "Col", "1", "8", "Row", "1", "7"}},
        TSuccessCase{"Rotated90", {0, 2}, {1, 2},
                     {"#1: From A3 to B3 Solved in 63 move attempts",
                      "          Solved  as F1 to F2 after Rotate 90 degrees "},
                     {"Move", "1", "64", "Col", "6", "6", "Row", "1", "2"}},
        TSuccessCase{"Rotated90Reversed", {0, 0}, {0, 7},
                     {"#1: From A1 to A8 Solved in 63 move attempts",
                      "          Solved  as A1 to H1 after Rotate 90 degrees   Reverse direction"},
                     {"Move", "1", "64", "Col", "1", "8", "Row", "1", "1"}},
        TSuccessCase{"Rotated180", {1, 2}, {7, 3},
                     {"#1: From B3 to H4 Solved in 64 move attempts",
                      "          Solved  as G6 to A5 after Rotate 180 degrees "},
                     {"Move", "1", "64", "Col", "7", "1", "Row", "6", "5"}}),
    [](const testing::TestParamInfo<TSuccessCase>& info) { return info.param.Name; });

TEST(FindTour, ReportsTheTriesOfTheSuccessfulAttemptOnly)
{
    TJobsFixture f(100);
    ASSERT_TRUE(Search(f, {0, 0}, {0, 7}));  // solved by the fourth attempt
    // Board.Tries starts again with each attempt, while TotalTries adds up the whole ladder,
    // failed attempts included.
    EXPECT_EQ(f.Board.Tries, 63);
    EXPECT_GT(f.Jobs.TotalTries, 3 * 100) << "three attempts failed before it";
}

TEST(FindTour, ReversedSuccessWritesOneLine)
{
    TJobsFixture f(100);
    TPoint start{0, 0};
    // The first pair of quadrant 1 that the plain attempt misses and the reversed one finds.
    for (int j = 1; j < 64; ++j) {
        // Walks the end square along the rows: j = 1 is B1, j = 15 is H2.
        const TPoint end{j % 8, j / 8};
        // An even sum is the colour of A1, and FindTour turns such pairs away without an attempt.
        if ((end.X + end.Y) % 2 == 0)
            continue;
        // Searches append to the log, so it is emptied to leave only the lines of the pair under
        // test.
        f.Host.Memo.clear();
        // Reversed without rotation singles out the second rung. Its squares are the user's own,
        // only swapped, so no "Solved as" line is expected.
        if (Search(f, start, end) && f.Board.Reversed && f.Board.Rotation == 0) {
            EXPECT_EQ(f.Host.Memo.size(), 1U) << f.Host.Memo.front();
            EXPECT_EQ(ValidateTour(ShownBoard(f.Board), start.X, start.Y, end.X, end.Y), "");
            return;
        }
    }
    // Keeps the test from passing without having checked anything if no pair reaches the second
    // rung.
    FAIL() << "no pair from A1 needed the reversed attempt";
}

struct TSameColorCase {
    const char* Name;
    TPoint Start;
    TPoint End;
    friend void PrintTo(const TSameColorCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class SameColorTest : public testing::TestWithParam<TSameColorCase> {};

TEST_P(SameColorTest, TurnsThePairAwayUntouched)
{
    TJobsFixture f(100);
    // A solved tour comes first so that the table, board and counters hold real content; on a
    // blank fixture an unwanted reset could go unnoticed.
    ASSERT_TRUE(Search(f, {0, 0}, {7, 6}));
    const auto table = f.Jobs.ConstraintTable;
    const auto shown = ShownBoard(f.Board);
    const TStatsrec before = f.Jobs.Stats;

    const TPoint S = GetParam().Start;
    const TPoint E = GetParam().End;
    // Calls FindTour directly, because Search would write the new pair into the table that must
    // stay unchanged.
    EXPECT_FALSE(f.Jobs.FindTour(S.X, S.Y, E.X, E.Y, f.Jobs.Stats));
    EXPECT_EQ(f.Jobs.Stats.SameColor, before.SameColor + 1);
    EXPECT_EQ(f.Jobs.Stats.Tried, before.Tried);
    EXPECT_EQ(f.Jobs.Stats.Solved, before.Solved);
    EXPECT_EQ(f.Jobs.Stats.Unsolved, before.Unsolved);
    // The one caption and the one log line both come from the solved tour above.
    EXPECT_EQ(f.Host.Captions.size(), 1U);
    EXPECT_EQ(f.Host.Memo.size(), 1U);
    EXPECT_EQ(f.Jobs.ConstraintTable, table);
    EXPECT_EQ(ShownBoard(f.Board), shown);
}

// Covers both colours, with even sums (A1 and H8) and odd ones (H1 and A8), and a pair whose start
// is also its end.
INSTANTIATE_TEST_SUITE_P(FindTour, SameColorTest,
                         testing::Values(TSameColorCase{"A1toH8", {0, 0}, {7, 7}},
                                         TSameColorCase{"C3toC3", {2, 2}, {2, 2}},
                                         TSameColorCase{"B1toA2", {1, 0}, {0, 1}},
                                         TSameColorCase{"H1toA8", {7, 0}, {0, 7}}),
                         [](const testing::TestParamInfo<TSameColorCase>& info) { return info.param.Name; });

TEST(FindTour, ClearsAStopRequestLeftFromBefore)
{
    TJobsFixture f(100);
    // FindTour must drop an old request before its first rung, or the new search would end before
    // it began.
    f.Board.Tag = StopEverything;
    EXPECT_TRUE(Search(f, {0, 0}, {7, 6}));
    EXPECT_EQ(f.Board.Tag, StopNone);
}

// With the slider one step below its maximum every step pauses and pumps, and the
// plain attempt from A1 to H7 never steps back: a stop in pump k comes after k - 1 tries.
TEST(FindTour, StopCurrentFailsTheRemainingAttemptsAtOnce)
{
    TJobsFixture f(100);
    // The delay is 1000 less the slider position, so 999 gives a delay of 1.
    f.Host.Position = 999;
    f.Host.OnPump = [&](int APump) {
        if (APump == 30)
            f.Board.Tag = StopThisTour;
    };
    EXPECT_FALSE(Search(f, {0, 0}, {7, 6}));
    EXPECT_EQ(f.Host.Captions.size(), 8U) << "the ladder runs to its end";
    EXPECT_EQ(f.Host.Pumps, 30 + 7) << "each later attempt places move 1 and stops at once";
    // The count belongs to the last attempt, which was stopped before its first try; the 29 tries
    // of the first attempt no longer show here.
    EXPECT_EQ(f.Board.Tries, 0);
    EXPECT_EQ(f.Host.Memo, Lines{"#1: From A1 to H7 Unsolved"});
    EXPECT_EQ(f.Jobs.Stats.Unsolved, 1);
    TShownBoard shown{};
    shown[7][6] = 64;  // move 1 of the last attempt, on the user's end square
    EXPECT_EQ(ShownBoard(f.Board), shown);
}

// The single-tour command says that the user stopped it; the driver alone, as a
// batch runs it, keeps "Unsolved" (above).
TEST(FindSingleTour, AStopIsLoggedAsStopped)
{
    for (const int request : {StopThisTour, StopEverything}) {
        // A new fixture for each kind of request, so tour numbers start from #1 again.
        TJobsFixture f(100);
        f.Host.Position = 999;
        f.Host.OnPump = [&](int APump) {
            if (APump == 30)
                f.Board.Tag = request;
        };
        EXPECT_FALSE(f.Jobs.FindSingleTour(0, 0, 7, 6));
        EXPECT_EQ(f.Host.Memo, Lines{"#1: From A1 to H7 Stopped"}) << "request " << request;
        // The stop came in pump 30, after 29 tries, and the attempts that followed added none.
        EXPECT_EQ(f.Jobs.Records.back().TotalTries, 29);
        EXPECT_EQ(StoppedMessage({0, 0}, {7, 6}, 29), "Search from A1 to H7 stopped after 29 move attempts");

        // The next single tour, not stopped, fails as before, and a batch's stop
        // is no single tour's.
        f.Host.OnPump = nullptr;
        f.Host.Position = 1000;
        EXPECT_FALSE(f.Jobs.FindSingleTour(1, 0, 2, 6));
        EXPECT_EQ(f.Host.Memo, Lines{"#2: From B1 to C7 Unsolved"});
        // Only FindSingleTour can be called without this step; a direct call to FindTour needs the
        // pair in the table first.
        f.Jobs.WritePair(1, 0, 2, 6);
        f.Host.OnPump = [&](int) { f.Board.Tag = StopThisTour; };
        EXPECT_FALSE(f.Jobs.FindTour(1, 0, 2, 6, f.Jobs.Stats));
        EXPECT_EQ(f.Host.Memo.back(), "#3: From B1 to C7 Unsolved");
    }
}

TEST(FindTour, StopAllLeavesTheBoardOfTheStoppedAttempt)
{
    TJobsFixture f(100);
    f.Host.Position = 999;
    f.Host.OnPump = [&](int APump) {
        if (APump == 30)
            f.Board.Tag = StopEverything;
    };
    EXPECT_FALSE(Search(f, {0, 0}, {7, 6}));
    EXPECT_EQ(f.Host.Captions.size(), 8U) << "captions included, the ladder runs to its end";
    EXPECT_EQ(f.Host.Pumps, 30) << "no later attempt touches the board";
    // Unlike StopThisTour, StopEverything keeps later attempts from resetting the board, so the
    // count of the stopped attempt survives.
    EXPECT_EQ(f.Board.Tries, 29);
    EXPECT_EQ(f.Host.Memo, Lines{"#1: From A1 to H7 Unsolved"});
    // The request outlives FindTour, so a caller can still see that everything is to stop.
    EXPECT_EQ(f.Board.Tag, StopEverything);
    TShownBoard shown{};
    // The stopped attempt was the plain one, so A1 shows 1. The moves made after it are expected
    // to be off the board again.
    shown[0][0] = 1;
    EXPECT_EQ(ShownBoard(f.Board), shown);
}

TEST(FindTour, RunsTheLadderOnceWhileTheBudgetStands)
{
    TJobsFixture f(100);
    EXPECT_FALSE(Search(f, {1, 0}, {2, 6}));  // B1 to C7 needs more than 100 tries
    EXPECT_EQ(f.Host.Captions.size(), 8U);
}

TEST(FindTour, RunsTheLadderAgainWhenTheBudgetWasRaised)
{
    TJobsFixture f(100);
    f.Host.OnPump = [&](int) {
        // The newest caption tells which rung is running. Setting the budget again on later pumps
        // of the same rung changes nothing.
        if (f.Host.Captions.back().ends_with("(rotated 270 & reversed)"))
            f.Board.MaxMoves = 1000;
    };
    EXPECT_TRUE(Search(f, {1, 0}, {2, 6}));
    // Only the beginning of the line is compared; the number of tries is left open here.
    EXPECT_EQ(f.Host.Memo.front().rfind("#1: From B1 to C7 Solved in ", 0), 0U) << f.Host.Memo.front();
    EXPECT_EQ(ValidateTour(ShownBoard(f.Board), 1, 0, 2, 6), "");
}

// C2 to B8 fails on every rung at budget 100; at 1000 the plain attempt finds it
// (146 tries) but the last rung still fails. Raised as the last rung starts, the
// budget comes too late for the first ladder: only a second one finds the tour.
TEST(FindTour, OnlyASecondLadderFindsTheTourWhenTheBudgetRoseInTheLastRung)
{
    TJobsFixture f(100);
    f.Host.OnPump = [&](int) {
        if (f.Host.Captions.back().ends_with("(rotated 270 & reversed)"))
            f.Board.MaxMoves = 1000;
    };
    EXPECT_TRUE(Search(f, {2, 1}, {1, 7}));
    EXPECT_EQ(f.Host.Memo, Lines{"#1: From C2 to B8 Solved in 146 move attempts"});
    EXPECT_EQ(f.Host.Captions.size(), 8U) << "the second ladder's plain attempt has no caption of its own";
    ASSERT_EQ(f.Jobs.Records.size(), 1U);
    // The leading colons reach the global TAttempt, which the struct of the same name in this file
    // hides.
    EXPECT_EQ(f.Jobs.Records[0].Attempt, ::TAttempt::Plain);
    EXPECT_EQ(f.Jobs.Records[0].Tries, 146);
    // Seven rungs at a budget of 100 and the last at 1000 make 1700; the 146 tries of the second
    // ladder come on top.
    EXPECT_GT(f.Jobs.Records[0].TotalTries, 7 * 100 + 1000) << "the whole first ladder ran before";
    EXPECT_EQ(ValidateTour(ShownBoard(f.Board), 2, 1, 1, 7), "");
}

TEST(FindSingleTour, ClearsTheLogAndCountsOnFromTheLastTour)
{
    TJobsFixture f(100);
    // Stands for text already in the log, which the first single tour must clear away.
    f.Host.Memo = {"introduction"};
    EXPECT_TRUE(f.Jobs.FindSingleTour(0, 0, 7, 6));
    EXPECT_EQ(f.Host.Memo, Lines{"#1: From A1 to H7 Solved in 63 move attempts"});
    EXPECT_TRUE(f.Jobs.FindSingleTour(0, 0, 1, 0));
    EXPECT_EQ(f.Host.Memo, Lines{"#2: From A1 to B1 Solved in 74 move attempts"});
    EXPECT_FALSE(f.Jobs.FindSingleTour(0, 0, 7, 7));
    EXPECT_TRUE(f.Host.Memo.empty()) << "a same-colour pair leaves the cleared log empty";

    // The batch starts its count afresh: 16 start squares with 32 end squares of the other colour
    // each make 512 tours, so the next single tour is #513.
    f.Jobs.FindAllInQuadrant(1);
    EXPECT_TRUE(f.Jobs.FindSingleTour(0, 0, 7, 6));
    EXPECT_EQ(f.Host.Memo, Lines{"#513: From A1 to H7 Solved in 63 move attempts"});
}

TEST(RunAttempt, StopAllLeavesEverythingAsItWas)
{
    TJobsFixture f(100);
    ASSERT_TRUE(Search(f, {0, 0}, {7, 6}));
    const auto shown = ShownBoard(f.Board);
    f.Host.Moveslbl = "kept";
    // Set just before a direct call to RunAttempt, since going through FindTour would clear the
    // request.
    f.Board.Tag = StopEverything;
    EXPECT_FALSE(f.Jobs.RunAttempt(0, false));
    EXPECT_EQ(ShownBoard(f.Board), shown);
    EXPECT_EQ(f.Board.Tries, 63);
    EXPECT_EQ(f.Host.Moveslbl, "kept");
}

TEST(RunAttempt, TurnedAndReversedAttemptShowsMoveOneFromTheUsersSide)
{
    TJobsFixture f(100);
    // RunAttempt takes the table as it stands, so the pair is written already turned and reversed
    // as the search is to see it.
    f.Jobs.WritePair(7, 7, 0, 1);
    f.Host.OnPump = [&](int) { f.Board.Tag = StopThisTour; };  // stop before the first try
    EXPECT_FALSE(f.Jobs.RunAttempt(2, true));
    EXPECT_EQ(f.Board.Squares[7][7], 1) << "move 1 on the search's H8";
    TShownBoard shown{};
    // Turning H8 back by 180 degrees gives (7 - 7, 7 - 7), which is A1, and reversing shows move 1
    // as 65 - 1 = 64.
    shown[0][0] = 64;
    EXPECT_EQ(ShownBoard(f.Board), shown);
    EXPECT_EQ(f.Host.Moveslbl, "");
}

TEST(ResetBoard, TakesTheDelayFromTheSlider)
{
    TJobsFixture f;
    f.Host.Position = 1000;
    f.Jobs.ResetBoard(0, false);
    // The slider runs against the delay: the top position, 1000, means no pause and position 0 the
    // longest, 1000.
    EXPECT_EQ(f.Board.Delay, 0);
    f.Host.Position = 0;
    f.Jobs.ResetBoard(3, true);
    EXPECT_EQ(f.Board.Delay, 1000);
    EXPECT_EQ(f.Board.Rotation, 3);
    EXPECT_TRUE(f.Board.Reversed);
    EXPECT_EQ(f.Board.HighestMove, 1);
    // Both entries exist after a reset, but with move number 0 they bind no square until a pair is
    // written.
    EXPECT_EQ(f.Board.ConstraintCount, 2);
    EXPECT_EQ(f.Board.Constraints[1].Move, 0) << "a new table pins nothing";
    EXPECT_TRUE(f.Board.IsLegalMove(3, 3));
}

}  // namespace
