#pragma once

#include "records.h"
#include "tour_jobs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What one pair came to: its record, the log lines the window would show, and
// its tour number (the searched pairs counted up to it, as one board counts them).
struct TPairResult {
    TPairRecord Record;
    std::vector<std::string> Lines;
    int TourNumber = 0;
};

class TCompleteSearch;

// Gives ARecord, as the ladder left it, its verdict: the complete search (ASearch,
// of the record's board size) decides a pair the ladder left unsolved, with
// ANodeLimit nodes at most (0: no limit). False when AStop cut it short.
bool ProveRecord(TPairRecord& ARecord, TCompleteSearch& ASearch, std::int64_t ANodeLimit,
                 const std::atomic<bool>* AStop);

// Runs the pairs of a batch on Threads threads, each with a board of Size and
// tour jobs of its own, and hands every result to AOnResult on the calling
// thread, in the order of APairs, whatever the threads' timing: the results are
// those one board running the pairs in order gives, tour numbers included. The run ends early when
// AOnResult returns false or AStop is set; a pair cut short is not handed on.
// AOnProgress is called on the calling thread now and then while it waits.
class TPairRunner {
public:
    int Size = DefaultBoardSize;
    int Budget = 100;
    int Threads = 1;
    const std::atomic<bool>* Stop = nullptr;
    // Every pair the ladder leaves unsolved then goes to the complete search,
    // which gives up after NodeLimit nodes (0: never); each record gets a verdict.
    bool Prove = false;
    std::int64_t NodeLimit = 0;
    std::function<void(std::int64_t AFinishedPairs, std::int64_t ATries)> OnProgress;

    // True when every pair was handed on.
    bool Run(const std::vector<TPair>& APairs, const std::function<bool(const TPairResult&)>& AOnResult);

    std::int64_t Tries() const { return FTries.load(); }

private:
    std::atomic<std::int64_t> FTries{0};
};
