#include "count_command.h"

#include "batch_output.h"
#include "format.h"
#include "tour_count.h"
#include "tool_command.h"
#include "tour_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>

namespace {

constexpr auto SaveInterval = std::chrono::seconds(30);
constexpr const char* ShareMark = "# quorvane-batch ";

// The count's arguments as a share's CSV names them: "--size 6 --count A1".
std::string CountArguments(const TCountRequest& ARequest)
{
    std::string text = "--size " + std::to_string(ARequest.Size) + " --count";
    for (const auto& square : {ARequest.Start, ARequest.End})
        if (square)
            text += " " + CellName(*square);
    return text;
}

// The pairs a count lists, in its order: each start, then each end that the
// colour rule allows.
std::vector<std::pair<TPoint, TPoint>> CountedPairs(const TCountRequest& ARequest)
{
    const int n = ARequest.Size;
    std::vector<std::pair<TPoint, TPoint>> pairs;
    for (int s = 0; s < n * n; ++s)
        for (int e = 0; e < n * n; ++e) {
            const TPoint start{s % n, s / n};
            const TPoint end{e % n, e / n};
            if ((!ARequest.Start || start == *ARequest.Start) && (!ARequest.End || end == *ARequest.End)
                && ColoursAllowTour(n, start, end))
                pairs.push_back({start, end});
        }
    return pairs;
}

// Writes a count as it comes: the log's lines, CSV or JSON; a share's output says
// which share it is.
class TCountWriter {
public:
    TCountWriter(std::ostream& AOut, TFormat AFormat, const TCountRequest& ARequest, bool AShared)
        : Out(AOut), Format(AFormat), Request(ARequest), Shared(AShared)
    {
    }

    void Begin()
    {
        const std::string share = std::to_string(Request.Share) + "/" + std::to_string(Request.Shares);
        if (Format == TFormat::Csv && Shared)
            Out << ShareMark << CountArguments(Request) << " --share " << share << '\n';
        if (Format == TFormat::Csv)
            Out << "start,end,tours\n";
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
            Out << (FFirst ? "" : ",") << "{\"start\":\"" << CellName(APair.Start) << "\",\"end\":\""
                << CellName(APair.End) << "\",\"tours\":" << tours << '}';
            break;
        }
        FFirst = false;
    }
    // The total, or for a count cut off what keeps the JSON whole.
    void End(std::optional<std::int64_t> ATotal)
    {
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
    if (const auto left = AEstimate.Add(AProgress.Seconds, AProgress.SecondsLeft))
        text += ", " + TimeLeft(*left);
    return text;
}

// Writes AText into AFile whole or not at all: into a file beside it, flushed
// to the disk, then renamed over it.
bool SaveWhole(const std::string& AFile, const std::string& AText, std::string& AError)
{
    const std::string temporary = AFile + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool good = fd >= 0;
    for (std::size_t at = 0; good && at < AText.size();) {
        const ssize_t written = ::write(fd, AText.data() + at, AText.size() - at);
        if (written < 0 && errno == EINTR)
            continue;
        good = written > 0;
        at += good ? static_cast<std::size_t>(written) : 0;
    }
    good = good && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0)
        good = false;
    good = good && std::rename(temporary.c_str(), AFile.c_str()) == 0;
    if (!good) {
        AError = std::strerror(errno ? errno : EIO);
        ::unlink(temporary.c_str());
    }
    return good;
}

// The whole of AFile; false with the reason when it cannot be read, AExists
// false when there is no such file.
bool ReadWhole(const std::string& AFile, std::string& AText, bool& AExists, std::string& AError)
{
    const int fd = ::open(AFile.c_str(), O_RDONLY | O_CLOEXEC);
    AExists = fd >= 0 || errno != ENOENT;
    bool good = fd >= 0;
    AText.clear();
    for (char buffer[1 << 16]; good;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        good = got >= 0;
        if (got <= 0)
            break;
        AText.append(buffer, static_cast<std::size_t>(got));
    }
    if (!good)
        AError = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    return good;
}

class TCountCommand : public TToolCommand {
public:
    TCountCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr, const TBatchEnvironment& AEnvironment)
        : TToolCommand(AOptions, AOut, AErr, AEnvironment)
    {
        if (Options.Checkpoint)
            StopNote = "; " + ShownArgument(*Options.Checkpoint)
                       + " keeps the count so far, and the same command goes on from there";
    }
    int Count();
    int Merge();

private:
    // Checks whether the colour rule leaves a tour to count; says why not.
    bool CanHaveTours(const TCountRequest& ARequest);
};

