#pragma once

#include "knight.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The outcome of a complete search or count.
enum class TVerdict {
    Found,      // a tour exists; a search has it, a count has counted every one
    NoTour,     // every continuation was tried: no tour exists
    Undecided,  // the node limit was reached first
    Stopped,    // the stop request was seen first
};

// Pruning rules of the complete search. Each is sound: it cuts off only positions
// from which no tour can be completed, so counts are the same with any set.
enum TPruneRule : unsigned {
    PruneNone = 0,
    // A free square other than the end needs two free neighbours, counting the
    // knight's square; one left with a single free neighbour must be next.
    PruneDegree = 1,
    // The free squares must stay connected.
    PruneConnected = 2,
    PruneAll = PruneDegree | PruneConnected,
};

// Exhaustive depth-first search for open knight's tours on a board of C columns
// x R rows, 3 <= C, R <= 16: find one tour between two fixed squares, or count
// every tour that begins with a given path. Squares are (col, row), 0-based,
// row 0 at the top. The state has a fixed size: nothing is allocated while a
// search runs.
class TCompleteSearch {
public:
    // The square boards' sizes; rectangles take MinSide to MaxSide a side.
    static constexpr int MinSize = MinBoardSize;
    static constexpr int MaxSize = MaxBoardSize;
    static constexpr int MinSide = MinBoardSide;
    static constexpr int MaxSide = MaxBoardSide;
    static constexpr int MaxSquares = MaxSide * MaxSide;

    // Builds the neighbour tables of an ASize x ASize board; any other size
    // than MinSize to MaxSize throws std::invalid_argument.
    explicit TCompleteSearch(int ASize);
    // The same for AColumns x ARows; a side outside MinSide to MaxSide throws
    // std::invalid_argument.
    TCompleteSearch(int AColumns, int ARows);

    // N on an N x N board, 0 on any other shape.
    int Size() const { return FColumns == FRows ? FColumns : 0; }
    int Columns() const { return FColumns; }
    int Rows() const { return FRows; }

    // The rules in force (default PruneAll) and whether a search tries its
    // candidates in Warnsdorff's order (fewest onward moves first), which finds
    // tours sooner. A count ignores the order.
    unsigned Rules = PruneAll;
    bool Ordered = true;
    // A count on a board of up to 64 squares remembers, for each position with
    // MemoSquares free squares, how many tours complete it to each of them, and
    // adds those figures when the same square with the same free squares comes
    // back instead of counting them again (0, or more than MaxMemoSquares: it
    // never does). Its table, 10 MB on 7 x 7 and 1 MB on smaller boards, is made
    // by the first such count.
    static constexpr int MaxMemoSquares = 14;
    int MemoSquares = 0;

    // Searches a tour from AStart (move 1) to AEnd (the last move). ANodeLimit 0 means
    // none, otherwise the search is Undecided once it has entered that many
    // squares; AStop, when given, is polled every 4096 nodes and is Stopped when
    // set. A pair that breaks the colour rule, a square given twice or one off
    // the board is NoTour at once, without a node.
    //
    // Ordered, the search runs in rounds: each of a few ways of breaking ties
    // between equally good candidates gets a node allowance that doubles every
    // round, and a search that runs out of its allowance starts again with the
    // next. Every run is exhaustive within its allowance, so the first run that
    // ends by itself decides the pair: Found, or NoTour when it tried every
    // continuation. One unlucky early choice thus costs a bounded detour instead
    // of an endless one.
    TVerdict Search(TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit = 0,
                    const std::atomic<bool>* AStop = nullptr);

    // Counts every tour whose first moves are APrefix (APrefix[0] is move 1) and,
    // when AEnd is given, whose last move is on AEnd. The number ending on each
    // square is EndCount(square); Count() is their sum. A prefix that is not a
    // knight's path of distinct squares counts nothing, and so does an end that
    // the colour rule forbids. The verdict is Found when at least one tour was
    // counted, NoTour when none exists; when Undecided or Stopped the figures are
    // those counted so far.
    TVerdict CountTours(std::span<const TPoint> APrefix, std::optional<TPoint> AEnd,
                        std::int64_t ANodeLimit = 0, const std::atomic<bool>* AStop = nullptr);

    // Squares entered by the last search (every run of it) or count, the prefix
    // not included.
    std::int64_t Nodes() const { return NodeCount; }
    // The tour of the last search that was Found: every square, move 1 first.
    std::span<const TPoint> Tour() const;
    std::int64_t Count() const { return TotalCount; }
    std::int64_t EndCount(TPoint ASquare) const { return EndCounts[Index(ASquare)]; }  // ASquare on the board

private:
    static constexpr int MaxWords = MaxSquares / 64;
    using TWords = std::array<std::uint64_t, MaxWords>;

