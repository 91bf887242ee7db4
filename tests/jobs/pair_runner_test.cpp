#include "pair_runner.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

std::vector<TPairResult> RunAll(const std::vector<TBatchPair>& APairs, int AThreads, int ABudget = 100)
{
    TPairRunner runner;
    runner.Threads = AThreads;
    runner.Budget = ABudget;
    std::vector<TPairResult> results;
    EXPECT_TRUE(runner.Run(APairs, [&](const TPairResult& AResult) {
        results.push_back(AResult);
        return true;
    }));
    return results;
}

TEST(QuadrantPairs, NumbersTheSearchedPairsAsTheBatchDoes)
{
    const std::vector<TBatchPair> pairs = QuadrantPairs(1);
    ASSERT_EQ(pairs.size(), 1024U);
    EXPECT_EQ(pairs[0].Start, (TPoint{0, 0}));
    EXPECT_EQ(pairs[0].End, (TPoint{0, 0}));
    EXPECT_EQ(pairs[1].End, (TPoint{1, 0}));
    EXPECT_EQ(pairs[1].TourNumber, 1);
    EXPECT_EQ(pairs[1022].TourNumber, 512) << "D4 to G8, the last searched pair";
    EXPECT_EQ(pairs[1023].Start, (TPoint{3, 3}));
}

TEST(PairRunner, HandsResultsOnInOrderWhateverTheThreads)
{
    std::vector<TBatchPair> pairs = QuadrantPairs(2);
    pairs.resize(300);
    const std::vector<TPairResult> one = RunAll(pairs, 1, 1000);
    const std::vector<TPairResult> many = RunAll(pairs, 8, 1000);
    ASSERT_EQ(one.size(), pairs.size());
    ASSERT_EQ(many.size(), pairs.size());
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        EXPECT_EQ(many[k].Lines, one[k].Lines) << k;
        EXPECT_EQ(many[k].Record.Start, pairs[k].Start) << k;
        EXPECT_EQ(many[k].Record.End, pairs[k].End) << k;
        EXPECT_EQ(many[k].Record.TotalTries, one[k].Record.TotalTries) << k;
        EXPECT_EQ(many[k].Record.Tour, one[k].Record.Tour) << k;
    }
}

// Pair by pair, the runner's lines and records are those of the window's batch.
TEST(PairRunner, WritesWhatTheQuadrantBatchWrites)
{
    TJobsFixture f(100);
    f.Jobs.FindAllInQuadrant(3);
    std::vector<std::string> lines;
    const std::vector<TPairResult> results = RunAll(QuadrantPairs(3), 5);
    ASSERT_EQ(results.size(), f.Jobs.Records.size());
    for (std::size_t k = 0; k < results.size(); ++k) {
        lines.insert(lines.end(), results[k].Lines.begin(), results[k].Lines.end());
        EXPECT_EQ(results[k].Record.Outcome, f.Jobs.Records[k].Outcome) << k;
        EXPECT_EQ(results[k].Record.Attempt, f.Jobs.Records[k].Attempt) << k;
        EXPECT_EQ(results[k].Record.Tries, f.Jobs.Records[k].Tries) << k;
        EXPECT_EQ(results[k].Record.Tour, f.Jobs.Records[k].Tour) << k;
    }
    const std::vector<std::string> batchLines(f.Host.Memo.begin(), f.Host.Memo.end() - 3);
    EXPECT_EQ(lines, batchLines);
}

TEST(PairRunner, EndsWhenTheReceiverSaysSo)
{
    TPairRunner runner;
    runner.Threads = 4;
    int handed = 0;
    EXPECT_FALSE(runner.Run(QuadrantPairs(1), [&](const TPairResult&) { return ++handed < 10; }));
    EXPECT_EQ(handed, 10);
}

TEST(PairRunner, AStopHandsNothingMore)
{
    std::atomic<bool> stop{true};
    TPairRunner runner;
    runner.Threads = 3;
    runner.Stop = &stop;
    int handed = 0;
    EXPECT_FALSE(runner.Run(QuadrantPairs(1), [&](const TPairResult&) { return ++handed > 0; }));
    // Same-colour pairs need no search and may still be done, but nothing after a
    // pair that the stop cut short.
    EXPECT_LE(handed, 1);
}

}  // namespace
