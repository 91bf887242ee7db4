#include "complete_search.h"
#include "path_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TPair {
    const char* Start;
    const char* End;
};

std::string PairText(TPoint AStart, TPoint AEnd)
{
    return CellName(AStart.X, AStart.Y) + " to " + CellName(AEnd.X, AEnd.Y);
}

// Searches one pair and, when it is found, checks the tour with the validator.
TVerdict SearchChecked(TCompleteSearch& ASearch, TPoint AStart, TPoint AEnd)
{
    const TVerdict verdict = ASearch.Search(AStart, AEnd);
    if (verdict == TVerdict::Found)
        EXPECT_EQ(ValidatePath(ASearch.Columns(), ASearch.Rows(), ASearch.Tour(), AStart, AEnd), "")
            << ASearch.Columns() << " x " << ASearch.Rows() << ", " << PairText(AStart, AEnd);
    else
        EXPECT_TRUE(ASearch.Tour().empty());
    return verdict;
}

std::vector<TPoint> Squares(int AColumns, int ARows)
{
    std::vector<TPoint> squares;
    for (int row = 0; row < ARows; ++row)
        for (int col = 0; col < AColumns; ++col)
            squares.push_back({col, row});
    return squares;
}

std::vector<TPoint> Squares(int N)
{
    return Squares(N, N);
}

// The 40 pairs of 8 x 8 that the Warnsdorff search with its ladder leaves
// unsolved at a budget of 100 move attempts, quadrants 1 to 4.
constexpr std::array<TPair, 40> OpenAtBudget100{{
    {"B1", "C7"}, {"B1", "B8"}, {"D1", "E1"}, {"D1", "D8"}, {"A2", "H2"},
    {"A2", "G3"}, {"C2", "B8"}, {"B3", "H2"}, {"A4", "H4"}, {"A4", "A5"},
    {"E1", "D1"}, {"E1", "E8"}, {"G1", "F7"}, {"G1", "G8"}, {"F2", "G8"},
    {"H2", "A2"}, {"H2", "B3"}, {"G3", "A2"}, {"H4", "A4"}, {"H4", "H5"},
    {"A5", "A4"}, {"A5", "H5"}, {"B6", "H7"}, {"A7", "G6"}, {"A7", "H7"},
    {"C7", "B1"}, {"B8", "B1"}, {"B8", "C2"}, {"D8", "D1"}, {"D8", "E8"},
    {"H5", "H4"}, {"H5", "A5"}, {"G6", "A7"}, {"F7", "G1"}, {"H7", "B6"},
    {"H7", "A7"}, {"E8", "E1"}, {"E8", "D8"}, {"G8", "G1"}, {"G8", "F2"},
}};

TEST(CompleteSearch, FindsEveryPairTheBudgetLeavesOpenOn8x8)
{
    TCompleteSearch search(8);
    for (const TPair& pair : OpenAtBudget100) {
        const TPoint start = LabelledSquare(pair.Start);
        const TPoint end = LabelledSquare(pair.End);
        EXPECT_EQ(SearchChecked(search, start, end), TVerdict::Found) << PairText(start, end);
        // Decided at once: a few thousand squares entered at most.
        EXPECT_LT(search.Nodes(), 100000) << PairText(start, end);
    }
}

// On 6 x 6 every pair of opposite colours has a tour; on 7 x 7 every pair of two
// distinct squares of the corners' colour.
TEST(CompleteSearch, FindsEveryPairOn6x6And7x7)
{
    for (const int n : {6, 7}) {
        TCompleteSearch search(n);
        int found = 0;
        for (const TPoint start : Squares(n))
            for (const TPoint end : Squares(n))
                if (ColoursAllowTour(n, start, end)) {
                    EXPECT_EQ(SearchChecked(search, start, end), TVerdict::Found) << PairText(start, end);
                    ++found;
                }
        EXPECT_EQ(found, n == 6 ? 648 : 600);
    }
}

