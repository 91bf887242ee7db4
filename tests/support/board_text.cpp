#include "board_text.h"

#include <sstream>
#include <stdexcept>

TShownBoard ParseShownBoard(std::string_view AText)
{
    TShownBoard shown{};
    std::istringstream in{std::string(AText)};
    for (int row = 0; row < TBoard::BoardSize; ++row)
        for (int col = 0; col < TBoard::BoardSize; ++col) {
            std::string field;
            if (!(in >> field))
                throw std::invalid_argument("a drawn board needs 64 fields");
            shown[col][row] = field == "." ? 0 : std::stoi(field);
        }
    return shown;
}

void LoadPath(TBoard& ABoard, std::string_view AText)
{
    const TShownBoard drawn = ParseShownBoard(AText);
    std::array<TPoint, TBoard::SquareCount + 1> squares{};
    int count = 0;
    for (int col = 0; col < TBoard::BoardSize; ++col)
        for (int row = 0; row < TBoard::BoardSize; ++row)
            if (drawn[col][row] > 0) {
                squares[drawn[col][row]] = {col, row};
                ++count;
            }
    for (int move = 1; move <= count; ++move)
        if (drawn[squares[move].X][squares[move].Y] != move)
            throw std::invalid_argument("a drawn path must number its moves 1..k");
    for (int move = 1; move <= count; ++move)
        ABoard.MakeMove(squares[move].X, squares[move].Y);
}

TShownBoard ShownBoard(const TBoard& ABoard)
{
    TShownBoard shown{};
    for (int col = 0; col < TBoard::BoardSize; ++col)
        for (int row = 0; row < TBoard::BoardSize; ++row) {
            const std::string_view text = ABoard.ShownText(col, row);
            shown[col][row] = text.empty() ? 0 : std::stoi(std::string(text));
        }
    return shown;
}
