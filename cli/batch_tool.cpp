/*
 * Turns command-line arguments into one run of the batch tool and its exit status. RunBatchTool
 * parses the arguments and hands them to a TBatchTool, whose Run answers the informational options
 * first, then the count, merge and check commands, and last the searches: one pair, a batch of
 * pairs, or closed tours. The searches share Out, Err, Output and Progress. Results go to Out, the
 * progress line has to make way before them, and Output.Delivered tells whether they got out,
 * since a search whose output is lost ends early.
 */
#include "batch_tool.h"

#include "batch_options.h"
#include "batch_output.h"
#include "batch_plan.h"
#include "check_command.h"
#include "board.h"
#include "closed_search.h"
#include "format.h"
#include "complete_search.h"
#include "count_command.h"
#include "pair_runner.h"
#include "quorvane_version.h"
#include "signature.h"
#include "tour_count.h"
#include "tour_jobs.h"
#include "tool_command.h"
#include "threads.h"
#include "tour_messages.h"
#include "verdicts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <system_error>
#include <thread>

namespace {

// Keeps the log lines of a pair, to be written once it is done (an interrupted
// pair writes none), and at every pump watches for an interrupt and shows how
// far the search is.
class TStreamHost : public TBoardHost, public TTourHost {
public:
    // AStop may be null, and then no pump ever asks the search to stop.
    TStreamHost(const std::atomic<bool>* AStop, TProgressLine& AProgress) : Stop(AStop), Progress(AProgress) {}
    // Set after construction, because TTourJobs itself takes the host; until then a pump does
    // nothing.
    TTourJobs* Jobs = nullptr;  // whose searched board the progress shows
    // A pointer, so that each pump reads the total as it stands then; RunPair points it at the
    // TotalTries of its jobs. Null counts as 0.
    const std::int64_t* EarlierTries = nullptr;  // of the attempts before this one
    std::vector<std::string> Lines;

    void ProcessMessages() override
    {
        if (!Jobs)
            return;
        // Only asks for the stop: the pump returns to the search, which has to unwind by itself
        // before RunPair goes on.
        if (Stop && Stop->load())
            Jobs->SetStop(StopEverything);
        // One pair is the whole run, so it shows as 0 of 1. The board counts the tries of the
        // current attempt alone: with 500 tries from earlier attempts and 20 on the board, the
        // line says 520.
        Progress.Show(0, 1, Jobs->SearchedBoard().Tries + (EarlierTries ? *EarlierTries : 0));
    }
    // Makes a string of its own from the view, since the lines are written long after this call.
    void AppendMemo(std::string_view ALine) override { Lines.emplace_back(ALine); }

private:
    const std::atomic<bool>* Stop;
    TProgressLine& Progress;
};

// Null stands for the text format: callers test the writer and, without one, write the lines
// themselves.
std::unique_ptr<TRecordWriter> MakeWriter(TFormat AFormat, int AColumns, int ARows, int ABudget, bool AProving)
{
    switch (AFormat) {
    case TFormat::Csv: return std::make_unique<TCsvWriter>(AProving);
    case TFormat::Json: return std::make_unique<TJsonWriter>(AColumns, ARows, ABudget, AProving);
    case TFormat::Text: break;
    }
    return nullptr;
}

class TBatchTool : public TToolCommand {
public:
    TBatchTool(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr, const TBatchEnvironment& AEnvironment)
        : TToolCommand(AOptions, AOut, AErr, AEnvironment)
    {
    }

    int Run();

private:
    int RunSignature();
    int RunPair();
    int RunBatch();
    // --closed START, and --all --closed: every square of the board in turn.
    int RunClosed();
    // Draws the results map of ARecords into the file --map names.
    bool SaveMap(const std::vector<TPairRecord>& ARecords);
    void WriteLines(const std::vector<std::string>& ALines);
    // Says when the budget is too small for any pair to be solved.
    void SayBudgetBelowTour();

