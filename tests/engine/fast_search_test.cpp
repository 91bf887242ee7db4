// The fast search against the readable one: the same tries, result and board
// after every attempt, the same calls of the host with the same board behind
// them, whatever the host changes in its pumps.
#include "batch_plan.h"
#include "board.h"
#include "board_text.h"
#include "tour_jobs.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <functional>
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
    for (int col = 0; col < ABoard.BoardSize; ++col)
        for (int row = 0; row < ABoard.BoardSize; ++row) {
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

// A board and its tour jobs on one call log.
struct TRig {
    TCallLog Host;
    TBoard Board;
    TTourJobs Jobs{Board, Host};
    TRig(int ASize, int ABudget, bool AReadable) : Board(ASize, &Host)
    {
        Host.Board = &Board;
        Board.MaxMoves = ABudget;
        Jobs.ReadableSearch = AReadable;
    }
};

// The eight rungs of the ladder for a pair: move 1, move N * N, rotation, reversed.
struct TRung {
    TPoint MoveOne;
    TPoint MoveLast;
    int Rotation;
    bool Reversed;
};

std::vector<TRung> Ladder(int ASize, TPoint S, TPoint E)
{
    std::vector<TRung> rungs{{S, E, 0, false}, {E, S, 0, true}};
    for (int i = 1; i <= 3; ++i) {
        S = RotatePoint(1, ASize, S.X, S.Y);
        E = RotatePoint(1, ASize, E.X, E.Y);
        rungs.push_back({S, E, i, false});
        rungs.push_back({E, S, i, true});
    }
    return rungs;
}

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
// with both searches; returns what differs, and counts the attempts compared.
std::vector<std::string> CompareAttempts(int ASize, int ABudget, const std::vector<TPair>& APairs, int& AAttempts)
{
    TCoreGuard guard;
    std::vector<std::string> problems;
    // A rig per search, so that each attempt starts where the same search left
    // the board before it.
    TRig reference(ASize, ABudget, true);
    TRig portable(ASize, ABudget, false);
    TRig popcnt(ASize, ABudget, false);
    for (const TPair& pair : APairs) {
        if (!ColoursAllowTour(ASize, pair.Start, pair.End))
            continue;
        for (const TRung& rung : Ladder(ASize, pair.Start, pair.End)) {
            const auto run = [&](TRig& ARig) {
                ARig.Host.Clear();
                ARig.Board.Tag = StopNone;
                ARig.Jobs.WritePair(rung.MoveOne.X, rung.MoveOne.Y, rung.MoveLast.X, rung.MoveLast.Y);
                return StateOf(ARig.Board, ARig.Jobs.RunAttempt(rung.Rotation, rung.Reversed));
            };
            const TState expected = run(reference);
            ++AAttempts;
            for (const TSearchCore core : Cores) {
                SetSearchCore(core);
                TRig& fast = core == TSearchCore::Portable ? portable : popcnt;
                const TState got = run(fast);
                const std::string attempt = CellName(rung.MoveOne.X, rung.MoveOne.Y) + " to "
                                            + CellName(rung.MoveLast.X, rung.MoveLast.Y) + " turned "
                                            + std::to_string(rung.Rotation) + (rung.Reversed ? " reversed" : "")
                                            + ", " + CoreName(core) + ": ";
                if (got != expected)
                    problems.push_back(attempt + Describe(got) + "\n    readable search: " + Describe(expected));
                else if (fast.Host.Calls != reference.Host.Calls)
                    problems.push_back(attempt + "the pumps differ");
                else if (fast.Host.PumpsAfterChange != fast.Host.Pumps)
                    problems.push_back(attempt + "a pump came without BoardChanged before it");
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
    const auto problems = CompareAttempts(8, GetParam().Budget, QuadrantPairs(8, GetParam().Quadrant), attempts);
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

// Every size: two start squares, a corner and one inside, against every end square.
class FastSearchSizeTest : public testing::TestWithParam<int> {};

TEST_P(FastSearchSizeTest, SampledAttemptsMatchTheReadableSearch)
{
    const int n = GetParam();
    std::vector<TPair> pairs;
    for (const TPoint start : {TPoint{0, 0}, TPoint{2, 1}})
        for (int j = 0; j < n * n; ++j)
            pairs.push_back({start, {j % n, j / n}});
    for (const int budget : {70, n * n * 3 / 2 + 20}) {
        int attempts = 0;
        EXPECT_EQ(CompareAttempts(n, budget, pairs, attempts), std::vector<std::string>{}) << "budget " << budget;
        EXPECT_GE(attempts, n * n / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(FastSearch, FastSearchSizeTest, testing::Range(MinBoardSize, MaxBoardSize + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Size" + std::to_string(info.param); });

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
