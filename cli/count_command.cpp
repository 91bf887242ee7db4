/*
 * Counts a board's knight's tours, or adds up the finished states of a count split into shares,
 * and writes the figures as text, CSV or JSON. A count goes through its option checks, colour rule
 * and map check before the slow work starts. It then takes one of two routes: the enumeration,
 * which reports pairs through hooks as it runs and can save and resume its state, or the frontier
 * counter, whose figures are written once it has ended. Merging rebuilds a counter from each
 * state, checks that the shares make up one whole count, and writes nothing until the sums have
 * passed. Both share the writer for pairs, and each run ends in an exit status.
 */
#include "count_command.h"

#include "batch_output.h"
#include "checkpoint_file.h"
#include "count_checkpoint.h"
#include "count_rule.h"
#include "end_counts.h"
#include "format.h"
#include "frontier_count.h"
#include "tour_count.h"
#include "tool_command.h"
#include "tour_messages.h"

#include <climits>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>

namespace {

// Handed to the counter only when there is a checkpoint, together with the hook that saves it.
constexpr auto SaveInterval = std::chrono::seconds(30);

// The count's arguments as a share's CSV names them: "--size 6 --count A1".
std::string CountArguments(const TCountRequest& ARequest)
{
    // A square that is not given adds nothing, so a whole board gives "--size 6 --count". Merge
    // compares these texts to tell whether two shares belong to one count, so whatever sets two
    // counts apart has to show up here.
    std::string text = "--size " + std::to_string(ARequest.Size) + " --count";
    for (const auto& square : {ARequest.Start, ARequest.End})
        if (square)
            text += " " + CellName(*square);
    return text;
}

// Writes a count as it comes: the log's lines, CSV or JSON; a share's text and
// JSON say which share it is, and its CSV is the plain table of its figures.
class TCountWriter {
public:
    // Keeps references to the stream and the request, so both must outlive the writer. AShared is
    // passed in because the request's share numbers alone do not decide whether the output names a
    // share.
    TCountWriter(std::ostream& AOut, TFormat AFormat, const TCountRequest& ARequest, bool AShared)
        : Out(AOut), Format(AFormat), Request(ARequest), Shared(AShared)
    {
    }

