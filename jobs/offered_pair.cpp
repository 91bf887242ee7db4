#include "offered_pair.h"

#include "batch_plan.h"
#include "tour_jobs.h"
#include "tour_messages.h"

namespace {

// The end square across the board from A1 that the colour rule lets A1 pair
// with: the last column's last row but one on a board of even columns and
// rows, the opposite corner on any other.
TPoint FarEnd(int AColumns, int ARows)
{
    return HasQuadrants(AColumns, ARows) ? TPoint{AColumns - 1, ARows - 2} : TPoint{AColumns - 1, ARows - 1};
}

}  // namespace

TPoint OfferedEnd(int AColumns, int ARows)
{
    if (AColumns == ARows && AColumns >= MinBoardSize) {
        static constexpr TPoint Ends[MaxBoardSize - MinBoardSize + 1] = {
            {2, 4}, {5, 4}, {6, 4}, {7, 6}, {8, 8}, {9, 8}, {10, 10}, {11, 10}, {12, 10}, {13, 12}, {14, 14}, {15, 14},
        };
        return Ends[AColumns - MinBoardSize];
    }
    const TPoint corner = FarEnd(AColumns, ARows);
    if (!HasOpenTour(AColumns, ARows))
        return corner;
    TBoard board(AColumns, ARows);
    board.MaxMoves = BudgetBelowTourMessage(100, AColumns, ARows).empty() ? 100 : 1000;
    TTourHost host;
    TTourJobs jobs(board, host);
    for (int row = ARows - 1; row >= 0; --row)
        for (int col = AColumns - 1; col >= 0; --col) {
            if (!ColoursAllowTour(AColumns, ARows, OfferedStart, {col, row}))
                continue;
            jobs.WritePair(OfferedStart.X, OfferedStart.Y, col, row);
            if (jobs.FindTour(OfferedStart.X, OfferedStart.Y, col, row, jobs.Stats))
                return {col, row};
        }
    return corner;
}
