// The tour reader: the forms the program writes, where a tour's board comes
// from, and the line and reason of input it cannot read.
#include "read_tours.h"
#include "tour_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Names(const std::vector<TPoint>& ASquares)
{
    std::string names;
    for (const TPoint& square : ASquares)
        names += (names.empty() ? "" : " ") + SquareName(square);
    return names;
}

std::string Lines(const std::string& ALine, int ACount)
{
    std::string lines;
    for (int k = 0; k < ACount; ++k)
        lines += ALine;
    return lines;
}

constexpr const char* Tour5 = "A1 B3 A5 C4 E5 D3 E1 C2 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4 E2 C1";

TEST(TourReader, SquareNamesGoOnPastTheBoard)
{
    for (const char* name : {"A1", "H7", "P16", "Q1", "Z99", "A17"})
        EXPECT_EQ(SquareName(*ReadSquareName(name)), name);
    EXPECT_EQ(ReadSquareName("h7"), (TPoint{7, 6}));
    for (const char* text : {"", "A", "A0", "A01", "1A", "AA1", "A100", "A1.", "-1", "A-1", "A+1", "é1"})
        EXPECT_EQ(ReadSquareName(text), std::nullopt) << text;
}

// Each form as the tool writes it, with what its record says.
TEST(TourReader, ReadsEachFormTheToolWrites)
{
    const std::vector<TReadTour> moves = ReadAll(std::string(Tour5) + "\n");
    ASSERT_EQ(moves.size(), 1U);
    EXPECT_EQ(moves[0].Form, TTourForm::Moves);
    EXPECT_EQ(Names(moves[0].Moves), Tour5);
    EXPECT_EQ(moves[0].Start, std::nullopt);

    // --board's grid after the log line of its pair.
    const std::vector<TReadTour> grid = ReadAll("#1: From A1 to C1 Solved in 24 move attempts\n"
                                                " 1 10 25 16  7\n"
                                                "20 15  8 11 24\n"
                                                " 9  2 21  6 17\n"
                                                "14 19  4 23 12\n"
                                                " 3 22 13 18  5\n");
    ASSERT_EQ(grid.size(), 1U);
    EXPECT_EQ(grid[0].Form, TTourForm::Grid);
    EXPECT_EQ(grid[0].Line, 2);
    EXPECT_EQ(grid[0].Shape, (TTourShape{5, 5}));
    ASSERT_EQ(grid[0].Numbers.size(), 25U);
    EXPECT_EQ(grid[0].Numbers[2], 25) << "C1, in row 1";
    EXPECT_EQ(grid[0].Numbers[5], 20) << "A2, the first of row 2";

    // A proving run's CSV, with its verdict and nodes after the tour.
    const std::vector<TReadTour> csv = ReadAll("start,end,outcome,attempt,tries,total_tries,tour,verdict,nodes\n"
                                               "A1,C1,solved,plain,24,24," + std::string(Tour5) + ",ladder,\n"
                                               "A1,B1,same-colour,,,0,,colour,\n");
    ASSERT_EQ(csv.size(), 2U);
    EXPECT_EQ(csv[0].Form, TTourForm::Csv);
    EXPECT_EQ(csv[0].Line, 2);
    EXPECT_EQ(csv[0].Start, (TPoint{0, 0}));
    EXPECT_EQ(csv[0].End, (TPoint{2, 0}));
    EXPECT_EQ(Names(csv[0].Moves), Tour5);
    EXPECT_FALSE(csv[1].HasTour);
    EXPECT_EQ(csv[1].End, (TPoint{1, 0}));

    const std::vector<TReadTour> json = ReadAll(
        "{\"size\": 5, \"budget\": 100, \"pairs\": [\n"
        "{\"start\":\"A1\",\"end\":\"B1\",\"outcome\":\"same-colour\",\"attempt\":null,\"tries\":null,"
        "\"total_tries\":0,\"tour\":null},\n"
        "{\"start\":\"A1\",\"end\":\"C1\",\"outcome\":\"solved\",\"attempt\":\"plain\",\"tries\":24,"
        "\"total_tries\":24,\"tour\":[\"A1\",\"B3\",\"A5\"]}\n"
        "], \"summary\": {\"tried\":1,\"solved\":1,\"unsolved\":0,\"same_colour\":1}}\n");
    ASSERT_EQ(json.size(), 2U);
    EXPECT_FALSE(json[0].HasTour);
    EXPECT_EQ(json[1].Form, TTourForm::Json);
    EXPECT_EQ(json[1].Line, 3);
    EXPECT_EQ(json[1].Shape, (TTourShape{5, 5})) << "the document's size, whatever its tour";
    EXPECT_EQ(json[1].End, (TPoint{2, 0}));
    EXPECT_EQ(Names(json[1].Moves), "A1 B3 A5");
}

