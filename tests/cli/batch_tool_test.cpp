/*
 * Runs the batch tool with argument lists and compares its exit status, standard output and
 * standard error with expected text. Four parameterised suites come first, for refused arguments,
 * refused squares, equivalent spellings and drawn boards, and single tests of particular runs and
 * messages follow. Status 2 stands for refused arguments, 1 for a pair left without a tour, and 0
 * for a run that finished, even a batch that solved nothing. The thread test calls RunBatchTool
 * directly because it must supply its own launcher; the other tests go through RunTool. The tests
 * share only constants and small text helpers, so they can run in any order.
 */
#include "batch_run.h"
#include "batch_tool.h"
#include "board_text.h"
#include "signature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Ends the expected standard error of the refused squares. The newline belongs to it because that
// text is compared whole; BadArgsTest compares the same sentence without one, since it looks at
// split lines.
const std::string TryHelp = "Try 'quorvane-batch --help'.\n";

// Lets a case put the dots of a shortened argument inside the quotes, where the message must have
// them.
std::string Quoted(const std::string& AText)
{
    return "'" + AText + "'";
}

// Takes its argument by value and changes that copy, so the squares in a test's argument list stay
// as they were typed.
std::string Capitals(std::string AText)
{
    // toupper is undefined for negative values other than EOF, and plain char may be signed, so
    // the character goes through unsigned char first.
    for (char& c : AText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return AText;
}

// Repeats a whole string, which the std::string(count, char) constructor cannot do for a character
// of several bytes: Repeated("\xC3\xA9", 41) has 82 bytes but 41 characters. A count of zero or
// less gives an empty string.
std::string Repeated(const std::string& AText, int ACount)
{
    std::string text;
    for (int k = 0; k < ACount; ++k)
        text += AText;
    return text;
}

// One refused command line. Name becomes the end of the test's name, so it must be unique in the
// suite and made of characters GoogleTest accepts there, such as letters and digits.
struct TBadArgsCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // what the message must name
    // GoogleTest finds this by argument-dependent lookup and prints the case name with a failure.
    // Without it the parameter would be shown as a dump of its bytes.
    friend void PrintTo(const TBadArgsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadArgsTest : public testing::TestWithParam<TBadArgsCase> {};

// Status 2, nothing on standard output and exactly two lines on standard error: the fault, then
// the hint about help. A second complaint about the same command line would make a third line and
// fail here.
TEST_P(BadArgsTest, RefusedWithOneMessageNamingTheArgument)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    const std::vector<std::string> lines = SplitLines(run.Err);
    // Must be an ASSERT, as the checks below index both lines and would read past the vector if
    // there were fewer.
    ASSERT_EQ(lines.size(), 2U) << run.Err;
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("quorvane-batch: ", 0), 0U) << run.Err;
    // A substring is enough here, so a case may give just the quoted value or a longer phrase when
    // the reason matters too.
    EXPECT_NE(lines[0].find(GetParam().Named), std::string::npos) << run.Err;
    EXPECT_EQ(lines[1], "Try 'quorvane-batch --help'.");
}

