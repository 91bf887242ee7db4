// The fast search: the readable search of search.cpp, try for try, on bit sets
// and without a call per move. See fast_core.inc for the search itself.
#include "board.h"
#include "processor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

// The vector core and the popcount target need GCC's target pragma; elsewhere
// only the portable core is built.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define QUORVANE_X86 1
#else
#define QUORVANE_X86 0
#endif

namespace {

constexpr std::uint16_t NoKey = 0xFFFF;       // no candidate to try in this direction
constexpr unsigned NoExitsKey = 9U << 9;      // a square without onward exits sorts after 1..8 exits
constexpr int EntryCell = TBoard::MaxSquareCount;  // codes for the cells current on entry
constexpr int EntryPrev = TBoard::MaxSquareCount + 1;

// Up to 8 x 8, for each square of move 1 (the first index): each square's
// squared distance to it, and for each square the eight directions' distance
// << 6 | the square in that direction.
struct TStartTables {
    std::array<std::array<std::uint8_t, 64>, 64> Distance{};
    alignas(16) std::array<std::array<std::array<std::uint16_t, 8>, 64>, 64> KeyBase{};
};

// The squares of one board size, numbered column by column: s = col * N + row,
// so that on 8 x 8 a column of the board is a byte of a bit set.
struct TSquareTables {
    int Size = 0;
    int Count = 0;
    std::array<TPoint, TBoard::MaxSquareCount> Point{};  // column and row
    std::array<int, TBoard::MaxSquareCount> Offset{};  // of TBoard::Squares[X][Y] in its storage
    // The neighbour in knight direction k, or the square itself where k leaves
    // the board: the search's own square is never free, so it is never a candidate.
    std::array<std::array<std::uint8_t, 8>, TBoard::MaxSquareCount> Next{};
    std::array<std::array<std::uint64_t, 4>, TBoard::MaxSquareCount> Mask{};  // knight neighbours as bits
    std::array<std::uint64_t, 64> Mask1{};  // up to 8 x 8: the one word of Mask
    // The columns and rows of the eight neighbours, for the distances to move 1.
    alignas(16) std::array<std::array<std::int16_t, 8>, TBoard::MaxSquareCount> NextX{};
    alignas(16) std::array<std::array<std::int16_t, 8>, TBoard::MaxSquareCount> NextY{};
    // Up to 8 x 8: the neighbours' masks in direction order, one cache line a
    // square, and each neighbour's byte of the bit set and its bit in that byte.
    alignas(64) std::array<std::array<std::uint64_t, 8>, 64> NextMask{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, 64> NextByte{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, 64> NextBit{};
    const TStartTables* Start = nullptr;  // up to 8 x 8
    // Up to 8 x 8: the direction from s to its neighbour t, at t - s + 2 * N + 1.
    std::array<std::uint8_t, 2 * 8 * 2 + 3> Direction{};
};

void Fill(TSquareTables& T, int N)
{
    T.Size = N;
    T.Count = N * N;
    for (int s = 0; s < T.Count; ++s) {
        const int x = s / N;
        const int y = s % N;
        T.Point[s] = {x, y};
        T.Offset[s] = x * MaxBoardSize + y;
        for (std::size_t k = 0; k < KnightMoves.size(); ++k) {
            const int nx = x + KnightMoves[k].X;
            const int ny = y + KnightMoves[k].Y;
            const bool on = nx >= 0 && nx < N && ny >= 0 && ny < N;
            const int t = on ? nx * N + ny : s;
            T.Next[s][k] = static_cast<std::uint8_t>(t);
            T.NextX[s][k] = static_cast<std::int16_t>(t / N);
            T.NextY[s][k] = static_cast<std::int16_t>(t % N);
            if (on)
                T.Mask[s][static_cast<std::size_t>(t >> 6)] |= std::uint64_t{1} << (t & 63);
        }
    }
    if (N <= 8)
        for (std::size_t s = 0; s < static_cast<std::size_t>(T.Count); ++s)
            T.Mask1[s] = T.Mask[s][0];
    if (N <= 8)
        for (std::size_t k = 0; k < KnightMoves.size(); ++k)
            T.Direction[static_cast<std::size_t>(KnightMoves[k].X * N + KnightMoves[k].Y + 2 * N + 1)]
                = static_cast<std::uint8_t>(k);
    if (N <= 8)
        for (std::size_t s = 0; s < static_cast<std::size_t>(T.Count); ++s) {
            T.NextByte[s].fill(0x80);  // pshufb gives 0 for these lanes
            for (std::size_t k = 0; k < 8; ++k) {
                const std::uint8_t t = T.Next[s][k];
                T.NextMask[s][k] = T.Mask[t][0];
                T.NextByte[s][k] = static_cast<std::uint8_t>(t >> 3);
                T.NextBit[s][k] = static_cast<std::uint8_t>(1U << (t & 7));
            }
        }
}

void Fill(TStartTables& S, const TSquareTables& T)
{
    for (int start = 0; start < T.Count; ++start) {
        for (int s = 0; s < T.Count; ++s) {
            const int dx = T.Point[start].X - T.Point[s].X;
            const int dy = T.Point[start].Y - T.Point[s].Y;
            S.Distance[start][s] = static_cast<std::uint8_t>(dx * dx + dy * dy);
        }
        for (int s = 0; s < T.Count; ++s)
            for (std::size_t k = 0; k < 8; ++k)
                S.KeyBase[start][s][k] = static_cast<std::uint16_t>(S.Distance[start][T.Next[s][k]] << 6 | T.Next[s][k]);
    }
}

// Each size's tables are built when a search first needs them.
const TSquareTables& TablesFor(int N)
{
    static std::array<TSquareTables, MaxBoardSize + 1> all;
    static std::array<TStartTables, 9 - MinBoardSize> starts;
    static std::array<std::once_flag, MaxBoardSize + 1> built;
    TSquareTables& tables = all[static_cast<std::size_t>(N)];
    std::call_once(built[static_cast<std::size_t>(N)], [&] {
        Fill(tables, N);
        if (N <= 8) {
            TStartTables& start = starts[static_cast<std::size_t>(N - MinBoardSize)];
            Fill(start, tables);
            tables.Start = &start;
        }
    });
    return tables;
}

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
        return T.Point[ACode];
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

}  // namespace

// The portable core counts bits with the compiler's builtin; on x86-64 it is
// built for the popcnt instruction, so that it never calls a counting routine.
#if QUORVANE_X86
#pragma GCC push_options
#pragma GCC target("popcnt")
#endif
namespace portable_core {
namespace {
#define QUORVANE_VECTOR 0
#include "fast_core.inc"
#undef QUORVANE_VECTOR
}  // namespace
}  // namespace portable_core
#if QUORVANE_X86
#pragma GCC pop_options
#endif

// The vector core: pshufb (SSSE3) counts the exits of eight candidates at once,
// phminposuw (SSE4.1) picks the next one, popcnt counts single sets.
#if QUORVANE_X86
#pragma GCC push_options
#pragma GCC target("popcnt,ssse3,sse4.1")
namespace vector_core {
namespace {
#define QUORVANE_VECTOR 1
#include "fast_core.inc"
#undef QUORVANE_VECTOR
}  // namespace
}  // namespace vector_core
#pragma GCC pop_options
#endif

namespace {

std::atomic<TSearchCore>& CoreInUse()
{
    static std::atomic<TSearchCore> core{DefaultSearchCore()};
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
        end = col * n + row;
    }
    return end;
}

}  // namespace

TSearchCore DefaultSearchCore()
{
    if (!QUORVANE_X86)
        return TSearchCore::Portable;
    if (!ProcessorCountsBits())
        return TSearchCore::Readable;
    return ProcessorHasSsse3() && ProcessorHasSse41() ? TSearchCore::Vector : TSearchCore::Portable;
}

TSearchCore SearchCore()
{
    return CoreInUse().load();
}

TSearchCore SetSearchCore(TSearchCore ACore)
{
    const TSearchCore best = DefaultSearchCore();
    if (static_cast<int>(ACore) > static_cast<int>(best))
        ACore = best;
    CoreInUse().store(ACore);
    return ACore;
}

class TFastSearch {
public:
    template <template <int> class ACore>
    static bool Run(TBoard& B, int X, int Y, int AEnd)
    {
        const TSquareTables& T = TablesFor(B.BoardSize);
        TCellCodes cells{{B.Col, B.Row}, {B.PrevCol, B.PrevRow}};
        const int start = X * B.BoardSize + Y;
        B.FLastCore = ACore<1>::Kind;
        if (B.BoardSize <= 8)
            return ACore<1>::Search(B, *B.FHost, T, start, AEnd, cells);
        if (B.BoardSize <= 11)
            return ACore<2>::Search(B, *B.FHost, T, start, AEnd, cells);
        return ACore<4>::Search(B, *B.FHost, T, start, AEnd, cells);
    }
};

bool TBoard::SolveFast(int X, int Y)
{
    const int end = Delay > 0 ? -1 : FastEndSquare(*this, X, Y);
    const TSearchCore core = end < 0 ? TSearchCore::Readable : CoreInUse().load(std::memory_order_relaxed);
    switch (core) {
#if QUORVANE_X86
    case TSearchCore::Vector: return TFastSearch::Run<vector_core::TCore>(*this, X, Y, end);
#else
    case TSearchCore::Vector:
#endif
    case TSearchCore::Portable: return TFastSearch::Run<portable_core::TCore>(*this, X, Y, end);
    case TSearchCore::Readable: break;
    }
    FLastCore = TSearchCore::Readable;
    return Solve(X, Y);
}
