/*
 * Checks how ParseCell turns a typed square name into a zero-based column and row, and the exact
 * message it gives when it refuses. Lists of awkward texts are joined by sweeps over printable
 * characters, where ExpectedMessage, or a map built with CellName, works out the right answer
 * separately. Length is judged before content and counted in characters, not bytes, which decides
 * between the two messages. The form without a size means the 8 x 8 board; the other takes the
 * size as its second argument.
 */
#include "cell_input.h"
#include "knight.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <string>
#include <vector>

namespace {

// Both tails follow the text as typed and must match exactly, with the line break as a lone \r.
// Empty input therefore reads "Invalid location . Must be column".
const std::string WrongLength = ". Must be column 'A' to 'H'\r followed by row '1' to '8'";
const std::string BadCharacter = " is not valid, must be column 'A' to 'H'\r followed by row '1' to '8'";

struct TRefusedCase {
    const char* Name;
    // A std::string and not a char pointer, because one case holds a NUL that would cut a C string
    // short.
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

// The full-width pair is six bytes but two characters, so it gets the bad-character message, not
// the one for length. Literals such as "\xC3\x89" "1" are split because the hex escape would
// otherwise take in the digit.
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
            // Row digits start at '1' but rows at 0, so "C5" must give column 2 and row 4.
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
    // Has to come first: the indexing below needs two bytes, which a text of two characters has at
    // least. Bytes beyond ASCII fall outside both ranges, so "Ä1" with length 2 ends as a bad
    // character.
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
    // Each round extends the texts of the previous length, held in [from, to). The end is fixed
    // before the inner loop because push_back grows the vector, and indices stay valid when it
    // reallocates. The rounds add 95, 9,025 and 857,375 texts.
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
    // Given by hand because bytes mislead: "é" is one character in two bytes and must get the
    // length message, while a count of 2 would lead to the other one.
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
                                     // A lambda called on the spot builds 20,000 bytes that count
                                     // as 10,000 characters.
                                     std::string text;
                                     for (int i = 0; i < 10000; ++i)
                                         text += "\xC3\xA9";
                                     return text;
                                 }(), 10000}),
    [](const testing::TestParamInfo<TUnusualCase>& info) { return info.param.Name; });

// Every board size: exactly its own square names are taken, each one back to
// its square; every other text of up to three printable characters is refused
// with the message for its length.
TEST(CellInput, EverySizeTakesExactlyItsOwnSquareNames)
{
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
        std::map<std::string, TPoint> names;
        for (int col = 0; col < size; ++col)
            for (int row = 0; row < size; ++row)
                names[CellName(col, row)] = {col, row};
        const std::string last = std::string(1, ColLetters[static_cast<std::size_t>(size - 1)]);
        const std::string tail = " to '" + last + "'\r followed by row '1' to '" + std::to_string(size) + "'";
        int taken = 0;
        std::string text;
        const auto check = [&] {
            int col = -1, row = -1;
            std::string message;
            const auto known = names.find(text);
            if (ParseCell(text, size, col, row, message)) {
                ++taken;
                // The end test must stand before known->second, as there is no element to read for
                // an unknown name.
                EXPECT_TRUE(known != names.end() && known->second == (TPoint{col, row})) << size << ": " << text;
            } else {
                EXPECT_TRUE(known == names.end()) << size << ": " << text;
                // From size 10 on a row can have two digits, so three characters pass the length
                // test and can only be refused as bad characters.
                const bool wrongLength = text.size() < 2 || text.size() > (size >= 10 ? 3U : 2U);
                const std::string expected = wrongLength ? "Invalid location " + text + ". Must be column 'A'" + tail
                                                         : "Location " + text + " is not valid, must be column 'A'" + tail;
                EXPECT_EQ(message, expected) << size;
                EXPECT_EQ(col, -1);
            }
        };
        for (char a = ' '; a <= '~'; ++a)
            for (char b = ' '; b <= '~'; ++b) {
                text = {a, b};
                check();
                // Three characters are tried only after a letter up to Q and a digit. That takes
                // in the names with rows from 10 up and keeps the work to 16,150 such texts a
                // size.
                if (a >= 'A' && a <= 'Q' && b >= '0' && b <= '9')
                    for (char c = ' '; c <= '~'; ++c) {
                        text = {a, b, c};
                        check();
                    }
            }
        // The loops form no text twice, and each one taken had to be in the map, so this count
        // shows that no name was refused.
        EXPECT_EQ(taken, size * size) << size;
    }
    int col = 0, row = 0;
    std::string message;
    EXPECT_TRUE(ParseCell("P16", 16, col, row, message));
    EXPECT_EQ((TPoint{col, row}), (TPoint{15, 15}));
    // Three characters are allowed at size 16, but a leading zero does not name row 1.
    EXPECT_FALSE(ParseCell("A01", 16, col, row, message));
    // At size 9 three characters are already too many, so J10 fails on its length and not on its
    // column.
    EXPECT_FALSE(ParseCell("J10", 9, col, row, message));
    EXPECT_EQ(message, "Invalid location J10. Must be column 'A' to 'I'\r followed by row '1' to '9'");
    EXPECT_FALSE(ParseCell("\xEF\xBC\xA1\xEF\xBC\x91", 10, col, row, message)) << "full-width letters";
}

}  // namespace
