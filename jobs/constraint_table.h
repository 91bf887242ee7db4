#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>

// The endpoint table: three rows (Move, Col, Row) by three columns (labels,
// constraint 1, constraint 2), stored row by row. The six value cells hold
// integers, columns and rows counted from 1; Texts() is the table as the
// window's strings would read.
class TConstraintTable {
public:
    static constexpr int Columns = 3;
    int Value(int ARow, int AColumn) const { return FValues[static_cast<std::size_t>(ARow * 2 + AColumn - 1)]; }
    void SetValue(int ARow, int AColumn, int AValue) { FValues[static_cast<std::size_t>(ARow * 2 + AColumn - 1)] = AValue; }
    std::array<std::string, 9> Texts() const;

    friend bool operator==(const TConstraintTable&, const TConstraintTable&) = default;
    friend bool operator==(const TConstraintTable& ATable, const std::array<std::string, 9>& ATexts)
    {
        return ATable.Texts() == ATexts;
    }

private:
    std::array<int, 6> FValues{};  // ARow * 2 + AColumn - 1, 1 <= AColumn <= 2
};
void PrintTo(const TConstraintTable& ATable, std::ostream* AOut);