// Several cases come in pairs around a limit. Forty characters are kept, and forty-one are cut to
// forty and three dots; the limit counts characters and not bytes, as the 82-byte case shows. The
// budget 2147483648 is one more than the largest taken, which TakesTheLargestBudget covers from
// the other side. A flag such as --board or --moves is refused without the option it depends on,
// and an option given twice is refused even when both values agree, as with --format csv.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, BadArgsTest,
    testing::Values(TBadArgsCase{"UnknownOption", {"--fast"}, "'--fast'"},
                    TBadArgsCase{"StrayWord", {"A1"}, "'A1'"},
                    TBadArgsCase{"BudgetWithoutValue", {"--budget"}, "--budget needs a value"},
                    TBadArgsCase{"EmptyBudget", {"--budget", ""}, "invalid budget ''"},
                    TBadArgsCase{"NegativeBudget", {"--budget", "-5"}, "'-5'"},
                    TBadArgsCase{"ZeroBudget", {"--budget", "0"}, "'0'"},
                    TBadArgsCase{"BudgetTooLarge", {"--budget", "2147483648"}, "'2147483648'"},
                    TBadArgsCase{"BudgetWithExponent", {"--budget", "1e3"}, "'1e3'"},
                    TBadArgsCase{"HexBudget", {"--budget", "0x10"}, "'0x10'"},
                    TBadArgsCase{"BudgetWithBlank", {"--budget", " 100"}, "' 100'"},
                    TBadArgsCase{"BudgetTwice", {"--budget", "100", "--budget", "1000"}, "--budget is given twice"},
                    TBadArgsCase{"QuadrantZero", {"--quadrant", "0"}, "'0'"},
                    TBadArgsCase{"QuadrantFive", {"--quadrant", "5"}, "'5'"},
                    TBadArgsCase{"QuadrantWithoutValue", {"--quadrant"}, "--quadrant needs a value"},
                    TBadArgsCase{"PairWithOneSquare", {"--pair", "A1"}, "--pair needs two squares"},
                    TBadArgsCase{"PairAndQuadrant", {"--pair", "A1", "H7", "--quadrant", "2"}, "cannot be combined"},
                    TBadArgsCase{"BoardWithoutPair", {"--board"}, "--board goes with --pair"},
                    TBadArgsCase{"SignatureWithBudget", {"--signature", "--budget", "100"}, "--signature stands alone"},
                    TBadArgsCase{"SignatureTwice", {"--signature", "--signature"}, "--signature is given twice"},
                    TBadArgsCase{"PairFollowedByAnOption", {"--pair", "A1", "--board"}, "--pair needs two squares"},
                    TBadArgsCase{"PairAlone", {"--pair"}, "--pair needs two squares"},
                    TBadArgsCase{"ControlCharactersEscaped", {"--budget", "1\n2\t\x1b"}, "'1\\n2\\t\\x1B'"},
                    TBadArgsCase{"LongArgumentCut", {std::string(41, 'x')}, Quoted(std::string(40, 'x') + "...")},
                    TBadArgsCase{"FortyCharactersKept", {std::string(40, 'y')}, Quoted(std::string(40, 'y'))},
                    TBadArgsCase{"UnknownFormat", {"--format", "xml"}, "invalid format 'xml'"},
                    TBadArgsCase{"FormatWithoutValue", {"--format"}, "--format needs a value"},
                    TBadArgsCase{"FormatTwice", {"--format", "csv", "--format", "csv"}, "--format is given twice"},
                    TBadArgsCase{"MapOfAnotherKind", {"--map", "map.pdf"},
                                 "invalid map file 'map.pdf': the name must end in .svg or .png"},
                    TBadArgsCase{"MapWithoutName", {"--map", ".svg"},
                                 "invalid map file '.svg': the name needs more than its extension"},
                    TBadArgsCase{"MapInAFolderWithoutName", {"--map", "maps/.PNG"},
                                 "invalid map file 'maps/.PNG': the name needs more than its extension"},
                    TBadArgsCase{"MapWithoutValue", {"--map"}, "--map needs a value"},
                    TBadArgsCase{"MapOfAPair", {"--pair", "A1", "H7", "--map", "m.svg"}, "--map goes with"},
                    TBadArgsCase{"JobsZero", {"--jobs", "0"}, "'0'"},
                    TBadArgsCase{"ProgressOfAMerge", {"--merge", "share.csv", "--progress"},
                                 "option --progress goes with a batch, --pair or --count"},
                    TBadArgsCase{"ProgressTwice", {"--progress", "--progress"}, "--progress is given twice"},
                    TBadArgsCase{"JobsNotANumber", {"--jobs", "many"}, "'many'"},
                    TBadArgsCase{"AllAndQuadrant", {"--all", "--quadrant", "2"}, "cannot be combined"},
                    TBadArgsCase{"AllAndPair", {"--pair", "A1", "H7", "--all"}, "cannot be combined"},
                    TBadArgsCase{"AllTwice", {"--all", "--all"}, "--all is given twice"},
                    TBadArgsCase{"MovesWithoutPair", {"--moves"}, "--moves goes with --pair"},
                    TBadArgsCase{"BoardAsCsv", {"--pair", "A1", "H7", "--board", "--format", "csv"},
                                 "--board goes with the text format"},
                    TBadArgsCase{"SignatureWithFormat", {"--signature", "--format", "csv"}, "--signature stands alone"},
                    TBadArgsCase{"EightByEight", {"--count"}, "165,575,218,320"},
                    TBadArgsCase{"NineByNine", {"--count", "--size", "9"}, "up to 7 x 7"},
                    TBadArgsCase{"WithAPair", {"--count", "--pair", "A1", "B3"}, "--count goes with"},
                    TBadArgsCase{"WithProve", {"--count", "--prove", "--size", "5"}, "--count goes with"},
                    TBadArgsCase{"ThreeSquares", {"--count", "A1", "B3", "C5", "--size", "6"}, "'C5'"},
                    TBadArgsCase{"SizeTooSmall", {"--size", "2"}, "invalid board size '2'"},
                    TBadArgsCase{"RowsTooFew", {"--size", "9x2"}, "invalid board size '9x2'"},
                    TBadArgsCase{"ColumnsTooMany", {"--size", "17X5"}, "invalid board size '17X5'"},
                    TBadArgsCase{"RowsMissing", {"--size", "9x"}, "invalid board size '9x'"},
                    TBadArgsCase{"TwoCrosses", {"--size", "5x5x5"}, "invalid board size '5x5x5'"},
                    TBadArgsCase{"SizeTooLarge", {"--size", "17"}, "invalid board size '17'"},
                    TBadArgsCase{"ProveLimitAlone", {"--prove-limit", "10"}, "--prove-limit goes with --prove"},
                    TBadArgsCase{"ProveLimitZero", {"--prove", "--prove-limit", "0"}, "invalid node limit '0'"},
                    TBadArgsCase{"ProveTwice", {"--prove", "--prove"}, "--prove is given twice"},
                    // An option never takes the next option for its value.
                    TBadArgsCase{"OptionAsBudget", {"--budget", "--all"}, "option --budget needs a value"},
                    TBadArgsCase{"OptionAsMap", {"--map", "--x.svg", "--quadrant", "1"}, "option --map needs a value"},
                    TBadArgsCase{"EndAsFormat", {"--format", "--"}, "option --format needs a value"},
                    TBadArgsCase{"OptionAsSecondSquare", {"--pair", "A1", "--all"}, "--pair needs two squares"},
                    TBadArgsCase{"EmptyAttachedBudget", {"--budget="}, "invalid budget ''"},
                    TBadArgsCase{"AttachedBadFormat", {"--format=XML"}, "invalid format 'XML'"},
                    TBadArgsCase{"FlagWithAValue", {"--all=yes"}, "option --all takes no value"},
                    TBadArgsCase{"HelpWithAValue", {"--help=all"}, "option --help takes no value"},
                    TBadArgsCase{"UnknownWithAValue", {"--fast=3"}, "unknown argument '--fast=3'"},
                    TBadArgsCase{"SingleDashOption", {"-q"}, "unknown argument '-q'"},
                    TBadArgsCase{"OptionAfterTheEnd", {"--quadrant", "1", "--", "--budget", "5"},
                                 "unexpected argument '--budget' after --"},
                    TBadArgsCase{"HelpAfterTheEnd", {"--", "--help"}, "unexpected argument '--help' after --"},
                    // Bytes that are not UTF-8 are shown escaped, as control characters are.
                    TBadArgsCase{"StrayByte", {"A\xFF"}, "'A\\xFF'"},
                    TBadArgsCase{"OverlongSlash", {"\xC0\xAF"}, "'\\xC0\\xAF'"},
                    TBadArgsCase{"Surrogate", {"\xED\xA0\x80"}, "'\\xED\\xA0\\x80'"},
                    TBadArgsCase{"PastTheLastCode", {"\xF4\x90\x80\x80"}, "'\\xF4\\x90\\x80\\x80'"},
                    TBadArgsCase{"CutOffSequence", {"\xE2\x82"}, "'\\xE2\\x82'"},
                    TBadArgsCase{"WideControl", {"a\xC2\x9B"}, "'a\\u009B'"},
                    TBadArgsCase{"UnicodeKept", {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB4"}, "'\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB4'"},
                    TBadArgsCase{"LongUnicodeCutByCharacters", {Repeated("\xC3\xA9", 41)},
                                 Quoted(Repeated("\xC3\xA9", 40) + "...")}),
    [](const testing::TestParamInfo<TBadArgsCase>& info) { return info.param.Name; });

// Unlike TBadArgsCase this holds the complete standard error, because the wording and the allowed
// range are both under test.
struct TBadSquareCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Err;
    friend void PrintTo(const TBadSquareCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadSquareTest : public testing::TestWithParam<TBadSquareCase> {};

TEST_P(BadSquareTest, GetsTheWindowsMessage)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, GetParam().Err);
}

