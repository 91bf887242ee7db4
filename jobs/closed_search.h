#pragma once

#include "knight.h"

#include <vector>

// A closed tour of the ASize x ASize board from AStart (0-based): the pairs
// (AStart, N) for each knight's neighbour N of AStart in the order of
// KnightMoves, each judged by the ladder at ABudget move attempts as a single
// pair is (TTourJobs::FindTour); the first tour found ends a knight's move from
// its start. Empty when no pair is solved, and on an odd board, which has none.
std::vector<TPoint> FindClosedTour(int ASize, TPoint AStart, int ABudget);
