#pragma once

#include "records.h"
#include "verdicts.h"

#include <string>
#include <vector>

// What a batch command runs and how it sums up, the same for the window and
// the batch tool.

// One start and end square, 0-based.
struct TPair {
    TPoint Start;
    TPoint End;
    friend constexpr bool operator==(const TPair&, const TPair&) = default;
};

// Base square of quadrant 1..4 of an even ASize x ASize board: the top-left
// quarter as shown, then top-right, bottom-left, bottom-right; on 8 x 8
// (0, 0), (4, 0), (0, 4), (4, 4).
TPoint QuadrantBase(int AQuadrant, int ASize = DefaultBoardSize);
// The same on a board of AColumns x ARows: a quarter is half the columns by
// half the rows.
TPoint QuadrantBase(int AQuadrant, int AColumns, int ARows);
// An even number of columns and of rows: the board has four quadrants; any
// other board runs whole.
bool HasQuadrants(int AColumns, int ARows);
// The pairs of a quadrant batch in the order it runs them: the start squares of
// the quarter row by row, each against every end square of the board, A1, B1,
// ... row by row. Empty for an odd ASize or a quadrant outside 1..4.
std::vector<TPair> QuadrantPairs(int ASize, int AQuadrant);
// The same on AColumns x ARows; empty unless HasQuadrants.
std::vector<TPair> QuadrantPairs(int AColumns, int ARows, int AQuadrant);
// Every start square against every end square: on an even board the start
// squares of quadrants 1, 2, 3 and 4, each quadrant's pairs as its batch runs
// them; on an odd board the start squares row by row.
std::vector<TPair> BoardPairs(int ASize);
std::vector<TPair> BoardPairs(int AColumns, int ARows);
// The batches of a whole board: quadrants 1 to 4 of an even board, one after
// another; an odd board in one batch (BoardPairs).
std::vector<std::vector<TPair>> BoardBatches(int ASize);
std::vector<std::vector<TPair>> BoardBatches(int AColumns, int ARows);

// The batches of one command, run one after another, each numbering its tours
// from 1.
struct TBatchPlan {
    std::vector<std::vector<TPair>> Batches;
    bool BatchSummaries = true;  // each batch ends in its own summary (quadrants)
    bool BoardSummary = false;   // the whole board's summary ends the plan
};
// One batch of APairs, ending in its summary.
TBatchPlan BatchPlan(std::vector<TPair> APairs);
// Quadrant 1..4 of an even board.
TBatchPlan QuadrantPlan(int ASize, int AQuadrant);
TBatchPlan QuadrantPlan(int AColumns, int ARows, int AQuadrant);
// The whole board as BoardBatches cuts it: an even board's quadrants each end
// in their summary, and the board's follows.
TBatchPlan BoardPlan(int ASize);
TBatchPlan BoardPlan(int AColumns, int ARows);

// The record of a pair that ColoursAllowTour turns away; a proving run gives it
// the colour verdict.
TPairRecord SameColourRecord(TPair APair, bool AProving);

// The rung the ladder runs last, when every one before it failed: from the end
// square on the board turned by 270 degrees.
inline constexpr TAttempt LastRung = TAttempt::Rotated270Reversed;
// The quarter turns and the numbering of a rung.
constexpr int AttemptRotation(TAttempt AAttempt) { return static_cast<int>(AAttempt) / 2; }
constexpr bool AttemptReversed(TAttempt AAttempt) { return static_cast<int>(AAttempt) % 2 != 0; }
// The squares of move 1 (Start) and of the last move (End) of attempt AAttempt
// of pair APair on an ASize board, in the turned board's orientation.
TPair AttemptEnds(TAttempt AAttempt, TPair APair, int ASize);
// The same on AColumns x ARows: an odd number of turns names the squares of the
// transposed board.
TPair AttemptEnds(TAttempt AAttempt, TPair APair, int AColumns, int ARows);

// The pairs a closed tour from AStart (0-based) may be found as on the ASize x
// ASize board: (AStart, N) for each knight's neighbour N of AStart on the
// board, in the order of KnightMoves. None on an odd board, whose tours have an
// odd number of squares: their ends share a colour, never a knight's move apart.
std::vector<TPair> ClosedPairs(int ASize, TPoint AStart);
// The same on a board of AColumns x ARows; none when it has an odd number of squares.
std::vector<TPair> ClosedPairs(int AColumns, int ARows, TPoint AStart);

// "Tried %d, Solved %d, Not solved %d": the last line of a batch.
std::string BatchSummary(const TStatsrec& AStats);
// "Board: Tried %d, Solved %d, Not solved %d": the last line of a whole board.
std::string BoardSummary(const TStatsrec& AStats);

// The summary after a batch or a whole board: its lines, and the text of the
// box that shows them.
struct TSummary {
    std::vector<std::string> Lines;
    std::string Box;
    // The log's last lines: a blank line, the dashes, then Lines.
    std::vector<std::string> Block() const;
};
// A batch's: "Tried %d, Solved %d, Not solved %d", and in a proving run the
// verdicts' line.
TSummary BatchSummaryOf(const TRunCounts& ACounts, bool AProving);
// A whole board's: "Board: Tried ...", and in a proving run the board's
// verdicts and the answer to the program's question.
TSummary BoardSummaryOf(const TRunCounts& ACounts, bool AProving);