    // Call order is Begin once, Write for each pair, then End. Text has no heading, so nothing is
    // written for it here.
    void Begin()
    {
        const std::string share = std::to_string(Request.Share) + "/" + std::to_string(Request.Shares);
        if (Format == TFormat::Csv)
            Out << "start,end,tours\n";
        // Leaves the object and its "pairs" array open; End closes both.
        if (Format == TFormat::Json)
            Out << "{\"size\":" << Request.Size << (Shared ? ",\"share\":\"" + share + "\"" : "") << ",\"pairs\":[";
    }
    void Write(const TPairCount& APair)
    {
        const long long tours = APair.Tours;
        switch (Format) {
        case TFormat::Text:
            Out << ::Format("From %s to %s: %lld tours", CellName(APair.Start).c_str(), CellName(APair.End).c_str(),
                            tours)
                << '\n';
            break;
        case TFormat::Csv: Out << CellName(APair.Start) << ',' << CellName(APair.End) << ',' << tours << '\n'; break;
        case TFormat::Json:
            // The comma goes before each pair but the first, so the array is well formed wherever
            // the count is cut off.
            Out << (FFirst ? "" : ",") << "{\"start\":\"" << CellName(APair.Start) << "\",\"end\":\""
                << CellName(APair.End) << "\",\"tours\":" << tours << '}';
            break;
        }
        FFirst = false;
    }
    // The total, or for a count cut off what keeps the JSON whole.
    void End(std::optional<std::int64_t> ATotal)
    {
        // Without a total the array and object are still closed, and the missing "total" field
        // tells a reader that the count was cut off. CSV needs no ending in either case.
        if (Format == TFormat::Json)
            Out << ']' << (ATotal ? ",\"total\":" + std::to_string(*ATotal) : "") << "}\n";
        if (Format == TFormat::Text && ATotal)
            Out << '\n'
                << ::Format("Total: %lld tours", static_cast<long long>(*ATotal))
                << (Shared ? ::Format(" in share %d of %d", Request.Share, Request.Shares) : "") << '\n';
    }

private:
    std::ostream& Out;
    TFormat Format;
    const TCountRequest& Request;
    bool Shared;
    bool FFirst = true;
};

// How far a count is, with the time left once its estimate is steady.
std::string ProgressText(const TCountProgress& AProgress, TSteadyEstimate& AEstimate)
{
    std::string text = ::Format("%d of %d pieces, %lld tours so far, %.0f s", AProgress.PiecesDone, AProgress.Pieces,
                                static_cast<long long>(AProgress.Tours), AProgress.Seconds);
    // The estimate is fed at each report, even when it has nothing to show yet; it gives a value
    // only once it is steady, and until then the text ends after the seconds.
    if (const auto left = AEstimate.Add(AProgress.Seconds, AProgress.SecondsLeft))
        text += ", " + TimeLeft(*left);
    return text;
}

// A share's figures, from its finished checkpoint.
struct TShareState {
    std::string Name;  // as the messages show it
    TCountRequest Request;
    // Merge adds these up by position, so the order the counter gave them in must be kept.
    std::vector<TPairCount> Pairs;
};

class TCountCommand : public TToolCommand {
public:
    TCountCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr, const TBatchEnvironment& AEnvironment)
        : TToolCommand(AOptions, AOut, AErr, AEnvironment)
    {
        // Set only with a checkpoint, since without one the same command would start over.
        if (Options.Checkpoint)
            StopNote = "; " + ShownArgument(*Options.Checkpoint)
                       + " keeps the count so far, and the same command goes on from there";
    }
    int Count();
    int Merge();

private:
    // Reads the shares in AFile (standard input for "-") into AShares; false
    // when one cannot be merged, with the reason said.
    bool TakeShares(const std::string& AFile, std::vector<TShareState>& AShares);
    bool TakeShare(const std::string& AShown, std::string_view AText, std::vector<TShareState>& AShares);
    // Checks whether the colour rule leaves a tour to count; says why not.
    bool CanHaveTours(const TCountRequest& ARequest);
    // The same count by the frontier counter: refused before it starts when its
    // states would not fit the memory it may hold.
    int CountByFrontier(const TCountRequest& ARequest);
    // The board's closed tours, each once whatever its start and direction.
    int CountClosed(bool AFrontier);
    // ARequest on the board counted, with the options' threads, memory and stop:
    // none, with the reason said, when its estimated states would not fit or it
    // ran out of the memory it may hold.
    std::optional<TFrontierCount> RunFrontier(TFrontierRequest ARequest);
    // Whether the picture --map names can be drawn, asked before the count,
    // which may take hours; says why not.
    bool CanDrawMap();
    // The end of a whole count from one start square with --map: its heat map,
    // then the run's status.
    int FinishWithMap(const TEndCounts& ACounts);
    // Says why a frontier count is refused; one of memory names the option
    // that sets it.
    void RefuseFrontier(TCountRefusal ARefusal, const std::string& AReason);
    void ShowFrontierProgress(const TFrontierProgress& AProgress);
    // "\"size\":6" on a square board, "\"columns\":16,\"rows\":3" on any other:
    // the board's fields of a count's JSON.
    std::string BoardFields() const;

    // The board counted: its columns and rows.
    int Columns = Options.Size.value_or(DefaultBoardSize);
    // Defaults to a square board. It is initialised from Columns, so it must stay declared after
    // it.
    int Rows = Options.Rows.value_or(Columns);
};

bool TCountCommand::CanDrawMap()
{
    // Without the picture hook the option itself is wrong for this build, which is a usage error;
    // the checks below are about the file and the picture system. Count tells the two cases apart
    // by looking at the same hook.
    if (!Environment.SaveCountMap) {
        BadUsage("option --map needs a build with pictures (Qt)");
        return false;
    }
    if (!CanWriteInto(*Options.Map))
        return false;
    std::string problem;
    // An environment without a PicturesReady hook counts as ready. Refuse runs only when the hook
    // says no, and its false becomes the result.
    return !Environment.PicturesReady || Environment.PicturesReady(problem) || Refuse(problem);
}