    // Candidates of one depth of the search, tried in order.
    struct TFrame {
        std::array<std::uint8_t, 8> Squares;
        std::uint8_t Count;
        std::uint8_t Next;
        bool Remember;  // keep this position's figures once all its candidates are counted
    };

    // The figures of one remembered position: the tours to each free square, in
    // square order.
    struct TMemoEntry {
        std::uint64_t Free = 0;
        std::uint32_t Generation = 0;
        std::uint8_t Square = 0;
        std::array<std::uint32_t, MaxMemoSquares> Tours{};
    };

    // Squares are numbered row by row.
    int Index(TPoint P) const { return P.Y * FColumns + P.X; }
    bool OnBoard(TPoint P) const { return P.X >= 0 && P.X < FColumns && P.Y >= 0 && P.Y < FRows; }

    // What a run does: count every tour, or search one with its candidates in
    // square-number order (Plain) or by fewest onward moves with ties in table
    // order, farthest from the end first or nearest to the end first.
    enum class TOrder { Count, Plain, Table, AwayFromEnd, TowardEnd };
    static constexpr int SearchOrders = 3;

    template <int W> TVerdict Run(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit);
    template <int W> TVerdict RunFast(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit);
    template <int W> bool Connected(int ASquare) const;
    template <int W> bool Prepare(int ASquare, int AEnd, TOrder AOrder, TFrame& AFrame) const;
    TVerdict Dispatch(int APrefixLength, int AEnd, TOrder AOrder, std::int64_t ALimit);
    std::size_t MemoSlot(int ASquare) const;
    bool Recall(int ASquare);
    void Keep(int ASquare);

    int FColumns;
    int FRows;
    int SquareCount;
    int Words;  // 64-bit words that hold one set of squares

    bool FastCount;  // the processor counts bits in one instruction
    // Remembered positions: 2^17 above 36 squares (7 x 7 and up), where it
    // halves the nodes against 2^15; 2^14 on 6 x 6 and less, which need no more.
    int MemoBits;
    std::size_t MemoSize;

    // Neighbour tables of this shape, in KnightMoves order, and for each knight
    // offset the distance in square numbers and the squares from which it stays
    // on the board; the four offsets that lead to lower numbers come first.
    std::array<std::array<std::uint8_t, 8>, MaxSquares> Neighbours{};
    std::array<std::uint8_t, MaxSquares> NeighbourCount{};
    std::array<TWords, MaxSquares> NeighbourSet{};
    std::array<int, 8> Offset{};
    std::array<TWords, 8> Inside{};

    // Search state: the free squares, the path and its candidates.
    TWords Free{};
    int FreeCount = 0;
    std::array<std::uint8_t, MaxSquares> Path{};
    std::array<TFrame, MaxSquares> Frames{};

    const std::atomic<bool>* Stop = nullptr;
    std::int64_t RunNodes = 0;  // nodes of the current run
    std::int64_t NodeCount = 0;
    std::int64_t TotalCount = 0;
    std::array<std::int64_t, MaxSquares> EndCounts{};
    std::array<TPoint, MaxSquares> TourSquares{};
    bool HasTour = false;

    // Made by the first count that remembers, zeroed by the system as its pages
    // are first touched, so that a small count pays only for what it uses.
    struct TFreeMemory {
        void operator()(void* AMemory) const { std::free(AMemory); }
    };
    std::unique_ptr<TMemoEntry[], TFreeMemory> Memo;
    std::uint32_t MemoGeneration = 0;
    // The figures of the free squares when the position to remember was entered.
    std::array<std::int64_t, MaxMemoSquares> MemoBefore{};
};

// One complete search with its own state: the verdict, its nodes and, when
// Found, the tour (every square, move 1 on AStart, the last on AEnd).
struct TCompleteResult {
    TVerdict Verdict = TVerdict::NoTour;
    std::int64_t Nodes = 0;
    std::vector<TPoint> Tour;
};

TCompleteResult CompleteSearch(int ASize, TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit = 0,
                               const std::atomic<bool>* AStop = nullptr);
// The same on a board of AColumns x ARows.
TCompleteResult CompleteSearch(int AColumns, int ARows, TPoint AStart, TPoint AEnd, std::int64_t ANodeLimit = 0,
                               const std::atomic<bool>* AStop = nullptr);
