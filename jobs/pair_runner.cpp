#include "pair_runner.h"

#include "tour_jobs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>

namespace {

// What every thread of a run needs to know of it.
struct TRunSettings {
    int Columns = DefaultBoardSize;
    int Rows = DefaultBoardSize;
    int Budget = 100;
    bool Prove = false;
    std::int64_t NodeLimit = 0;
    unsigned CompleteRules = PruneAll;
    bool CompleteOrdered = true;
    bool LinesAsText = false;
    const std::atomic<bool>* Stop = nullptr;  // the caller's
    const std::atomic<bool>* Quit = nullptr;  // the run's own end, if any
};

TRunSettings SettingsOf(const TPairRunner& ARunner)
{
    TRunSettings settings;
    settings.Columns = ARunner.Columns;
    settings.Rows = ARunner.Rows;
    settings.Budget = ARunner.Budget;
    settings.Prove = ARunner.Prove;
    settings.NodeLimit = ARunner.NodeLimit;
    settings.CompleteRules = ARunner.CompleteRules;
    settings.CompleteOrdered = ARunner.CompleteOrdered;
    settings.LinesAsText = ARunner.LinesAsText;
    settings.Stop = ARunner.Stop;
    return settings;
}

// Writes a pair's log lines into the text it is given and, at every pump,
// turns a stop of the caller's or the end of the run into a stop-everything
// request.
class TCaptureHost : public TBoardHost, public TTourHost {
public:
    TTourJobs* Jobs = nullptr;
    const std::atomic<bool>* Stop = nullptr;
    const std::atomic<bool>* Quit = nullptr;
    std::string* Text = nullptr;
    std::vector<std::string>* Lines = nullptr;  // the lines one by one as well, unless null

    void ProcessMessages() override
    {
        if ((Stop && Stop->load(std::memory_order_relaxed)) || (Quit && Quit->load(std::memory_order_relaxed)))
            Jobs->SetStop(StopEverything);
    }
    void AppendMemo(std::string_view ALine) override
    {
        Text->append(ALine);
        Text->push_back('\n');
        if (Lines)
            Lines->emplace_back(ALine);
    }
};

// One thread's board, jobs and complete search, kept from run to run.
struct TWorker {
    TCaptureHost Host;
    TBoard Board;
    TTourJobs Jobs;
    std::optional<TCompleteSearch> Complete;  // built for the first pair it proves
    TRunSettings Settings;
    std::int64_t Nodes = 0;  // of every complete search it ran

    TWorker(int AColumns, int ARows)
        : Board(AColumns, ARows, &Host)
        , Jobs(Board, Host, &Host)
    {
        Host.Jobs = &Jobs;
    }
    bool Fits(const TRunSettings& ASettings) const
    {
        return Board.Columns == ASettings.Columns && Board.Rows == ASettings.Rows;
    }

    void Prepare(const TRunSettings& ASettings)
    {
        Settings = ASettings;
        Board.MaxMoves = ASettings.Budget;
        Host.Stop = ASettings.Stop;
        Host.Quit = ASettings.Quit;
    }

    // Runs the pair as the batch does into AResult, its lines appended to AText;
    // false when a stop cut it short.
    bool RunPair(const TPair& APair, int ATourNumber, std::string& AText, TPairResult& AResult)
    {
        Host.Text = &AText;
        Host.Lines = Settings.LinesAsText ? nullptr : &AResult.Lines;
        Jobs.Records.clear();
        Jobs.Stats.Tried = ATourNumber - 1;
        Jobs.WritePair(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y);
        Jobs.FindTour(APair.Start.X, APair.Start.Y, APair.End.X, APair.End.Y, Jobs.Stats);
        if (Board.Tag != StopNone)
            return false;
        AResult.Record = std::move(Jobs.Records.back());
        AResult.TourNumber = ATourNumber;
        if (!Settings.Prove)
            return true;
        if (!Complete)
            Complete.emplace(Board.Columns, Board.Rows);
        Complete->Rules = Settings.CompleteRules;
        Complete->Ordered = Settings.CompleteOrdered;
        // On the pool's threads the complete search polls the run's own end, which
        // the calling thread raises when it sees the caller's stop.
        const bool decided = ProveRecord(AResult.Record, *Complete, Settings.NodeLimit,
                                         Settings.Quit ? Settings.Quit : Settings.Stop);
        Nodes += AResult.Record.Nodes.value_or(0);
        return decided;
    }
};

// The results of one chunk of pairs, published at once by its ready flag.
struct alignas(64) TChunk {
    std::vector<TPairResult> Results;
    std::vector<std::size_t> TextEnds;  // where each result's lines end in Text
    std::string Text;
    bool Cut = false;  // a stop ended the chunk before its last pair
    std::atomic<bool> Ready{false};
};

}  // namespace