// Blank lines, comment lines and a second header part records; JSON documents
// may follow one another, and a stopped run's document has no pairs.
TEST(TourReader, RecordsFollowOneAnother)
{
    const std::string header = "start,end,outcome,attempt,tries,total_tries,tour\n";
    const std::string record = "A1,C1,solved,plain,24,24," + std::string(Tour5) + "\n";
    const std::vector<TReadTour> csv = ReadAll("\n# two files\n" + header + record + "\n" + header + record);
    ASSERT_EQ(csv.size(), 2U);
    EXPECT_EQ(csv[0].Line, 4);
    EXPECT_EQ(csv[1].Line, 7);

    const std::string empty = "{\"size\": 6, \"budget\": 100, \"pairs\": [\n], \"summary\": {\"tried\":0}}\n";
    const std::string one = "{\"size\": 5, \"budget\": 100, \"pairs\": [\n{\"tour\":[\"A1\"]}\n], \"summary\": {}}\n";
    const std::vector<TReadTour> json = ReadAll(empty + one + one);
    ASSERT_EQ(json.size(), 2U);
    EXPECT_EQ(json[0].Line, 4);
    EXPECT_EQ(json[1].Line, 7);

    const std::vector<TReadTour> text = ReadAll("A1 B3\n 1 2 3\n 4 5 6\n 7 8 9\nC5 A4\n1 2 3\n4 5 6\n7 8 9\n\n"
                                                "1 2 3\n4 5 6\n7 8 9\n", TTourShape{5, 5});
    ASSERT_EQ(text.size(), 5U);
    EXPECT_EQ(text[1].Line, 2);
    EXPECT_EQ(text[2].Form, TTourForm::Moves);
    EXPECT_EQ(text[3].Line, 6);
    EXPECT_EQ(text[4].Line, 10);
    EXPECT_EQ(text[4].Shape, (TTourShape{3, 3}));
    EXPECT_EQ(ReadAll("\n# nothing\n\n").size(), 0U);
}

