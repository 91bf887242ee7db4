#include "complete_search.h"

#include "processor.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

namespace {

template <int W> using TSet = std::array<std::uint64_t, W>;

constexpr std::uint64_t Bit(int ASquare)
{
    return std::uint64_t{1} << (ASquare & 63);
}

// Bit i of the result is bit i + AShift of ASet (0 < AShift < 64): a square
// learns whether the square AShift numbers higher is in the set.
template <int W> TSet<W> FromHigher(const std::uint64_t* ASet, int AShift)
{
    TSet<W> result;
    for (int w = 0; w < W; ++w)
        result[w] = (ASet[w] >> AShift) | (w + 1 < W ? ASet[w + 1] << (64 - AShift) : 0);
    return result;
}

// Bit i of the result is bit i - AShift of ASet (0 < AShift < 64).
template <int W> TSet<W> FromLower(const std::uint64_t* ASet, int AShift)
{
    TSet<W> result;
    for (int w = 0; w < W; ++w)
        result[w] = (ASet[w] << AShift) | (w > 0 ? ASet[w - 1] >> (64 - AShift) : 0);
    return result;
}

template <int W> bool Empty(const TSet<W>& ASet)
{
    std::uint64_t any = 0;
    for (int w = 0; w < W; ++w)
        any |= ASet[w];
    return any == 0;
}

// More than one square in the set.
template <int W> bool SeveralIn(const TSet<W>& ASet)
{
    bool seen = false;
    for (int w = 0; w < W; ++w)
        if (ASet[w]) {
            if (seen || (ASet[w] & (ASet[w] - 1)))
                return true;
            seen = true;
        }
    return false;
}

// The set without its lowest square.
template <int W> TSet<W> WithoutFirst(TSet<W> ASet)
{
    for (int w = 0; w < W; ++w)
        if (ASet[w]) {
            ASet[w] &= ASet[w] - 1;
            break;
        }
    return ASet;
}

template <int W> int CountIn(const TSet<W>& ASet)
{
    int count = 0;
    for (int w = 0; w < W; ++w)
        count += std::popcount(ASet[w]);
    return count;
}

}  // namespace

TCompleteSearch::TCompleteSearch(int ASize)
    : TCompleteSearch(ASize, ASize)
{
    if (ASize < MinSize || ASize > MaxSize)
        throw std::invalid_argument("the complete search takes boards of " + std::to_string(MinSize) + " to "
                                    + std::to_string(MaxSize) + " squares a side, not " + std::to_string(ASize));
}

TCompleteSearch::TCompleteSearch(int AColumns, int ARows)
    : FColumns(AColumns), FRows(ARows), SquareCount(AColumns * ARows),
      Words(AColumns * ARows <= 64 ? 1 : AColumns * ARows <= 128 ? 2 : 4), FastCount(ProcessorCountsBits()),
      MemoBits(AColumns * ARows <= 36 ? 14 : 17), MemoSize(std::size_t{1} << MemoBits)
{
    if (AColumns < MinSide || AColumns > MaxSide || ARows < MinSide || ARows > MaxSide)
        throw std::invalid_argument("the complete search takes boards of " + std::to_string(MinSide) + " to "
                                    + std::to_string(MaxSide) + " squares a side, not " + std::to_string(AColumns)
                                    + " x " + std::to_string(ARows));
    // An offset leads to a lower square number exactly when it goes up a row
    // (three columns or more).
    std::array<TPoint, 8> steps;
    int count = 0;
    for (const TPoint step : KnightMoves)
        if (step.Y < 0)
            steps[count++] = step;
    for (const TPoint step : KnightMoves)
        if (step.Y > 0)
            steps[count++] = step;
    for (int k = 0; k < 8; ++k)
        Offset[k] = steps[k].Y * FColumns + steps[k].X;

    for (int row = 0; row < FRows; ++row)
        for (int col = 0; col < FColumns; ++col) {
            const int square = Index({col, row});
            for (const TPoint step : KnightMoves) {
                const TPoint next{col + step.X, row + step.Y};
                if (!OnBoard(next))
                    continue;
                const int neighbour = Index(next);
                Neighbours[square][NeighbourCount[square]++] = static_cast<std::uint8_t>(neighbour);
                NeighbourSet[square][neighbour >> 6] |= Bit(neighbour);
            }
            for (int k = 0; k < 8; ++k)
                if (OnBoard({col + steps[k].X, row + steps[k].Y}))
                    Inside[k][square >> 6] |= Bit(square);
        }
}

