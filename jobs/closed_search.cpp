/*
 * Runs one closed-tour search on a board and host made for this call alone and returns the last
 * record's tour, or nothing when the search reports failure.
 */
#include "closed_search.h"

#include "board.h"
#include "tour_jobs.h"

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
    if (!jobs.FindClosedTour(AStart.X, AStart.Y))
        return {};
    return jobs.Records.back().Tour;
}