// The length is judged before the characters. On the 8 x 8 board A10 has three characters and gets
// "Invalid location", while i7 has the right two and gets "is not valid". The range named follows
// the board: A to E and 1 to 5 for size 5, A to J and 1 to 10 for size 10. Squares are shown as
// typed, except that control characters are escaped, and when both squares of a pair are bad only
// the start is reported.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, BadSquareTest,
    testing::Values(
        TBadSquareCase{"WrongLength", {"--pair", "A10", "H7"},
                       "quorvane-batch: Invalid location A10. Must be column 'A' to 'H' followed by row '1' to '8'\n" + TryHelp},
        TBadSquareCase{"BadCharacter", {"--pair", "A1", "i7"},
                       "quorvane-batch: Location i7 is not valid, must be column 'A' to 'H' followed by row '1' to '8'\n" + TryHelp},
        TBadSquareCase{"OffTheFiveByFiveBoard", {"--count", "F1", "--size", "5"},
                       "quorvane-batch: Location F1 is not valid, must be column 'A' to 'E' followed by row '1' to '5'\n" + TryHelp},
        TBadSquareCase{"RowZero", {"--count", "A0", "--size", "5"},
                       "quorvane-batch: Location A0 is not valid, must be column 'A' to 'E' followed by row '1' to '5'\n" + TryHelp},
        TBadSquareCase{"LeadingZero", {"--count", "A01", "--size", "5"},
                       "quorvane-batch: Invalid location A01. Must be column 'A' to 'E' followed by row '1' to '5'\n" + TryHelp},
        TBadSquareCase{"OffTheTenByTenBoard", {"--size", "10", "--pair", "K1", "A1"},
                       "quorvane-batch: Location K1 is not valid, must be column 'A' to 'J' followed by row '1' to '10'\n" + TryHelp},
        TBadSquareCase{"ControlCharacterShownEscaped", {"--pair", "A\x01", "H7"},
                       "quorvane-batch: Location A\\x01 is not valid, must be column 'A' to 'H' followed by row '1' to '8'\n" + TryHelp},
        TBadSquareCase{"BadStartHidesBadEnd", {"--pair", "I1", "Z"},
                       "quorvane-batch: Location I1 is not valid, must be column 'A' to 'H' followed by row '1' to '8'\n" + TryHelp}),
    [](const testing::TestParamInfo<TBadSquareCase>& info) { return info.param.Name; });

