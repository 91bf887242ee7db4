// Pairs on many threads: the same results in the same order as one board
// running them, for every number of threads and every chunk size; a stop hands
// back whole pairs only; a thread that cannot start or runs out of memory never
// takes the process down.
#include "pair_runner.h"
#include "failing_allocation.h"
#include "recording_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A record as text: the squares, the outcome, the rung, the tries and the tour.
std::string Describe(const TPairRecord& ARecord)
{
    return CellName(ARecord.Start.X, ARecord.Start.Y) + "-" + CellName(ARecord.End.X, ARecord.End.Y) + " "
           + std::string(OutcomeName(ARecord.Outcome)) + " " + std::string(AttemptName(ARecord.Attempt)) + " "
           + std::to_string(ARecord.Tries) + "/" + std::to_string(ARecord.TotalTries) + " " + MoveList(ARecord.Tour);
}

// A result as text: its record and tour number, then its log lines, which its
// text holds as well.
std::string Describe(const TPairResult& AResult)
{
    std::string text = Describe(AResult.Record) + " #" + std::to_string(AResult.TourNumber) + "\n";
    std::string lines;
    for (const std::string& line : AResult.Lines)
        lines += line + "\n";
    EXPECT_TRUE(AResult.Lines.empty() || lines == AResult.Text) << AResult.Text;
    return text + std::string(AResult.Text);
}

struct TRunSetup {
    int Threads = 1;
    int Size = 8;
    int Budget = 100;
    int ChunkPairs = 0;
    bool LinesAsText = false;
};

// A runner (which cannot be copied nor moved) set up for a run.
struct TSetRunner : TPairRunner {
    explicit TSetRunner(const TRunSetup& ASetup)
    {
        Columns = Rows = ASetup.Size;
        Budget = ASetup.Budget;
        Threads = ASetup.Threads;
        ChunkPairs = ASetup.ChunkPairs;
        LinesAsText = ASetup.LinesAsText;
    }
};

// The results of a run, until the receiver has ALimit of them (0: no limit).
std::vector<std::string> RunOn(TPairRunner& ARunner, const std::vector<TPair>& APairs, std::size_t ALimit = 0)
{
    std::vector<std::string> results;
    const bool complete = ARunner.Run(APairs, [&](const TPairResult& AResult) {
        EXPECT_EQ(AResult.Lines.empty(), ARunner.LinesAsText || AResult.Text.empty());
        results.push_back(Describe(AResult));
        return ALimit == 0 || results.size() < ALimit;
    });
    EXPECT_EQ(complete, ALimit == 0 || ALimit > APairs.size());
    return results;
}

std::vector<std::string> RunOn(const TRunSetup& ASetup, const std::vector<TPair>& APairs, std::size_t ALimit = 0)
{
    TSetRunner runner(ASetup);
    return RunOn(runner, APairs, ALimit);
}

std::vector<std::string> Prefix(const std::vector<std::string>& AAll, std::size_t ACount)
{
    return {AAll.begin(), AAll.begin() + static_cast<std::ptrdiff_t>(ACount)};
}

struct TRunCase {
    const char* Name;
    int Size;
    int Budget;
    int Quadrant;  // 0: the whole board
    friend void PrintTo(const TRunCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class PairRunnerTest : public testing::TestWithParam<TRunCase> {};

TEST_P(PairRunnerTest, EveryThreadCountAndChunkGivesWhatOneBoardGives)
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
    int tourNumber = 0;
    for (const TPairRecord& record : jobs.Records) {
        std::string lines;
        // A searched pair has its one or two lines in the batch's log.
        if (record.Outcome != TOutcome::SameColour) {
            ++tourNumber;
            lines += host.Memo[line++] + "\n";
            if (line < host.Memo.size() && host.Memo[line].starts_with("          Solved  as "))
                lines += host.Memo[line++] + "\n";
        }
        expected.push_back(Describe(record) + " #" + std::to_string(tourNumber) + "\n" + lines);
    }
    EXPECT_EQ(line + 3, host.Memo.size()) << "the pairs' lines, then the three summary lines";

    // Chunks of one pair, of a few that end anywhere, and of the runner's choice;
    // the last with the lines as text only.
    for (const TRunSetup setup : {TRunSetup{1, c.Size, c.Budget}, TRunSetup{2, c.Size, c.Budget, 1},
                                  TRunSetup{5, c.Size, c.Budget, 7}, TRunSetup{3, c.Size, c.Budget, 0, true}})
        EXPECT_EQ(RunOn(setup, pairs), expected) << setup.Threads << " threads, chunks of " << setup.ChunkPairs;
}

INSTANTIATE_TEST_SUITE_P(PairRunner, PairRunnerTest,
                         testing::Values(TRunCase{"Quadrant1", 8, 100, 1}, TRunCase{"Quadrant3AtBudget1000", 8, 1000, 3},
                                         TRunCase{"WholeBoard8", 8, 100, 0}, TRunCase{"WholeBoard7", 7, 100, 0},
                                         TRunCase{"WholeBoard10", 10, 1000, 0}),
                         [](const testing::TestParamInfo<TRunCase>& info) { return info.param.Name; });

// Same-colour pairs at the edges of chunks keep the tour number of the searched
// pair before them, as one board's statistics do.
TEST(PairRunner, TourNumbersRunOnAcrossChunks)
{
    const TPair same{{0, 0}, {2, 0}};
    const TPair searched{{0, 0}, {7, 6}};
    const std::vector<TPair> pairs{same, same, searched, same, searched, searched, same};
    for (const int threads : {1, 3}) {
        TSetRunner runner(TRunSetup{threads, 8, 100, 2});
        std::vector<int> numbers;
        std::vector<TOutcome> outcomes;
        EXPECT_TRUE(runner.Run(pairs, [&](const TPairResult& AResult) {
            numbers.push_back(AResult.TourNumber);
            outcomes.push_back(AResult.Record.Outcome);
            EXPECT_EQ(AResult.Text.empty(), AResult.Record.Outcome == TOutcome::SameColour);
            return true;
        }));
        EXPECT_EQ(numbers, (std::vector<int>{0, 0, 1, 1, 2, 3, 3})) << threads;
        EXPECT_EQ(outcomes[2], TOutcome::Solved);
        EXPECT_EQ(outcomes[6], TOutcome::SameColour);
    }
}

// The receiver ends the run inside a chunk, at its end, and with chunks of one.
TEST(PairRunner, EndsWhenTheReceiverSaysSo)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 1);
    const std::vector<std::string> all = RunOn(TRunSetup{}, pairs);
    for (const int chunk : {1, 30, 32})
        for (const int threads : {1, 4})
            EXPECT_EQ(RunOn(TRunSetup{threads, 8, 100, chunk}, pairs, 300), Prefix(all, 300))
                << threads << " threads, chunks of " << chunk;
}

