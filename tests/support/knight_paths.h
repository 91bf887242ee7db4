#pragma once

#include "knight.h"

#include <cstdint>
#include <vector>

// Plain depth-first enumeration of the knight's paths of an AColumns x ARows
// board (at most 64 squares), without the engine's help and without pruning:
// the figures the frontier count is checked against on small boards.

// The paths from AStart that visit every square once, by end square (row *
// AColumns + column).
std::vector<std::uint64_t> EnumeratePathsFrom(int AColumns, int ARows, TPoint AStart);

// The closed tours, each once: the paths from A1 that end a knight's move from
// A1, each cycle walked both ways.
std::uint64_t EnumerateClosedTours(int AColumns, int ARows);
