#pragma once

#include "board.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TOutcome { Solved, Unsolved, SameColour };

// What a batch's records are of, as its map names them: the board, the batch
// and the budget.
struct TBatchInfo {
    int Size = DefaultBoardSize;  // N of an N x N board; 0 on any other shape
    int Quadrant = 0;  // 1..4; 0 for the whole board
    int Budget = 0;    // 0: not named
    // The shape of a board that is not square; 0 on a square board, whose
    // shape Size gives.
    int Columns = 0;
    int Rows = 0;

    int BoardColumns() const { return Columns != 0 ? Columns : Size; }
    int BoardRows() const { return Rows != 0 ? Rows : Size; }
};

// The rungs of the retry ladder in the order they run: the index is
// rotation * 2 + (reversed ? 1 : 0).
enum class TAttempt {
    Plain,
    Reversed,
    Rotated90,
    Rotated90Reversed,
    Rotated180,
    Rotated180Reversed,
    Rotated270,
    Rotated270Reversed,
};

// What a proving run concluded of a pair: found by the ladder, found by the
// complete search, no tour (proved), impossible by colour, or undecided (the
// complete search reached its node limit).
enum class TPairVerdict { Ladder, Complete, NoTour, Colour, Undecided };

// What one pair of a run came to. Squares are 0-based and in the user's
// orientation.
struct TPairRecord {
    TPoint Start;
    TPoint End;
    TOutcome Outcome = TOutcome::Unsolved;
    TAttempt Attempt = TAttempt::Plain;  // the rung that found the tour; only when solved
    std::int64_t Tries = 0;              // of that rung, as the log shows; only when solved
    std::int64_t TotalTries = 0;         // of every rung the pair ran
    std::vector<TPoint> Tour;            // move 1 first; empty unless a tour was found
    // Set by a proving run only: its verdict, and the nodes of the complete
    // search when it ran (then Tour holds the tour it found, if any).
    std::optional<TPairVerdict> Verdict;
    std::optional<std::int64_t> Nodes;
};

// "solved", "unsolved", "same-colour".
std::string_view OutcomeName(TOutcome AOutcome);
// "plain", "reversed", "rotated-90", "rotated-90-reversed", ... "rotated-270-reversed".
std::string_view AttemptName(TAttempt AAttempt);

// "ladder", "complete", "no-tour", "colour", "undecided".
std::string_view VerdictName(TPairVerdict AVerdict);

// The tour on ABoard as a person sees it, square of number 1 first; empty unless
// every square shows a number.
std::vector<TPoint> ShownTour(const TBoard& ABoard);
// "A1 B3 C1 ...": the squares' names separated by blanks.
std::string MoveList(const std::vector<TPoint>& ATour);
// The board as shown, row 1 first, one line per row: each number right-aligned
// to the width of N * N's digits (two places on 8 x 8, three from 10 x 10 on),
// "." likewise for a square without one.
std::string BoardText(const TBoard& ABoard);
// ATour drawn as BoardText draws a board: move k on its k-th square.
std::string TourText(const std::vector<TPoint>& ATour, int ASize);
// The same on a board of AColumns x ARows.
std::string TourText(const std::vector<TPoint>& ATour, int AColumns, int ARows);
