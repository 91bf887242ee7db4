// The fast search against the readable one: the same tries, result and board
// after every attempt, the same calls of the host with the same board behind
// them, whatever the host changes in its pumps.
#include "batch_plan.h"
#include "board.h"
#include "board_text.h"
#include "tour_validator.h"
#include "tour_jobs.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a search leaves on the board.
struct TState {
    bool Solved = false;
    std::int64_t Tries = 0;
    int MoveCount = 0;
    int HighestMove = 0;
    TPoint Cell;
    TPoint Prev;
    std::vector<TPoint> Path;
    TShownBoard Squares{};
    friend bool operator==(const TState&, const TState&) = default;
};

TState StateOf(const TBoard& ABoard, bool ASolved)
{
    TState state{ASolved, ABoard.Tries, ABoard.MoveCount, ABoard.HighestMove,
                 {ABoard.Col, ABoard.Row}, {ABoard.PrevCol, ABoard.PrevRow}, {}, {}};
    for (int k = 1; k <= ABoard.MoveCount; ++k)
        state.Path.push_back(ABoard.Moves[static_cast<std::size_t>(k)]);
    for (int col = 0; col < MaxBoardSize; ++col)
        for (int row = 0; row < MaxBoardSize; ++row)
            state.Squares[col][row] = ABoard.Squares[col][row];
    return state;
}

std::string Describe(const TState& AState)
{
    std::ostringstream out;
    out << (AState.Solved ? "solved" : "not solved") << ", tries " << AState.Tries << ", moves " << AState.MoveCount
        << ", highest " << AState.HighestMove << ", cell " << AState.Cell.X << "," << AState.Cell.Y << ", previous "
        << AState.Prev.X << "," << AState.Prev.Y << ", path";
    for (const TPoint& p : AState.Path)
        out << ' ' << CellName(p.X, p.Y);
    return out.str();
}

// The board as the host sees it in a pump, and whether it holds together: move
// k on the square of Moves[k], nothing else occupied.
std::string PumpView(const TBoard& ABoard)
{
    std::ostringstream out;
    out << "pump at " << ABoard.Tries << " tries, " << ABoard.MoveCount << " moves, highest " << ABoard.HighestMove
        << ", cell " << ABoard.Col << "," << ABoard.Row << " after " << ABoard.PrevCol << "," << ABoard.PrevRow;
    int occupied = 0;
    std::uint64_t hash = 14695981039346656037ULL;
    for (int col = 0; col < ABoard.Columns; ++col)
        for (int row = 0; row < ABoard.Rows; ++row) {
            occupied += ABoard.Squares[col][row] != 0;
            hash = (hash ^ static_cast<std::uint64_t>(ABoard.Squares[col][row])) * 1099511628211ULL;
        }
    bool pathOnSquares = occupied == ABoard.MoveCount;
    for (int k = 1; k <= ABoard.MoveCount; ++k) {
        const TPoint p = ABoard.Moves[static_cast<std::size_t>(k)];
        pathOnSquares = pathOnSquares && ABoard.Squares[p.X][p.Y] == k;
    }
    out << ", squares " << hash << (pathOnSquares ? "" : ", NOT THE PATH");
    return out.str();
}

// Records every call of the search, with the board behind each pump.
class TCallLog : public TBoardHost, public TTourHost {
public:
    const TBoard* Board = nullptr;
    std::vector<std::string> Calls;  // pumps, pauses and progress lines in order
    std::vector<std::int64_t> PumpTries;
    int Pumps = 0;
    int Changes = 0;               // BoardChanged calls
    int PumpsAfterChange = 0;      // pumps whose last call before them was BoardChanged
    std::function<void(int)> OnPump;

    void ProcessMessages() override
    {
        ++Pumps;
        PumpsAfterChange += FChanged;
        FChanged = false;
        PumpTries.push_back(Board->Tries);
        Calls.push_back(PumpView(*Board));
        if (OnPump)
            OnPump(Pumps);
    }
    void Sleep(int AMilliseconds) override
    {
        FChanged = false;
        Calls.push_back("sleep " + std::to_string(AMilliseconds));
    }
    void ShowProgress(std::string_view AText) override
    {
        FChanged = false;
        Calls.emplace_back(AText);
    }
    void BoardChanged() override
    {
        ++Changes;
        FChanged = true;
    }
    void Clear()
    {
        Calls.clear();
        PumpTries.clear();
        Pumps = Changes = PumpsAfterChange = 0;
        FChanged = false;
    }

private:
    bool FChanged = false;
};