bool TCountCommand::CanHaveTours(const TCountRequest& ARequest)
{
    if (!ARequest.Start)
        return true;
    const TPoint start = *ARequest.Start;
    if (ARequest.End) {
        if (ColoursAllowTour(ARequest.Size, start, *ARequest.End))
            return true;
        return Refuse(SameColourMessage(ARequest.Size, start.X, start.Y, ARequest.End->X, ARequest.End->Y));
    }
    if (!CountedPairs(ARequest).empty())
        return true;
    return Refuse(::Format("No tour from %s: on a board of odd size an open tour starts and ends on squares of the "
                           "corners' colour",
                           CellName(start).c_str()));
}

int TCountCommand::Count()
{
    const int size = Options.Size.value_or(DefaultBoardSize);
    if (size > MaxCountSize) {
        return BadUsage(::Format("option --count counts boards up to %d x %d (--size 5, 6 or 7): 7 x 7 already "
                                 "has 165,575,218,320 tours and takes hours on many cores, and each larger board "
                                 "has vastly more",
                                 MaxCountSize, MaxCountSize));
    }
    TCountRequest request;
    request.Size = size;
    for (const auto& [text, square] : {std::pair{&Options.CountStart, &request.Start},
                                       std::pair{&Options.CountEnd, &request.End}}) {
        if (!*text)
            continue;
        std::string message;
        *square = ReadSquare(**text, size, message);
        if (!*square)
            return BadUsage(message);
    }
    if (Options.Share)
        std::tie(request.Share, request.Shares) = *Options.Share;
    if (!CanHaveTours(request))
        return ExitNoTour;

    TTourCounter counter(request);
    const std::string checkpoint = Options.Checkpoint.value_or("");
    if (Options.Checkpoint) {
        std::string text, problem;
        bool exists = false;
        if (!ReadWhole(checkpoint, text, exists, problem) && exists) {
            Refuse("cannot read the checkpoint " + ShownArgument(checkpoint) + ": " + problem);
            return ExitBadUsage;
        }
        if (exists && !counter.Resume(text, problem)) {
            Refuse("cannot resume from the checkpoint " + ShownArgument(checkpoint) + ": " + problem);
            return ExitBadUsage;
        }
    }

    const TFormat format = Options.Format.value_or(TFormat::Text);
    TCountWriter writer(Out, format, request, Options.Share.has_value());
    std::string saveProblem;
    TCountHooks hooks;
    TSteadyEstimate estimate;
    hooks.OnProgress = [&](const TCountProgress& AProgress) { Progress.ShowText(ProgressText(AProgress, estimate)); };
    hooks.OnPair = [&](const TPairCount& APair) {
        Progress.BeforeOutput();
        writer.Write(APair);
        return Output.Delivered();
    };
    hooks.Launch = Environment.Launch;
    hooks.OnFewerThreads = [this](int AStarted, int AAsked) { SayFewerThreads(AStarted, AAsked); };
    if (Options.Checkpoint) {
        hooks.SaveInterval = SaveInterval;
        hooks.OnSave = [&](const std::string& AState) { return SaveWhole(checkpoint, AState, saveProblem); };
    }

    writer.Begin();
    const TTourCount count = counter.Run(Options.Jobs.value_or(0), Environment.Stop, hooks);
    Progress.Clear();
    if (Output.Lost())
        return ExitOutputLost;
    if (!saveProblem.empty()) {
        Refuse("cannot save the checkpoint " + ShownArgument(checkpoint) + ": " + saveProblem);
        return ExitOutputLost;
    }
    if (count.Stopped) {
        writer.End(std::nullopt);
        return Finish(ExitStopped);
    }
    writer.End(count.Total);
    return Finish(ExitDone);
}

// One share's CSV as --share wrote it.
struct TShareFile {
    std::string Name;
    std::string Arguments;  // of the count
    TCountRequest Request;
    std::vector<std::int64_t> Tours;  // pair by pair, in the count's order
};

