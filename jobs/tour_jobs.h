#pragma once

#include "batch_plan.h"
#include "board.h"
#include "constraint_table.h"
#include "records.h"
#include "tour_host.h"
#include "tour_messages.h"

#include <cstdint>
#include <memory>
#include <vector>

// The endpoint table, the attempt launcher and the tour driver with its ladder of
// retries, working on one board for one window.
//
// On a board that is not square the rungs turned by 90 and 270 degrees run on
// a transposed board of the jobs' own (with ATurnedHost as its host); a tour
// found there is written onto the user's board unturned, so that the log, the
// captions and the shown tour read as on a square board.
class TTourJobs {
public:
    TTourJobs(TBoard& ABoard, TTourHost& AHost, TBoardHost* ATurnedHost = nullptr);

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

    // Readies the board of an attempt turned by ARotation quarter turns, and
    // returns it: the transposed one for a turned rung of a rectangle.
    TBoard& ResetBoard(int ARotation, bool AReversed);
    // The user's board was built anew, perhaps in another shape: the
    // transposed board follows it.
    void BoardReshaped();
    // The transposed board of the turned rungs; null on a square board.
    TBoard* TurnedBoard() const { return FTurned.get(); }
    // The steering values that the window's handlers or a signal change while
    // a search runs (the stop request, the pause per step, the budget), on the
    // user's board and on the transposed board that a turned rung searches on.
    void SetStop(int ATag);
    void SetDelay(int ADelay);
    void SetMaxMoves(int AMaxMoves);
    // The board that shows the latest attempt, readied or run: the transposed
    // one during a turned rung of a rectangle and after one that failed, the
    // user's board once a turned rung's tour was written onto it.
    const TBoard& SearchedBoard() const { return *FSearched; }
    bool RunAttempt(int ARotation, bool AReversed);
    // Writes move 1 on the start and the last move on the end square (0-based) into the table.
    void WritePair(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // Judges one pair (0-based squares) whose table the caller has written, and
    // adds its record to Records.
    bool FindTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow, TStatsrec& AStats);

    // The single-tour command after its input was read: clears the log, writes
    // the table and runs the driver on Stats. A stopped search is logged as
    // "Stopped" instead of "Unsolved".
    bool FindSingleTour(int AStartCol, int AStartRow, int AEndCol, int AEndRow);
    // The closed-tour command from the start square (0-based): the pairs
    // (start, N) for each knight's neighbour N in the order of KnightMoves, each
    // run as the single tour is and numbered through, until one is solved or a
    // stop is requested; the tour found gets its CheckText line. False at once
    // on an odd board, which has no closed tour.
    bool FindClosedTour(int AStartCol, int AStartRow);
    // The quadrant batch on this one board, which the threaded runs of the
    // window and the batch tool give the same results as: counters reset, log
    // cleared, the pairs of quadrant 1..4 (QuadrantPairs) in order until a
    // stop-everything request, the summary box and block (BatchSummaryOf). An
    // odd board has no quadrants: then it does nothing.
    void FindAllInQuadrant(int AQuadrant);
    // The same for every pair of the board (BoardPairs) as one batch, its tours
    // numbered through.
    void FindAllOnBoard();

private:
    TBoard& AttemptBoard(int ARotation);
    void ResetAttemptBoard(TBoard& ABoard, int ARotation, bool AReversed);
    void ShowTurnedTour();
    void RunBatch(const std::vector<TPair>& APairs);
    bool RunLadder(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryReversed(TPoint S, TPoint E, TStatsrec& AStats);
    bool TryRotated(TPoint S, TPoint E, TStatsrec& AStats);
    void WriteSquare(int AColumn, TPoint P);  // column 1: move 1, column 2: move 64
    void WriteTable(TPoint P, TPoint Q);
    TPoint TableSquare(int AColumn) const;

    TBoard& Board;
    TTourHost& Host;
    TBoardHost* FTurnedHost;                 // the host of the transposed board
    std::unique_ptr<TBoard> FTurned;         // Rows x Columns; none on a square board
    const TBoard* FSearched = &Board;
    TAttempt FLastAttempt = TAttempt::Plain;  // the rung RunAttempt ran last
    bool FSingleTour = false;                 // FindSingleTour is running
};
