/*
 * Checks the choice between two knight's tour counters, an exhaustive enumeration (Search) and a
 * frontier count, and then the counts run through them. The first tests follow the rule step by
 * step: CounterFor picks a counter, CountReach judges the board against it and a memory limit, and
 * RefusalText words the verdict. The CountTours tests run whole tasks built by Task and compare
 * figures, progress reports, refusals and stops. Counts are compared as decimal text through
 * ExactCountText.
 */
#include "count_rule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

std::string BoardName(int AColumns, int ARows)
{
    return std::to_string(AColumns) + " x " + std::to_string(ARows);
}

// The rule and the reach of every kind of board: the counter it takes, or why
// that counter does not take it, with the frontier count's estimate.
TEST(CountRule, PicksTheCounterOrSaysWhyNot)
{
    // Shared start of the refusal for a square board too large for the enumeration. It gives both
    // counters' reasons; with the frontier count forced, 8 x 8 gets only the second half.
    const std::string above = "the enumeration counts square boards up to 7 x 7, which already has 165,575,218,320 "
                              "tours and takes hours on many cores, and the frontier count reaches boards up to 7 "
                              "squares across: the states of ";
    const struct {
        int Columns;
        int Rows;
        // Without a value CounterFor decides: square boards of 5, 6 and 7 go to the enumeration,
        // smaller or non-square ones to the frontier count. 8 x 8 still gets Search, so its
        // refusal speaks of both counters.
        std::optional<TCounterKind> Forced;
        // Matters to the frontier rows; the enumeration rows pass 0, and 5 x 5 to 7 x 7 are
        // expected in reach all the same.
        std::uint64_t Memory;
        TCounterKind Counter;
        // An empty text means the board is in reach, so this one field drives both the InReach and
        // the RefusalText checks.
        std::string Refusal;
    } cases[] = {
        {5, 5, std::nullopt, 0, TCounterKind::Search, ""},
        {6, 6, std::nullopt, 0, TCounterKind::Search, ""},
        {7, 7, std::nullopt, 0, TCounterKind::Search, ""},
        {4, 4, std::nullopt, 64 * GiB, TCounterKind::Frontier, ""},
        {3, 3, std::nullopt, 64 * GiB, TCounterKind::Frontier, ""},
        {16, 3, std::nullopt, 64 * GiB, TCounterKind::Frontier, ""},
        {6, 16, std::nullopt, 64 * GiB, TCounterKind::Frontier, ""},
        {6, 6, TCounterKind::Frontier, 64 * GiB, TCounterKind::Frontier, ""},
        {8, 8, std::nullopt, 0, TCounterKind::Search, above + "8 x 8 do not fit its keys"},
        {16, 16, std::nullopt, 0, TCounterKind::Search, above + "16 x 16 do not fit its keys"},
        {8, 8, TCounterKind::Search, 0, TCounterKind::Search, above + "8 x 8 do not fit its keys"},
        {8, 8, TCounterKind::Frontier, 64 * GiB, TCounterKind::Frontier,
         "the frontier count reaches boards up to 7 squares across: the states of 8 x 8 do not fit its keys"},
        {16, 8, std::nullopt, 64 * GiB, TCounterKind::Frontier,
         "the frontier count reaches boards up to 7 squares across: the states of 16 x 8 do not fit its keys"},
        {6, 6, TCounterKind::Frontier, MiB, TCounterKind::Frontier,
         "the frontier count of 6 x 6 needs about 817 MB for its states (9282800 at once), more than the 1 MB it "
         "may hold"},
        {16, 7, std::nullopt, GiB, TCounterKind::Frontier,
         "the frontier count of 16 x 7 needs about 137.3 GB for its states (1560014250 at once), more than the "
         "1.1 GB it may hold"},
        {7, 7, TCounterKind::Frontier, 16 * GiB, TCounterKind::Frontier,
         "the frontier count of 7 x 7 needs about 115.6 GB for its states (1313550821 at once), more than the "
         "17.2 GB it may hold"},
        {16, 3, TCounterKind::Search, 0, TCounterKind::Search,
         "the enumeration counts square boards only; 16 x 3 goes to the frontier count"},
        {4, 4, TCounterKind::Search, 0, TCounterKind::Search,
         "the enumeration counts boards from 5 x 5 on; 4 x 4 goes to the frontier count"},
    };
    for (const auto& c : cases) {
        const std::string name = BoardName(c.Columns, c.Rows);
        const TCounterKind counter = CounterFor(c.Columns, c.Rows, c.Forced);
        EXPECT_EQ(counter, c.Counter) << name;
        const TCountReach reach = CountReach(c.Columns, c.Rows, counter, c.Memory);
        EXPECT_EQ(reach.InReach(), c.Refusal.empty()) << name;
        EXPECT_EQ(RefusalText(reach), c.Refusal) << name;
    }
}