// Two command lines that must behave alike. Neither carries an expected output, so these cases
// need no change when the tool's wording does.
struct TArgumentFormCase {
    const char* Name;
    std::vector<std::string> Args;
    std::vector<std::string> SameAs;  // the plain form of the same command
    friend void PrintTo(const TArgumentFormCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class ArgumentFormTest : public testing::TestWithParam<TArgumentFormCase> {};

// The forms people type into every other tool mean what the plain form means.
TEST_P(ArgumentFormTest, MeansThePlainForm)
{
    const TRun run = RunTool(GetParam().Args);
    const TRun plain = RunTool(GetParam().SameAs);
    EXPECT_EQ(run.Status, plain.Status);
    EXPECT_EQ(run.Out, plain.Out);
    EXPECT_EQ(run.Err, plain.Err);
    // Two silent runs would also compare equal, so the plain form must have written something for
    // the comparison to mean anything.
    EXPECT_FALSE(plain.Out.empty() && plain.Err.empty()) << "the plain form does something";
}

// Some cases leave an argument out of the plain form instead of respelling it. Where --jobs is
// missing there, the case shows that the number of threads does not change the output. The help
// cases show that help wins over faults: --budget 0 and --fast are each refused in BadArgsTest,
// yet with --help beside them the usage is printed, and -h after --pair A1 is not taken for the
// second square.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, ArgumentFormTest,
    testing::Values(
        TArgumentFormCase{"AttachedBudget", {"--budget=61", "--pair", "A1", "H7"}, {"--budget", "61", "--pair", "A1", "H7"}},
        TArgumentFormCase{"AttachedNumbers", {"--size=6", "--quadrant=3", "--jobs=2"}, {"--size", "6", "--quadrant", "3"}},
        TArgumentFormCase{"AttachedPairStart", {"--pair=a1", "h7"}, {"--pair", "A1", "H7"}},
        TArgumentFormCase{"AttachedFormat", {"--format=json", "--pair", "B1", "C7"}, {"--format", "json", "--pair", "B1", "C7"}},
        TArgumentFormCase{"AttachedProveLimit", {"--pair", "B1", "C7", "--prove", "--prove-limit=5"},
                          {"--pair", "B1", "C7", "--prove", "--prove-limit", "5"}},
        TArgumentFormCase{"AttachedCountSquares", {"--size", "5", "--count=A1", "B4"}, {"--size", "5", "--count", "A1", "B4"}},
        TArgumentFormCase{"FormatInCapitals", {"--format", "CSV", "--quadrant", "2"}, {"--format", "csv", "--quadrant", "2"}},
        TArgumentFormCase{"FormatInMixedCase", {"--format", "Json", "--pair", "A1", "H7"}, {"--format", "json", "--pair", "A1", "H7"}},
        TArgumentFormCase{"PlainTextInCapitals", {"--format=TEXT", "--pair", "A1", "A8"}, {"--pair", "A1", "A8"}},
        TArgumentFormCase{"EndOfOptions", {"--quadrant", "2", "--"}, {"--quadrant", "2"}},
        TArgumentFormCase{"ShortHelp", {"-h"}, {"--help"}},
        TArgumentFormCase{"HelpBesideAnyArgument", {"--budget", "0", "--fast", "--help"}, {"--help"}},
        TArgumentFormCase{"ShortHelpAfterAPair", {"--pair", "A1", "-h"}, {"--help"}},
        TArgumentFormCase{"JobsWithAPair", {"--pair", "C2", "C7", "--jobs", "3"}, {"--pair", "C2", "C7"}},
        TArgumentFormCase{"JobsWithAProvedPair", {"--jobs", "2", "--budget", "61", "--pair", "A1", "H7", "--prove"},
                          {"--budget", "61", "--pair", "A1", "H7", "--prove"}}),
    [](const testing::TestParamInfo<TArgumentFormCase>& info) { return info.param.Name; });

struct TBoardOfTourCase {
    const char* Name;
    std::vector<std::string> Args;
    // It may say Unsolved although a tour is drawn: with --prove the log line still reports the
    // budgeted search, and the tour comes from the complete one.
    std::string FirstLine;  // of the log
    friend void PrintTo(const TBoardOfTourCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BoardOfTourTest : public testing::TestWithParam<TBoardOfTourCase> {};

// --board draws the tour --moves lists, whichever search found it: move k on the
// k-th square of the list, row 1 first, the columns from A.
TEST_P(BoardOfTourTest, DrawsTheListedTour)
{
    std::vector<std::string> args = GetParam().Args;
    // The checks below rely on the output order: log lines, then the board, then the move list as
    // the last line.
    args.insert(args.end(), {"--board", "--moves"});
    const TRun run = RunTool(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), GetParam().FirstLine);
    std::vector<std::string> moves;
    std::istringstream list(lines.back());
    for (std::string name; list >> name;)
        moves.push_back(name);
    // The side of the board is worked out from the length of the list, 64 squares giving 8.
    // Rounding keeps a root that comes out just under a whole number from being cut down. The next
    // check rejects a list that fills no square board: 63 names also round to 8, and 8 * 8 is not
    // 63. The cases must therefore use square boards.
    const std::size_t size = static_cast<std::size_t>(std::lround(std::sqrt(static_cast<double>(moves.size()))));
    ASSERT_EQ(size * size, moves.size()) << lines.back();
    // pair points at the option itself, so pair[1] and pair[2] are its two squares. A case must
    // contain --pair with both squares after it, or these reads run past the end.
    const auto pair = std::find(args.begin(), args.end(), "--pair");
    EXPECT_EQ(moves.front(), Capitals(pair[1]));
    EXPECT_EQ(moves.back(), Capitals(pair[2]));
    for (std::size_t k = 1; k < moves.size(); ++k) {
        const int dx = std::abs(moves[k][0] - moves[k - 1][0]);
        // The row is everything after the column letter, so rows of two digits are read correctly
        // too.
        const int dy = std::abs(std::stoi(moves[k].substr(1)) - std::stoi(moves[k - 1].substr(1)));
        // Two whole distances multiply to 2 only as 1 and 2, in either order, which is exactly a
        // knight's move. A1 to B3 gives 1 * 2.
        EXPECT_EQ(dx * dy, 2) << moves[k - 1] << " to " << moves[k];
    }
    // At least one log line, one line for each row and the move list, so 10 lines on 8 x 8. This
    // also keeps the iterator arithmetic below inside the vector.
    ASSERT_GE(lines.size(), size + 2);
    // Counted back from the end, because a pair solved by a rotation has a second log line and the
    // board then starts one line later.
    const std::vector<std::string> rows(lines.end() - 1 - static_cast<std::ptrdiff_t>(size), lines.end() - 1);
    for (std::size_t row = 0; row < size; ++row) {
        std::istringstream cells(rows[row]);
        for (std::size_t col = 0; col < size; ++col) {
            std::size_t number = 0;
            // Fails on the dot of an unvisited square, and the two range checks after it protect
            // the index into moves. These three must stay ASSERTs.
            ASSERT_TRUE(cells >> number) << rows[row];
            ASSERT_GE(number, 1U);
            ASSERT_LE(number, moves.size());
            // Move numbers start at 1, list indexes at 0. As every cell must lead back to its own
            // square, no two cells can hold the same number, so this also proves that the list
            // visits each square of the board once.
            EXPECT_EQ(moves[number - 1], std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1))
                << "move " << number;
        }
    }
}

// A1 to A8 is found as A1 to H1, turned and reversed, so its board and list must have been turned
// back to the squares asked for. The two Unsolved cases get their tour from --prove alone; with
// budget 61 the first search cannot make the 63 moves of a tour.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, BoardOfTourTest,
    testing::Values(TBoardOfTourCase{"Plain", {"--pair", "A1", "H7"}, "#1: From A1 to H7 Solved in 63 move attempts"},
                    TBoardOfTourCase{"TurnedAndReversed", {"--pair", "A1", "A8"},
                                     "#1: From A1 to A8 Solved in 63 move attempts"},
                    TBoardOfTourCase{"CompleteSearchOnly", {"--budget", "61", "--pair", "A1", "H7", "--prove"},
                                     "#1: From A1 to H7 Unsolved"},
                    TBoardOfTourCase{"CompleteSearchOnlyOnSixBySix", {"--size", "6", "--pair", "C2", "E3", "--prove"},
                                     "#1: From C2 to E3 Unsolved"}),
    [](const testing::TestParamInfo<TBoardOfTourCase>& info) { return info.param.Name; });

