/*
 * Checks the board's rules one at a time: which square may take the next move, how many free exits
 * a square has, what making and undoing a move changes, and where a move is shown when the board
 * is turned or numbered backwards. Positions are loaded from text diagrams or played by hand, and
 * pins go straight into the constraint table before the board is asked. Squares passed to the
 * board count from 0 but pins count from 1, so A2 is {0, 1} as a square and {1, 2} as a pin. No
 * board is shared between tests.
 */
#include "board.h"
#include "board_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

// Moves 1..4 on G6, E5, F3, G5; with move 64 pinned to H8, whose only knight
// neighbours are G6 (taken) and F7 (free).
constexpr const char* PathNearH8 =
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . 3 . .\n"
    ". . . . . . . .\n"
    ". . . . 2 . 4 .\n"
    ". . . . . . 1 .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n";

// Moves 1..3 on A1, B3, C1.
constexpr const char* ShortPath =
    "1 . 3 . . . . .\n"
    ". . . . . . . .\n"
    ". 2 . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n"
    ". . . . . . . .\n";

struct TLegalityCase {
    const char* Name;
    const char* Path;
    std::vector<TConstraintRec> Pins;  // Col and Row from 1
    TPoint Candidate;
    bool Legal;
    // GoogleTest finds this friend through the argument's type and prints the case by its name
    // instead of dumping its contents.
    friend void PrintTo(const TLegalityCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class LegalityTest : public testing::TestWithParam<TLegalityCase> {};

TEST_P(LegalityTest, DecidesTheNextMove)
{
    const TLegalityCase& c = GetParam();
    TBoard board;
    LoadPath(board, c.Path);
    board.ConstraintCount = static_cast<int>(c.Pins.size());
    // The constraint table is filled from index 1, so pin i of the case goes to entry i + 1 and
    // the count equals the last index used.
    for (std::size_t i = 0; i < c.Pins.size(); ++i)
        board.Constraints[i + 1] = c.Pins[i];
    EXPECT_EQ(board.IsLegalMove(c.Candidate.X, c.Candidate.Y), c.Legal);
}

// In ShortPath the knight stands on C1 and move 4 is next. A pin {4, 4, 3} therefore demands D3,
// square {3, 2}, and refuses A2, while {64, 1, 2} reserves A2 for the last move. Pins numbered 0
// or below, or for moves already placed, must have no effect, even where they contradict the path.
// The case names become test names, so they must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Board, LegalityTest,
    testing::Values(
        TLegalityCase{"FreeKnightMove", ShortPath, {}, {0, 1}, true},
        TLegalityCase{"OccupiedKnightMove", ShortPath, {}, {1, 2}, false},
        TLegalityCase{"EmptyButNoKnightMove", ShortPath, {}, {2, 2}, false},
        TLegalityCase{"OffBoardKnightMove", ShortPath, {}, {0, -1}, false},
        TLegalityCase{"LaterPinnedSquareRefused", ShortPath, {{64, 1, 2}}, {0, 1}, false},
        TLegalityCase{"OtherSquareWhilePinnedSquareReachable", ShortPath, {{64, 1, 2}}, {3, 2}, true},
        TLegalityCase{"NextMoveMustTakeItsPin", ShortPath, {{4, 4, 3}}, {0, 1}, false},
        TLegalityCase{"NextMoveOnItsPin", ShortPath, {{4, 4, 3}}, {3, 2}, true},
        TLegalityCase{"PinWithMoveZeroIgnored", ShortPath, {{0, 1, 2}}, {0, 1}, true},
        TLegalityCase{"PinWithNegativeMoveIgnored", ShortPath, {{-5, 1, 2}}, {0, 1}, true},
        TLegalityCase{"PinOfPlacedMoveIgnored", ShortPath, {{1, 1, 1}, {2, 1, 2}}, {0, 1}, true},
        TLegalityCase{"LastFreeNeighbourOfEndStillLegal", PathNearH8, {{1, 7, 6}, {64, 8, 8}}, {5, 6}, true},
        TLegalityCase{"SquareAwayFromEndLegal", PathNearH8, {{1, 7, 6}, {64, 8, 8}}, {4, 5}, true}),
    [](const testing::TestParamInfo<TLegalityCase>& info) { return info.param.Name; });

TEST(Board, EmptyBoardTakesMoveOneAnywhereOnTheBoard)
{
    // With no move placed there is no square to jump from, so only the board's edges decide; the
    // loops run two squares past each edge.
    TBoard board;
    for (int x = -2; x < 10; ++x)
        for (int y = -2; y < 10; ++y)
            EXPECT_EQ(board.IsLegalMove(x, y), x >= 0 && x < 8 && y >= 0 && y < 8) << x << "," << y;
}

TEST(Board, EndSquareWithoutFreeNeighbourBlocksEveryMove)
{
    TBoard board;
    LoadPath(board, PathNearH8);
    board.ConstraintCount = 2;
    board.Constraints[1] = {1, 7, 6};
    board.Constraints[2] = {64, 8, 8};
    board.MakeMove(5, 6);  // F7, the last free neighbour of H8
    // One of these eight squares is H8 itself, which must be refused too because move 5 is not its
    // pinned move.
    for (const TPoint& step : KnightMoves)
        EXPECT_FALSE(board.IsLegalMove(5 + step.X, 6 + step.Y)) << 5 + step.X << "," << 6 + step.Y;

    // Move number 0 switches the pin off, which shows that the refusals above came from the end
    // square alone and not from the path.
    board.Constraints[2].Move = 0;
    EXPECT_TRUE(board.IsLegalMove(3, 5)) << "D6 is free and a knight's move from F7";
}

TEST(Board, EndSquareIsTheMoveAfterMove63)
{
    // The worked tour from A1 to H7 without its last move.
    std::string path = WorkedTourA1H7;
    // The replacement is as wide as the number it removes, so the diagram keeps its columns and
    // the path ends at move 63.
    path.replace(path.find("64"), 2, " .");
    TBoard board;
    LoadPath(board, path);
    board.ConstraintCount = 2;
    board.Constraints[1] = {1, 1, 1};
    board.Constraints[2] = {64, 8, 7};
    ASSERT_EQ(board.MoveCount, 63);
    // H7 has no free neighbour left here, yet it must be legal: the rule that keeps a way into the
    // end square open does not apply when the next move is the end itself.
    EXPECT_TRUE(board.IsLegalMove(7, 6));
    board.Constraints[2] = {64, 7, 8};  // pinned elsewhere: the free square no longer fits
    EXPECT_FALSE(board.IsLegalMove(7, 6));
}

struct TExitsCase {
    const char* Name;
    const char* Path;
    TPoint Square;
    int Exits;
    friend void PrintTo(const TExitsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class CountExitsTest : public testing::TestWithParam<TExitsCase> {};

TEST_P(CountExitsTest, CountsFreeKnightNeighbours)
{
    TBoard board;
    LoadPath(board, GetParam().Path);
    EXPECT_EQ(board.CountExits(GetParam().Square.X, GetParam().Square.Y), GetParam().Exits);
}

constexpr const char* EmptyBoard =
    ". . . . . . . .\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\n"
    ". . . . . . . .\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\n";

// Squares off the board or already taken count 0 exits, whatever surrounds them. E6 in PathNearH8
// has eight neighbours on the board and loses only G5, giving 7; A2 in ShortPath has three and
// loses C1, where the knight stands, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Board, CountExitsTest,
    testing::Values(TExitsCase{"Corner", EmptyBoard, {0, 0}, 2},
                    TExitsCase{"FarCorner", EmptyBoard, {7, 7}, 2},
                    TExitsCase{"Edge", EmptyBoard, {0, 3}, 4},
                    TExitsCase{"Centre", EmptyBoard, {3, 3}, 8},
                    TExitsCase{"OffBoard", EmptyBoard, {-1, 0}, 0},
                    TExitsCase{"Occupied", ShortPath, {1, 2}, 0},
                    TExitsCase{"TakenNeighbourNotCounted", PathNearH8, {4, 5}, 7},
                    TExitsCase{"LastMoveIsNotFree", ShortPath, {0, 1}, 2}),
    [](const testing::TestParamInfo<TExitsCase>& info) { return info.param.Name; });

TEST(Board, UndoMoveRestoresWhatMakeMoveChanged)
{
    TBoard board;
    LoadPath(board, ShortPath);
    // A copy of the whole grid, so the comparison after the undo also catches a change to a square
    // other than A2.
    const auto squares = board.Squares;
    board.MakeMove(0, 1);
    EXPECT_EQ(board.Squares[0][1], 4);
    EXPECT_EQ(board.Cells(0, 1), "4");
    EXPECT_EQ(board.HighestMove, 4);

    board.UndoMove();
    EXPECT_EQ(board.Squares, squares);
    EXPECT_EQ(board.MoveCount, 3);
    EXPECT_EQ(board.Cells(0, 1), "");
    EXPECT_EQ(board.HighestMove, 4) << "the highest move reached is kept";
    // Neither making nor undoing a move counts as a try.
    EXPECT_EQ(board.Tries, 0);
}

TEST(Board, UndoMoveOnEmptyBoardChangesNothing)
{
    TBoard board;
    // Arbitrary marker values: an undo with nothing to take back must leave the current square
    // alone as well as the count.
    board.Col = 3;
    board.Row = 4;
    board.UndoMove();
    EXPECT_EQ(board.MoveCount, 0);
    EXPECT_EQ(board.Col, 3);
    EXPECT_EQ(board.Row, 4);
}

TEST(Board, RotatePointTurnsClockwiseAsShown)
{
    EXPECT_EQ(RotatePoint(1, 8, 0, 0), (TPoint{7, 0})) << "A1 to H1";
    EXPECT_EQ(RotatePoint(1, 8, 7, 0), (TPoint{7, 7})) << "H1 to H8";
    EXPECT_EQ(RotatePoint(1, 8, 7, 7), (TPoint{0, 7})) << "H8 to A8";
    EXPECT_EQ(RotatePoint(1, 8, 0, 7), (TPoint{0, 0})) << "A8 to A1";
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            TPoint turned{x, y};
            // Going on to k = 4 also checks that four quarter turns lead back to the starting
            // square.
            for (int k = 0; k <= 4; ++k) {
                EXPECT_EQ(RotatePoint(k, 8, x, y), turned) << k << " turns of " << x << "," << y;
                turned = RotatePoint(1, 8, turned.X, turned.Y);
            }
        }
}

// The display mapping shows every square of the user's board that was turned for
// the search back on its own place, for every rotation.
TEST(Board, DisplayMappingUndoesRotatePoint)
{
    TBoard board;
    for (int rotation = 0; rotation < 4; ++rotation) {
        board.Rotation = rotation;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) {
                // With one turn B1, {1, 0}, is searched as H2, {7, 1}, and must show at {1, 0}
                // again. Rotations 1 and 3 are each other's inverse, so a mapping that turned the
                // wrong way would pass for 0 and 2 but fail here.
                const TPoint searched = RotatePoint(rotation, 8, x, y);
                board.Col = searched.X;
                board.Row = searched.Y;
                EXPECT_EQ((TPoint{board.DisplayCol(), board.DisplayRow()}), (TPoint{x, y}))
                    << "rotation " << rotation;
                // The same in the other order: a searched square is taken to its display place and
                // turned back.
                board.Col = x;
                board.Row = y;
                EXPECT_EQ(RotatePoint(rotation, 8, board.DisplayCol(), board.DisplayRow()), (TPoint{x, y}))
                    << "rotation " << rotation;
            }
    }
}

