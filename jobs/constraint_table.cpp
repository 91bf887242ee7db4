/*
 * Turns the six stored integers into the labelled table's nine strings, which PrintTo writes out
 * in quotes.
 */
#include "constraint_table.h"

#include <ostream>

std::array<std::string, 9> TConstraintTable::Texts() const
{
    std::array<std::string, 9> texts{"Move", "", "", "Col", "", "", "Row", "", ""};
    // Column 0 keeps its label; row 1, column 2 lands in text 1 * 3 + 2 = 5.
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < Columns; ++column)
            texts[static_cast<std::size_t>(row * Columns + column)] = std::to_string(Value(row, column));
    return texts;
}

void PrintTo(const TConstraintTable& ATable, std::ostream* AOut)
{
    for (const std::string& text : ATable.Texts())
        *AOut << '"' << text << "\" ";
}
