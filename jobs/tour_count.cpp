#include "tour_count.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// One piece of work: the tours that begin with Prefix (and end on End, when set).
struct TCountTask {
    std::vector<TPoint> Prefix;
    std::optional<TPoint> End;
    // Filled in by the thread that counts it.
    TVerdict Verdict = TVerdict::NoTour;
    std::int64_t Nodes = 0;
    std::vector<std::int64_t> EndCounts;  // by square number, row by row
};

// Enough tasks that many threads stay busy to the end even though the work
// behind a task varies a lot. The split does not depend on the thread count,
// so neither do the node figures.
constexpr std::size_t WantedTasks = 512;
constexpr std::size_t LongestPrefix = 8;

void CheckSize(int ASize)
{
    if (ASize < TCompleteSearch::MinSize || ASize > MaxCountSize)
        throw std::invalid_argument("tours are counted on boards of " + std::to_string(TCompleteSearch::MinSize)
                                    + " to " + std::to_string(MaxCountSize) + " squares a side, not "
                                    + std::to_string(ASize));
}

void CheckSquare(int ASize, TPoint ASquare)
{
    if (ASquare.X < 0 || ASquare.X >= ASize || ASquare.Y < 0 || ASquare.Y >= ASize)
        throw std::invalid_argument("square (" + std::to_string(ASquare.X) + ", " + std::to_string(ASquare.Y)
                                    + ") is off the board");
}

// The knight's paths of distinct squares that begin on the given starts, all of
// one length, the longest up to LongestPrefix squares of which there are no more
// than about WantedTasks. Each start keeps its paths together, in the order of
// the starts and of KnightMoves.
std::vector<std::vector<TPoint>> Prefixes(int ASize, const std::vector<TPoint>& AStarts)
{
    std::vector<std::vector<TPoint>> paths;
    for (const TPoint start : AStarts)
        paths.push_back({start});
    while (paths.size() < WantedTasks && paths.front().size() < LongestPrefix) {
        std::vector<std::vector<TPoint>> longer;
        for (const auto& path : paths)
            for (const TPoint step : KnightMoves) {
                const TPoint next{path.back().X + step.X, path.back().Y + step.Y};
                if (next.X < 0 || next.X >= ASize || next.Y < 0 || next.Y >= ASize)
                    continue;
                bool used = false;
                for (const TPoint square : path)
                    used |= square == next;
                if (used)
                    continue;
                longer.push_back(path);
                longer.back().push_back(next);
            }
        if (longer.empty())
            break;
        paths = std::move(longer);
    }
    return paths;
}

// Counts every task on AThreads threads, each with its own search; a thread takes
// the next task not yet taken.
void RunTasks(int ASize, std::vector<TCountTask>& ATasks, int AThreads, const std::atomic<bool>* AStop)
{
    const int threads = std::max(1, std::min<int>(AThreads > 0 ? AThreads : DefaultCountThreads(),
                                                  static_cast<int>(ATasks.size())));
    std::atomic<std::size_t> nextTask{0};
    const auto work = [&] {
        auto search = std::make_unique<TCompleteSearch>(ASize);
        // Measured on 6 x 6: the connectivity rule saves 3 % of the nodes of a
        // count and costs more than that in time, so a count uses the degree
        // rule alone.
        search->Rules = PruneDegree;
        for (std::size_t i = nextTask++; i < ATasks.size(); i = nextTask++) {
            TCountTask& task = ATasks[i];
            task.Verdict = search->CountTours(task.Prefix, task.End, 0, AStop);
            task.Nodes = search->Nodes();
            task.EndCounts.assign(static_cast<std::size_t>(ASize * ASize), 0);
            for (int square = 0; square < ASize * ASize; ++square)
                task.EndCounts[square] = search->EndCount({square % ASize, square / ASize});
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
}

// Counts the tours from each of AStarts (to AEnd alone, when set) and lists the
// pairs that the colour rule allows.
TTourCount CountFrom(int ASize, const std::vector<TPoint>& AStarts, std::optional<TPoint> AEnd, int AThreads,
                     const std::atomic<bool>* AStop)
{
    std::vector<TCountTask> tasks;
    for (auto& prefix : Prefixes(ASize, AStarts)) {
        tasks.emplace_back();
        tasks.back().Prefix = std::move(prefix);
        tasks.back().End = AEnd;
    }
    RunTasks(ASize, tasks, AThreads, AStop);

    TTourCount count;
    const std::size_t squares = static_cast<std::size_t>(ASize * ASize);
    std::vector<std::vector<std::int64_t>> byStart(squares, std::vector<std::int64_t>(squares, 0));
    for (const TCountTask& task : tasks) {
        count.Stopped |= task.Verdict == TVerdict::Stopped;
        count.Nodes += task.Nodes;
        const TPoint start = task.Prefix.front();
        for (std::size_t square = 0; square < squares; ++square)
            byStart[start.Y * ASize + start.X][square] += task.EndCounts[square];
    }
    if (count.Stopped)
        return count;
    for (const TPoint start : AStarts)
        for (int square = 0; square < ASize * ASize; ++square) {
            const TPoint end{square % ASize, square / ASize};
            if ((AEnd && !(end == *AEnd)) || !ColoursAllowTour(ASize, start, end))
                continue;
            const std::int64_t tours = byStart[start.Y * ASize + start.X][square];
            count.Pairs.push_back({start, end, tours});
            count.Total += tours;
        }
    return count;
}

}  // namespace

int DefaultCountThreads()
{
    return std::max(1U, std::thread::hardware_concurrency());
}

TTourCount CountPairTours(int ASize, TPoint AStart, TPoint AEnd, int AThreads, const std::atomic<bool>* AStop)
{
    CheckSize(ASize);
    CheckSquare(ASize, AStart);
    CheckSquare(ASize, AEnd);
    if (!ColoursAllowTour(ASize, AStart, AEnd))
        return {};
    return CountFrom(ASize, {AStart}, AEnd, AThreads, AStop);
}

TTourCount CountToursFrom(int ASize, TPoint AStart, int AThreads, const std::atomic<bool>* AStop)
{
    CheckSize(ASize);
    CheckSquare(ASize, AStart);
    return CountFrom(ASize, {AStart}, std::nullopt, AThreads, AStop);
}

TTourCount CountAllTours(int ASize, int AThreads, const std::atomic<bool>* AStop)
{
    CheckSize(ASize);
    std::vector<TPoint> starts;
    for (int square = 0; square < ASize * ASize; ++square)
        starts.push_back({square % ASize, square / ASize});
    return CountFrom(ASize, starts, std::nullopt, AThreads, AStop);
}