std::span<const TPoint> TCompleteSearch::Tour() const
{
    if (!HasTour)
        return {};
    return {TourSquares.data(), static_cast<std::size_t>(SquareCount)};
}

// Whether the free squares still form one piece now that the knight stands on
// ASquare. They did before it entered; every piece left must hold a free
// neighbour of ASquare, so it is enough that those all lie in one piece. The
// flood grows one knight's move at a time and stops once it has them all.
template <int W> bool TCompleteSearch::Connected(int ASquare) const
{
    TSet<W> targets;
    for (int w = 0; w < W; ++w)
        targets[w] = NeighbourSet[ASquare][w] & Free[w];
    if (!SeveralIn<W>(targets))
        return true;
    TSet<W> reached{};
    for (int w = 0; w < W; ++w)
        if (targets[w]) {
            reached[w] = targets[w] & (~targets[w] + 1);
            break;
        }
    for (;;) {
        TSet<W> grown = reached;
        for (int k = 0; k < 8; ++k) {
            const TSet<W> step = k < 4 ? FromLower<W>(reached.data(), -Offset[k])
                                       : FromHigher<W>(reached.data(), Offset[k]);
            for (int w = 0; w < W; ++w)
                grown[w] |= step[w] & Inside[k][w];
        }
        bool all = true;
        bool same = true;
        for (int w = 0; w < W; ++w) {
            grown[w] &= Free[w];
            all &= (targets[w] & ~grown[w]) == 0;
            same &= grown[w] == reached[w];
        }
        if (all)
            return true;
        if (same)
            return false;
        reached = grown;
    }
}

// After the knight has entered ASquare, with some square still free: false when
// the rules in force show that no tour can be completed, otherwise true with the
// squares that it may enter next in AFrame, in the order they are tried. AEnd is
// the end square, or -1 when any end will do.
template <int W>
bool TCompleteSearch::Prepare(int ASquare, int AEnd, TOrder AOrder, TFrame& AFrame) const
{
    TSet<W> allowed;
    for (int w = 0; w < W; ++w)
        allowed[w] = NeighbourSet[ASquare][w] & Free[w];
    // The end square is entered last.
    if (AEnd >= 0 && FreeCount > 1)
        allowed[AEnd >> 6] &= ~Bit(AEnd);

    if (Rules & PruneDegree) {
        // Free squares with at least one and at least two free neighbours.
        TSet<W> one{};
        TSet<W> two{};
        for (int k = 0; k < 8; ++k) {
            const TSet<W> step = k < 4 ? FromLower<W>(Free.data(), -Offset[k]) : FromHigher<W>(Free.data(), Offset[k]);
            for (int w = 0; w < W; ++w) {
                const std::uint64_t towardFree = step[w] & Inside[k][w];
                two[w] |= one[w] & towardFree;
                one[w] |= towardFree;
            }
        }
        // A free square without a free neighbour can only be the last one.
        TSet<W> isolated;
        TSet<W> low;
        TSet<W> away;
        for (int w = 0; w < W; ++w) {
            isolated[w] = Free[w] & ~one[w];
            low[w] = Free[w] & ~two[w];
        }
        if (FreeCount >= 2 && !Empty<W>(isolated))
            return false;
        // A square with one free neighbour is next or the end. With a fixed end,
        // the others must all be next to the knight, and one at most; with any
        // end, one may be the end and one next.
        if (AEnd >= 0)
            low[AEnd >> 6] &= ~Bit(AEnd);
        for (int w = 0; w < W; ++w)
            away[w] = low[w] & ~NeighbourSet[ASquare][w];
        if (AEnd >= 0) {
            if (!Empty<W>(away) || SeveralIn<W>(low))
                return false;
            if (!Empty<W>(low))
                allowed = low;
        } else {
            if (SeveralIn<W>(away) || SeveralIn<W>(WithoutFirst<W>(low)))
                return false;
            if (SeveralIn<W>(low))
                for (int w = 0; w < W; ++w)
                    allowed[w] &= low[w];
        }
    }
    if ((Rules & PruneConnected) && FreeCount >= 2 && !Connected<W>(ASquare))
        return false;

    int count = 0;
    if (AOrder == TOrder::Count || AOrder == TOrder::Plain) {
        for (int w = 0; w < W; ++w)
            for (std::uint64_t word = allowed[w]; word; word &= word - 1)
                AFrame.Squares[count++] = static_cast<std::uint8_t>(w * 64 + std::countr_zero(word));
    } else {
        // Warnsdorff's order: fewest onward moves first, ties as AOrder says and
        // then in table order.
        std::array<int, 8> keys;
        const int endCol = AEnd >= 0 ? AEnd % FColumns : 0;
        const int endRow = AEnd >= 0 ? AEnd / FColumns : 0;
        const int neighbourCount = NeighbourCount[ASquare];
        for (int i = 0; i < neighbourCount; ++i) {
            const int square = Neighbours[ASquare][i];
            if (!(allowed[square >> 6] & Bit(square)))
                continue;
            TSet<W> onward;
            for (int w = 0; w < W; ++w)
                onward[w] = NeighbourSet[square][w] & Free[w];
            // Squared distances to the end are below 1024 on every size.
            int key = CountIn<W>(onward) * 1024;
            const int dx = square % FColumns - endCol;
            const int dy = square / FColumns - endRow;
            if (AOrder == TOrder::AwayFromEnd)
                key += 1023 - (dx * dx + dy * dy);
            else if (AOrder == TOrder::TowardEnd)
                key += dx * dx + dy * dy;
            int j = count++;
            for (; j > 0 && keys[j - 1] > key; --j) {
                keys[j] = keys[j - 1];
                AFrame.Squares[j] = AFrame.Squares[j - 1];
            }
            keys[j] = key;
            AFrame.Squares[j] = static_cast<std::uint8_t>(square);
        }
    }
    AFrame.Count = static_cast<std::uint8_t>(count);
    AFrame.Next = 0;
    AFrame.Remember = false;
    return true;
}

