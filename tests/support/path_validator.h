#pragma once

#include "knight.h"

#include <span>
#include <string>
#include <string_view>

// Checks, without the engine's help, that APath is an open knight's tour of the
// N x N board: N*N squares, each on the board and each once, every step a knight's
// move, the first on AStart and the last on AEnd. Returns an empty string for a
// valid tour, otherwise what is wrong.
std::string ValidatePath(int N, std::span<const TPoint> APath, TPoint AStart, TPoint AEnd);

// The square a name such as "A1" or "P16" stands for (as CellName writes it);
// the name must be well formed.
TPoint LabelledSquare(std::string_view AName);
