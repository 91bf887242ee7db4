/*
 * Checks the board that the searches run on: which moves are legal when squares are pinned to move
 * numbers, how free exits are counted, what undoing a move restores, and how a turned or reversed
 * search is shown on the board the user chose. Positions come from text diagrams read by LoadPath
 * or from MakeMove, and some tests set fields such as Col, Row or MoveCount directly to reach one
 * state. Squares are counted from 0 and pins from 1. The second half repeats the move, colour and
 * turning rules on rectangles, where a quarter turn swaps columns and rows.
 */
#include "board.h"
#include "board_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include <stdexcept>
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

// One position, its pins and one candidate for the next move. Name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
struct TLegalityCase {
    const char* Name;
    const char* Path;
    std::vector<TConstraintRec> Pins;  // Col and Row from 1
    // Counted from 0, unlike the pins: pin {64, 1, 2} and candidate {0, 1} both mean A2. It may
    // lie off the board.
    TPoint Candidate;
    bool Legal;
    // GoogleTest finds this through the argument's type and prints the name instead of the raw
    // bytes of the case.
    friend void PrintTo(const TLegalityCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class LegalityTest : public testing::TestWithParam<TLegalityCase> {};

// Loads the path first and then the pins, which fill Constraints from index 1. The candidate is
// only asked about and never made.
TEST_P(LegalityTest, DecidesTheNextMove)
{
    const TLegalityCase& c = GetParam();
    TBoard board;
    LoadPath(board, c.Path);
    board.ConstraintCount = static_cast<int>(c.Pins.size());
    for (std::size_t i = 0; i < c.Pins.size(); ++i)
        board.Constraints[i + 1] = c.Pins[i];
    EXPECT_EQ(board.IsLegalMove(c.Candidate.X, c.Candidate.Y), c.Legal);
}

// On ShortPath move 3 stands on C1 and move 4 is next. A pin for a later move reserves its square,
// a pin for move 4 forces that square, and pins for move 0, negative moves or moves already placed
// have no effect. On PathNearH8 the knight may still take F7, the last free neighbour of the end
// H8; the refusal comes one move later, as EndSquareWithoutFreeNeighbourBlocksEveryMove shows.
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
    TBoard board;
    // Runs two squares past every edge, as far as a knight's step can reach from the board. Move 1
    // has no square before it, so no knight's step is asked for.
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
    // Covers all eight steps from F7, among them H8 itself, which is pinned to move 64 while move
    // 6 is next.
    for (const TPoint& step : KnightMoves)
        EXPECT_FALSE(board.IsLegalMove(5 + step.X, 6 + step.Y)) << 5 + step.X << "," << 6 + step.Y;

    // Move 0 switches the pin off. The same position then allows a move, so the refusals above
    // came from the blocked end and not from the path.
    board.Constraints[2].Move = 0;
    EXPECT_TRUE(board.IsLegalMove(3, 5)) << "D6 is free and a knight's move from F7";
}

TEST(Board, EndSquareIsTheMoveAfterMove63)
{
    // The worked tour from A1 to H7 without its last move.
    std::string path = WorkedTourA1H7;
    // Two characters replace two, so the diagram keeps its layout.
    path.replace(path.find("64"), 2, " .");
    TBoard board;
    LoadPath(board, path);
    board.ConstraintCount = 2;
    board.Constraints[1] = {1, 1, 1};
    board.Constraints[2] = {64, 8, 7};
    // Makes sure the last move is really gone. With move 64 next, the end square is the one to
    // take, so its lack of free neighbours must not block it.
    ASSERT_EQ(board.MoveCount, 63);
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

// A square that is taken or off the board has 0 exits, whatever its neighbours are.
TEST_P(CountExitsTest, CountsFreeKnightNeighbours)
{
    TBoard board;
    LoadPath(board, GetParam().Path);
    EXPECT_EQ(board.CountExits(GetParam().Square.X, GetParam().Square.Y), GetParam().Exits);
}

constexpr const char* EmptyBoard =
    ". . . . . . . .\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\n"
    ". . . . . . . .\n. . . . . . . .\n. . . . . . . .\n. . . . . . . .\n";

// E6 has eight neighbours, and G5 holds move 4, which leaves 7. A2 has three, and C1 holds the
// last move, which leaves 2: the knight's own square counts as taken.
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
    // A copy taken before the move, so the whole grid can be compared after the undo and not just
    // the one square.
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
    // Values that an undo would visibly change if it touched the position without a move to take
    // back.
    board.Col = 3;
    board.Row = 4;
    board.UndoMove();
    EXPECT_EQ(board.MoveCount, 0);
    EXPECT_EQ(board.Col, 3);
    EXPECT_EQ(board.Row, 4);
}

// A quarter turn takes (x, y) to (7 - y, x) on 8 x 8. B1, which is (1, 0), goes to (7, 1), (6, 7),
// (0, 6) and back to (1, 0).
TEST(Board, RotatePointTurnsClockwiseAsShown)
{
    EXPECT_EQ(RotatePoint(1, 8, 0, 0), (TPoint{7, 0})) << "A1 to H1";
    EXPECT_EQ(RotatePoint(1, 8, 7, 0), (TPoint{7, 7})) << "H1 to H8";
    EXPECT_EQ(RotatePoint(1, 8, 7, 7), (TPoint{0, 7})) << "H8 to A8";
    EXPECT_EQ(RotatePoint(1, 8, 0, 7), (TPoint{0, 0})) << "A8 to A1";
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            TPoint turned{x, y};
            // The turned square is carried from one count to the next, so k turns at once are
            // compared with k single turns, up to a full round.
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
                // Col and Row are set by hand because the display functions read the current
                // square from them; no move is needed.
                const TPoint searched = RotatePoint(rotation, 8, x, y);
                board.Col = searched.X;
                board.Row = searched.Y;
                EXPECT_EQ((TPoint{board.DisplayCol(), board.DisplayRow()}), (TPoint{x, y}))
                    << "rotation " << rotation;
                // The other direction: a searched square is taken to its display place and turned
                // back. Together the two checks make the mappings inverses of each other.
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
    // The text goes into the cell where it is shown, not the one searched: turning A8 clockwise
    // gives A1, so the move on A1 is written on A8.
    EXPECT_EQ(board.Cells(0, 7), "1") << "with one quarter turn, square A1 of the search shows on A8";
    EXPECT_EQ(board.ShownText(0, 7), "1");

    TBoard reversed;
    reversed.Reversed = true;
    reversed.MakeMove(2, 1);
    EXPECT_EQ(reversed.Cells(2, 1), "64") << "reversed numbering shows move 1 as 64";
    EXPECT_EQ(reversed.DisplayMoveNumber(), 64);
    // Sets the count directly instead of playing a whole tour. The shown number is 65 minus the
    // move number, so 64 gives 1.
    reversed.MoveCount = 64;
    EXPECT_EQ(reversed.DisplayMoveNumber(), 1);
}

TEST(Board, StaleCellTextStaysHidden)
{
    TBoard board;
    board.MakeMove(3, 3);
    board.Squares[3][3] = 0;  // as a reset leaves it: square empty, old text in the cell
    EXPECT_EQ(board.Cells(3, 3), "1");
    // The cell still holds its text, so what hides it is the square's number being 0.
    EXPECT_EQ(board.ShownText(3, 3), "");
}

TEST(Board, ShownTextFollowsTheRotation)
{
    TBoard board;
    board.Rotation = 2;
    board.MakeMove(7, 7);
    EXPECT_EQ(board.ShownText(0, 0), "1") << "with two turns display cell A1 shows square H8";
    EXPECT_EQ(board.ShownText(7, 7), "");
    // The cell at A1 still holds the text written under the old rotation. ShownText looks up the
    // searched square for the rotation in force now, finds A1 empty and shows nothing.
    board.Rotation = 0;
    EXPECT_EQ(board.ShownText(0, 0), "") << "square A1 itself is empty";
}

}  // namespace