    // The order of these fields matters: Rows falls back on Columns, so Columns has to be
    // initialised first. A Size of 6 with no Rows gives a 6 x 6 board.
    int Columns = Options.Size.value_or(DefaultBoardSize);
    int Rows = Options.Rows.value_or(Columns);
    int Budget = Options.Budget.value_or(100);
};

void TBatchTool::WriteLines(const std::vector<std::string>& ALines)
{
    for (const std::string& line : ALines)
        Out << line << '\n';
}

// Only a note on Err: the run goes on, and its exit status does not change.
void TBatchTool::SayBudgetBelowTour()
{
    // The complete search of --prove needs no budget; the ladder cannot solve
    // a pair with fewer moves than a tour has.
    if (const std::string note = BudgetBelowTourMessage(Budget, Columns, Rows); !note.empty() && !Options.Prove)
        Err << "quorvane-batch: " << note << '\n';
}

// Needs Options.Map and Environment.SaveMap to be set; Run refuses a map without the latter before
// any search starts. On failure the reason goes to Err, and the caller only has to return the
// status.
bool TBatchTool::SaveMap(const std::vector<TPairRecord>& ARecords)
{
    std::string reason;
    // A square board is named by its size, any other by its columns and rows.
    const bool square = Columns == Rows;
    // A zero marks what does not apply. A 6 x 6 board with no quadrant named gives size 6,
    // quadrant 1 and zero columns and rows; a whole 6 x 8 board gives size 0, quadrant 0, then 6
    // and 8.
    const TBatchInfo batch{square ? Columns : 0, Options.All ? 0 : Options.Quadrant.value_or(1), Budget,
                           square ? 0 : Columns, square ? 0 : Rows};
    if (Environment.SaveMap(ARecords, batch, *Options.Map, reason))
        return true;
    Err << "quorvane-batch: cannot write " << ShownArgument(*Options.Map) << ": " << reason << '\n';
    return false;
}

// The first option that matches decides, so the order of the tests is the precedence. Whatever can
// refuse the run is tested before a search starts, so that a long run does not end on a problem
// known at its beginning.
int TBatchTool::Run()
{
    if (Options.Help) {
        Out << HelpText();
        return Finish(ExitDone);
    }
    if (Options.Version) {
        Out << "quorvane-batch " QUORVANE_VERSION_TEXT "\n";
        return Finish(ExitDone);
    }
    if (Options.Signature)
        return RunSignature();
    if (Options.Count)
        return RunCountCommand(Options, Out, Err, Environment);
    if (Options.Merge)
        return RunMergeCommand(Options, Out, Err, Environment);
    if (Options.Check) {
        // A check says itself when its output is lost; a stop while it reads is said here.
        const int status = RunCheckCommand(Options, Environment.In ? *Environment.In : std::cin, Out, Err);
        return status == ExitOutputLost ? status : Finish(status);
    }
    // Both sides must be even: a quadrant of a 5 x 6 board is refused as bad usage.
    if (Options.Quadrant && !HasQuadrants(Columns, Rows))
        return BadUsage(Format("a %d x %d board has no quadrants: only a board with an even number of columns and "
                               "of rows has them; this one runs whole, with --all",
                               Columns, Rows));
    if (Options.Map && !Environment.SaveMap)
        return BadUsage("option --map needs a build with pictures (Qt)");
    if (Options.Map && !CanWriteInto(*Options.Map))
        return ExitOutputLost;
    // PicturesReady is optional; when it is not set, the map is taken to be possible. The text it
    // fills in is the message.
    if (std::string problem; Options.Map && Environment.PicturesReady && !Environment.PicturesReady(problem)) {
        Err << "quorvane-batch: " << problem << '\n';
        return ExitOutputLost;
    }
    // Goes ahead of the budget note because RunClosed gives that note itself, after its own
    // refusals.
    if (Options.Closed)
        return RunClosed();
    SayBudgetBelowTour();
    if (Options.PairStart)
        return RunPair();
    return RunBatch();
}

int TBatchTool::RunSignature()
{
    // The steady clock is not moved by changes to the system time, so the difference is the time
    // really taken.
    const auto started = std::chrono::steady_clock::now();
    const std::int64_t tries = SignatureTries();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", took.count());
    Out << "Tries: " << tries << "\nTime: " << time << " s\n";
    return Finish(ExitDone);
}

// Runs the ladder on one pair, then with --prove the complete search, and writes the outcome in
// three parts: the record or log lines, the board and moves if asked for, and on failure the
// reason on Err.
int TBatchTool::RunPair()
{
    std::string message;
    std::optional<TPoint> start = ReadSquare(*Options.PairStart, Columns, Rows, message);
    // The end is read only when the start was good, so message keeps the first problem, and an
    // empty end covers both failures.
    std::optional<TPoint> end = start ? ReadSquare(*Options.PairEnd, Columns, Rows, message) : std::nullopt;
    if (!end)
        return BadUsage(message);
    const auto [startCol, startRow] = *start;
    const auto [endCol, endRow] = *end;

    const TFormat format = Options.Format.value_or(TFormat::Text);
    // The board and the jobs are given the host, so it is declared before them and destroyed after
    // them.
    TStreamHost host(Environment.Stop, Progress);
    TBoard board(Columns, Rows, &host);
    board.MaxMoves = Budget;
    TTourJobs jobs(board, host, &host);
    host.Jobs = &jobs;
    host.EarlierTries = &jobs.TotalTries;
    const bool solved = jobs.FindSingleTour(startCol, startRow, endCol, endRow);
    // FindSingleTour has to run first, as this takes the record it left. It is a reference, so
    // what ProveRecord adds is seen by everything written below.
    TPairRecord& record = jobs.Records.back();
    TCompleteSearch search(Columns, Rows);
    // A stop during the ladder leaves the pair undecided and skips the proof. Without --prove the
    // ladder's result stands as it is; with it, the pair is decided only if ProveRecord says so.
    const bool decided = !Stopped()
                         && (!Options.Prove
                             || ProveRecord(record, search, Options.ProveLimit.value_or(0), Environment.Stop));
    // The progress line goes before the first write to Out, which may be the same terminal.
    Progress.Clear();
    const auto writer = MakeWriter(format, Columns, Rows, Budget, Options.Prove);
    // A pair cut short has no outcome to write; a record format still opens and
    // closes, so that what is written can be read.
    if (!decided) {
        if (writer) {
            writer->Begin(Out);
            writer->End(Out);
        }
        return Finish(ExitStopped);
    }
    // Asks the record rather than solved, which speaks only for the ladder: the complete search
    // can find a tour where the ladder failed.
    const bool found = !record.Tour.empty();

    if (writer) {
        writer->Begin(Out);
        writer->Write(Out, record);
        writer->End(Out);
    } else {
        for (const std::string& line : host.Lines)
            Out << line << '\n';
        if (const auto line = VerdictLine(jobs.Stats.Tried, record))
            Out << *line << '\n';
    }
    // The board holds the ladder's own result, solved or not. A tour that only the complete search
    // found is not on it and is drawn from the record.
    if (Options.Board)
        Out << (solved || !found ? BoardText(board) : TourText(record.Tour, Columns, Rows));
    if (Options.Moves && found)
        Out << MoveList(record.Tour) << '\n';
    // Flushed before anything goes to Err, so that the reason follows the output it belongs to.
    if (!Output.Delivered())
        return Finish(ExitOutputLost);
    if (found)
        return ExitDone;
    // From the general reason to the particular: the colours of the squares, then the board as a
    // whole, then what the proof said of this pair, and last the budget. An earlier test hides the
    // later ones, so their order decides the message.
    Err << "quorvane-batch: ";
    if (record.Outcome == TOutcome::SameColour)
        Err << SameColourMessage(Columns, Rows, startCol, startRow, endCol, endRow) << '\n';
    else if (!HasOpenTour(Columns, Rows))
        Err << NoTourExistsMessage(Columns, Rows) << '\n';
    else if (record.Verdict == TPairVerdict::NoTour)
        Err << NoTourProvedMessage(record.Start, record.End) << '\n';
    else if (record.Verdict == TPairVerdict::Undecided)
        Err << UndecidedMessage(record.Start, record.End, *record.Nodes) << '\n';
    else
        Err << NoTourMessage(board.MaxMoves) << '\n';
    return ExitNoTour;
}

// Runs the batches of the plan one after another through a single runner. Each result is written
// as the runner hands it over, and the summaries, the close of a record format and the map follow
// only when nothing was lost or stopped.
int TBatchTool::RunBatch()
{
    // A whole even board runs as its four quadrants, each with its own numbering
    // and summary; an odd board has no quadrants and runs as one batch.
    const TBatchPlan plan
        = Options.All ? BoardPlan(Columns, Rows) : QuadrantPlan(Columns, Rows, Options.Quadrant.value_or(1));
    const std::vector<std::vector<TPair>>& batches = plan.Batches;

    const TFormat format = Options.Format.value_or(TFormat::Text);
    const std::unique_ptr<TRecordWriter> writer = MakeWriter(format, Columns, Rows, Budget, Options.Prove);
    std::vector<TPairRecord> mapRecords;

    TPairRunner runner;
    runner.Columns = Columns;
    runner.Rows = Rows;
    runner.Budget = Budget;
    runner.Prove = Options.Prove;
    runner.NodeLimit = Options.ProveLimit.value_or(0);
    runner.Threads = Options.Jobs.value_or(AvailableCpus());
    runner.Stop = Environment.Stop;
    runner.Launch = Environment.Launch;
    runner.OnFewerThreads = [this](int AStarted, int AAsked) { SayFewerThreads(AStarted, AAsked); };
    runner.LinesAsText = true;
    std::int64_t total = 0;
    // The total covers all batches, so the progress runs once from 0 to the end and does not start
    // again with each quadrant.
    for (const std::vector<TPair>& pairs : batches)
        total += static_cast<std::int64_t>(pairs.size());
    std::int64_t done = 0;
    TProgressLine& progress = Progress;
    // The runner's own first figure is left aside, since done and total here span the batches.
    // Both are captured by reference and read at each call.
    runner.OnProgress = [&](std::int64_t, std::int64_t ATries) { progress.Show(done, total, ATries); };

    if (writer)
        writer->Begin(Out);
    // Two tallies: counts is new for each batch and feeds its summary, board adds them up. A batch
    // cut short leaves the loop before it is added.
    TRunCounts board;
    for (const std::vector<TPair>& pairs : batches) {
        TRunCounts counts;
        // The callback returns true to go on and false once output is lost, so an incomplete run
        // means a stop or lost output. The checks after the loop tell the two apart.
        const bool complete = runner.Run(pairs, [&](const TPairResult& AResult) {
            counts.Add(AResult.Record);
            progress.BeforeOutput();
            if (writer) {
                writer->Write(Out, AResult.Record);
            } else {
                Out << AResult.Text;
                if (const auto line = VerdictLine(AResult.TourNumber, AResult.Record))
                    Out << *line << '\n';
            }
            if (Options.Map)
                mapRecords.push_back(AResult.Record);
            // Counted before the early return below, so that results written together are all in
            // the figure shown after the last of them.
            ++done;
            // Results that are ready together go out in one write; the progress
            // line comes back only once they are out, never in front of them.
            if (AResult.MoreReady)
                return true;
            if (!Output.Delivered())
                return false;
            progress.Show(done, total, runner.Tries());
            return true;
        });
        if (!complete)
            break;
        board.Add(counts);
        // The progress line may have come back after the last result, so it makes way again for
        // the summary.
        progress.BeforeOutput();
        if (!writer && plan.BatchSummaries)
            WriteLines(BatchSummaryOf(counts, Options.Prove).Block());
        if (!Output.Delivered())
            break;
    }
    progress.Clear();
    // Lost output is tested before a stop, because closing a record format on a dead stream would
    // be pointless.
    if (Output.Lost())
        return ExitOutputLost;
    if (Stopped()) {
        // What a record format wrote stays readable: the pairs done, and the close.
        if (writer)
            writer->End(Out);
        return Finish(ExitStopped);
    }
    if (writer) {
        writer->End(Out);
    } else if (plan.BoardSummary) {
        WriteLines(BoardSummaryOf(board, Options.Prove).Block());
    }
    // The map is drawn only after the text is out; lost output or a stop ends the run without one.
    if (!Output.Delivered())
        return ExitOutputLost;
    if (Options.Map && !SaveMap(mapRecords))
        return ExitOutputLost;
    return Finish(ExitDone);
}

// Tries the closed pairs of each start until one is solved. A single start reports like a pair,
// with an exit status for failure; a run over every square reports a count.
int TBatchTool::RunClosed()
{
    std::vector<TPoint> starts;
    if (Options.ClosedStart) {
        std::string message;
        const std::optional<TPoint> start = ReadSquare(*Options.ClosedStart, Columns, Rows, message);
        if (!start)
            return BadUsage(message);
        starts.push_back(*start);
    } else {
        // Row by row from column 0, so a 6 x 6 board gives 36 starts.
        for (int row = 0; row < Rows; ++row)
            for (int col = 0; col < Columns; ++col)
                starts.push_back({col, row});
    }
    // Tested after the start is read, so a bad square is bad usage even on an odd board. For 5 x 5
    // the product is 25, and the run ends here.
    if (Columns * Rows % 2 != 0) {
        Err << Format("quorvane-batch: a %d x %d board has no closed tour: its tours have %d squares, an odd "
                      "number, so their ends share a colour and are never a knight's move apart\n",
                      Columns, Rows, Columns * Rows);
        return Finish(ExitNoTour);
    }
    SayBudgetBelowTour();

    const TFormat format = Options.Format.value_or(TFormat::Text);
    const std::unique_ptr<TRecordWriter> writer = MakeWriter(format, Columns, Rows, Budget, false);
    TPairRunner runner;
    runner.Columns = Columns;
    runner.Rows = Rows;
    runner.Budget = Budget;
    runner.Threads = Options.Jobs.value_or(AvailableCpus());
    runner.Stop = Environment.Stop;
    runner.Launch = Environment.Launch;
    runner.OnFewerThreads = [this](int AStarted, int AAsked) { SayFewerThreads(AStarted, AAsked); };
    runner.LinesAsText = true;
    std::int64_t done = 0;
    // Counts starts, not pairs: a start is one step of the progress however many pairs it takes.
    const auto total = static_cast<std::int64_t>(starts.size());
    TProgressLine& progress = Progress;
    runner.OnProgress = [&](std::int64_t, std::int64_t ATries) { progress.Show(done, total, ATries); };

    // Each start's pairs run in order until one is solved; a single start
    // writes the log lines of the pairs it tried, every start a line of its own.
    const bool single = Options.ClosedStart.has_value();
    // Lives outside the loop because the board and moves of a single start are written after it.
    std::vector<TPoint> tour;
    int found = 0;
    if (writer)
        writer->Begin(Out);
    for (const TPoint& start : starts) {
        const std::vector<TPair> pairs = ClosedPairs(Columns, Rows, start);
        // Without this, a start that yields no result would keep the tour of the start before it
        // and count as found.
        tour.clear();
        // The result of Run is not used: ending early is the normal way out once a pair is solved.
        // The tour and Stopped tell what happened.
        runner.Run(pairs, [&](TPairResult& AResult) {
            progress.BeforeOutput();
            if (writer)
                writer->Write(Out, AResult.Record);
            else if (single)
                Out << AResult.Text;
            // Moved out only after the writer has had the record, which is left without its tour.
            tour = std::move(AResult.Record.Tour);
            return tour.empty();
        });
        // A start cut short gets no line and is not counted, since its remaining pairs were never
        // tried.
        if (Stopped())
            break;
        progress.BeforeOutput();
        if (!tour.empty()) {
            ++found;
            if (!writer)
                Out << Format("Closed tour from %s: ends on %s, a knight's move from %s\n", CellName(start).c_str(),
                              CellName(tour.back()).c_str(), CellName(start).c_str());
        } else if (!writer) {
            Out << Format("No closed tour from %s: none of its %zu pairs was solved\n", CellName(start).c_str(),
                          pairs.size());
        }
        ++done;
        if (!Output.Delivered())
            break;
        progress.Show(done, total, runner.Tries());
    }
    progress.Clear();
    if (Output.Lost())
        return ExitOutputLost;
    // Reached after a stop too, so a record format is closed and can be read.
    if (writer)
        writer->End(Out);
    if (Stopped())
        return Finish(ExitStopped);
    // A run over every start is done whatever it found: even 0 of 36 gives ExitDone, unlike a
    // single start, which gives ExitNoTour.
    if (!single) {
        if (!writer)
            Out << Format("Closed tours found from %d of %lld start squares\n", found, static_cast<long long>(total));
        return Finish(ExitDone);
    }
    if (Options.Board && !tour.empty())
        Out << TourText(tour, Columns, Rows);
    if (Options.Moves && !tour.empty())
        Out << MoveList(tour) << '\n';
    if (!tour.empty())
        return Finish(ExitDone);
    // Flushes what was written for the failed start first, so that the message on Err comes after
    // it.
    if (!Output.Delivered())
        return ExitOutputLost;
    Err << "quorvane-batch: " << NoTourMessage(Budget) << '\n';
    return ExitNoTour;
}

}  // namespace

// Bad usage ends here before any tool is built. Exceptions other than the two caught below pass on
// to the caller.
int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr,
                 const TBatchEnvironment& AEnvironment)
{
    TOptions options;
    if (const auto problem = ParseOptions(AArgs, options)) {
        return BadUsage(AErr, *problem);
    }
    // What the run could not get from the system ends it with one message.
    try {
        return TBatchTool(options, AOut, AErr, AEnvironment).Run();
    } catch (const std::bad_alloc&) {
        AErr << "quorvane-batch: out of memory\n";
    } catch (const std::system_error& error) {
        AErr << "quorvane-batch: out of resources: " << error.code().message() << '\n';
    }
    // Reached only from the two handlers: a run that ended for want of memory or resources shares
    // the status of lost output.
    return ExitOutputLost;
}
