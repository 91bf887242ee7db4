#include "tour_count.h"

#include "count_checkpoint.h"
#include "threads.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// Enough pieces that many threads stay busy to the end even though the work
// behind a piece varies a lot. The split does not depend on the thread count,
// so neither do the node figures. On 7 x 7, where one start takes hours of a
// thread, each class of starts gets so many pieces that the heaviest takes some
// seconds: a stop loses little more than that, and no piece holds up a share
// (measured: the heaviest of 4112 in a share of eight from A1 took 23 s, on a
// machine loaded twice over). Remembered positions are shared within a piece
// only, so the finer split costs some 5 % more nodes.
constexpr std::size_t WantedPieces = 512;
constexpr std::size_t FinePiecesPerClass = 16384;
constexpr std::size_t PiecesPerShare = 8;
constexpr std::size_t LongestPrefix = 10;
constexpr int CountMemoSquares = 14;

void CheckSquare(int ASize, TPoint ASquare)
{
    if (ASquare.X < 0 || ASquare.X >= ASize || ASquare.Y < 0 || ASquare.Y >= ASize)
        throw std::invalid_argument("square (" + std::to_string(ASquare.X) + ", " + std::to_string(ASquare.Y)
                                    + ") is off the board");
}

// The eight symmetries of the square board as permutations of the square
// numbers (row * N + col): the turns by 0, 1, 2 and 3 quarters, then the
// mirrors left to right, top to bottom and in the two diagonals.
using TSymmetries = std::array<std::vector<int>, 8>;

TSymmetries Symmetries(int N)
{
    TSymmetries maps;
    for (int g = 0; g < 8; ++g) {
        maps[g].resize(static_cast<std::size_t>(N * N));
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                TPoint p = g < 4 ? RotatePoint(g, N, x, y) : TPoint{};
                switch (g) {
                case 4: p = {N - 1 - x, y}; break;
                case 5: p = {x, N - 1 - y}; break;
                case 6: p = {y, x}; break;
                case 7: p = {N - 1 - y, N - 1 - x}; break;
                default: break;
                }
                maps[g][y * N + x] = p.Y * N + p.X;
            }
    }
    return maps;
}

}  // namespace

// One start square stands for its class: the tours from a member are those of
// the representative, mapped by the symmetry that takes it there.
struct TTourCounter::TData {
    struct TClass {
        int Representative;
        std::vector<int> Pieces;  // of this share, in the order they are counted
        int Members = 0;          // start squares it stands for
    };
    struct TStart {
        int Square;
        int Class;
        int Symmetry;  // takes the class's representative to Square
    };
    // The first moves of a representative that one symmetry keeping it in place
    // takes into each other: one is counted, the others are its images.
    struct TMoveClass {
        int Class;
        std::vector<int> Images;  // symmetries, the identity first
    };
    struct TPiece {
        std::vector<std::uint8_t> Prefix;  // square numbers, the representative first
        int MoveClass = 0;
        bool InShare = false;
        bool Done = false;
        std::int64_t Nodes = 0;
        std::vector<std::int64_t> EndCounts;  // by square number, as counted
    };

    TCountRequest Request;
    int N;
    TSymmetries Maps;
    std::array<std::vector<int>, 8> Inverse;
    std::vector<TClass> Classes;
    std::vector<TStart> Starts;  // in the order of the result
    std::vector<TMoveClass> MoveClasses;
    std::vector<TPiece> Pieces;
    std::vector<int> Order;  // pieces of the share, in the order they are counted
    std::string RequestLine;
    mutable std::mutex Lock;  // guards the pieces' figures while a run is on

    explicit TData(const TCountRequest& ARequest);
    bool EndAllowed(int AStart, int AEnd) const;
    void Split();
    // The tours of the class's representative to each square, from the pieces done.
    std::vector<std::int64_t> ClassTable(int AClass) const;
    bool ClassDone(int AClass) const;
    std::vector<TPairCount> PairsOf(const TStart& AStart) const;
    std::int64_t ToursOf(const TPiece& APiece) const;
    std::string State() const;
};

