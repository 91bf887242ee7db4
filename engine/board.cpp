/*
 * Keeps one search attempt in two records that must agree: Squares gives the move number on each
 * square, Moves the square of each move. MakeMove and UndoMove change both together, write the
 * changed cell's text and tell the host. IsLegalMove reads them along with the pinned moves. All
 * of this runs in search orientation; the Display functions turn the current cell and its number
 * into what is shown.
 */
#include "board.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace {

// Stands in when a board is given no host, so FHost is never null and its calls need no test.
TBoardHost HeadlessHost;

// "1" .. "256", each in a slot of four characters.
constexpr auto NumberTexts = [] {
    std::array<std::array<char, 4>, TBoard::MaxSquareCount + 1> texts{};
    for (int number = 1; number <= TBoard::MaxSquareCount; ++number) {
        std::array<char, 4>& text = texts[static_cast<std::size_t>(number)];
        int length = number >= 100 ? 3 : number >= 10 ? 2 : 1;
        // The fourth character holds the length, which is free because the largest number, 256,
        // has three digits.
        text[3] = static_cast<char>(length);
        // Digits are written from the last to the first: 256 puts down 6, then 5, then 2.
        for (int value = number; length > 0; value /= 10)
            text[static_cast<std::size_t>(--length)] = static_cast<char>('0' + value % 10);
    }
    return texts;
}();

}  // namespace

std::string_view NumberText(int ANumber)
{
    // The view points into the static table, so it stays valid, but no zero need follow its
    // digits. The index is not checked.
    const std::array<char, 4>& text = NumberTexts[static_cast<std::size_t>(ANumber)];
    return {text.data(), static_cast<std::size_t>(text[3])};
}

TBoard::TBoard(TBoardHost* AHost)
    : TBoard(DefaultBoardSize, AHost)
{
}

TBoard::TBoard(int ASize, TBoardHost* AHost)
    : TBoard(ASize, ASize, AHost)
{
    // The general constructor has tested its wider range first: size 2 is refused there, while
    // size 4 passes it and is refused here.
    if (ASize < MinBoardSize || ASize > MaxBoardSize)
        throw std::invalid_argument("board size " + std::to_string(ASize) + " is not within 5 to 16");
}

TBoard::TBoard(int AColumns, int ARows, TBoardHost* AHost)
    : Columns(AColumns)
    , Rows(ARows)
    , BoardSize(AColumns == ARows ? AColumns : 0)
    , SquareCount(AColumns * ARows)
    , FHost(AHost ? AHost : &HeadlessHost)
{
    if (AColumns < MinBoardSide || AColumns > MaxBoardSide || ARows < MinBoardSide || ARows > MaxBoardSide)
        throw std::invalid_argument("board of " + std::to_string(AColumns) + " x " + std::to_string(ARows)
                                    + " squares: each side must be within 3 to 16");
}

std::string_view TBoard::ShownText(int ACol, int ARow) const
{
    // The shown cell is turned back to the search's square, as Squares knows only the search
    // orientation. On 25 squares with Reversed set, move 1 reads 25.
    const TPoint square = RotatePoint(Rotation, ShownColumns(), ShownRows(), ACol, ARow);
    const int move = Squares[square.X][square.Y];
    if (move <= 0)
        return {};
    return NumberText(Reversed ? SquareCount + 1 - move : move);
}

void TBoard::ClearSquares()
{
    for (auto& column : Squares)
        column.fill(0);
    FHost->SquaresCleared();
}

// MoveCount and Moves keep their values here, as in ClearSquares; resetting the count for a new
// attempt is left to the caller.
void TBoard::ClearMoves()
{
    const int count = MoveCount;
    if (count == SquareCount) {
        // A full board: every square is a move's, so the columns are cleared whole.
        for (int x = 0; x < Columns; ++x)
            std::fill_n(Squares[x].begin(), Rows, 0);
    } else {
        for (int k = 1; k <= count; ++k)
            Squares[Moves[k].X][Moves[k].Y] = 0;
    }
    FHost->SquaresCleared();
}

