#include "command_runner.h"

#include "U_Quorvane.h"
#include "complete_search.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 PumpInterval = 50;  // ms between repaints while results come in
constexpr qsizetype LogChunk = 512;  // log lines a wait hands on early
constexpr int PollInterval = 2;      // ms between looks for the results of a batch
constexpr std::size_t WakeCount = 256;  // results that wake the window at once

}  // namespace

TCommandRunner::TCommandRunner(Tf& AForm)
    : Threads(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())))
    , Prove([this](TPairRecord& ARecord, const std::atomic<bool>* AStop) {
        if (!FSearch || FSearch->Size() != FSize)
            FSearch = std::make_unique<TCompleteSearch>(FSize);
        return ProveRecord(ARecord, *FSearch, WindowProveLimit, AStop);
    })
    , Count([this](int ASize, TPoint AStart, TPoint AEnd, const std::atomic<bool>* AStop) {
        return CountPairTours(ASize, AStart, AEnd, 0, AStop,
                              [this](const TCountProgress& AProgress) { FCountSecondsLeft = AProgress.SecondsLeft; });
    })
    , Form(AForm)
{
    FFlushLater.setSingleShot(true);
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
        Wake();
    });
}

// One wake-up event at a time is enough: the window's thread looks at
// everything that has changed once it handles it.
void TCommandRunner::Wake()
{
    if (!FWakePosted.exchange(true))
        QMetaObject::invokeMethod(&FWaker, [this] { FWakePosted = false; }, Qt::QueuedConnection);
}

// The window's thread sleeps until an event comes: a click, a timer or a
// wake-up from the work thread. The screen is brought up to date as often as
// the window's own pumps do it, and no later than that when nothing comes;
// in between, a wait hands a good many log lines to the log, so that they do
// not all wait for the end of the batch.
void TCommandRunner::WaitForEvents()
{
    const qint64 since = Form.FSincePump.isValid() ? Form.FSincePump.elapsed() : PumpInterval;
    if (since >= PumpInterval) {
        Form.FlushHost();
        Form.FSincePump.start();
    } else {
        Form.FlushLog(LogChunk);
        FFlushLater.start(static_cast<int>(PumpInterval - since));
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

void TCommandRunner::RunOffThread(const std::function<void()>& AWork)
{
    FSize = Form.Board.BoardSize;
    FWorkStop = false;
    Start(AWork);
    while (!FDone) {
        if (Form.Board.Tag != 0)
            FWorkStop = true;
        WaitForEvents();
    }
    FThread.join();
}

void TCommandRunner::ShowPending()
{
    if (FCaption) {
        Form.TourHost().SetGamelevel(
            AttemptCaption(FCaption->Tried, FCaption->Start, FCaption->End, FCaption->Attempt, Form.Board.BoardSize));
        FCaption.reset();
    }
    if (FBoardRecord && *FBoardRecord < Form.Jobs.Records.size())
        ShowRecordOnBoard(Form.Jobs.Records[*FBoardRecord]);
    FBoardRecord.reset();
}

void TCommandRunner::ShowRecordOnBoard(const TPairRecord& ARecord)
{
    TBoard& board = Form.Board;
    if (!ARecord.Tour.empty()) {
        Form.Jobs.ResetBoard(0, false);
        for (const TPoint& square : ARecord.Tour)
            board.MakeMove(square.X, square.Y);
        return;
    }
    Form.Jobs.ResetBoard(AttemptRotation(LastRung), AttemptReversed(LastRung));
    const TPoint first = AttemptEnds(LastRung, {ARecord.Start, ARecord.End}, board.BoardSize).Start;
    board.MakeMove(first.X, first.Y);
}

void TCommandRunner::RunBatch(const std::vector<TPair>& APairs, TSummaryKind AKind, bool AProve)
{
    TTourJobs& jobs = Form.Jobs;
    TTourHost& host = Form.TourHost();
    FSize = Form.Board.BoardSize;

    const TBatchPlan plan = AKind == TSummaryKind::Board ? BoardPlan(FSize) : BatchPlan(APairs);
    const std::vector<std::vector<TPair>>& parts = plan.Batches;

    Form.Board.Tag = 0;
    FCaption.reset();
    FBoardRecord.reset();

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
                host.ShowMessage(summary.Box);
            }
            for (const std::string& line : summary.Block())
                host.AppendMemo(line);
        }
        // A stop that came while this part wound up ends the command too.
        if (!complete || Form.Board.Tag == 2)
            break;
    }
    EndSearch();
    if (!plan.BoardSummary)
        return;

    const TSummary summary = BoardSummaryOf(board, AProve);
    host.BatchEnded();
    host.ShowMessage(summary.Box);
    for (const std::string& line : summary.Block())
        host.AppendMemo(line);
}

