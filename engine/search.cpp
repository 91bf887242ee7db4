#include "board.h"
#include "search.h"

#include <algorithm>
#include <cstdio>

void OrderCandidates(TCandidates& ACandidates)
{
    for (std::size_t i = 0; i + 1 < ACandidates.size(); ++i)
        for (std::size_t j = i + 1; j < ACandidates.size(); ++j) {
            TCandidate& a = ACandidates[i];
            TCandidate& b = ACandidates[j];
            if (a.Exits > b.Exits || (a.Exits == b.Exits && a.Dist > b.Dist))
                std::swap(a, b);
        }
}

bool TBoard::Solve(int X, int Y)
{
    // Step 1. Pacing: pause an animated step, otherwise pump now and then so that
    // the stop buttons and the other controls still act.
    if (Delay > 0) {
        FHost->ProcessMessages();
        FHost->Sleep(Delay);
    } else if ((Tries & 4095) == 0) {
        FHost->ProcessMessages();
    }
    return SolveAfterPacing(X, Y);
}

bool TBoard::SolveAfterPacing(int X, int Y)
{
    // Step 2. Full board; accepted even when the budget was passed on the way.
    if (MoveCount == SquareCount)
        return true;

    // Step 3. Budget, tested on entry only.
    if (Tries > MaxMoves)
        return false;

    return TryCandidates(X, Y, nullptr);
}

bool TBoard::TryCandidates(int X, int Y, const TPoint* AResumeAfter)
{
    // Step 4. Candidates, in knight-table order. A square without onward exits
    // is keyed by the wider side + 1: N + 1 on a square board.
    const int noExits = std::max(Columns, Rows) + 1;
    TCandidates cand;
    for (std::size_t k = 0; k < KnightMoves.size(); ++k) {
        TCandidate& c = cand[k];
        c.X = X + KnightMoves[k].X;
        c.Y = Y + KnightMoves[k].Y;
        c.Exits = CountExits(c.X, c.Y);
        if (c.Exits == 0) {
            c.Exits = noExits;
        } else {
            const int dx = Moves[1].X - c.X;
            const int dy = Moves[1].Y - c.Y;
            c.Dist = static_cast<float>(dx * dx + dy * dy);
        }
    }

    // Step 5. Warnsdorff order, nearest to move 1 among equals.
    OrderCandidates(cand);

    // Step 6. Try loop; a stop request ends it before the next candidate. A
    // resumed loop goes on after the candidate that was being tried.
    std::size_t first = 0;
    if (AResumeAfter)
        while (first < cand.size() && (cand[first].X != AResumeAfter->X || cand[first].Y != AResumeAfter->Y))
            ++first;
    for (std::size_t k = AResumeAfter ? first + 1 : 0; k < cand.size(); ++k) {
        const TCandidate& c = cand[k];
        if (Tag != StopNone)
            break;
        if (!IsLegalMove(c.X, c.Y))
            continue;
        MakeMove(c.X, c.Y);
        ++Tries;
        if (Delay > 0)
            ReportProgress();
        if (Solve(c.X, c.Y))
            return true;
        UndoMove();
    }
    return false;
}

bool TBoard::ResumeSolve(int AFrom)
{
    const TPoint here = Moves[AFrom];
    if (AFrom == MoveCount)
        return SolveAfterPacing(here.X, here.Y);
    const TPoint next = Moves[AFrom + 1];
    if (ResumeSolve(AFrom + 1))
        return true;
    UndoMove();
    return TryCandidates(here.X, here.Y, &next);
}

void TBoard::ReportProgress()
{
    char text[80];
    const int length = std::snprintf(text, sizeof text, "Total moves tried: %lld Highest move:%d",
                                     static_cast<long long>(Tries + 1), HighestMove);
    FHost->ShowProgress(std::string_view(text, static_cast<std::size_t>(length)));
}