TEST(BatchTool, HelpPrintsTheUsage)
{
    const TRun run = RunTool({"--help"});
    EXPECT_EQ(run.Status, 0);
    // Only the opening and one option are fixed, so the rest of the usage text can change without
    // touching this test.
    EXPECT_EQ(run.Out.rfind("Usage:\n", 0), 0U);
    EXPECT_NE(run.Out.find("--pair"), std::string::npos);
    EXPECT_EQ(run.Err, "");
}

TEST(BatchTool, PairWithBoardWritesTheTourAsShown)
{
    const TRun run = RunTool({"--pair", "A1", "H7", "--board"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, std::string("#1: From A1 to H7 Solved in 63 move attempts\n") + WorkedTourA1H7);
    EXPECT_EQ(run.Err, "");
}

// The first line names the squares asked for, the second the pair whose tour was used and the
// steps that relate the two. The text is compared whole, so the runs of blanks count.
TEST(BatchTool, PairSolvedByARotationWritesBothLines)
{
    const TRun run = RunTool({"--pair", "A1", "A8"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out,
              "#1: From A1 to A8 Solved in 63 move attempts\n"
              "          Solved  as A1 to H1 after Rotate 90 degrees   Reverse direction\n");
}

TEST(BatchTool, UnsolvedPairReportsTheBudget)
{
    const TRun run = RunTool({"--budget", "61", "--pair", "A1", "H7", "--board"});
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = SplitLines(run.Out);
    // One log line and eight board rows; without a tour --board still draws the last attempt.
    // Index 0 is the log line, so lines[7] is row 7 and its last cell is H7.
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0], "#1: From A1 to H7 Unsolved");
    EXPECT_EQ(lines[7], " .  .  .  .  .  .  . 64") << "move 1 of the last, reversed attempt";
    EXPECT_EQ(run.Err, "quorvane-batch: budget 61 is below the 63 moves a tour of 8 x 8 needs; no pair can be solved\n"
                       "quorvane-batch: No solution found after 61 move attempts\n");
}

