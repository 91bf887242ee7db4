#include "command_runner.h"

#include "complete_search.h"
#include "threads.h"
#include "tour_messages.h"
#include "window_model.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cctype>

namespace {

constexpr qsizetype LogChunk = 512;  // log lines a wait hands on early
constexpr int PollInterval = 2;      // ms between looks for the results of a batch
constexpr std::size_t WakeCount = 256;  // results that wake the window at once

}  // namespace

std::string BudgetBelowTour(int ABudget, int AColumns, int ARows)
{
    std::string text = BudgetBelowTourMessage(ABudget, AColumns, ARows);
    if (!text.empty())
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

TCommandRunner::TCommandRunner(TWindowModel& AModel)
    : Threads(AvailableCpus())
    , Prove([this](TPairRecord& ARecord, const std::atomic<bool>* AStop) {
        if (!FSearch || FSearch->Columns() != FColumns || FSearch->Rows() != FRows)
            FSearch = std::make_unique<TCompleteSearch>(FColumns, FRows);
        return ProveRecord(ARecord, *FSearch, WindowProveLimit, AStop);
    })
    , Count([](const TCountTask& ATask, const TCountStatusFn& AOnStatus) { return ::CountTours(ATask, AOnStatus); })
    , Model(AModel)
{
    FFlushLater.setSingleShot(true);
    QObject::connect(&Model, &TWindowModel::Flushing, &FWaker, [this] { ShowPending(); });
}

TCommandRunner::~TCommandRunner()
{
    FStop = true;
    FWorkStop = true;
    if (FThread.joinable())
        FThread.join();
}

void TCommandRunner::Start(std::function<void()> AWork)
{
    FDone = false;
    FThread = std::thread([this, work = std::move(AWork)] {
        work();
        FDone = true;
        FWaker.Wake();
    });
}

void TWaker::Wake()
{
    if (!FPosted.exchange(true))
        QMetaObject::invokeMethod(this, "Woken", Qt::QueuedConnection);
}

void TWaker::Woken()
{
    FPosted = false;
}

// The window's thread sleeps until an event comes: a click, a timer or a
// wake-up from the work thread. The screen is brought up to date as often as
// the window's own pumps do it, and no later than that when nothing comes;
// in between, a wait hands a good many log lines to the log, so that they do
// not all wait for the end of the batch.
void TCommandRunner::WaitForEvents()
{
    const qint64 since = Model.SincePump();
    if (since >= TWindowModel::PumpInterval) {
        Model.Flush();
        Model.RestartPumpClock();
    } else {
        Model.FlushLog(LogChunk);
        FFlushLater.start(static_cast<int>(TWindowModel::PumpInterval - since));
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TCommandRunner::Join()
{
    while (!FDone)
        WaitForEvents();
    if (FThread.joinable())
        FThread.join();
}

void TCommandRunner::TakeShape()
{
    FColumns = Model.Board.Columns;
    FRows = Model.Board.Rows;
}

void TCommandRunner::RunOffThread(const std::function<void()>& AWork)
{
    TakeShape();
    FWorkStop = false;
    Start(AWork);
    while (!FDone) {
        if (Model.Board.Tag != StopNone)
            FWorkStop = true;
        WaitForEvents();
    }
    FThread.join();
}

void TCommandRunner::ShowPending()
{
    if (FCaption) {
        Model.TourHost().SetGamelevel(
            AttemptCaption(FCaption->Tried, FCaption->Start, FCaption->End, FCaption->Attempt, FColumns, FRows));
        FCaption.reset();
    }
    if (FBoardRecord && *FBoardRecord < Model.Jobs.Records.size())
        ShowRecordOnBoard(Model.Jobs.Records[*FBoardRecord]);
    FBoardRecord.reset();
}

// The last rung of a rectangle runs on the jobs' transposed board, which then
// shows it.
void TCommandRunner::ShowRecordOnBoard(const TPairRecord& ARecord)
{
    if (!ARecord.Tour.empty()) {
        TBoard& board = Model.Jobs.ResetBoard(0, false);
        for (const TPoint& square : ARecord.Tour)
            board.MakeMove(square.X, square.Y);
        return;
    }
    TBoard& board = Model.Jobs.ResetBoard(AttemptRotation(LastRung), AttemptReversed(LastRung));
    const TPoint first = AttemptEnds(LastRung, {ARecord.Start, ARecord.End}, FColumns, FRows).Start;
    board.MakeMove(first.X, first.Y);
}

void TCommandRunner::RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, bool AProve)
{
    TTourJobs& jobs = Model.Jobs;
    TTourHost& host = Model.TourHost();
    TakeShape();

    const TBatchPlan plan = AKind == TSummaryKind::Board ? BoardPlan(FColumns, FRows) : BatchPlan(APairs);
    const std::vector<std::vector<TPair>>& parts = plan.Batches;

    Model.Board.Tag = StopNone;
    FCaption.reset();
    FBoardRecord.reset();
    const int budget = Model.Board.MaxMoves;  // the search's, whatever is chosen meanwhile

    // The search runs on through the parts while the window shows the ones
    // before; it starts before the window clears its log, which takes a while
    // after a large batch.
    StartSearch(parts, AProve);
    host.ClearMemo();
    jobs.Records.clear();
    jobs.Records.reserve(APairs.size());
    TRunCounts board;
    std::size_t searched = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        jobs.Stats.Tried = 0;
        jobs.Stats.Solved = 0;
        jobs.Stats.SameColor = 0;
        jobs.Stats.Unsolved = 0;
        TRunCounts counts;
        const bool complete = ShowPart(parts[k], AProve, counts, searched);
        if (!complete || k + 1 == parts.size())
            EndSearch();
        board.Add(counts);
        if (plan.BatchSummaries) {
            const TSummary summary = BatchSummaryOf(counts, AProve);
            if (!plan.BoardSummary) {
                host.BatchEnded();
                host.ShowMessage(SummaryBox(summary, budget));
            }
            for (const std::string& line : summary.Block())
                host.AppendMemo(line);
        }
        // A stop that came while this part wound up ends the command too.
        if (!complete || Model.Board.Tag == StopEverything)
            break;
    }
    EndSearch();
    if (!plan.BoardSummary)
        return;

    const TSummary summary = BoardSummaryOf(board, AProve);
    host.BatchEnded();
    host.ShowMessage(SummaryBox(summary, budget));
    for (const std::string& line : summary.Block())
        host.AppendMemo(line);
}

// A budget that leaves the board no tour is named in the caption and the box,
// never in the log, which stays the batch tool's.
std::string TCommandRunner::SummaryBox(const TSummary& ASummary, int ABudget)
{
    const std::string below = BudgetBelowTour(ABudget, FColumns, FRows);
    if (below.empty())
        return ASummary.Box;
    Model.TourHost().SetGamelevel(below);
    return ASummary.Box + "\r" + below;
}

void TCommandRunner::TSearchedBatch::Clear()
{
    Records.clear();
    Text.clear();
    TextEnds.clear();
    Lines.clear();
}

// The pair runner hands the results back in order; the searched pairs' ones
// wait in the runner for the window, which turns same-colour pairs away itself.
// Results that are ready together go to the window together, in a batch that a
// shown one lends its buffers to.
class TCommandRunner::TSearchJob {
public:
    TSearchJob(TCommandRunner& ARunner, const std::vector<std::vector<TPair>>& AParts, bool AProve, int ABudget,
               TRecordList ADiscard)
        : Runner(ARunner), Parts(AParts), Prove(AProve), Budget(ABudget), Discard(std::move(ADiscard))
    {
    }

    void Run()
    {
        TPairRunner& runner = Runner.FPairRunner;
        runner.Columns = Runner.FColumns;
        runner.Rows = Runner.FRows;
        runner.Budget = Budget;
        runner.Threads = Runner.Threads;
        runner.Stop = &Runner.FStop;
        runner.LinesAsText = true;
        const auto onResult = [this](TPairResult& AResult) { return OnResult(AResult); };
        for (const std::vector<TPair>& part : Parts)
            if (!runner.Run(part, onResult))
                break;
        if (!Batch.Records.empty())
            HandOver();
        const std::lock_guard guard(Runner.FLock);
        Runner.FFinished = true;
    }

private:
    void HandOver()
    {
        bool wake = false;
        {
            const std::lock_guard guard(Runner.FLock);
            Runner.FWaiting += Batch.Records.size();
            wake = Runner.FWaiting >= WakeCount;
            Runner.FResults.push_back(std::move(Batch));
            Batch = TSearchedBatch();
            if (!Runner.FSpare.empty()) {
                Batch = std::move(Runner.FSpare.back());
                Runner.FSpare.pop_back();
            }
        }
        if (wake)
            Runner.FWaker.Wake();
    }

    bool Take(TPairResult& AResult)
    {
        if (Prove) {
            {
                const std::lock_guard guard(Runner.FLock);
                if (Runner.FStop)
                    return false;
                Runner.FProving = Searched;
                Runner.FWorkStop = false;
            }
            const bool decided = Runner.Prove(AResult.Record, &Runner.FWorkStop);
            {
                const std::lock_guard guard(Runner.FLock);
                Runner.FProving = -1;
            }
            if (!decided) {
                if (Runner.FStop)
                    return false;
                AResult.Record.Verdict = TPairVerdict::Undecided;  // given up by "Stop current"
            }
        }
        ++Searched;
        Batch.Records.push_back(std::move(AResult.Record));
        Batch.Text += AResult.Text;
        Batch.TextEnds.push_back(Batch.Text.size());
        Batch.Lines.push_back(std::count(AResult.Text.begin(), AResult.Text.end(), '\n'));
        return true;
    }

    bool OnResult(TPairResult& AResult)
    {
        // The last batch's records are freed while the threads search, not
        // before they start.
        Discard.reset();
        if (AResult.Record.Outcome != TOutcome::SameColour && !Take(AResult))
            return false;
        if (!Batch.Records.empty() && (Prove || !AResult.MoreReady || Batch.Records.size() >= WakeCount))
            HandOver();
        return !Runner.FStop;
    }

    TCommandRunner& Runner;
    const std::vector<std::vector<TPair>>& Parts;
    bool Prove;
    int Budget;
    TRecordList Discard;
    std::int64_t Searched = 0;
    TSearchedBatch Batch;
};

void TCommandRunner::StartSearch(const std::vector<std::vector<TPair>>& AParts, bool AProve)
{
    {
        const std::lock_guard guard(FLock);
        FResults.clear();
        FWaiting = 0;
        FFinished = false;
        FProving = -1;
    }
    FShowing.Clear();
    FShown = 0;
    FStop = false;
    FWorkStop = false;

    Start([job = TSearchJob(*this, AParts, AProve, Model.Board.MaxMoves, Model.TakeReplaced())]() mutable { job.Run(); });

    // The window looks for results every PollInterval ms, or as soon as many
    // have come: a wake-up for each of thousands would cost more than it does.
    FPoll.start(PollInterval);
}

void TCommandRunner::EndSearch()
{
    {
        const std::lock_guard guard(FLock);
        FStop = true;
        FWorkStop = true;
    }
    Join();
    FPoll.stop();
}

bool TCommandRunner::ShowPart(const std::vector<TPair>& APairs, bool AProve, TRunCounts& ACounts,
                              std::size_t& ASearched)
{
    TTourJobs& jobs = Model.Jobs;
    for (const TPair& pair : APairs) {
        if (!ColoursAllowTour(FColumns, FRows, pair.Start, pair.End)) {
            TPairRecord record = SameColourRecord(pair, AProve);
            ++jobs.Stats.SameColor;
            ACounts.Add(record);
            jobs.Records.push_back(std::move(record));
            continue;
        }
        // The pair is under way from here: a stop request now is meant for it.
        Model.Board.Tag = StopNone;
        ++jobs.Stats.Tried;
        std::optional<TSearched> result = AwaitResult(ASearched++);
        const bool cut = !result;
        ShowPair(pair.Start, pair.End, std::move(result), AProve, ACounts);
        if (cut || Model.Board.Tag == StopEverything)
            return false;
    }
    return true;
}

std::optional<TCommandRunner::TSearched> TCommandRunner::AwaitResult(std::size_t AIndex)
{
    for (;;) {
        if (FShown < FShowing.Records.size()) {
            const std::size_t k = FShown++;
            const std::size_t from = k == 0 ? 0 : FShowing.TextEnds[k - 1];
            return TSearched{std::move(FShowing.Records[k]),
                             std::string_view(FShowing.Text).substr(from, FShowing.TextEnds[k] - from),
                             FShowing.Lines[k]};
        }
        {
            const std::lock_guard guard(FLock);
            if (!FResults.empty()) {
                FShowing.Clear();
                FSpare.push_back(std::move(FShowing));
                FShowing = std::move(FResults.front());
                FResults.pop_front();
                FWaiting -= FShowing.Records.size();
                FShown = 0;
                continue;
            }
            if (FFinished)
                return std::nullopt;
            if (Model.Board.Tag == StopThisTour && FProving == static_cast<std::int64_t>(AIndex))
                FWorkStop = true;
        }
        if (Model.Board.Tag == StopEverything)
            return std::nullopt;
        WaitForEvents();
    }
}

// The window's own run pumps once at the start of every attempt of the ladder,
// with that attempt's caption; so does this one, with the attempts the pair's
// search ran, and a stop request at a pump fails the pair as it would fail
// that attempt and the ones after it.
void TCommandRunner::ShowPair(TPoint S, TPoint E, std::optional<TSearched> AResult, bool AProve,
                              TRunCounts& ACounts)
{
    TTourJobs& jobs = Model.Jobs;
    TTourHost& host = Model.TourHost();
    const int lastRung = static_cast<int>(LastRung);
    int last = AResult && AResult->Record.Outcome == TOutcome::Solved ? static_cast<int>(AResult->Record.Attempt)
                                                                       : lastRung;
    // A board without any tour answers its pairs without a search: no attempt
    // shows, as none shows in the window's own run.
    if (!HasOpenTour(FColumns, FRows))
        last = -1;
    host.SetMoveslbl({});
    for (int attempt = 0; attempt <= last; ++attempt) {
        FCaption = TPendingCaption{jobs.Stats.Tried, S, E, static_cast<TAttempt>(attempt)};
        if (Model.Board.Tag != StopEverything)
            Model.ProcessMessages();
        if (Model.Board.Tag != StopNone)
            last = lastRung;
    }

    TPairRecord record;
    if (!AResult || Model.Board.Tag != StopNone) {
        record.Start = S;
        record.End = E;
        record.Outcome = TOutcome::Unsolved;
        if (AProve)
            record.Verdict = TPairVerdict::Undecided;
        host.AppendMemo(UnsolvedLine(jobs.Stats.Tried, S, E));
    } else {
        record = std::move(AResult->Record);
        Model.AppendLog(AResult->Text, AResult->Lines);
        if (const auto line = VerdictLine(jobs.Stats.Tried, record))
            host.AppendMemo(*line);
    }

    if (record.Outcome == TOutcome::Solved)
        ++jobs.Stats.Solved;
    else
        ++jobs.Stats.Unsolved;
    jobs.TotalTries += record.TotalTries;
    ACounts.Add(record);
    jobs.Records.push_back(std::move(record));
    FBoardRecord = jobs.Records.size() - 1;
}

std::string TCommandRunner::ProveSingleTour()
{
    TPairRecord& record = Model.Jobs.Records.back();
    TPairRecord proved = record;
    bool decided = false;
    RunOffThread([&] { decided = Prove(proved, &FWorkStop); });
    if (!decided || !proved.Verdict)
        return NoTourMessage(Model.Board.MaxMoves);
    record = std::move(proved);
    if (const auto line = VerdictLine(Model.Jobs.Stats.Tried, record))
        Model.TourHost().AppendMemo(*line);
    switch (*record.Verdict) {
    case TPairVerdict::Complete: ShowRecordOnBoard(record); return {};
    case TPairVerdict::NoTour: return NoTourProvedMessage(record.Start, record.End);
    case TPairVerdict::Undecided: return UndecidedMessage(record.Start, record.End, record.Nodes.value_or(0));
    case TPairVerdict::Ladder:
    case TPairVerdict::Colour: break;
    }
    return NoTourMessage(Model.Board.MaxMoves);
}

std::optional<TCountedTours> TCommandRunner::CountTours(TCountTask ATask, const std::function<void()>& AOnTick)
{
    {
        const std::lock_guard guard(FStatusLock);
        FCountStatus = TCountStatus();
        FCountStatus.Counter = ATask.Counter;
    }
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &FWaker, AOnTick);
    AOnTick();
    tick.start();
    ATask.Stop = &FWorkStop;
    TCountedTours counted;
    RunOffThread([&] {
        counted = Count(ATask, [this](const TCountStatus& AStatus) {
            const std::lock_guard guard(FStatusLock);
            FCountStatus = AStatus;
        });
    });
    if (counted.Stopped)
        return std::nullopt;
    return counted;
}

TCountStatus TCommandRunner::CountStatus() const
{
    const std::lock_guard guard(FStatusLock);
    return FCountStatus;
}
