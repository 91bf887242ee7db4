// Tries per second of the search: single attempts and whole quadrant batches on
// 8 x 8, headless (no pumps, no animation), with the readable search (Solve) and
// with the fast one (SolveFast) in both its cores; and whole-board runs on one
// thread and on every core.
#include "batch_plan.h"
#include "board.h"
#include "pair_runner.h"
#include "tour_jobs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// On a shared machine the fastest of several repetitions is the steadiest figure.
double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

// Wall time of the timed loop, for the time per try.
class TStopwatch {
public:
    void Start() { FStarted = std::chrono::steady_clock::now(); }
    void Stop() { FTotal += std::chrono::steady_clock::now() - FStarted; }
    double Nanoseconds() const { return std::chrono::duration<double, std::nano>(FTotal).count(); }

private:
    std::chrono::steady_clock::time_point FStarted;
    std::chrono::steady_clock::duration FTotal{};
};

void ReportTries(benchmark::State& AState, std::int64_t ATries, const TStopwatch& AWatch)
{
    AState.counters["tries"] = benchmark::Counter(static_cast<double>(ATries) / static_cast<double>(AState.iterations()));
    AState.counters["tries/s"] = benchmark::Counter(static_cast<double>(ATries), benchmark::Counter::kIsRate);
    AState.counters["ns/try"] = benchmark::Counter(AWatch.Nanoseconds() / static_cast<double>(ATries));
}

// Search 0: the readable search; 1: the fast one, portable core; 2: the fast
// one, vector core (the best the processor has where it lacks that one).
void UseSearch(TTourJobs& AJobs, std::int64_t ASearch)
{
    AJobs.ReadableSearch = ASearch == 0;
    SetSearchCore(ASearch == 2 ? TSearchCore::Vector : TSearchCore::Portable);
}

// One attempt: A1 to H7 completes straight away (63 tries); B1 to C7 fails and
// uses the whole budget.
void BM_OneAttempt(benchmark::State& AState)
{
    const int endCol = static_cast<int>(AState.range(0));
    const int endRow = static_cast<int>(AState.range(1));
    const int startCol = endCol == 7 ? 0 : 1;
    TTourHost host;
    TBoard board;
    board.MaxMoves = static_cast<int>(AState.range(2));
    TTourJobs jobs(board, host);
    UseSearch(jobs, AState.range(3));
    jobs.WritePair(startCol, 0, endCol, endRow);
    TStopwatch watch;
    for (auto _ : AState) {
        watch.Start();
        benchmark::DoNotOptimize(jobs.RunAttempt(0, false));
        watch.Stop();
    }
    ReportTries(AState, jobs.TotalTries, watch);
}
BENCHMARK(BM_OneAttempt)
    ->ArgNames({"endcol", "endrow", "budget", "search"})
    ->ArgsProduct({{7}, {6}, {100}, {0, 1, 2}})
    ->ArgsProduct({{2}, {6}, {5000}, {0, 1, 2}})
    ->Repetitions(10)->ComputeStatistics("min", Fastest);

void BM_Quadrant(benchmark::State& AState)
{
    TTourHost host;
    TBoard board;
    board.MaxMoves = static_cast<int>(AState.range(0));
    TTourJobs jobs(board, host);
    UseSearch(jobs, AState.range(1));
    TStopwatch watch;
    for (auto _ : AState) {
        watch.Start();
        jobs.FindAllInQuadrant(1);
        watch.Stop();
    }
    ReportTries(AState, jobs.TotalTries, watch);
}
BENCHMARK(BM_Quadrant)
    ->ArgNames({"budget", "search"})
    ->ArgsProduct({{100, 1000, 5000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ComputeStatistics("min", Fastest);

// The attempts of a quadrant 1 batch alone, as its ladders run them (each
// pair's rungs up to its first success, the same tries as the batch), without
// the log lines and the records: the search with its launcher, the figure to
// set beside a search that is timed alone.
void BM_QuadrantAttempts(benchmark::State& AState)
{
    struct TRung {
        TPoint MoveOne;
        TPoint MoveLast;
        int Rotation;
        bool Reversed;
    };
    TTourHost host;
    TBoard board;
    board.MaxMoves = static_cast<int>(AState.range(0));
    TTourJobs jobs(board, host);
    UseSearch(jobs, AState.range(1));
    std::vector<TRung> rungs;
    for (const TPair& pair : QuadrantPairs(8, 1)) {
        if (!ColoursAllowTour(8, pair.Start, pair.End))
            continue;
        TPoint s = pair.Start;
        TPoint e = pair.End;
        std::vector<TRung> ladder{{s, e, 0, false}, {e, s, 0, true}};
        for (int i = 1; i <= 3; ++i) {
            s = RotatePoint(1, 8, s.X, s.Y);
            e = RotatePoint(1, 8, e.X, e.Y);
            ladder.push_back({s, e, i, false});
            ladder.push_back({e, s, i, true});
        }
        for (const TRung& rung : ladder) {
            rungs.push_back(rung);
            jobs.WritePair(rung.MoveOne.X, rung.MoveOne.Y, rung.MoveLast.X, rung.MoveLast.Y);
            if (jobs.RunAttempt(rung.Rotation, rung.Reversed))
                break;
        }
    }
    jobs.TotalTries = 0;
    TStopwatch watch;
    for (auto _ : AState) {
        watch.Start();
        for (const TRung& rung : rungs) {
            jobs.WritePair(rung.MoveOne.X, rung.MoveOne.Y, rung.MoveLast.X, rung.MoveLast.Y);
            benchmark::DoNotOptimize(jobs.RunAttempt(rung.Rotation, rung.Reversed));
        }
        watch.Stop();
    }
    ReportTries(AState, jobs.TotalTries, watch);
}
BENCHMARK(BM_QuadrantAttempts)
    ->ArgNames({"budget", "search"})
    ->ArgsProduct({{100, 1000, 5000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ComputeStatistics("min", Fastest);

// Every pair of an N x N board at budget 1000 (a tour of 16 x 16 takes 255 tries
// at least), on one thread and on every core.
void BM_WholeBoard(benchmark::State& AState)
{
    const int size = static_cast<int>(AState.range(0));
    const int threads = AState.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                              : static_cast<int>(AState.range(1));
    const std::vector<TPair> pairs = BoardPairs(size);
    std::int64_t tries = 0;
    TStopwatch watch;
    for (auto _ : AState) {
        watch.Start();
        TPairRunner runner;
        runner.Columns = runner.Rows = size;
        runner.Budget = 1000;
        runner.Threads = threads;
        runner.Run(pairs, [](const TPairResult&) { return true; });
        tries += runner.Tries();
        watch.Stop();
    }
    ReportTries(AState, tries, watch);
    AState.counters["threads"] = threads;
}
BENCHMARK(BM_WholeBoard)
    ->ArgNames({"size", "threads"})
    ->ArgsProduct({{8, 10, 12, 16}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Fastest)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
