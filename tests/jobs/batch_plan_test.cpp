// The batch plan: which batches a command runs, the records of the pairs it
// turns away, the ladder's rungs and the summary block.
#include "batch_plan.h"
#include "tour_jobs.h"
#include "tour_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Quadrants are numbered from 1 and batches from 0, hence the shift by one in the index. The order
// counts too: batch 0 must be quadrant 1.
TEST(BatchPlan, AnEvenBoardRunsAsItsQuadrantsEachWithItsSummary)
{
    const TBatchPlan plan = BoardPlan(6);
    ASSERT_EQ(plan.Batches.size(), 4U);
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        EXPECT_EQ(plan.Batches[static_cast<std::size_t>(quadrant - 1)], QuadrantPairs(6, quadrant)) << quadrant;
    EXPECT_TRUE(plan.BatchSummaries);
    EXPECT_TRUE(plan.BoardSummary);
}

// With a single batch for the whole board, a batch summary would repeat the board's figures, and
// so only the board's summary is asked for.
TEST(BatchPlan, AnOddBoardRunsWholeWithTheBoardsSummaryAlone)
{
    const TBatchPlan plan = BoardPlan(5);
    ASSERT_EQ(plan.Batches.size(), 1U);
    EXPECT_EQ(plan.Batches[0], BoardPairs(5));
    EXPECT_FALSE(plan.BatchSummaries);
    EXPECT_TRUE(plan.BoardSummary);
}

// 1024 pairs are 16 start squares times 64 ends, so same-coloured ends are part of the batch and
// have to be turned away later. Quadrant 3 begins with the start (0, 4), and its ends begin at (0,
// 0).
TEST(BatchPlan, AQuadrantIsOneBatchWithItsSummary)
{
    const TBatchPlan plan = QuadrantPlan(8, 3);
    ASSERT_EQ(plan.Batches.size(), 1U);
    EXPECT_EQ(plan.Batches[0].size(), 1024U);
    EXPECT_EQ(plan.Batches[0].front(), (TPair{{0, 4}, {0, 0}}));
    EXPECT_TRUE(plan.BatchSummaries);
    EXPECT_FALSE(plan.BoardSummary);
}

// (0, 0) and (2, 2) have the even sums 0 and 4, so they share a colour. Without proving, the
// verdict stays empty, which differs from holding a verdict of Colour; the outcome is SameColour
// in the plain record.
TEST(BatchPlan, SameColourRecordsGetTheColourVerdictOnlyWhenProving)
{
    const TPair pair{{0, 0}, {2, 2}};
    const TPairRecord plain = SameColourRecord(pair, false);
    EXPECT_EQ(plain.Start, pair.Start);
    EXPECT_EQ(plain.End, pair.End);
    EXPECT_EQ(plain.Outcome, TOutcome::SameColour);
    EXPECT_FALSE(plain.Verdict);
    EXPECT_TRUE(plain.Tour.empty());
    EXPECT_EQ(SameColourRecord(pair, true).Verdict, TPairVerdict::Colour);
}

// A1 to H7 on 8 x 8, rung by rung: the squares of move 1 and of the last move
// on the turned board, as the captions name them.
TEST(BatchPlan, AttemptEndsTurnAndSwapThePair)
{
    struct TCase {
        TAttempt Attempt;
        const char* First;
        const char* Last;
    };
    const std::vector<TCase> cases{
        {TAttempt::Plain, "A1", "H7"},         {TAttempt::Reversed, "H7", "A1"},
        {TAttempt::Rotated90, "H1", "B8"},     {TAttempt::Rotated90Reversed, "B8", "H1"},
        {TAttempt::Rotated180, "H8", "A2"},    {TAttempt::Rotated180Reversed, "A2", "H8"},
        {TAttempt::Rotated270, "A8", "G1"},    {TAttempt::Rotated270Reversed, "G1", "A8"},
    };
    for (const TCase& c : cases) {
        // A quarter turn takes (x, y) to (7 - y, x): A1 (0, 0) goes to (7, 0), H1, and H7 (7, 6)
        // to (1, 7), B8. The reversed rung of each rotation then swaps the two ends.
        const TPair ends = AttemptEnds(c.Attempt, {{0, 0}, {7, 6}}, 8);
        EXPECT_EQ(CellName(ends.Start), c.First) << AttemptName(c.Attempt);
        EXPECT_EQ(CellName(ends.End), c.Last) << AttemptName(c.Attempt);
    }
    // The last rung is three quarter turns with the ends swapped, the final row of the table
    // above.
    EXPECT_EQ(AttemptRotation(LastRung), 3);
    EXPECT_TRUE(AttemptReversed(LastRung));
}

