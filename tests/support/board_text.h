#pragma once

#include "board.h"

#include <array>
#include <string>
#include <string_view>

// Boards drawn as text: N rows, row "1" first, N whitespace-separated fields per
// row, each a move number or "." for an empty square. A shown board holds the
// largest board; only its first N columns and rows are in use, the rest stay 0.
using TShownBoard = std::array<std::array<int, MaxBoardSize>, MaxBoardSize>;  // [col][row]

// The tour the search finds from A1 to H7 without a single step back.
inline constexpr const char* WorkedTourA1H7 =
    " 1 26  3 52 29 24 43 60\n"
    " 4 35 28 25 42 61 30 23\n"
    "27  2 51 48 53 32 59 44\n"
    "36  5 34 41 62 49 22 31\n"
    "15 40 47 50 33 54 45 58\n"
    " 6 37 16 55 46 63 10 21\n"
    "17 14 39  8 19 12 57 64\n"
    "38  7 18 13 56  9 20 11\n";

// Puts the path drawn in AText on ABoard (moves 1..k, rotation 0, normal
// numbering), as MakeMove would have placed it. The drawing has ABoard's size.
void LoadPath(TBoard& ABoard, std::string_view AText);

// The numbers a person sees on ABoard (its shown shape), 0 where a cell shows none.
TShownBoard ShownBoard(const TBoard& ABoard);

// AText parsed as a drawn board of N x N fields, N from 5 to 16 (8 unless told).
TShownBoard ParseShownBoard(std::string_view AText, int ASize = DefaultBoardSize);
