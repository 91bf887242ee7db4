#include "records.h"

#include <algorithm>
#include <array>

std::string_view OutcomeName(TOutcome AOutcome)
{
    switch (AOutcome) {
    case TOutcome::Solved: return "solved";
    case TOutcome::Unsolved: return "unsolved";
    case TOutcome::SameColour: return "same-colour";
    }
    return {};
}

std::string_view AttemptName(TAttempt AAttempt)
{
    static constexpr std::array<std::string_view, 8> Names{
        "plain",       "reversed",           "rotated-90",  "rotated-90-reversed",
        "rotated-180", "rotated-180-reversed", "rotated-270", "rotated-270-reversed",
    };
    return Names[static_cast<std::size_t>(AAttempt)];
}

std::vector<TPoint> ShownTour(const TBoard& ABoard)
{
    const int n = ABoard.BoardSize;
    std::vector<TPoint> tour(static_cast<std::size_t>(n * n));
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const TPoint square = RotatePoint(ABoard.Rotation, n, col, row);
            const int move = ABoard.Squares[square.X][square.Y];
            if (move <= 0)
                return {};
            const int shown = ABoard.Reversed ? n * n + 1 - move : move;
            tour[static_cast<std::size_t>(shown - 1)] = {col, row};
        }
    return tour;
}

std::string MoveList(const std::vector<TPoint>& ATour)
{
    std::string list;
    for (const TPoint& square : ATour) {
        if (!list.empty())
            list += ' ';
        list += CellName(square.X, square.Y);
    }
    return list;
}

std::string BoardText(const TBoard& ABoard)
{
    const std::size_t width = NumberText(ABoard.SquareCount).size();
    std::string text;
    for (int row = 0; row < ABoard.BoardSize; ++row) {
        for (int col = 0; col < ABoard.BoardSize; ++col) {
            std::string_view shown = ABoard.ShownText(col, row);
            if (shown.empty())
                shown = ".";
            if (col > 0)
                text += ' ';
            text.append(width - std::min(width, shown.size()), ' ').append(shown);
        }
        text += '\n';
    }
    return text;
}
