#pragma once

#include "knight.h"

#include <span>
#include <string>
#include <string_view>

// Checks, without the engine's help, that APath is an open knight's tour of the
// board of AColumns x ARows: every square once, each on the board, every step a
// knight's move, the first on AStart and the last on AEnd. Returns an empty
// string for a valid tour, otherwise what is wrong.
std::string ValidatePath(int AColumns, int ARows, std::span<const TPoint> APath, TPoint AStart, TPoint AEnd);
// The same on the N x N board.
std::string ValidatePath(int N, std::span<const TPoint> APath, TPoint AStart, TPoint AEnd);

// The square a name such as "A1" or "P16" stands for (as CellName writes it);
// the name must be well formed.
TPoint LabelledSquare(std::string_view AName);
