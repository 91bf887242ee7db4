#pragma once

#include <array>
#include <string>
#include <string_view>

// A square or a path entry: X is the column, Y the row, both 0-based.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// The eight knight offsets in the order in which candidates are generated and
// neighbours are scanned. The set holds every offset together with its negation.
inline constexpr std::array<TPoint, 8> KnightMoves{{
    {-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, 2}, {1, -2}, {2, 1}, {2, -1},
}};

// The sizes of board the engine handles; the window shows the default.
inline constexpr int MinBoardSize = 5;
inline constexpr int MaxBoardSize = 16;
inline constexpr int DefaultBoardSize = 8;

// Columns are lettered, rows numbered from 1: "A1" .. "P16".
inline constexpr std::string_view ColLetters = "ABCDEFGHIJKLMNOP";

// "A1" for (0, 0), "H7" for (7, 6), "P16" for (15, 15); 0 <= ACol, ARow < 16.
inline std::string CellName(int ACol, int ARow)
{
    std::string name(1, ColLetters[ACol]);
    if (ARow >= 9)
        name += static_cast<char>('0' + (ARow + 1) / 10);
    name += static_cast<char>('0' + (ARow + 1) % 10);
    return name;
}

// The same for a square.
inline std::string CellName(TPoint ASquare)
{
    return CellName(ASquare.X, ASquare.Y);
}

// The colour rule of an open tour on an ASize x ASize board: on an even board
// the two ends differ in colour; on an odd board the tour has an odd number of
// squares, so both ends have the corners' colour ((col + row) even). Two
// different squares are needed either way.
constexpr bool ColoursAllowTour(int ASize, TPoint AStart, TPoint AEnd)
{
    const int startColour = (AStart.X + AStart.Y) % 2;
    const int endColour = (AEnd.X + AEnd.Y) % 2;
    if (ASize % 2 == 0)
        return startColour != endColour;
    return startColour == 0 && endColour == 0 && AStart != AEnd;
}

// (X, Y) turned clockwise by K quarter turns (K >= 0, taken modulo 4) on an N x N
// board as shown, row 0 at the top: one turn takes A1 to H1 and H1 to H8.
constexpr TPoint RotatePoint(int K, int N, int X, int Y)
{
    switch (K % 4) {
    case 1: return {N - 1 - Y, X};
    case 2: return {N - 1 - X, N - 1 - Y};
    case 3: return {Y, N - 1 - X};
    default: return {X, Y};
    }
}
