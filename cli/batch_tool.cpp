#include "batch_tool.h"

#include "batch_options.h"
#include "batch_output.h"
#include "board.h"
#include "cell_input.h"
#include "format.h"
#include "complete_search.h"
#include "pair_runner.h"
#include "tour_count.h"
#include "tour_jobs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  quorvane-batch [--size N] [--budget N] [--quadrant Q | --all] [--prove [--prove-limit N]]\n"
    "                 [--format F] [--map FILE] [--jobs K]\n"
    "  quorvane-batch [--size N] [--budget N] --pair START END [--prove [--prove-limit N]]\n"
    "                 [--board] [--moves] [--format F]\n"
    "  quorvane-batch --size N --count [START [END]] [--format F] [--jobs K]\n"
    "  quorvane-batch --signature\n"
    "  quorvane-batch --help\n"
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
    "                  to every end square, or from START to END (boards up to 6 x 6)\n"
    "  --format F      text (the log, default), csv or json: one record per pair\n"
    "  --map FILE      draw the results map of the batch into FILE.svg or FILE.png\n"
    "  --jobs K        search on K threads (default: every core); the output is\n"
    "                  the same for every K\n"
    "  --signature     run quadrants 1 to 4 at budgets 100, 1000 and 5000 and write\n"
    "                  the tries of all their attempts and the time they took\n"
    "\n"
    "Exit status: 0 done, 1 no tour found for --pair, 2 bad arguments,\n"
    "3 output or a picture that could not be written, 130 interrupted.\n";

const char* const Hyphens = "-----------------------------";

// Writes each log line as it comes, and at every pump watches for an
// interrupt and shows how far the search is.
class TStreamHost : public TBoardHost, public TTourHost {
public:
    TStreamHost(std::ostream& AOut, bool AWriteLines, const std::atomic<bool>* AStop, TProgressLine& AProgress)
        : Out(AOut), WriteLines(AWriteLines), Stop(AStop), Progress(AProgress)
    {
    }
    TBoard* Board = nullptr;
    const std::int64_t* EarlierTries = nullptr;  // of the attempts before this one

