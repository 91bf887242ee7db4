/*
 * Works out which start and end squares a batch command runs, in what order, and the text that
 * sums up the run. The square-board overloads pass their size twice to the forms with columns and
 * rows, where the work is done. QuadrantPairs is the base for even boards: BoardPairs joins its
 * four lists into one, BoardBatches keeps them apart, and the plans add the summary switches.
 * Pairs that the colour rule excludes, or whose start and end are the same square, stay in these
 * lists.
 */
#include "batch_plan.h"

#include "format.h"

#include <utility>

TPoint QuadrantBase(int AQuadrant, int ASize)
{
    return QuadrantBase(AQuadrant, ASize, ASize);
}

TPoint QuadrantBase(int AQuadrant, int AColumns, int ARows)
{
    const int index = AQuadrant - 1;
    // Quadrant 3 on 8 x 6 has index 2: the column is (2 % 2) * 4 = 0 and the row (2 / 2) * 3 = 3,
    // so the base is (0, 3).
    return {(index % 2) * (AColumns / 2), (index / 2) * (ARows / 2)};
}

bool HasQuadrants(int AColumns, int ARows)
{
    return AColumns % 2 == 0 && ARows % 2 == 0;
}

std::vector<TPair> QuadrantPairs(int ASize, int AQuadrant)
{
    return QuadrantPairs(ASize, ASize, AQuadrant);
}

std::vector<TPair> QuadrantPairs(int AColumns, int ARows, int AQuadrant)
{
    std::vector<TPair> pairs;
    if (!HasQuadrants(AColumns, ARows) || AQuadrant < 1 || AQuadrant > 4)
        return pairs;
    const int halfColumns = AColumns / 2;
    const int quarter = halfColumns * (ARows / 2);
    const int squares = AColumns * ARows;
    const TPoint base = QuadrantBase(AQuadrant, AColumns, ARows);
    pairs.reserve(static_cast<std::size_t>(quarter * squares));
    // The index i walks the quarter and j the whole board, both row by row. In quadrant 2 of 8 x
    // 8, i = 5 gives the start (4 + 1, 0 + 1), and the list holds 16 * 64 = 1024 pairs.
    for (int i = 0; i < quarter; ++i)
        for (int j = 0; j < squares; ++j)
            pairs.push_back({{base.X + i % halfColumns, base.Y + i / halfColumns}, {j % AColumns, j / AColumns}});
    return pairs;
}

std::vector<TPair> BoardPairs(int ASize)
{
    return BoardPairs(ASize, ASize);
}

std::vector<TPair> BoardPairs(int AColumns, int ARows)
{
    std::vector<TPair> pairs;
    if (HasQuadrants(AColumns, ARows)) {
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            const std::vector<TPair> quarter = QuadrantPairs(AColumns, ARows, quadrant);
            pairs.insert(pairs.end(), quarter.begin(), quarter.end());
        }
        return pairs;
    }
    const int squares = AColumns * ARows;
    pairs.reserve(static_cast<std::size_t>(squares * squares));
    for (int i = 0; i < squares; ++i)
        for (int j = 0; j < squares; ++j)
            pairs.push_back({{i % AColumns, i / AColumns}, {j % AColumns, j / AColumns}});
    return pairs;
}

std::vector<std::vector<TPair>> BoardBatches(int ASize)
{
    return BoardBatches(ASize, ASize);
}

std::vector<std::vector<TPair>> BoardBatches(int AColumns, int ARows)
{
    if (!HasQuadrants(AColumns, ARows))
        return {BoardPairs(AColumns, ARows)};
    std::vector<std::vector<TPair>> batches;
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        batches.push_back(QuadrantPairs(AColumns, ARows, quadrant));
    return batches;
}

TBatchPlan BatchPlan(std::vector<TPair> APairs)
{
    TBatchPlan plan;
    plan.Batches.push_back(std::move(APairs));
    return plan;
}

TBatchPlan QuadrantPlan(int ASize, int AQuadrant)
{
    return QuadrantPlan(ASize, ASize, AQuadrant);
}

