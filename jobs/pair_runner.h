#pragma once

#include "complete_search.h"
#include "records.h"
#include "batch_plan.h"
#include "threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What one pair came to: its record, the log lines the window would show, and
// its tour number (the searched pairs counted up to it, as one board counts them).
struct TPairResult {
    TPairRecord Record;
    std::vector<std::string> Lines;  // empty when the runner's LinesAsText is set
    int TourNumber = 0;
    // The same lines as one text, each ended by a line break. It lies in the
    // runner's buffers: valid only while AOnResult runs.
    std::string_view Text;
    // The next result is ready as well and follows at once: a receiver that
    // writes may flush only when this is false.
    bool MoreReady = false;
};

// Takes one result of a run; false ends the run.
using TResultHandler = std::function<bool(TPairResult& AResult)>;

// Gives ARecord, as the ladder left it, its verdict: the complete search (ASearch,
// of the record's board size) decides a pair the ladder left unsolved, with
// ANodeLimit nodes at most (0: no limit). False when AStop cut it short.
bool ProveRecord(TPairRecord& ARecord, TCompleteSearch& ASearch, std::int64_t ANodeLimit,
                 const std::atomic<bool>* AStop);

// Runs the pairs of a batch on Threads threads, each with a board of Columns x Rows and
// tour jobs of its own, and hands every result to AOnResult on the calling
// thread, in the order of APairs, whatever the threads' timing: the results are
// those one board running the pairs in order gives, tour numbers included. The run ends early when
// AOnResult returns false or AStop is set; a pair cut short is not handed on.
// AOnProgress is called on the calling thread now and then while it waits.
//
// Threads > 1 starts that many threads at most, and no more than the batch has
// chunks; they take the pairs a chunk at a time, write each pair's lines into
// the chunk's own text, and stay with the runner from one Run to the next (the
// calling thread only hands the results on). A thread that cannot be started
// leaves the work to those that did, or with none to the calling thread. When a
// thread fails (memory ran out), Run ends and throws its exception on the
// calling thread. One Run at a time.
class TPairRunner {
public:
    TPairRunner();
    ~TPairRunner();

    // The board's shape: columns x rows.
    int Columns = DefaultBoardSize;
    int Rows = DefaultBoardSize;
    int Budget = 100;
    int Threads = 1;
    const std::atomic<bool>* Stop = nullptr;
    // Every pair the ladder leaves unsolved then goes to the complete search,
    // which gives up after NodeLimit nodes (0: never); each record gets a verdict.
    bool Prove = false;
    std::int64_t NodeLimit = 0;
    // The complete search's pruning rules and candidate order (TCompleteSearch's).
    unsigned CompleteRules = PruneAll;
    bool CompleteOrdered = true;
    std::function<void(std::int64_t AFinishedPairs, std::int64_t ATries)> OnProgress;

    // Pairs a thread takes at a time; 0: as many as spread the batch well over
    // the threads, 32 at most.
    int ChunkPairs = 0;
    // Results carry their lines in Text only, which saves an allocation a line.
    bool LinesAsText = false;
    // Starts the threads; empty: std::thread.
    TThreadLauncher Launch;
    // Called on the calling thread, once, when fewer threads could be started than
    // a run asked for: AStarted of AAsked (0: the calling thread runs alone).
    std::function<void(int AStarted, int AAsked)> OnFewerThreads;

    // Hands AOnResult every result in the order of APairs; it may move what it
    // keeps out of the result, and false from it ends the run. True when every
    // pair was handed on.
    bool Run(const std::vector<TPair>& APairs, const TResultHandler& AOnResult);

    // Tries and complete-search nodes of every pair searched so far.
    std::int64_t Tries() const { return FTries.load(); }
    std::int64_t Nodes() const { return FNodes.load(); }
    // The threads the runner has started and keeps.
    int StartedThreads() const;
    // The waits of the calling thread for a chunk, and those of them that ended
    // by their timeout though the chunk was ready: a wake-up that did not come.
    std::int64_t Waits() const { return FWaits; }
    std::int64_t LateWakeUps() const { return FLateWakeUps; }

private:
    struct TPool;
    struct TJob;

    bool RunHere(const std::vector<TPair>& APairs, const std::vector<int>& ATourNumbers,
                 const TResultHandler& AOnResult);
    // Runs AJob on AWanted threads of the pool; nullopt when not one could be started.
    std::optional<bool> RunOnPool(TJob& AJob, int AWanted, const TResultHandler& AOnResult);
    // Starts the threads AJob lacks up to AWanted, which join it at once; returns
    // how many work on it.
    int Grow(TJob& AJob, int AWanted);
    bool HandOver(TJob& AJob, const TResultHandler& AOnResult);

    std::atomic<std::int64_t> FTries{0};
    std::atomic<std::int64_t> FNodes{0};
    std::int64_t FWaits = 0;
    std::int64_t FLateWakeUps = 0;
    std::unique_ptr<TPool> FPool;
};
