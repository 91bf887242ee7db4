#pragma once

#include "frontier_count.h"
#include "knight.h"

#include <cstddef>
#include <vector>

// The exact tour counts from one start square to every end square of a board,
// as either counter gives them: what a heat map of the board shows.
struct TEndCounts {
    int Columns = 0;
    int Rows = 0;
    TPoint Start;
    // By square, row * Columns + col (0-based, row 0 = rank 1); the start square
    // and the squares the colour rule forbids hold 0.
    std::vector<TExactCount> Tours;

    TEndCounts() = default;
    TEndCounts(int AColumns, int ARows, TPoint AStart)
        : Columns(AColumns)
        , Rows(ARows)
        , Start(AStart)
        , Tours(static_cast<std::size_t>(AColumns * ARows), 0)
    {
    }

    TExactCount& At(TPoint AEnd) { return Tours[static_cast<std::size_t>(AEnd.Y * Columns + AEnd.X)]; }
    TExactCount At(TPoint AEnd) const { return Tours[static_cast<std::size_t>(AEnd.Y * Columns + AEnd.X)]; }
    // Every tour from the start, whatever its end.
    TExactCount Total() const
    {
        TExactCount total = 0;
        for (const TExactCount tours : Tours)
            total = CheckedAdd(total, tours);
        return total;
    }
};
