#pragma once

#include "board.h"
#include "records.h"

#include <array>
#include <cstdint>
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
    virtual int SpeedbarMax() const { return 1000; }
    virtual int SpeedbarPosition() const { return 1000; }
    virtual void SetGamelevel(std::string_view /*Text*/) {}  // the current-tour caption
    virtual void SetMoveslbl(std::string_view /*Text*/) {}   // the progress label
    virtual void ClearMemo() {}
    virtual void AppendMemo(std::string_view /*Line*/) {}
    virtual void ShowMessage(std::string_view /*Text*/) {}
};

// "No solution found after %d move attempts" for the given budget.
std::string NoTourMessage(int AMaxMoves);

// Why a pair of squares (0-based) was not searched: both are of the same colour,
// and an open tour needs squares of opposite colours.
std::string SameColourMessage(int AStartCol, int AStartRow, int AEndCol, int AEndRow);

// Base square of picker quadrant 1..4: (0, 0), (4, 0), (0, 4), (4, 4).
TPoint QuadrantBase(int AQuadrant);

// The tries of every attempt of twelve fixed batches, quadrants 1 to 4 at budgets
// 100, 1000 and 5000, added up: any change to the order or the bounds of the
// search changes it.
std::int64_t SignatureTries();

// The endpoint table, the attempt launcher and the tour driver with its ladder of
// retries, working on one board for one window.
class TTourJobs {
public:
    TTourJobs(TBoard& ABoard, TTourHost& AHost);

    // Three rows (Move, Col, Row) by three columns (labels, constraint 1,
    // constraint 2), stored row by row. Columns and rows count from 1 here.
    std::array<std::string, 9> ConstraintTable;
    int StartCol = 0;  // 1-based square of move 1 of the current attempt
    int StartRow = 0;
    TStatsrec Stats;
    // Tries of every attempt run so far, for the signature and the benchmarks.
    std::int64_t TotalTries = 0;
    // One record per pair of the last command, in the order the pairs ran: the
    // single tour's one, or the batch's 1024, same-colour pairs included.
    std::vector<TPairRecord> Records;

    void ResetBoard(int ARotation, bool AReversed);
    bool RunAttempt(int ARotation, bool AReversed);
    // Writes move 1 on the start and move 64 on the end square (0-based) into the table.
    void WritePair(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // Judges one pair (0-based squares) whose table the caller has written, and
    // adds its record to Records.
    bool FindTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow, TStatsrec& AStats);

    // The single-tour command after its input was read: clears the log, writes
    // the table and runs the driver on Stats.
    bool FindSingleTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // The quadrant batch: counters reset, log cleared, the 1024 pairs of quadrant
    // 1..4 in order until a stop-everything request, the summary box and lines.
    void FindAllInQuadrant(int AQuadrant);

private:
    bool RunLadder(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryReversed(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryRotated(TPoint S, TPoint E, TStatsrec& AStats);
    void WriteSquare(int AColumn, TPoint P);  // column 1: move 1, column 2: move 64
    void WriteTable(TPoint P, TPoint Q);
    int TableValue(int ARow, int AColumn) const;
    TPoint TableSquare(int AColumn) const;

    TBoard& Board;
    TTourHost& Host;
    TAttempt FLastAttempt = TAttempt::Plain;  // the rung RunAttempt ran last
};