// Every size: from a corner and from a middle square to every square of the last
// row that the colour rule allows.
TEST(CompleteSearch, FindsToursOnEverySize)
{
    for (int n = 6; n <= TCompleteSearch::MaxSize; ++n) {
        TCompleteSearch search(n);
        int searched = 0;
        // The middle square has the corners' colour on an odd board.
        for (const TPoint start : {TPoint{0, 0}, TPoint{n / 2, n / 2 - 1 + n % 2}})
            for (int col = 0; col < n; ++col) {
                const TPoint end{col, n - 1};
                if (!ColoursAllowTour(n, start, end))
                    continue;
                EXPECT_EQ(SearchChecked(search, start, end), TVerdict::Found) << n << " x " << n << ", "
                                                                              << PairText(start, end);
                ++searched;
            }
        EXPECT_EQ(searched, n % 2 == 0 ? n : n + 1);
    }
}

// On 5 x 5 many pairs have no tour: each verdict must agree with an exact count.
TEST(CompleteSearch, AgreesWithTheExactCountOn5x5)
{
    TCompleteSearch search(5);
    TCompleteSearch counter(5);
    int found = 0;
    int none = 0;
    for (const TPoint start : Squares(5))
        for (const TPoint end : Squares(5)) {
            if (!ColoursAllowTour(5, start, end))
                continue;
            const TVerdict verdict = SearchChecked(search, start, end);
            const TPoint prefix[] = {start};
            counter.CountTours(prefix, end);
            if (verdict == TVerdict::Found) {
                EXPECT_GT(counter.Count(), 0) << PairText(start, end);
                ++found;
            } else {
                EXPECT_EQ(verdict, TVerdict::NoTour) << PairText(start, end);
                EXPECT_EQ(counter.Count(), 0) << PairText(start, end);
                ++none;
            }
        }
    EXPECT_EQ(found + none, 13 * 12);
    EXPECT_GT(found, 0);
    EXPECT_GT(none, 0);
    // A corner to the opposite corner has a tour.
    EXPECT_EQ(search.Search({0, 0}, {4, 4}), TVerdict::Found);
}

// The search without Warnsdorff's order still decides, and just as the ordered one.
TEST(CompleteSearch, PlainOrderDecidesTheSame)
{
    TCompleteSearch ordered(5);
    TCompleteSearch plain(5);
    plain.Ordered = false;
    for (const TPoint start : Squares(5))
        for (const TPoint end : Squares(5))
            if (ColoursAllowTour(5, start, end)) {
                EXPECT_EQ(SearchChecked(plain, start, end), ordered.Search(start, end)) << PairText(start, end);
            }
    TCompleteSearch plain6(6);
    plain6.Ordered = false;
    EXPECT_EQ(SearchChecked(plain6, {0, 0}, {5, 4}), TVerdict::Found);
}

TEST(CompleteSearch, PairsTheColourRuleForbidsHaveNoTour)
{
    struct TCase {
        int N;
        TPoint Start;
        TPoint End;
    };
    const TCase cases[] = {
        {8, {0, 0}, {7, 7}},  // same colour on an even board
        {8, {3, 3}, {3, 3}},  // one square twice
        {6, {0, 0}, {2, 2}},
        {5, {0, 0}, {1, 0}},  // odd board: an end off the corners' colour
        {5, {1, 0}, {0, 0}},
        {5, {1, 0}, {2, 1}},  // both off the corners' colour
        {7, {0, 0}, {0, 0}},
    };
    for (const TCase& c : cases) {
        TCompleteSearch search(c.N);
        EXPECT_EQ(search.Search(c.Start, c.End), TVerdict::NoTour) << c.N << ", " << PairText(c.Start, c.End);
        EXPECT_EQ(search.Nodes(), 0);
        EXPECT_TRUE(search.Tour().empty());
        EXPECT_FALSE(ColoursAllowTour(c.N, c.Start, c.End));
    }
    EXPECT_TRUE(ColoursAllowTour(8, {0, 0}, {7, 6}));
    EXPECT_TRUE(ColoursAllowTour(5, {0, 0}, {2, 2}));
    EXPECT_TRUE(ColoursAllowTour(5, {1, 1}, {4, 0}));
}

TEST(CompleteSearch, RefusesSizesOutsideItsRange)
{
    for (const int n : {-1, 0, 4, 17, 64})
        EXPECT_THROW(TCompleteSearch{n}, std::invalid_argument) << n;
    EXPECT_EQ(TCompleteSearch(TCompleteSearch::MinSize).Size(), 5);
    EXPECT_EQ(TCompleteSearch(TCompleteSearch::MaxSize).Size(), 16);
}

