#pragma once

#include "knight.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A board of Columns x Rows squares, MinTourSide to MaxTourSide each.
struct TTourShape {
    int Columns = DefaultBoardSize;
    int Rows = DefaultBoardSize;
    int SquareCount() const { return Columns * Rows; }
    friend constexpr bool operator==(const TTourShape&, const TTourShape&) = default;
};
inline constexpr int MinTourSide = 3;
inline constexpr int MaxTourSide = 16;

// The forms the program writes tours in: the move list ("A1 B3 C1 ..."), the
// numbered grid (as --board draws it), the CSV and the JSON records.
enum class TTourForm { Moves, Grid, Csv, Json };

// One tour as the input gives it, or one record that holds none. Squares are
// 0-based and in the user's orientation; a square named off the board keeps
// its coordinates, so that the check can say so.
struct TReadTour {
    int Line = 0;  // 1-based line on which it begins
    TTourForm Form = TTourForm::Moves;
    TTourShape Shape;
    bool HasTour = true;        // false: a record without a tour
    std::vector<TPoint> Moves;  // in tour order; every form but the grid
    // A grid's numbers, [row * Columns + col], 0 where a square shows none.
    std::vector<int> Numbers;
    // What a record says its tour's start and end are.
    std::optional<TPoint> Start;
    std::optional<TPoint> End;
};

// Input that cannot be read: the 1-based line and why.
class TTourReadError : public std::runtime_error {
public:
    TTourReadError(int ALine, const std::string& AReason)
        : std::runtime_error(std::to_string(ALine) + ": " + AReason), Line(ALine), Reason(AReason)
    {
    }
    int Line;
    std::string Reason;
};

// "A1", "H7", "P16"; beyond the program's boards the letters and numbers go
// on ("Q1", "A17"), so that a square off the board can be named. 0 <= ACol < 26.
std::string SquareName(TPoint ASquare);
// A square name of a letter A..Z (or a..z) and a row number 1..99 without a
// leading zero; nullopt for any other text.
std::optional<TPoint> ReadSquareName(std::string_view AText);

// The one board on which ASquares could be a whole tour: the smallest that
// holds every square named, when the list names exactly as many squares as it
// has and each side is MinTourSide..MaxTourSide. Any other list could be part
// of a tour of more than one board, so its board cannot be told: nullopt.
std::optional<TTourShape> ShapeOfSquares(const std::vector<TPoint>& ASquares);

// Reads tours one at a time from a stream, in whichever form the input shows
// on its first line that is neither blank nor a comment ('#'):
// - JSON: the tool's document, its header line '{"size": N, ..., "pairs": [',
//   then one record a line, then the line of the summary; documents may follow
//   one another;
// - CSV: a header line naming a "tour" column (and "start" and "end" when it
//   has them), then one record a line; a repeated header is skipped;
// - otherwise text: a line of square names is a move list, a run of lines of
//   numbers and "." is a grid, row 1 first; blank lines and '#' lines part them.
// The board comes from the record (the JSON header, a grid's own shape), else
// from the board the caller gives, else from the tour's squares (ShapeOfSquares).
// Only one record, or one grid, is held at a time. Input that cannot be read
// throws TTourReadError.
class TTourReader {
public:
    explicit TTourReader(std::istream& AIn, std::optional<TTourShape> AShape = std::nullopt);

    // The next tour or tour-less record; nullopt at the end of the input.
    std::optional<TReadTour> Next();

private:
    enum class TState { Start, JsonHeader, JsonRecords, Csv, Text };

    bool ReadLine();
    std::optional<TReadTour> NextJson();
    std::optional<TReadTour> NextCsv();
    std::optional<TReadTour> NextText();
    void ReadJsonHeader(std::string_view AText);
    TReadTour ReadJsonRecord(std::string_view AText) const;
    void ReadCsvHeader(std::string_view AText);
    TReadTour ReadCsvRecord(std::string_view AText) const;
    TReadTour ReadMoveList(std::string_view AText) const;
    TReadTour ReadGrid();
    // The squares of a move list or a record's tour, start or end.
    std::vector<TPoint> ReadSquares(std::string_view AText) const;
    TPoint ReadSquare(std::string_view AText) const;
    // The board of a tour whose record names none.
    TTourShape ShapeFor(const std::vector<TPoint>& AMoves) const;

    std::istream& In;
    std::optional<TTourShape> Shape;
    TState FState = TState::Start;
    std::string FText;          // the current line, without its line break
    int FLine = 0;              // its number
    bool FPending = false;      // FText is read but not yet taken
    std::optional<TTourShape> FDocumentShape;  // the JSON header's board
    std::string FCsvHeader;
    int FCsvFields = 0;
    int FCsvTour = -1, FCsvStart = -1, FCsvEnd = -1;
};
