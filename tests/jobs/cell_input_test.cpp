#include "cell_input.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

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

// The message ParseCell must give for AText whose length in characters is
// ALength, or "" where AText names a square.
std::string ExpectedMessage(const std::string& AText, std::size_t ALength)
{
    if (ALength != 2)
        return "Invalid location " + AText + WrongLength;
    if (AText[0] >= 'A' && AText[0] <= 'H' && AText[1] >= '1' && AText[1] <= '8')
        return "";
    return "Location " + AText + BadCharacter;
}

// Every text of up to three printable ASCII characters: 866,496 of them.
TEST(CellInput, EveryShortPrintableTextGetsItsAnswer)
{
    std::vector<char> printable;
    for (char c = ' '; c <= '~'; ++c)
        printable.push_back(c);
    std::vector<std::string> texts{""};
    for (std::size_t from = 0, length = 1; length <= 3; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (char c : printable)
                texts.push_back(texts[i] + c);
        from = to;
    }
    ASSERT_EQ(texts.size(), 1U + 95U + 95U * 95U + 95U * 95U * 95U);

    int accepted = 0;
    for (const std::string& text : texts) {
        int col = -1, row = -1;
        std::string message;
        const bool ok = ParseCell(text, col, row, message);
        const std::string expected = ExpectedMessage(text, text.size());
        ASSERT_EQ(ok, expected.empty()) << "'" << text << "'";
        if (ok) {
            ++accepted;
            ASSERT_EQ(col, text[0] - 'A');
            ASSERT_EQ(row, text[1] - '1');
        } else {
            ASSERT_EQ(message, expected);
            ASSERT_EQ(col, -1);
        }
    }
    EXPECT_EQ(accepted, 64);
}

struct TUnusualCase {
    const char* Name;
    std::string Text;
    std::size_t Characters;
    friend void PrintTo(const TUnusualCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class UnusualTextTest : public testing::TestWithParam<TUnusualCase> {};

TEST_P(UnusualTextTest, IsRefusedWithTheTextAsTyped)
{
    int col = -1, row = -1;
    std::string message;
    EXPECT_FALSE(ParseCell(GetParam().Text, col, row, message));
    EXPECT_EQ(message, ExpectedMessage(GetParam().Text, GetParam().Characters));
}

INSTANTIATE_TEST_SUITE_P(
    CellInput, UnusualTextTest,
    testing::Values(TUnusualCase{"UmlautLetter", "\xC3\x84" "1", 2},           // Ä1
                    TUnusualCase{"GreekLetter", "\xCE\xA9" "2", 2},            // Ω2
                    TUnusualCase{"SharpS", "\xC3\x9F" "3", 2},                 // ß3
                    TUnusualCase{"CyrillicA", "\xD0\x90" "1", 2},              // А1, not the Latin A
                    TUnusualCase{"LetterThenSuperscript", "A\xC2\xB9", 2},     // A¹
                    TUnusualCase{"AccentedAlone", "\xC3\xA9", 1},             // é
                    TUnusualCase{"AccentedThree", "\xC3\xA9\xC3\xA9" "1", 3},
                    TUnusualCase{"Emoji", "\xF0\x9F\x98\x80" "1", 2},
                    TUnusualCase{"NulThenDigit", std::string("\0" "1", 2), 2},
                    TUnusualCase{"NulAlone", std::string(1, '\0'), 1},
                    TUnusualCase{"TenThousandCharacters", std::string(10000, 'A'), 10000},
                    TUnusualCase{"TenThousandAccented", [] {
                                     std::string text;
                                     for (int i = 0; i < 10000; ++i)
                                         text += "\xC3\xA9";
                                     return text;
                                 }(), 10000}),
    [](const testing::TestParamInfo<TUnusualCase>& info) { return info.param.Name; });

}  // namespace
