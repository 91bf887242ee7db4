#pragma once

#include "complete_search.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Exact counts of directed open tours, exhaustive, on every core. Boards up to
// 6 x 6 only: 7 x 7 already has 165,575,218,320 tours.
inline constexpr int MaxCountSize = 6;

// The tours from Start (move 1) to End (the last move).
struct TPairCount {
    TPoint Start;
    TPoint End;
    std::int64_t Tours = 0;
};

struct TTourCount {
    // Every pair counted that the colour rule allows, start squares in square
    // order (A1, B1, ..., A2, ...), the end squares of each start likewise.
    // Empty when Stopped.
    std::vector<TPairCount> Pairs;
    std::int64_t Total = 0;
    std::int64_t Nodes = 0;  // squares entered by the complete search
    bool Stopped = false;    // the stop request ended the count early
};

// The threads a count uses when none are asked for: the machine's cores.
int DefaultCountThreads();

// The counts share the work out on AThreads threads (0: DefaultCountThreads());
// the figures do not depend on the number of threads nor on their timing. AStop,
// when given, ends a count early. ASize must lie in 5 .. MaxCountSize and the
// squares on the board, or std::invalid_argument is thrown.

// The tours from AStart to AEnd; Pairs is empty when the colour rule allows no
// tour between them.
TTourCount CountPairTours(int ASize, TPoint AStart, TPoint AEnd, int AThreads = 0,
                          const std::atomic<bool>* AStop = nullptr);
// The tours from AStart to every end square.
TTourCount CountToursFrom(int ASize, TPoint AStart, int AThreads = 0, const std::atomic<bool>* AStop = nullptr);
// Every directed open tour of the board.
TTourCount CountAllTours(int ASize, int AThreads = 0, const std::atomic<bool>* AStop = nullptr);
