#include "knight_paths.h"

namespace {

struct TGraph {
    int Squares;
    std::vector<std::vector<int>> Neighbours;

    TGraph(int AColumns, int ARows) : Squares(AColumns * ARows), Neighbours(static_cast<std::size_t>(Squares))
    {
        for (int s = 0; s < Squares; ++s)
            for (const TPoint step : KnightMoves) {
                const int x = s % AColumns + step.X;
                const int y = s / AColumns + step.Y;
                if (x >= 0 && x < AColumns && y >= 0 && y < ARows)
                    Neighbours[s].push_back(y * AColumns + x);
            }
    }

    void Walk(int ASquare, std::uint64_t AVisited, int ADepth, std::vector<std::uint64_t>& AEnds) const
    {
        if (ADepth == Squares) {
            ++AEnds[ASquare];
            return;
        }
        for (const int next : Neighbours[ASquare])
            if ((AVisited >> next & 1) == 0)
                Walk(next, AVisited | std::uint64_t{1} << next, ADepth + 1, AEnds);
    }
};

}  // namespace

std::vector<std::uint64_t> EnumeratePathsFrom(int AColumns, int ARows, TPoint AStart)
{
    const TGraph graph(AColumns, ARows);
    std::vector<std::uint64_t> ends(static_cast<std::size_t>(graph.Squares), 0);
    const int start = AStart.Y * AColumns + AStart.X;
    graph.Walk(start, std::uint64_t{1} << start, 1, ends);
    return ends;
}

std::uint64_t EnumerateClosedTours(int AColumns, int ARows)
{
    const TGraph graph(AColumns, ARows);
    const std::vector<std::uint64_t> ends = EnumeratePathsFrom(AColumns, ARows, {0, 0});
    std::uint64_t closing = 0;
    for (const int square : graph.Neighbours[0])
        closing += ends[square];
    return closing / 2;
}
