#include "batch_tool.h"

#include "batch_options.h"
#include "batch_output.h"
#include "board.h"
#include "cell_input.h"
#include "format.h"
#include "pair_runner.h"
#include "tour_jobs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <thread>

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  quorvane-batch [--budget N] [--quadrant Q | --all] [--format F] [--map FILE] [--jobs K]\n"
    "  quorvane-batch [--budget N] --pair START END [--board] [--moves] [--format F]\n"
    "  quorvane-batch --signature\n"
    "  quorvane-batch --help\n"
    "\n"
    "Searches knight's tours on the 8 x 8 board as the Quorvane window does and\n"
    "writes the lines of its log to standard output.\n"
    "\n"
    "  --budget N      move attempts per search attempt, 1 to 2147483647 (default 100)\n"
    "  --quadrant Q    run the batch of quadrant Q, 1 to 4 (default 1): 16 start\n"
    "                  squares against all 64 end squares, ending in a summary\n"
    "  --all           run quadrants 1 to 4 one after another, then a board summary\n"
    "  --pair S E      search one tour from square S to square E, such as A1 H7\n"
    "  --board         after a single tour, write the board as it is shown\n"
    "  --moves         after a single tour, write its squares in move order\n"
    "  --format F      text (the log, default), csv or json: one record per pair\n"
    "  --map FILE      draw the results map of the batch into FILE.svg or FILE.png\n"
    "  --jobs K        search the pairs of a batch on K threads (default: every core);\n"
    "                  the output is the same for every K\n"
    "  --signature     run quadrants 1 to 4 at budgets 100, 1000 and 5000 and write\n"
    "                  the tries of all their attempts and the time they took\n"
    "\n"
    "Exit status: 0 done, 1 no tour found for --pair, 2 bad arguments,\n"
    "3 output that could not be written, 130 interrupted.\n";

const char* const Hyphens = "-----------------------------";

// Writes each log line as it comes, and watches for an interrupt at every pump.
class TStreamHost : public TBoardHost, public TTourHost {
public:
    TStreamHost(std::ostream& AOut, bool AWriteLines, const std::atomic<bool>* AStop)
        : Out(AOut), WriteLines(AWriteLines), Stop(AStop)
    {
    }
    TBoard* Board = nullptr;

    void ProcessMessages() override
    {
        if (Board && Stop && Stop->load())
            Board->Tag = 2;
    }
    void AppendMemo(std::string_view ALine) override
    {
        if (WriteLines)
            Out << ALine << '\n';
    }

private:
    std::ostream& Out;
    bool WriteLines;
    const std::atomic<bool>* Stop;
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
    return Format("%sTried %d, Solved %d, Not solved %d", APrefix, ACounts.Tried, ACounts.Solved, ACounts.Unsolved);
}

std::unique_ptr<TRecordWriter> MakeWriter(TFormat AFormat, int ABudget)
{
    switch (AFormat) {
    case TFormat::Csv: return std::make_unique<TCsvWriter>();
    case TFormat::Json: return std::make_unique<TJsonWriter>(TBoard::BoardSize, ABudget);
    case TFormat::Text: break;
    }
    return nullptr;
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
    // Flushes the output; false (and the message said) when it could not be written.
    bool Delivered();
    int Finish(int AStatus);
    bool Stopped() const { return Environment.Stop && Environment.Stop->load(); }

    const TOptions& Options;
    std::ostream& Out;
    std::ostream& Err;
    const TBatchEnvironment& Environment;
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

int TBatchTool::Run()
{
    if (Options.Help) {
        Out << Usage;
        return Finish(ExitDone);
    }
    if (Options.Signature)
        return RunSignature();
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
    if (!ParseCell(start, startCol, startRow, message, ShownArgument(*Options.PairStart))
        || !ParseCell(end, endCol, endRow, message, ShownArgument(*Options.PairEnd))) {
        Err << AsLines(message) << '\n';
        return ExitBadUsage;
    }

    const TFormat format = Options.Format.value_or(TFormat::Text);
    TStreamHost host(Out, format == TFormat::Text, Environment.Stop);
    TBoard board(&host);
    host.Board = &board;
    board.MaxMoves = Budget;
    TTourJobs jobs(board, host);
    const bool solved = jobs.FindSingleTour(startCol, startRow, endCol, endRow);
    if (Stopped())
        return Finish(ExitStopped);

    if (const auto writer = MakeWriter(format, Budget)) {
        writer->Begin(Out);
        writer->Write(Out, jobs.Records.back());
        writer->End(Out);
    }
    if (Options.Board)
        Out << BoardText(board);
    if (Options.Moves && solved)
        Out << MoveList(jobs.Records.back().Tour) << '\n';
    if (!Delivered())
        return ExitOutputLost;
    if (!solved) {
        Err << (jobs.Records.back().Outcome == TOutcome::SameColour
                    ? SameColourMessage(startCol, startRow, endCol, endRow)
                    : NoTourMessage(board.MaxMoves))
            << '\n';
        return ExitNoTour;
    }
    return ExitDone;
}

int TBatchTool::RunBatch()
{
    std::vector<int> quadrants;
    if (Options.All)
        quadrants = {1, 2, 3, 4};
    else
        quadrants = {Options.Quadrant.value_or(1)};

    const TFormat format = Options.Format.value_or(TFormat::Text);
    const std::unique_ptr<TRecordWriter> writer = MakeWriter(format, Budget);
    std::vector<TPairRecord> mapRecords;

    TPairRunner runner;
    runner.Budget = Budget;
    runner.Threads = Options.Jobs.value_or(static_cast<int>(std::max(1U, std::thread::hardware_concurrency())));
    runner.Stop = Environment.Stop;
    const std::int64_t total = static_cast<std::int64_t>(quadrants.size()) * 16 * TBoard::SquareCount;
    std::int64_t done = 0;
    TProgressLine progress(Err, Environment.ErrIsTerminal);
    runner.OnProgress = [&](std::int64_t, std::int64_t ATries) { progress.Show(done, total, ATries); };

    if (writer)
        writer->Begin(Out);
    TRunCounts board;
    for (const int quadrant : quadrants) {
        const std::vector<TBatchPair> pairs = QuadrantPairs(quadrant);
        TRunCounts counts;
        const bool complete = runner.Run(pairs, [&](const TPairResult& AResult) {
            counts.Add(AResult.Record);
            if (writer)
                writer->Write(Out, AResult.Record);
            else
                for (const std::string& line : AResult.Lines)
                    Out << line << '\n';
            if (Options.Map)
                mapRecords.push_back(AResult.Record);
            progress.Show(++done, total, runner.Tries());
            return Delivered();
        });
        if (!complete)
            break;
        board.Tried += counts.Tried;
        board.Solved += counts.Solved;
        board.Unsolved += counts.Unsolved;
        if (!writer)
            Out << '\n' << Hyphens << '\n' << SummaryLine("", counts) << '\n';
        if (!Delivered())
            break;
    }
    progress.Clear();
    if (FLost)
        return ExitOutputLost;
    if (Stopped())
        return Finish(ExitStopped);
    if (writer)
        writer->End(Out);
    else if (Options.All)
        Out << '\n' << Hyphens << '\n' << SummaryLine("Board: ", board) << '\n';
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
