#pragma once

#include "batch_plan.h"
#include "knight.h"

#include <vector>

// The pairs a closed tour from AStart (0-based) may be found as on the ASize x
// ASize board: (AStart, N) for each knight's neighbour N of AStart on the
// board, in the order of KnightMoves. None on an odd board, whose tours have an
// odd number of squares: their ends share a colour, never a knight's move apart.
std::vector<TPair> ClosedPairs(int ASize, TPoint AStart);
// The same on a board of AColumns x ARows; none when it has an odd number of squares.
std::vector<TPair> ClosedPairs(int AColumns, int ARows, TPoint AStart);

// A closed tour of the ASize x ASize board from AStart (0-based): the pairs
// of ClosedPairs, each judged by the ladder at ABudget move attempts as a single
// pair is (TTourJobs::FindTour); the first tour found ends a knight's move from
// its start. Empty when no pair is solved, and on an odd board, which has none.
std::vector<TPoint> FindClosedTour(int ASize, TPoint AStart, int ABudget);
// The same on a board of AColumns x ARows.
std::vector<TPoint> FindClosedTour(int AColumns, int ARows, TPoint AStart, int ABudget);