void TCommandRunner::TSearchedBatch::Clear()
{
    Records.clear();
    Text.clear();
    TextEnds.clear();
    Lines.clear();
}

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

    // The pair runner hands the results back in order; the searched pairs'
    // ones wait here for the window, which turns same-colour pairs away itself.
    // Results that are ready together go to the window together, in a batch
    // that a shown one lends its buffers to.
    Start([this, &AParts, AProve, budget = Form.Board.MaxMoves, discard = std::move(FDiscard)]() mutable {
        TPairRunner& runner = FPairRunner;
        runner.Size = FSize;
        runner.Budget = budget;
        runner.Threads = Threads;
        runner.Stop = &FStop;
        runner.LinesAsText = true;
        std::int64_t searched = 0;
        TSearchedBatch batch;
        const auto handOver = [&] {
            bool wake = false;
            {
                const std::lock_guard guard(FLock);
                FWaiting += batch.Records.size();
                wake = FWaiting >= WakeCount;
                FResults.push_back(std::move(batch));
                batch = TSearchedBatch();
                if (!FSpare.empty()) {
                    batch = std::move(FSpare.back());
                    FSpare.pop_back();
                }
            }
            if (wake)
                Wake();
        };
        const auto take = [&](TPairResult& AResult) {
            if (AProve) {
                {
                    const std::lock_guard guard(FLock);
                    if (FStop)
                        return false;
                    FProving = searched;
                    FWorkStop = false;
                }
                const bool decided = Prove(AResult.Record, &FWorkStop);
                {
                    const std::lock_guard guard(FLock);
                    FProving = -1;
                }
                if (!decided) {
                    if (FStop)
                        return false;
                    AResult.Record.Verdict = TPairVerdict::Undecided;  // given up by "Stop current"
                }
            }
            ++searched;
            batch.Records.push_back(std::move(AResult.Record));
            batch.Text += AResult.Text;
            batch.TextEnds.push_back(batch.Text.size());
            batch.Lines.push_back(std::count(AResult.Text.begin(), AResult.Text.end(), '\n'));
            return true;
        };
        const auto onResult = [&](TPairResult& AResult) {
            // The last batch's records are freed while the threads search, not
            // before they start.
            if (!discard.empty())
                std::vector<TPairRecord>().swap(discard);
            if (AResult.Record.Outcome != TOutcome::SameColour && !take(AResult))
                return false;
            if (!batch.Records.empty() && (AProve || !AResult.MoreReady || batch.Records.size() >= WakeCount))
                handOver();
            return !FStop;
        };
        for (const std::vector<TPair>& part : AParts)
            if (!runner.Run(part, onResult))
                break;
        if (!batch.Records.empty())
            handOver();
        const std::lock_guard guard(FLock);
        FFinished = true;
    });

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
    TTourJobs& jobs = Form.Jobs;
    for (const TPair& pair : APairs) {
        if (!ColoursAllowTour(FSize, pair.Start, pair.End)) {
            TPairRecord record = SameColourRecord(pair, AProve);
            ++jobs.Stats.SameColor;
            ACounts.Add(record);
            jobs.Records.push_back(std::move(record));
            continue;
        }
        // The pair is under way from here: a stop request now is meant for it.
        Form.Board.Tag = 0;
        ++jobs.Stats.Tried;
        std::optional<TSearched> result = AwaitResult(ASearched++);
        const bool cut = !result;
        ShowPair(pair.Start, pair.End, std::move(result), AProve, ACounts);
        if (cut || Form.Board.Tag == 2)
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
            if (Form.Board.Tag == 1 && FProving == static_cast<std::int64_t>(AIndex))
                FWorkStop = true;
        }
        if (Form.Board.Tag == 2)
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
    TTourJobs& jobs = Form.Jobs;
    TTourHost& host = Form.TourHost();
    const int lastRung = static_cast<int>(LastRung);
    int last = AResult && AResult->Record.Outcome == TOutcome::Solved ? static_cast<int>(AResult->Record.Attempt)
                                                                       : lastRung;
    host.SetMoveslbl({});
    for (int attempt = 0; attempt <= last; ++attempt) {
        FCaption = TCaption{jobs.Stats.Tried, S, E, static_cast<TAttempt>(attempt)};
        if (Form.Board.Tag != 2)
            Form.ProcessMessages();
        if (Form.Board.Tag != 0)
            last = lastRung;
    }

    TPairRecord record;
    if (!AResult || Form.Board.Tag != 0) {
        record.Start = S;
        record.End = E;
        record.Outcome = TOutcome::Unsolved;
        if (AProve)
            record.Verdict = TPairVerdict::Undecided;
        host.AppendMemo(UnsolvedLine(jobs.Stats.Tried, S, E));
    } else {
        record = std::move(AResult->Record);
        Form.AppendLog(AResult->Text, AResult->Lines);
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
    TPairRecord& record = Form.Jobs.Records.back();
    TPairRecord proved = record;
    bool decided = false;
    RunOffThread([&] { decided = Prove(proved, &FWorkStop); });
    if (!decided || !proved.Verdict)
        return NoTourMessage(Form.Board.MaxMoves);
    record = std::move(proved);
    if (const auto line = VerdictLine(Form.Jobs.Stats.Tried, record))
        Form.TourHost().AppendMemo(*line);
    switch (*record.Verdict) {
    case TPairVerdict::Complete: ShowRecordOnBoard(record); return {};
    case TPairVerdict::NoTour: return NoTourProvedMessage(record.Start, record.End);
    case TPairVerdict::Undecided: return UndecidedMessage(record.Start, record.End, record.Nodes.value_or(0));
    case TPairVerdict::Ladder:
    case TPairVerdict::Colour: break;
    }
    return NoTourMessage(Form.Board.MaxMoves);
}

std::optional<TTourCount> TCommandRunner::CountPair(TPoint AStart, TPoint AEnd,
                                                    const std::function<void()>& AOnTick)
{
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &FWaker, AOnTick);
    AOnTick();
    tick.start();
    FCountSecondsLeft = -1;
    TTourCount count;
    RunOffThread([&] { count = Count(FSize, AStart, AEnd, &FWorkStop); });
    if (count.Stopped)
        return std::nullopt;
    return count;
}