// A budget below the moves of a tour is said once, before the run, on
// standard error; the output is what it was. At the tour's length less one the
// last move can still be made; a proving run needs no budget.
TEST(BatchTool, BudgetBelowTheTourLengthIsSaidOnce)
{
    const std::string note = "quorvane-batch: budget 100 is below the 120 moves a tour of 11 x 11 needs; no pair "
                             "can be solved\n";
    // No --budget is given, so the 100 in the note is the tool's default. On 11 x 11 a tour has
    // 121 squares and needs 120 moves.
    const TRun pair = RunTool({"--size", "11", "--pair", "A1", "C1"});
    EXPECT_EQ(pair.Status, 1);
    EXPECT_EQ(pair.Err, note + "quorvane-batch: No solution found after 100 move attempts\n");
    EXPECT_EQ(pair.Out, "#1: From A1 to C1 Unsolved\n");

    const TRun batch = RunTool({"--size", "12", "--budget", "141", "--quadrant", "4"});
    EXPECT_EQ(batch.Status, 0);
    EXPECT_EQ(batch.Err, "quorvane-batch: budget 141 is below the 143 moves a tour of 12 x 12 needs; no pair can "
                         "be solved\n");
    // Quadrant 4 of 12 x 12 has 36 start squares, each with 72 end squares of the other colour: 36
    // * 72 = 2592. The batch still exits with 0, where a single pair without a tour exits with 1.
    EXPECT_TRUE(batch.Out.ends_with("Tried 2592, Solved 0, Not solved 2592\n")) << batch.Out;

    // Three runs that must not carry the note: a budget of 142 where 143 moves are needed, the
    // default 100 where 10 x 10 needs 99, and a proving run on 11 x 11. Only the note's own words
    // are searched for, as other messages may be present. The vector type is spelled out because
    // the loop cannot deduce it from nested braces.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--size", "12", "--budget", "142",
                                                                          "--pair", "A1", "B1"},
                                                 std::vector<std::string>{"--size", "10", "--pair", "A1", "B1"},
                                                 std::vector<std::string>{"--size", "11", "--pair", "A1", "C1",
                                                                          "--prove", "--prove-limit", "10"}}) {
        const TRun run = RunTool(args);
        EXPECT_EQ(run.Err.find("is below the"), std::string::npos) << args[1] << ": " << run.Err;
    }
}

