#include "path_validator.h"

#include <cstdlib>
#include <vector>

std::string ValidatePath(int N, std::span<const TPoint> APath, TPoint AStart, TPoint AEnd)
{
    return ValidatePath(N, N, APath, AStart, AEnd);
}

std::string ValidatePath(int AColumns, int ARows, std::span<const TPoint> APath, TPoint AStart, TPoint AEnd)
{
    const std::size_t squares = static_cast<std::size_t>(AColumns) * static_cast<std::size_t>(ARows);
    if (APath.size() != squares)
        return "the path has " + std::to_string(APath.size()) + " squares, not " + std::to_string(squares);
    std::vector<bool> seen(squares, false);
    for (std::size_t i = 0; i < APath.size(); ++i) {
        const TPoint p = APath[i];
        if (p.X < 0 || p.X >= AColumns || p.Y < 0 || p.Y >= ARows)
            return "move " + std::to_string(i + 1) + " is off the board";
        const std::size_t index
            = static_cast<std::size_t>(p.Y) * static_cast<std::size_t>(AColumns) + static_cast<std::size_t>(p.X);
        if (seen[index])
            return "move " + std::to_string(i + 1) + " enters " + CellName(p.X, p.Y) + " a second time";
        seen[index] = true;
        if (i > 0) {
            const int dx = std::abs(p.X - APath[i - 1].X);
            const int dy = std::abs(p.Y - APath[i - 1].Y);
            if (!((dx == 1 && dy == 2) || (dx == 2 && dy == 1)))
                return "move " + std::to_string(i) + " to " + std::to_string(i + 1) + " is not a knight's move";
        }
    }
    if (!(APath.front() == AStart))
        return "move 1 is not on the start square";
    if (!(APath.back() == AEnd))
        return "the last move is not on the end square";
    return {};
}

TPoint LabelledSquare(std::string_view AName)
{
    // "P16" gives {15, 15}; atoi needs the terminated copy, as a view has no end mark.
    return {AName[0] - 'A', std::atoi(std::string(AName.substr(1)).c_str()) - 1};
}