TTourCounter::TData::TData(const TCountRequest& ARequest) : Request(ARequest), N(ARequest.Size), Maps(Symmetries(N))
{
    if (N < TCompleteSearch::MinSize || N > MaxCountSize)
        throw std::invalid_argument("tours are counted on boards of " + std::to_string(TCompleteSearch::MinSize) + " to "
                                    + std::to_string(MaxCountSize) + " squares a side, not " + std::to_string(N));
    if (Request.End && !Request.Start)
        throw std::invalid_argument("a count to an end square needs a start square");
    for (const auto& square : {Request.Start, Request.End})
        if (square)
            CheckSquare(N, *square);
    if (Request.Pieces < 0)
        throw std::invalid_argument("a count cannot be split into " + std::to_string(Request.Pieces) + " pieces");
    if (Request.Shares < 1 || Request.Share < 1 || Request.Share > Request.Shares)
        throw std::invalid_argument("share " + std::to_string(Request.Share) + " of " + std::to_string(Request.Shares)
                                    + " does not exist");
    for (int g = 0; g < 8; ++g) {
        Inverse[g].resize(Maps[g].size());
        for (std::size_t s = 0; s < Maps[g].size(); ++s)
            Inverse[g][Maps[g][s]] = static_cast<int>(s);
    }

    // Step 1. The start squares and their classes. One start, or a pair, is a
    // class of its own.
    const int end = Request.End ? Request.End->Y * N + Request.End->X : -1;
    std::vector<int> starts;
    if (Request.Start)
        starts.push_back(Request.Start->Y * N + Request.Start->X);
    else
        for (int s = 0; s < N * N; ++s)
            starts.push_back(s);
    for (const int s : starts) {
        int representative = s;
        if (!Request.Start)
            for (int g = 0; g < 8; ++g)
                representative = std::min(representative, Inverse[g][s]);
        int symmetry = 0;
        while (Maps[symmetry][representative] != s)
            ++symmetry;
        int cls = 0;
        while (cls < static_cast<int>(Classes.size()) && Classes[cls].Representative != representative)
            ++cls;
        if (cls == static_cast<int>(Classes.size()))
            Classes.push_back({representative, {}});
        ++Classes[cls].Members;
        Starts.push_back({s, cls, symmetry});
    }

    // Step 2. Per representative with an end the colour rule allows, its first
    // moves up to the symmetries that keep it (and the end) in place.
    for (int cls = 0; cls < static_cast<int>(Classes.size()); ++cls) {
        const int r = Classes[cls].Representative;
        bool anyEnd = false;
        for (int e = 0; e < N * N; ++e)
            anyEnd |= (end < 0 || e == end) && EndAllowed(r, e);
        if (!anyEnd)
            continue;
        std::vector<int> keeping;
        for (int g = 0; g < 8; ++g)
            if (Maps[g][r] == r && (end < 0 || Maps[g][end] == end))
                keeping.push_back(g);
        std::vector<bool> covered(static_cast<std::size_t>(N * N), false);
        for (const TPoint step : KnightMoves) {
            const TPoint next{r % N + step.X, r / N + step.Y};
            if (next.X < 0 || next.X >= N || next.Y < 0 || next.Y >= N)
                continue;
            const int m = next.Y * N + next.X;
            if (covered[m] || m == end)
                continue;
            TMoveClass moves{cls, {}};
            for (const int g : keeping)
                if (!covered[Maps[g][m]]) {
                    covered[Maps[g][m]] = true;
                    moves.Images.push_back(g);
                }
            MoveClasses.push_back(std::move(moves));
            TPiece piece;
            piece.Prefix = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(m)};
            piece.MoveClass = static_cast<int>(MoveClasses.size()) - 1;
            Pieces.push_back(std::move(piece));
        }
    }
    Split();

    std::string key;
    for (const TPiece& piece : Pieces) {
        key += std::to_string(piece.MoveClass) + ':';
        for (const std::uint8_t square : piece.Prefix)
            key += std::to_string(square) + ' ';
    }
    RequestLine = "request size " + std::to_string(N) + " start "
                  + (Request.Start ? CellName(*Request.Start) : "-") + " end "
                  + (Request.End ? CellName(*Request.End) : "-") + " share " + std::to_string(Request.Share) + "/"
                  + std::to_string(Request.Shares) + " pieces " + std::to_string(Pieces.size()) + " key "
                  + StateChecksum(key);
}

