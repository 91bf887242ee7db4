#include "board.h"

#include <charconv>

namespace {

TBoardHost HeadlessHost;

bool IsOnBoard(int X, int Y)
{
    return X >= 0 && X < TBoard::BoardSize && Y >= 0 && Y < TBoard::BoardSize;
}

}  // namespace

TBoard::TBoard(TBoardHost* AHost)
    : FHost(AHost ? AHost : &HeadlessHost)
{
}

std::string_view TBoard::ShownText(int ACol, int ARow) const
{
    const TPoint square = RotatePoint(Rotation, BoardSize, ACol, ARow);
    if (Squares[square.X][square.Y] <= 0)
        return {};
    return FCells[ACol][ARow];
}

void TBoard::ClearSquares()
{
    for (auto& column : Squares)
        column.fill(0);
    FHost->SquaresCleared();
}

bool TBoard::IsLegalMove(int X, int Y)
{
    if (!IsOnBoard(X, Y))
        return false;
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
    PrevCol = Col;
    PrevRow = Row;
    Col = X;
    Row = Y;
    ++MoveCount;
    if (MoveCount > HighestMove)
        HighestMove = MoveCount;
    Moves[MoveCount] = {X, Y};
    Squares[X][Y] = MoveCount;

    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, DisplayMoveNumber()).ptr;
    SetCellText(DisplayCol(), DisplayRow(), std::string_view(digits, end - digits));
}

void TBoard::UndoMove()
{
    if (MoveCount <= 0)
        return;
    const TPoint last = Moves[MoveCount];
    Squares[last.X][last.Y] = 0;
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
    if (!IsFreeSquare(X, Y))
        return 0;
    int exits = 0;
    for (const TPoint& step : KnightMoves)
        if (IsFreeSquare(X + step.X, Y + step.Y))
            ++exits;
    return exits;
}

// The display mapping undoes the rotation of the search: it is the inverse of
// RotatePoint with K = Rotation.
int TBoard::DisplayCol() const
{
    switch (Rotation) {
    case 1: return Row;
    case 2: return BoardSize - 1 - Col;
    case 3: return BoardSize - 1 - Row;
    default: return Col;
    }
}

int TBoard::DisplayRow() const
{
    switch (Rotation) {
    case 1: return BoardSize - 1 - Col;
    case 2: return BoardSize - 1 - Row;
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
    FHost->CellChanged(ACol, ARow);
}