// Threads that cannot start are said once, in words that fit their number,
// and a batch and a count go on with those that did, with the same output.
TEST(BatchTool, FewerThreadsAreSaidAndTheRunGoesOn)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--quadrant", "2", "--jobs", "4"},
                                                 std::vector<std::string>{"--count", "B1", "--size", "6", "--jobs",
                                                                          "4"}}) {
        // The reference run with the normal launcher; the runs with failing launches below must
        // give the same output byte for byte.
        const TRun whole = RunTool(args);
        ASSERT_EQ(whole.Status, 0) << whole.Err;
        for (const auto& [working, said] :
             {std::pair{0, "no thread of the 4 asked for could be started: the run goes on in one"},
              std::pair{1, "1 of the 4 threads asked for could be started: the run goes on with it"},
              std::pair{3, "3 of the 4 threads asked for could be started: the run goes on with them"}}) {
            int asked = 0;
            TBatchEnvironment environment;
            // Lets the first launches through and then throws what std::thread itself throws when
            // the system has no thread to give. With working at 1, the first call starts a thread
            // and the second throws. The counter is a plain int captured by reference, so Launch
            // must not be called from two threads at once.
            environment.Launch = [&](std::function<void()> AWork) {
                if (++asked > working)
                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                return std::thread(std::move(AWork));
            };
            std::ostringstream out, err;
            EXPECT_EQ(RunBatchTool(args, out, err, environment), 0) << args[0] << working;
            EXPECT_EQ(err.str(), std::string("quorvane-batch: ") + said + "\n") << args[0];
            EXPECT_EQ(out.str(), whole.Out) << args[0] << working;
        }
    }
}

