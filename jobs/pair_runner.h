#pragma once

#include "records.h"
#include "tour_jobs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What one pair of a run leaves: its record and the lines the log gets for it.
struct TPairResult {
    TPairRecord Record;
    std::vector<std::string> Lines;
};

// The counts of the pairs a run handed back.
struct TRunSummary {
    TStatsrec Stats;
    std::int64_t TotalTries = 0;
    bool Stopped = false;  // RequestStop ended the run before its last pair
};

// Runs the pairs of a batch or of a whole board on several threads, each with
// a board and tour jobs of its own, and hands the results back in the order of
// the pairs: what comes out is the same for every number of threads, and the
// same as one board running the pairs in order writes (tour numbers included).
class TPairRunner {
public:
    // AThreads 0 or less: as many as the machine has cores.
    TPairRunner(int ASize, int ABudget, int AThreads = 0);

    // Runs APairs and calls AEmit with each pair's result, in the order of
    // APairs, on the calling thread. After a stop request no further result is
    // handed back; the pairs that were handed back are complete.
    TRunSummary Run(const std::vector<TPair>& APairs, const std::function<void(const TPairResult&)>& AEmit);

    // Ends the run as soon as possible: the searches stop at their next pump.
    // Safe from any thread and from a signal handler.
    void RequestStop() { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }

    int Threads() const { return FThreads; }

private:
    int FSize;
    int FBudget;
    int FThreads;
    std::atomic<bool> FStop{false};
};
