// The complete search and the exact counts: nodes per second, whole sets of
// pairs, the 6 x 6 count on one thread and on every core, and what each pruning
// rule buys.
#include "complete_search.h"
#include "tour_count.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// On a shared machine the fastest of several repetitions is the steadiest figure.
// (Its rate counters are the slowest repetition's: divide nodes by the time.)
double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

struct TPair {
    TPoint Start;
    TPoint End;
};

TPoint Named(const char* AName)
{
    return {AName[0] - 'A', std::stoi(AName + 1) - 1};
}

// The 40 pairs of 8 x 8 that the Warnsdorff search leaves unsolved at budget 100.
std::vector<TPair> OpenAtBudget100()
{
    static const char* const names[][2] = {
        {"B1", "C7"}, {"B1", "B8"}, {"D1", "E1"}, {"D1", "D8"}, {"A2", "H2"}, {"A2", "G3"}, {"C2", "B8"},
        {"B3", "H2"}, {"A4", "H4"}, {"A4", "A5"}, {"E1", "D1"}, {"E1", "E8"}, {"G1", "F7"}, {"G1", "G8"},
        {"F2", "G8"}, {"H2", "A2"}, {"H2", "B3"}, {"G3", "A2"}, {"H4", "A4"}, {"H4", "H5"}, {"A5", "A4"},
        {"A5", "H5"}, {"B6", "H7"}, {"A7", "G6"}, {"A7", "H7"}, {"C7", "B1"}, {"B8", "B1"}, {"B8", "C2"},
        {"D8", "D1"}, {"D8", "E8"}, {"H5", "H4"}, {"H5", "A5"}, {"G6", "A7"}, {"F7", "G1"}, {"H7", "B6"},
        {"H7", "A7"}, {"E8", "E1"}, {"E8", "D8"}, {"G8", "G1"}, {"G8", "F2"},
    };
    std::vector<TPair> pairs;
    for (const auto& name : names)
        pairs.push_back({Named(name[0]), Named(name[1])});
    return pairs;
}

// Every pair the colour rule allows, or every AStride-th of them.
std::vector<TPair> AllowedPairs(int N, int AStride)
{
    std::vector<TPair> pairs;
    int index = 0;
    for (int a = 0; a < N * N; ++a)
        for (int b = 0; b < N * N; ++b) {
            const TPoint start{a % N, a / N};
            const TPoint end{b % N, b / N};
            if (ColoursAllowTour(N, start, end) && index++ % AStride == 0)
                pairs.push_back({start, end});
        }
    return pairs;
}

void ReportNodes(benchmark::State& AState, std::int64_t ANodes, std::size_t APairs)
{
    AState.counters["pairs"] = benchmark::Counter(static_cast<double>(APairs));
    AState.counters["nodes"] = benchmark::Counter(static_cast<double>(ANodes) / AState.iterations());
    AState.counters["nodes/s"] = benchmark::Counter(static_cast<double>(ANodes), benchmark::Counter::kIsRate);
}

// Searches every pair once per iteration; every pair must be found.
void SearchPairs(benchmark::State& AState, int N, const std::vector<TPair>& APairs, unsigned ARules)
{
    TCompleteSearch search(N);
    search.Rules = ARules;
    std::int64_t nodes = 0;
    for (auto _ : AState)
        for (const TPair& pair : APairs) {
            if (search.Search(pair.Start, pair.End) != TVerdict::Found) {
                AState.SkipWithError("a pair was not found");
                return;
            }
            nodes += search.Nodes();
        }
    ReportNodes(AState, nodes, APairs.size());
}

void BM_Open8x8(benchmark::State& AState)
{
    SearchPairs(AState, 8, OpenAtBudget100(), static_cast<unsigned>(AState.range(0)));
}
BENCHMARK(BM_Open8x8)->ArgName("rules")->Arg(PruneNone)->Arg(PruneDegree)->Arg(PruneConnected)->Arg(PruneAll)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest);

// Every opposite-colour pair of 6 x 6 (648), 8 x 8 (2048) and every 7th of 10 x 10
// (715), a sample of 12 x 12 and 16 x 16.
void BM_Pairs(benchmark::State& AState)
{
    const int n = static_cast<int>(AState.range(0));
    const int stride = static_cast<int>(AState.range(1));
    SearchPairs(AState, n, AllowedPairs(n, stride), static_cast<unsigned>(AState.range(2)));
}
BENCHMARK(BM_Pairs)->ArgNames({"size", "stride", "rules"})
    ->ArgsProduct({{6, 8}, {1}, {PruneDegree, PruneAll}})
    ->ArgsProduct({{10}, {7}, {PruneDegree, PruneAll}})
    ->ArgsProduct({{12}, {11}, {PruneDegree, PruneAll}})
    ->ArgsProduct({{16}, {31}, {PruneDegree, PruneAll}})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest);

