// The fast search: the readable search of search.cpp, try for try, on bit sets
// and without a call per move. See fast_core.inc for the search itself.
#include "board.h"
#include "processor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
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

// Whether the one-word core takes a board of AColumns x ARows: its squares fit
// one word, a key names a candidate's square in 6 bits above a distance of 7
// bits, and the difference of two square numbers tells a knight direction,
// which needs four rows or more (on three rows one column on and two rows down
// is the same difference as two columns on and one row up).
constexpr bool OneWord(int AColumns, int ARows)
{
    const int widest = (AColumns - 1) * (AColumns - 1) + (ARows - 1) * (ARows - 1);
    return AColumns * ARows <= 64 && ARows >= 4 && widest < 127;
}

constexpr int ShapeCount = (MaxBoardSide - MinBoardSide + 1) * (MaxBoardSide - MinBoardSide + 1);

constexpr int ShapeIndex(int AColumns, int ARows)
{
    return (AColumns - MinBoardSide) * (MaxBoardSide - MinBoardSide + 1) + ARows - MinBoardSide;
}

// The one-word shapes before AColumns x ARows in shape order; with the largest
// shape, how many there are.
constexpr int OneWordIndex(int AColumns, int ARows)
{
    int index = 0;
    for (int c = MinBoardSide; c <= MaxBoardSide; ++c)
        for (int r = MinBoardSide; r <= MaxBoardSide; ++r) {
            if (ShapeIndex(c, r) >= ShapeIndex(AColumns, ARows))
                return index;
            index += OneWord(c, r);
        }
    return index;
}

constexpr int OneWordShapes = OneWordIndex(MaxBoardSide, MaxBoardSide) + OneWord(MaxBoardSide, MaxBoardSide);

// For the one-word shapes, for each square of move 1 (the first index): each
// square's squared distance to it, and for each square the eight directions'
// distance << 6 | the square in that direction.
struct TStartTables {
    std::array<std::array<std::uint8_t, 64>, 64> Distance{};
    alignas(16) std::array<std::array<std::array<std::uint16_t, 8>, 64>, 64> KeyBase{};
};

