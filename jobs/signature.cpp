/*
 * Sums the tries of quadrant batches over three budgets, giving each its own host, board and jobs
 * so none starts from used objects.
 */
#include "signature.h"

#include "tour_jobs.h"

std::int64_t SignatureTries()
{
    std::int64_t total = 0;
    for (const int budget : {100, 1000, 5000})
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            TTourHost host;
            TBoard board;
            board.MaxMoves = budget;
            TTourJobs jobs(board, host);
            jobs.FindAllInQuadrant(quadrant);
            total += jobs.TotalTries;
        }
    return total;
}