TEST(CountRule, OutOfMemoryNamesWhatTheCountNeeded)
{
    // 6 x 6 needs about 817 MB, which fits in 1 GiB, so this reach starts out as in reach. The
    // refusal below therefore comes from the error alone, with the error's 3.1 and 2.0 GB instead
    // of the 1.1 GB limit given here.
    const TCountReach reach = CountReach(6, 6, TCounterKind::Frontier, GiB);
    const TCountReach ran = RanOutOfMemory(reach, TFrontierMemoryError("full", 3'100'000'000, 2'000'000'000));
    EXPECT_FALSE(ran.InReach());
    EXPECT_EQ(RefusalText(ran), "out of memory: the frontier count needed 3.1 GB, more than the 2.0 GB it may hold");
}

TEST(CountRule, ProgressNamesSquaresStatesAndMemory)
{
    TFrontierProgress progress;
    // 648 is 18 passes over the 36 squares of 6 x 6, one pass for each end square a corner can
    // have.
    progress.Steps = 648;
    progress.StepsDone = 40;
    progress.States = 123456;
    progress.Bytes = 69'000'000;
    EXPECT_EQ(FrontierProgressText(progress), "40 of 648 squares, 123456 states, 69 MB");
}

// Builds a task for a square board; a test that needs other rows, a memory limit or a stop flag
// sets them on the result.
TCountTask Task(int ASize, TPoint AStart, std::optional<TPoint> AEnd, TCounterKind ACounter)
{
    TCountTask task;
    task.Columns = task.Rows = ASize;
    task.Start = AStart;
    task.End = AEnd;
    task.Counter = ACounter;
    return task;
}

// Both counters give one figure for each pair, end square by end square.
TEST(CountTours, EitherCounterGivesTheSameFigures)
{
    for (const TCounterKind counter : {TCounterKind::Search, TCounterKind::Frontier}) {
        const TCountedTours pair = CountTours(Task(6, {0, 0}, TPoint{1, 2}, counter));
        EXPECT_EQ(pair.Refusal, TCountRefusal::None);
        // The two squares are a knight's move apart and the corner has only two moves, so every
        // closed tour uses this one. Dropping it leaves one open tour, hence the 9862 closed tours
        // of 6 x 6.
        EXPECT_EQ(ExactCountText(pair.Tours), "9862");
        EXPECT_EQ(ExactCountText(pair.Ends.Total()), "9862") << "the pair's end alone holds its figure";
        EXPECT_EQ(ExactCountText(pair.Ends.At({1, 2})), "9862");
    }
    const TCountedTours search = CountTours(Task(5, {0, 0}, std::nullopt, TCounterKind::Search));
    const TCountedTours frontier = CountTours(Task(5, {0, 0}, std::nullopt, TCounterKind::Frontier));
    EXPECT_EQ(ExactCountText(search.Tours), "304");
    EXPECT_EQ(ExactCountText(search.Ends.Total()), "304");
    EXPECT_EQ(ExactCountText(search.Ends.At({4, 4})), "56");
    // A 5 x 5 tour makes 24 moves, an even number, so it ends on the colour it started on.
    EXPECT_EQ(ExactCountText(search.Ends.At({1, 0})), "0") << "B1 is off the corners' colour";
    EXPECT_EQ(search.Ends.Columns, 5);
    EXPECT_EQ(search.Ends.Rows, 5);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(search.Ends.Start, (TPoint{0, 0}));
    // Must be fatal: the loop below indexes both vectors by the size of one.
    ASSERT_EQ(frontier.Ends.Tours.size(), search.Ends.Tours.size());
    for (std::size_t k = 0; k < search.Ends.Tours.size(); ++k)
        EXPECT_EQ(ExactCountText(frontier.Ends.Tours[k]), ExactCountText(search.Ends.Tours[k])) << "square " << k;
}

// A board without an open tour, and a pair the colour rule forbids, are
// answered without counting: no progress is ever reported.
TEST(CountTours, AnswersWhatHasNoTourAtOnce)
{
    // Both given ends are of the colour opposite to the start, as an even number of squares
    // requires, so the colour rule does not explain these zeros; the boards themselves have no
    // tour.
    const struct {
        int Columns;
        int Rows;
        std::optional<TPoint> End;
    } cases[] = {{4, 4, std::nullopt}, {3, 5, std::nullopt}, {6, 3, TPoint{1, 2}}, {4, 4, TPoint{3, 2}}};
    for (const auto& c : cases) {
        TCountTask task = Task(c.Columns, {0, 0}, c.End, TCounterKind::Frontier);
        task.Rows = c.Rows;
        int reports = 0;
        const TCountedTours counted = CountTours(task, [&](const TCountStatus&) { ++reports; });
        const std::string name = BoardName(c.Columns, c.Rows);
        EXPECT_EQ(reports, 0) << name;
        EXPECT_EQ(counted.Refusal, TCountRefusal::None) << name;
        EXPECT_EQ(ExactCountText(counted.Tours), "0") << name;
        // An answer of zero still carries a full grid of ends, 16 entries for 4 x 4, whereas a
        // refused or stopped count leaves it empty.
        EXPECT_EQ(counted.Ends.Tours.size(), static_cast<std::size_t>(c.Columns * c.Rows)) << name;
        EXPECT_EQ(ExactCountText(counted.Ends.Total()), "0") << name;
    }
    int reports = 0;
    // (0,0) and (2,2) share a colour, but the 35 moves of a 6 x 6 tour change it.
    const TCountedTours sameColour =
        CountTours(Task(6, {0, 0}, TPoint{2, 2}, TCounterKind::Search), [&](const TCountStatus&) { ++reports; });
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(ExactCountText(sameColour.Tours), "0");
}

