// The frontier count against the enumeration: the directed open tours of long
// boards on every core the process may use (run under `taskset -c 0,1` for two),
// with the peak of states and memory; the exhaustive count of jobs/tour_count.h
// beside it on the square boards it reaches.
#include "frontier_count.h"
#include "threads.h"
#include "tour_count.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

// Args: columns, rows, closed (0 or 1). The label is the exact total.
void BM_Frontier(benchmark::State& AState)
{
    TFrontierRequest request;
    request.Columns = static_cast<int>(AState.range(0));
    request.Rows = static_cast<int>(AState.range(1));
    request.Closed = AState.range(2) != 0;
    TFrontierCount count;
    for (auto _ : AState)
        count = CountFrontier(request);
    AState.SetLabel(ExactCountText(count.Total));
    AState.counters["threads"] = AvailableCpus();
    AState.counters["peak_states"] = static_cast<double>(count.PeakStates);
    AState.counters["peak_MB"] = static_cast<double>(count.PeakBytes) / 1e6;
}
BENCHMARK(BM_Frontier)->ArgNames({"columns", "rows", "closed"})
    ->Args({5, 5, 0})->Args({6, 6, 0})->Args({6, 6, 1})->Args({16, 3, 0})->Args({16, 4, 0})
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", Fastest)->UseRealTime();
BENCHMARK(BM_Frontier)->ArgNames({"columns", "rows", "closed"})->Args({16, 5, 0})->Args({10, 6, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2)->ComputeStatistics("min", Fastest)->UseRealTime();
BENCHMARK(BM_Frontier)->ArgNames({"columns", "rows", "closed"})->Args({16, 6, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same totals by the enumeration, on every core.
void BM_Enumeration(benchmark::State& AState)
{
    TTourCount count;
    for (auto _ : AState)
        count = CountAllTours(static_cast<int>(AState.range(0)), AvailableCpus());
    AState.SetLabel(std::to_string(count.Total));
    AState.counters["threads"] = AvailableCpus();
}
BENCHMARK(BM_Enumeration)->ArgName("size")->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(2)->ComputeStatistics("min", Fastest)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