TEST(CompleteSearch, RefusesRectanglesOutsideItsRange)
{
    const std::array<std::array<int, 2>, 5> refused{{{2, 5}, {5, 2}, {17, 3}, {3, 17}, {0, 0}}};
    for (const auto& [columns, rows] : refused)
        EXPECT_THROW((TCompleteSearch{columns, rows}), std::invalid_argument) << columns << " x " << rows;
    const TCompleteSearch narrow(3, 16);
    EXPECT_EQ(narrow.Columns(), 3);
    EXPECT_EQ(narrow.Rows(), 16);
    EXPECT_EQ(narrow.Size(), 0) << "not a square";
    EXPECT_EQ(TCompleteSearch(4, 4).Size(), 4);
}

struct TRectangleCount {
    int Columns;
    int Rows;
    std::int64_t DirectedTours;  // open tours, each counted from both ends
};

// Small rectangles, counted in full: every open tour, from every start; and
// every pair the colour rule allows is found exactly when the count has a tour
// for it, by the search object and by the one-call form alike.
TEST(CompleteSearch, CountsAndDecidesSmallRectangles)
{
    const TRectangleCount cases[] = {
        {3, 4, 16}, {4, 3, 16}, {4, 5, 164}, {5, 4, 164}, {3, 3, 0},
        {4, 4, 0},  {3, 5, 0},  {5, 3, 0},   {3, 6, 0},   {6, 3, 0}, {3, 7, 104}, {7, 3, 104},
    };
    for (const TRectangleCount& c : cases) {
        const std::string shape = std::to_string(c.Columns) + " x " + std::to_string(c.Rows);
        TCompleteSearch search(c.Columns, c.Rows);
        TCompleteSearch counter(c.Columns, c.Rows);
        TCompleteSearch remembering(c.Columns, c.Rows);
        remembering.MemoSquares = 6;
        std::int64_t total = 0;
        for (const TPoint start : Squares(c.Columns, c.Rows)) {
            const TPoint prefix[] = {start};
            counter.CountTours(prefix, std::nullopt);
            remembering.CountTours(prefix, std::nullopt);
            EXPECT_EQ(remembering.Count(), counter.Count()) << shape << ", from " << CellName(start.X, start.Y);
            total += counter.Count();
        }
        EXPECT_EQ(total, c.DirectedTours) << shape;

        int found = 0;
        for (const TPoint start : Squares(c.Columns, c.Rows))
            for (const TPoint end : Squares(c.Columns, c.Rows)) {
                const bool allowed = ColoursAllowTour(c.Columns, c.Rows, start, end);
                const TPoint prefix[] = {start};
                counter.CountTours(prefix, end);
                const TVerdict verdict = allowed ? SearchChecked(search, start, end) : search.Search(start, end);
                EXPECT_EQ(verdict, counter.Count() > 0 ? TVerdict::Found : TVerdict::NoTour)
                    << shape << ", " << PairText(start, end) << (allowed ? "" : ", which the colour rule forbids");
                if (!allowed) {
                    EXPECT_EQ(counter.Count(), 0) << shape << ", " << PairText(start, end);
                }
                const TCompleteResult result = CompleteSearch(c.Columns, c.Rows, start, end);
                EXPECT_EQ(result.Verdict, verdict) << shape << ", " << PairText(start, end);
                if (result.Verdict == TVerdict::Found) {
                    EXPECT_EQ(ValidatePath(c.Columns, c.Rows, result.Tour, start, end), "")
                        << shape << ", " << PairText(start, end);
                    ++found;
                }
            }
        EXPECT_EQ(found > 0, c.DirectedTours > 0) << shape;
    }
}