// The squares of one board shape, numbered column by column: s = col * Rows +
// row, so that on 8 x 8 a column of the board is a byte of a bit set.
struct TSquareTables {
    int Rows = 0;
    int Count = 0;
    std::array<TPoint, TBoard::MaxSquareCount> Point{};  // column and row
    std::array<int, TBoard::MaxSquareCount> Offset{};  // of TBoard::Squares[X][Y] in its storage
    // The neighbour in knight direction k, or the square itself where k leaves
    // the board: the search's own square is never free, so it is never a
    // candidate. Each square's eight in one word, never across two cache lines.
    alignas(8) std::array<std::array<std::uint8_t, 8>, TBoard::MaxSquareCount> Next{};
    std::array<std::array<std::uint64_t, 4>, TBoard::MaxSquareCount> Mask{};  // knight neighbours as bits
    std::array<std::uint64_t, 64> Mask1{};  // one-word shapes: the one word of Mask
    // The columns and rows of the eight neighbours, for the distances to move 1.
    alignas(16) std::array<std::array<std::int16_t, 8>, TBoard::MaxSquareCount> NextX{};
    alignas(16) std::array<std::array<std::int16_t, 8>, TBoard::MaxSquareCount> NextY{};
    // One-word shapes: the neighbours' masks in direction order, one cache line a
    // square, and each neighbour's byte of the bit set and its bit in that byte.
    alignas(64) std::array<std::array<std::uint64_t, 8>, 64> NextMask{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, 64> NextByte{};
    alignas(16) std::array<std::array<std::uint8_t, 16>, 64> NextBit{};
    const TStartTables* Start = nullptr;  // one-word shapes
    // One-word shapes: the direction from s to its neighbour t, at t - s + 2 * Rows + 1.
    std::array<std::uint8_t, 4 * MaxBoardSide + 3> Direction{};
    // Last, so that the fields the search reads keep their places.
    int Columns = 0;
};

void Fill(TSquareTables& T, int AColumns, int ARows)
{
    T.Columns = AColumns;
    T.Rows = ARows;
    T.Count = AColumns * ARows;
    for (int s = 0; s < T.Count; ++s) {
        const int x = s / ARows;
        const int y = s % ARows;
        T.Point[s] = {x, y};
        T.Offset[s] = x * MaxBoardSide + y;
        for (std::size_t k = 0; k < KnightMoves.size(); ++k) {
            const int nx = x + KnightMoves[k].X;
            const int ny = y + KnightMoves[k].Y;
            const bool on = nx >= 0 && nx < AColumns && ny >= 0 && ny < ARows;
            const int t = on ? nx * ARows + ny : s;
            T.Next[s][k] = static_cast<std::uint8_t>(t);
            T.NextX[s][k] = static_cast<std::int16_t>(t / ARows);
            T.NextY[s][k] = static_cast<std::int16_t>(t % ARows);
            if (on)
                T.Mask[s][static_cast<std::size_t>(t >> 6)] |= std::uint64_t{1} << (t & 63);
        }
    }
    if (!OneWord(AColumns, ARows))
        return;
    for (std::size_t s = 0; s < static_cast<std::size_t>(T.Count); ++s)
        T.Mask1[s] = T.Mask[s][0];
    for (std::size_t k = 0; k < KnightMoves.size(); ++k)
        T.Direction[static_cast<std::size_t>(KnightMoves[k].X * ARows + KnightMoves[k].Y + 2 * ARows + 1)]
            = static_cast<std::uint8_t>(k);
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

// Each shape's tables are built when a search first needs them. The square
// boards from 5 x 5 up keep them in static storage, as it was before there were
// other shapes: where the tables of 8 x 8 lie against each other, measurably,
// sets its speed. The other shapes' tables are allocated once, at their first
// search, so that the program's address space does not hold all of them from
// its start (a process under a tight memory limit must still load).
const TSquareTables& TablesFor(int AColumns, int ARows)
{
    static std::array<TSquareTables, MaxBoardSize + 1> squares;
    static std::array<TStartTables, 9 - MinBoardSize> squareStarts;
    static std::array<std::once_flag, MaxBoardSize + 1> squaresBuilt;
    static std::array<std::unique_ptr<TSquareTables>, ShapeCount> all;
    static std::array<std::unique_ptr<TStartTables>, OneWordShapes> starts;
    static std::array<std::once_flag, ShapeCount> built;
    const bool square = AColumns == ARows && AColumns >= MinBoardSize;
    const auto shape = static_cast<std::size_t>(square ? AColumns : ShapeIndex(AColumns, ARows));
    std::call_once(square ? squaresBuilt[shape] : built[shape], [&] {
        if (!square)
            all[shape] = std::make_unique<TSquareTables>();
        TSquareTables& tables = square ? squares[shape] : *all[shape];
        Fill(tables, AColumns, ARows);
        if (OneWord(AColumns, ARows)) {
            TStartTables* start = nullptr;
            if (square) {
                start = &squareStarts[static_cast<std::size_t>(AColumns - MinBoardSize)];
            } else {
                auto& owned = starts[static_cast<std::size_t>(OneWordIndex(AColumns, ARows))];
                owned = std::make_unique<TStartTables>();
                start = owned.get();
            }
            Fill(*start, tables);
            tables.Start = start;
        }
    });
    return square ? squares[shape] : *all[shape];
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
// of an attempt (the last move pinned to an on-board square, every other pin
// already placed or not in force) and (X, Y) is the last move; otherwise -1.
int FastEndSquare(const TBoard& B, int X, int Y)
{
    const int columns = B.Columns;
    const int rows = B.Rows;
    if (B.MoveCount < 1 || B.MoveCount > B.SquareCount || B.Moves[static_cast<std::size_t>(B.MoveCount)] != TPoint{X, Y}
        || X < 0 || X >= columns || Y < 0 || Y >= rows)
        return -1;
    int end = -1;
    for (int i = 1; i <= B.ConstraintCount; ++i) {
        const TConstraintRec& pin = B.Constraints[static_cast<std::size_t>(i)];
        if (pin.Move <= B.MoveCount)
            continue;
        const int col = pin.Col - 1;
        const int row = pin.Row - 1;
        if (end >= 0 || pin.Move != B.SquareCount || col < 0 || col >= columns || row < 0 || row >= rows)
            return -1;
        end = col * rows + row;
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
        const TSquareTables& T = TablesFor(B.Columns, B.Rows);
        TCellCodes cells{{B.Col, B.Row}, {B.PrevCol, B.PrevRow}};
        const int start = X * B.Rows + Y;
        B.FLastCore = ACore<1>::Kind;
        // A board that fits one word but not the one-word keys takes two words.
        if (OneWord(B.Columns, B.Rows))
            return ACore<1>::Search(B, *B.FHost, T, start, AEnd, cells);
        if (B.SquareCount <= 128)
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
