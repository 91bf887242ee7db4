// The fast search: the readable search of search.cpp, try for try, on bit sets
// and without a call per move. See fast_core.inc for the search itself.
#include "board.h"
#include "processor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

// The second core needs GCC's target pragma; elsewhere the portable one runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define QUORVANE_X86 1
#else
#define QUORVANE_X86 0
#endif

namespace {

constexpr std::uint16_t NoKey = 0xFFFF;       // no candidate left in this direction
constexpr unsigned NoExitsKey = 9U << 9;      // a square without onward exits sorts after 1..8 exits
constexpr int EntryCell = TBoard::MaxSquareCount;  // codes for the cells current on entry
constexpr int EntryPrev = TBoard::MaxSquareCount + 1;

// The squares of one board size, numbered s = row * N + col.
struct TSquareTables {
    int Size = 0;
    int Count = 0;
    std::array<int, TBoard::MaxSquareCount> X{};
    std::array<int, TBoard::MaxSquareCount> Y{};
    std::array<int, TBoard::MaxSquareCount> Offset{};  // of TBoard::Squares[X][Y] in its storage
    // The neighbour in knight direction k, or the square itself where k leaves
    // the board: the search's own square is never free, so it is never a candidate.
    std::array<std::array<std::uint8_t, 8>, TBoard::MaxSquareCount> Next{};
    std::array<std::array<std::uint64_t, 4>, TBoard::MaxSquareCount> Mask{};  // knight neighbours as bits
    // Up to 8 x 8: the neighbours' masks in direction order, one cache line a square.
    std::array<std::array<std::uint64_t, 8>, 64> NextMask{};
};

void Fill(TSquareTables& T, int N)
{
    T.Size = N;
    T.Count = N * N;
    for (int s = 0; s < T.Count; ++s) {
        const int x = s % N;
        const int y = s / N;
        T.X[s] = x;
        T.Y[s] = y;
        T.Offset[s] = x * MaxBoardSize + y;
        for (std::size_t k = 0; k < KnightMoves.size(); ++k) {
            const int nx = x + KnightMoves[k].X;
            const int ny = y + KnightMoves[k].Y;
            const bool on = nx >= 0 && nx < N && ny >= 0 && ny < N;
            const int t = on ? ny * N + nx : s;
            T.Next[s][k] = static_cast<std::uint8_t>(t);
            if (on)
                T.Mask[s][static_cast<std::size_t>(t >> 6)] |= std::uint64_t{1} << (t & 63);
        }
    }
    if (N <= 8)
        for (int s = 0; s < T.Count; ++s)
            for (std::size_t k = 0; k < 8; ++k)
                T.NextMask[static_cast<std::size_t>(s)][k] = T.Mask[T.Next[static_cast<std::size_t>(s)][k]][0];
}

const TSquareTables& TablesFor(int N)
{
    static std::array<TSquareTables, MaxBoardSize + 1> all;
    static const bool built = [] {
        for (int n = MinBoardSize; n <= MaxBoardSize; ++n)
            Fill(all[static_cast<std::size_t>(n)], n);
        return true;
    }();
    static_cast<void>(built);
    return all[static_cast<std::size_t>(N)];
}

// The candidates of a square with two or more legal moves that are still to be
// tried: the smallest key is the next one.
struct TFrame {
    alignas(16) std::uint16_t Key[8];  // exits << 12 | distance << 3 | direction, or rank << 3 | direction
    int Depth;                         // the move number of the frame's square
    int Left;                          // keys other than NoKey
    bool Exact;                        // keys are ranks of the exchange sort
};

// The current cell and the one before, as squares or as the cells of entry.
struct TCellCodes {
    TPoint Cell;
    TPoint Prev;
    TPoint Decode(const TSquareTables& T, int ACode) const
    {
        if (ACode == EntryCell)
            return Cell;
        if (ACode == EntryPrev)
            return Prev;
        return {T.X[ACode], T.Y[ACode]};
    }
    void Store(TBoard& B, const TSquareTables& T, int ACell, int APrev) const
    {
        const TPoint cell = Decode(T, ACell);
        const TPoint prev = Decode(T, APrev);
        B.Col = cell.X;
        B.Row = cell.Y;
        B.PrevCol = prev.X;
        B.PrevRow = prev.Y;
    }
};

// The SSE4.1 core writes the knight offsets out as vectors, in this order.
static_assert(KnightMoves[0] == TPoint{-2, -1} && KnightMoves[1] == TPoint{-2, 1} && KnightMoves[2] == TPoint{-1, -2}
              && KnightMoves[3] == TPoint{-1, 2} && KnightMoves[4] == TPoint{1, 2} && KnightMoves[5] == TPoint{1, -2}
              && KnightMoves[6] == TPoint{2, 1} && KnightMoves[7] == TPoint{2, -1});

namespace portable {
#define QUORVANE_SSE41 0
#include "fast_core.inc"
#undef QUORVANE_SSE41
}  // namespace portable

#if QUORVANE_X86
#pragma GCC push_options
#pragma GCC target("popcnt,sse4.1")
namespace x86popcnt {
#define QUORVANE_SSE41 1
#include "fast_core.inc"
#undef QUORVANE_SSE41
}  // namespace x86popcnt
#pragma GCC pop_options
#endif

bool ProcessorHasPopcnt()
{
    return QUORVANE_X86 && ProcessorCountsBits() && ProcessorHasSse41();
}

std::atomic<TSearchCore>& CoreInUse()
{
    static std::atomic<TSearchCore> core{ProcessorHasPopcnt() ? TSearchCore::X86Popcnt : TSearchCore::Portable};
    return core;
}

// The end square of the one pin still to come, when the constraints are those
// of an attempt (move N * N pinned to an on-board square, every other pin
// already placed or not in force) and (X, Y) is the last move; otherwise -1.
int FastEndSquare(const TBoard& B, int X, int Y)
{
    const int n = B.BoardSize;
    if (B.MoveCount < 1 || B.MoveCount > B.SquareCount || B.Moves[static_cast<std::size_t>(B.MoveCount)] != TPoint{X, Y}
        || X < 0 || X >= n || Y < 0 || Y >= n)
        return -1;
    int end = -1;
    for (int i = 1; i <= B.ConstraintCount; ++i) {
        const TConstraintRec& pin = B.Constraints[static_cast<std::size_t>(i)];
        if (pin.Move <= B.MoveCount)
            continue;
        const int col = pin.Col - 1;
        const int row = pin.Row - 1;
        if (end >= 0 || pin.Move != B.SquareCount || col < 0 || col >= n || row < 0 || row >= n)
            return -1;
        end = row * n + col;
    }
    return end;
}

}  // namespace