// Larger rectangles, narrow and wide, on one, two and four words: from a corner
// to the squares of the last row, within a node limit; every tour found is a
// tour, and some are found.
TEST(CompleteSearch, FindsToursOnLargerRectangles)
{
    const std::array<std::array<int, 2>, 6> shapes{{{3, 16}, {16, 3}, {7, 12}, {12, 7}, {16, 9}, {9, 16}}};
    for (const auto& [columns, rows] : shapes) {
        TCompleteSearch search(columns, rows);
        int found = 0;
        for (int col = 0; col < columns; ++col) {
            const TPoint end{col, rows - 1};
            if (!ColoursAllowTour(columns, rows, {0, 0}, end))
                continue;
            const TVerdict verdict = search.Search({0, 0}, end, 200000);
            if (verdict == TVerdict::Found) {
                EXPECT_EQ(ValidatePath(columns, rows, search.Tour(), {0, 0}, end), "")
                    << columns << " x " << rows << ", " << PairText({0, 0}, end);
                ++found;
            }
        }
        EXPECT_GT(found, 0) << columns << " x " << rows;
    }
}

TEST(CompleteSearch, NodeLimitLeavesThePairUndecided)
{
    // C3 to A3 on 5 x 5 has no tour; proving it takes more than a few nodes.
    TCompleteSearch search(5);
    ASSERT_EQ(search.Search({2, 2}, {0, 2}), TVerdict::NoTour);
    const std::int64_t needed = search.Nodes();
    ASSERT_GT(needed, 20);
    EXPECT_EQ(search.Search({2, 2}, {0, 2}, 20), TVerdict::Undecided);
    EXPECT_EQ(search.Nodes(), 20);
    EXPECT_TRUE(search.Tour().empty());
    EXPECT_EQ(search.Search({2, 2}, {0, 2}, needed), TVerdict::NoTour);
    EXPECT_EQ(search.Nodes(), needed);

    // A tour takes N*N - 1 nodes at least.
    EXPECT_EQ(search.Search({0, 0}, {4, 4}, 23), TVerdict::Undecided);
    EXPECT_EQ(search.Search({0, 0}, {4, 4}, 0), TVerdict::Found);

    const TPoint prefix[] = {{0, 0}};
    EXPECT_EQ(search.CountTours(prefix, std::nullopt, 1000), TVerdict::Undecided);
    EXPECT_EQ(search.Nodes(), 1000);
}

TEST(CompleteSearch, StopRequestStopsSearchAndCount)
{
    const std::atomic<bool> stop{true};
    TCompleteSearch search(10);
    EXPECT_EQ(search.Search({0, 0}, {9, 8}, 0, &stop), TVerdict::Stopped);
    EXPECT_TRUE(search.Tour().empty());
    TCompleteSearch counter(6);
    const TPoint prefix[] = {{0, 0}};
    EXPECT_EQ(counter.CountTours(prefix, std::nullopt, 0, &stop), TVerdict::Stopped);

    const std::atomic<bool> go{false};
    EXPECT_EQ(search.Search({0, 0}, {9, 8}, 0, &go), TVerdict::Found);
}

// Per end square, the count without a fixed end and the counts with each end
// fixed agree, and every set of rules counts the same: the rules only cut off
// positions without a tour.
TEST(CompleteSearch, CountsAgreeAcrossModesAndRules)
{
    TCompleteSearch counter(5);
    std::int64_t total = 0;
    for (const TPoint start : Squares(5)) {
        const TPoint prefix[] = {start};
        counter.CountTours(prefix, std::nullopt);
        std::array<std::int64_t, 25> byEnd{};
        for (const TPoint end : Squares(5))
            byEnd[end.Y * 5 + end.X] = counter.EndCount(end);
        EXPECT_EQ(counter.Count(), [&] {
            std::int64_t sum = 0;
            for (const std::int64_t tours : byEnd)
                sum += tours;
            return sum;
        }());
        total += counter.Count();

        TCompleteSearch fixed(5);
        for (const TPoint end : Squares(5)) {
            fixed.CountTours(prefix, end);
            EXPECT_EQ(fixed.Count(), byEnd[end.Y * 5 + end.X]) << PairText(start, end);
            if (!ColoursAllowTour(5, start, end)) {
                EXPECT_EQ(fixed.Count(), 0);
            }
        }

        // Without any rule a count takes a good while: only two starts then.
        for (const unsigned rules : {PruneNone, PruneDegree, PruneConnected}) {
            if (rules == PruneNone && !(start == TPoint{0, 0}) && !(start == TPoint{2, 2}))
                continue;
            TCompleteSearch other(5);
            other.Rules = rules;
            other.CountTours(prefix, std::nullopt);
            for (const TPoint end : Squares(5))
                EXPECT_EQ(other.EndCount(end), byEnd[end.Y * 5 + end.X])
                    << "rules " << rules << ", " << PairText(start, end);
        }
    }
    EXPECT_EQ(total, 1728);

    // With a fixed end on 6 x 6: a corner to a knight's move away.
    for (const unsigned rules : {PruneDegree, PruneAll}) {
        TCompleteSearch pair(6);
        pair.Rules = rules;
        const TPoint corner[] = {{0, 0}};
        EXPECT_EQ(pair.CountTours(corner, TPoint{1, 2}), TVerdict::Found);
        EXPECT_EQ(pair.Count(), 9862) << "rules " << rules;
    }
}