int TCountCommand::FinishWithMap(const TEndCounts& ACounts)
{
    // The figures come before the picture: if they did not reach the output, no map is drawn. A
    // stop request also skips the drawing.
    if (!Output.Delivered())
        return ExitOutputLost;
    std::string reason;
    if (!Stopped() && !Environment.SaveCountMap(ACounts, *Options.Map, reason)) {
        // The figures are out by now, but a map that could not be written still makes the run
        // fail.
        Refuse("cannot write " + ShownArgument(*Options.Map) + ": " + reason);
        return ExitOutputLost;
    }
    return Finish(ExitDone);
}

std::string TCountCommand::BoardFields() const
{
    if (Columns == Rows)
        return "\"size\":" + std::to_string(Columns);
    return "\"columns\":" + std::to_string(Columns) + ",\"rows\":" + std::to_string(Rows);
}

void TCountCommand::RefuseFrontier(TCountRefusal ARefusal, const std::string& AReason)
{
    // Only these two refusals can be cured by allowing more memory; for the others, naming the
    // option would mislead.
    const bool memory = ARefusal == TCountRefusal::PastMemory || ARefusal == TCountRefusal::RanOutOfMemory;
    Refuse(AReason + (memory ? " (--memory)" : ""));
}

void TCountCommand::ShowFrontierProgress(const TFrontierProgress& AProgress)
{
    Progress.ShowText(FrontierProgressText(AProgress) + ::Format(", %.0f s", AProgress.Seconds));
}

std::optional<TFrontierCount> TCountCommand::RunFrontier(TFrontierRequest ARequest)
{
    // Asks first whether the count is in reach, so that one too large is refused at once and not
    // after long work. A memory option that was not given is passed as 0, and the limit the run is
    // held to is the one this answer carries.
    const TCountReach reach = CountReach(Columns, Rows, TCounterKind::Frontier, Options.Memory.value_or(0));
    if (!reach.InReach()) {
        RefuseFrontier(reach.Refusal, RefusalText(reach));
        return std::nullopt;
    }
    // Board, threads, memory and stop are filled in here, so callers set only what kind of count
    // they want, such as Closed.
    ARequest.Columns = Columns;
    ARequest.Rows = Rows;
    ARequest.Threads = Options.Jobs.value_or(0);
    ARequest.MemoryLimit = reach.MemoryLimit;
    ARequest.Stop = Environment.Stop;
    TFrontierHooks hooks;
    hooks.OnProgress = [this](const TFrontierProgress& AProgress) { ShowFrontierProgress(AProgress); };
    try {
        return CountFrontier(ARequest, hooks);
    } catch (const TFrontierMemoryError& error) {
        // The estimate can pass and the run still run out of memory. The progress line is cleared
        // before the reason is said, and the caller sees the same empty result as for a refusal
        // made beforehand.
        Progress.Clear();
        RefuseFrontier(TCountRefusal::RanOutOfMemory, RefusalText(RanOutOfMemory(reach, error)));
        return std::nullopt;
    }
}

int TCountCommand::CountClosed(bool AFrontier)
{
    // A tour of a board of an odd number of squares ends on a square of its
    // start's colour, never a knight's move away.
    const bool even = Columns * Rows % 2 == 0;
    // Stays 0 for a board with an odd number of squares, such as 5 x 5 with 25: neither counter is
    // run and the zero is written like any other figure.
    TExactCount closed = 0;
    if (even && AFrontier) {
        TFrontierRequest request;
        request.Closed = true;
        const std::optional<TFrontierCount> count = RunFrontier(request);
        // RunFrontier has already said why, so only the status is left to return.
        if (!count)
            return ExitOutputLost;
        if (count->Stopped)
            return Finish(ExitStopped);
        closed = count->Total;
    } else if (even) {
        // Every closed tour passes A1 once, between two of its knight's
        // neighbours, and so gives two open tours from A1 that end next to it.
        TExactCount ending = 0;
        TSteadyEstimate estimate;
        for (const TPoint move : KnightMoves) {
            const TPoint end{move.X, move.Y};
            // From A1 at (0, 0) only the moves to (1, 2) and (2, 1) stay on the board. The upper
            // edges need no test, because Count lets the enumeration have only square boards large
            // enough for both.
            if (end.X < 0 || end.Y < 0)
                continue;
            const TTourCount count = CountPairTours(Columns, {0, 0}, end, Options.Jobs.value_or(0), Environment.Stop,
                                                    [&](const TCountProgress& AProgress) {
                                                        Progress.ShowText(ProgressText(AProgress, estimate));
                                                    });
            if (count.Stopped)
                return Finish(ExitStopped);
            ending += static_cast<TExactCount>(count.Total);
        }
        // Were there 9862 tours ending on each of the two neighbours, ending would be 19724 and
        // the closed tours 9862: each closed tour was met twice, once for each of its two steps at
        // A1 that can be cut.
        closed = ending / 2;
    }
    // Goes before the first write to Out, so that the figures do not run into the progress line.
    Progress.BeforeOutput();
    const std::string figure = ExactCountText(closed);
    switch (Options.Format.value_or(TFormat::Text)) {
    case TFormat::Text: Out << "Total: " << figure << " closed tours\n"; break;
    case TFormat::Csv: Out << "closed_tours\n" << figure << '\n'; break;
    case TFormat::Json: Out << '{' << BoardFields() << ",\"closed_tours\":" << figure << "}\n"; break;
    }
    return Finish(ExitDone);
}