TSearchCore SearchCore()
{
    return CoreInUse().load();
}

TSearchCore SetSearchCore(TSearchCore ACore)
{
    if (ACore == TSearchCore::X86Popcnt && !ProcessorHasPopcnt())
        ACore = TSearchCore::Portable;
    CoreInUse().store(ACore);
    return ACore;
}

class TFastSearch {
public:
    static bool Run(TBoard& B, int X, int Y, int AEnd)
    {
        const TSquareTables& T = TablesFor(B.BoardSize);
        TCellCodes cells{{B.Col, B.Row}, {B.PrevCol, B.PrevRow}};
        const int start = Y * B.BoardSize + X;
#if QUORVANE_X86
        if (CoreInUse().load(std::memory_order_relaxed) == TSearchCore::X86Popcnt) {
            if (B.BoardSize <= 8)
                return x86popcnt::Search<1>(B, *B.FHost, T, start, AEnd, cells);
            if (B.BoardSize <= 11)
                return x86popcnt::Search<2>(B, *B.FHost, T, start, AEnd, cells);
            return x86popcnt::Search<4>(B, *B.FHost, T, start, AEnd, cells);
        }
#endif
        if (B.BoardSize <= 8)
            return portable::Search<1>(B, *B.FHost, T, start, AEnd, cells);
        if (B.BoardSize <= 11)
            return portable::Search<2>(B, *B.FHost, T, start, AEnd, cells);
        return portable::Search<4>(B, *B.FHost, T, start, AEnd, cells);
    }
};

bool TBoard::SolveFast(int X, int Y)
{
    if (Delay > 0)
        return Solve(X, Y);
    const int end = FastEndSquare(*this, X, Y);
    if (end < 0)
        return Solve(X, Y);
    return TFastSearch::Run(*this, X, Y, end);
}