struct TShapeCase {
    const char* Name;
    std::string Input;
    std::optional<TTourShape> Given;
    TTourShape Shape;
    friend void PrintTo(const TShapeCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class ShapeTest : public testing::TestWithParam<TShapeCase> {};

// The record's own board first, then the caller's, then the tour's squares.
TEST_P(ShapeTest, ComesFromTheRecordTheCallerOrTheTour)
{
    const TShapeCase& c = GetParam();
    const std::vector<TReadTour> tours = ReadAll(c.Input, c.Given);
    ASSERT_EQ(tours.size(), 1U);
    EXPECT_EQ(tours[0].Shape, c.Shape);
}

INSTANTIATE_TEST_SUITE_P(
    TourReader, ShapeTest,
    testing::Values(
        TShapeCase{"JsonHeader", "{\"size\": 7, \"pairs\": [\n{\"tour\":[\"A1\",\"B3\"]}\n]}\n", TTourShape{9, 9},
                   {7, 7}},
        TShapeCase{"GridOfFourColumnsAndThreeRows", " 1  4  7 10\n 8 11  2  5\n 3  6  9 12\n", TTourShape{8, 8},
                   {4, 3}},
        TShapeCase{"Caller", "A1 B3 C1\n", TTourShape{5, 6}, {5, 6}},
        TShapeCase{"CallerForCsv", "start,end,tour\nA1,C1,A1 B3 C1\n", TTourShape{6, 6}, {6, 6}},
        TShapeCase{"MoveListOfAWholeBoard", std::string(Tour5) + "\n", std::nullopt, {5, 5}},
        TShapeCase{"MoveListOfARectangle", "A1 C2 A3 B1 D2 B3 C1 A2 C3 D1 B2 D3\n", std::nullopt, {4, 3}},
        TShapeCase{"CsvTour", "start,end,tour\nA1,C1," + std::string(Tour5) + "\n", std::nullopt, {5, 5}}),
    [](const testing::TestParamInfo<TShapeCase>& AInfo) { return std::string(AInfo.param.Name); });

struct TUnreadableCase {
    const char* Name;
    std::string Input;
    int Line;
    std::string Reason;
    friend void PrintTo(const TUnreadableCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class UnreadableTest : public testing::TestWithParam<TUnreadableCase> {};

// Input that cannot be read gives its line and the reason; the tours before it
// are read.
TEST_P(UnreadableTest, GivesTheLineAndTheReason)
{
    const TUnreadableCase& c = GetParam();
    std::istringstream in(c.Input);
    TTourReader reader(in);
    int read = 0;
    try {
        while (reader.Next())
            ++read;
        FAIL() << "read " << read << " tours and no error";
    } catch (const TTourReadError& error) {
        EXPECT_EQ(error.Line, c.Line);
        EXPECT_EQ(error.Reason, c.Reason);
        EXPECT_EQ(error.what(), std::to_string(c.Line) + ": " + c.Reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TourReader, UnreadableTest,
    testing::Values(
        TUnreadableCase{"NoSquareName", std::string(Tour5) + "\n\nA1 B3 X9Y\n", 3,
                        "'X9Y' is no square name, and the line no row of a grid"},
        // A list that is no whole board: it could be part of a tour of several.
        TUnreadableCase{"NameOfOddBytes", "A1 \x01\xc3\xa9" + std::string(30, 'x') + "\n", 1,
                        "'???" + std::string(17, 'x') + "...' is no square name, and the line no row of a grid"},
        TUnreadableCase{"BoardOfAShortList", "A1 B3 C1 E2\n", 1,
                        "the board cannot be told from 4 squares reaching column E and row 3: give its size"},
        TUnreadableCase{"BoardOfANarrowList", "A1 B3 A5 B7 A9 B11\n", 1,
                        "the board cannot be told from 6 squares reaching column B and row 11: give its size"},
        TUnreadableCase{"RowsOfTwoWidths", "# grid\n1 2 3\n4 5 6 7\n7 8 9\n", 3,
                        "a row of 4 squares where the grid's first row has 3"},
        TUnreadableCase{"NoMoveNumber", "1 2 3\n4 x 6\n7 8 9\n", 2, "'x' is neither a move number nor '.'"},
        TUnreadableCase{"MoveZero", "1 2 3\n4 0 6\n7 8 9\n", 2, "'0' is neither a move number nor '.'"},
        TUnreadableCase{"MoveOffTheGrid", "1 2 3\n4 5 6\n7 8 10\n", 3,
                        "move 10 on a board of 3 x 3 squares: the moves are 1 to 9"},
        TUnreadableCase{"GridTooNarrow", "\n1 2\n3 4\n5 6\n", 2, "a grid of 2 x 3 squares: a side has 3 to 16"},
        TUnreadableCase{"GridTooTall", Lines("1 2 3\n", 17), 17, "a grid of more than 16 rows"},
        TUnreadableCase{"CsvWithoutTours", "# quorvane-batch --size 6 --count A1 --share 1/2\nstart,end,tours\n", 2,
                        "a CSV header without a \"tour\" column"},
        TUnreadableCase{"CsvFieldsMissing", "start,end,tour\nA1,C1," + std::string(Tour5) + "\nA1,C1\n", 3,
                        "2 fields where the header has 3"},
        TUnreadableCase{"CsvStartNoSquare", "start,end,tour\nA0,C1,A1 B3 C1\n", 2, "'A0' is no square name"},
        TUnreadableCase{"JsonWithoutHeader", "{\"tour\": [\"A1\"]}\n", 1,
                        "expected the header of a JSON document: {\"size\": N, ..., \"pairs\": [ or {\"columns\": C, \"rows\": R, "
                        "..., \"pairs\": ["},
        TUnreadableCase{"JsonHeaderWithoutSize", "{\"budget\": 100, \"pairs\": [\n", 1,
                        "expected the header of a JSON document: {\"size\": N, ..., \"pairs\": [ or {\"columns\": C, \"rows\": R, "
                        "..., \"pairs\": ["},
        TUnreadableCase{"JsonBoardTooLarge", "{\"size\": 17, \"pairs\": [\n", 1,
                        "a board of size 17: a side has 3 to 16 squares"},
        TUnreadableCase{"JsonRectangleWithoutRows", "{\"columns\": 9, \"pairs\": [\n", 1,
                        "expected the header of a JSON document: {\"size\": N, ..., \"pairs\": [ or {\"columns\": C, \"rows\": R, "
                        "..., \"pairs\": ["},
        TUnreadableCase{"JsonRectangleTooTall", "{\"columns\": 9, \"rows\": 17, \"pairs\": [\n", 1,
                        "a board of 17 rows: a side has 3 to 16 squares"},
        TUnreadableCase{"JsonRecordCut", "{\"size\": 5, \"pairs\": [\n{\"tour\":[\"A1\"]},\n{\"tour\":[\"A1\",\"B\n", 3,
                        "not a JSON record: bad JSON at column 17"},
        // The column of the '}' where "null" goes on.
        TUnreadableCase{"JsonRecordBadField", "{\"size\": 5, \"pairs\": [\n  {\"tour\": nul},\n", 2,
                        "not a JSON record: bad JSON at column 15"},
        TUnreadableCase{"JsonRecordNoObject", "{\"size\": 5, \"pairs\": [\n[\"A1\"]\n", 2,
                        "a JSON record must be an object"},
        TUnreadableCase{"JsonRecordWithoutTour", "{\"size\": 5, \"pairs\": [\n{\"start\":\"A1\"}\n", 2,
                        "a record without a \"tour\" field"},
        TUnreadableCase{"JsonTourOfNumbers", "{\"size\": 5, \"pairs\": [\n{\"tour\":[1,2]}\n", 2,
                        "the record's \"tour\" must be a list of square names or null"},
        TUnreadableCase{"JsonEndNoSquare", "{\"size\": 5, \"pairs\": [\n{\"end\":7,\"tour\":null}\n", 2,
                        "the record's \"end\" must be a square name"},
        TUnreadableCase{"JsonNotClosed", "{\"size\": 5, \"pairs\": [\n{\"tour\":null},\n\n", 3,
                        "the document ends before its list of pairs is closed"}),
    [](const testing::TestParamInfo<TUnreadableCase>& AInfo) { return std::string(AInfo.param.Name); });

// A stream that fails as it is read is unreadable input too.
TEST(TourReader, AFailingStreamIsUnreadable)
{
    std::istringstream in("A1 B3 C1\n");
    in.setstate(std::ios::badbit);
    TTourReader reader(in, TTourShape{5, 5});
    EXPECT_THROW(reader.Next(), TTourReadError);
}

}  // namespace
