// Whole-board runs on one thread and on every core: all four quadrants' pairs,
// each with the ladder of retries, as `quorvane-batch --all` runs them.
#include "pair_runner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

std::vector<TBatchPair> WholeBoard()
{
    std::vector<TBatchPair> pairs;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        const std::vector<TBatchPair> quarter = QuadrantPairs(quadrant);
        pairs.insert(pairs.end(), quarter.begin(), quarter.end());
    }
    return pairs;
}

// Arguments: budget, threads (0: every core).
void BM_WholeBoard(benchmark::State& AState)
{
    const std::vector<TBatchPair> pairs = WholeBoard();
    TPairRunner runner;
    runner.Budget = static_cast<int>(AState.range(0));
    runner.Threads = AState.range(1) > 0 ? static_cast<int>(AState.range(1))
                                         : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    for (auto _ : AState)
        runner.Run(pairs, [](const TPairResult&) { return true; });
    AState.counters["threads"] = runner.Threads;
    AState.counters["tries/s"] = benchmark::Counter(static_cast<double>(runner.Tries()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeBoard)
    ->ArgNames({"budget", "threads"})->Args({100, 1})->Args({100, 0})->Args({5000, 1})->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ComputeStatistics("min", Fastest);

}  // namespace

BENCHMARK_MAIN();
