#include "pair_runner.h"

#include "complete_search.h"
#include "tour_jobs.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Keeps a pair's log lines and, at every pump, turns a stop of the caller's or
// the end of the run into a stop-everything request.
class TCaptureHost : public TBoardHost, public TTourHost {
public:
    TCaptureHost(TBoard& ABoard, const std::atomic<bool>* AStop, const std::atomic<bool>& AQuit)
        : Board(ABoard)
        , Stop(AStop)
        , Quit(AQuit)
    {
    }

    std::vector<std::string> Lines;

    void ProcessMessages() override
    {
        if ((Stop && Stop->load(std::memory_order_relaxed)) || Quit.load(std::memory_order_relaxed))
            Board.Tag = 2;
    }
    void AppendMemo(std::string_view ALine) override { Lines.emplace_back(ALine); }

private:
    TBoard& Board;
    const std::atomic<bool>* Stop;
    const std::atomic<bool>& Quit;
};

// One thread's board, jobs and complete search.
struct TWorker {
    TCaptureHost Host;
    TBoard Board;
    TTourJobs Jobs;
    TCompleteSearch Complete;
    const std::atomic<bool>* CompleteStop;  // the one flag the complete search polls

    TWorker(int ASize, int ABudget, const std::atomic<bool>* AStop, const std::atomic<bool>& AQuit,
            const std::atomic<bool>* ACompleteStop)
        : Host(Board, AStop, AQuit)
        , Board(ASize, &Host)
        , Jobs(Board, Host)
        , Complete(ASize)
        , CompleteStop(ACompleteStop)
    {
        Board.MaxMoves = ABudget;
    }

    // The pair as the batch runs it; nullopt when a stop cut it short.
    std::optional<TPairResult> RunPair(const TPair& APair, int ATourNumber, bool AProve, std::int64_t ANodeLimit)
    {
        Host.Lines.clear();
        Jobs.Records.clear();
        Jobs.Stats.Tried = ATourNumber - 1;
        Jobs.WritePair(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y);
        Jobs.FindTour(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y, Jobs.Stats);
        if (Board.Tag != 0)
            return std::nullopt;
        TPairResult result{std::move(Jobs.Records.back()), std::move(Host.Lines), ATourNumber};
        if (AProve && !ProveRecord(result.Record, Complete, ANodeLimit, CompleteStop))
            return std::nullopt;
        return result;
    }
};

}  // namespace

bool ProveRecord(TPairRecord& ARecord, TCompleteSearch& ASearch, std::int64_t ANodeLimit,
                 const std::atomic<bool>* AStop)
{
    switch (ARecord.Outcome) {
    case TOutcome::Solved: ARecord.Verdict = TPairVerdict::Ladder; return true;
    case TOutcome::SameColour: ARecord.Verdict = TPairVerdict::Colour; return true;
    case TOutcome::Unsolved: break;
    }
    const TVerdict verdict = ASearch.Search(ARecord.Start, ARecord.End, ANodeLimit, AStop);
    ARecord.Nodes = ASearch.Nodes();
    switch (verdict) {
    case TVerdict::Found:
        ARecord.Verdict = TPairVerdict::Complete;
        ARecord.Tour.assign(ASearch.Tour().begin(), ASearch.Tour().end());
        return true;
    case TVerdict::NoTour: ARecord.Verdict = TPairVerdict::NoTour; return true;
    case TVerdict::Undecided: ARecord.Verdict = TPairVerdict::Undecided; return true;
    case TVerdict::Stopped: break;
    }
    return false;
}

bool TPairRunner::Run(const std::vector<TPair>& APairs, const std::function<bool(const TPairResult&)>& AOnResult)
{
    const auto stopped = [this] { return Stop && Stop->load(); };
    const std::size_t count = APairs.size();

    // The tour number of each pair: the searched pairs counted in order, as one
    // board's statistics count them (a same-colour pair shows the last one's).
    std::vector<int> tourNumbers(count);
    int searched = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (ColoursAllowTour(Size, APairs[k].Start, APairs[k].End))
            ++searched;
        tourNumbers[k] = searched;
    }

    // Results wait in their slot until every pair before them was handed on.
    std::vector<std::optional<TPairResult>> slots(count);
    std::vector<char> cutShort(count, 0);
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> quit{false};
    std::size_t awaited = 0;  // the slot the calling thread waits for, under lock

    // On the pool's threads the complete search polls the run's own flag, which
    // the calling thread raises when it sees the caller's stop.
    const auto work = [&] {
        TWorker worker(Size, Budget, Stop, quit, &quit);
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= count || quit.load())
                return;
            const std::int64_t before = worker.Jobs.TotalTries;
            std::optional<TPairResult> result = worker.RunPair(APairs[k], tourNumbers[k], Prove, NodeLimit);
            FTries += worker.Jobs.TotalTries - before;
            bool wake = false;
            {
                const std::lock_guard guard(lock);
                slots[k] = std::move(result);
                cutShort[k] = !slots[k];
                wake = k == awaited;
            }
            // Only the awaited slot can let the calling thread go on.
            if (wake)
                ready.notify_one();
        }
    };

    // One thread needs no hand-over: the calling thread runs the pairs itself.
    if (Threads <= 1) {
        TWorker worker(Size, Budget, Stop, quit, Stop ? Stop : &quit);
        for (std::size_t k = 0; k < count; ++k) {
            const std::int64_t before = worker.Jobs.TotalTries;
            const std::optional<TPairResult> result = worker.RunPair(APairs[k], tourNumbers[k], Prove, NodeLimit);
            FTries += worker.Jobs.TotalTries - before;
            if (!result || stopped() || !AOnResult(*result))
                return false;
            if (OnProgress)
                OnProgress(static_cast<std::int64_t>(k) + 1, FTries.load());
        }
        return true;
    }

    std::vector<std::jthread> pool;
    for (int t = 0; t < Threads; ++t)
        pool.emplace_back(work);

    bool complete = true;
    for (std::size_t k = 0; k < count; ++k) {
        std::optional<TPairResult> result;
        {
            std::unique_lock guard(lock);
            awaited = k;
            while (!slots[k] && !cutShort[k]) {
                ready.wait_for(guard, std::chrono::milliseconds(200));
                if (stopped())
                    quit = true;
                if (OnProgress) {
                    guard.unlock();
                    OnProgress(static_cast<std::int64_t>(k), FTries.load());
                    guard.lock();
                }
            }
            result = std::move(slots[k]);
        }
        if (!result || stopped() || !AOnResult(*result)) {
            complete = false;
            break;
        }
    }
    quit = true;
    return complete;
}