int TCountCommand::CountByFrontier(const TCountRequest& ARequest)
{
    // The pairs as the enumeration lists them; a whole board's figure is its total alone.
    TExactCount tours = 0;
    std::vector<std::pair<TPoint, TExactCount>> ends;
    // With a start square CountTours gives a figure for each end; without one, RunFrontier gives
    // the total alone and the list of ends stays empty.
    if (ARequest.Start) {
        const TCountTask task{.Columns = Columns,
                              .Rows = Rows,
                              .Start = *ARequest.Start,
                              .End = ARequest.End,
                              .Counter = TCounterKind::Frontier,
                              .Threads = Options.Jobs.value_or(0),
                              .MemoryLimit = Options.Memory.value_or(0),
                              .Stop = Environment.Stop};
        const TCountedTours counted = CountTours(
            task, [this](const TCountStatus& AStatus) { ShowFrontierProgress(AStatus.Frontier); });
        // CountTours hands back a refusal as part of its result, whether it has a reason of memory
        // or another, so it is reported here and not in RunFrontier.
        if (counted.Refusal != TCountRefusal::None) {
            Progress.Clear();
            RefuseFrontier(counted.Refusal, counted.Reason);
            return ExitOutputLost;
        }
        if (counted.Stopped)
            return Finish(ExitStopped);
        tours = counted.Tours;
        for (int k = 0; k < Columns * Rows; ++k) {
            // Goes through the squares row by row: with 6 columns, k = 8 is column 2 of row 1,
            // both counted from 0.
            const TPoint end{k % Columns, k / Columns};
            // With an end given, only that square is listed. Otherwise each end that the colour
            // rule allows is listed, even if its figure is 0.
            if (ARequest.End ? end == *ARequest.End : ColoursAllowTour(Columns, Rows, *ARequest.Start, end))
                ends.push_back({end, counted.Ends.At(end)});
        }
    } else {
        const std::optional<TFrontierCount> run = RunFrontier({});
        if (!run)
            return ExitOutputLost;
        if (run->Stopped)
            return Finish(ExitStopped);
        tours = run->Total;
    }

    const TFormat format = Options.Format.value_or(TFormat::Text);
    // Made from the whole count's figure; in the loop below, tours names the figure of one pair
    // instead.
    const std::string total = ExactCountText(tours);
    Progress.BeforeOutput();
    if (format == TFormat::Csv)
        Out << (ARequest.Start ? "start,end,tours\n" : "tours\n");
    // A whole board has no "pairs" field at all, so the closing bracket at the end depends on the
    // same test of the start.
    if (format == TFormat::Json)
        Out << '{' << BoardFields() << (ARequest.Start ? ",\"pairs\":[" : "");
    bool first = true;
    for (const auto& [end, tours] : ends) {
        const std::string start = CellName(*ARequest.Start), name = CellName(end), figure = ExactCountText(tours);
        if (format == TFormat::Text)
            Out << "From " << start << " to " << name << ": " << figure << " tours\n";
        if (format == TFormat::Csv)
            Out << start << ',' << name << ',' << figure << '\n';
        if (format == TFormat::Json)
            Out << (first ? "" : ",") << "{\"start\":\"" << start << "\",\"end\":\"" << name << "\",\"tours\":" << figure
                << '}';
        first = false;
    }
    if (format == TFormat::Text)
        Out << (ARequest.Start ? "\n" : "") << "Total: " << total << " tours\n";
    if (format == TFormat::Csv && !ARequest.Start)
        Out << total << '\n';
    if (format == TFormat::Json)
        Out << (ARequest.Start ? "]" : "") << ",\"total\":" << total << "}\n";
    if (!Options.Map)
        return Finish(ExitDone);
    // The map is drawn around the start square, so a request that reaches this point must have
    // one.
    TEndCounts map(Columns, Rows, *ARequest.Start);
    for (const auto& [end, tours] : ends)
        map.At(end) = tours;
    return FinishWithMap(map);
}