bool TBoard::IsLegalMove(int X, int Y)
{
    if (!IsOnBoard(X, Y))
        return false;
    // The first move may go to any square of the board; the pins are not consulted for it.
    if (MoveCount == 0)
        return true;

    const TPoint last = Moves[MoveCount];
    bool isKnightMove = false;
    for (const TPoint& step : KnightMoves)
        if (step.X == last.X - X && step.Y == last.Y - Y) {
            isKnightMove = true;
            break;
        }
    if (!isKnightMove || Squares[X][Y] != 0)
        return false;

    for (int i = 1; i <= ConstraintCount; ++i) {
        const TConstraintRec& pin = Constraints[i];
        if (pin.Move <= 0)
            continue;
        CurMove = pin.Move;
        CurCol = pin.Col - 1;
        CurRow = pin.Row - 1;
        // With 9 moves made the candidate is move 10. A pin on move 12 lies ahead (11 > 9), a pin
        // on move 10 must be met now (9 == 9), and a pin on move 5 is past and ignored.
        if (CurMove - 1 > MoveCount) {
            // The pinned move comes later: keep its square free and reachable.
            // The candidate is not placed yet, so it counts as a free neighbour.
            if (X == CurCol && Y == CurRow)
                return false;
            bool hasFreeNeighbour = false;
            for (const TPoint& step : KnightMoves) {
                const int nx = CurCol + step.X;
                const int ny = CurRow + step.Y;
                if (IsOnBoard(nx, ny) && Squares[nx][ny] == 0) {
                    hasFreeNeighbour = true;
                    break;
                }
            }
            if (!hasFreeNeighbour)
                return false;
        } else if (CurMove - 1 == MoveCount) {
            // The candidate would be the pinned move itself.
            if (X != CurCol || Y != CurRow)
                return false;
        }
    }
    return true;
}

void TBoard::MakeMove(int X, int Y)
{
    // Only one earlier cell is kept, so the full path is to be read from Moves, not from these
    // fields.
    PrevCol = Col;
    PrevRow = Row;
    Col = X;
    Row = Y;
    ++MoveCount;
    // A high-water mark: UndoMove does not lower it.
    if (MoveCount > HighestMove)
        HighestMove = MoveCount;
    Moves[MoveCount] = {X, Y};
    Squares[X][Y] = MoveCount;

    char digits[12];
    // The display functions read MoveCount, Col and Row, so the text can be made only after these
    // are updated.
    const auto end = std::to_chars(digits, digits + sizeof digits, DisplayMoveNumber()).ptr;
    SetCellText(DisplayCol(), DisplayRow(), std::string_view(digits, end - digits));
}

void TBoard::UndoMove()
{
    if (MoveCount <= 0)
        return;
    const TPoint last = Moves[MoveCount];
    Squares[last.X][last.Y] = 0;
    // The current cell is set to the undone square first, so that the display mapping finds the
    // text to clear; the count drops and the earlier cell returns only afterwards.
    Col = last.X;
    Row = last.Y;
    SetCellText(DisplayCol(), DisplayRow(), {});
    --MoveCount;
    Col = PrevCol;
    Row = PrevRow;
}

bool TBoard::IsFreeSquare(int X, int Y) const
{
    return IsOnBoard(X, Y) && Squares[X][Y] == 0;
}

int TBoard::CountExits(int X, int Y) const
{
    // An occupied or outside square also gives 0, the same as a free square with no way on.
    if (!IsFreeSquare(X, Y))
        return 0;
    int exits = 0;
    for (const TPoint& step : KnightMoves)
        if (IsFreeSquare(X + step.X, Y + step.Y))
            ++exits;
    return exits;
}

// The display mapping undoes the rotation of the search: it is the inverse of
// RotatePoint with K = Rotation on the shown board.
int TBoard::DisplayCol() const
{
    // With 6 columns, 5 rows and Rotation 1, square (2, 4) is shown at column 4 and row 6 - 1 - 2
    // = 3 of a board 5 wide and 6 high.
    switch (Rotation) {
    case 1: return Row;
    case 2: return Columns - 1 - Col;
    case 3: return Rows - 1 - Row;
    default: return Col;
    }
}

int TBoard::DisplayRow() const
{
    switch (Rotation) {
    case 1: return Columns - 1 - Col;
    case 2: return Rows - 1 - Row;
    case 3: return Col;
    default: return Row;
    }
}

int TBoard::DisplayMoveNumber() const
{
    return Reversed ? SquareCount + 1 - MoveCount : MoveCount;
}

void TBoard::SetCellText(int ACol, int ARow, std::string_view AText)
{
    // Move numbers fit the string's inline buffer, so this never allocates.
    FCells[ACol][ARow].assign(AText);
    // The host is told after the text is stored, so a handler that reads Cells finds the new one.
    FHost->CellChanged(ACol, ARow);
}
