// Pairs on many threads: the same results in the same order as one board
// running them, for every number of threads; a stop hands back whole pairs only.
#include "pair_runner.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

namespace {

// A result as text: the lines, the outcome, the rung, the tries and the tour.
std::string Describe(const TPairResult& AResult)
{
    const TPairRecord& r = AResult.Record;
    std::string text = CellName(r.Start.X, r.Start.Y) + "-" + CellName(r.End.X, r.End.Y) + " "
                       + std::string(OutcomeName(r.Outcome)) + " " + std::string(AttemptName(r.Attempt)) + " "
                       + std::to_string(r.Tries) + "/" + std::to_string(r.TotalTries) + " " + MoveList(r.Tour);
    for (const std::string& line : AResult.Lines)
        text += "\n" + line;
    return text;
}

std::vector<std::string> RunOn(int AThreads, int ASize, int ABudget, const std::vector<TPair>& APairs,
                               TRunSummary* ASummary = nullptr)
{
    TPairRunner runner(ASize, ABudget, AThreads);
    std::vector<std::string> results;
    const TRunSummary summary = runner.Run(APairs, [&](const TPairResult& AResult) { results.push_back(Describe(AResult)); });
    EXPECT_FALSE(summary.Stopped);
    if (ASummary)
        *ASummary = summary;
    return results;
}

struct TRunCase {
    const char* Name;
    int Size;
    int Budget;
    int Quadrant;  // 0: the whole board
    friend void PrintTo(const TRunCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class PairRunnerTest : public testing::TestWithParam<TRunCase> {};

TEST_P(PairRunnerTest, EveryThreadCountGivesWhatOneBoardGives)
{
    const TRunCase& c = GetParam();
    const std::vector<TPair> pairs = c.Quadrant > 0 ? QuadrantPairs(c.Size, c.Quadrant) : BoardPairs(c.Size);

    // One board with the batch's own loop.
    TRecordingHost host;
    TBoard board(c.Size, &host);
    board.MaxMoves = c.Budget;
    TTourJobs jobs(board, host);
    if (c.Quadrant > 0)
        jobs.FindAllInQuadrant(c.Quadrant);
    else
        jobs.FindAllOnBoard();
    ASSERT_EQ(jobs.Records.size(), pairs.size());

    TRunSummary summary;
    const std::vector<std::string> one = RunOn(1, c.Size, c.Budget, pairs, &summary);
    ASSERT_EQ(one.size(), pairs.size());
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const TPairRecord& r = jobs.Records[i];
        EXPECT_EQ(one[i].substr(0, one[i].find('\n')),
                  CellName(r.Start.X, r.Start.Y) + "-" + CellName(r.End.X, r.End.Y) + " "
                      + std::string(OutcomeName(r.Outcome)) + " " + std::string(AttemptName(r.Attempt)) + " "
                      + std::to_string(r.Tries) + "/" + std::to_string(r.TotalTries) + " " + MoveList(r.Tour))
            << i;
        for (std::size_t at = one[i].find('\n'); at != std::string::npos;) {
            const std::size_t end = one[i].find('\n', at + 1);
            lines.push_back(one[i].substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            at = end;
        }
    }
    // The batch's log is the pairs' lines and three summary lines.
    const std::vector<std::string> batchLines(host.Memo.begin(), host.Memo.end() - 3);
    EXPECT_EQ(lines, batchLines);
    EXPECT_EQ(summary.Stats.Tried, jobs.Stats.Tried);
    EXPECT_EQ(summary.Stats.Solved, jobs.Stats.Solved);
    EXPECT_EQ(summary.Stats.Unsolved, jobs.Stats.Unsolved);
    EXPECT_EQ(summary.Stats.SameColor, jobs.Stats.SameColor);
    EXPECT_EQ(summary.TotalTries, jobs.TotalTries);
    EXPECT_EQ(BatchSummary(summary.Stats), host.Memo.back());

    for (const int threads : {2, 5})
        EXPECT_EQ(RunOn(threads, c.Size, c.Budget, pairs), one) << threads << " threads";
}

INSTANTIATE_TEST_SUITE_P(PairRunner, PairRunnerTest,
                         testing::Values(TRunCase{"Quadrant1", 8, 100, 1}, TRunCase{"Quadrant3AtBudget1000", 8, 1000, 3},
                                         TRunCase{"WholeBoard8", 8, 100, 0}, TRunCase{"WholeBoard7", 7, 100, 0},
                                         TRunCase{"WholeBoard10", 10, 1000, 0}),
                         [](const testing::TestParamInfo<TRunCase>& info) { return info.param.Name; });

TEST(PairRunner, StopFromTheCallbackHandsBackNoFurtherPair)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 1);
    const std::vector<std::string> all = RunOn(1, 8, 100, pairs);
    for (const int threads : {1, 4}) {
        TPairRunner runner(8, 100, threads);
        std::vector<std::string> results;
        const TRunSummary summary = runner.Run(pairs, [&](const TPairResult& AResult) {
            results.push_back(Describe(AResult));
            if (results.size() == 300)
                runner.RequestStop();
        });
        EXPECT_TRUE(summary.Stopped) << threads;
        ASSERT_EQ(results.size(), 300U) << threads;
        EXPECT_EQ(results, std::vector<std::string>(all.begin(), all.begin() + 300)) << threads;
        EXPECT_EQ(summary.Stats.Tried + summary.Stats.SameColor, 300);
    }
}

// A stop from another thread while searches run: what was handed back is a run
// of whole pairs from the first one on.
TEST(PairRunner, StopFromAnotherThreadEndsTheRunCleanly)
{
    const std::vector<TPair> pairs = BoardPairs(10);
    const std::vector<std::string> all = RunOn(4, 10, 1000, pairs);
    TPairRunner runner(10, 1000, 4);
    std::vector<std::string> results;
    std::jthread stopper;
    const TRunSummary summary = runner.Run(pairs, [&](const TPairResult& AResult) {
        results.push_back(Describe(AResult));
        if (results.size() == 50)
            stopper = std::jthread([&] { runner.RequestStop(); });
    });
    EXPECT_TRUE(summary.Stopped);
    EXPECT_GE(results.size(), 50U);
    EXPECT_LT(results.size(), pairs.size());
    EXPECT_EQ(results, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(results.size())));
}

TEST(PairRunner, TakesTheMachinesCoresUnlessTold)
{
    EXPECT_EQ(TPairRunner(8, 100, 3).Threads(), 3);
    EXPECT_GE(TPairRunner(8, 100).Threads(), 1);
    EXPECT_THROW(TPairRunner(4, 100), std::invalid_argument);
}

}  // namespace