TEST(CountTours, ReportsTheProgressOfItsCounter)
{
    for (const TCounterKind counter : {TCounterKind::Search, TCounterKind::Frontier}) {
        TCountStatus last;
        int reports = 0;
        CountTours(Task(5, {0, 0}, std::nullopt, counter), [&](const TCountStatus& AStatus) {
            // Each report overwrites the one before, so the checks below see the final one, which
            // must show the work as complete.
            last = AStatus;
            ++reports;
        });
        EXPECT_GT(reports, 0);
        EXPECT_EQ(last.Counter, counter);
        if (counter == TCounterKind::Search) {
            EXPECT_EQ(last.Search.PiecesDone, last.Search.Pieces);
            EXPECT_EQ(last.Search.Tours, 304);
        } else {
            // One pass per end square of the corners' colour.
            EXPECT_EQ(last.Frontier.Passes, 12);
            // The corners' colour has 13 squares on 5 x 5; without the start 12 ends remain, each
            // pass taking 25 steps.
            EXPECT_EQ(last.Frontier.StepsDone, 12 * 25);
        }
    }
}

TEST(CountTours, RefusesWhatItsCounterDoesNotReach)
{
    const TCountedTours above = CountTours(Task(8, {0, 0}, std::nullopt, TCounterKind::Search));
    EXPECT_EQ(above.Refusal, TCountRefusal::AboveEnumeration);
    // The task must give the same words as the rule asked directly.
    EXPECT_EQ(above.Reason, RefusalText(CountReach(8, 8, TCounterKind::Search)));
    EXPECT_TRUE(above.Ends.Tours.empty());

    TCountTask tight = Task(6, {0, 0}, TPoint{1, 2}, TCounterKind::Frontier);
    tight.MemoryLimit = MiB;
    const TCountedTours memory = CountTours(tight);
    EXPECT_EQ(memory.Refusal, TCountRefusal::PastMemory);
    // This is the estimate's wording, not the "out of memory" text of a count that ran past its
    // limit.
    EXPECT_EQ(memory.Reason, "the frontier count of 6 x 6 needs about 817 MB for its states (9282800 at once), more "
                             "than the 1 MB it may hold");
    EXPECT_TRUE(memory.Ends.Tours.empty());
    EXPECT_EQ(ExactCountText(memory.Tours), "0");

    // Rows run from 0 to 5 here, so row 6 is off the board. A bad square throws, while a board out
    // of reach comes back as a Refusal.
    EXPECT_THROW(CountTours(Task(6, {0, 6}, std::nullopt, TCounterKind::Search)), std::invalid_argument);
    EXPECT_THROW(CountTours(Task(6, {0, 0}, TPoint{6, 0}, TCounterKind::Frontier)), std::invalid_argument);
}

// A stopped count hands back no figures at all, not those it had.
TEST(CountTours, StoppedHasNoFigures)
{
    // Boards whose counts from a corner go on long after the first piece or
    // pass, so that the stop always lands while there is more to count: 7 x 7
    // takes the enumeration many minutes, 6 x 6 the frontier count 18 passes.
    std::atomic<bool> stop{false};
    for (const auto& [size, counter] : {std::pair{7, TCounterKind::Search}, std::pair{6, TCounterKind::Frontier}}) {
        TCountTask task = Task(size, {0, 0}, std::nullopt, counter);
        task.Stop = &stop;
        // The flag is shared by both rounds and the first leaves it raised, so without this reset
        // the second count would begin already stopped.
        stop = false;
        const TCountedTours counted = CountTours(task, [&](const TCountStatus& AStatus) {
            // Waits for a finished piece or pass, so that there are partial figures to be
            // withheld. One condition serves both counters, since each reports in its own part of
            // the status.
            if (AStatus.Search.PiecesDone > 0 || AStatus.Frontier.PassesDone > 0)
                stop = true;
        });
        // Shows that the callback did raise the flag, so the empty result below comes from a stop
        // amid the count.
        EXPECT_TRUE(stop);
        EXPECT_TRUE(counted.Stopped);
        EXPECT_TRUE(counted.Ends.Tours.empty());
        EXPECT_EQ(ExactCountText(counted.Tours), "0");
    }
}

}  // namespace