bool TTourCounter::TData::EndAllowed(int AStart, int AEnd) const
{
    return ColoursAllowTour(N, {AStart % N, AStart / N}, {AEnd % N, AEnd / N});
}

// Step 3. Lengthens every piece's prefix in step, each by every knight's move to
// a square it has not visited (never the end), until there are enough pieces;
// then deals them out to the shares in turn and orders each class's pieces of
// the share so that the work done so far is a fair sample of it.
void TTourCounter::TData::Split()
{
    const int end = Request.End ? Request.End->Y * N + Request.End->X : -1;
    const std::size_t fine = N == MaxCountSize ? FinePiecesPerClass * Classes.size() : 0;
    const std::size_t wanted =
        Request.Pieces > 0 ? static_cast<std::size_t>(Request.Pieces)
                           : std::max({WantedPieces, fine, PiecesPerShare * static_cast<std::size_t>(Request.Shares)});
    while (!Pieces.empty() && Pieces.size() < wanted && Pieces.front().Prefix.size() < LongestPrefix) {
        std::vector<TPiece> longer;
        for (const TPiece& piece : Pieces) {
            const int last = piece.Prefix.back();
            for (const TPoint step : KnightMoves) {
                const TPoint next{last % N + step.X, last / N + step.Y};
                if (next.X < 0 || next.X >= N || next.Y < 0 || next.Y >= N)
                    continue;
                const int square = next.Y * N + next.X;
                if (square == end || std::find(piece.Prefix.begin(), piece.Prefix.end(), square) != piece.Prefix.end())
                    continue;
                longer.push_back(piece);
                longer.back().Prefix.push_back(static_cast<std::uint8_t>(square));
            }
        }
        if (longer.empty())
            break;
        Pieces = std::move(longer);
    }
    for (std::size_t i = 0; i < Pieces.size(); ++i) {
        Pieces[i].InShare = static_cast<int>(i % static_cast<std::size_t>(Request.Shares)) == Request.Share - 1;
        if (Pieces[i].InShare)
            Classes[MoveClasses[Pieces[i].MoveClass].Class].Pieces.push_back(static_cast<int>(i));
    }
    // Neighbouring pieces cost alike: a stride through them of about 0.6 of
    // their number, prime to it, visits every piece once and mixes them.
    for (TClass& cls : Classes) {
        const std::size_t n = cls.Pieces.size();
        std::size_t stride = std::max<std::size_t>(1, n * 5 / 8);
        while (std::gcd(stride, n) > 1)
            ++stride;
        std::vector<int> mixed;
        for (std::size_t k = 0; k < n; ++k)
            mixed.push_back(cls.Pieces[k * stride % n]);
        cls.Pieces = std::move(mixed);
        Order.insert(Order.end(), cls.Pieces.begin(), cls.Pieces.end());
    }
}

std::vector<std::int64_t> TTourCounter::TData::ClassTable(int AClass) const
{
    std::vector<std::int64_t> table(static_cast<std::size_t>(N * N), 0);
    for (const int i : Classes[AClass].Pieces) {
        const TPiece& piece = Pieces[i];
        if (!piece.Done)
            continue;
        for (const int g : MoveClasses[piece.MoveClass].Images)
            for (int x = 0; x < N * N; ++x)
                table[Maps[g][x]] += piece.EndCounts[x];
    }
    return table;
}

