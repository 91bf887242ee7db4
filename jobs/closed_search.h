#pragma once

#include "knight.h"

#include <vector>

// A closed tour of the ASize x ASize board from AStart (0-based), as
// TTourJobs::FindClosedTour finds it at ABudget move attempts on a board of its
// own. Empty when no pair is solved, and on an odd board, which has none.
std::vector<TPoint> FindClosedTour(int ASize, TPoint AStart, int ABudget);
// The same on a board of AColumns x ARows.
std::vector<TPoint> FindClosedTour(int AColumns, int ARows, TPoint AStart, int ABudget);
