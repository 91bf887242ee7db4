/*
 * Builds the texts that tours are reported with, and holds the board rules those texts rest on:
 * which squares the colours allow and which boards have no open tour. The functions keep no state
 * and return new strings. Overloads taking one size pass it on as both columns and rows, so the
 * wording is decided only in the rectangular versions. Squares come in counted from 0 and are
 * printed by CellName.
 */
#include "tour_messages.h"

#include "batch_plan.h"
#include "format.h"

std::string NoTourMessage(int AMaxMoves)
{
    return Format("No solution found after %d move attempts", AMaxMoves);
}

std::string NoClosedTourMessage(TPoint AStart, int AMaxMoves)
{
    return Format("No closed tour from %s found after %d move attempts", CellName(AStart).c_str(), AMaxMoves);
}

std::string OddBoardClosedMessage(int ASize)
{
    return OddBoardClosedMessage(ASize, ASize);
}

std::string OddBoardClosedMessage(int AColumns, int ARows)
{
    // States the odd count as a fact without testing it, so call it only when columns times rows
    // is odd.
    return Format("A %d x %d board has no closed tour: its squares' count is odd", AColumns, ARows);
}

std::string StoppedMessage(TPoint AStart, TPoint AEnd, std::int64_t ATries)
{
    // The cast matches %lld, because std::int64_t is not long long on every platform.
    return Format("Search from %s to %s stopped after %lld move attempts", CellName(AStart).c_str(),
                  CellName(AEnd).c_str(), static_cast<long long>(ATries));
}

std::string SameColourMessage(int ASize, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    return SameColourMessage(ASize, ASize, AStartCol, AStartRow, AEndCol, AEndRow);
}

std::string SameColourMessage(int AColumns, int ARows, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    const std::string start = CellName(AStartCol, AStartRow);
    const std::string end = CellName(AEndCol, AEndRow);
    // Tested first: a square has its own colour, so on an even board the next case would otherwise
    // blame the colours.
    if (start == end)
        return Format("No tour from %s to %s: an open tour needs two different squares", start.c_str(),
                      end.c_str());
    // Colours alternate along a tour, so with an even number of squares its first and last squares
    // differ in colour.
    if (AColumns * ARows % 2 == 0)
        return Format("No tour from %s to %s: both squares are of the same colour, and an open tour "
                      "needs squares of opposite colours",
                      start.c_str(), end.c_str());
    if (AColumns == ARows)
        return Format("No tour from %s to %s: on a board of odd size an open tour starts and ends on "
                      "squares of the corners' colour",
                      start.c_str(), end.c_str());
    return Format("No tour from %s to %s: on a board of an odd number of squares an open tour starts and ends on "
                  "squares of the corners' colour",
                  start.c_str(), end.c_str());
}

bool ColoursAllowTourFrom(int AColumns, int ARows, TPoint AStart)
{
    // With an odd number of squares the corners' colour has one more square, 13 against 12 on 5 x
    // 5, and an alternating tour must start and end on it. Counted from 0, the squares of that
    // colour have an even sum: A1 gives 0 and passes, B1 gives 1 and does not.
    return AColumns * ARows % 2 == 0 || (AStart.X + AStart.Y) % 2 == 0;
}

std::string NoTourFromMessage(int AColumns, int ARows, TPoint AStart)
{
    return Format(AColumns == ARows ? "No tour from %s: on a board of odd size an open tour starts and ends on "
                                      "squares of the corners' colour"
                                    : "No tour from %s: on a board of an odd number of squares an open tour starts "
                                      "and ends on squares of the corners' colour",
                  CellName(AStart).c_str());
}

std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int ASize)
{
    return AttemptCaption(ATried, S, E, AAttempt, ASize, ASize);
}

std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int AColumns, int ARows)
{
    const int turns = AttemptRotation(AAttempt);
    const bool reversed = AttemptReversed(AAttempt);
    // The caption names the squares this attempt searches between, while S and E stay the pair as
    // asked.
    const TPair ends = AttemptEnds(AAttempt, {S, E}, AColumns, ARows);
    std::string caption =
        Format("Tour #%d: Checking from %s to %s", ATried, CellName(ends.Start).c_str(), CellName(ends.End).c_str());
    if (turns == 0)
        return reversed ? caption + " (reversed)" : caption;
    // Turns are printed in degrees: three turns in reverse give " (rotated 270 & reversed)".
    return caption + Format(reversed ? " (rotated %d & reversed)" : " (rotated %d)", turns * 90);
}

std::string UnsolvedLine(int ATried, TPoint S, TPoint E)
{
    return Format("#%d: From %s to %s Unsolved", ATried, CellName(S).c_str(), CellName(E).c_str());
}

std::string StoppedLine(int ATried, TPoint S, TPoint E)
{
    return Format("#%d: From %s to %s Stopped", ATried, CellName(S).c_str(), CellName(E).c_str());
}


std::string BudgetBelowTourMessage(int ABudget, int ASize)
{
    return BudgetBelowTourMessage(ABudget, ASize, ASize);
}

std::string BudgetBelowTourMessage(int ABudget, int AColumns, int ARows)
{
    const int moves = AColumns * ARows - 1;
    // The budget is tested before each step, so the last move may be one past it.
    if (static_cast<long long>(ABudget) + 1 >= moves)
        return {};
    return Format("budget %d is below the %d moves a tour of %d x %d needs; no pair can be solved", ABudget, moves,
                  AColumns, ARows);
}

bool HasOpenTour(int AColumns, int ARows)
{
    // Ordering the sides lets one test cover a board and its transpose. Sides below 3 are not
    // looked at, so the answer holds only for boards from 3 x 3 up.
    const int shorter = AColumns < ARows ? AColumns : ARows;
    const int longer = AColumns < ARows ? ARows : AColumns;
    return !(shorter == 3 && (longer == 3 || longer == 5 || longer == 6)) && !(shorter == 4 && longer == 4);
}

std::string NoOpenTourReason(int AColumns, int ARows)
{
    // The centre is one step from every edge and a knight's move needs two in one direction, so
    // this board gets a shorter reason. Call this only where HasOpenTour is false, as the text
    // below claims it for whatever size is passed.
    if (AColumns == 3 && ARows == 3)
        return "on 3 x 3 no knight's move reaches the centre square";
    return Format("the %d x %d board has no open knight's tour at all: of the boards of 3 to 16 columns and rows, "
                  "only 3 x 3, 4 x 4, 3 x 5, 3 x 6 and their transposes lack one",
                  AColumns, ARows);
}

std::string NoTourExistsMessage(int AColumns, int ARows)
{
    return "No tour exists: " + NoOpenTourReason(AColumns, ARows);
}

std::string NoTourExistsLine(int ATried, TPoint S, TPoint E, int AColumns, int ARows)
{
    // Begins like UnsolvedLine and StoppedLine, so a pair's log line has the same start whatever
    // its outcome.
    return Format("#%d: From %s to %s ", ATried, CellName(S).c_str(), CellName(E).c_str())
           + NoTourExistsMessage(AColumns, ARows);
}
