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

// The stop requests that TBoard::Tag keeps. The search stops trying moves as
// soon as one is in force; the tour driver clears it at the start of every pair.
inline constexpr int StopNone = 0;
inline constexpr int StopThisTour = 1;
inline constexpr int StopEverything = 2;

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
    // The fast search changed squares without a call per move: any cell may now
    // show something else. It says so before each pump and when it ends.
    virtual void BoardChanged() {}
};

// The cores of SolveFast, from the least to the most the processor must offer:
// the readable search itself; the portable core, on bit sets (on x86-64 it
// needs popcnt, so that every bit count is one instruction); the vector core
// (x86-64 with popcnt, SSSE3 and SSE4.1).
enum class TSearchCore { Readable, Portable, Vector };
// The best core this processor runs: the one SolveFast takes unless told otherwise.
TSearchCore DefaultSearchCore();
TSearchCore SearchCore();
// For tests and benchmarks: a core the processor lacks gives way to the best
// it has. Returns the core now in use.
TSearchCore SetSearchCore(TSearchCore ACore);

// The decimal text of ANumber, 1 <= ANumber <= MaxBoardSide * MaxBoardSide.
std::string_view NumberText(int ANumber);

// The board of one search attempt: occupancy, path, constraints, the move rule,
// the bounded Warnsdorff search, and the grid side the view paints (current cell
// and cell texts, in display orientation). Its shape, 3 to 16 columns by 3 to 16
// rows, is fixed when it is built; the arrays hold the largest board, so no
// attempt allocates.
//
// The search runs on Columns x Rows; the board shown is the same shape while
// Rotation is even and the transposed one, Rows x Columns, while it is odd. A
// turned attempt on a rectangle thus runs on a board built transposed.
class TBoard {
public:
    static constexpr int MaxSquareCount = MaxBoardSide * MaxBoardSide;

    // Without a host the board runs headless.
    explicit TBoard(TBoardHost* AHost = nullptr);
    // A board of ASize x ASize squares, MinBoardSize <= ASize <= MaxBoardSize;
    // any other size throws std::invalid_argument.
    explicit TBoard(int ASize, TBoardHost* AHost = nullptr);
    // A board of AColumns x ARows squares, each from MinBoardSide to
    // MaxBoardSide; any other shape throws std::invalid_argument.
    TBoard(int AColumns, int ARows, TBoardHost* AHost = nullptr);

    // The search's shape; set by the constructor and never changed afterwards.
    int Columns = DefaultBoardSize;
    int Rows = DefaultBoardSize;
    // N on a square board of N x N; 0 on any other shape, so that a caller that
    // knows only squares must not build one.
    int BoardSize = DefaultBoardSize;
    int SquareCount = DefaultBoardSize * DefaultBoardSize;  // Columns * Rows

    // The shape shown: Columns x Rows, or Rows x Columns while Rotation is odd.
    int ShownColumns() const { return Rotation % 2 == 0 ? Columns : Rows; }
    int ShownRows() const { return Rotation % 2 == 0 ? Rows : Columns; }

    // Logical state; coordinates are 0-based, Squares is indexed [col][row], and
    // only its first Columns columns and Rows rows are in use (the rest stay 0).
    std::array<std::array<int, MaxBoardSide>, MaxBoardSide> Squares{};  // move number, 0 = empty
    std::array<TPoint, MaxSquareCount + 1> Moves{};                     // Moves[k] = square of move k; [0] unused
    int MoveCount = 0;
    // Moves placed by the search in this attempt. 64 bits, so that a budget near
    // the top of the 32-bit range can be passed without the count wrapping.
    std::int64_t Tries = 0;
    int Delay = 0;  // milliseconds of pause per search step
    int CurMove = 0, CurCol = 0, CurRow = 0;  // scratch of IsLegalMove
    int PrevCol = 0, PrevRow = 0;             // current cell before the latest MakeMove
    int ConstraintCount = 0;
    std::array<TConstraintRec, MaxSquareCount + 1> Constraints{};  // entries 1..ConstraintCount in use
    int HighestMove = 0;
    bool Reversed = false;  // shown numbers count from the other end
    int Rotation = 0;       // quarter turns between search and display orientation

    // Steering values, changed by the window's handlers while a search runs.
    int Tag = StopNone;   // the stop request: StopNone, StopThisTour or StopEverything
    int MaxMoves = 1000;  // budget of tried moves per attempt

    // Grid side: the current cell (search orientation) and the cell texts
    // (display orientation, [col][row] of the shown shape) that MakeMove and
    // UndoMove write. The fast search writes no cell texts: what a cell shows
    // comes from ShownText.
    int Col = 0;
    int Row = 0;
    const std::string& Cells(int ACol, int ARow) const { return FCells[ACol][ARow]; }
    // The text a person sees in display cell (ACol, ARow), taken from the square
    // shown there: its number in the shown numbering while it is occupied,
    // nothing otherwise.
    std::string_view ShownText(int ACol, int ARow) const;

    // Empties every square for a new attempt; the cell texts stay as they are.
    void ClearSquares();
    // The same for a board that holds only the path of its moves, as every
    // attempt leaves it: empties the squares of moves 1..MoveCount alone.
    void ClearMoves();
    bool IsLegalMove(int X, int Y);
    void MakeMove(int X, int Y);  // 0 <= X < Columns, 0 <= Y < Rows; no legality test
    void UndoMove();
    bool IsFreeSquare(int X, int Y) const;
    int CountExits(int X, int Y) const;
    // Where the current cell is shown: 0 <= DisplayCol() < ShownColumns(),
    // 0 <= DisplayRow() < ShownRows().
    int DisplayCol() const;
    int DisplayRow() const;
    int DisplayMoveNumber() const;

    // Extends the path from (X, Y), the square of the last move, to a full board.
    // On false the board holds exactly the moves it held on entry. The readable
    // search, one call per step; the window runs it while it animates.
    bool Solve(int X, int Y);
    // The same search as Solve, with the same tries, result and board, much
    // faster: iterative, on bit sets, without a call per move. It runs while
    // Delay is 0; when a pump sets a delay it hands the search on to the
    // readable one at once. With a delay on entry, or constraints other than
    // the end pin a launcher sets, it is Solve itself.
    bool SolveFast(int X, int Y);
    // Continues the readable search from the path on the board, as if the calls
    // of Solve for moves AFrom up to MoveCount were under way: the last one just
    // past its pacing step, each one below trying the move above it.
    bool ResumeSolve(int AFrom);
    // The core that the last SolveFast ran; Readable when it handed the whole
    // search to Solve.
    TSearchCore LastFastCore() const { return FLastCore; }

private:
    friend class TFastSearch;

    bool SolveAfterPacing(int X, int Y);
    bool TryCandidates(int X, int Y, const TPoint* AResumeAfter);
    void SetCellText(int ACol, int ARow, std::string_view AText);
    void ReportProgress();
    bool IsOnBoard(int X, int Y) const { return X >= 0 && X < Columns && Y >= 0 && Y < Rows; }

    TBoardHost* FHost;
    TSearchCore FLastCore = TSearchCore::Readable;
    std::array<std::array<std::string, MaxBoardSide>, MaxBoardSide> FCells;
};