// Counting from every start square on one thread, with each set of rules.
void BM_CountRules(benchmark::State& AState)
{
    const int n = static_cast<int>(AState.range(0));
    TCompleteSearch counter(n);
    counter.Rules = static_cast<unsigned>(AState.range(1));
    std::int64_t nodes = 0;
    std::int64_t tours = 0;
    for (auto _ : AState) {
        tours = 0;
        for (int square = 0; square < n * n; ++square) {
            const TPoint prefix[] = {{square % n, square / n}};
            counter.CountTours(prefix, std::nullopt);
            nodes += counter.Nodes();
            tours += counter.Count();
        }
    }
    AState.counters["tours"] = benchmark::Counter(static_cast<double>(tours));
    ReportNodes(AState, nodes, 0);
}
BENCHMARK(BM_CountRules)->ArgNames({"size", "rules"})
    ->Args({5, PruneNone})->Args({5, PruneDegree})->Args({5, PruneConnected})->Args({5, PruneAll})
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CountRules)->ArgNames({"size", "rules"})->Args({6, PruneDegree})->Args({6, PruneAll})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Fastest);

// What remembering positions buys: the tours that begin with a fixed path, on
// one thread, remembering the positions with 0 (none), 12 or 14 free squares.
void BM_CountMemo(benchmark::State& AState)
{
    const int n = static_cast<int>(AState.range(0));
    TCompleteSearch counter(n);
    counter.Rules = PruneDegree;
    counter.MemoSquares = static_cast<int>(AState.range(1));
    // A1 B3 and, on 7 x 7, on along the edge: a piece of some seconds.
    const std::vector<TPoint> prefix =
        n == 6 ? std::vector<TPoint>{{0, 0}, {1, 2}}
               : std::vector<TPoint>{{0, 0}, {1, 2}, {0, 4}, {1, 6}, {3, 5}, {5, 6}, {6, 4}, {5, 2}, {6, 0}, {4, 1},
                                     {2, 0}, {0, 1}, {1, 3}, {0, 5}};
    std::int64_t nodes = 0;
    for (auto _ : AState) {
        counter.CountTours(prefix, std::nullopt);
        nodes += counter.Nodes();
    }
    AState.counters["tours"] = benchmark::Counter(static_cast<double>(counter.Count()));
    ReportNodes(AState, nodes, 0);
}
BENCHMARK(BM_CountMemo)->ArgNames({"size", "memo"})->ArgsProduct({{6}, {0, 12, 14}})
    ->Unit(benchmark::kMillisecond)->Repetitions(3)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CountMemo)->ArgNames({"size", "memo"})->ArgsProduct({{7}, {0, 12, 14}})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Fastest);

// The whole-board counts through the tour jobs, on 1 thread and on every core
// (threads 0).
void BM_CountAll(benchmark::State& AState)
{
    const int n = static_cast<int>(AState.range(0));
    const int threads = static_cast<int>(AState.range(1));
    TTourCount count;
    std::int64_t nodes = 0;
    for (auto _ : AState) {
        count = CountAllTours(n, threads);
        nodes += count.Nodes;
    }
    AState.counters["threads"] = benchmark::Counter(threads > 0 ? threads : DefaultCountThreads());
    AState.counters["tours"] = benchmark::Counter(static_cast<double>(count.Total));
    ReportNodes(AState, nodes, count.Pairs.size());
}
BENCHMARK(BM_CountAll)->ArgNames({"size", "threads"})->Args({5, 1})->Args({5, 0})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest)->UseRealTime();
BENCHMARK(BM_CountAll)->ArgNames({"size", "threads"})->Args({6, 1})->Args({6, 2})->Args({6, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ComputeStatistics("min", Fastest)
    ->UseRealTime();

// One pair's count on one thread with each set of rules: A1 to B3 on 6 x 6.
void BM_CountPairRules(benchmark::State& AState)
{
    TCompleteSearch counter(6);
    counter.Rules = static_cast<unsigned>(AState.range(0));
    const TPoint corner[] = {{0, 0}};
    std::int64_t nodes = 0;
    for (auto _ : AState) {
        counter.CountTours(corner, TPoint{1, 2});
        nodes += counter.Nodes();
    }
    AState.counters["tours"] = benchmark::Counter(static_cast<double>(counter.Count()));
    ReportNodes(AState, nodes, 1);
}
BENCHMARK(BM_CountPairRules)->ArgName("rules")
    ->Arg(PruneDegree)->Arg(PruneAll)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", Fastest);

// One pair's count: A1 to B3 on 6 x 6, the closed tours of the board.
void BM_CountPair(benchmark::State& AState)
{
    const int threads = static_cast<int>(AState.range(0));
    TTourCount count;
    std::int64_t nodes = 0;
    for (auto _ : AState) {
        count = CountPairTours(6, {0, 0}, {1, 2}, threads);
        nodes += count.Nodes;
    }
    AState.counters["tours"] = benchmark::Counter(static_cast<double>(count.Total));
    ReportNodes(AState, nodes, count.Pairs.size());
}
BENCHMARK(BM_CountPair)->ArgName("threads")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ComputeStatistics("min", Fastest)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
