// Tries per second of the search: single attempts and whole quadrant batches,
// headless (no pumps, no animation).
#include "board.h"
#include "tour_jobs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// On a shared machine the fastest of several repetitions is the steadiest figure.
double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

void ReportTries(benchmark::State& AState, std::int64_t ATries)
{
    AState.counters["tries"] = benchmark::Counter(static_cast<double>(ATries) / AState.iterations());
    AState.counters["tries/s"] = benchmark::Counter(static_cast<double>(ATries), benchmark::Counter::kIsRate);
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
    jobs.WritePair(startCol, 0, endCol, endRow);
    for (auto _ : AState)
        benchmark::DoNotOptimize(jobs.RunAttempt(0, false));
    ReportTries(AState, jobs.TotalTries);
}
BENCHMARK(BM_OneAttempt)
    ->ArgNames({"endcol", "endrow", "budget"})->Args({7, 6, 100})->Args({2, 6, 5000})
    ->Repetitions(10)->ComputeStatistics("min", Fastest);

void BM_Quadrant(benchmark::State& AState)
{
    TTourHost host;
    TBoard board;
    board.MaxMoves = static_cast<int>(AState.range(0));
    TTourJobs jobs(board, host);
    for (auto _ : AState)
        jobs.FindAllInQuadrant(1);
    ReportTries(AState, jobs.TotalTries);
}
BENCHMARK(BM_Quadrant)
    ->ArgName("budget")->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)
    ->Repetitions(10)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