    void ProcessMessages() override
    {
        if (!Board)
            return;
        if (Stop && Stop->load())
            Board->Tag = 2;
        Progress.Show(0, 1, Board->Tries + (EarlierTries ? *EarlierTries : 0));
    }
    void AppendMemo(std::string_view ALine) override
    {
        if (!WriteLines)
            return;
        Progress.BeforeOutput();
        Out << ALine << '\n';
    }

private:
    std::ostream& Out;
    bool WriteLines;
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

std::string SummaryLine(const char* APrefix, const TRunCounts& ACounts)
{
    return APrefix + BatchSummary(ACounts.Stats);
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

// The line a proving run adds for a pair that the complete search decided.
std::optional<std::string> VerdictLine(int ATourNumber, const TPairRecord& ARecord)
{
    if (!ARecord.Verdict || !ARecord.Nodes)
        return std::nullopt;
    const std::string pair = Format("#%d: From %s to %s ", ATourNumber, CellName(ARecord.Start.X, ARecord.Start.Y).c_str(),
                                    CellName(ARecord.End.X, ARecord.End.Y).c_str());
    const long long nodes = *ARecord.Nodes;
    switch (*ARecord.Verdict) {
    case TPairVerdict::Complete: return pair + Format("Found by the complete search in %lld nodes", nodes);
    case TPairVerdict::NoTour: return pair + Format("No tour exists (proved in %lld nodes)", nodes);
    default: return std::nullopt;
    }
}

std::string VerdictSummary(const char* APrefix, const TRunCounts& ACounts)
{
    return Format("%sVerdicts: %d found by the ladder, %d found by the complete search, %d no tour, %d undecided, "
                  "%d impossible by colour",
                  APrefix, ACounts.Verdict(TPairVerdict::Ladder), ACounts.Verdict(TPairVerdict::Complete),
                  ACounts.Verdict(TPairVerdict::NoTour), ACounts.Verdict(TPairVerdict::Undecided),
                  ACounts.Verdict(TPairVerdict::Colour));
}

// The answer to the program's question over the whole board.
std::string Answer(const TRunCounts& ACounts)
{
    const int noTour = ACounts.Verdict(TPairVerdict::NoTour);
    const int undecided = ACounts.Verdict(TPairVerdict::Undecided);
    if (noTour > 0)
        return Format("Answer: no, %d pairs of squares that the colour rule allows have no tour", noTour);
    if (undecided > 0)
        return Format("Answer: not known, %d pairs are undecided", undecided);
    return "Answer: yes, a tour joins every pair of squares that the colour rule allows";
}

class TBatchTool {
public:
    TBatchTool(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr, const TBatchEnvironment& AEnvironment)
        : Options(AOptions), Out(AOut), Err(AErr), Environment(AEnvironment)
    {
    }

    int Run();

private:
    int RunSignature();
    int RunPair();
    int RunBatch();
    int RunCount();
    // Whether a file can be made in AFile's folder, so that a long run does not
    // end in a picture that cannot be written; says why not.
    bool CanWriteInto(const std::string& AFile);
    // Draws the results map of ARecords into the file --map names.
    bool SaveMap(const std::vector<TPairRecord>& ARecords);
    // Flushes the output; false (and the message said) when it could not be written.
    bool Delivered();
    int Finish(int AStatus);
    bool Stopped() const { return Environment.Stop && Environment.Stop->load(); }

    const TOptions& Options;
    std::ostream& Out;
    std::ostream& Err;
    const TBatchEnvironment& Environment;
    int Size = Options.Size.value_or(DefaultBoardSize);
    int Budget = Options.Budget.value_or(100);
    bool FLost = false;
};

bool TBatchTool::Delivered()
{
    if (FLost)
        return false;
    Out.flush();
    if (Out)
        return true;
    FLost = true;
    Err << "quorvane-batch: cannot write output: " << WriteFailureReason(Out) << '\n';
    return false;
}

int TBatchTool::Finish(int AStatus)
{
    if (!Delivered())
        return ExitOutputLost;
    if (Stopped()) {
        Err << "quorvane-batch: stopped\n";
        return ExitStopped;
    }
    return AStatus;
}

bool TBatchTool::CanWriteInto(const std::string& AFile)
{
    const std::filesystem::path folder = std::filesystem::path(AFile).parent_path();
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    if (::access(name.c_str(), W_OK | X_OK) == 0)
        return true;
    Err << "quorvane-batch: cannot write the map into " << ShownArgument(name) << ": " << std::strerror(errno) << '\n';
    return false;
}

bool TBatchTool::SaveMap(const std::vector<TPairRecord>& ARecords)
{
    std::string problem;
    if (Environment.SaveMap(ARecords, *Options.Map, problem))
        return true;
    Err << "quorvane-batch: " << problem << '\n';
    return false;
}

int TBatchTool::RunCount()
{
    if (Size > MaxCountSize) {
        Err << "quorvane-batch: option --count counts boards up to 6 x 6 (--size 5 or 6): larger boards have far "
               "too many tours to count (7 x 7 already has 165,575,218,320)\n";
        return ExitBadUsage;
    }
    std::optional<TPoint> start, end;
    for (const auto& [text, square] : {std::pair{&Options.CountStart, &start}, std::pair{&Options.CountEnd, &end}}) {
        if (!*text)
            continue;
        std::string message;
        *square = ParseSquare(Capitals(**text), Size, ShownArgument(**text), message);
        if (!*square) {
            Err << AsLines(message) << '\n';
            return ExitBadUsage;
        }
    }

    const int threads = Options.Jobs.value_or(0);
    const TTourCount count = end     ? CountPairTours(Size, *start, *end, threads, Environment.Stop)
                             : start ? CountToursFrom(Size, *start, threads, Environment.Stop)
                                     : CountAllTours(Size, threads, Environment.Stop);
    if (count.Stopped)
        return Finish(ExitStopped);

    switch (Options.Format.value_or(TFormat::Text)) {
    case TFormat::Text:
        for (const TPairCount& pair : count.Pairs)
            Out << Format("From %s to %s: %lld tours", CellName(pair.Start.X, pair.Start.Y).c_str(),
                          CellName(pair.End.X, pair.End.Y).c_str(), static_cast<long long>(pair.Tours))
                << '\n';
        Out << '\n' << Format("Total: %lld tours", static_cast<long long>(count.Total)) << '\n';
        break;
    case TFormat::Csv:
        Out << "start,end,tours\n";
        for (const TPairCount& pair : count.Pairs)
            Out << CellName(pair.Start.X, pair.Start.Y) << ',' << CellName(pair.End.X, pair.End.Y) << ','
                << pair.Tours << '\n';
        break;
    case TFormat::Json: Out << CountJson(Size, count) << '\n'; break;
    }
    return Finish(ExitDone);
}

int TBatchTool::Run()
{
    if (Options.Help) {
        Out << Usage;
        return Finish(ExitDone);
    }
    if (Options.Signature)
        return RunSignature();
    if (Options.Count)
        return RunCount();
    if (Options.Quadrant && Size % 2 != 0) {
        Err << "quorvane-batch: a " << Size << " x " << Size
            << " board has no quadrants: an odd board runs whole, with --all (see --help)\n";
        return ExitBadUsage;
    }
    if (Options.Map && Size != DefaultBoardSize) {
        Err << "quorvane-batch: option --map draws runs on the 8 x 8 board (see --help)\n";
        return ExitBadUsage;
    }
    if (Options.Map && !Environment.SaveMap) {
        Err << "quorvane-batch: option --map needs a build with pictures (Qt)\n";
        return ExitBadUsage;
    }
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
        || !ParseCell(end, Size, endCol, endRow, message, ShownArgument(*Options.PairEnd))) {
        Err << AsLines(message) << '\n';
        return ExitBadUsage;
    }

    const TFormat format = Options.Format.value_or(TFormat::Text);
    TProgressLine progress(Err, Environment.ErrIsTerminal);
    progress.SharesTerminal = Environment.OutIsTerminal;
    TStreamHost host(Out, format == TFormat::Text, Environment.Stop, progress);
    TBoard board(Size, &host);
    host.Board = &board;
    board.MaxMoves = Budget;
    TTourJobs jobs(board, host);
    host.EarlierTries = &jobs.TotalTries;
    const bool solved = jobs.FindSingleTour(startCol, startRow, endCol, endRow);
    progress.Clear();
    if (Stopped())
        return Finish(ExitStopped);
    TPairRecord& record = jobs.Records.back();
    TCompleteSearch search(Size);
    if (Options.Prove && !ProveRecord(record, search, Options.ProveLimit.value_or(0), Environment.Stop))
        return Finish(ExitStopped);
    const bool found = !record.Tour.empty();

    if (const auto writer = MakeWriter(format, Size, Budget, Options.Prove)) {
        writer->Begin(Out);
        writer->Write(Out, record);
        writer->End(Out);
    } else if (const auto line = VerdictLine(jobs.Stats.Tried, record)) {
        Out << *line << '\n';
    }
    if (Options.Board)
        Out << (solved || !found ? BoardText(board) : TourText(record.Tour, Size));
    if (Options.Moves && found)
        Out << MoveList(record.Tour) << '\n';
    if (!Delivered())
        return ExitOutputLost;
    if (found)
        return ExitDone;
    if (record.Outcome == TOutcome::SameColour)
        Err << SameColourMessage(Size, startCol, startRow, endCol, endRow) << '\n';
    else if (record.Verdict == TPairVerdict::NoTour)
        Err << Format("No tour from %s to %s exists: the complete search tried every continuation",
                      start.c_str(), end.c_str()) << '\n';
    else if (record.Verdict == TPairVerdict::Undecided)
        Err << Format("No tour found from %s to %s: the complete search gave up after %lld nodes", start.c_str(),
                      end.c_str(), static_cast<long long>(*record.Nodes)) << '\n';
    else
        Err << NoTourMessage(board.MaxMoves) << '\n';
    return ExitNoTour;
}

int TBatchTool::RunBatch()
{
    // A whole even board runs as its four quadrants, each with its own numbering
    // and summary; an odd board has no quadrants and runs as one batch.
    std::vector<std::vector<TPair>> batches;
    if (!Options.All)
        batches.push_back(QuadrantPairs(Size, Options.Quadrant.value_or(1)));
    else if (Size % 2 == 0)
        for (int quadrant = 1; quadrant <= 4; ++quadrant)
            batches.push_back(QuadrantPairs(Size, quadrant));
    else
        batches.push_back(BoardPairs(Size));
    const bool quarters = Size % 2 == 0;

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
    runner.LinesAsText = true;
    std::int64_t total = 0;
    for (const std::vector<TPair>& pairs : batches)
        total += static_cast<std::int64_t>(pairs.size());
    std::int64_t done = 0;
    TProgressLine progress(Err, Environment.ErrIsTerminal);
    progress.SharesTerminal = Environment.OutIsTerminal;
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
            return AResult.MoreReady || Delivered();
        });
        if (!complete)
            break;
        board.Add(counts);
        progress.BeforeOutput();
        if (!writer && quarters) {
            Out << '\n' << Hyphens << '\n' << SummaryLine("", counts) << '\n';
            if (Options.Prove)
                Out << VerdictSummary("", counts) << '\n';
        }
        if (!Delivered())
            break;
    }
    progress.Clear();
    if (FLost)
        return ExitOutputLost;
    if (Stopped())
        return Finish(ExitStopped);
    if (writer) {
        writer->End(Out);
    } else if (Options.All) {
        Out << '\n' << Hyphens << '\n' << SummaryLine("Board: ", board) << '\n';
        if (Options.Prove)
            Out << VerdictSummary("Board: ", board) << '\n' << Answer(board) << '\n';
    }
    if (!Delivered())
        return ExitOutputLost;
    if (Options.Map && !SaveMap(mapRecords))
        return ExitOutputLost;
    return Finish(ExitDone);
}

}  // namespace

int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr,
                 const TBatchEnvironment& AEnvironment)
{
    TOptions options;
    if (const auto problem = ParseOptions(AArgs, options)) {
        AErr << "quorvane-batch: " << *problem << " (see --help)\n";
        return ExitBadUsage;
    }
    return TBatchTool(options, AOut, AErr, AEnvironment).Run();
}
