#include "board_text.h"

#include <sstream>
#include <stdexcept>

TShownBoard ParseShownBoard(std::string_view AText, int ASize)
{
    TShownBoard shown{};
    std::istringstream in{std::string(AText)};
    for (int row = 0; row < ASize; ++row)
        for (int col = 0; col < ASize; ++col) {
            // Any whitespace separates fields, and text after the last needed field is ignored.
            std::string field;
            if (!(in >> field))
                throw std::invalid_argument("a drawn board needs " + std::to_string(ASize * ASize) + " fields");
            shown[col][row] = field == "." ? 0 : std::stoi(field);
        }
    return shown;
}

void LoadPath(TBoard& ABoard, std::string_view AText)
{
    const int n = ABoard.BoardSize;
    const TShownBoard drawn = ParseShownBoard(AText, n);
    std::array<TPoint, TBoard::MaxSquareCount + 1> squares{};
    int count = 0;
    for (int col = 0; col < n; ++col)
        for (int row = 0; row < n; ++row)
            if (drawn[col][row] > 0) {
                squares[drawn[col][row]] = {col, row};
                ++count;
            }
    // Catches gaps and repeats before the board is touched: moves 1 and 3 give count 2, but slot 2
    // still points at (0, 0), which does not hold a 2.
    for (int move = 1; move <= count; ++move)
        if (drawn[squares[move].X][squares[move].Y] != move)
            throw std::invalid_argument("a drawn path must number its moves 1..k");
    for (int move = 1; move <= count; ++move)
        ABoard.MakeMove(squares[move].X, squares[move].Y);
}

TShownBoard ShownBoard(const TBoard& ABoard)
{
    TShownBoard shown{};
    for (int col = 0; col < ABoard.ShownColumns(); ++col)
        for (int row = 0; row < ABoard.ShownRows(); ++row) {
            const std::string_view text = ABoard.ShownText(col, row);
            shown[col][row] = text.empty() ? 0 : std::stoi(std::string(text));
        }
    return shown;
}