// One run on the pool: its pairs in chunks, which the threads take in order.
struct TPairRunner::TJob {
    const std::vector<TPair>& Pairs;
    const std::vector<int>& TourNumbers;
    TRunSettings Settings;
    std::size_t ChunkPairs;
    std::vector<TChunk> Chunks;
    int Threads = 0;
    std::atomic<std::int64_t>& Tries;
    std::atomic<std::int64_t>& Nodes;

    std::atomic<std::size_t> Next{0};  // the first chunk no thread took yet
    std::atomic<bool> Quit{false};
    std::atomic<std::size_t> Awaited{0};  // the chunk the calling thread waits for
    std::mutex Lock;
    std::condition_variable Done;  // the awaited chunk is ready, or a thread failed
    bool Failed = false;           // under Lock
    std::exception_ptr Failure;    // the first thread's failure, under Lock

    TJob(const std::vector<TPair>& APairs, const std::vector<int>& ATourNumbers, const TRunSettings& ASettings,
         std::size_t AChunkPairs, std::atomic<std::int64_t>& ATries, std::atomic<std::int64_t>& ANodes)
        : Pairs(APairs)
        , TourNumbers(ATourNumbers)
        , Settings(ASettings)
        , ChunkPairs(AChunkPairs)
        , Chunks((APairs.size() + AChunkPairs - 1) / AChunkPairs)
        , Tries(ATries)
        , Nodes(ANodes)
    {
        Settings.Quit = &Quit;
    }

    // A thread's part of the run: chunk after chunk until none is left or the run ends.
    void Work(std::unique_ptr<TWorker>& AWorker)
    {
        try {
            if (!AWorker || !AWorker->Fits(Settings))
                AWorker = std::make_unique<TWorker>(Settings.Columns, Settings.Rows);
            TWorker& worker = *AWorker;
            worker.Prepare(Settings);
            for (;;) {
                const std::size_t c = Next.fetch_add(1, std::memory_order_relaxed);
                if (c >= Chunks.size() || Quit.load(std::memory_order_relaxed))
                    return;
                RunChunk(worker, c);
                Publish(c);
                if (Chunks[c].Cut)
                    return;
            }
        } catch (...) {
            // What the thread's board and jobs were left with is not to be trusted.
            AWorker.reset();
            const std::lock_guard guard(Lock);
            if (!Failure)
                Failure = std::current_exception();
            Failed = true;
            Quit = true;
            Done.notify_one();
        }
    }

    void RunChunk(TWorker& AWorker, std::size_t AChunk)
    {
        TChunk& chunk = Chunks[AChunk];
        const std::size_t begin = AChunk * ChunkPairs;
        const std::size_t end = std::min(begin + ChunkPairs, Pairs.size());
        chunk.Results.reserve(end - begin);
        chunk.TextEnds.reserve(end - begin);
        const std::int64_t tries = AWorker.Jobs.TotalTries;
        const std::int64_t nodes = AWorker.Nodes;
        for (std::size_t k = begin; k < end; ++k) {
            TPairResult& result = chunk.Results.emplace_back();
            if (!AWorker.RunPair(Pairs[k], TourNumbers[k], chunk.Text, result)) {
                chunk.Results.pop_back();
                chunk.Cut = true;
                break;
            }
            chunk.TextEnds.push_back(chunk.Text.size());
        }
        Tries.fetch_add(AWorker.Jobs.TotalTries - tries, std::memory_order_relaxed);
        Nodes.fetch_add(AWorker.Nodes - nodes, std::memory_order_relaxed);
    }

    // Hands the chunk's results to the calling thread, and wakes it only when it
    // waits for this very chunk.
    void Publish(std::size_t AChunk)
    {
        Chunks[AChunk].Ready.store(true);
        if (Awaited.load() == AChunk) {
            const std::lock_guard guard(Lock);
            Done.notify_one();
        }
    }
};

