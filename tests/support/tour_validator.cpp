/*
 * Inverts a board of shown move numbers into the squares in move order and passes that path to
 * ValidatePath, with the other overloads only supplying dimensions or points; the first fault
 * found ends the check.
 */
#include "tour_validator.h"

#include "path_validator.h"

#include <vector>

std::string ValidateTour(const TShownBoard& AShown, int ASize, TPoint AStart, TPoint AEnd)
{
    return ValidateTour(AShown, ASize, ASize, AStart, AEnd);
}

std::string ValidateTour(const TShownBoard& AShown, int AColumns, int ARows, TPoint AStart, TPoint AEnd)
{
    const int last = AColumns * ARows;
    // Indexed by move number, so slot 0 stays unused: 8 x 8 gives last = 64 and 65 slots.
    std::vector<int> colOf(last + 1), rowOf(last + 1);
    std::vector<bool> seen(last + 1);
    for (int col = 0; col < MaxBoardSize; ++col)
        for (int row = 0; row < MaxBoardSize; ++row) {
            const int number = AShown[col][row];
            if (col >= AColumns || row >= ARows) {
                if (number != 0)
                    return "square " + std::to_string(col) + "," + std::to_string(row) + " lies off the board";
                continue;
            }
            // Has to come before the lines below, which use the number as an index.
            if (number < 1 || number > last)
                return "square " + std::to_string(col) + "," + std::to_string(row) + " shows " + std::to_string(number);
            // With last squares, numbers within 1..last and no repeats, none can be missing, so
            // every slot from 1 up is filled.
            if (seen[number])
                return "number " + std::to_string(number) + " is shown twice";
            seen[number] = true;
            colOf[number] = col;
            rowOf[number] = row;
        }
    // Every number once: the path in move order, checked like any other.
    std::vector<TPoint> path;
    for (int number = 1; number <= last; ++number)
        path.push_back({colOf[number], rowOf[number]});
    return ValidatePath(AColumns, ARows, path, AStart, AEnd);
}

std::string ValidateTour(const TShownBoard& AShown, int AStartCol, int AStartRow, int AEndCol, int AEndRow)
{
    return ValidateTour(AShown, DefaultBoardSize, {AStartCol, AStartRow}, {AEndCol, AEndRow});
}
