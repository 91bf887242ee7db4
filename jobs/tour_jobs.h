#pragma once

#include "board.h"
#include "records.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Outcome counters of a run.
struct TStatsrec {
    int Solved = 0;
    int Unsolved = 0;
    int Tried = 0;      // also the number of the current tour
    int SameColor = 0;
    std::string Note;   // how the current pair was solved when a rotation was needed
};

// What the tour jobs need of the window. Every call has an empty default; the
// slider defaults to its maximum, which means no animation.
class TTourHost {
public:
    virtual ~TTourHost() = default;
    // A host that shows the captions says so; for any other the jobs spend no
    // time on their texts.
    virtual bool ShowsCaptions() const { return false; }
    virtual int SpeedbarMax() const { return 1000; }
    virtual int SpeedbarPosition() const { return 1000; }
    virtual void SetGamelevel(std::string_view /*Text*/) {}  // the current-tour caption
    virtual void SetMoveslbl(std::string_view /*Text*/) {}   // the progress label
    virtual void ClearMemo() {}
    virtual void AppendMemo(std::string_view /*Line*/) {}
    virtual void ShowMessage(std::string_view /*Text*/) {}
    // A batch's records are complete; its summary box and lines follow.
    virtual void BatchEnded() {}
};

// "No solution found after %d move attempts" for the given budget.
std::string NoTourMessage(int AMaxMoves);

// "Search from %s to %s stopped after %d move attempts": a single tour that the
// user stopped, with the tries of every attempt it ran.
std::string StoppedMessage(TPoint AStart, TPoint AEnd, std::int64_t ATries);

// Why a pair of squares (0-based) that ColoursAllowTour turns away on an ASize x
// ASize board was not searched; on an even board: both are of the same colour,
// and an open tour needs squares of opposite colours.
std::string SameColourMessage(int ASize, int AStartCol, int AStartRow, int AEndCol, int AEndRow);

// The current-tour caption of attempt AAttempt of the ladder for pair S to E
// (0-based, as the user gave them) with tour number ATried on an ASize board:
// "Tour #%d: Checking from %s to %s", then " (reversed)", " (rotated %d)" or
// " (rotated %d & reversed)", naming the squares of the attempt's move 1 and last move.
std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int ASize);

// "#%d: From %s to %s Unsolved": the log line of a pair that no attempt solved.
std::string UnsolvedLine(int ATried, TPoint S, TPoint E);
// "#%d: From %s to %s Stopped": the same for a single tour the user stopped.
std::string StoppedLine(int ATried, TPoint S, TPoint E);

// "Tried %d, Solved %d, Not solved %d": the last line of a batch.
std::string BatchSummary(const TStatsrec& AStats);
// "Board: Tried %d, Solved %d, Not solved %d": the last line of a whole board.
std::string BoardSummary(const TStatsrec& AStats);

// One start and end square, 0-based.
struct TPair {
    TPoint Start;
    TPoint End;
    friend constexpr bool operator==(const TPair&, const TPair&) = default;
};

// Base square of quadrant 1..4 of an even ASize x ASize board: the top-left
// quarter as shown, then top-right, bottom-left, bottom-right; on 8 x 8
// (0, 0), (4, 0), (0, 4), (4, 4).
TPoint QuadrantBase(int AQuadrant, int ASize = DefaultBoardSize);
// The pairs of a quadrant batch in the order it runs them: the start squares of
// the quarter row by row, each against every end square of the board, A1, B1,
// ... row by row. Empty for an odd ASize or a quadrant outside 1..4.
std::vector<TPair> QuadrantPairs(int ASize, int AQuadrant);
// Every start square against every end square: on an even board the start
// squares of quadrants 1, 2, 3 and 4, each quadrant's pairs as its batch runs
// them; on an odd board the start squares row by row.
std::vector<TPair> BoardPairs(int ASize);
// The batches of a whole board as quorvane-batch --all runs them: quadrants 1 to
// 4 of an even board, one after another; an odd board in one batch (BoardPairs).
std::vector<std::vector<TPair>> BoardBatches(int ASize);

