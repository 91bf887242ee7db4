#include "tour_validator.h"

#include <cstdlib>
#include <vector>

std::string ValidateTour(const TShownBoard& AShown, int ASize, TPoint AStart, TPoint AEnd)
{
    const int n = ASize;
    const int last = n * n;
    std::vector<int> colOf(last + 1), rowOf(last + 1);
    std::vector<bool> seen(last + 1);
    for (int col = 0; col < MaxBoardSize; ++col)
        for (int row = 0; row < MaxBoardSize; ++row) {
            const int number = AShown[col][row];
            if (col >= n || row >= n) {
                if (number != 0)
                    return "square " + std::to_string(col) + "," + std::to_string(row) + " lies off the board";
                continue;
            }
            if (number < 1 || number > last)
                return "square " + std::to_string(col) + "," + std::to_string(row) + " shows " + std::to_string(number);
            if (seen[number])
                return "number " + std::to_string(number) + " is shown twice";
            seen[number] = true;
            colOf[number] = col;
            rowOf[number] = row;
        }
    for (int number = 1; number < last; ++number) {
        const int dx = std::abs(colOf[number + 1] - colOf[number]);
        const int dy = std::abs(rowOf[number + 1] - rowOf[number]);
        if (!((dx == 1 && dy == 2) || (dx == 2 && dy == 1)))
            return "step " + std::to_string(number) + " to " + std::to_string(number + 1) + " is not a knight's move";
    }
    if (colOf[1] != AStart.X || rowOf[1] != AStart.Y)
        return "1 is not on the start square";
    if (colOf[last] != AEnd.X || rowOf[last] != AEnd.Y)
        return std::to_string(last) + " is not on the end square";
    return {};
}

std::string ValidateTour(const TShownBoard& AShown, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    return ValidateTour(AShown, DefaultBoardSize, {AStartCol, AStartRow}, {AEndCol, AEndRow});
}