// A stop that the receiver raises: not one result more is handed on, wherever
// the chunks end.
TEST(PairRunner, StopRaisedByTheReceiverHandsOnNothingMore)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 2);
    const std::vector<std::string> all = RunOn(TRunSetup{}, pairs);
    for (const std::size_t at : {1U, 50U, 64U})
        for (const int threads : {1, 4}) {
            std::atomic<bool> stop{false};
            TSetRunner runner(TRunSetup{threads, 8, 100, 32});
            runner.Stop = &stop;
            std::vector<std::string> results;
            EXPECT_FALSE(runner.Run(pairs, [&](const TPairResult& AResult) {
                results.push_back(Describe(AResult));
                stop = results.size() == at;
                return true;
            }));
            EXPECT_EQ(results, Prefix(all, at)) << threads << " threads, stopped at " << at;
        }
}

// A stop from another thread while searches run: what was handed back is a run
// of whole pairs from the first one on.
TEST(PairRunner, StopFromAnotherThreadEndsTheRunCleanly)
{
    const std::vector<TPair> pairs = BoardPairs(10);
    const std::vector<std::string> all = RunOn(TRunSetup{4, 10, 1000}, pairs);
    std::atomic<bool> stop{false};
    TSetRunner runner(TRunSetup{4, 10, 1000});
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
    EXPECT_EQ(results, Prefix(all, results.size()));
}

// Proving on threads: the verdicts and the complete search's tours do not
// depend on the number of threads either.
TEST(PairRunner, ProvesEveryOpenPairOnAnyNumberOfThreads)
{
    const std::vector<TPair> pairs = BoardPairs(6);
    std::vector<std::string> first;
    for (const int threads : {1, 3}) {
        TSetRunner runner(TRunSetup{threads, 6});
        runner.Prove = true;
        std::vector<std::string> verdicts;
        int complete = 0;
        std::int64_t nodes = 0;
        EXPECT_TRUE(runner.Run(pairs, [&](const TPairResult& AResult) {
            const TPairRecord& record = AResult.Record;
            nodes += record.Nodes.value_or(0);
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
        EXPECT_GT(runner.Nodes(), 0);
        EXPECT_EQ(runner.Nodes(), nodes) << threads << ": the run's nodes are those of its records";
        if (first.empty())
            first = verdicts;
        EXPECT_EQ(verdicts, first);
    }
}

// A stop in the middle of a complete search that runs for many poll intervals
// (without its pruning it would not end for ages) reaches it, on the calling
// thread as on the pool's: the search ends long before its node limit, and the
// cut pair is not handed on.
TEST(PairRunner, StopReachesALongCompleteSearch)
{
    constexpr std::int64_t limit = 1'000'000'000;
    const std::vector<TPair> pairs{{{0, 0}, {1, 0}}, {{0, 0}, {3, 0}}};
    for (const int threads : {1, 2}) {
        std::atomic<bool> stop{false};
        TSetRunner runner(TRunSetup{threads, 8, 1, 1});
        runner.Stop = &stop;
        runner.Prove = true;
        runner.NodeLimit = limit;
        runner.CompleteRules = PruneNone;
        runner.CompleteOrdered = false;
        const std::jthread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            stop = true;
        });
        int handed = 0;
        EXPECT_FALSE(runner.Run(pairs, [&](const TPairResult&) { return ++handed, true; }));
        EXPECT_EQ(handed, 0) << threads;
        EXPECT_GT(runner.Nodes(), 4096) << threads << ": the complete search was under way";
        EXPECT_LT(runner.Nodes(), limit / 10) << threads << ": the complete search saw the stop";
    }
}

// Starts AWorking threads, then fails as std::thread does when the system has no
// more; counts the threads it was asked for.
struct TFailingLauncher {
    int Working;
    int Asked = 0;
    std::thread operator()(std::function<void()> AWork)
    {
        if (++Asked > Working)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(AWork));
    }
};