// The threads, waiting between runs for the next.
struct TPairRunner::TPool {
    std::mutex Lock;
    std::condition_variable Wake;  // a run began, or the pool closes
    std::condition_variable Left;  // the last thread left the run
    std::vector<std::thread> Threads;
    TJob* Job = nullptr;
    std::uint64_t Generation = 0;  // counts the runs
    int Busy = 0;                  // threads still in the run
    bool Closing = false;
    bool Capped = false;  // a thread could not be started: no more are tried
    std::atomic<int> Started{0};
    std::unique_ptr<TWorker> Here;  // the calling thread's, when it runs alone

    void Main(int AIndex, std::uint64_t AGeneration)
    {
        std::unique_ptr<TWorker> worker;
        std::unique_lock guard(Lock);
        for (;;) {
            Wake.wait(guard, [&] { return Closing || Generation != AGeneration; });
            if (Closing)
                return;
            AGeneration = Generation;
            // A thread the run does not need may wake only after it ended.
            TJob* job = Job;
            if (!job || AIndex >= job->Threads)
                continue;
            guard.unlock();
            job->Work(worker);
            guard.lock();
            if (--Busy == 0)
                Left.notify_one();
        }
    }
};

TPairRunner::TPairRunner()
    : FPool(std::make_unique<TPool>())
{
}

TPairRunner::~TPairRunner()
{
    {
        const std::lock_guard guard(FPool->Lock);
        FPool->Closing = true;
    }
    FPool->Wake.notify_all();
    for (std::thread& thread : FPool->Threads)
        thread.join();
}

int TPairRunner::StartedThreads() const
{
    return FPool->Started.load();
}

bool ProveRecord(TPairRecord& ARecord, TCompleteSearch& ASearch, std::int64_t ANodeLimit,
                 const std::atomic<bool>* AStop)
{
    switch (ARecord.Outcome) {
    case TOutcome::Solved: ARecord.Verdict = TPairVerdict::Ladder; return true;
    case TOutcome::SameColour: ARecord.Verdict = TPairVerdict::Colour; return true;
    case TOutcome::Unsolved: break;
    }
    // A board without any open tour was answered without a search.
    if (ARecord.Verdict == TPairVerdict::NoTour)
        return true;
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

bool TPairRunner::Run(const std::vector<TPair>& APairs, const TResultHandler& AOnResult)
{
    const std::size_t count = APairs.size();

    // The tour number of each pair: the searched pairs counted in order, as one
    // board's statistics count them (a same-colour pair shows the last one's).
    std::vector<int> tourNumbers(count);
    int searched = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (ColoursAllowTour(Columns, Rows, APairs[k].Start, APairs[k].End))
            ++searched;
        tourNumbers[k] = searched;
    }

    // Chunks small enough that each thread gets several, so that the last ones
    // end close together, and large enough that handing them over costs little.
    const std::size_t asked = static_cast<std::size_t>(std::max(Threads, 1));
    const std::size_t chunkPairs = ChunkPairs > 0 ? static_cast<std::size_t>(ChunkPairs)
                                                  : std::clamp<std::size_t>(count / (asked * 8), 1, 32);
    const std::size_t chunks = (count + chunkPairs - 1) / chunkPairs;
    const int wanted = static_cast<int>(std::min(asked, chunks));
    if (wanted > 1) {
        TJob job(APairs, tourNumbers, SettingsOf(*this), chunkPairs, FTries, FNodes);
        if (const std::optional<bool> complete = RunOnPool(job, wanted, AOnResult))
            return *complete;
    }
    return RunHere(APairs, tourNumbers, AOnResult);
}

bool TPairRunner::RunHere(const std::vector<TPair>& APairs, const std::vector<int>& ATourNumbers,
                          const TResultHandler& AOnResult)
{
    std::unique_ptr<TWorker>& here = FPool->Here;
    if (!here || here->Board.Columns != Columns || here->Board.Rows != Rows)
        here = std::make_unique<TWorker>(Columns, Rows);
    here->Prepare(SettingsOf(*this));

    std::string text;
    for (std::size_t k = 0; k < APairs.size(); ++k) {
        const std::int64_t tries = here->Jobs.TotalTries;
        const std::int64_t nodes = here->Nodes;
        TPairResult result;
        text.clear();
        const bool done = here->RunPair(APairs[k], ATourNumbers[k], text, result);
        FTries += here->Jobs.TotalTries - tries;
        FNodes += here->Nodes - nodes;
        result.Text = text;
        if (!done || (Stop && Stop->load()) || !AOnResult(result))
            return false;
        if (OnProgress)
            OnProgress(static_cast<std::int64_t>(k) + 1, FTries.load());
    }
    return true;
}