namespace {

TEST(Board, TakesEveryRectangleAndRefusesOtherShapes)
{
    // Both sides run from 0 to one past the largest, so each limit is tested from both sides.
    for (int columns = 0; columns <= MaxBoardSide + 1; ++columns)
        for (int rows = 0; rows <= MaxBoardSide + 1; ++rows) {
            const bool fits = columns >= MinBoardSide && columns <= MaxBoardSide && rows >= MinBoardSide
                              && rows <= MaxBoardSide;
            if (!fits) {
                // The extra parentheses keep the comma inside the braces from splitting the
                // macro's arguments.
                EXPECT_THROW((TBoard{columns, rows}), std::invalid_argument) << columns << " x " << rows;
                continue;
            }
            const TBoard board(columns, rows);
            EXPECT_EQ(board.Columns, columns);
            EXPECT_EQ(board.Rows, rows);
            EXPECT_EQ(board.SquareCount, columns * rows);
            // BoardSize is the side of a square board and 0 for any other shape, so a value of 0
            // marks a rectangle.
            EXPECT_EQ(board.BoardSize, columns == rows ? columns : 0) << columns << " x " << rows;
            EXPECT_EQ(board.ShownColumns(), columns);
            EXPECT_EQ(board.ShownRows(), rows);
        }
    // The square form keeps the square boards' range.
    EXPECT_THROW(TBoard{4}, std::invalid_argument);
    // The one-argument form starts at 5, while 4 x 4 needs the two-argument form used in the loop.
    EXPECT_EQ(TBoard(5).BoardSize, 5);
    EXPECT_EQ(TBoard(5).Columns, 5);
}

// On an empty board without pins a square is legal, free and on the board all at once, so OnBoard
// serves as the expected answer for both questions.
struct TRectangleMoveCase {
    int Columns;
    int Rows;
    TPoint Square;
    bool OnBoard;
    int Exits;  // on an empty board
};

// The move rule on a rectangle reaches to its own edges, the narrow side included.
TEST(Board, MoveRuleKeepsToTheRectangle)
{
    // Shapes come with their sides swapped to catch columns and rows being mixed up: column 3 is
    // off a 3 x 7 board but on a 7 x 3 one. The centre of 3 x 3 is a legal first square although
    // no knight's move leaves it.
    const TRectangleMoveCase cases[] = {
        {3, 7, {2, 6}, true, 2},  {3, 7, {3, 0}, false, 0}, {3, 7, {0, 7}, false, 0}, {3, 7, {1, 3}, true, 4},
        {7, 3, {6, 2}, true, 2},  {7, 3, {0, 3}, false, 0}, {7, 3, {7, 0}, false, 0}, {7, 3, {3, 1}, true, 4},
        {4, 3, {0, 0}, true, 2},  {3, 3, {1, 1}, true, 0},  {16, 9, {15, 8}, true, 2}, {16, 9, {8, 4}, true, 8},
        {16, 9, {8, 9}, false, 0},
    };
    for (const TRectangleMoveCase& c : cases) {
        TBoard board(c.Columns, c.Rows);
        EXPECT_EQ(board.IsLegalMove(c.Square.X, c.Square.Y), c.OnBoard)
            << c.Columns << " x " << c.Rows << ", " << c.Square.X << "," << c.Square.Y;
        EXPECT_EQ(board.IsFreeSquare(c.Square.X, c.Square.Y), c.OnBoard);
        EXPECT_EQ(board.CountExits(c.Square.X, c.Square.Y), c.Exits)
            << c.Columns << " x " << c.Rows << ", " << c.Square.X << "," << c.Square.Y;
    }
}

struct TColourCase {
    int Columns;
    int Rows;
    TPoint Start;
    TPoint End;
    bool Allowed;
};

TEST(Board, ColourRuleOfARectangle)
{
    // A tour alternates colours, so the parity of the number of squares decides the ends. On 16 x
    // 9, with 144 squares, (0, 0) and (15, 8) have coordinate sums 0 and 23, which differ in
    // parity and are allowed; (15, 7) sums to 22 and is refused.
    const TColourCase cases[] = {
        {3, 4, {0, 0}, {1, 0}, true},   // 12 squares: the ends differ in colour
        {3, 4, {0, 0}, {2, 0}, false},
        {4, 5, {0, 0}, {3, 4}, true},
        {5, 4, {0, 0}, {4, 3}, true},
        {6, 5, {1, 0}, {0, 1}, false},
        {3, 5, {0, 0}, {2, 4}, true},   // 15 squares: both ends of the corners' colour
        {5, 3, {2, 0}, {0, 2}, true},
        {3, 5, {0, 0}, {1, 0}, false},  // an end off the corners' colour
        {3, 5, {1, 0}, {0, 1}, false},  // both off it
        {7, 9, {3, 3}, {3, 3}, false},  // one square twice
        {16, 9, {0, 0}, {15, 8}, true},
        {16, 9, {0, 0}, {15, 7}, false},
    };
    for (const TColourCase& c : cases)
        EXPECT_EQ(ColoursAllowTour(c.Columns, c.Rows, c.Start, c.End), c.Allowed)
            << c.Columns << " x " << c.Rows << ", " << CellName(c.Start.X, c.Start.Y) << " to "
            << CellName(c.End.X, c.End.Y);
}

struct TShapeCase {
    int Columns;
    int Rows;
    friend void PrintTo(const TShapeCase& ACase, std::ostream* AOut) { *AOut << ACase.Columns << " x " << ACase.Rows; }
};

class RectangleTurnTest : public testing::TestWithParam<TShapeCase> {};

// A quarter turn of a C x R board as shown gives an R x C board: every square
// lands on it, no two on one, the corners go round clockwise, and four single
// turns, each on the shape the last one left, are as many turns at once.
TEST_P(RectangleTurnTest, RotatePointTurnsTheBoardOntoItsTranspose)
{
    const int c = GetParam().Columns;
    const int r = GetParam().Rows;
    // A quarter turn takes (x, y) to (r - 1 - y, x), so the new column comes from the old row and
    // its range is the old number of rows.
    EXPECT_EQ(RotatePoint(1, c, r, 0, 0), (TPoint{r - 1, 0})) << "top left to top right";
    EXPECT_EQ(RotatePoint(1, c, r, c - 1, 0), (TPoint{r - 1, c - 1})) << "top right to bottom right";
    EXPECT_EQ(RotatePoint(1, c, r, c - 1, r - 1), (TPoint{0, c - 1})) << "bottom right to bottom left";
    EXPECT_EQ(RotatePoint(2, c, r, 0, 0), (TPoint{c - 1, r - 1}));
    EXPECT_EQ(RotatePoint(3, c, r, 0, 0), (TPoint{0, c - 1}));
    for (int k = 0; k <= 4; ++k) {
        // An odd number of quarter turns swaps the sides, an even number keeps them.
        const int turnedColumns = k % 2 == 0 ? c : r;
        const int turnedRows = k % 2 == 0 ? r : c;
        std::vector<bool> hit(static_cast<std::size_t>(c * r), false);
        for (int x = 0; x < c; ++x)
            for (int y = 0; y < r; ++y) {
                TPoint stepwise{x, y};
                for (int i = 0; i < k; ++i)
                    stepwise = i % 2 == 0 ? RotatePoint(1, c, r, stepwise.X, stepwise.Y)
                                          : RotatePoint(1, r, c, stepwise.X, stepwise.Y);
                const TPoint turned = RotatePoint(k, c, r, x, y);
                EXPECT_EQ(turned, stepwise) << k << " turns of " << x << "," << y;
                // Stops the test here if the square is off the turned board, because the index
                // below would otherwise reach outside the vector.
                ASSERT_TRUE(turned.X >= 0 && turned.X < turnedColumns && turned.Y >= 0 && turned.Y < turnedRows)
                    << k << " turns of " << x << "," << y;
                // Counts row by row on the turned shape. On 3 x 4, one turn takes (2, 1) to (2, 2)
                // on a 4 x 3 board, which is index 2 * 4 + 2 = 10 of 12.
                const auto index = static_cast<std::size_t>(turned.Y * turnedColumns + turned.X);
                // With as many squares as places, all in range and none hit twice, every place is
                // filled.
                EXPECT_FALSE(hit[index]) << k << " turns of " << x << "," << y;
                hit[index] = true;
            }
    }
}

// A board built for the turned search shows the board as chosen: the display
// mapping takes every searched square back where RotatePoint took it from, and
// a move is written and shown there.
TEST_P(RectangleTurnTest, TurnedBoardShowsTheShapeAsChosen)
{
    const int c = GetParam().Columns;
    const int r = GetParam().Rows;
    for (int rotation = 0; rotation < 4; ++rotation) {
        const bool odd = rotation % 2 == 1;
        // The board is built in the shape that is searched, so the sides are swapped for an odd
        // rotation; shown turned back, it must have c columns and r rows again.
        TBoard board(odd ? r : c, odd ? c : r);
        board.Rotation = rotation;
        ASSERT_EQ(board.ShownColumns(), c) << "rotation " << rotation;
        ASSERT_EQ(board.ShownRows(), r) << "rotation " << rotation;
        for (int x = 0; x < c; ++x)
            for (int y = 0; y < r; ++y) {
                const TPoint searched = RotatePoint(rotation, c, r, x, y);
                // The board is empty at this point in each round, so the move is always number 1.
                // The undo below has to clear the number and the text before the next square.
                board.MakeMove(searched.X, searched.Y);
                EXPECT_EQ((TPoint{board.DisplayCol(), board.DisplayRow()}), (TPoint{x, y})) << "rotation " << rotation;
                EXPECT_EQ(board.Cells(x, y), "1") << "rotation " << rotation << ", " << x << "," << y;
                EXPECT_EQ(board.ShownText(x, y), "1") << "rotation " << rotation << ", " << x << "," << y;
                board.UndoMove();
                EXPECT_EQ(board.Cells(x, y), "");
                EXPECT_EQ(board.ShownText(x, y), "");
            }
        // Runs over the searched shape, not the shown one, since Col and Row are squares of the
        // search.
        for (int x = 0; x < board.Columns; ++x)
            for (int y = 0; y < board.Rows; ++y) {
                board.Col = x;
                board.Row = y;
                EXPECT_EQ(RotatePoint(rotation, c, r, board.DisplayCol(), board.DisplayRow()), (TPoint{x, y}))
                    << "rotation " << rotation;
            }
    }
}

// Holds shapes with their transposes, the narrowest sides against the longest, and squares, where
// a turn keeps the shape.
INSTANTIATE_TEST_SUITE_P(Board, RectangleTurnTest,
                         testing::Values(TShapeCase{3, 4}, TShapeCase{4, 3}, TShapeCase{3, 3}, TShapeCase{3, 16},
                                         TShapeCase{16, 3}, TShapeCase{5, 6}, TShapeCase{7, 12}, TShapeCase{16, 9},
                                         TShapeCase{8, 8}),
                         [](const testing::TestParamInfo<TShapeCase>& info) {
                             // A test name may not contain spaces, so this writes 3x4 where
                             // PrintTo writes "3 x 4".
                             return std::to_string(info.param.Columns) + "x" + std::to_string(info.param.Rows);
                         });

// The whole numbering of a turned, reversed attempt on the transposed board is
// shown counted from the other end on the board as chosen.
TEST(Board, ReversedTurnedPathIsShownFromTheOtherEnd)
{
    TBoard board(4, 3);  // searched 4 x 3, shown 3 x 4
    board.Rotation = 1;
    board.Reversed = true;
    board.MakeMove(0, 0);
    board.MakeMove(1, 2);
    // The shown board is indexed by column and then row. Row 3 exists only because the searched 4
    // x 3 board is shown as 3 x 4.
    const TShownBoard shown = ShownBoard(board);
    EXPECT_EQ(shown[0][3], 12) << "square (0, 0) searched is shown at (0, 3), numbered 12 of 12";
    // Move 2 of 12 counted from the other end is 12 + 1 - 2 = 11.
    EXPECT_EQ(shown[2][2], 11) << "square (1, 2) searched is shown at (2, 2)";
    // The text written by MakeMove must agree with the numbers that ShownBoard works out.
    EXPECT_EQ(board.Cells(2, 2), "11");
}

}  // namespace
