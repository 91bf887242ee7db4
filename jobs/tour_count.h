#pragma once

#include "complete_search.h"
#include "threads.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exact counts of directed open tours, exhaustive, on every core. Boards up to
// 7 x 7, whose 165,575,218,320 tours take hours of a many-core machine; each
// larger board has vastly more.
inline constexpr int MinCountSize = 5;
inline constexpr int MaxCountSize = 7;
// A count is shared out in at most this many shares.
inline constexpr int MaxCountShares = 10000;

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

// How far a count is, handed to its progress callback on the calling thread
// whenever a piece of work starts or ends, and at least every tenth of a second.
struct TCountProgress {
    int Pieces = 0;          // pieces of work in the count (in its share)
    int PiecesStarted = 0;   // begun, those done included
    int PiecesDone = 0;      // finished, those a checkpoint brought included
    std::int64_t Nodes = 0;  // squares entered by the pieces done
    std::int64_t Tours = 0;  // tours the pieces done stand for, by symmetry
    double Seconds = 0;      // since the count began
    // Time left, estimated from the pieces this run finished; negative while unknown.
    double SecondsLeft = -1;
};
using TCountProgressFn = std::function<void(const TCountProgress&)>;

// The threads a count uses when none are asked for: AvailableCpus().
int DefaultCountThreads();

// The counts share the work out on AThreads threads (0: DefaultCountThreads());
// the figures do not depend on the number of threads nor on their timing. AStop,
// when given, ends a count early. ASize must lie in 5 .. MaxCountSize and the
// squares on the board, or std::invalid_argument is thrown.

// The tours from AStart to AEnd; Pairs is empty when the colour rule allows no
// tour between them.
TTourCount CountPairTours(int ASize, TPoint AStart, TPoint AEnd, int AThreads = 0,
                          const std::atomic<bool>* AStop = nullptr, const TCountProgressFn& AOnProgress = {});
// The tours from AStart to every end square.
TTourCount CountToursFrom(int ASize, TPoint AStart, int AThreads = 0, const std::atomic<bool>* AStop = nullptr,
                          const TCountProgressFn& AOnProgress = {});
// Every directed open tour of the board.
TTourCount CountAllTours(int ASize, int AThreads = 0, const std::atomic<bool>* AStop = nullptr,
                         const TCountProgressFn& AOnProgress = {});

// What to count: the whole board, the tours from Start, or from Start to End;
// and which of Shares disjoint shares of the work (Share from 1 to Shares).
// Pieces, when given, is how many pieces the count is split into at least (as
// far as the prefixes go); the figures are the same for every split.
struct TCountRequest {
    int Size = 6;
    std::optional<TPoint> Start;
    std::optional<TPoint> End;  // only with Start
    int Share = 1;
    int Shares = 1;
    int Pieces = 0;  // 0: as many as the board needs
};

// The request a state names (see TTourCounter::State), with the default split;
// none when its request line cannot be read.
std::optional<TCountRequest> StateRequest(std::string_view ARequestLine);

// What a count run hands out besides its result, each called on the calling thread.
struct TCountHooks {
    TCountProgressFn OnProgress;
    // Each pair's figure, in the order of TTourCount::Pairs, as soon as it and
    // every pair before it are counted; returning false stops the count.
    std::function<bool(const TPairCount&)> OnPair;
    // The state to keep (see TTourCounter::State) every SaveInterval and once at
    // the end, stopped or not; returning false stops the count.
    std::function<bool(const std::string&)> OnSave;
    std::chrono::milliseconds SaveInterval{30000};
    // Starts the count's threads; empty: std::thread.
    TThreadLauncher Launch;
    // Called once when fewer threads could be started than the run asked for:
    // AStarted of AAsked (0: the calling thread counts alone).
    std::function<void(int AStarted, int AAsked)> OnFewerThreads;
};

// One count, split into pieces that are counted once per class of start squares
// under the board's eight symmetries (and once per class of first moves where a
// symmetry keeps the start, and the end, in place), the figures mapped back to
// every pair. The pieces and their order depend on the request only, so a share
// is the same set of pieces on every machine, and a saved state resumes exactly.
class TTourCounter {
public:
    // Throws std::invalid_argument for a size outside 5 .. MaxCountSize, a square
    // off the board, an end without a start or a share outside 1 .. Shares.
    explicit TTourCounter(const TCountRequest& ARequest);
    ~TTourCounter();
    TTourCounter(const TTourCounter&) = delete;
    TTourCounter& operator=(const TTourCounter&) = delete;

    const TCountRequest& Request() const;
    int Pieces() const;      // in this share
    int PiecesDone() const;  // of those, by a run or a state taken up
    // The longest state State() can write for this count: a longer file is not one.
    std::size_t MaxStateSize() const;

    // The pieces done and their figures as text, a versioned format that names
    // the request and ends with a checksum.
    std::string State() const;
    // Takes up the state State() wrote for the same request; on anything else
    // (damaged, another program's, another count's, figures whose sums do not
    // fit in 64 bits) returns false with the reason.
    bool Resume(std::string_view AState, std::string& AProblem);

    // Counts the pieces not yet done on AThreads threads (0: DefaultCountThreads()).
    // Stopped when AStop or a hook ended it first; then Pairs is empty, the
    // finished pieces stay done and State() keeps them. When a thread fails
    // (memory ran out), the others stop, the state is handed to OnSave once
    // more, and Run throws the failure on the calling thread.
    TTourCount Run(int AThreads, const std::atomic<bool>* AStop = nullptr, const TCountHooks& AHooks = {});

private:
    struct TData;
    struct TRun;
    std::unique_ptr<TData> D;
};
