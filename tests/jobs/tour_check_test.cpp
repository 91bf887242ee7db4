// The tour validator and analysis: the first fault of each kind, closed tours,
// symmetries, semi-magic tours; the program's own records read back and
// checked; closed tours found by the ladder.
#include "board_text.h"
#include "closed_search.h"
#include "read_tours.h"
#include "record_writers.h"
#include "tour_check.h"
#include "tour_jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

TTourCheck CheckOne(const std::string& AText, std::optional<TTourShape> AShape = std::nullopt)
{
    const std::vector<TReadTour> tours = ReadAll(AText, AShape);
    EXPECT_EQ(tours.size(), 1U) << AText;
    return tours.empty() ? TTourCheck{} : CheckTour(tours.front());
}

std::vector<std::string> SymmetryNames(const TTourCheck& ACheck)
{
    std::vector<std::string> names;
    for (const TSymmetryMatch& match : ACheck.Symmetries)
        names.push_back(SymmetryName(match));
    return names;
}

std::string FaultOf(const TTourCheck& ACheck, TTourShape AShape)
{
    return ACheck.Fault ? FaultText(*ACheck.Fault, AShape) : "valid";
}

constexpr TTourShape Board5{5, 5};

// A 5 x 5 tour as the batch tool writes it, from A1 to C1.
constexpr const char* Tour5 = "A1 B3 A5 C4 E5 D3 E1 C2 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4 E2 C1";

