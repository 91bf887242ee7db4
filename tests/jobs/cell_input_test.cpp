#include "cell_input.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

const std::string WrongLength = ". Must be column 'A' to 'H'\r followed by row '1' to '8'";
const std::string BadCharacter = " is not valid, must be column 'A' to 'H'\r followed by row '1' to '8'";

struct TRefusedCase {
    const char* Name;
    std::string Text;
    std::string Message;
    friend void PrintTo(const TRefusedCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class ParseCellRefusesTest : public testing::TestWithParam<TRefusedCase> {};

TEST_P(ParseCellRefusesTest, NamesTheTextAsTyped)
{
    int col = -7, row = -7;
    std::string message;
    EXPECT_FALSE(ParseCell(GetParam().Text, col, row, message));
    EXPECT_EQ(message, GetParam().Message);
    EXPECT_EQ(col, -7) << "nothing written on failure";
    EXPECT_EQ(row, -7);
}

INSTANTIATE_TEST_SUITE_P(
    CellInput, ParseCellRefusesTest,
    testing::Values(TRefusedCase{"Empty", "", "Invalid location " + WrongLength},
                    TRefusedCase{"OneLetter", "A", "Invalid location A" + WrongLength},
                    TRefusedCase{"ThreeCharacters", "A10", "Invalid location A10" + WrongLength},
                    TRefusedCase{"TrailingBlank", "A1 ", "Invalid location A1 " + WrongLength},
                    TRefusedCase{"LetterAfterH", "I1", "Location I1" + BadCharacter},
                    TRefusedCase{"RowZero", "A0", "Location A0" + BadCharacter},
                    TRefusedCase{"RowNine", "A9", "Location A9" + BadCharacter},
                    TRefusedCase{"DigitFirst", "1A", "Location 1A" + BadCharacter},
                    TRefusedCase{"LowerCase", "a1", "Location a1" + BadCharacter},
                    TRefusedCase{"AccentedLetter", "\xC3\x89" "1", "Location \xC3\x89" "1" + BadCharacter},
                    TRefusedCase{"FullWidth", "\xEF\xBC\xA1\xEF\xBC\x91",
                                 "Location \xEF\xBC\xA1\xEF\xBC\x91" + BadCharacter},
                    TRefusedCase{"EmbeddedNul", std::string("A\0", 2), "Location " + std::string("A\0", 2) + BadCharacter}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return info.param.Name; });

TEST(CellInput, AcceptsExactlyTheSquareNames)
{
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            const std::string name{static_cast<char>('A' + col), static_cast<char>('1' + row)};
            int parsedCol = -1, parsedRow = -1;
            std::string message;
            EXPECT_TRUE(ParseCell(name, parsedCol, parsedRow, message)) << name;
            EXPECT_EQ(parsedCol, col) << name;
            EXPECT_EQ(parsedRow, row) << name;
            EXPECT_EQ(message, "");
        }
}

}  // namespace