// A count may begin with fixed moves; it then counts only the tours that begin so.
TEST(CompleteSearch, CountsToursThatBeginWithAPrefix)
{
    TCompleteSearch counter(5);
    const TPoint corner[] = {{0, 0}};
    counter.CountTours(corner, std::nullopt);
    const std::int64_t fromCorner = counter.Count();

    // From A1 the knight goes to B3 or C2: the two sets of tours split the count.
    const TPoint viaB3[] = {{0, 0}, {1, 2}};
    const TPoint viaC2[] = {{0, 0}, {2, 1}};
    counter.CountTours(viaB3, std::nullopt);
    const std::int64_t first = counter.Count();
    counter.CountTours(viaC2, std::nullopt);
    EXPECT_EQ(first + counter.Count(), fromCorner);
    EXPECT_EQ(first, counter.Count());  // mirror images of each other
    EXPECT_GT(first, 0);

    struct TCase {
        std::vector<TPoint> Prefix;
        std::optional<TPoint> End;
        const char* What;
    };
    const TCase refused[] = {
        {{}, std::nullopt, "empty"},
        {{{0, 0}, {1, 1}}, std::nullopt, "not a knight's move"},
        {{{0, 0}, {1, 2}, {0, 0}}, std::nullopt, "a square twice"},
        {{{0, 0}, {-1, 2}}, std::nullopt, "off the board"},
        {{{0, 0}, {1, 2}}, TPoint{1, 2}, "the end before the last move"},
        {{{0, 0}}, TPoint{1, 0}, "an end the colour rule forbids"},
        {{{0, 0}}, TPoint{5, 0}, "an end off the board"},
    };
    for (const TCase& c : refused) {
        EXPECT_EQ(counter.CountTours(c.Prefix, c.End), TVerdict::NoTour) << c.What;
        EXPECT_EQ(counter.Count(), 0) << c.What;
        EXPECT_EQ(counter.Nodes(), 0) << c.What;
    }
}

// A whole tour as the prefix is one tour; a search that has found a tour hands
// it out in full.
TEST(CompleteSearch, PrefixThatIsATour)
{
    TCompleteSearch search(6);
    ASSERT_EQ(search.Search({0, 0}, {1, 2}), TVerdict::Found);
    const std::vector<TPoint> tour(search.Tour().begin(), search.Tour().end());
    ASSERT_EQ(ValidatePath(6, tour, {0, 0}, {1, 2}), "");
    EXPECT_EQ(search.CountTours(tour, TPoint{1, 2}), TVerdict::Found);
    EXPECT_EQ(search.Count(), 1);
    EXPECT_EQ(search.EndCount({1, 2}), 1);
    EXPECT_EQ(search.CountTours(tour, TPoint{2, 1}), TVerdict::NoTour);
    EXPECT_EQ(search.CountTours(tour, std::nullopt), TVerdict::Found);
    EXPECT_EQ(search.Count(), 1);
}

TEST(CompleteSearch, ResultCarriesTheTour)
{
    const TCompleteResult result = CompleteSearch(10, {0, 0}, {9, 8});
    EXPECT_EQ(result.Verdict, TVerdict::Found);
    EXPECT_GE(result.Nodes, 99);
    EXPECT_EQ(ValidatePath(10, result.Tour, {0, 0}, {9, 8}), "");
    const TCompleteResult none = CompleteSearch(5, {2, 2}, {0, 2});
    EXPECT_EQ(none.Verdict, TVerdict::NoTour);
    EXPECT_TRUE(none.Tour.empty());
}