bool TTourCounter::TData::ClassDone(int AClass) const
{
    return std::all_of(Classes[AClass].Pieces.begin(), Classes[AClass].Pieces.end(),
                       [&](int i) { return Pieces[i].Done; });
}

std::vector<TPairCount> TTourCounter::TData::PairsOf(const TStart& AStart) const
{
    const std::vector<std::int64_t> table = ClassTable(AStart.Class);
    const int end = Request.End ? Request.End->Y * N + Request.End->X : -1;
    std::vector<TPairCount> pairs;
    for (int e = 0; e < N * N; ++e)
        if ((end < 0 || e == end) && EndAllowed(AStart.Square, e))
            pairs.push_back({{AStart.Square % N, AStart.Square / N},
                             {e % N, e / N},
                             table[Inverse[AStart.Symmetry][e]]});
    return pairs;
}

std::int64_t TTourCounter::TData::ToursOf(const TPiece& APiece) const
{
    const TMoveClass& moves = MoveClasses[APiece.MoveClass];
    return std::accumulate(APiece.EndCounts.begin(), APiece.EndCounts.end(), std::int64_t{0})
           * static_cast<std::int64_t>(moves.Images.size()) * Classes[moves.Class].Members;
}

std::string TTourCounter::TData::State() const
{
    std::vector<TSavedPiece> saved;
    {
        std::lock_guard lock(Lock);
        for (std::size_t i = 0; i < Pieces.size(); ++i)
            if (Pieces[i].Done)
                saved.push_back({i, Pieces[i].Nodes, Pieces[i].EndCounts});
    }
    return CountStateText(RequestLine, saved);
}

TTourCounter::TTourCounter(const TCountRequest& ARequest) : D(std::make_unique<TData>(ARequest)) {}

TTourCounter::~TTourCounter() = default;

const TCountRequest& TTourCounter::Request() const
{
    return D->Request;
}

int TTourCounter::Pieces() const
{
    return static_cast<int>(D->Order.size());
}

std::string TTourCounter::State() const
{
    return D->State();
}

int TTourCounter::PiecesDone() const
{
    std::lock_guard lock(D->Lock);
    return static_cast<int>(std::count_if(D->Order.begin(), D->Order.end(), [&](int i) { return D->Pieces[i].Done; }));
}

std::size_t TTourCounter::MaxStateSize() const
{
    // Each number at most the 19 digits of a 64-bit one, and a space.
    constexpr std::size_t number = 20;
    const std::size_t piece = std::string_view("piece ").size() + (2 + static_cast<std::size_t>(D->N * D->N)) * number;
    return 64 + D->RequestLine.size() + D->Order.size() * piece;
}

bool TTourCounter::Resume(std::string_view AState, std::string& AProblem)
{
    std::vector<TSavedPiece> saved;
    const auto accepts = [this](std::size_t APiece) {
        return APiece < D->Pieces.size() && D->Pieces[APiece].InShare && !D->Pieces[APiece].Done;
    };
    if (!ReadCountState(AState, D->RequestLine, static_cast<std::size_t>(D->N * D->N), accepts, saved, AProblem))
        return false;
    // Every figure of the count is a sum of the pieces' tours, each taken once
    // per square its class stands for: they fit when the tours of all pieces do.
    __extension__ typedef unsigned __int128 TWide;
    TWide tours = 0;
    for (const TSavedPiece& piece : saved) {
        const TData::TMoveClass& moves = D->MoveClasses[D->Pieces[piece.Piece].MoveClass];
        for (const std::int64_t endCount : piece.EndCounts)
            tours += static_cast<TWide>(endCount) * moves.Images.size() * D->Classes[moves.Class].Members;
        if (tours > static_cast<TWide>(INT64_MAX)) {
            AProblem = "it is damaged (its figures add up to more than 64 bits hold)";
            return false;
        }
    }
    std::lock_guard lock(D->Lock);
    for (TSavedPiece& piece : saved) {
        TData::TPiece& into = D->Pieces[piece.Piece];
        into.Done = true;
        into.Nodes = piece.Nodes;
        into.EndCounts = std::move(piece.EndCounts);
    }
    return true;
}