// A board shape: columns x rows, as the user sees it.
struct TShape {
    int Columns;
    int Rows;
    bool IsSquare() const { return Columns == Rows; }
    int Squares() const { return Columns * Rows; }
};

std::string ShapeName(TShape AShape)
{
    return std::to_string(AShape.Columns) + "x" + std::to_string(AShape.Rows);
}

// The eight rungs of the ladder for a pair: move 1, the last move, rotation,
// reversed; the turned rungs' squares are on the turned board.
struct TRung {
    TPoint MoveOne;
    TPoint MoveLast;
    int Rotation;
    bool Reversed;
};

std::vector<TRung> Ladder(TShape AShape, TPoint S, TPoint E)
{
    std::vector<TRung> rungs;
    for (int i = 0; i <= 3; ++i) {
        const TPoint s = RotatePoint(i, AShape.Columns, AShape.Rows, S.X, S.Y);
        const TPoint e = RotatePoint(i, AShape.Columns, AShape.Rows, E.X, E.Y);
        rungs.push_back({s, e, i, false});
        rungs.push_back({e, s, i, true});
    }
    return rungs;
}

// The boards of a shape on one call log: a square board runs its attempts
// through its tour jobs, as the program runs them; a rectangle, which the jobs
// do not take, runs them here as the launcher would, on the board as chosen
// and, turned by a quarter or three, on its transpose.
struct TRig {
    TCallLog Host;
    TBoard Board;
    TBoard Turned;
    std::optional<TTourJobs> Jobs;
    bool Readable;
    TRig(TShape AShape, int ABudget, bool AReadable)
        : Board(AShape.Columns, AShape.Rows, &Host), Turned(AShape.Rows, AShape.Columns, &Host), Readable(AReadable)
    {
        Board.MaxMoves = ABudget;
        Turned.MaxMoves = ABudget;
        if (AShape.IsSquare()) {
            Jobs.emplace(Board, Host);
            Jobs->ReadableSearch = AReadable;
        }
    }
    // The board that the attempt of ARung ran on.
    TBoard& BoardOf(const TRung& ARung) { return Jobs || ARung.Rotation % 2 == 0 ? Board : Turned; }
    bool RunAttempt(const TRung& ARung)
    {
        TBoard& board = BoardOf(ARung);
        Host.Board = &board;
        Host.Clear();
        board.Tag = StopNone;
        if (Jobs) {
            Jobs->WritePair(ARung.MoveOne.X, ARung.MoveOne.Y, ARung.MoveLast.X, ARung.MoveLast.Y);
            return Jobs->RunAttempt(ARung.Rotation, ARung.Reversed);
        }
        board.ClearMoves();
        board.MoveCount = 0;
        board.Tries = 0;
        board.Rotation = ARung.Rotation;
        board.Reversed = ARung.Reversed;
        board.HighestMove = 1;
        board.ConstraintCount = 2;
        board.Constraints[1] = {1, ARung.MoveOne.X + 1, ARung.MoveOne.Y + 1};
        board.Constraints[2] = {board.SquareCount, ARung.MoveLast.X + 1, ARung.MoveLast.Y + 1};
        board.MakeMove(ARung.MoveOne.X, ARung.MoveOne.Y);
        return Readable ? board.Solve(board.Col, board.Row) : board.SolveFast(board.Col, board.Row);
    }
};

// Restores the core chosen for this processor when a test ends.
struct TCoreGuard {
    TSearchCore Saved = SearchCore();
    ~TCoreGuard() { SetSearchCore(Saved); }
};

// Both fast cores; on a processor without the vector core both runs take the
// portable one, which RunsTheCoreChosenForTheProcessor tells apart.
constexpr TSearchCore Cores[] = {TSearchCore::Portable, TSearchCore::Vector};

const char* CoreName(TSearchCore ACore)
{
    return ACore == TSearchCore::Portable ? "portable core" : "vector core";
}