// The validator itself: each fault it must see.
TEST(PathValidator, NamesEachFault)
{
    TCompleteSearch search(5);
    ASSERT_EQ(search.Search({0, 0}, {4, 4}), TVerdict::Found);
    const std::vector<TPoint> tour(search.Tour().begin(), search.Tour().end());
    EXPECT_EQ(ValidatePath(5, tour, {0, 0}, {4, 4}), "");

    std::vector<TPoint> shorter(tour.begin(), tour.end() - 1);
    EXPECT_NE(ValidatePath(5, shorter, {0, 0}, {4, 4}).find("24 squares"), std::string::npos);
    std::vector<TPoint> twice = tour;
    twice[10] = twice[8];
    EXPECT_NE(ValidatePath(5, twice, {0, 0}, {4, 4}).find("second time"), std::string::npos);
    std::vector<TPoint> off = tour;
    off[3] = {5, 0};
    EXPECT_NE(ValidatePath(5, off, {0, 0}, {4, 4}).find("off the board"), std::string::npos);
    std::vector<TPoint> swapped = tour;
    std::swap(swapped[5], swapped[6]);
    EXPECT_NE(ValidatePath(5, swapped, {0, 0}, {4, 4}).find("knight's move"), std::string::npos);
    EXPECT_NE(ValidatePath(5, tour, {4, 4}, {4, 4}).find("start"), std::string::npos);
    EXPECT_NE(ValidatePath(5, tour, {0, 0}, {2, 2}).find("end"), std::string::npos);

    EXPECT_EQ(LabelledSquare("P16"), (TPoint{15, 15}));
    EXPECT_EQ(LabelledSquare("C3"), (TPoint{2, 2}));
}

