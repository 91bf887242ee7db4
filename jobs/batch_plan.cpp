#include "batch_plan.h"

#include "format.h"

#include <utility>

TPoint QuadrantBase(int AQuadrant, int ASize)
{
    const int index = AQuadrant - 1;
    const int half = ASize / 2;
    return {(index % 2) * half, (index / 2) * half};
}

std::vector<TPair> QuadrantPairs(int ASize, int AQuadrant)
{
    std::vector<TPair> pairs;
    if (ASize % 2 != 0 || AQuadrant < 1 || AQuadrant > 4)
        return pairs;
    const int half = ASize / 2;
    const TPoint base = QuadrantBase(AQuadrant, ASize);
    pairs.reserve(static_cast<std::size_t>(half * half * ASize * ASize));
    for (int i = 0; i < half * half; ++i)
        for (int j = 0; j < ASize * ASize; ++j)
            pairs.push_back({{base.X + i % half, base.Y + i / half}, {j % ASize, j / ASize}});
    return pairs;
}

std::vector<TPair> BoardPairs(int ASize)
{
    std::vector<TPair> pairs;
    if (ASize % 2 == 0) {
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            const std::vector<TPair> quarter = QuadrantPairs(ASize, quadrant);
            pairs.insert(pairs.end(), quarter.begin(), quarter.end());
        }
        return pairs;
    }
    pairs.reserve(static_cast<std::size_t>(ASize * ASize * ASize * ASize));
    for (int i = 0; i < ASize * ASize; ++i)
        for (int j = 0; j < ASize * ASize; ++j)
            pairs.push_back({{i % ASize, i / ASize}, {j % ASize, j / ASize}});
    return pairs;
}

std::vector<std::vector<TPair>> BoardBatches(int ASize)
{
    if (ASize % 2 != 0)
        return {BoardPairs(ASize)};
    std::vector<std::vector<TPair>> batches;
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        batches.push_back(QuadrantPairs(ASize, quadrant));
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
    return BatchPlan(QuadrantPairs(ASize, AQuadrant));
}

TBatchPlan BoardPlan(int ASize)
{
    return {BoardBatches(ASize), ASize % 2 == 0, true};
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
    const int turns = AttemptRotation(AAttempt);
    const TPoint s = RotatePoint(turns, ASize, APair.Start.X, APair.Start.Y);
    const TPoint e = RotatePoint(turns, ASize, APair.End.X, APair.End.Y);
    if (AttemptReversed(AAttempt))
        return {e, s};
    return {s, e};
}

std::vector<TPair> ClosedPairs(int ASize, TPoint AStart)
{
    std::vector<TPair> pairs;
    if (ASize % 2 != 0)
        return pairs;
    for (const TPoint& move : KnightMoves) {
        const TPoint end{AStart.X + move.X, AStart.Y + move.Y};
        if (end.X >= 0 && end.X < ASize && end.Y >= 0 && end.Y < ASize)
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
    for (const std::string& line : summary.Lines)
        summary.Box += (summary.Box.empty() ? "" : "\r") + line;
    return summary;
}
