#pragma once

#include "tour_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What keeps a list of squares from being a tour of its board: a square off
// the board, a square given twice, a grid's move on two squares, a step that
// is not a knight's move, squares missing (or a grid's move on none), or a
// start or end other than the record says.
enum class TFaultKind { OffBoard, Repeated, NumberTwice, NotKnightMove, Missing, WrongStart, WrongEnd };

// "off-board", "repeated", "number-twice", "not-knight-move", "missing",
// "wrong-start", "wrong-end".
std::string_view FaultKindName(TFaultKind AKind);

// The first fault in tour order. Move counts from 1.
struct TTourFault {
    TFaultKind Kind = TFaultKind::Missing;
    int Move = 0;      // the move at fault; for Missing the first move there is none of
    TPoint Square;     // the square at fault: off the board, given twice, a step's end,
                       // the first not visited, the tour's own start or end
    TPoint Other;      // a step's start, a grid's second square, what the record says
    int EarlierMove = 0;  // Repeated: the move that visited the square first
    int Unvisited = 0;    // Missing: squares not visited; 0 where a grid shows no move Move
};

// "move 5: B3 to C4 is not a knight's move", "squares missing: ...".
std::string FaultText(const TTourFault& AFault, TTourShape AShape);

// The board's symmetries other than the identity: all seven on a square
// board, the half turn and the two mirrors on any other. The turns are
// clockwise as the board is shown (RotatePoint); the columns' mirror takes
// column A to the last column, the rows' mirror row 1 to the last row, the
// diagonal's A1's diagonal onto itself, the antidiagonal's the other one.
enum class TSymmetry { Rotate90, Rotate180, Rotate270, MirrorColumns, MirrorRows, MirrorDiagonal, MirrorAntidiagonal };
std::vector<TSymmetry> BoardSymmetries(TTourShape AShape);
TPoint Apply(TSymmetry ASymmetry, TTourShape AShape, TPoint ASquare);

// A symmetry that maps a tour onto itself, or onto itself walked backwards.
// A closed tour is taken as its cycle: any square may be its first.
struct TSymmetryMatch {
    TSymmetry Symmetry;
    bool Reversed;
    friend constexpr bool operator==(const TSymmetryMatch&, const TSymmetryMatch&) = default;
};
// "rotate-90", "rotate-180", "rotate-270", "mirror-columns", "mirror-rows",
// "mirror-diagonal", "mirror-antidiagonal"; "-reversed" after it onto the reverse.
std::string SymmetryName(TSymmetryMatch AMatch);

// What a list of squares is.
struct TTourCheck {
    std::optional<TTourFault> Fault;  // none: a valid tour
    // Of a valid tour only:
    std::vector<TPoint> Tour;  // in tour order
    bool Closed = false;       // the last square is a knight's move from the first
    std::vector<TSymmetryMatch> Symmetries;
    // With the squares numbered 1..C*R in tour order: every row and every
    // column adds to one sum (the rows' and the columns' differ on a board that
    // is not square); magic adds both long diagonals to it, on square boards only.
    bool SemiMagic = false;
    std::optional<bool> Magic;
    bool Valid() const { return !Fault; }
};

// Checks ATour, a record that holds a tour (HasTour), on its board, against
// what the record says of its start and end, and analyses it when it is valid.
TTourCheck CheckTour(const TReadTour& ATour);
// The same for squares in tour order on AShape, with nothing to agree with.
TTourCheck CheckTour(const std::vector<TPoint>& ASquares, TTourShape AShape);

// How ACheck is written, one line a tour:
// "valid open tour from A1 to H7; symmetries: none; not magic",
// "valid closed tour from A1 to B3; symmetries: rotate-180; semi-magic",
// "not a tour: " and the fault's text.
std::string CheckText(const TReadTour& ATour, const TTourCheck& ACheck);
// The same as one JSON object: line, valid, closed, start, end, fault ({kind,
// move, text} or null), symmetries (names), magic (null off square boards),
// semi_magic; of a tour that is not valid all but line, valid and fault are null.
std::string CheckJson(const TReadTour& ATour, const TTourCheck& ACheck);