// Runs the attempts of APairs as the ladder runs them, up to the first success,
// with both searches; returns what differs, and counts the attempts compared
// and the tours found. A tour found is checked as the user sees it, on the
// board as chosen, from the pair's start to its end.
std::vector<std::string> CompareAttempts(TShape AShape, int ABudget, const std::vector<TPair>& APairs, int& AAttempts,
                                         int& ATours)
{
    TCoreGuard guard;
    std::vector<std::string> problems;
    // A rig per search, so that each attempt starts where the same search left
    // the board before it.
    TRig reference(AShape, ABudget, true);
    TRig portable(AShape, ABudget, false);
    TRig popcnt(AShape, ABudget, false);
    for (const TPair& pair : APairs) {
        if (!ColoursAllowTour(AShape.Columns, AShape.Rows, pair.Start, pair.End))
            continue;
        for (const TRung& rung : Ladder(AShape, pair.Start, pair.End)) {
            const auto run = [&](TRig& ARig) { return StateOf(ARig.BoardOf(rung), ARig.RunAttempt(rung)); };
            const TState expected = run(reference);
            ++AAttempts;
            const std::string attempt = ShapeName(AShape) + " " + CellName(rung.MoveOne.X, rung.MoveOne.Y) + " to "
                                        + CellName(rung.MoveLast.X, rung.MoveLast.Y) + " turned "
                                        + std::to_string(rung.Rotation) + (rung.Reversed ? " reversed" : "") + ", ";
            if (expected.Solved) {
                ++ATours;
                const TBoard& board = reference.BoardOf(rung);
                if (board.ShownColumns() != AShape.Columns || board.ShownRows() != AShape.Rows)
                    problems.push_back(attempt + "shown on a board of another shape");
                const std::string fault
                    = ValidateTour(ShownBoard(board), AShape.Columns, AShape.Rows, pair.Start, pair.End);
                if (!fault.empty())
                    problems.push_back(attempt + "the tour as shown: " + fault);
            }
            for (const TSearchCore core : Cores) {
                SetSearchCore(core);
                TRig& fast = core == TSearchCore::Portable ? portable : popcnt;
                const TState got = run(fast);
                if (got != expected)
                    problems.push_back(attempt + CoreName(core) + ": " + Describe(got) + "\n    readable search: "
                                       + Describe(expected));
                else if (fast.Host.Calls != reference.Host.Calls)
                    problems.push_back(attempt + CoreName(core) + ": the pumps differ");
                else if (fast.Host.PumpsAfterChange != fast.Host.Pumps)
                    problems.push_back(attempt + CoreName(core) + ": a pump came without BoardChanged before it");
                if (problems.size() > 5)
                    return problems;
            }
            if (expected.Solved)
                break;
        }
    }
    return problems;
}

struct TQuadrantCase {
    int Quadrant;
    int Budget;
    friend void PrintTo(const TQuadrantCase& ACase, std::ostream* AOut)
    {
        *AOut << "quadrant " << ACase.Quadrant << " at budget " << ACase.Budget;
    }
};

class FastSearchQuadrantTest : public testing::TestWithParam<TQuadrantCase> {};

TEST_P(FastSearchQuadrantTest, EveryAttemptMatchesTheReadableSearch)
{
    int attempts = 0;
    int tours = 0;
    const auto problems
        = CompareAttempts({8, 8}, GetParam().Budget, QuadrantPairs(8, GetParam().Quadrant), attempts, tours);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_GE(attempts, 512);
}

std::vector<TQuadrantCase> QuadrantCases()
{
    std::vector<TQuadrantCase> cases;
    for (const int budget : {0, 1, 63, 64, 65, 100, 1000, 5000, 20000})
        for (int quadrant = 1; quadrant <= 4; ++quadrant)
            cases.push_back({quadrant, budget});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FastSearch, FastSearchQuadrantTest, testing::ValuesIn(QuadrantCases()),
                         [](const testing::TestParamInfo<TQuadrantCase>& info) {
                             return "Quadrant" + std::to_string(info.param.Quadrant) + "Budget"
                                    + std::to_string(info.param.Budget);
                         });

// A shape of the sampled comparison, and whether some sampled pair has a tour.
struct TShapeCase {
    TShape Shape;
    bool HasTours;
    friend void PrintTo(const TShapeCase& ACase, std::ostream* AOut) { *AOut << ShapeName(ACase.Shape); }
};

// Every square size; rectangles of every kind: narrow and wide, one word of
// squares with and without room in a key for a square's name, two words, four
// words; and the shapes without any tour.
std::vector<TShapeCase> ShapeCases()
{
    std::vector<TShapeCase> cases;
    for (int n = MinBoardSize; n <= MaxBoardSize; ++n)
        cases.push_back({{n, n}, true});
    const TShape withTours[] = {{3, 4}, {4, 3}, {3, 7}, {7, 3}, {5, 6}, {6, 5}, {3, 12}, {12, 3}, {4, 16},
                                {16, 4}, {7, 9}, {9, 7}, {5, 13}, {3, 16}, {16, 3}, {7, 12}, {12, 7}, {8, 16},
                                {16, 9}, {9, 16}};
    for (const TShape shape : withTours)
        cases.push_back({shape, true});
    const TShape tourless[] = {{3, 3}, {4, 4}, {3, 5}, {5, 3}, {3, 6}, {6, 3}};
    for (const TShape shape : tourless)
        cases.push_back({shape, false});
    return cases;
}