bool TCountCommand::CanHaveTours(const TCountRequest& ARequest)
{
    // A whole board is let through unchecked. For one square or a pair, the colours settle it
    // without counting: a tour changes colour at each step, so on 5 x 5, with 13 squares of one
    // colour and 12 of the other, it must start and end on the colour of the 13.
    if (!ARequest.Start)
        return true;
    const TPoint start = *ARequest.Start;
    if (ARequest.End) {
        if (ColoursAllowTour(Columns, Rows, start, *ARequest.End))
            return true;
        return Refuse(SameColourMessage(Columns, Rows, start.X, start.Y, ARequest.End->X, ARequest.End->Y));
    }
    if (ColoursAllowTourFrom(Columns, Rows, start))
        return true;
    return Refuse(NoTourFromMessage(Columns, Rows, start));
}

int TCountCommand::Count()
{
    const int size = Columns;
    // The counter is settled first, since the checks that follow depend on it: checkpoints and
    // shares belong to the enumeration, the memory limit to the frontier count.
    const bool frontier = CounterFor(Columns, Rows, Options.Counter) == TCounterKind::Frontier;
    if (frontier && (Options.Checkpoint || Options.Share))
        return BadUsage(std::string("option ") + (Options.Checkpoint ? "--checkpoint" : "--share")
                        + " goes with the enumeration (--counter search): the frontier count keeps no state between "
                          "its steps that a file could hold, nor splits into shares");
    if (!frontier && Options.Memory)
        return BadUsage("option --memory goes with the frontier count (--counter frontier)");
    // The enumeration's refusals are usage errors, which name the options.
    switch (frontier ? TCountRefusal::None : CountReach(Columns, Rows, TCounterKind::Search).Refusal) {
    case TCountRefusal::NotSquare:
        return BadUsage(::Format("the enumeration (--counter search) counts square boards only; %d x %d goes to "
                                 "the frontier count (--counter frontier)",
                                 Columns, Rows));
    case TCountRefusal::BelowEnumeration:
        return BadUsage(::Format("the enumeration (--counter search) counts boards from %d x %d on; %d x %d goes to "
                                 "the frontier count (--counter frontier)",
                                 MinCountSize, MinCountSize, size, size));
    case TCountRefusal::AboveEnumeration:
        return BadUsage(::Format("option --count counts boards up to %d x %d (--size 5, 6 or 7): 7 x 7 already "
                                 "has 165,575,218,320 tours and takes hours on many cores, and each larger board "
                                 "has vastly more",
                                 MaxCountSize, MaxCountSize));
    default: break;
    }
    // Handled before a request is built, since a closed count has no start, end or share.
    if (Options.Closed) {
        if (Options.CountStart)
            return BadUsage("option --count --closed counts the closed tours of the whole board: it takes no square");
        // Only the enumeration can get here with one of these options; the frontier count was
        // refused with them above.
        if (Options.Checkpoint || Options.Share)
            return BadUsage(std::string("option ") + (Options.Checkpoint ? "--checkpoint" : "--share")
                            + " goes with a count of open tours");
        return CountClosed(frontier);
    }
    TCountRequest request;
    request.Size = size;
    // Each option is paired with the field it fills, so both squares are read and checked alike. A
    // square that is not given leaves its field empty, and a bad one ends the run with the message
    // from ReadSquare.
    for (const auto& [text, square] : {std::pair{&Options.CountStart, &request.Start},
                                       std::pair{&Options.CountEnd, &request.End}}) {
        if (!*text)
            continue;
        std::string message;
        *square = ReadSquare(**text, Columns, Rows, message);
        if (!*square)
            return BadUsage(message);
    }
    // Without the option the request keeps its default share, which Merge's largest state also
    // relies on to mean the whole count.
    if (Options.Share)
        std::tie(request.Share, request.Shares) = *Options.Share;
    if (!CanHaveTours(request))
        return ExitNoTour;
    // A map's file is checked before the count, which may take hours.
    if (Options.Map && !CanDrawMap())
        return Environment.SaveCountMap ? ExitOutputLost : ExitBadUsage;
    if (frontier)
        return CountByFrontier(request);

    // Built before the checkpoint is opened, because it sets the largest state worth reading and
    // is what takes up the state.
    TTourCounter counter(request);
    const std::string checkpointName = Options.Checkpoint.value_or("");
    // Held until Count returns, so the lock covers the whole run and each save, and its file is
    // removed on every way out.
    std::unique_ptr<TCheckpointFile> checkpoint;
    if (Options.Checkpoint) {
        const std::string shown = ShownArgument(checkpointName);
        checkpoint = std::make_unique<TCheckpointFile>(checkpointName);
        std::string text, problem;
        bool exists = false;
        switch (checkpoint->Open(counter.MaxStateSize(), Environment.Stop, text, exists, problem)) {
        case TCheckpointFile::TStatus::Ready: break;
        case TCheckpointFile::TStatus::Unusable:
            Refuse("cannot use the checkpoint " + shown + ": " + problem);
            return ExitBadUsage;
        case TCheckpointFile::TStatus::Unwritable:
            Refuse("cannot save the checkpoint " + shown + ": " + problem);
            return ExitOutputLost;
        case TCheckpointFile::TStatus::Stopped: return Finish(ExitStopped);
        }
        // A file that is not there yet is a fresh start, not an error. A state the counter does
        // not accept ends the run before anything is saved, so the file is left as it was.
        if (exists && !counter.Resume(text, problem)) {
            Refuse("cannot resume from the checkpoint " + shown + ": " + problem);
            return ExitBadUsage;
        }
    }

    const TFormat format = Options.Format.value_or(TFormat::Text);
    TCountWriter writer(Out, format, request, Options.Share.has_value());
    // Filled by a failing save inside the run and looked at after it; being empty means that no
    // save failed.
    std::string saveProblem;
    TCountHooks hooks;
    TSteadyEstimate estimate;
    hooks.OnProgress = [&](const TCountProgress& AProgress) { Progress.ShowText(ProgressText(AProgress, estimate)); };
    // Clears the way for the pair, writes it, and tells the counter whether the output took it.
    hooks.OnPair = [&](const TPairCount& APair) {
        Progress.BeforeOutput();
        writer.Write(APair);
        return Output.Delivered();
    };
    hooks.Launch = Environment.Launch;
    hooks.OnFewerThreads = [this](int AStarted, int AAsked) { SayFewerThreads(AStarted, AAsked); };
    if (Options.Checkpoint) {
        hooks.SaveInterval = SaveInterval;
        hooks.OnSave = [&](const std::string& AState) { return checkpoint->Save(AState, saveProblem); };
    }

    writer.Begin();
    const TTourCount count = counter.Run(Options.Jobs.value_or(0), Environment.Stop, hooks);
    Progress.Clear();
    // The order of these checks decides the status: lost output comes first, then a failed save,
    // then a stop. In the first two cases the writer is not ended, so JSON stays unclosed; after a
    // stop it is closed without a total.
    if (Output.Lost())
        return ExitOutputLost;
    if (!saveProblem.empty()) {
        Refuse("cannot save the checkpoint " + ShownArgument(checkpointName) + ": " + saveProblem);
        return ExitOutputLost;
    }
    if (count.Stopped) {
        writer.End(std::nullopt);
        return Finish(ExitStopped);
    }
    writer.End(count.Total);
    if (!Options.Map)
        return Finish(ExitDone);
    TEndCounts map(Columns, Rows, *request.Start);
    // Changes the 64-bit figures of the enumeration to the type that the map shares with the
    // frontier counter.
    for (const TPairCount& pair : count.Pairs)
        map.At(pair.End) = static_cast<TExactCount>(pair.Tours);
    return FinishWithMap(map);
}

