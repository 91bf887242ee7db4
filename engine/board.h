#pragma once

#include "knight.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One pinned move. Unlike every other coordinate, Col and Row count from 1.
struct TConstraintRec {
    int Move = 0;  // 0 or less: not in force
    int Col = 0;
    int Row = 0;
};

// What a running search needs of the program around it. Every call has an empty
// default, so a plain TBoardHost is the headless host.
class TBoardHost {
public:
    virtual ~TBoardHost() = default;
    // Let pending window events run; handlers may change Delay, MaxMoves and Tag.
    virtual void ProcessMessages() {}
    // The pause of an animated step.
    virtual void Sleep(int /*Milliseconds*/) {}
    // The progress line of an animated search.
    virtual void ShowProgress(std::string_view /*Text*/) {}
    // The text of display cell (ACol, ARow) was written or cleared.
    virtual void CellChanged(int /*ACol*/, int /*ARow*/) {}
    // Every square was emptied: any cell may now show something else.
    virtual void SquaresCleared() {}
};

// The board of one search attempt: occupancy, path, constraints, the move rule,
// the bounded Warnsdorff search, and the grid side the view paints (current cell
// and cell texts, in display orientation).
class TBoard {
public:
    static constexpr int BoardSize = 8;
    static constexpr int SquareCount = BoardSize * BoardSize;

    // Without a host the board runs headless.
    explicit TBoard(TBoardHost* AHost = nullptr);

    // Logical state; coordinates are 0-based, Squares is indexed [col][row].
    std::array<std::array<int, BoardSize>, BoardSize> Squares{};  // move number, 0 = empty
    std::array<TPoint, SquareCount + 1> Moves{};                  // Moves[k] = square of move k; [0] unused
    int MoveCount = 0;
    // Moves placed by the search in this attempt. 64 bits, so that a budget near
    // the top of the 32-bit range can be passed without the count wrapping.
    std::int64_t Tries = 0;
    int Delay = 0;  // milliseconds of pause per search step
    int CurMove = 0, CurCol = 0, CurRow = 0;  // scratch of IsLegalMove
    int PrevCol = 0, PrevRow = 0;             // current cell before the latest MakeMove
    int ConstraintCount = 0;
    std::array<TConstraintRec, SquareCount + 1> Constraints{};  // entries 1..ConstraintCount in use
    int HighestMove = 0;
    bool Reversed = false;  // shown numbers count from the other end
    int Rotation = 0;       // quarter turns between search and display orientation

    // Steering values, changed by the window's handlers while a search runs.
    int Tag = 0;          // stop request: 0 run, 1 stop this tour, 2 stop everything
    int MaxMoves = 1000;  // budget of tried moves per attempt

    // Grid side: the current cell (search orientation) and the cell texts
    // (display orientation, [col][row]).
    int Col = 0;
    int Row = 0;
    const std::string& Cells(int ACol, int ARow) const { return FCells[ACol][ARow]; }
    // The text a person sees in display cell (ACol, ARow): its number while the
    // square shown there is occupied, nothing otherwise (stale texts stay hidden).
    std::string_view ShownText(int ACol, int ARow) const;

    // Empties every square for a new attempt; the cell texts stay as they are.
    void ClearSquares();
    bool IsLegalMove(int X, int Y);
    void MakeMove(int X, int Y);  // 0 <= X, Y < BoardSize; no legality test
    void UndoMove();
    bool IsFreeSquare(int X, int Y) const;
    int CountExits(int X, int Y) const;
    int DisplayCol() const;
    int DisplayRow() const;
    int DisplayMoveNumber() const;

    // Extends the path from (X, Y), the square of the last move, to a full board.
    // On false the board holds exactly the moves it held on entry.
    bool Solve(int X, int Y);

private:
    void SetCellText(int ACol, int ARow, std::string_view AText);
    void ReportProgress();

    TBoardHost* FHost;
    std::array<std::array<std::string, BoardSize>, BoardSize> FCells;
};
