/*
 * Turns outcomes, attempts, verdicts, tours and boards into the texts that the outputs show, and
 * reads a tour off a board. BoardText and TourText both draw through DrawnBoard, which asks a
 * callback for each cell's text, so they share one layout. ShownTour and BoardText work in the
 * columns and rows of the board as shown, not as stored.
 */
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
    // Indexed by the enum's value, so the order must follow TAttempt: Rotated90Reversed is 1 * 2 +
    // 1 = 3, the fourth name.
    static constexpr std::array<std::string_view, 8> Names{
        "plain",       "reversed",           "rotated-90",  "rotated-90-reversed",
        "rotated-180", "rotated-180-reversed", "rotated-270", "rotated-270-reversed",
    };
    return Names[static_cast<std::size_t>(AAttempt)];
}

std::string_view VerdictName(TPairVerdict AVerdict)
{
    switch (AVerdict) {
    case TPairVerdict::Ladder: return "ladder";
    case TPairVerdict::Complete: return "complete";
    case TPairVerdict::NoTour: return "no-tour";
    case TPairVerdict::Colour: return "colour";
    case TPairVerdict::Undecided: return "undecided";
    }
    return {};
}

std::vector<TPoint> ShownTour(const TBoard& ABoard)
{
    const int columns = ABoard.ShownColumns();
    const int rows = ABoard.ShownRows();
    const int count = ABoard.SquareCount;
    std::vector<TPoint> tour(static_cast<std::size_t>(count));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            // The loops walk the shown board; this finds the stored square behind each shown one.
            const TPoint square = RotatePoint(ABoard.Rotation, columns, rows, col, row);
            const int move = ABoard.Squares[square.X][square.Y];
            // One square without a number makes the whole result empty, so a partial tour is never
            // returned.
            if (move <= 0)
                return {};
            // Reversal mirrors the numbering: with 64 squares, stored move 64 is shown as 64 + 1 -
            // 64 = 1 and lands at index 0.
            const int shown = ABoard.Reversed ? count + 1 - move : move;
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
        list += CellName(square);
    }
    return list;
}

namespace {

// Rows of AShown(col, row) texts, "." for none, each right-aligned to the width
// of the board's highest number.
template <typename TShown>
std::string DrawnBoard(int AColumns, int ARows, const TShown& AShown)
{
    const std::size_t width = NumberText(AColumns * ARows).size();
    std::string text;
    for (int row = 0; row < ARows; ++row) {
        for (int col = 0; col < AColumns; ++col) {
            const std::string shown = AShown(col, row);
            const std::string_view cell = shown.empty() ? std::string_view(".") : std::string_view(shown);
            if (col > 0)
                text += ' ';
            // The sizes are unsigned, so min keeps a text wider than the column from wrapping the
            // padding to a huge count.
            text.append(width - std::min(width, cell.size()), ' ').append(cell);
        }
        text += '\n';
    }
    return text;
}

}  // namespace

std::string BoardText(const TBoard& ABoard)
{
    return DrawnBoard(ABoard.ShownColumns(), ABoard.ShownRows(),
                      [&](int ACol, int ARow) { return std::string(ABoard.ShownText(ACol, ARow)); });
}

std::string TourText(const std::vector<TPoint>& ATour, int ASize)
{
    return TourText(ATour, ASize, ASize);
}

std::string TourText(const std::vector<TPoint>& ATour, int AColumns, int ARows)
{
    // One entry per square, row by row; 0 marks a square that the tour does not reach, which is
    // drawn as a dot. The tour's points become indices, so they must lie on the board.
    std::vector<int> numbers(static_cast<std::size_t>(AColumns * ARows));
    for (std::size_t k = 0; k < ATour.size(); ++k)
        numbers[static_cast<std::size_t>(ATour[k].Y * AColumns + ATour[k].X)] = static_cast<int>(k) + 1;
    return DrawnBoard(AColumns, ARows, [&](int ACol, int ARow) {
        const int number = numbers[static_cast<std::size_t>(ARow * AColumns + ACol)];
        return number > 0 ? std::to_string(number) : std::string();
    });
}
