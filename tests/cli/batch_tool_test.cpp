#include "batch_run.h"
#include "batch_tool.h"
#include "board_text.h"
#include "tour_jobs.h"

#include <gtest/gtest.h>

#include <ostream>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SplitLines(const std::string& AText)
{
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Quoted(const std::string& AText)
{
    return "'" + AText + "'";
}

struct TBadArgsCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Named;  // what the message must name
    friend void PrintTo(const TBadArgsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadArgsTest : public testing::TestWithParam<TBadArgsCase> {};

TEST_P(BadArgsTest, RefusedWithOneMessageNamingTheArgument)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(GetParam().Named), std::string::npos) << run.Err;
    EXPECT_EQ(SplitLines(run.Err).size(), 1U) << run.Err;
}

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
                    TBadArgsCase{"MapOfAnotherKind", {"--map", "map.pdf"}, "invalid map file 'map.pdf'"},
                    TBadArgsCase{"MapWithoutName", {"--map", ".svg"}, "invalid map file '.svg'"},
                    TBadArgsCase{"MapWithoutValue", {"--map"}, "--map needs a value"},
                    TBadArgsCase{"MapOfAPair", {"--pair", "A1", "H7", "--map", "m.svg"}, "--map goes with"},
                    TBadArgsCase{"JobsZero", {"--jobs", "0"}, "'0'"},
                    TBadArgsCase{"JobsNotANumber", {"--jobs", "many"}, "'many'"},
                    TBadArgsCase{"JobsOfAPair", {"--pair", "A1", "H7", "--jobs", "2"}, "--jobs goes with"},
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
                    TBadArgsCase{"SizeTooSmall", {"--size", "4"}, "invalid board size '4'"},
                    TBadArgsCase{"SizeTooLarge", {"--size", "17"}, "invalid board size '17'"},
                    TBadArgsCase{"ProveLimitAlone", {"--prove-limit", "10"}, "--prove-limit goes with --prove"},
                    TBadArgsCase{"ProveLimitZero", {"--prove", "--prove-limit", "0"}, "invalid node limit '0'"},
                    TBadArgsCase{"ProveTwice", {"--prove", "--prove"}, "--prove is given twice"}),
    [](const testing::TestParamInfo<TBadArgsCase>& info) { return info.param.Name; });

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

INSTANTIATE_TEST_SUITE_P(
    BatchTool, BadSquareTest,
    testing::Values(
        TBadSquareCase{"WrongLength", {"--pair", "A10", "H7"},
                       "Invalid location A10. Must be column 'A' to 'H'\n followed by row '1' to '8'\n"},
        TBadSquareCase{"BadCharacter", {"--pair", "A1", "i7"},
                       "Location i7 is not valid, must be column 'A' to 'H'\n followed by row '1' to '8'\n"},
        TBadSquareCase{"OffTheFiveByFiveBoard", {"--count", "F1", "--size", "5"},
                       "Location F1 is not valid, must be column 'A' to 'E'\n followed by row '1' to '5'\n"},
        TBadSquareCase{"RowZero", {"--count", "A0", "--size", "5"},
                       "Location A0 is not valid, must be column 'A' to 'E'\n followed by row '1' to '5'\n"},
        TBadSquareCase{"LeadingZero", {"--count", "A01", "--size", "5"},
                       "Invalid location A01. Must be column 'A' to 'E'\n followed by row '1' to '5'\n"},
        TBadSquareCase{"OffTheTenByTenBoard", {"--size", "10", "--pair", "K1", "A1"},
                       "Location K1 is not valid, must be column 'A' to 'J'\n followed by row '1' to '10'\n"},
        TBadSquareCase{"ControlCharacterShownEscaped", {"--pair", "A\x01", "H7"},
                       "Location A\\x01 is not valid, must be column 'A' to 'H'\n followed by row '1' to '8'\n"},
        TBadSquareCase{"BadStartHidesBadEnd", {"--pair", "I1", "Z"},
                       "Location I1 is not valid, must be column 'A' to 'H'\n followed by row '1' to '8'\n"}),
    [](const testing::TestParamInfo<TBadSquareCase>& info) { return info.param.Name; });

TEST(BatchTool, HelpPrintsTheUsage)
{
    const TRun run = RunTool({"--help"});
    EXPECT_EQ(run.Status, 0);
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
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0], "#1: From A1 to H7 Unsolved");
    EXPECT_EQ(lines[7], " .  .  .  .  .  .  . 64") << "move 1 of the last, reversed attempt";
    EXPECT_EQ(run.Err, "No solution found after 61 move attempts\n");
}

TEST(BatchTool, SameColourPairSaysWhy)
{
    for (const auto& [start, end] : {std::pair{"C3", "C3"}, std::pair{"A1", "H8"}}) {
        const TRun run = RunTool({"--pair", start, end});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "No tour from " + std::string(start) + " to " + end
                               + ": both squares are of the same colour, and an open tour needs squares of "
                                 "opposite colours\n");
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
    EXPECT_EQ(lines[0], "Tries: " + std::to_string(SignatureTries()));
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(Time: \d+\.\d{3} s)"))) << lines[1];
}

TEST(BatchTool, QuadrantWritesTheLogOfTheBatch)
{
    const TRun run = RunTool({"--quadrant", "1"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = SplitLines(run.Out);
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
    EXPECT_EQ(lines.front().rfind("#1: From A5 to B1 ", 0), 0U) << lines.front();
    EXPECT_EQ(lines.back(), "Tried 512, Solved 512, Not solved 0");
}

}  // namespace