// One Run of the counter: the pieces still to do, which the threads take one
// at a time, and what the calling thread hands out between them.
struct TTourCounter::TRun {
    using TClock = std::chrono::steady_clock;

    TData& D;
    const std::atomic<bool>* Stop;
    const TCountHooks& Hooks;
    const TClock::time_point Began = TClock::now();
    TClock::time_point Saved = Began;  // when the state was last handed out
    std::vector<int> Pending;          // the pieces to do, in order
    int DoneBefore = 0;                // pieces a resumed state brought
    std::optional<TPoint> End;         // the count's end square, if it has one
    std::atomic<bool> Halt;
    std::atomic<std::size_t> Next{0};  // the first pending piece no thread took yet
    std::size_t NextStart = 0;         // the first start whose pairs are still to hand out
    // Under D.Lock: news for the calling thread, the pieces begun and done with
    // their figures, and the threads still counting.
    std::condition_variable Changed;
    bool News = false;
    int Started = 0;
    int Done = 0;
    std::int64_t NodesDone = 0;
    std::int64_t ToursDone = 0;
    int Running = 0;
    std::exception_ptr Failure;  // the first thread's failure

    TRun(TData& AData, const std::atomic<bool>* AStop, const TCountHooks& AHooks)
        : D(AData), Stop(AStop), Hooks(AHooks), Halt(AStop && AStop->load())
    {
        for (const int i : D.Order)
            if (D.Pieces[i].Done) {
                ++DoneBefore;
                NodesDone += D.Pieces[i].Nodes;
                ToursDone += D.ToursOf(D.Pieces[i]);
            } else {
                Pending.push_back(i);
            }
        Started = Done = DoneBefore;
        if (D.Request.End)
            End = D.Request.End;
    }

    // Counts pieces until none is left or the count is halted; a piece cut off
    // is not done.
    void Work(const std::atomic<bool>* AHalt, const std::function<void()>& AAfterPiece)
    {
        const int size = D.N;
        TCompleteSearch search(size);
        // Measured on 6 x 6: the connectivity rule saves 3 % of the nodes of a
        // count and costs more than that in time, so a count uses the degree
        // rule alone. Remembering the positions with 14 free squares halves the
        // time of a 7 x 7 count; at 12 or 16 it gains less.
        search.Rules = PruneDegree;
        search.MemoSquares = CountMemoSquares;
        std::vector<TPoint> prefix;
        for (std::size_t k = Next++; k < Pending.size() && !Halt; k = Next++) {
            TData::TPiece& piece = D.Pieces[Pending[k]];
            {
                std::lock_guard lock(D.Lock);
                ++Started;
                News = true;
            }
            Changed.notify_one();
            prefix.clear();
            for (const std::uint8_t square : piece.Prefix)
                prefix.push_back({square % size, square / size});
            if (search.CountTours(prefix, End, 0, AHalt) == TVerdict::Stopped)
                break;
            {
                std::lock_guard lock(D.Lock);
                piece.Nodes = search.Nodes();
                piece.EndCounts.resize(static_cast<std::size_t>(size * size));
                for (int s = 0; s < size * size; ++s)
                    piece.EndCounts[s] = search.EndCount({s % size, s / size});
                piece.Done = true;
                ++Done;
                NodesDone += piece.Nodes;
                ToursDone += D.ToursOf(piece);
                News = true;
            }
            Changed.notify_one();
            if (AAfterPiece)
                AAfterPiece();
        }
    }