TEST(Board, MoveIsWrittenWhereAndAsItIsShown)
{
    TBoard board;
    board.Rotation = 1;
    board.MakeMove(0, 0);
    EXPECT_EQ(board.Cells(0, 7), "1") << "with one quarter turn, square A1 of the search shows on A8";
    EXPECT_EQ(board.ShownText(0, 7), "1");

    TBoard reversed;
    reversed.Reversed = true;
    reversed.MakeMove(2, 1);
    EXPECT_EQ(reversed.Cells(2, 1), "64") << "reversed numbering shows move 1 as 64";
    EXPECT_EQ(reversed.DisplayMoveNumber(), 64);
    // Only the count is set, with no moves played, because the shown number follows from it: 65 -
    // 1 = 64 before and 65 - 64 = 1 now.
    reversed.MoveCount = 64;
    EXPECT_EQ(reversed.DisplayMoveNumber(), 1);
}

TEST(Board, StaleCellTextStaysHidden)
{
    TBoard board;
    board.MakeMove(3, 3);
    board.Squares[3][3] = 0;  // as a reset leaves it: square empty, old text in the cell
    EXPECT_EQ(board.Cells(3, 3), "1");
    EXPECT_EQ(board.ShownText(3, 3), "");
}

TEST(Board, ShownTextFollowsTheRotation)
{
    TBoard board;
    board.Rotation = 2;
    board.MakeMove(7, 7);
    EXPECT_EQ(board.ShownText(0, 0), "1") << "with two turns display cell A1 shows square H8";
    EXPECT_EQ(board.ShownText(7, 7), "");
    // The text was written to display cell A1 under two turns. ShownText looks up the square by
    // the present rotation, so the old text must not appear for A1.
    board.Rotation = 0;
    EXPECT_EQ(board.ShownText(0, 0), "") << "square A1 itself is empty";
}

}  // namespace
