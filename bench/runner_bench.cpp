// Whole boards at budget 1000 as the batch tool runs them, quadrant after
// quadrant on one runner, inside one process: on 1, 2, 4, 8 and every thread.
// Each repetition starts a new runner, so its threads' start is counted.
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

void BM_WholeBoardByQuadrants(benchmark::State& AState)
{
    const int size = static_cast<int>(AState.range(0));
    const int threads = AState.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                              : static_cast<int>(AState.range(1));
    std::vector<std::vector<TPair>> quadrants;
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        quadrants.push_back(QuadrantPairs(size, quadrant));
    std::int64_t tries = 0;
    for (auto _ : AState) {
        TPairRunner runner;
        runner.Columns = runner.Rows = size;
        runner.Budget = 1000;
        runner.Threads = threads;
        runner.LinesAsText = true;
        std::size_t bytes = 0;
        for (const std::vector<TPair>& pairs : quadrants)
            runner.Run(pairs, [&](const TPairResult& AResult) {
                bytes += AResult.Text.size();
                return true;
            });
        benchmark::DoNotOptimize(bytes);
        tries = runner.Tries();
    }
    AState.counters["threads"] = threads;
    AState.counters["tries"] = static_cast<double>(tries);
}
BENCHMARK(BM_WholeBoardByQuadrants)
    ->ArgNames({"size", "threads"})
    ->ArgsProduct({{8, 10, 12, 14, 16}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(10)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