// Two start squares, a corner and one inside, against every end square.
class FastSearchSizeTest : public testing::TestWithParam<TShapeCase> {};

TEST_P(FastSearchSizeTest, SampledAttemptsMatchTheReadableSearch)
{
    const TShape shape = GetParam().Shape;
    std::vector<TPair> pairs;
    for (const TPoint start : {TPoint{0, 0}, TPoint{2, 1}})
        for (int j = 0; j < shape.Squares(); ++j)
            pairs.push_back({start, {j % shape.Columns, j / shape.Columns}});
    // The narrow rectangles need a longer search than a square to find a tour.
    std::vector<int> budgets{70, shape.Squares() * 3 / 2 + 20};
    if (!shape.IsSquare())
        budgets.push_back(3000);
    int tours = 0;
    for (const int budget : budgets) {
        int attempts = 0;
        EXPECT_EQ(CompareAttempts(shape, budget, pairs, attempts, tours), std::vector<std::string>{})
            << "budget " << budget;
        EXPECT_GE(attempts, shape.IsSquare() ? shape.Squares() / 2 : 4);
    }
    EXPECT_EQ(tours > 0, GetParam().HasTours) << tours << " tours";
}

INSTANTIATE_TEST_SUITE_P(FastSearch, FastSearchSizeTest, testing::ValuesIn(ShapeCases()),
                         [](const testing::TestParamInfo<TShapeCase>& info) {
                             return info.param.Shape.IsSquare() ? "Size" + std::to_string(info.param.Shape.Columns)
                                                                : "Shape" + ShapeName(info.param.Shape);
                         });

// One attempt as the launcher starts it, move 1 on AStart and move N * N pinned to AEnd.
void StartAttempt(TBoard& ABoard, TPoint AStart, TPoint AEnd, int AMaxMoves)
{
    ABoard.MaxMoves = AMaxMoves;
    ABoard.HighestMove = 1;
    ABoard.ConstraintCount = 2;
    ABoard.Constraints[1] = {1, AStart.X + 1, AStart.Y + 1};
    ABoard.Constraints[2] = {ABoard.SquareCount, AEnd.X + 1, AEnd.Y + 1};
    ABoard.MakeMove(AStart.X, AStart.Y);
}

// The best core for the processor, asked here without the engine's help: the
// vector core needs popcnt, SSSE3 and SSE4.1, the portable one popcnt (on
// x86-64, where the compiler's popcount needs it).
TSearchCore BestCoreHere()
{
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt"))
        return TSearchCore::Readable;
    return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1") ? TSearchCore::Vector
                                                                                : TSearchCore::Portable;
#else
    return TSearchCore::Portable;
#endif
}

// The processor's best core runs unless another is forced; a core it lacks
// gives way to the best it has; the board tells which core ran, and every core
// leaves the same board. A delay or a setup of other constraints runs Solve.
TEST(FastSearch, RunsTheCoreChosenForTheProcessor)
{
    TCoreGuard guard;
    const TSearchCore best = BestCoreHere();
    EXPECT_EQ(DefaultSearchCore(), best);
    EXPECT_EQ(SearchCore(), best) << "the core in use when none was forced";

    const auto run = [](bool AFast, int ADelay) {
        TBoard board;
        StartAttempt(board, {1, 0}, {2, 6}, 5000);
        board.Delay = ADelay;
        const bool solved = AFast ? board.SolveFast(1, 0) : board.Solve(1, 0);
        return std::make_pair(StateOf(board, solved), board.LastFastCore());
    };
    const TState expected = run(false, 0).first;
    for (const TSearchCore core : {TSearchCore::Readable, TSearchCore::Portable, TSearchCore::Vector}) {
        const TSearchCore taken = static_cast<int>(core) <= static_cast<int>(best) ? core : best;
        EXPECT_EQ(SetSearchCore(core), taken);
        EXPECT_EQ(SearchCore(), taken);
        const auto [state, ran] = run(true, 0);
        EXPECT_EQ(ran, taken) << "forced " << static_cast<int>(core);
        EXPECT_EQ(state, expected) << Describe(state);
        EXPECT_EQ(run(true, 1).second, TSearchCore::Readable) << "with a delay";
    }
    SetSearchCore(best);
    TBoard board;
    StartAttempt(board, {0, 0}, {7, 6}, 1000);
    board.Constraints[2].Move = 40;
    board.SolveFast(0, 0);
    EXPECT_EQ(board.LastFastCore(), TSearchCore::Readable) << "a pin the fast search does not take";
}