bool TCountCommand::TakeShare(const std::string& AShown, std::string_view AText, std::vector<TShareState>& AShares)
{
    // Checks in steps, from the form of the state to its request, its contents and whether it is
    // finished, and adds the share only when all of them pass. A refusal leaves AShares as it was.
    const std::string cannot = "cannot merge " + AShown + ": ";
    std::string_view requestLine;
    std::string problem;
    if (!CheckCountState(AText, requestLine, problem)) {
        // The hint is for a file that is no state at all; for a damaged one, the user evidently
        // gave the right kind of file.
        if (!problem.starts_with("it is damaged"))
            problem += " (--merge adds up the checkpoints that the shares' counts keep, --checkpoint FILE)";
        return Refuse(cannot + problem);
    }
    // What was counted is read from the state itself, not from the options of this command.
    const std::optional<TCountRequest> request = StateRequest(requestLine);
    if (!request)
        return Refuse(cannot + "it is damaged (line 2)");
    TTourCounter counter(*request);
    if (!counter.Resume(AText, problem))
        return Refuse(cannot + problem);
    if (counter.PiecesDone() < counter.Pieces())
        return Refuse(cannot
                      + ::Format("it is not finished: %d of its %d pieces are counted (the same count with this "
                                 "checkpoint goes on from there)",
                                 counter.PiecesDone(), counter.Pieces()));
    // No pieces are left to count, so one thread is enough and Run just gives the pairs from the
    // state.
    AShares.push_back({AShown, *request, counter.Run(1).Pairs});
    return true;
}