std::size_t TCompleteSearch::MemoSlot(int ASquare) const
{
    const std::uint64_t key = (Free[0] ^ (std::uint64_t(ASquare) << 58)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(key >> (64 - MemoBits));
}

// With the knight just come to ASquare: when the position is remembered, adds
// its figures and returns true; otherwise notes the figures so far, for Keep.
bool TCompleteSearch::Recall(int ASquare)
{
    const TMemoEntry& entry = Memo[MemoSlot(ASquare)];
    int i = 0;
    if (entry.Generation == MemoGeneration && entry.Free == Free[0] && entry.Square == ASquare) {
        for (std::uint64_t word = Free[0]; word; word &= word - 1, ++i) {
            EndCounts[std::countr_zero(word)] += entry.Tours[i];
            TotalCount += entry.Tours[i];
        }
        return true;
    }
    for (std::uint64_t word = Free[0]; word; word &= word - 1, ++i)
        MemoBefore[i] = EndCounts[std::countr_zero(word)];
    return false;
}

// Every continuation from ASquare counted: remembers what they added.
void TCompleteSearch::Keep(int ASquare)
{
    TMemoEntry& entry = Memo[MemoSlot(ASquare)];
    TMemoEntry kept;
    kept.Free = Free[0];
    kept.Generation = MemoGeneration;
    kept.Square = static_cast<std::uint8_t>(ASquare);
    int i = 0;
    for (std::uint64_t word = Free[0]; word; word &= word - 1, ++i) {
        const std::int64_t tours = EndCounts[std::countr_zero(word)] - MemoBefore[i];
        if (tours > UINT32_MAX)
            return;
        kept.Tours[i] = static_cast<std::uint32_t>(tours);
    }
    entry = kept;
}

// One run of the search. Path[0 .. APrefixLength - 1] holds the fixed first
// moves, a knight's path of distinct squares. A count (AOrder Count) counts every
// completed tour and goes on; a search ends at the first. ALimit 0 is no limit.
template <int W> TVerdict TCompleteSearch::Run(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit)
{
    const bool counting = AOrder == TOrder::Count;
    const auto enter = [this](int ASquare) {
        Free[ASquare >> 6] &= ~Bit(ASquare);
        --FreeCount;
    };
    const auto leave = [this](int ASquare) {
        Free[ASquare >> 6] |= Bit(ASquare);
        ++FreeCount;
    };
    Free = {};
    for (int square = 0; square < SquareCount; ++square)
        Free[square >> 6] |= Bit(square);
    FreeCount = SquareCount;
    RunNodes = 0;
    const int memo = counting && W == 1 && MemoSquares <= MaxMemoSquares ? MemoSquares : 0;
    if (memo > 0) {
        if (!Memo) {
            Memo.reset(static_cast<TMemoEntry*>(std::calloc(MemoSize, sizeof(TMemoEntry))));
            if (!Memo)
                throw std::bad_alloc();
        }
        // A new generation forgets every position of the counts before.
        if (++MemoGeneration == 0) {
            std::fill(Memo.get(), Memo.get() + MemoSize, TMemoEntry{});
            MemoGeneration = 1;
        }
    }

    // Step 1. Play the fixed moves, each of which must leave a tour possible.
    for (int depth = 0; depth < APrefixLength; ++depth) {
        const int square = Path[depth];
        enter(square);
        if (FreeCount == 0)
            break;
        if (square == AEnd || !Prepare<W>(square, AEnd, AOrder, Frames[depth]))
            return TVerdict::NoTour;
    }
    int depth = APrefixLength - 1;
    if (FreeCount == 0) {
        Frames[depth] = {};
        if (AEnd >= 0 && Path[depth] != AEnd)
            return TVerdict::NoTour;
    }

    for (;;) {
        if (FreeCount == 0) {
            // Step 2. A full board ends a search; a count notes the tour and goes on.
            const int square = Path[depth];
            if (!counting) {
                for (int i = 0; i < SquareCount; ++i)
                    TourSquares[i] = {Path[i] % FColumns, Path[i] / FColumns};
                HasTour = true;
                return TVerdict::Found;
            }
            ++EndCounts[square];
            ++TotalCount;
            if (depth < APrefixLength)
                break;
            leave(square);
            --depth;
            continue;
        }
        TFrame& frame = Frames[depth];
        // Step 3. Every candidate of this square tried: remember what they
        // counted, if asked, and step back.
        if (frame.Next == frame.Count) {
            if (depth < APrefixLength)
                break;
            if (W == 1 && frame.Remember)
                Keep(Path[depth]);
            leave(Path[depth]);
            --depth;
            continue;
        }
        // Step 4. The node limit and the stop request.
        if (ALimit > 0 && RunNodes >= ALimit)
            return TVerdict::Undecided;
        if ((RunNodes & 4095) == 0 && Stop && Stop->load(std::memory_order_relaxed))
            return TVerdict::Stopped;
        // Step 5. Enter the next candidate; unless it fills the board, prune or
        // list the candidates of the new square.
        const int square = frame.Squares[frame.Next++];
        ++RunNodes;
        enter(square);
        Path[++depth] = static_cast<std::uint8_t>(square);
        if (FreeCount > 0 && !Prepare<W>(square, AEnd, AOrder, Frames[depth])) {
            leave(square);
            --depth;
        } else if (memo > 0 && FreeCount == memo) {
            // Step 6. A position counted before is not counted again.
            TFrame& entered = Frames[depth];
            entered.Remember = !Recall(square);
            if (!entered.Remember)
                entered.Next = entered.Count;
        }
    }
    if (counting && TotalCount > 0)
        return TVerdict::Found;
    return TVerdict::NoTour;
}

// The same run compiled for a processor that counts bits in one instruction.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
template <int W>
[[gnu::target("popcnt"), gnu::flatten]] TVerdict TCompleteSearch::RunFast(int APrefixLength, int AEnd, TOrder AOrder,
                                                                          std::int64_t ALimit)
{
    return Run<W>(APrefixLength, AEnd, AOrder, ALimit);
}
#else
template <int W>
TVerdict TCompleteSearch::RunFast(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit)
{
    return Run<W>(APrefixLength, AEnd, AOrder, ALimit);
}
#endif

TVerdict TCompleteSearch::Dispatch(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit)
{
    TVerdict verdict;
    const int length = APrefixLength;
    switch (Words) {
    case 1: verdict = FastCount ? RunFast<1>(length, AEnd, AOrder, ALimit) : Run<1>(length, AEnd, AOrder, ALimit); break;
    case 2: verdict = FastCount ? RunFast<2>(length, AEnd, AOrder, ALimit) : Run<2>(length, AEnd, AOrder, ALimit); break;
    default: verdict = FastCount ? RunFast<4>(length, AEnd, AOrder, ALimit) : Run<4>(length, AEnd, AOrder, ALimit);
    }
    NodeCount += RunNodes;
    return verdict;
}

TVerdict TCompleteSearch::Search(TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit,
                                 const std::atomic<bool>* AStop)
{
    NodeCount = 0;
    HasTour = false;
    if (!OnBoard(AStart) || !OnBoard(AEnd) || !ColoursAllowTour(FColumns, FRows, AStart, AEnd))
        return TVerdict::NoTour;
    Stop = AStop;
    Path[0] = static_cast<std::uint8_t>(Index(AStart));
    const int end = Index(AEnd);
    if (!Ordered)
        return Dispatch(1, end, TOrder::Plain, ANodeLimit);

    constexpr std::array<TOrder, SearchOrders> orders{TOrder::Table, TOrder::AwayFromEnd, TOrder::TowardEnd};
    for (std::int64_t allowance = 1024;; allowance *= 2)
        for (const TOrder order : orders) {
            std::int64_t limit = allowance;
            if (ANodeLimit > 0) {
                if (NodeCount >= ANodeLimit)
                    return TVerdict::Undecided;
                limit = std::min(limit, ANodeLimit - NodeCount);
            }
            const TVerdict verdict = Dispatch(1, end, order, limit);
            if (verdict != TVerdict::Undecided)
                return verdict;
        }
}

TVerdict TCompleteSearch::CountTours(std::span<const TPoint> APrefix, std::optional<TPoint> AEnd,
                                     std::int64_t ANodeLimit, const std::atomic<bool>* AStop)
{
    NodeCount = 0;
    TotalCount = 0;
    EndCounts.fill(0);
    HasTour = false;
    if (APrefix.empty() || APrefix.size() > static_cast<std::size_t>(SquareCount) || (AEnd && !OnBoard(*AEnd)))
        return TVerdict::NoTour;
    std::array<bool, MaxSquares> used{};
    for (std::size_t i = 0; i < APrefix.size(); ++i) {
        const TPoint square = APrefix[i];
        if (!OnBoard(square) || used[Index(square)])
            return TVerdict::NoTour;
        if (i > 0) {
            const int dx = square.X - APrefix[i - 1].X;
            const int dy = square.Y - APrefix[i - 1].Y;
            if (dx * dx + dy * dy != 5)
                return TVerdict::NoTour;
        }
        used[Index(square)] = true;
        Path[i] = static_cast<std::uint8_t>(Index(square));
    }
    if (AEnd && !ColoursAllowTour(FColumns, FRows, APrefix.front(), *AEnd))
        return TVerdict::NoTour;
    Stop = AStop;
    return Dispatch(static_cast<int>(APrefix.size()), AEnd ? Index(*AEnd) : -1, TOrder::Count, ANodeLimit);
}

namespace {

TCompleteResult SearchWith(TCompleteSearch& ASearch, TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit,
                           const std::atomic<bool>* AStop)
{
    TCompleteResult result;
    result.Verdict = ASearch.Search(AStart, AEnd, ANodeLimit, AStop);
    result.Nodes = ASearch.Nodes();
    const auto tour = ASearch.Tour();
    result.Tour.assign(tour.begin(), tour.end());
    return result;
}

}  // namespace

TCompleteResult CompleteSearch(int ASize, TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit,
                               const std::atomic<bool>* AStop)
{
    TCompleteSearch search(ASize);
    return SearchWith(search, AStart, AEnd, ANodeLimit, AStop);
}

TCompleteResult CompleteSearch(int AColumns, int ARows, TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit,
                               const std::atomic<bool>* AStop)
{
    TCompleteSearch search(AColumns, ARows);
    return SearchWith(search, AStart, AEnd, ANodeLimit, AStop);
}