TEST(BatchTool, SameColourPairSaysWhy)
{
    // C3 to C3 is of one colour as well, so the first case also settles which reason is given
    // first. The arguments themselves are well formed, hence status 1 and no hint about help.
    const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
        {{"C3", "C3"}, "an open tour needs two different squares"},
        {{"A1", "H8"}, "both squares are of the same colour, and an open tour needs squares of opposite colours"},
    };
    for (const auto& [pair, why] : cases) {
        const TRun run = RunTool({"--pair", pair.first, pair.second});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "quorvane-batch: No tour from " + std::string(pair.first) + " to " + pair.second + ": "
                               + why + "\n");
    }
}

TEST(BatchTool, SquaresAreReadAsTheWindowCapitalisesThem)
{
    const TRun run = RunTool({"--pair", "a1", "h7"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "#1: From A1 to H7 Solved in 63 move attempts\n");
}

TEST(BatchTool, MovesFollowTheLogLines)
{
    const TRun run = RunTool({"--pair", "A1", "H7", "--moves"});
    EXPECT_EQ(run.Status, 0);
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], "#1: From A1 to H7 Solved in 63 move attempts");
    // Moves 1 to 4 of the worked tour, and 64 on H7.
    EXPECT_EQ(lines[1].rfind("A1 B3 C1 A2 ", 0), 0U) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" H7")) << lines[1];
    // With budget 61 no tour is found, so the log line stands alone and no partial list follows.
    EXPECT_EQ(SplitLines(RunTool({"--budget", "61", "--pair", "A1", "H7", "--moves"}).Out).size(), 1U)
        << "no move list without a tour";
}

TEST(BatchTool, TakesTheLargestBudget)
{
    const TRun run = RunTool({"--budget", "2147483647", "--pair", "A1", "H7"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "#1: From A1 to H7 Solved in 63 move attempts\n");
}

TEST(BatchTool, SignatureWritesTheTriesAndTheTime)
{
    const TRun run = RunTool({"--signature"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 2U);
    // The expected number is computed by SignatureTries rather than written here, so the command
    // and the function are held to the same result.
    EXPECT_EQ(lines[0], "Tries: " + std::to_string(SignatureTries()));
    // The time differs from run to run, so only its form is checked: whole seconds, a point and
    // three decimals.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(Time: \d+\.\d{3} s)"))) << lines[1];
}

TEST(BatchTool, QuadrantWritesTheLogOfTheBatch)
{
    const TRun run = RunTool({"--quadrant", "1"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = SplitLines(run.Out);
    // The 512 pairs are 16 start squares with 32 end squares of the other colour each. The last 3
    // lines are the blank line, the rule and the totals checked below.
    ASSERT_EQ(lines.size(), 512U + 13U + 3U);
    EXPECT_EQ(lines.front(), "#1: From A1 to B1 Solved in 74 move attempts");
    EXPECT_EQ(lines[lines.size() - 3], "");
    EXPECT_EQ(lines[lines.size() - 2], std::string(29, '-'));
    EXPECT_EQ(lines.back(), "Tried 512, Solved 502, Not solved 10");
    EXPECT_EQ(RunTool({}).Out, run.Out) << "quadrant 1 is the default";
}

TEST(BatchTool, BudgetAndQuadrantChangeTheBatch)
{
    const TRun run = RunTool({"--quadrant", "3", "--budget", "1000"});
    EXPECT_EQ(run.Status, 0);
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_FALSE(lines.empty());
    // Only the start of the line is fixed, enough to show that quadrant 3 begins at A5.
    EXPECT_EQ(lines.front().rfind("#1: From A5 to B1 ", 0), 0U) << lines.front();
    // With 1000 move attempts no pair of this quadrant is left unsolved, while quadrant 1 with the
    // default budget leaves 10 of its 512.
    EXPECT_EQ(lines.back(), "Tried 512, Solved 512, Not solved 0");
}

}  // namespace
