#pragma once

#include "records.h"
#include "tour_host.h"

#include <cstdint>
#include <string>

// The texts the tour driver shows: boxes, captions and log lines.

// "No solution found after %d move attempts" for the given budget.
std::string NoTourMessage(int AMaxMoves);

// "Search from %s to %s stopped after %d move attempts": a single tour that the
// user stopped, with the tries of every attempt it ran.
std::string StoppedMessage(TPoint AStart, TPoint AEnd, std::int64_t ATries);

// "No closed tour from %s found after %d move attempts": no pair of the start
// square (0-based) and a neighbour was solved within the budget.
std::string NoClosedTourMessage(TPoint AStart, int AMaxMoves);
// "A %d x %d board has no closed tour: its squares' count is odd": a knight
// changes colour at every move, so a cycle through every square has an even
// count of them.
std::string OddBoardClosedMessage(int ASize);
// The same on a board of AColumns x ARows: "A 9 x 7 board has no closed tour: ...".
std::string OddBoardClosedMessage(int AColumns, int ARows);

// Why a pair of squares (0-based) that ColoursAllowTour turns away on an ASize x
// ASize board was not searched: a square paired with itself on every board; on
// an even board both are of the same colour, and an open tour needs squares of
// opposite colours.
std::string SameColourMessage(int ASize, int AStartCol, int AStartRow, int AEndCol, int AEndRow);
// The same on a board of AColumns x ARows, whose number of squares decides the rule.
std::string SameColourMessage(int AColumns, int ARows, int AStartCol, int AStartRow, int AEndCol, int AEndRow);
// Whether the colour rule leaves AStart any end square on a board of AColumns x
// ARows: on a board of an odd number of squares only the corners' colour starts
// a tour.
bool ColoursAllowTourFrom(int AColumns, int ARows, TPoint AStart);
// Why it leaves none: "No tour from %s: on a board of odd size an open tour
// starts and ends on squares of the corners' colour".
std::string NoTourFromMessage(int AColumns, int ARows, TPoint AStart);

// The current-tour caption of attempt AAttempt of the ladder for pair S to E
// (0-based, as the user gave them) with tour number ATried on an ASize board:
// "Tour #%d: Checking from %s to %s", then " (reversed)", " (rotated %d)" or
// " (rotated %d & reversed)", naming the squares of the attempt's move 1 and last move.
std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int ASize);
// The same on AColumns x ARows: a turned rung names its squares as the user's
// board shows them turned, rows x columns after an odd number of turns.
std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int AColumns, int ARows);

// "#%d: From %s to %s Unsolved": the log line of a pair that no attempt solved.
std::string UnsolvedLine(int ATried, TPoint S, TPoint E);
// "#%d: From %s to %s Stopped": the same for a single tour the user stopped.
std::string StoppedLine(int ATried, TPoint S, TPoint E);

// When ABudget leaves no pair of an ASize x ASize board solvable, because a
// tour needs ASize * ASize - 1 moves after its first square and the search
// places at most ABudget + 1: "budget 100 is below the 120 moves a tour of
// 11 x 11 needs; no pair can be solved". Empty when the budget allows a tour.
std::string BudgetBelowTourMessage(int ABudget, int ASize);
// The same on a board of AColumns x ARows: "... a tour of 16 x 3 needs ...".
std::string BudgetBelowTourMessage(int ABudget, int AColumns, int ARows);

// Whether a board of AColumns x ARows (3 to 16 each) has an open tour at all:
// all do but 3 x 3, 4 x 4, 3 x 5, 3 x 6 and the transposes of the last two.
bool HasOpenTour(int AColumns, int ARows);
// Why a board without an open tour has none.
std::string NoOpenTourReason(int AColumns, int ARows);
// "No tour exists: " and the reason: why no pair of such a board has a tour.
std::string NoTourExistsMessage(int AColumns, int ARows);
// "#%d: From %s to %s No tour exists: " and the reason: the log line of a pair
// of such a board, answered without a search.
std::string NoTourExistsLine(int ATried, TPoint S, TPoint E, int AColumns, int ARows);