TBatchPlan QuadrantPlan(int AColumns, int ARows, int AQuadrant)
{
    // A quadrant outside 1..4 or an odd side still gives a plan, with one empty batch in it.
    return BatchPlan(QuadrantPairs(AColumns, ARows, AQuadrant));
}

TBatchPlan BoardPlan(int ASize)
{
    return BoardPlan(ASize, ASize);
}

TBatchPlan BoardPlan(int AColumns, int ARows)
{
    // On an odd board HasQuadrants is false, which switches off the summary of the single batch:
    // it would cover the same pairs as the board's.
    return {BoardBatches(AColumns, ARows), HasQuadrants(AColumns, ARows), true};
}

TPairRecord SameColourRecord(TPair APair, bool AProving)
{
    TPairRecord record;
    record.Start = APair.Start;
    record.End = APair.End;
    record.Outcome = TOutcome::SameColour;
    if (AProving)
        record.Verdict = TPairVerdict::Colour;
    return record;
}

TPair AttemptEnds(TAttempt AAttempt, TPair APair, int ASize)
{
    return AttemptEnds(AAttempt, APair, ASize, ASize);
}

TPair AttemptEnds(TAttempt AAttempt, TPair APair, int AColumns, int ARows)
{
    // An attempt of value 7 means 3 turns, reversed. On 8 x 6 the start (0, 0) then becomes (0, 7)
    // on the turned 6 x 8 board and is returned as End.
    const int turns = AttemptRotation(AAttempt);
    const TPoint s = RotatePoint(turns, AColumns, ARows, APair.Start.X, APair.Start.Y);
    const TPoint e = RotatePoint(turns, AColumns, ARows, APair.End.X, APair.End.Y);
    if (AttemptReversed(AAttempt))
        return {e, s};
    return {s, e};
}

std::vector<TPair> ClosedPairs(int ASize, TPoint AStart)
{
    return ClosedPairs(ASize, ASize, AStart);
}

std::vector<TPair> ClosedPairs(int AColumns, int ARows, TPoint AStart)
{
    std::vector<TPair> pairs;
    if (AColumns * ARows % 2 != 0)
        return pairs;
    // Near an edge fewer offsets stay on the board: from (0, 0) on 8 x 8 the ends are (1, 2), then
    // (2, 1).
    for (const TPoint& move : KnightMoves) {
        const TPoint end{AStart.X + move.X, AStart.Y + move.Y};
        if (end.X >= 0 && end.X < AColumns && end.Y >= 0 && end.Y < ARows)
            pairs.push_back({AStart, end});
    }
    return pairs;
}

std::string BatchSummary(const TStatsrec& AStats)
{
    return Format("Tried %d, Solved %d, Not solved %d", AStats.Tried, AStats.Solved, AStats.Unsolved);
}

std::string BoardSummary(const TStatsrec& AStats)
{
    return "Board: " + BatchSummary(AStats);
}

std::vector<std::string> TSummary::Block() const
{
    std::vector<std::string> block{"", "-----------------------------"};
    block.insert(block.end(), Lines.begin(), Lines.end());
    return block;
}

TSummary BatchSummaryOf(const TRunCounts& ACounts, bool AProving)
{
    TSummary summary;
    summary.Lines.push_back(BatchSummary(ACounts.Stats));
    // The box's first line ends in a blank that the entry in Lines does not have; "\r" separates
    // the lines of the box.
    summary.Box = summary.Lines.front() + " ";
    if (AProving) {
        summary.Lines.push_back(VerdictSummary("", ACounts));
        summary.Box += "\r" + summary.Lines.back();
    }
    return summary;
}

TSummary BoardSummaryOf(const TRunCounts& ACounts, bool AProving)
{
    TSummary summary;
    summary.Lines.push_back(BoardSummary(ACounts.Stats));
    if (AProving) {
        summary.Lines.push_back(VerdictSummary("Board: ", ACounts));
        summary.Lines.push_back(BoardAnswer(ACounts));
    }
    // Box starts empty, so the first line gets no "\r" in front and each later one does.
    for (const std::string& line : summary.Lines)
        summary.Box += (summary.Box.empty() ? "" : "\r") + line;
    return summary;
}
