#pragma once

#include "knight.h"

// The pair of squares a new board offers: move 1 on A1, and an end square that
// the ladder solves from A1 at the budget a tour of the board needs.
inline constexpr TPoint OfferedStart{0, 0};

// On a square from 5 x 5 up, what quorvane-batch --pair solves at budget 100 on
// 5 x 5 to 10 x 10, and, as no budget of 100 reaches a tour of 11 x 11 and up,
// at budget 1000 on the larger boards: the last column's last row but one on an
// even board, the opposite corner on an odd one, except where that pair is not
// solved (E5, G7, M13). On any other board, the first end square from the far
// corner back, row by row, that the ladder solves at the same budgets (at most
// a millisecond of search); where none is solved, and on a board without a
// tour, that corner's own.
TPoint OfferedEnd(int AColumns, int ARows);
