/*
 * Runs the command-line tool through RunTool on small and rectangular boards and checks the exit
 * status, the output and the error text of each kind of request: counts, single pairs, whole
 * boards, quadrants and closed tours. The cases expect status 0 for work done, 1 for a tour that
 * does not exist and 2 for a refused request. Larger outputs are checked by their first
 * characters, their line count or their last line.
 */
#include "batch_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on newlines and drops them. A newline at the very end adds no empty line, so back() is
// the last line the tool wrote; empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& AText)
{
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const std::string& AText, const std::string& APart)
{
    return AText.find(APart) != std::string::npos;
}

// The directed open tours of narrow boards, counted by the frontier count,
// which --count takes on every board but the squares 5 x 5 to 7 x 7.
TEST(RectangleCommands, CountsTheOpenToursOfEveryBoardItReaches)
{
    struct TCase {
        const char* Size;
        const char* Total;
    };
    // A single number stands for a square board, and the size may be written with a small or a
    // capital X. 3x4 and 4X3 are the same board turned, so their totals must agree.
    for (const TCase& c : {TCase{"3x4", "16"}, TCase{"4X3", "16"}, TCase{"4x5", "164"}, TCase{"16x3", "17273760"},
                           TCase{"4x16", "59638462576"}, TCase{"3", "0"}, TCase{"4", "0"}}) {
        const TRun run = RunTool({"--size", c.Size, "--count"});
        EXPECT_EQ(run.Status, 0) << c.Size << ": " << run.Err;
        EXPECT_EQ(run.Out, std::string("Total: ") + c.Total + " tours\n") << c.Size;
    }
    // The total here covers tours from A1 alone, 2 of the 16 on this board.
    const TRun json = RunTool({"--size", "3x4", "--count", "A1", "--format", "json"});
    EXPECT_EQ(json.Out.substr(0, 31), "{\"columns\":3,\"rows\":4,\"pairs\":[") << json.Out;
    EXPECT_TRUE(Contains(json.Out, "\"total\":2}")) << json.Out;
    // Without --counter a 6 x 6 board goes to the search, so the frontier count has to be asked
    // for. A square board reports "size" where a rectangle reports "columns" and "rows".
    const TRun square = RunTool({"--size", "6", "--count", "A1", "B3", "--format", "json", "--counter", "frontier"});
    EXPECT_EQ(square.Out.substr(0, 9), "{\"size\":6") << square.Out;

    const TRun search = RunTool({"--size", "6x5", "--count", "--counter", "search"});
    EXPECT_EQ(search.Status, 2);
    EXPECT_TRUE(Contains(search.Err, "counts square boards only; 6 x 5 goes to the frontier count")) << search.Err;
    // The narrower side sets the limit: 9 x 8 is 8 across and refused, while 4x16 above is only 4
    // across.
    const TRun wide = RunTool({"--size", "9x8", "--count"});
    EXPECT_NE(wide.Status, 0);
    EXPECT_TRUE(Contains(wide.Err, "up to 7 squares across")) << wide.Err;
}

// The boards without an open tour answer a pair at once, as proved.
TEST(RectangleCommands, APairOfABoardWithoutATourExitsOne)
{
    // Pairs that the colour rule allows: an odd board's ends both have the
    // corners' colour, an even board's differ.
    struct TCase {
        const char* Size;
        const char* End;
    };
    for (const auto& [size, end] : {TCase{"3", "C3"}, TCase{"4", "B3"}, TCase{"3x5", "C3"}, TCase{"5x3", "C3"},
                                    TCase{"3x6", "B3"}, TCase{"6X3", "B3"}}) {
        // The answer must be the same with and without --prove, although the huge budget would
        // allow a very long search.
        for (const bool prove : {false, true}) {
            std::vector<std::string> args{"--size", size, "--pair", "A1", end, "--budget", "2000000000"};
            if (prove)
                args.push_back("--prove");
            const TRun run = RunTool(args);
            EXPECT_EQ(run.Status, 1) << size;
            EXPECT_TRUE(Contains(run.Out, std::string("#1: From A1 to ") + end + " No tour exists: "))
                << size << ": " << run.Out;
            EXPECT_TRUE(Contains(run.Err, "quorvane-batch: No tour exists: ")) << size << ": " << run.Err;
        }
    }
    // The CSV row keeps its empty fields, and no-tour tells this pair from one that merely ran out
    // of budget.
    const TRun csv = RunTool({"--size", "3x5", "--pair", "A1", "C3", "--prove", "--format", "csv"});
    EXPECT_EQ(LinesOf(csv.Out).back(), "A1,C3,unsolved,,,0,,no-tour,") << csv.Out;
}

