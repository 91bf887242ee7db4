// Pairs on many threads: the same results in the same order as one board
// running them, for every number of threads; a stop hands back whole pairs only.
#include "pair_runner.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A record as text: the squares, the outcome, the rung, the tries and the tour.
std::string Describe(const TPairRecord& ARecord)
{
    return CellName(ARecord.Start.X, ARecord.Start.Y) + "-" + CellName(ARecord.End.X, ARecord.End.Y) + " "
           + std::string(OutcomeName(ARecord.Outcome)) + " " + std::string(AttemptName(ARecord.Attempt)) + " "
           + std::to_string(ARecord.Tries) + "/" + std::to_string(ARecord.TotalTries) + " " + MoveList(ARecord.Tour);
}

// A result as text: its record, then its log lines.
std::string Describe(const TPairResult& AResult)
{
    std::string text = Describe(AResult.Record);
    for (const std::string& line : AResult.Lines)
        text += "\n" + line;
    return text;
}

std::vector<std::string> RunOn(int AThreads, int ASize, int ABudget, const std::vector<TPair>& APairs)
{
    TPairRunner runner;
    runner.Size = ASize;
    runner.Budget = ABudget;
    runner.Threads = AThreads;
    std::vector<std::string> results;
    EXPECT_TRUE(runner.Run(APairs, [&](const TPairResult& AResult) {
        results.push_back(Describe(AResult));
        return true;
    }));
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
    std::vector<std::string> expected;
    std::size_t line = 0;
    for (const TPairRecord& record : jobs.Records) {
        std::string text = Describe(record);
        // A searched pair has its one or two lines in the batch's log.
        if (record.Outcome != TOutcome::SameColour) {
            text += "\n" + host.Memo[line++];
            if (line < host.Memo.size() && host.Memo[line].starts_with("          Solved  as "))
                text += "\n" + host.Memo[line++];
        }
        expected.push_back(text);
    }
    EXPECT_EQ(line + 3, host.Memo.size()) << "the pairs' lines, then the three summary lines";

    for (const int threads : {1, 2, 5})
        EXPECT_EQ(RunOn(threads, c.Size, c.Budget, pairs), expected) << threads << " threads";
}

INSTANTIATE_TEST_SUITE_P(PairRunner, PairRunnerTest,
                         testing::Values(TRunCase{"Quadrant1", 8, 100, 1}, TRunCase{"Quadrant3AtBudget1000", 8, 1000, 3},
                                         TRunCase{"WholeBoard8", 8, 100, 0}, TRunCase{"WholeBoard7", 7, 100, 0},
                                         TRunCase{"WholeBoard10", 10, 1000, 0}),
                         [](const testing::TestParamInfo<TRunCase>& info) { return info.param.Name; });

TEST(PairRunner, EndsWhenTheReceiverSaysSo)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 1);
    const std::vector<std::string> all = RunOn(1, 8, 100, pairs);
    for (const int threads : {1, 4}) {
        TPairRunner runner;
        runner.Threads = threads;
        std::vector<std::string> results;
        EXPECT_FALSE(runner.Run(pairs, [&](const TPairResult& AResult) {
            results.push_back(Describe(AResult));
            return results.size() < 300;
        }));
        EXPECT_EQ(results, std::vector<std::string>(all.begin(), all.begin() + 300)) << threads;
    }
}

// A stop from another thread while searches run: what was handed back is a run
// of whole pairs from the first one on.
TEST(PairRunner, StopFromAnotherThreadEndsTheRunCleanly)
{
    const std::vector<TPair> pairs = BoardPairs(10);
    const std::vector<std::string> all = RunOn(4, 10, 1000, pairs);
    std::atomic<bool> stop{false};
    TPairRunner runner;
    runner.Size = 10;
    runner.Budget = 1000;
    runner.Threads = 4;
    runner.Stop = &stop;
    std::vector<std::string> results;
    std::jthread stopper;
    EXPECT_FALSE(runner.Run(pairs, [&](const TPairResult& AResult) {
        results.push_back(Describe(AResult));
        if (results.size() == 50)
            stopper = std::jthread([&] { stop = true; });
        return true;
    }));
    EXPECT_GE(results.size(), 50U);
    EXPECT_LT(results.size(), pairs.size());
    EXPECT_EQ(results, std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(results.size())));
}

// Proving on threads: the verdicts and the complete search's tours do not
// depend on the number of threads either.
TEST(PairRunner, ProvesEveryOpenPairOnAnyNumberOfThreads)
{
    const std::vector<TPair> pairs = BoardPairs(6);
    std::vector<std::string> first;
    for (const int threads : {1, 3}) {
        TPairRunner runner;
        runner.Size = 6;
        runner.Threads = threads;
        runner.Prove = true;
        std::vector<std::string> verdicts;
        int complete = 0;
        EXPECT_TRUE(runner.Run(pairs, [&](const TPairResult& AResult) {
            const TPairRecord& record = AResult.Record;
            EXPECT_TRUE(record.Verdict.has_value());
            if (record.Verdict == TPairVerdict::Complete) {
                ++complete;
                EXPECT_EQ(record.Tour.size(), 36U);
            }
            EXPECT_NE(record.Verdict, TPairVerdict::NoTour) << "6 x 6 has a tour for every pair of opposite colours";
            verdicts.push_back(Describe(record) + " " + std::string(VerdictName(*record.Verdict)));
            return true;
        }));
        EXPECT_EQ(complete, 48) << "as many as the ladder leaves open at budget 100";
        if (first.empty())
            first = verdicts;
        EXPECT_EQ(verdicts, first);
    }
}

}  // namespace