    // What the calling thread does between pieces: hand out the pairs now
    // complete, the progress and, when due, the state; and watch the stop request.
    void Tick(bool AFinal)
    {
        std::vector<TPairCount> ready;
        TCountProgress progress;
        {
            std::lock_guard lock(D.Lock);
            if (Hooks.OnPair)
                for (; NextStart < D.Starts.size() && D.ClassDone(D.Starts[NextStart].Class); ++NextStart) {
                    const std::vector<TPairCount> pairs = D.PairsOf(D.Starts[NextStart]);
                    ready.insert(ready.end(), pairs.begin(), pairs.end());
                }
            progress.Pieces = static_cast<int>(D.Order.size());
            progress.PiecesStarted = Started;
            progress.PiecesDone = Done;
            progress.Nodes = NodesDone;
            progress.Tours = ToursDone;
        }
        for (const TPairCount& pair : ready)
            if (!Halt && !Hooks.OnPair(pair))
                Halt = true;
        const TClock::time_point now = TClock::now();
        progress.Seconds = std::chrono::duration<double>(now - Began).count();
        if (progress.PiecesDone > DoneBefore)
            progress.SecondsLeft =
                progress.Seconds * (progress.Pieces - progress.PiecesDone) / (progress.PiecesDone - DoneBefore);
        if (Hooks.OnProgress)
            Hooks.OnProgress(progress);
        if (Stop && Stop->load())
            Halt = true;
        if (Hooks.OnSave && (AFinal || now - Saved >= Hooks.SaveInterval)) {
            if (!Hooks.OnSave(D.State()))
                Halt = true;
            Saved = now;
        }
    }

    // Starts up to AWanted threads that count; fewer when the system has no
    // more, none when it has not one.
    std::vector<std::thread> StartPool(int AWanted)
    {
        std::vector<std::thread> pool;
        for (int t = 0; t < AWanted; ++t) {
            try {
                {
                    std::lock_guard lock(D.Lock);
                    ++Running;
                }
                std::function<void()> work = [this] {
                    WorkOrFail([&] { Work(&Halt, {}); });
                    {
                        std::lock_guard lock(D.Lock);
                        --Running;
                        News = true;
                    }
                    Changed.notify_one();
                };
                pool.push_back(Hooks.Launch ? Hooks.Launch(std::move(work)) : std::thread(std::move(work)));
            } catch (const std::system_error&) {
                std::lock_guard lock(D.Lock);
                --Running;
                break;
            }
        }
        if (static_cast<int>(pool.size()) < AWanted && Hooks.OnFewerThreads)
            Hooks.OnFewerThreads(static_cast<int>(pool.size()), AWanted);
        return pool;
    }

    // Runs AWork; its failure halts the count and is kept for the calling thread.
    template <typename TWork>
    void WorkOrFail(const TWork& AWork)
    {
        try {
            AWork();
        } catch (...) {
            {
                std::lock_guard lock(D.Lock);
                if (!Failure)
                    Failure = std::current_exception();
                News = true;
            }
            Halt = true;
            Changed.notify_one();
        }
    }

    // Ticks while the threads of APool count, and joins them once they are done.
    void WaitFor(std::vector<std::thread>& APool)
    {
        for (;;) {
            {
                std::unique_lock lock(D.Lock);
                Changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return News; });
                News = false;
                if (Running == 0)
                    break;
            }
            Tick(false);
        }
        for (std::thread& thread : APool)
            thread.join();
    }

    TTourCount Result() const
    {
        TTourCount count;
        for (const int i : D.Order) {
            count.Stopped |= !D.Pieces[i].Done;
            count.Nodes += D.Pieces[i].Nodes;
        }
        if (count.Stopped)
            return count;
        for (const TData::TStart& start : D.Starts)
            for (const TPairCount& pair : D.PairsOf(start)) {
                count.Pairs.push_back(pair);
                count.Total += pair.Tours;
            }
        return count;
    }
};

