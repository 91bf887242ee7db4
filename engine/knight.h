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

// The sizes of square board the program offers; the window shows the default.
inline constexpr int MinBoardSize = 5;
inline constexpr int MaxBoardSize = 16;
inline constexpr int DefaultBoardSize = 8;
// The sides of the rectangles the engine handles: MinBoardSide to MaxBoardSide
// columns and as many rows, squares of 3 x 3 and 4 x 4 included (they have no tour).
inline constexpr int MinBoardSide = 3;
inline constexpr int MaxBoardSide = MaxBoardSize;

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

// The colour rule of an open tour on a board of AColumns x ARows squares: with
// an even number of squares the two ends differ in colour; with an odd number
// the tour has more squares of the corners' colour ((col + row) even), so both
// ends have it. Two different squares are needed either way.
constexpr bool ColoursAllowTour(int AColumns, int ARows, TPoint AStart, TPoint AEnd)
{
    const int startColour = (AStart.X + AStart.Y) % 2;
    const int endColour = (AEnd.X + AEnd.Y) % 2;
    if (AColumns * ARows % 2 == 0)
        return startColour != endColour;
    return startColour == 0 && endColour == 0 && AStart != AEnd;
}

// The same on an ASize x ASize board.
constexpr bool ColoursAllowTour(int ASize, TPoint AStart, TPoint AEnd)
{
    return ColoursAllowTour(ASize, ASize, AStart, AEnd);
}

// (X, Y) of a board of AColumns x ARows as shown, row 0 at the top, turned
// clockwise by K quarter turns (K >= 0, taken modulo 4); 0 <= X < AColumns,
// 0 <= Y < ARows. An odd K turns the board into ARows x AColumns: one turn takes
// the top left corner to the top right one of the turned board.
constexpr TPoint RotatePoint(int K, int AColumns, int ARows, int X, int Y)
{
    switch (K % 4) {
    case 1: return {ARows - 1 - Y, X};
    case 2: return {AColumns - 1 - X, ARows - 1 - Y};
    case 3: return {Y, AColumns - 1 - X};
    default: return {X, Y};
    }
}

// The same on an N x N board: one turn takes A1 to H1 and H1 to H8.
constexpr TPoint RotatePoint(int K, int N, int X, int Y)
{
    return RotatePoint(K, N, N, X, Y);
}