// Fewer threads than asked: the run goes on on those that started, or on the
// calling thread alone, with the same results, and says so once.
TEST(PairRunner, RunsOnTheThreadsThatStarted)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 1);
    const std::vector<std::string> all = RunOn(TRunSetup{}, pairs);
    for (const int working : {0, 1, 3}) {
        TSetRunner runner(TRunSetup{5, 8, 100, 8});
        TFailingLauncher launcher{working};
        runner.Launch = std::ref(launcher);
        std::vector<std::pair<int, int>> notes;
        runner.OnFewerThreads = [&](int AStarted, int AAsked) { notes.emplace_back(AStarted, AAsked); };
        EXPECT_EQ(RunOn(runner, pairs), all) << working;
        EXPECT_EQ(RunOn(runner, pairs), all) << working << ", a second run";
        EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{working, 5}})) << working;
        EXPECT_EQ(runner.StartedThreads(), working);
        EXPECT_EQ(launcher.Asked, working + 1) << "no thread is tried again once one failed";
    }
}

// Memory that runs out on a thread of the pool, as it starts or amid its
// searches, ends the run with std::bad_alloc on the calling thread after a run
// of whole results; the runner keeps working afterwards.
TEST(PairRunner, MemoryRunningOutOnAThreadReachesTheCaller)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 1);
    const std::vector<std::string> all = RunOn(TRunSetup{}, pairs);
    for (const int allocations : {0, 300}) {
        TSetRunner runner(TRunSetup{3, 8, 100, 4});
        runner.Launch = MarkedThreadLauncher;
        FailAllocationAfter(allocations);
        std::vector<std::string> results;
        EXPECT_THROW(runner.Run(pairs,
                                [&](const TPairResult& AResult) {
                                    results.push_back(Describe(AResult));
                                    return true;
                                }),
                     std::bad_alloc)
            << allocations;
        // Amid its searches the failing thread holds a chunk that never comes;
        // as it starts it may fail before it takes one, and the others then
        // hand on every result before the failure is told.
        if (allocations > 0) {
            EXPECT_LT(results.size(), pairs.size());
        }
        EXPECT_EQ(results, Prefix(all, results.size()));
        DisarmAllocationFailure();
        EXPECT_EQ(RunOn(runner, pairs), all) << "after the failure";
    }
}

// A thread that fails while the calling thread waits for a chunk ends the
// wait: the failure is armed once the caller has waited, while the threads
// still have pairs whose complete search runs to its node limit.
TEST(PairRunner, ThreadFailingWhileTheCallerWaitsReachesIt)
{
    std::vector<TPair> pairs;
    for (const TPoint end : {TPoint{1, 0}, TPoint{3, 0}, TPoint{5, 0}, TPoint{7, 0}, TPoint{0, 1}, TPoint{2, 1}})
        pairs.push_back({{0, 0}, end});
    TSetRunner runner(TRunSetup{2, 8, 1, 1});
    runner.Prove = true;
    runner.NodeLimit = 2'000'000;
    runner.CompleteRules = PruneNone;
    runner.CompleteOrdered = false;
    runner.Launch = MarkedThreadLauncher;
    bool armed = false;
    runner.OnProgress = [&](std::int64_t, std::int64_t) {
        if (!std::exchange(armed, true))
            FailAllocationAfter(0);
    };
    int handed = 0;
    EXPECT_THROW(runner.Run(pairs, [&](const TPairResult&) { return ++handed, true; }), std::bad_alloc);
    DisarmAllocationFailure();
    EXPECT_TRUE(armed);
    EXPECT_LT(handed, 6);
}

// Every wait of the calling thread for a chunk ends by the wake-up of the
// thread that made it ready, never by the timeout of the wait (which is there
// for the stop request): a lost wake-up shows as a late one.
TEST(PairRunner, EveryWaitEndsByItsWakeUp)
{
    const std::vector<TPair> pairs = QuadrantPairs(8, 3);
    const std::vector<std::string> all = RunOn(TRunSetup{}, pairs);
    TSetRunner runner(TRunSetup{2, 8, 100, 1});
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(RunOn(runner, pairs), all) << run;
    EXPECT_GT(runner.Waits(), 0) << "chunks of one pair keep the calling thread waiting";
    EXPECT_EQ(runner.LateWakeUps(), 0) << "of " << runner.Waits() << " waits";
}

}  // namespace
