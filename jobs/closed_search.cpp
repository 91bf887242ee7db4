#include "closed_search.h"

#include "board.h"
#include "tour_jobs.h"

std::vector<TPair> ClosedPairs(int ASize, TPoint AStart)
{
    return ClosedPairs(ASize, ASize, AStart);
}

std::vector<TPair> ClosedPairs(int AColumns, int ARows, TPoint AStart)
{
    std::vector<TPair> pairs;
    if (AColumns * ARows % 2 != 0)
        return pairs;
    for (const TPoint& move : KnightMoves) {
        const TPoint end{AStart.X + move.X, AStart.Y + move.Y};
        if (end.X >= 0 && end.X < AColumns && end.Y >= 0 && end.Y < ARows)
            pairs.push_back({AStart, end});
    }
    return pairs;
}

std::vector<TPoint> FindClosedTour(int ASize, TPoint AStart, int ABudget)
{
    return FindClosedTour(ASize, ASize, AStart, ABudget);
}

std::vector<TPoint> FindClosedTour(int AColumns, int ARows, TPoint AStart, int ABudget)
{
    TTourHost host;
    TBoard board(AColumns, ARows);
    board.MaxMoves = ABudget;
    TTourJobs jobs(board, host);
    for (const TPair& pair : ClosedPairs(AColumns, ARows, AStart)) {
        jobs.WritePair(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y);
        if (jobs.FindTour(pair.Start.X, pair.Start.Y, pair.End.X, pair.End.Y, jobs.Stats))
            return jobs.Records.back().Tour;
    }
    return {};
}
