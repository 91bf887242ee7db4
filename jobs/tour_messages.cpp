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
    return Format("A %d x %d board has no closed tour: its squares' count is odd", ASize, ASize);
}

std::string StoppedMessage(TPoint AStart, TPoint AEnd, std::int64_t ATries)
{
    return Format("Search from %s to %s stopped after %lld move attempts", CellName(AStart).c_str(),
                  CellName(AEnd).c_str(), static_cast<long long>(ATries));
}

std::string SameColourMessage(int ASize, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    const std::string start = CellName(AStartCol, AStartRow);
    const std::string end = CellName(AEndCol, AEndRow);
    if (start == end)
        return Format("No tour from %s to %s: an open tour needs two different squares", start.c_str(),
                      end.c_str());
    if (ASize % 2 == 0)
        return Format("No tour from %s to %s: both squares are of the same colour, and an open tour "
                      "needs squares of opposite colours",
                      start.c_str(), end.c_str());
    return Format("No tour from %s to %s: on a board of odd size an open tour starts and ends on "
                  "squares of the corners' colour",
                  start.c_str(), end.c_str());
}

std::string AttemptCaption(int ATried, TPoint S, TPoint E, TAttempt AAttempt, int ASize)
{
    const int turns = AttemptRotation(AAttempt);
    const bool reversed = AttemptReversed(AAttempt);
    const TPair ends = AttemptEnds(AAttempt, {S, E}, ASize);
    std::string caption =
        Format("Tour #%d: Checking from %s to %s", ATried, CellName(ends.Start).c_str(), CellName(ends.End).c_str());
    if (turns == 0)
        return reversed ? caption + " (reversed)" : caption;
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
    const int moves = ASize * ASize - 1;
    // The budget is tested before each step, so the last move may be one past it.
    if (static_cast<long long>(ABudget) + 1 >= moves)
        return {};
    return Format("budget %d is below the %d moves a tour of %d x %d needs; no pair can be solved", ABudget, moves,
                  ASize, ASize);
}
