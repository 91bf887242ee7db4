#include "tour_validator.h"

#include <cstdlib>

std::string ValidateTour(const TShownBoard& AShown, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    constexpr int n = 8;
    int colOf[n * n + 1];
    int rowOf[n * n + 1];
    bool seen[n * n + 1] = {};
    for (int col = 0; col < n; ++col)
        for (int row = 0; row < n; ++row) {
            const int number = AShown[col][row];
            if (number < 1 || number > n * n)
                return "square " + std::to_string(col) + "," + std::to_string(row) + " shows " + std::to_string(number);
            if (seen[number])
                return "number " + std::to_string(number) + " is shown twice";
            seen[number] = true;
            colOf[number] = col;
            rowOf[number] = row;
        }
    for (int number = 1; number < n * n; ++number) {
        const int dx = std::abs(colOf[number + 1] - colOf[number]);
        const int dy = std::abs(rowOf[number + 1] - rowOf[number]);
        if (!((dx == 1 && dy == 2) || (dx == 2 && dy == 1)))
            return "step " + std::to_string(number) + " to " + std::to_string(number + 1) + " is not a knight's move";
    }
    if (colOf[1] != AStartCol || rowOf[1] != AStartRow)
        return "1 is not on the start square";
    if (colOf[n * n] != AEndCol || rowOf[n * n] != AEndRow)
        return "64 is not on the end square";
    return {};
}
