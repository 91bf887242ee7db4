#include "pair_runner.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A worker's window: it keeps the log lines of the pair it runs, and turns a
// stop request into the board's stop-everything at the search's next pump.
class TWorkerHost : public TBoardHost, public TTourHost {
public:
    TWorkerHost(const TPairRunner& ARunner, TBoard*& ABoard) : Runner(ARunner), Board(ABoard) {}

    std::vector<std::string> Lines;
    bool Stopped = false;

    void ProcessMessages() override
    {
        if (Runner.StopRequested()) {
            Board->Tag = 2;
            Stopped = true;
        }
    }
    void AppendMemo(std::string_view ALine) override { Lines.emplace_back(ALine); }

private:
    const TPairRunner& Runner;
    TBoard*& Board;
};

// One thread's board and tour jobs.
class TWorker {
public:
    TWorker(const TPairRunner& ARunner, int ASize, int ABudget)
        : Host(ARunner, BoardPointer)
        , Board(ASize, &Host)
        , Jobs(Board, Host)
    {
        BoardPointer = &Board;
        Board.MaxMoves = ABudget;
    }

    // The pair's result, or nothing when a stop cut its search short.
    std::optional<TPairResult> Run(const TPair& APair, int ATourNumber)
    {
        Host.Lines.clear();
        Host.Stopped = false;
        Jobs.Records.clear();
        TStatsrec stats;
        stats.Tried = ATourNumber - 1;
        Jobs.WritePair(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y);
        Jobs.FindTour(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y, stats);
        if (Host.Stopped)
            return std::nullopt;
        return TPairResult{std::move(Jobs.Records.back()), std::move(Host.Lines)};
    }

private:
    TBoard* BoardPointer = nullptr;
    TWorkerHost Host;
    TBoard Board;
    TTourJobs Jobs;
};

struct TSlot {
    std::optional<TPairResult> Result;
    bool Done = false;
};

void Count(TRunSummary& ASummary, const TPairResult& AResult)
{
    ASummary.TotalTries += AResult.Record.TotalTries;
    switch (AResult.Record.Outcome) {
    case TOutcome::Solved:
        ++ASummary.Stats.Tried;
        ++ASummary.Stats.Solved;
        break;
    case TOutcome::Unsolved:
        ++ASummary.Stats.Tried;
        ++ASummary.Stats.Unsolved;
        break;
    case TOutcome::SameColour:
        ++ASummary.Stats.SameColor;
        break;
    }
}

}  // namespace

TPairRunner::TPairRunner(int ASize, int ABudget, int AThreads)
    : FSize(ASize)
    , FBudget(ABudget)
    , FThreads(AThreads > 0 ? AThreads : std::max(1, static_cast<int>(std::thread::hardware_concurrency())))
{
    TBoard check(ASize);  // refuses a size outside 5 to 16
}

TRunSummary TPairRunner::Run(const std::vector<TPair>& APairs, const std::function<void(const TPairResult&)>& AEmit)
{
    TRunSummary summary;
    // The tour number of each pair: the searched pairs counted in order, as one
    // board's statistics count them (a same-colour pair shows none).
    std::vector<int> tourNumbers(APairs.size());
    int searched = 0;
    for (std::size_t i = 0; i < APairs.size(); ++i) {
        if (ColoursAllowTour(FSize, APairs[i].Start, APairs[i].End))
            ++searched;
        tourNumbers[i] = searched;
    }

    const int threads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(FThreads), APairs.size()));
    if (threads <= 1) {
        TWorker worker(*this, FSize, FBudget);
        for (std::size_t i = 0; i < APairs.size() && !StopRequested(); ++i) {
            const std::optional<TPairResult> result = worker.Run(APairs[i], tourNumbers[i]);
            if (!result || StopRequested())
                break;
            Count(summary, *result);
            AEmit(*result);
        }
        summary.Stopped = StopRequested();
        return summary;
    }

    std::vector<TSlot> slots(APairs.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    // The pair the caller's thread waits for: only its worker wakes it.
    constexpr std::size_t Nobody = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> awaited{Nobody};
    const auto work = [&] {
        TWorker worker(*this, FSize, FBudget);
        for (std::size_t i = next.fetch_add(1); i < APairs.size() && !StopRequested(); i = next.fetch_add(1)) {
            std::optional<TPairResult> result = worker.Run(APairs[i], tourNumbers[i]);
            {
                const std::lock_guard lock(mutex);
                slots[i].Result = std::move(result);
                slots[i].Done = true;
            }
            if (awaited.load() == i)
                ready.notify_one();
        }
    };
    // However the run ends, the workers are told to stop and are joined; only a
    // stop that was asked for is reported.
    struct TPool {
        TPairRunner& Runner;
        std::vector<std::jthread> Threads;
        bool Stopped = false;
        ~TPool()
        {
            Stopped = Runner.StopRequested();
            Runner.RequestStop();
            Threads.clear();
            Runner.FStop.store(Stopped);
        }
    } pool{*this, {}};
    pool.Threads.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        pool.Threads.emplace_back(work);

    for (std::size_t i = 0; i < APairs.size() && !StopRequested(); ++i) {
        std::optional<TPairResult> result;
        {
            std::unique_lock lock(mutex);
            // A stop request from a signal handler cannot notify: look now and then.
            while (!slots[i].Done && !StopRequested()) {
                awaited.store(i);
                ready.wait_for(lock, std::chrono::milliseconds(10));
            }
            awaited.store(Nobody);
            if (!slots[i].Done)
                break;
            result = std::move(slots[i].Result);
            slots[i].Result.reset();
        }
        if (!result || StopRequested())
            break;
        Count(summary, *result);
        AEmit(*result);
    }
    summary.Stopped = StopRequested();
    return summary;
}
