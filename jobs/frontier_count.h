#pragma once

#include "knight.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Exact counts of knight's paths on a Columns x Rows board by a frontier count:
// a dynamic program that takes the squares one by one along the board's longer
// side and keeps, for the squares where the part taken meets the rest, each
// square's degree so far and which path ends belong together. Equal states are
// merged, so the cost follows the number of states, not the number of tours.

// Counts that cannot overflow silently: sums and products go through CheckedAdd
// and CheckedMul, which throw std::overflow_error.
__extension__ typedef unsigned __int128 TExactCount;

TExactCount CheckedAdd(TExactCount A, TExactCount B);
TExactCount CheckedMul(TExactCount A, TExactCount B);
// The count in decimal digits, "0" for none.
std::string ExactCountText(TExactCount ACount);

// Sides the counter takes; the states of a board grow steeply with its shorter
// side, which decides whether a board is in reach (see EstimateFrontier).
inline constexpr int MinFrontierSide = 3;
inline constexpr int MaxFrontierSide = 16;

// What to count. Squares are 0-based (column, row), row 0 = rank 1.
//  - neither Start nor End: every directed open tour of the board;
//  - Start only: the tours from Start to each other square;
//  - Start and End: the tours from Start to End;
//  - Closed (no Start, no End): the closed tours, each once whatever its start
//    and direction.
struct TFrontierRequest {
    int Columns = 6;
    int Rows = 6;
    std::optional<TPoint> Start;
    std::optional<TPoint> End;  // only with Start
    bool Closed = false;
    int Threads = 0;                   // 0: every core the process may use
    std::uint64_t MemoryLimit = 0;     // bytes; 0: DefaultFrontierMemoryLimit()
    const std::atomic<bool>* Stop = nullptr;  // ends the count early when set
};

struct TFrontierEnd {
    TPoint End;
    TExactCount Tours = 0;
};

struct TFrontierCount {
    // Directed open tours (each path twice, once per direction, when neither end
    // is given; once, from Start, when Start is), or closed tours.
    TExactCount Total = 0;
    // With Start and no End: every other square in square order (A1, B1, ...,
    // A2, ...), the squares the colour rule forbids with 0.
    std::vector<TFrontierEnd> Ends;
    std::uint64_t PeakStates = 0;  // most states held at once (one step's and the next's)
    std::uint64_t PeakBytes = 0;   // most bytes held at once by the states' tables
    double Seconds = 0;
    bool Stopped = false;  // the stop request ended it; then the figures are empty
};

// How far a count is, handed to OnProgress on the calling thread after every
// step and at least every tenth of a second while one runs. A count from a start
// to every end square makes one pass per end square.
struct TFrontierProgress {
    int Passes = 1;
    int PassesDone = 0;
    int Steps = 0;       // squares of the board, over all passes
    int StepsDone = 0;
    std::uint64_t States = 0;  // held now: the step's states and the next step's so far
    std::uint64_t Bytes = 0;   // held now by the states' tables
    double Seconds = 0;        // since the count began
};

struct TFrontierHooks {
    std::function<void(const TFrontierProgress&)> OnProgress;
};

// The most states one step and the next hold together, and their bytes, for a
// request, estimated before it starts from the peaks measured on the whole board
// of every shape with a shorter side up to 6 (a start, an end or the closed count
// hold fewer); for a shorter side of 7 extrapolated from those; past 7 the states
// do not fit the counter's keys, and the estimate is past any memory.
struct TFrontierEstimate {
    std::uint64_t States = 0;
    std::uint64_t Bytes = 0;
    bool Measured = false;  // from measured peaks, not extrapolated
    bool InReach = false;   // false: the board is past what the counter can hold
};
TFrontierEstimate EstimateFrontier(const TFrontierRequest& ARequest);

// A share of the machine that a count may safely take: three quarters of the
// memory available now (/proc/meminfo, or the physical pages), and no more than
// three quarters of the address-space limit when one is set.
std::uint64_t DefaultFrontierMemoryLimit();

// The count would need more memory than its limit: a board past reach refused
// before it starts (Needed is the estimate), or a count stopped while it ran
// (Needed is what the next table would have brought the total to).
class TFrontierMemoryError : public std::runtime_error {
public:
    TFrontierMemoryError(const std::string& AWhat, std::uint64_t ANeeded, std::uint64_t ALimit);
    std::uint64_t Needed;
    std::uint64_t Limit;
};

// Counts what ARequest asks on ARequest.Threads threads; the figures do not
// depend on the number of threads. Throws std::invalid_argument for a side
// outside MinFrontierSide .. MaxFrontierSide, a square off the board, an end
// without a start, or ends with Closed; TFrontierMemoryError for a board past
// reach or when the running count would pass the memory limit. A caller that
// would rather refuse a board than start it compares EstimateFrontier with the
// limit first.
TFrontierCount CountFrontier(const TFrontierRequest& ARequest, const TFrontierHooks& AHooks = {});

