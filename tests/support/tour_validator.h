#pragma once

#include "board_text.h"

#include <string>

// Checks, without the engine's help, that the first ASize columns and rows of
// AShown hold an open knight's tour as a person sees it: numbers 1..N*N each
// once, each step a knight's move, 1 on the start square and N*N on the end
// square (0-based columns and rows), nothing outside the N x N board. Returns an
// empty string for a valid tour, otherwise what is wrong.
std::string ValidateTour(const TShownBoard& AShown, int ASize, TPoint AStart, TPoint AEnd);
// The same on a board of AColumns x ARows as shown.
std::string ValidateTour(const TShownBoard& AShown, int AColumns, int ARows, TPoint AStart, TPoint AEnd);
// The same on the 8 x 8 board.
std::string ValidateTour(const TShownBoard& AShown, int AStartCol, int AStartRow, int AEndCol, int AEndRow);