// What the host changes in pump k, and in which board.
struct TSteerCase {
    const char* Name;
    int Size;
    TPoint Start;
    TPoint End;
    int Budget;
    std::function<void(TBoard&, int)> Steer;
    friend void PrintTo(const TSteerCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class FastSearchSteeringTest : public testing::TestWithParam<TSteerCase> {};

TEST_P(FastSearchSteeringTest, HonoursWhatThePumpsChange)
{
    TCoreGuard guard;
    const TSteerCase& c = GetParam();
    const auto run = [&](bool AFast, std::vector<std::string>& ACalls) {
        TCallLog host;
        TBoard board(c.Size, &host);
        host.Board = &board;
        host.OnPump = [&](int APump) { c.Steer(board, APump); };
        StartAttempt(board, c.Start, c.End, c.Budget);
        const bool solved = AFast ? board.SolveFast(c.Start.X, c.Start.Y) : board.Solve(c.Start.X, c.Start.Y);
        ACalls = host.Calls;
        EXPECT_GE(host.Pumps, 3) << "the case must reach its third pump";
        return StateOf(board, solved);
    };
    std::vector<std::string> expectedCalls;
    const TState expected = run(false, expectedCalls);
    for (const TSearchCore core : Cores) {
        SetSearchCore(core);
        std::vector<std::string> calls;
        const TState got = run(true, calls);
        EXPECT_EQ(got, expected) << CoreName(core) << ": " << Describe(got) << "\n    readable search: "
                                 << Describe(expected);
        EXPECT_EQ(calls, expectedCalls) << CoreName(core);
    }
}

// B1 to C7 fails at budget 5000 and needs thousands of tries at any budget.
INSTANTIATE_TEST_SUITE_P(
    FastSearch, FastSearchSteeringTest,
    testing::Values(
        TSteerCase{"BudgetRaised", 8, {1, 0}, {2, 6}, 9000,
                   [](TBoard& B, int APump) { if (APump == 2) B.MaxMoves = 20000; }},
        TSteerCase{"BudgetLowered", 8, {1, 0}, {2, 6}, 20000,
                   [](TBoard& B, int APump) { if (APump == 3) B.MaxMoves = 5000; }},
        TSteerCase{"BudgetLoweredBelowTheTries", 8, {1, 0}, {2, 6}, 20000,
                   [](TBoard& B, int APump) { if (APump == 3) B.MaxMoves = 100; }},
        TSteerCase{"SliderMovedAtTheStart", 8, {1, 0}, {2, 6}, 9000,
                   [](TBoard& B, int APump) {
                       if (APump == 1) B.Delay = 4;
                       if (APump == 30) B.Delay = 0;
                   }},
        TSteerCase{"SliderMovedDuringTheSearch", 8, {1, 0}, {2, 6}, 9000,
                   [](TBoard& B, int APump) {
                       if (APump == 2) B.Delay = 3;
                       if (APump == 200) B.Delay = 0;
                   }},
        TSteerCase{"SliderMovedAndTheBudgetRaised", 8, {1, 0}, {2, 6}, 9000,
                   [](TBoard& B, int APump) {
                       if (APump == 2) B.Delay = 3;
                       if (APump == 40) B.MaxMoves = 30000;
                       if (APump == 90) B.Delay = 0;
                   }},
        TSteerCase{"StopCurrent", 8, {1, 0}, {2, 6}, 20000,
                   [](TBoard& B, int APump) { if (APump == 3) B.Tag = StopThisTour; }},
        TSteerCase{"StopAll", 8, {1, 0}, {2, 6}, 20000,
                   [](TBoard& B, int APump) { if (APump == 3) B.Tag = StopEverything; }},
        TSteerCase{"StopAfterTheSliderMoved", 8, {1, 0}, {2, 6}, 20000,
                   [](TBoard& B, int APump) {
                       if (APump == 2) B.Delay = 1;
                       if (APump == 77) B.Tag = StopThisTour;
                   }},
        TSteerCase{"LargeBoardBudgetLowered", 13, {0, 0}, {5, 0}, 30000,
                   [](TBoard& B, int APump) { if (APump == 3) B.MaxMoves = 9000; }}),
    [](const testing::TestParamInfo<TSteerCase>& info) { return info.param.Name; });

// At full speed the search pumps at the very tries 0, 4096, 8192, ... and at no
// other: every try is followed by one step, and a step pumps when the tries are
// a multiple of 4096.
TEST(FastSearch, PumpsEvery4096TriesAtFullSpeed)
{
    TCoreGuard guard;
    for (int search = 0; search < 3; ++search) {
        if (search > 0)
            SetSearchCore(Cores[search - 1]);
        TCallLog host;
        TBoard board(&host);
        host.Board = &board;
        StartAttempt(board, {1, 0}, {2, 6}, 20000);
        const bool solved = search == 0 ? board.Solve(1, 0) : board.SolveFast(1, 0);
        const char* name = search == 0 ? "readable search" : CoreName(Cores[search - 1]);
        EXPECT_FALSE(solved) << name;
        ASSERT_GT(board.Tries, 4 * 4096) << name;
        std::vector<std::int64_t> expected;
        for (std::int64_t tries = 0; tries <= board.Tries; tries += 4096)
            expected.push_back(tries);
        EXPECT_EQ(host.PumpTries, expected) << name;
    }
}

TEST(FastSearch, TellsTheViewBeforeEachPumpAndAtTheEnd)
{
    TCallLog host;
    TBoard board(&host);
    host.Board = &board;
    StartAttempt(board, {1, 0}, {2, 6}, 20000);
    EXPECT_FALSE(board.SolveFast(1, 0));
    EXPECT_GE(host.Pumps, 5);
    EXPECT_EQ(host.PumpsAfterChange, host.Pumps);
    EXPECT_EQ(host.Changes, host.Pumps + 1) << "once more as the search ends";
}

// Setups the fast search does not take are searched by the readable one.
TEST(FastSearch, OtherConstraintsAreSearchedAsSolveSearches)
{
    const auto run = [](bool AFast, int APinMove) {
        TBoard board;
        StartAttempt(board, {0, 0}, {7, 6}, 1000);
        board.Constraints[2].Move = APinMove;
        const bool solved = AFast ? board.SolveFast(0, 0) : board.Solve(0, 0);
        return StateOf(board, solved);
    };
    for (const int pinMove : {0, 40, 63}) {
        const TState expected = run(false, pinMove);
        EXPECT_EQ(run(true, pinMove), expected) << "move " << pinMove << " pinned: " << Describe(expected);
    }
}

TEST(FastSearch, WorkedTourFromA1ToH7)
{
    TBoard board;
    StartAttempt(board, {0, 0}, {7, 6}, 100);
    ASSERT_TRUE(board.SolveFast(0, 0));
    EXPECT_EQ(board.Tries, 63);
    EXPECT_EQ(ShownBoard(board), ParseShownBoard(WorkedTourA1H7));
}

}  // namespace

namespace {

// Past the budget the fast search counts the candidates left in one sweep; the
// sweep must stop at a pump that falls among them, the last one included. With
// budgets just below 4096 the first failing try comes a few tries before the
// pump at 4096, with ever other numbers of candidates left; from B1 to F8 at
// budget 4001 the last of them is try 4096 itself.
TEST(FastSearch, BudgetSweepStopsAtThePumpAmongTheCandidatesLeft)
{
    TCoreGuard guard;
    for (const TPoint end : {TPoint{2, 6}, TPoint{5, 7}})
        for (int budget = 4000; budget < 4096; ++budget) {
            const auto pumps = [&](int ASearch) {
                TCallLog host;
                TBoard board(&host);
                host.Board = &board;
                StartAttempt(board, {1, 0}, end, budget);
                if (ASearch == 0)
                    board.Solve(1, 0);
                else
                    board.SolveFast(1, 0);
                return std::make_pair(board.Tries, host.Calls);
            };
            const auto expected = pumps(0);
            for (int core = 0; core < 2; ++core) {
                SetSearchCore(Cores[core]);
                EXPECT_EQ(pumps(1), expected) << "B1 to " << CellName(end.X, end.Y) << " at budget " << budget
                                              << ", " << CoreName(Cores[core]);
            }
        }
}

}  // namespace