TEST(RectangleCommands, QuadrantsOfAnEvenByEvenBoardAndTheWholeOfAnyOther)
{
    // Quadrant 2 of 6 x 4 is the upper right, D1 to F2, with 3 x 2 = 6 starts. Each is paired with
    // all 24 squares, which gives 144 rows after the header.
    const TRun quadrant = RunTool({"--size", "6x4", "--quadrant", "2", "--format", "csv", "--budget", "1000"});
    ASSERT_EQ(quadrant.Status, 0) << quadrant.Err;
    const std::vector<std::string> lines = LinesOf(quadrant.Out);
    ASSERT_EQ(lines.size(), 1U + 6U * 24U);
    EXPECT_EQ(lines[1].substr(0, 6), "D1,A1,");
    EXPECT_EQ(lines.back().substr(0, 6), "F2,F4,");

    const TRun odd = RunTool({"--size", "5x6", "--quadrant", "1"});
    EXPECT_EQ(odd.Status, 2);
    EXPECT_TRUE(Contains(odd.Err, "a 5 x 6 board has no quadrants")) << odd.Err;
    const TRun whole = RunTool({"--size", "5x6", "--all", "--format", "csv"});
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    // The CSV lists all 30 x 30 pairs, including those the colour rule forbids.
    EXPECT_EQ(LinesOf(whole.Out).size(), 1U + 30U * 30U);
    const TRun text = RunTool({"--size", "5x6", "--all"});
    // Only pairs of opposite colours are tried: 30 starts x 15 ends = 450, and 224 + 226 add up to
    // that.
    EXPECT_EQ(LinesOf(text.Out).back(), "Board: Tried 450, Solved 224, Not solved 226");
}

TEST(RectangleCommands, APairOnARectangleNamesItsSquaresAndShowsItsBoard)
{
    const TRun run = RunTool({"--size", "5x6", "--pair", "A1", "E6", "--board", "--moves"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = LinesOf(run.Out);
    // One result line, six board rows and one line of moves.
    ASSERT_EQ(lines.size(), 8U);
    // A tour of 30 squares takes 29 moves, so this one was found without a single step back.
    EXPECT_EQ(lines[0], "#1: From A1 to E6 Solved in 29 move attempts");
    EXPECT_EQ(lines[1], " 1  6 25 12 19");
    EXPECT_EQ(lines[6], "28 15 22  9 30");
    EXPECT_EQ(lines[7].substr(0, 6), "A1 B3 ");

    // No budget is given, so the default of 100 shows. This JSON has spaces after colons and
    // commas, unlike that of --count.
    const TRun json = RunTool({"--size", "9x6", "--pair", "A1", "I6", "--format", "json"});
    EXPECT_EQ(json.Out.substr(0, 42), "{\"columns\": 9, \"rows\": 6, \"budget\": 100, \"") << json.Out;

    const TRun off = RunTool({"--size", "16x3", "--pair", "A1", "P4"});
    EXPECT_EQ(off.Status, 2);
    EXPECT_TRUE(Contains(off.Err, "must be column 'A' to 'P' followed by row '1' to '3'")) << off.Err;
    // 16 x 3 has 48 squares, so a tour needs 47 moves.
    const TRun budget = RunTool({"--size", "16x3", "--pair", "A1", "P3", "--budget", "10"});
    EXPECT_TRUE(Contains(budget.Err, "budget 10 is below the 47 moves a tour of 16 x 3 needs")) << budget.Err;

    const TRun closed = RunTool({"--size", "6x5", "--closed", "A1", "--budget", "100000"});
    EXPECT_EQ(closed.Status, 0) << closed.Err;
    EXPECT_EQ(LinesOf(closed.Out).back(), "Closed tour from A1: ends on B3, a knight's move from A1");
    // Each move changes the square's colour, so returning to the start takes an even number of
    // moves and 35 squares cannot close. That is an answer about the board, hence status 1 and not
    // 2.
    const TRun odd = RunTool({"--size", "5x7", "--closed", "A1"});
    EXPECT_EQ(odd.Status, 1);
    EXPECT_TRUE(Contains(odd.Err, "a 5 x 7 board has no closed tour: its tours have 35 squares")) << odd.Err;
}

}  // namespace
