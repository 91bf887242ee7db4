#include "batch_tool.h"

#include "batch_options.h"
#include "batch_output.h"
#include "board.h"
#include "cell_input.h"
#include "format.h"
#include "complete_search.h"
#include "count_command.h"
#include "pair_runner.h"
#include "quorvane_version.h"
#include "signature.h"
#include "tour_count.h"
#include "tour_jobs.h"
#include "verdicts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <system_error>
#include <thread>

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  quorvane-batch [--size N] [--budget N] [--quadrant Q | --all] [--prove [--prove-limit N]]\n"
    "                 [--format F] [--map FILE] [--jobs K]\n"
    "  quorvane-batch [--size N] [--budget N] --pair START END [--prove [--prove-limit N]]\n"
    "                 [--board] [--moves] [--format F] [--jobs K]\n"
    "  quorvane-batch --size N --count [START [END]] [--format F] [--jobs K]\n"
    "                 [--checkpoint FILE] [--share K/N]\n"
    "  quorvane-batch --merge FILE... [--format F]\n"
    "  quorvane-batch --signature\n"
    "  quorvane-batch --help | -h\n"
    "  quorvane-batch --version\n"
    "\n"
    "Searches knight's tours as the Quorvane window does and writes the lines of\n"
    "its log to standard output.\n"
    "\n"
    "  --size N        the board: N x N squares, 5 to 16 (default 8); squares are\n"
    "                  named A1 to P16\n"
    "  --budget N      move attempts per search attempt, 1 to 2147483647 (default 100)\n"
    "  --quadrant Q    run the batch of quadrant Q, 1 to 4 (default 1): the start\n"
    "                  squares of one quarter against every end square, ending in a\n"
    "                  summary (even boards only)\n"
    "  --all           run quadrants 1 to 4 one after another, then a board summary;\n"
    "                  an odd board runs whole\n"
    "  --pair S E      search one tour from square S to square E, such as A1 H7\n"
    "  --board         after a single tour, write the board as it is shown\n"
    "  --moves         after a single tour, write its squares in move order\n"
    "  --prove         give every pair the search leaves unsolved to a complete\n"
    "                  search, which finds a tour or proves that none exists\n"
    "  --prove-limit N let the complete search give up after N nodes a pair\n"
    "  --count         count every open tour exactly: of the whole board, from START\n"
    "                  to every end square, or from START to END (boards up to 7 x 7)\n"
    "  --checkpoint FILE  keep the count's state in FILE, at intervals and when\n"
    "                  interrupted; the same command resumes from it\n"
    "  --share K/N     count only the K-th of N disjoint shares of the work\n"
    "  --merge FILE... add up the CSV of every share of a count into the whole\n"
    "  --format F      text (the log, default), csv or json: one record per pair\n"
    "  --map FILE      draw the results map of the batch into FILE.svg or FILE.png\n"
    "  --jobs K        search on K threads (default: every core); the output is\n"
    "                  the same for every K (a single pair runs on one)\n"
    "  --signature     run quadrants 1 to 4 at budgets 100, 1000 and 5000 and write\n"
    "                  the tries of all their attempts and the time they took\n"
    "\n"
    "An option's value may follow it as the next argument or after '=' (--budget=500);\n"
    "values are read in any case. '--' ends the options.\n"
    "\n"
    "Exit status: 0 done, 1 no tour found for --pair (or none by colour for --count),\n"
    "2 bad arguments or checkpoint or share files that cannot be used,\n"
    "3 output, a picture or a checkpoint that could not be written, or memory or\n"
    "threads ran out, 130 interrupted (SIGINT), 143 terminated (SIGTERM).\n";

// Keeps the log lines of a pair, to be written once it is done (an interrupted
// pair writes none), and at every pump watches for an interrupt and shows how
// far the search is.
class TStreamHost : public TBoardHost, public TTourHost {
public:
    TStreamHost(const std::atomic<bool>* AStop, TProgressLine& AProgress) : Stop(AStop), Progress(AProgress) {}
    TBoard* Board = nullptr;
    const std::int64_t* EarlierTries = nullptr;  // of the attempts before this one
    std::vector<std::string> Lines;

    void ProcessMessages() override
    {
        if (!Board)
            return;
        if (Stop && Stop->load())
            Board->Tag = 2;
        Progress.Show(0, 1, Board->Tries + (EarlierTries ? *EarlierTries : 0));
    }
    void AppendMemo(std::string_view ALine) override { Lines.emplace_back(ALine); }

private:
    const std::atomic<bool>* Stop;
    TProgressLine& Progress;
};

// The window's message, with its carriage return as a line break.
std::string AsLines(std::string AMessage)
{
    std::replace(AMessage.begin(), AMessage.end(), '\r', '\n');
    return AMessage;
}

// Square names are read as the window reads them once its edit boxes have
// turned typed letters into capitals.
std::string Capitals(std::string AText)
{
    for (char& c : AText)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return AText;
}

