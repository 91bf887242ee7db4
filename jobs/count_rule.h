#pragma once

#include "end_counts.h"
#include "frontier_count.h"
#include "tour_count.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The two exact counters and the rule that picks one, shared by the batch
// tool and the window: the enumeration of tours (tour_count.h) counts the
// square boards 5 x 5 to 7 x 7, where it is the faster, and the frontier count
// (frontier_count.h) every other board it reaches.

// The exact counts: the enumeration of tours, or the frontier count of states.
enum class TCounterKind { Search, Frontier };

// The counter a board of AColumns x ARows takes: AForced when given; otherwise
// the enumeration on the squares 5 x 5 to 7 x 7 and the frontier count on every
// other board within its keys. A square board past both goes to the
// enumeration, whose refusal names the tours of 7 x 7.
TCounterKind CounterFor(int AColumns, int ARows, std::optional<TCounterKind> AForced = std::nullopt);

// Why a counter does not count a board.
enum class TCountRefusal {
    None,
    NotSquare,         // the enumeration counts square boards only
    BelowEnumeration,  // ... from MinCountSize on
    AboveEnumeration,  // ... up to MaxCountSize
    PastKeys,          // the frontier count's states do not fit its keys
    PastMemory,        // its estimated states would not fit the memory it may hold
    RanOutOfMemory,    // it started, and would then have passed that memory
};

// Whether a counter takes a board, and the frontier count's estimate and
// memory, which its refusals name.
struct TCountReach {
    int Columns = 0;
    int Rows = 0;
    TCounterKind Counter = TCounterKind::Search;
    TCountRefusal Refusal = TCountRefusal::None;
    TFrontierEstimate Estimate;     // the frontier count's only
    std::uint64_t MemoryLimit = 0;  // bytes the frontier count may hold; the frontier count's only
    std::uint64_t Needed = 0;       // RanOutOfMemory: the bytes it would have come to
    bool InReach() const { return Refusal == TCountRefusal::None; }
};

// Whether ACounter counts a board of AColumns x ARows (3 to 16 each); the
// frontier count within AMemoryLimit bytes (0: DefaultFrontierMemoryLimit()).
TCountReach CountReach(int AColumns, int ARows, TCounterKind ACounter, std::uint64_t AMemoryLimit = 0);
// AReach once its frontier count has run out of memory with AError.
TCountReach RanOutOfMemory(TCountReach AReach, const TFrontierMemoryError& AError);

// Why AReach is refused, as a clause without a capital or a full stop: "the
// frontier count of 7 x 7 needs about 115.6 GB for its states (1313550821 at
// once), more than the 18.2 GB it may hold"; empty when in reach.
std::string RefusalText(const TCountReach& AReach);

// "1.5 GB", "69 MB" (1 MB at least): the frontier count's memory in its messages.
std::string MemoryText(std::uint64_t ABytes);
// "20 of 36 squares, 1234 states, 5 MB": how far a frontier count is.
std::string FrontierProgressText(const TFrontierProgress& AProgress);

// One count of tours from Start: to End, or to every end square when End is none.
struct TCountTask {
    int Columns = 6;
    int Rows = 6;
    TPoint Start;                                 // 0-based, row 0 = rank 1
    std::optional<TPoint> End;
    TCounterKind Counter = TCounterKind::Search;  // as CounterFor gives it
    int Threads = 0;                              // 0: every core the process may use
    std::uint64_t MemoryLimit = 0;                // the frontier count's; 0: DefaultFrontierMemoryLimit()
    const std::atomic<bool>* Stop = nullptr;      // ends the count early when set
};

// How far a count is, as its counter tells it: Search for the enumeration,
// Frontier for the frontier count.
struct TCountStatus {
    TCounterKind Counter = TCounterKind::Search;
    TCountProgress Search;
    TFrontierProgress Frontier;
};
using TCountStatusFn = std::function<void(const TCountStatus&)>;

// What a count found. When Stopped or refused, Ends is empty and Tours 0.
struct TCountedTours {
    // Every end square's tours; with an End only that square's.
    TEndCounts Ends;
    TExactCount Tours = 0;  // the pair's, or every end's together
    bool Stopped = false;   // the stop request ended it
    TCountRefusal Refusal = TCountRefusal::None;
    std::string Reason;     // RefusalText of the refusal
};

// Counts ATask by its counter, on its threads, handing AOnStatus the progress
// on the calling thread. What CountReach refuses is refused before it starts,
// and a frontier count that would pass its memory is refused when it would; a
// board with no open tour at all (HasOpenTour) is answered at once with 0s, as
// is a pair the colour rule forbids. Throws std::invalid_argument for a square
// off the board.
TCountedTours CountTours(const TCountTask& ATask, const TCountStatusFn& AOnStatus = {});