// The search's node figures and the tours it finds are pinned: weaker pruning
// or another order of ties leaves the verdicts right but changes them. When a
// change to the search is meant, put the new figures here and say why.
TEST(CompleteSearch, NodeFiguresAndToursArePinned)
{
    std::int64_t open = 0;
    std::int64_t most = 0;
    TCompleteSearch eight(8);
    for (const TPair& pair : OpenAtBudget100) {
        ASSERT_EQ(eight.Search(LabelledSquare(pair.Start), LabelledSquare(pair.End)), TVerdict::Found);
        open += eight.Nodes();
        most = std::max(most, eight.Nodes());
    }
    EXPECT_EQ(open, 2719);
    EXPECT_EQ(most, 152);

    for (const auto& [n, pinned] : {std::pair{6, 26505}, std::pair{7, 112150}, std::pair{8, 141910}}) {
        TCompleteSearch search(n);
        std::int64_t nodes = 0;
        for (const TPoint start : Squares(n))
            for (const TPoint end : Squares(n))
                if (ColoursAllowTour(n, start, end)) {
                    search.Search(start, end);
                    nodes += search.Nodes();
                }
        EXPECT_EQ(nodes, pinned) << n << " x " << n;
    }

    struct TCase {
        int N;
        const char* Start;
        const char* End;
        std::int64_t Nodes;
        const char* Tour;
    };
    const TCase tours[] = {
        {6, "A1", "B3", 38,
         "A1 C2 E1 F3 E5 C6 A5 C4 A3 B1 D2 F1 E3 F5 D6 B5 D4 E6 F4 E2 C1 A2 C3 D1 B2 A4 B6 D5 F6 E4 F2 D3 B4 A6 C5 B3"},
        {7, "A1", "G7", 53,
         "A1 B3 A5 B7 D6 F7 G5 E6 C7 A6 C5 A4 B6 D7 F6 G4 F2 D1 B2 C4 A3 B1 D2 E4 G3 F1 E3 G2 E1 C2 B4 A2 C1 D3 E5 F3 "
         "G1 E2 C3 D5 F4 G6 E7 C6 A7 B5 D4 F5 G7"},
        {8, "D1", "D8", 152,
         "D1 B2 A4 B6 A8 C7 A6 B8 D7 F8 H7 G5 H3 G1 E2 C1 A2 B4 C2 A1 B3 A5 B7 C5 D3 E1 G2 H4 F3 H2 F1 D2 B1 A3 C4 E3 "
         "D5 C3 B5 A7 C8 D6 E8 G7 E6 D4 C6 E5 G4 H6 F5 E7 G8 F6 E4 F2 H1 G3 H5 F4 G6 H8 F7 D8"},
        {10, "A1", "J9", 105,
         "A1 B3 A5 B7 A9 C10 B8 A10 C9 A8 B10 D9 F10 H9 J10 I8 H10 F9 D10 B9 A7 C8 B6 A4 B2 D1 F2 H1 J2 I4 J6 H5 J4 I2 "
         "G1 H3 I1 J3 H2 J1 I3 J5 I7 G8 E9 G10 I9 J7 H6 G4 I5 H7 J8 I10 G9 E10 D8 C6 E7 G6 F8 D7 F6 E8 G7 I6 H4 G2 E1 "
         "C2 A3 B1 D2 F1 E3 C4 E5 F3 G5 E4 G3 F5 D4 E6 C5 A6 C7 D5 B4 A2 C1 D3 F4 E2 C3 B5 D6 F7 H8 J9"},
    };
    for (const TCase& c : tours) {
        TCompleteSearch search(c.N);
        ASSERT_EQ(search.Search(LabelledSquare(c.Start), LabelledSquare(c.End)), TVerdict::Found);
        std::string moves;
        for (const TPoint square : search.Tour())
            moves += (moves.empty() ? "" : " ") + CellName(square.X, square.Y);
        EXPECT_EQ(search.Nodes(), c.Nodes) << c.Start << " to " << c.End;
        EXPECT_EQ(moves, c.Tour) << c.Start << " to " << c.End;
    }

    // The count's nodes under each rule: each rule must cut as much as it does.
    const TPoint corner[] = {{0, 0}};
    for (const auto& [rules, pinned] : {std::pair{PruneNone, 1735078}, std::pair{PruneDegree, 5334},
                                        std::pair{PruneConnected, 79890}, std::pair{PruneAll, 5298}}) {
        TCompleteSearch counter(5);
        counter.Rules = rules;
        counter.CountTours(corner, std::nullopt);
        EXPECT_EQ(counter.Count(), 304);
        EXPECT_EQ(counter.Nodes(), pinned) << "rules " << rules;
    }
}

// A count that remembers positions counts the same per end square, with and
// without a fixed end, in fewer nodes; each count forgets the positions of the
// one before, whose end or prefix may differ.
TEST(CompleteSearch, RememberedPositionsCountTheSame)
{
    struct TCase {
        int N;
        std::vector<TPoint> Prefix;
    };
    const TCase cases[] = {{5, {{0, 0}}}, {5, {{2, 2}}}, {6, {{0, 0}, {1, 2}, {0, 4}, {2, 5}}}};
    for (const TCase& c : cases) {
        const int n = c.N;
        const std::vector<TPoint>& prefix = c.Prefix;
        TCompleteSearch plain(n);
        plain.Rules = PruneDegree;
        TCompleteSearch memo(n);
        memo.Rules = PruneDegree;
        for (const int squares : {8, 12, TCompleteSearch::MaxMemoSquares, TCompleteSearch::MaxMemoSquares + 1}) {
                memo.MemoSquares = squares;
                for (const std::optional<TPoint> end : {std::optional<TPoint>{}, std::optional<TPoint>{TPoint{n - 1, 0}}}) {
                    plain.CountTours(prefix, end);
                    memo.CountTours(prefix, end);
                    EXPECT_EQ(memo.Count(), plain.Count()) << n << ", " << squares;
                    for (const TPoint square : Squares(n))
                        EXPECT_EQ(memo.EndCount(square), plain.EndCount(square)) << n << ", " << squares;
                    if (squares > TCompleteSearch::MaxMemoSquares) {
                        EXPECT_EQ(memo.Nodes(), plain.Nodes()) << "too many squares to remember";
                    } else if (plain.Count() > 100) {
                        EXPECT_LT(memo.Nodes(), plain.Nodes()) << n << ", " << squares;
                    }
                }
            }
    }
}

}  // namespace