std::unique_ptr<TRecordWriter> MakeWriter(TFormat AFormat, int ASize, int ABudget, bool AProving)
{
    switch (AFormat) {
    case TFormat::Csv: return std::make_unique<TCsvWriter>(AProving);
    case TFormat::Json: return std::make_unique<TJsonWriter>(ASize, ABudget, AProving);
    case TFormat::Text: break;
    }
    return nullptr;
}

class TBatchTool {
public:
    TBatchTool(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr, const TBatchEnvironment& AEnvironment)
        : Options(AOptions), Out(AOut), Err(AErr), Environment(AEnvironment)
    {
        FProgress.SharesTerminal = Environment.OutIsTerminal;
    }

    int Run();

private:
    int RunSignature();
    int RunPair();
    int RunBatch();
    // Whether a file can be made in AFile's folder, so that a long run does not
    // end in a picture that cannot be written; says why not.
    bool CanWriteInto(const std::string& AFile);
    // Draws the results map of ARecords into the file --map names.
    bool SaveMap(const std::vector<TPairRecord>& ARecords);
    // The run's status: AStatus, unless the output was lost or the run stopped.
    int Finish(int AStatus);
    void WriteLines(const std::vector<std::string>& ALines);
    bool Stopped() const { return Environment.Stop && Environment.Stop->load(); }
    // A command line the tool cannot take: AMessage, and where to look.
    int BadUsage(const std::string& AMessage);

    const TOptions& Options;
    std::ostream& Out;
    std::ostream& Err;
    const TBatchEnvironment& Environment;
    int Size = Options.Size.value_or(DefaultBoardSize);
    int Budget = Options.Budget.value_or(100);
    TCheckedOutput Output{Out, Err};
    TProgressLine FProgress{Err, Environment.ErrIsTerminal};
};

int TBatchTool::Finish(int AStatus)
{
    const bool delivered = Output.Delivered();
    FProgress.Clear();
    if (Output.Lost())
        return ExitOutputLost;
    if (Stopped()) {
        Err << "quorvane-batch: stopped\n";
        return StopStatus(Environment);
    }
    return delivered ? AStatus : ExitOutputLost;
}

void TBatchTool::WriteLines(const std::vector<std::string>& ALines)
{
    for (const std::string& line : ALines)
        Out << line << '\n';
}

int TBatchTool::BadUsage(const std::string& AMessage)
{
    Err << "quorvane-batch: " << AMessage << '\n' << TryHelp;
    return ExitBadUsage;
}