struct TFaultCase {
    const char* Name;
    std::string Input;
    TFaultKind Kind;
    int Move;
    const char* Text;
    friend void PrintTo(const TFaultCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class FaultTest : public testing::TestWithParam<TFaultCase> {};

// Each kind of fault on a small board, the first one in tour order when there
// are several; the board is 5 x 5 as the caller gives it.
TEST_P(FaultTest, IsTheFirstInTourOrder)
{
    const TFaultCase& c = GetParam();
    const TTourCheck check = CheckOne(c.Input, Board5);
    ASSERT_TRUE(check.Fault) << c.Input;
    EXPECT_EQ(FaultKindName(check.Fault->Kind), FaultKindName(c.Kind));
    EXPECT_EQ(check.Fault->Move, c.Move);
    EXPECT_EQ(FaultText(*check.Fault, Board5), c.Text);
    EXPECT_FALSE(check.Valid());
    EXPECT_TRUE(check.Tour.empty()) << "a tour that is not valid is not analysed";
}

INSTANTIATE_TEST_SUITE_P(
    TourCheck, FaultTest,
    testing::Values(
        // B1 (move 10) replaced by F1, which is no knight's move from A3 either.
        TFaultCase{"OffBoard", "A1 B3 A5 C4 E5 D3 E1 C2 A3 F1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4 E2 C1",
                   TFaultKind::OffBoard, 10, "move 10: F1 is off the 5 x 5 board"},
        TFaultCase{"Repeated", "A1 B3 A5 C4 E5 D3 E1 C2 A1 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4 E2 C1",
                   TFaultKind::Repeated, 9, "move 9: A1 again, first visited at move 1"},
        // Moves 2 and 3 swapped: A1 to A5 is the first step that is no knight's move, B3 to C4 the next.
        TFaultCase{"NotKnightMove", "A1 A5 B3 C4 E5 D3 E1 C2 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4 E2 C1",
                   TFaultKind::NotKnightMove, 2, "move 2: A1 to A5 is not a knight's move"},
        TFaultCase{"RepeatBeforeStep", "A1 B3 A1 C4 E5", TFaultKind::Repeated, 3,
                   "move 3: A1 again, first visited at move 1"},
        TFaultCase{"RepeatBeforeOffBoard", "A1 B3 A1 C4 G5", TFaultKind::Repeated, 3,
                   "move 3: A1 again, first visited at move 1"},
        TFaultCase{"Missing", "A1 B3 A5 C4 E5 D3 E1 C2 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 B5 D4",
                   TFaultKind::Missing, 24,
                   "squares missing: the tour ends after move 23 with 2 of the 25 squares not visited, C1 first"},
        TFaultCase{"WrongStart", std::string("start,end,tour\nB1,C1,") + Tour5, TFaultKind::WrongStart, 1,
                   "starts on A1, where the record says B1"},
        TFaultCase{"WrongEnd", std::string("start,end,tour\nA1,E1,") + Tour5, TFaultKind::WrongEnd, 25,
                   "ends on C1, where the record says E1"},
        // A step fault comes before the record's end.
        TFaultCase{"StepBeforeEnd", "start,end,tour\nA1,E1,A1 B3 A5 C4 E5 D3 E1 C2 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 "
                                    "A2 C3 B5 E2 D4 C1",
                   TFaultKind::NotKnightMove, 23, "move 23: B5 to E2 is not a knight's move"},
        // Grids, row 1 first: the 5 x 5 tour with 10 in place of 25, which no
        // square shows then.
        TFaultCase{"NumberTwice",
                   " 1 10 10 16  7\n"
                   "20 15  8 11 24\n"
                   " 9  2 21  6 17\n"
                   "14 19  4 23 12\n"
                   " 3 22 13 18  5\n",
                   TFaultKind::NumberTwice, 10, "move 10 is on two squares, B1 and C1"},
        TFaultCase{"NumberOnNoSquare",
                   " 1 10 25 16  7\n"
                   "20 15  8 11 24\n"
                   " 9  2 21  6 17\n"
                   "14 19  4 23 12\n"
                   " 3 22 13 18  .\n",
                   TFaultKind::Missing, 5, "squares missing: no square shows move 5"},
        // Moves 3 and 4 swapped, and 10 in place of 5.
        TFaultCase{"GridStepBeforeMissing",
                   " 1 10 25 16  7\n"
                   "20 15  8 11 24\n"
                   " 9  2 21  6 17\n"
                   "14 19  3 23 12\n"
                   " 4 22 13 18 10\n",
                   TFaultKind::NotKnightMove, 3, "move 3: B3 to C4 is not a knight's move"}),
    [](const testing::TestParamInfo<TFaultCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST(TourCheck, AValidOpenTourHasItsEnds)
{
    const TTourCheck check = CheckOne(std::string("start,end,tour\nA1,C1,") + Tour5);
    ASSERT_TRUE(check.Valid()) << FaultOf(check, Board5);
    EXPECT_FALSE(check.Closed);
    EXPECT_EQ(check.Tour.front(), (TPoint{0, 0}));
    EXPECT_EQ(check.Tour.back(), (TPoint{2, 0}));
    EXPECT_EQ(check.Tour.size(), 25U);
}

// The tour the search finds from A1 to H7, and two 6 x 6 tours built to be
// closed: the knight's move from the last square back to the first.
TEST(TourCheck, ClosedToursAreRecognised)
{
    const TTourCheck open = CheckOne(WorkedTourA1H7);
    ASSERT_TRUE(open.Valid()) << FaultOf(open, {});
    EXPECT_FALSE(open.Closed);

    const TTourCheck closed = CheckOne(" 1 32  9 22  7 30\n"
                                       "10 23 36 31 16 21\n"
                                       "33  2 17  8 29  6\n"
                                       "24 11 26 35 20 15\n"
                                       " 3 34 13 18  5 28\n"
                                       "12 25  4 27 14 19\n");
    ASSERT_TRUE(closed.Valid()) << FaultOf(closed, {6, 6});
    EXPECT_TRUE(closed.Closed);
}

struct TSymmetryCase {
    const char* Name;
    const char* Grid;
    bool Closed;
    std::vector<std::string> Symmetries;
    friend void PrintTo(const TSymmetryCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class SymmetryTest : public testing::TestWithParam<TSymmetryCase> {};

// Tours built to be symmetric, and tours that are not: which of the board's
// symmetries take the tour onto itself, or onto itself walked backwards. A
// closed tour is its cycle, so the same holds from any of its squares and
// walked either way.
TEST_P(SymmetryTest, AreTheBoardsSymmetriesThatKeepTheTour)
{
    const TSymmetryCase& c = GetParam();
    const TReadTour tour = ReadAll(c.Grid).at(0);
    const TTourCheck check = CheckTour(tour);
    ASSERT_TRUE(check.Valid()) << FaultOf(check, tour.Shape);
    EXPECT_EQ(check.Closed, c.Closed);
    EXPECT_EQ(SymmetryNames(check), c.Symmetries);
    if (c.Closed) {
        std::vector<TPoint> turned = check.Tour;
        std::rotate(turned.begin(), turned.begin() + 7, turned.end());
        EXPECT_EQ(SymmetryNames(CheckTour(turned, tour.Shape)), c.Symmetries) << "from its eighth square";
        std::reverse(turned.begin(), turned.end());
        EXPECT_EQ(SymmetryNames(CheckTour(turned, tour.Shape)), c.Symmetries) << "walked backwards";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TourCheck, SymmetryTest,
    testing::Values(
        // Each quarter of the cycle is the one before it turned a quarter clockwise.
        TSymmetryCase{"QuarterTurnsClosed",
                      " 1 12 25 22 35 10\n"
                      "26 15 36 11 24 21\n"
                      "13  2 23 32  9 34\n"
                      "16 27 14  5 20 31\n"
                      " 3  6 29 18 33  8\n"
                      "28 17  4  7 30 19\n",
                      true, {"rotate-90", "rotate-180", "rotate-270"}},
        // Move k + 18 is move k turned half a turn.
        TSymmetryCase{"HalfTurnClosed",
                      " 1 32  9 22  7 30\n"
                      "10 23 36 31 16 21\n"
                      "33  2 17  8 29  6\n"
                      "24 11 26 35 20 15\n"
                      " 3 34 13 18  5 28\n"
                      "12 25  4 27 14 19\n",
                      true, {"rotate-180"}},
        // Move 26 - k is move k turned half a turn, move 13 the centre.
        TSymmetryCase{"HalfTurnOpenOntoItsReverse",
                      " 1 14  9 20 23\n"
                      "10 19 22 15  8\n"
                      " 5  2 13 24 21\n"
                      "18 11  4  7 16\n"
                      " 3  6 17 12 25\n",
                      false, {"rotate-180-reversed"}},
        TSymmetryCase{"Ordinary5x5",
                      " 1 10 25 16  7\n"
                      "20 15  8 11 24\n"
                      " 9  2 21  6 17\n"
                      "14 19  4 23 12\n"
                      " 3 22 13 18  5\n",
                      false, {}},
        TSymmetryCase{"Ordinary8x8", WorkedTourA1H7, false, {}},
        // A board of four columns and three rows: the half turn and two mirrors.
        TSymmetryCase{"RectangleHalfTurn",
                      " 1  4  7 10\n"
                      " 8 11  2  5\n"
                      " 3  6  9 12\n",
                      false, {"rotate-180-reversed"}},
        TSymmetryCase{"RectangleOrdinary",
                      " 1  4  7 10\n"
                      "12  9  2  5\n"
                      " 3  6 11  8\n",
                      false, {}}),
    [](const testing::TestParamInfo<TSymmetryCase>& AInfo) { return std::string(AInfo.param.Name); });

// Where each symmetry takes a corner and a square beside it, on a square board
// and on one of five columns and three rows.
TEST(TourCheck, SymmetriesMoveSquaresAsNamed)
{
    const auto image = [](TSymmetry ASymmetry, TTourShape AShape, const char* ASquare) {
        return SquareName(Apply(ASymmetry, AShape, *ReadSquareName(ASquare)));
    };
    const TTourShape square{8, 8};
    EXPECT_EQ(image(TSymmetry::Rotate90, square, "A1"), "H1");
    EXPECT_EQ(image(TSymmetry::Rotate90, square, "H1"), "H8");
    EXPECT_EQ(image(TSymmetry::Rotate180, square, "B1"), "G8");
    EXPECT_EQ(image(TSymmetry::Rotate270, square, "H1"), "A1");
    EXPECT_EQ(image(TSymmetry::MirrorColumns, square, "B1"), "G1");
    EXPECT_EQ(image(TSymmetry::MirrorRows, square, "B1"), "B8");
    EXPECT_EQ(image(TSymmetry::MirrorDiagonal, square, "B1"), "A2");
    EXPECT_EQ(image(TSymmetry::MirrorAntidiagonal, square, "B1"), "H7");
    const TTourShape wide{5, 3};
    EXPECT_EQ(BoardSymmetries(wide),
              (std::vector<TSymmetry>{TSymmetry::Rotate180, TSymmetry::MirrorColumns, TSymmetry::MirrorRows}));
    EXPECT_EQ(image(TSymmetry::Rotate180, wide, "B1"), "D3");
    EXPECT_EQ(image(TSymmetry::MirrorColumns, wide, "B1"), "D1");
    EXPECT_EQ(image(TSymmetry::MirrorRows, wide, "B1"), "B3");
    EXPECT_EQ(BoardSymmetries(square).size(), 7U);
}

// William Beverley's tour of 1848: every row and every column adds to 260, the
// diagonals do not.
constexpr const char* Beverley =
    " 1 30 47 52  5 28 43 54\n"
    "48 51  2 29 44 53  6 27\n"
    "31 46 49  4 25  8 55 42\n"
    "50  3 32 45 56 41 26  7\n"
    "33 62 15 20  9 24 39 58\n"
    "16 19 34 61 40 57 10 23\n"
    "63 14 17 36 21 12 59 38\n"
    "18 35 64 13 60 37 22 11\n";

TEST(TourCheck, BeverleysTourIsSemiMagic)
{
    const TShownBoard drawn = ParseShownBoard(Beverley);
    for (int k = 0; k < 8; ++k) {
        int row = 0, column = 0;
        for (int j = 0; j < 8; ++j) {
            row += drawn[j][k];
            column += drawn[k][j];
        }
        EXPECT_EQ(row, 260) << "row " << k + 1;
        EXPECT_EQ(column, 260) << "column " << k + 1;
    }
    int diagonal = 0;
    for (int k = 0; k < 8; ++k)
        diagonal += drawn[k][k];
    EXPECT_NE(diagonal, 260);

    const TTourCheck check = CheckOne(Beverley);
    ASSERT_TRUE(check.Valid()) << FaultOf(check, {});
    EXPECT_EQ(SquareName(check.Tour.front()), "A1");
    EXPECT_EQ(SquareName(check.Tour.back()), "C8");
    EXPECT_TRUE(check.SemiMagic);
    EXPECT_EQ(check.Magic, false);

    const TTourCheck ordinary = CheckOne(WorkedTourA1H7);
    ASSERT_TRUE(ordinary.Valid());
    EXPECT_FALSE(ordinary.SemiMagic);
    EXPECT_EQ(ordinary.Magic, false);
    // Magic is a square board's: a rectangle's tour has no answer.
    const TTourCheck wide = CheckOne(" 1  4  7 10\n 8 11  2  5\n 3  6  9 12\n");
    ASSERT_TRUE(wide.Valid());
    EXPECT_EQ(wide.Magic, std::nullopt);
}

// One line of text and one JSON object a tour.
TEST(TourCheck, TextAndJsonSayWhatTheTourIs)
{
    const std::vector<TReadTour> tours = ReadAll(std::string(Beverley) + "\n" + Tour5 + "\nA1 B3 A1\n", Board5);
    ASSERT_EQ(tours.size(), 3U);
    EXPECT_EQ(CheckText(tours[0], CheckTour(tours[0])),
              "valid open tour from A1 to C8; symmetries: none; semi-magic");
    EXPECT_EQ(CheckJson(tours[0], CheckTour(tours[0])),
              R"({"line":1,"valid":true,"closed":false,"start":"A1","end":"C8","fault":null,"symmetries":[],)"
              R"("magic":false,"semi_magic":true})");
    EXPECT_EQ(CheckText(tours[1], CheckTour(tours[1])), "valid open tour from A1 to C1; symmetries: none; not magic");
    EXPECT_EQ(CheckText(tours[2], CheckTour(tours[2])), "not a tour: move 3: A1 again, first visited at move 1");
    EXPECT_EQ(CheckJson(tours[2], CheckTour(tours[2])),
              R"({"line":11,"valid":false,"closed":null,"start":null,"end":null,)"
              R"("fault":{"kind":"repeated","move":3,"text":"move 3: A1 again, first visited at move 1"},)"
              R"("symmetries":null,"magic":null,"semi_magic":null})");

    const TReadTour closed = ReadAll(" 1 32  9 22  7 30\n10 23 36 31 16 21\n33  2 17  8 29  6\n"
                                     "24 11 26 35 20 15\n 3 34 13 18  5 28\n12 25  4 27 14 19\n")
                                 .at(0);
    EXPECT_EQ(CheckText(closed, CheckTour(closed)), "valid closed tour from A1 to C2; symmetries: rotate-180; not magic");
    const TReadTour wide = ReadAll(" 1  4  7 10\n 8 11  2  5\n 3  6  9 12\n").at(0);
    EXPECT_EQ(CheckJson(wide, CheckTour(wide)),
              R"({"line":1,"valid":true,"closed":false,"start":"A1","end":"D3","fault":null,)"
              R"("symmetries":["rotate-180-reversed"],"magic":null,"semi_magic":false})");
}

// The records of a whole run, written by the jobs' own writers, read back: as
// many tours as solved pairs, each the record's own and valid.
void ExpectRecordsReadBack(const std::vector<TPairRecord>& ARecords, int ASize)
{
    const std::size_t solved = static_cast<std::size_t>(
        std::count_if(ARecords.begin(), ARecords.end(), [](const TPairRecord& r) { return !r.Tour.empty(); }));
    ASSERT_GT(solved, 0U);
    for (const bool json : {false, true}) {
        TCsvWriter csv(false);
        TJsonWriter jsonWriter(ASize, 100, false);
        TRecordWriter& writer = json ? static_cast<TRecordWriter&>(jsonWriter) : csv;
        const std::vector<TReadTour> read = ReadAll(WrittenRecords(writer, ARecords));
        ASSERT_EQ(read.size(), ARecords.size()) << (json ? "JSON" : "CSV");
        for (std::size_t k = 0; k < read.size(); ++k) {
            const TReadTour& tour = read[k];
            const TPairRecord& record = ARecords[k];
            EXPECT_EQ(tour.Line, static_cast<int>(k) + 2);
            EXPECT_EQ(tour.Start, record.Start);
            EXPECT_EQ(tour.End, record.End);
            EXPECT_EQ(tour.HasTour, !record.Tour.empty());
            if (!tour.HasTour)
                continue;
            EXPECT_EQ(tour.Form, json ? TTourForm::Json : TTourForm::Csv);
            EXPECT_EQ(tour.Shape, (TTourShape{ASize, ASize}));
            EXPECT_EQ(tour.Moves, record.Tour);
            const TTourCheck check = CheckTour(tour);
            EXPECT_TRUE(check.Valid()) << MoveList(record.Tour) << ": " << FaultOf(check, tour.Shape);
        }
    }
}

TEST(TourCheck, AWholeFiveByFiveBoardReadsBack)
{
    TTourHost host;
    TBoard board(5);
    board.MaxMoves = 100;
    TTourJobs jobs(board, host);
    jobs.FindAllOnBoard();
    ASSERT_EQ(jobs.Records.size(), 625U);
    ExpectRecordsReadBack(jobs.Records, 5);
}

TEST(TourCheck, AQuadrantOfTheEightByEightBoardReadsBack)
{
    TTourHost host;
    TBoard board;
    board.MaxMoves = 100;
    TTourJobs jobs(board, host);
    jobs.FindAllInQuadrant(1);
    ASSERT_EQ(jobs.Records.size(), 1024U);
    ExpectRecordsReadBack(jobs.Records, 8);
}

// The text forms of a found tour: its move list and its grid as the tool
// writes them, on the board of every size.
TEST(TourCheck, MoveListsAndGridsReadBack)
{
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
        TTourHost host;
        TBoard board(size);
        TTourJobs jobs(board, host);
        // The first end square that a tour from A1 reaches.
        bool solved = false;
        for (int end = 1; end < size * size && !solved; ++end) {
            jobs.WritePair(0, 0, end % size, end / size);
            solved = jobs.FindTour(0, 0, end % size, end / size, jobs.Stats);
        }
        ASSERT_TRUE(solved) << size;
        const std::vector<TPoint>& tour = jobs.Records.back().Tour;
        const std::vector<TReadTour> read = ReadAll(MoveList(tour) + "\n\n" + TourText(tour, size));
        ASSERT_EQ(read.size(), 2U) << size;
        EXPECT_EQ(read[0].Form, TTourForm::Moves);
        EXPECT_EQ(read[1].Form, TTourForm::Grid);
        EXPECT_EQ(read[1].Line, 3);
        for (const TReadTour& each : read) {
            EXPECT_EQ(each.Shape, (TTourShape{size, size}));
            const TTourCheck check = CheckTour(each);
            ASSERT_TRUE(check.Valid()) << size << ": " << FaultOf(check, each.Shape);
            EXPECT_EQ(check.Tour, tour);
        }
    }
}

// From each start, the first knight's neighbour that the ladder reaches ends
// a closed tour.
TEST(ClosedSearch, FindsClosedToursTheValidatorAccepts)
{
    for (const int size : {6, 8, 10}) {
        for (const TPoint start : {TPoint{0, 0}, TPoint{2, 3}}) {
            const std::vector<TPoint> tour = FindClosedTour(size, start, 1000);
            ASSERT_FALSE(tour.empty()) << size << " x " << size << " from " << SquareName(start);
            const TTourCheck check = CheckTour(tour, {size, size});
            ASSERT_TRUE(check.Valid()) << FaultOf(check, {size, size});
            EXPECT_TRUE(check.Closed) << MoveList(tour);
            EXPECT_EQ(tour.front(), start);
        }
    }
    EXPECT_TRUE(FindClosedTour(5, {0, 0}, 1000).empty()) << "an odd board has no closed tour";
}

}  // namespace