// Same-coloured pairs do not count as tried: Counts(500, 12, 512) gives Tried 512, though the
// batch has 1024 pairs.
TRunCounts Counts(int ASolved, int AUnsolved, int ASameColour)
{
    TRunCounts counts;
    counts.Stats.Tried = ASolved + AUnsolved;
    counts.Stats.Solved = ASolved;
    counts.Stats.Unsolved = AUnsolved;
    counts.Stats.SameColor = ASameColour;
    // The order is ladder, complete search, no tour, undecided, colour, as the verdict line prints
    // them. The unsolved pairs are all entered as proven to have no tour.
    counts.Verdicts = {ASolved, 0, AUnsolved, ASameColour, 0};
    return counts;
}

// The box text is not just the lines joined: a batch's first line is followed by a space there,
// and a carriage return separates the verdicts. Block puts an empty line and a rule before the
// same lines.
TEST(BatchSummary, ABatchEndsInItsLineAndTheBoxRepeatsIt)
{
    const TSummary plain = BatchSummaryOf(Counts(500, 12, 512), false);
    EXPECT_EQ(plain.Lines, std::vector<std::string>{"Tried 512, Solved 500, Not solved 12"});
    EXPECT_EQ(plain.Box, "Tried 512, Solved 500, Not solved 12 ");
    EXPECT_EQ(plain.Block(), (std::vector<std::string>{"", "-----------------------------",
                                                       "Tried 512, Solved 500, Not solved 12"}));

    const TSummary proving = BatchSummaryOf(Counts(500, 12, 512), true);
    const std::string verdicts =
        "Verdicts: 500 found by the ladder, 0 found by the complete search, 12 no tour, 0 undecided, 512 impossible "
        "by colour";
    EXPECT_EQ(proving.Lines, (std::vector<std::string>{"Tried 512, Solved 500, Not solved 12", verdicts}));
    EXPECT_EQ(proving.Box, "Tried 512, Solved 500, Not solved 12 \r" + verdicts);
}

// Unlike the batch's box, the board's box adds no trailing space to its first line. The counts
// cover 64 times 64 pairs: 2048 tried and 2048 of one colour.
TEST(BatchSummary, TheBoardsSummaryAddsTheVerdictsAndTheAnswer)
{
    const TSummary plain = BoardSummaryOf(Counts(2000, 48, 2048), false);
    EXPECT_EQ(plain.Lines, std::vector<std::string>{"Board: Tried 2048, Solved 2000, Not solved 48"});
    EXPECT_EQ(plain.Box, plain.Lines[0]);

    const TSummary proving = BoardSummaryOf(Counts(2000, 48, 2048), true);
    ASSERT_EQ(proving.Lines.size(), 3U);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(proving.Lines[1].rfind("Board: Verdicts: 2000 found by the ladder", 0), 0U) << proving.Lines[1];
    // The 48 are the pairs with a no-tour verdict; the 2048 same-coloured pairs are left out,
    // since the colour rule already excludes them.
    EXPECT_EQ(proving.Lines[2], "Answer: no, 48 pairs of squares that the colour rule allows have no tour");
    EXPECT_EQ(proving.Box, proving.Lines[0] + "\r" + proving.Lines[1] + "\r" + proving.Lines[2]);
    // Three lines plus the empty line and the rule.
    EXPECT_EQ(proving.Block().size(), 5U);
}

}  // namespace

namespace {

// Whether any pair of an ASize board is solved at ABudget.
bool AnyPairSolved(int ASize, int ABudget)
{
    TBoard board(ASize);
    board.MaxMoves = ABudget;
    TTourHost host;
    TTourJobs jobs(board, host);
    for (const TPair& pair : BoardPairs(ASize)) {
        // BoardPairs also lists pairs that no tour can join by colour; searching them could not
        // change the answer.
        if (!ColoursAllowTour(ASize, pair.Start, pair.End))
            continue;
        jobs.WritePair(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y);
        if (jobs.FindTour(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y, jobs.Stats))
            return true;
    }
    return false;
}

// The message says so exactly when the search can solve no pair: the last move
// of a tour may be one past the budget.
TEST(BudgetBelowTour, SaysSoExactlyWhenNoPairCanBeSolved)
{
    for (const int size : {5, 6}) {
        // Move 1 is placed without a try, so a tour takes one move fewer than there are squares:
        // 24 on 5 x 5. A budget of 23 still solves a pair and must give no message, while 22 must
        // give one and solve none.
        const int moves = size * size - 1;
        EXPECT_EQ(BudgetBelowTourMessage(moves - 1, size), "") << size;
        EXPECT_TRUE(AnyPairSolved(size, moves - 1)) << size;
        EXPECT_NE(BudgetBelowTourMessage(moves - 2, size), "") << size;
        EXPECT_FALSE(AnyPairSolved(size, moves - 2)) << size;
    }
    EXPECT_EQ(BudgetBelowTourMessage(100, 11), "budget 100 is below the 120 moves a tour of 11 x 11 needs; no pair can be solved");
    // A 10 x 10 tour needs 99 moves, so 100 is enough.
    EXPECT_EQ(BudgetBelowTourMessage(100, 10), "");
    // The largest 32-bit int: adding one to this budget for the comparison would overflow.
    EXPECT_EQ(BudgetBelowTourMessage(2147483647, 16), "");
}

}  // namespace