// The tries of every attempt of twelve fixed batches, quadrants 1 to 4 at budgets
// 100, 1000 and 5000, added up: any change to the order or the bounds of the
// search changes it.
std::int64_t SignatureTries();

// The endpoint table: three rows (Move, Col, Row) by three columns (labels,
// constraint 1, constraint 2), stored row by row. The six value cells hold
// integers, columns and rows counted from 1; Texts() is the table as the
// window's strings would read.
class TConstraintTable {
public:
    static constexpr int Columns = 3;
    int Value(int ARow, int AColumn) const { return FValues[static_cast<std::size_t>(ARow * 2 + AColumn - 1)]; }
    void SetValue(int ARow, int AColumn, int AValue) { FValues[static_cast<std::size_t>(ARow * 2 + AColumn - 1)] = AValue; }
    std::array<std::string, 9> Texts() const;

    friend bool operator==(const TConstraintTable&, const TConstraintTable&) = default;
    friend bool operator==(const TConstraintTable& ATable, const std::array<std::string, 9>& ATexts)
    {
        return ATable.Texts() == ATexts;
    }

private:
    std::array<int, 6> FValues{};  // ARow * 2 + AColumn - 1, 1 <= AColumn <= 2
};
void PrintTo(const TConstraintTable& ATable, std::ostream* AOut);

// The endpoint table, the attempt launcher and the tour driver with its ladder of
// retries, working on one board for one window.
class TTourJobs {
public:
    TTourJobs(TBoard& ABoard, TTourHost& AHost);

    TConstraintTable ConstraintTable;
    int StartCol = 0;  // 1-based square of move 1 of the current attempt
    int StartRow = 0;
    TStatsrec Stats;
    // Run the readable search (Solve) instead of the fast one (SolveFast); the
    // two give the same tries and tours, and tests and benchmarks compare them.
    bool ReadableSearch = false;
    // Tries of every attempt run so far, for the signature and the benchmarks.
    std::int64_t TotalTries = 0;
    // One record per pair of the last command, in the order the pairs ran: the
    // single tour's one, or one for each pair of a batch, same-colour pairs included.
    std::vector<TPairRecord> Records;

    void ResetBoard(int ARotation, bool AReversed);
    bool RunAttempt(int ARotation, bool AReversed);
    // Writes move 1 on the start and move N * N on the end square (0-based) into the table.
    void WritePair(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // Judges one pair (0-based squares) whose table the caller has written, and
    // adds its record to Records.
    bool FindTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow, TStatsrec& AStats);

    // The single-tour command after its input was read: clears the log, writes
    // the table and runs the driver on Stats. A stopped search is logged as
    // "Stopped" instead of "Unsolved".
    bool FindSingleTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // The quadrant batch: counters reset, log cleared, the pairs of quadrant
    // 1..4 (QuadrantPairs) in order until a stop-everything request, the summary
    // box and lines. An odd board has no quadrants: then it does nothing.
    void FindAllInQuadrant(int AQuadrant);
    // The same for every pair of the board (BoardPairs) as one batch, its tours
    // numbered through.
    void FindAllOnBoard();

private:
    void RunBatch(const std::vector<TPair>& APairs);
    bool RunLadder(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryReversed(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryRotated(TPoint S, TPoint E, TStatsrec& AStats);
    void WriteSquare(int AColumn, TPoint P);  // column 1: move 1, column 2: move 64
    void WriteTable(TPoint P, TPoint Q);
    TPoint TableSquare(int AColumn) const;

    TBoard& Board;
    TTourHost& Host;
    TAttempt FLastAttempt = TAttempt::Plain;  // the rung RunAttempt ran last
    bool FSingleTour = false;                 // FindSingleTour is running
};