bool TCountCommand::TakeShares(const std::string& AFile, std::vector<TShareState>& AShares)
{
    // The largest state of any count: the whole of the largest board.
    static const std::size_t largest = [] {
        // Worked out at the first call and kept for the files after it.
        TCountRequest whole;
        whole.Size = MaxCountSize;
        return TTourCounter(whole).MaxStateSize();
    }();
    std::string text, problem;
    if (AFile != "-") {
        const std::string shown = ShownArgument(AFile);
        // Asked before reading, since Read takes no lock; a count in progress would replace the
        // file with a later state.
        if (TCheckpointFile::InUse(AFile))
            return Refuse("cannot merge " + shown + ": it is still being counted (a count holds "
                          + ShownArgument(CheckpointLockName(AFile)) + ")");
        switch (TCheckpointFile::Read(AFile, largest, Environment.Stop, text, problem)) {
        case TCheckpointFile::TStatus::Ready: return TakeShare(shown, text, AShares);
        // No reason is said for a stop. Merge asks Stopped to tell this false from a refusal.
        case TCheckpointFile::TStatus::Stopped: return false;
        default: return Refuse("cannot merge " + shown + ": " + problem);
        }
    }

    // Standard input: one state, or several one after another (cat state-*).
    std::istream& in = Environment.In ? *Environment.In : std::cin;
    // Adds 4096 bytes for each share that a count can be split into. The loop below checks before
    // it reads, so the text can pass the bound by at most one buffer of 65536 bytes.
    const std::size_t bound = largest + static_cast<std::size_t>(MaxCountShares) * 4096;
    for (char buffer[1 << 16]; in && text.size() <= bound && !Stopped();) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and fails the stream, but gcount still holds what
        // it got, so the bytes are added before the stream is tested again.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (Stopped())
        return false;
    // Reaching the end also sets the fail state, so only bad() counts as a read error.
    if (text.size() > bound || in.bad())
        return Refuse(text.size() > bound ? "cannot merge standard input: it is larger than the states of any count"
                                          : "cannot read standard input");
    // These are views into text, which must not change while they are used.
    std::vector<std::string_view> states;
    // Empty input still makes one empty state, so that TakeShare judges it and nothing passes as a
    // merge of no shares.
    for (std::string_view rest = text; !rest.empty() || states.empty();) {
        std::size_t end = CountStateEnd(rest);
        // Cuts only where another state's heading follows. Anything else after a state stays
        // attached to it and is judged with it, not taken for a state of its own.
        if (end == std::string_view::npos || !rest.substr(end).starts_with("quorvane count state "))
            end = rest.size();
        states.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    for (std::size_t k = 0; k < states.size(); ++k) {
        // Counts from 1, so the second of several states is "standard input (state 2)".
        const std::string shown =
            states.size() == 1 ? "standard input" : ::Format("standard input (state %zu)", k + 1);
        if (!TakeShare(shown, states[k], AShares))
            return false;
    }
    return true;
}

int TCountCommand::Merge()
{
    std::vector<TShareState> shares;
    for (const std::string& file : *Options.Merge)
        if (!TakeShares(file, shares))
            return Stopped() ? Finish(ExitStopped) : ExitBadUsage;
    // A TakeShares that succeeds has added at least one share, so this exists as long as --merge
    // names a file. The vector must not grow from here on, since first and the map below point
    // into it.
    const TShareState& first = shares.front();
    const auto countOf = [](const TShareState& AShare) {
        // The K is left as a letter, so shares 1 and 3 of 4 both give "--size 6 --count A1 --share
        // K/4" and compare equal, while a share of 8 does not.
        return CountArguments(AShare.Request) + " --share K/" + std::to_string(AShare.Request.Shares);
    };
    std::map<int, const TShareState*> byShare;
    for (const TShareState& share : shares) {
        if (countOf(share) != countOf(first)) {
            Refuse(share.Name + " is a share of another count: " + countOf(share) + ", not " + countOf(first) + " as "
                   + first.Name);
            return ExitBadUsage;
        }
        // A share number already there keeps its first entry, and at points to it, so the message
        // can name both sources.
        const auto [at, added] = byShare.emplace(share.Request.Share, &share);
        if (!added) {
            Refuse(::Format("share %d/%d is given twice: ", share.Request.Share, share.Request.Shares)
                   + at->second->Name + " and " + share.Name);
            return ExitBadUsage;
        }
    }
    std::string missing;
    int missingCount = 0;
    // With shares 1 and 3 of 4 given, this collects "2, 4" and the message reads "shares 2, 4 of 4
    // are missing".
    for (int k = 1; k <= first.Request.Shares; ++k)
        if (!byShare.count(k)) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(k);
            ++missingCount;
        }
    if (missingCount > 0) {
        Refuse(::Format("%s %s of %d %s missing", missingCount == 1 ? "share" : "shares", missing.c_str(),
                        first.Request.Shares, missingCount == 1 ? "is" : "are"));
        return ExitBadUsage;
    }

    // Sums in 128 bits: figures that add up past what 64 bits hold are refused,
    // never wrapped round.
    __extension__ typedef unsigned __int128 TWide;
    TCountRequest whole = first.Request;
    // The result is written as a count that was never split.
    whole.Share = whole.Shares = 1;
    std::vector<TPairCount> pairs = first.Pairs;
    TWide total = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        TWide sum = 0;
        // Adds up by position, which relies on shares of the same count listing the same pairs in
        // the same order.
        for (const TShareState& share : shares)
            sum += static_cast<TWide>(share.Pairs[k].Tours);
        total += sum;
        // Checked after each pair, on the running total. It takes in the pair's sum too, so that
        // sum also fits the 64-bit field it is put in below.
        if (total > static_cast<TWide>(INT64_MAX)) {
            Refuse("cannot merge: the shares' figures add up to more tours than 64 bits hold; one of them is damaged");
            return ExitBadUsage;
        }
        pairs[k].Tours = static_cast<std::int64_t>(sum);
    }
    // Made only after all the sums have passed, so a refused merge leaves no partial output.
    TCountWriter writer(Out, Options.Format.value_or(TFormat::Text), whole, false);
    writer.Begin();
    for (const TPairCount& pair : pairs)
        writer.Write(pair);
    writer.End(static_cast<std::int64_t>(total));
    return Finish(ExitDone);
}

}  // namespace

int RunCountCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                    const TBatchEnvironment& AEnvironment)
{
    return TCountCommand(AOptions, AOut, AErr, AEnvironment).Count();
}

// Board, squares and share numbers come from the states, so Merge itself reads only the list of
// files and the format from the options.
int RunMergeCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                    const TBatchEnvironment& AEnvironment)
{
    return TCountCommand(AOptions, AOut, AErr, AEnvironment).Merge();
}