bool TBatchTool::CanWriteInto(const std::string& AFile)
{
    if (std::error_code error; std::filesystem::is_directory(AFile, error)) {
        Err << "quorvane-batch: cannot write " << ShownArgument(AFile) << ": " << std::strerror(EISDIR) << '\n';
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(AFile).parent_path();
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    if (::access(name.c_str(), W_OK | X_OK) == 0)
        return true;
    Err << "quorvane-batch: cannot write the map into " << ShownArgument(name) << ": " << std::strerror(errno) << '\n';
    return false;
}

bool TBatchTool::SaveMap(const std::vector<TPairRecord>& ARecords)
{
    std::string reason;
    const TMapBatch batch{Size, Options.All ? 0 : Options.Quadrant.value_or(1), Budget};
    if (Environment.SaveMap(ARecords, batch, *Options.Map, reason))
        return true;
    Err << "quorvane-batch: cannot write " << ShownArgument(*Options.Map) << ": " << reason << '\n';
    return false;
}

int TBatchTool::Run()
{
    if (Options.Help) {
        Out << Usage;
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
        return RunMergeCommand(Options, Out, Err);
    if (Options.Quadrant && Size % 2 != 0)
        return BadUsage(Format("a %d x %d board has no quadrants: an odd board runs whole, with --all", Size, Size));
    if (Options.Map && !Environment.SaveMap)
        return BadUsage("option --map needs a build with pictures (Qt)");
    if (Options.Map && !CanWriteInto(*Options.Map))
        return ExitOutputLost;
    if (std::string problem; Options.Map && Environment.PicturesReady && !Environment.PicturesReady(problem)) {
        Err << "quorvane-batch: " << problem << '\n';
        return ExitOutputLost;
    }
    if (Options.PairStart)
        return RunPair();
    return RunBatch();
}

int TBatchTool::RunSignature()
{
    const auto started = std::chrono::steady_clock::now();
    const std::int64_t tries = SignatureTries();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", took.count());
    Out << "Tries: " << tries << "\nTime: " << time << " s\n";
    return Finish(ExitDone);
}

int TBatchTool::RunPair()
{
    int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
    std::string message;
    const std::string start = Capitals(*Options.PairStart);
    const std::string end = Capitals(*Options.PairEnd);
    if (!ParseCell(start, Size, startCol, startRow, message, ShownArgument(*Options.PairStart))
        || !ParseCell(end, Size, endCol, endRow, message, ShownArgument(*Options.PairEnd)))
        return BadUsage(AsLines(message));

    const TFormat format = Options.Format.value_or(TFormat::Text);
    TStreamHost host(Environment.Stop, FProgress);
    TBoard board(Size, &host);
    host.Board = &board;
    board.MaxMoves = Budget;
    TTourJobs jobs(board, host);
    host.EarlierTries = &jobs.TotalTries;
    const bool solved = jobs.FindSingleTour(startCol, startRow, endCol, endRow);
    TPairRecord& record = jobs.Records.back();
    TCompleteSearch search(Size);
    const bool decided = !Stopped()
                         && (!Options.Prove
                             || ProveRecord(record, search, Options.ProveLimit.value_or(0), Environment.Stop));
    FProgress.Clear();
    const auto writer = MakeWriter(format, Size, Budget, Options.Prove);
    // A pair cut short has no outcome to write; a record format still opens and
    // closes, so that what is written can be read.
    if (!decided) {
        if (writer) {
            writer->Begin(Out);
            writer->End(Out);
        }
        return Finish(ExitStopped);
    }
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
    if (Options.Board)
        Out << (solved || !found ? BoardText(board) : TourText(record.Tour, Size));
    if (Options.Moves && found)
        Out << MoveList(record.Tour) << '\n';
    if (!Output.Delivered())
        return Finish(ExitOutputLost);
    if (found)
        return ExitDone;
    Err << "quorvane-batch: ";
    if (record.Outcome == TOutcome::SameColour)
        Err << SameColourMessage(Size, startCol, startRow, endCol, endRow) << '\n';
    else if (record.Verdict == TPairVerdict::NoTour)
        Err << NoTourProvedMessage(record.Start, record.End) << '\n';
    else if (record.Verdict == TPairVerdict::Undecided)
        Err << UndecidedMessage(record.Start, record.End, *record.Nodes) << '\n';
    else
        Err << NoTourMessage(board.MaxMoves) << '\n';
    return ExitNoTour;
}

int TBatchTool::RunBatch()
{
    // A whole even board runs as its four quadrants, each with its own numbering
    // and summary; an odd board has no quadrants and runs as one batch.
    const TBatchPlan plan = Options.All ? BoardPlan(Size) : QuadrantPlan(Size, Options.Quadrant.value_or(1));
    const std::vector<std::vector<TPair>>& batches = plan.Batches;

    const TFormat format = Options.Format.value_or(TFormat::Text);
    const std::unique_ptr<TRecordWriter> writer = MakeWriter(format, Size, Budget, Options.Prove);
    std::vector<TPairRecord> mapRecords;

    TPairRunner runner;
    runner.Size = Size;
    runner.Budget = Budget;
    runner.Prove = Options.Prove;
    runner.NodeLimit = Options.ProveLimit.value_or(0);
    runner.Threads = Options.Jobs.value_or(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())));
    runner.Stop = Environment.Stop;
    runner.OnFewerThreads = [this](int AStarted, int AAsked) {
        FProgress.Clear();
        if (AStarted == 0)
            Err << Format("quorvane-batch: no thread of the %d asked for could be started: the run goes on in one\n",
                          AAsked);
        else
            Err << Format("quorvane-batch: %d of the %d threads asked for could be started: the run goes on with them\n",
                          AStarted, AAsked);
    };
    runner.LinesAsText = true;
    std::int64_t total = 0;
    for (const std::vector<TPair>& pairs : batches)
        total += static_cast<std::int64_t>(pairs.size());
    std::int64_t done = 0;
    TProgressLine& progress = FProgress;
    runner.OnProgress = [&](std::int64_t, std::int64_t ATries) { progress.Show(done, total, ATries); };

    if (writer)
        writer->Begin(Out);
    TRunCounts board;
    for (const std::vector<TPair>& pairs : batches) {
        TRunCounts counts;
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
            progress.Show(++done, total, runner.Tries());
            // Results that are ready together go out in one write.
            return AResult.MoreReady || Output.Delivered();
        });
        if (!complete)
            break;
        board.Add(counts);
        progress.BeforeOutput();
        if (!writer && plan.BatchSummaries)
            WriteLines(BatchSummaryOf(counts, Options.Prove).Block());
        if (!Output.Delivered())
            break;
    }
    progress.Clear();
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
    if (!Output.Delivered())
        return ExitOutputLost;
    if (Options.Map && !SaveMap(mapRecords))
        return ExitOutputLost;
    return Finish(ExitDone);
}

}  // namespace

int StopStatus(const TBatchEnvironment& AEnvironment)
{
    return AEnvironment.StopSignal && AEnvironment.StopSignal->load() == SIGTERM ? ExitTerminated : ExitStopped;
}

int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr,
                 const TBatchEnvironment& AEnvironment)
{
    TOptions options;
    if (const auto problem = ParseOptions(AArgs, options)) {
        AErr << "quorvane-batch: " << *problem << '\n' << TryHelp;
        return ExitBadUsage;
    }
    // What the run could not get from the system ends it with one message.
    try {
        return TBatchTool(options, AOut, AErr, AEnvironment).Run();
    } catch (const std::bad_alloc&) {
        AErr << "quorvane-batch: out of memory\n";
    } catch (const std::system_error& error) {
        AErr << "quorvane-batch: out of resources: " << error.code().message() << '\n';
    }
    return ExitOutputLost;
}