TTourCount TTourCounter::Run(int AThreads, const std::atomic<bool>* AStop, const TCountHooks& AHooks)
{
    TRun run(*D, AStop, AHooks);
    const int wanted = std::max(1, std::min<int>(AThreads > 0 ? AThreads : DefaultCountThreads(),
                                                 static_cast<int>(run.Pending.size())));
    // Fewer threads than asked: the count goes on with those there are.
    std::vector<std::thread> pool = run.StartPool(wanted);
    if (pool.empty())
        // Not one thread could be started: the calling thread counts.
        run.WorkOrFail([&] { run.Work(AStop ? AStop : &run.Halt, [&] { run.Tick(false); }); });
    else
        run.WaitFor(pool);
    run.Tick(true);
    if (run.Failure)
        std::rethrow_exception(run.Failure);
    return run.Result();
}

std::optional<TCountRequest> StateRequest(std::string_view ARequestLine)
{
    // "request size 7 start A1 end - share 3/8 pieces ... key ..."
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= ARequestLine.size();) {
        const std::size_t space = std::min(ARequestLine.find(' ', at), ARequestLine.size());
        words.push_back(ARequestLine.substr(at, space - at));
        at = space + 1;
    }
    const auto number = [](std::string_view AText, int& AValue) {
        const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
        return error == std::errc() && ptr == AText.data() + AText.size();
    };
    TCountRequest request;
    const std::size_t slash = words.size() > 8 ? words[8].find('/') : std::string_view::npos;
    if (words.size() != 13 || words[0] != "request" || words[1] != "size" || words[3] != "start" || words[5] != "end"
        || words[7] != "share" || words[9] != "pieces" || words[11] != "key" || slash == std::string_view::npos
        || !number(words[2], request.Size)
        || !number(words[8].substr(0, slash), request.Share) || !number(words[8].substr(slash + 1), request.Shares)
        || request.Size < TCompleteSearch::MinSize || request.Size > MaxCountSize)
        return std::nullopt;
    for (const auto& [word, square] : {std::pair{words[4], &request.Start}, std::pair{words[6], &request.End}}) {
        if (word == "-")
            continue;
        for (int s = 0; s < request.Size * request.Size && !*square; ++s)
            if (CellName(s % request.Size, s / request.Size) == word)
                *square = TPoint{s % request.Size, s / request.Size};
        if (!*square)
            return std::nullopt;
    }
    if ((request.End && !request.Start) || request.Share < 1 || request.Share > request.Shares
        || request.Shares > MaxCountShares)
        return std::nullopt;
    return request;
}

int DefaultCountThreads()
{
    return AvailableCpus();
}

namespace {

TTourCount Count(const TCountRequest& ARequest, int AThreads, const std::atomic<bool>* AStop,
                 const TCountProgressFn& AOnProgress)
{
    TTourCounter counter(ARequest);
    TCountHooks hooks;
    hooks.OnProgress = AOnProgress;
    return counter.Run(AThreads, AStop, hooks);
}

}  // namespace

TTourCount CountPairTours(int ASize, TPoint AStart, TPoint AEnd, int AThreads, const std::atomic<bool>* AStop,
                          const TCountProgressFn& AOnProgress)
{
    return Count({ASize, AStart, AEnd}, AThreads, AStop, AOnProgress);
}

TTourCount CountToursFrom(int ASize, TPoint AStart, int AThreads, const std::atomic<bool>* AStop,
                          const TCountProgressFn& AOnProgress)
{
    return Count({ASize, AStart, std::nullopt}, AThreads, AStop, AOnProgress);
}

TTourCount CountAllTours(int ASize, int AThreads, const std::atomic<bool>* AStop, const TCountProgressFn& AOnProgress)
{
    return Count({ASize, std::nullopt, std::nullopt}, AThreads, AStop, AOnProgress);
}
