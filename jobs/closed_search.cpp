#include "closed_search.h"

#include "board.h"
#include "tour_jobs.h"

std::vector<TPoint> FindClosedTour(int ASize, TPoint AStart, int ABudget)
{
    if (ASize % 2 != 0)
        return {};
    TTourHost host;
    TBoard board(ASize);
    board.MaxMoves = ABudget;
    TTourJobs jobs(board, host);
    for (const TPoint& move : KnightMoves) {
        const TPoint end{AStart.X + move.X, AStart.Y + move.Y};
        if (end.X < 0 || end.X >= ASize || end.Y < 0 || end.Y >= ASize)
            continue;
        jobs.WritePair(AStart.X, AStart.Y, end.X, end.Y);
        if (jobs.FindTour(AStart.X, AStart.Y, end.X, end.Y, jobs.Stats))
            return jobs.Records.back().Tour;
    }
    return {};
}