int TPairRunner::Grow(TJob& AJob, int AWanted)
{
    TPool& pool = *FPool;
    int started = static_cast<int>(pool.Threads.size());
    // Takes the threads that could not be started out of the run.
    const auto shrink = [&] {
        const std::lock_guard guard(pool.Lock);
        pool.Busy -= AJob.Threads - started;
        AJob.Threads = started;
    };
    try {
        pool.Threads.reserve(static_cast<std::size_t>(AWanted));
        for (; started < AWanted; ++started) {
            // A new thread joins the run that is under way.
            std::function<void()> work = [&pool, index = started, generation = pool.Generation - 1] {
                pool.Main(index, generation);
            };
            pool.Threads.push_back(Launch ? Launch(std::move(work)) : std::thread(std::move(work)));
            pool.Started = started + 1;
        }
    } catch (const std::system_error&) {
        pool.Capped = true;
    } catch (...) {
        shrink();
        throw;
    }
    if (started < AWanted) {
        shrink();
        if (OnFewerThreads)
            OnFewerThreads(started, AWanted);
    }
    return AJob.Threads;
}

std::optional<bool> TPairRunner::RunOnPool(TJob& AJob, int AWanted,
                                           const TResultHandler& AOnResult)
{
    TPool& pool = *FPool;
    const int had = static_cast<int>(pool.Threads.size());
    {
        const std::lock_guard guard(pool.Lock);
        AJob.Threads = pool.Capped ? std::min(had, AWanted) : AWanted;
        if (AJob.Threads == 0)
            return std::nullopt;
        pool.Job = &AJob;
        pool.Busy = AJob.Threads;
        ++pool.Generation;
    }
    pool.Wake.notify_all();

    // However the hand-over ends, even by an exception, the threads leave the
    // run before it goes out of scope.
    struct TEnd {
        TPool& Pool;
        TJob& Job;
        ~TEnd()
        {
            Job.Quit = true;
            std::unique_lock guard(Pool.Lock);
            Pool.Left.wait(guard, [&] { return Pool.Busy == 0; });
            Pool.Job = nullptr;
        }
    };
    std::optional<bool> complete;
    {
        const TEnd end{pool, AJob};
        if (had < AJob.Threads && Grow(AJob, AJob.Threads) == 0)
            return std::nullopt;
        complete = HandOver(AJob, AOnResult);
    }
    if (AJob.Failure)
        std::rethrow_exception(AJob.Failure);
    return complete;
}

bool TPairRunner::HandOver(TJob& AJob, const TResultHandler& AOnResult)
{
    const auto stopped = [this] { return Stop && Stop->load(); };
    std::int64_t handed = 0;
    for (std::size_t c = 0; c < AJob.Chunks.size(); ++c) {
        TChunk& chunk = AJob.Chunks[c];
        if (!chunk.Ready.load()) {
            std::unique_lock guard(AJob.Lock);
            AJob.Awaited = c;
            while (!chunk.Ready.load()) {
                if (AJob.Failed)
                    return false;
                ++FWaits;
                if (AJob.Done.wait_for(guard, std::chrono::milliseconds(100)) == std::cv_status::timeout
                    && chunk.Ready.load())
                    ++FLateWakeUps;
                if (stopped())
                    return false;
                if (OnProgress) {
                    guard.unlock();
                    OnProgress(handed, FTries.load());
                    guard.lock();
                }
            }
        }
        for (std::size_t i = 0; i < chunk.Results.size(); ++i) {
            TPairResult& result = chunk.Results[i];
            const std::size_t from = i == 0 ? 0 : chunk.TextEnds[i - 1];
            result.Text = std::string_view(chunk.Text).substr(from, chunk.TextEnds[i] - from);
            result.MoreReady = i + 1 < chunk.Results.size()
                               || (c + 1 < AJob.Chunks.size() && AJob.Chunks[c + 1].Ready.load());
            if (stopped() || !AOnResult(result))
                return false;
            ++handed;
        }
        if (chunk.Cut)
            return false;
        chunk.Results = {};
        chunk.Text = {};
    }
    return true;
}