// Reads a share's CSV; false with the reason when it is not one, or not whole.
bool ReadShare(const std::string& AFile, TShareFile& AShare, std::string& AProblem)
{
    std::string text;
    bool exists = false;
    if (!ReadWhole(AFile, text, exists, AProblem)) {
        AProblem = "cannot read " + ShownArgument(AFile) + ": " + AProblem;
        return false;
    }
    AShare.Name = AFile;
    const std::string shown = ShownArgument(AFile);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    // "# quorvane-batch --size 6 --count A1 --share 2/7", then the header.
    const std::string notShare = shown + " is not the CSV of a share of a count (--count ... --share K/N --format csv)";
    const std::size_t shareAt = lines.empty() ? std::string::npos : lines[0].rfind(" --share ");
    if (shareAt == std::string::npos || !lines[0].starts_with(ShareMark) || lines.size() < 2
        || lines[1] != "start,end,tours") {
        AProblem = notShare;
        return false;
    }
    AShare.Arguments = lines[0].substr(std::strlen(ShareMark), shareAt - std::strlen(ShareMark));
    std::vector<std::string> words;
    std::istringstream arguments(AShare.Arguments);
    for (std::string word; arguments >> word;)
        words.push_back(word);
    std::vector<std::string> args = words;
    args.push_back("--share");
    args.push_back(lines[0].substr(shareAt + 9));
    TOptions options;
    std::string message;
    TCountRequest& request = AShare.Request;
    if (ParseOptions(args, options) || words.size() < 3 || words[0] != "--size" || words[2] != "--count"
        || !options.Share || !options.Count || !options.Size || *options.Size > MaxCountSize) {
        AProblem = notShare;
        return false;
    }
    request.Size = *options.Size;
    std::tie(request.Share, request.Shares) = *options.Share;
    for (const auto& [square, read] : {std::pair{&options.CountStart, &request.Start},
                                       std::pair{&options.CountEnd, &request.End}})
        if (*square && !(*read = ReadSquare(**square, request.Size, message))) {
            AProblem = notShare;
            return false;
        }

    const auto pairs = CountedPairs(request);
    for (std::size_t l = 2; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        const std::size_t k = l - 2;
        const std::string expected =
            k < pairs.size() ? CellName(pairs[k].first) + "," + CellName(pairs[k].second) + "," : "";
        std::int64_t tours = -1;
        if (!expected.empty() && line.starts_with(expected)) {
            const char* first = line.data() + expected.size();
            const char* last = line.data() + line.size();
            const auto [ptr, error] = std::from_chars(first, last, tours);
            if (error != std::errc() || ptr != last || first == last)
                tours = -1;
        }
        if (tours < 0) {
            AProblem = shown + " is damaged: line " + std::to_string(l + 1) + " is not the count of "
                       + (expected.empty() ? "any pair" : expected.substr(0, expected.size() - 1));
            return false;
        }
        AShare.Tours.push_back(tours);
    }
    if (AShare.Tours.size() != pairs.size()) {
        AProblem = shown + " is incomplete: it has " + std::to_string(AShare.Tours.size()) + " of the "
                   + std::to_string(pairs.size()) + " pairs of its count (was the count stopped?)";
        return false;
    }
    return true;
}

int TCountCommand::Merge()
{
    std::vector<TShareFile> shares;
    for (const std::string& file : *Options.Merge) {
        TShareFile share;
        if (std::string problem; !ReadShare(file, share, problem)) {
            Refuse(problem);
            return ExitBadUsage;
        }
        shares.push_back(std::move(share));
    }
    const TShareFile& first = shares.front();
    std::map<int, const TShareFile*> byShare;
    for (const TShareFile& share : shares) {
        if (share.Arguments != first.Arguments || share.Request.Shares != first.Request.Shares) {
            Refuse(ShownArgument(share.Name) + " is a share of another count: " + share.Arguments + " --share K/"
                   + std::to_string(share.Request.Shares) + ", not " + first.Arguments + " --share K/"
                   + std::to_string(first.Request.Shares) + " as " + ShownArgument(first.Name));
            return ExitBadUsage;
        }
        const auto [at, added] = byShare.emplace(share.Request.Share, &share);
        if (!added) {
            Refuse(::Format("share %d/%d is given twice: ", share.Request.Share, share.Request.Shares)
                   + ShownArgument(at->second->Name) + " and " + ShownArgument(share.Name));
            return ExitBadUsage;
        }
    }
    std::string missing;
    int missingCount = 0;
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

    TCountRequest whole = first.Request;
    whole.Share = whole.Shares = 1;
    TTourCount count;
    const auto pairs = CountedPairs(whole);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        TPairCount pair{pairs[k].first, pairs[k].second, 0};
        for (const TShareFile& share : shares)
            pair.Tours += share.Tours[k];
        count.Pairs.push_back(pair);
        count.Total += pair.Tours;
    }
    TCountWriter writer(Out, Options.Format.value_or(TFormat::Text), whole, false);
    writer.Begin();
    for (const TPairCount& pair : count.Pairs)
        writer.Write(pair);
    writer.End(count.Total);
    return Finish(ExitDone);
}

}  // namespace

int RunCountCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                    const TBatchEnvironment& AEnvironment)
{
    return TCountCommand(AOptions, AOut, AErr, AEnvironment).Count();
}

int RunMergeCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr)
{
    const TBatchEnvironment environment;
    return TCountCommand(AOptions, AOut, AErr, environment).Merge();
}
