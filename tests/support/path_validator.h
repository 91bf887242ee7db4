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

// Square names of any size up to 16 x 16: a letter for the column from A, the
// row number from 1 ("A1" is (0, 0), "P16" is (15, 15)).
std::string SquareLabel(TPoint ASquare);
// The square a name of SquareLabel's form stands for; the name must be well formed.
TPoint LabelledSquare(std::string_view AName);
