// The jobs' records, their names and drawings, the verdicts' texts and counts,
// the record writers and the text formatting, at the jobs' level.
#include "board_text.h"
#include "format.h"
#include "record_writers.h"
#include "records.h"
#include "verdicts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// The three squares are no real tour, as B3 to C2 is not a knight's move. The names, texts and
// writers tested with it are expected to spell them out as given. Tries is the successful
// attempt's own count, and TotalTries includes the attempts before it.
TPairRecord SolvedRecord()
{
    TPairRecord record;
    record.Start = {0, 0};
    record.End = {2, 1};
    record.Outcome = TOutcome::Solved;
    record.Attempt = TAttempt::Rotated90Reversed;
    record.Tries = 70;
    record.TotalTries = 250;
    record.Tour = {{0, 0}, {1, 2}, {2, 1}};
    return record;
}

// Attempt, tries, tour, verdict and nodes keep their defaults, and the writers must show them as
// blank or null. Tests that need a verdict set it on their own copy.
TPairRecord UnsolvedRecord()
{
    TPairRecord record;
    record.Start = {7, 7};
    record.End = {0, 6};
    record.Outcome = TOutcome::Unsolved;
    record.TotalTries = 800;
    return record;
}

// TotalTries is left at its default, which the table test expects to be written as 0.
TPairRecord SameColourPair()
{
    TPairRecord record;
    record.Start = {0, 0};
    record.End = {1, 1};
    record.Outcome = TOutcome::SameColour;
    return record;
}

TEST(RecordNames, EveryValueHasAName)
{
    // These names are written into the record files, so a changed spelling would also change what
    // the files say.
    const std::vector<std::pair<TAttempt, std::string_view>> attempts{
        {TAttempt::Plain, "plain"},
        {TAttempt::Reversed, "reversed"},
        {TAttempt::Rotated90, "rotated-90"},
        {TAttempt::Rotated90Reversed, "rotated-90-reversed"},
        {TAttempt::Rotated180, "rotated-180"},
        {TAttempt::Rotated180Reversed, "rotated-180-reversed"},
        {TAttempt::Rotated270, "rotated-270"},
        {TAttempt::Rotated270Reversed, "rotated-270-reversed"},
    };
    for (const auto& [attempt, name] : attempts)
        EXPECT_EQ(AttemptName(attempt), name);

    EXPECT_EQ(OutcomeName(TOutcome::Solved), "solved");
    EXPECT_EQ(OutcomeName(TOutcome::Unsolved), "unsolved");
    EXPECT_EQ(OutcomeName(TOutcome::SameColour), "same-colour");

    const std::vector<std::pair<TPairVerdict, std::string_view>> verdicts{
        {TPairVerdict::Ladder, "ladder"},     {TPairVerdict::Complete, "complete"},
        {TPairVerdict::NoTour, "no-tour"},    {TPairVerdict::Colour, "colour"},
        {TPairVerdict::Undecided, "undecided"},
    };
    for (const auto& [verdict, name] : verdicts)
        EXPECT_EQ(VerdictName(verdict), name);
}

// The worked tour, loaded as the search would leave it, and read back in the
// orientation and numbering the board shows.
class ShownTourTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a board that one test turns or shortens
    // does not reach the next.
    void SetUp() override { LoadPath(Board, WorkedTourA1H7); }
    TBoard Board;
};

TEST_F(ShownTourTest, ReadsThePathInMoveOrder)
{
    const std::vector<TPoint> tour = ShownTour(Board);
    ASSERT_EQ(tour.size(), 64U);
    // Moves counts from 1 and the tour from 0, so move k stands at tour[k - 1].
    for (int k = 1; k <= 64; ++k)
        EXPECT_EQ(tour[static_cast<std::size_t>(k - 1)], Board.Moves[static_cast<std::size_t>(k)]) << "move " << k;
    // Both drawings must give back the very text the board was loaded from, one from the board
    // itself and one from the list of squares.
    EXPECT_EQ(BoardText(Board), WorkedTourA1H7);
    EXPECT_EQ(TourText(tour, 8), WorkedTourA1H7);
}

// A search on the board turned by one quarter and numbered from the end shows
// move 64 first, each square turned back by three quarters.
TEST_F(ShownTourTest, UndoesTheRotationAndTheNumbering)
{
    // Only the two flags change while the stored moves stay, so any difference in the result comes
    // from undoing the flags.
    Board.Rotation = 1;
    Board.Reversed = true;
    const std::vector<TPoint> tour = ShownTour(Board);
    ASSERT_EQ(tour.size(), 64U);
    for (int k = 0; k < 64; ++k) {
        // Counts down from the end: k = 0 takes move 64 and k = 63 takes move 1. One quarter turn
        // plus the three applied below makes a full turn, which restores the shown position.
        const TPoint square = Board.Moves[static_cast<std::size_t>(64 - k)];
        EXPECT_EQ(tour[static_cast<std::size_t>(k)], RotatePoint(3, 8, square.X, square.Y)) << "shown move " << k + 1;
    }
}

TEST_F(ShownTourTest, IsEmptyUnlessEverySquareShowsANumber)
{
    // Leaves 63 numbered squares. The answer is then an empty list and not a partial tour.
    Board.UndoMove();
    EXPECT_TRUE(ShownTour(Board).empty());
}

TEST(RecordText, MoveListNamesTheSquaresInOrder)
{
    // P16 is the far corner of a 16 x 16 board, where the row number takes two digits. An empty
    // list gives an empty text.
    EXPECT_EQ(MoveList({{0, 0}, {2, 1}, {4, 0}, {15, 15}}), "A1 C2 E1 P16");
    EXPECT_EQ(MoveList({}), "");
}

// From 10 x 10 on the numbers take three places; a square without one shows ".".
TEST(RecordText, TourTextWidensWithTheBoard)
{
    // A row without numbers: ten places of three characters with one space between them.
    const std::string dots = "  .   .   .   .   .   .   .   .   .   .\n";
    std::string expected = "  1   .   .   .   .   .   .   .   .   .\n"
                           "  .   .   2   .   .   .   .   .   .   .\n";
    // Rows are drawn from the first one down, so the square {2, 1} is in the second line, third
    // place. Seven rows of dots follow, and the last row makes ten.
    for (int row = 2; row < 9; ++row)
        expected += dots;
    expected += "  .   .   .   .   .   .   .   .   .   3\n";
    EXPECT_EQ(TourText({{0, 0}, {2, 1}, {9, 9}}, 10), expected);
}

TEST(RunCounts, CountEachOutcomeAndVerdict)
{
    TRunCounts counts;
    // Counts twice, once as an unsolved outcome and once under its verdict.
    TPairRecord proved = UnsolvedRecord();
    proved.Verdict = TPairVerdict::NoTour;
    for (const TPairRecord& record : {SolvedRecord(), UnsolvedRecord(), SameColourPair(), proved})
        counts.Add(record);
    // Tried is solved plus unsolved, 1 + 2. The same-colour pair is counted apart because it was
    // not searched.
    EXPECT_EQ(counts.Stats.Tried, 3);
    EXPECT_EQ(counts.Stats.Solved, 1);
    EXPECT_EQ(counts.Stats.Unsolved, 2);
    EXPECT_EQ(counts.Stats.SameColor, 1);
    EXPECT_EQ(counts.Verdict(TPairVerdict::NoTour), 1);
    EXPECT_EQ(counts.Verdict(TPairVerdict::Ladder), 0);

    TRunCounts board;
    // Add also takes whole counts and sums them field by field, so adding the same counts twice
    // doubles each figure.
    board.Add(counts);
    board.Add(counts);
    EXPECT_EQ(board.Stats.Tried, 6);
    EXPECT_EQ(board.Stats.Solved, 2);
    EXPECT_EQ(board.Stats.Unsolved, 4);
    EXPECT_EQ(board.Stats.SameColor, 2);
    EXPECT_EQ(board.Verdict(TPairVerdict::NoTour), 2);
}

TEST(VerdictTexts, OnlyTheCompleteSearchsVerdictsHaveALine)
{
    // One record is changed step by step. A line needs the verdict Complete or NoTour and, as the
    // second check shows for Complete, a node count; an undecided pair has none even with its
    // nodes set.
    TPairRecord record = UnsolvedRecord();
    EXPECT_FALSE(VerdictLine(3, record)) << "no verdict";
    record.Verdict = TPairVerdict::Complete;
    EXPECT_FALSE(VerdictLine(3, record)) << "no nodes";
    record.Nodes = 1234;
    EXPECT_EQ(VerdictLine(3, record), "#3: From H8 to A7 Found by the complete search in 1234 nodes");
    record.Verdict = TPairVerdict::NoTour;
    EXPECT_EQ(VerdictLine(3, record), "#3: From H8 to A7 No tour exists (proved in 1234 nodes)");
    record.Verdict = TPairVerdict::Undecided;
    EXPECT_FALSE(VerdictLine(3, record));
}

TEST(VerdictTexts, SummaryAndAnswer)
{
    TRunCounts counts;
    counts.Verdicts = {5, 4, 0, 3, 0};  // ladder, complete, no tour, colour, undecided
    // The summary names undecided before colour, while the array holds them the other way round: 3
    // belongs to colour and 0 to undecided.
    EXPECT_EQ(VerdictSummary("Board: ", counts), "Board: Verdicts: 5 found by the ladder, 4 found by the complete "
                                                 "search, 0 no tour, 0 undecided, 3 impossible by colour");
    // The three pairs impossible by colour do not spoil the answer, since it speaks only of pairs
    // the colour rule allows.
    EXPECT_EQ(BoardAnswer(counts), "Answer: yes, a tour joins every pair of squares that the colour rule allows");
    // From here the counts pile up to show which one decides: an undecided pair turns yes into not
    // known, and a pair without a tour turns that into no. Both the singular and the plural
    // wording are covered.
    counts.Verdicts[static_cast<std::size_t>(TPairVerdict::Undecided)] = 2;
    EXPECT_EQ(BoardAnswer(counts), "Answer: not known, 2 pairs are undecided");
    counts.Verdicts[static_cast<std::size_t>(TPairVerdict::Undecided)] = 1;
    EXPECT_EQ(BoardAnswer(counts), "Answer: not known, 1 pair is undecided");
    counts.Verdicts[static_cast<std::size_t>(TPairVerdict::NoTour)] = 1;
    EXPECT_EQ(BoardAnswer(counts), "Answer: no, 1 pair of squares that the colour rule allows has no tour");
    counts.Verdicts[static_cast<std::size_t>(TPairVerdict::NoTour)] = 7;
    EXPECT_EQ(BoardAnswer(counts), "Answer: no, 7 pairs of squares that the colour rule allows have no tour")
        << "a pair without a tour answers the question, whatever is undecided";

    EXPECT_EQ(NoTourProvedMessage({0, 0}, {1, 2}),
              "No tour from A1 to B3 exists: the complete search tried every continuation");
    EXPECT_EQ(UndecidedMessage({0, 0}, {1, 2}, 99),
              "No tour found from A1 to B3: the complete search gave up after 99 nodes");
    EXPECT_EQ(UndecidedMessage({0, 0}, {1, 2}, 1),
              "No tour found from A1 to B3: the complete search gave up after 1 node");
    EXPECT_EQ(CountLine({0, 0}, {4, 4}, 304), "From A1 to E5: 304 tours");
    // Past 64 bits: the 5 x 16 board's tours times a thousand.
    const TExactCount wide = static_cast<TExactCount>(1'300'913'780'682'552'676ULL) * 1000;
    // The number is about 1.3e21 and an unsigned 64-bit integer ends near 1.8e19, so the factor is
    // cast before the multiplication and all 22 digits must appear.
    EXPECT_EQ(CountLine({0, 0}, {15, 4}, wide), "From A1 to P5: 1300913780682552676000 tours");
    EXPECT_EQ(CountTotalLine(wide), "Total: 1300913780682552676000 tours");
}

TEST(RecordWriters, CsvWritesOneLinePerRecord)
{
    TCsvWriter plain(false);
    // Fields without a value stay empty but keep their commas, so each row has the seven fields of
    // the header.
    EXPECT_EQ(WrittenRecords(plain, {SolvedRecord(), UnsolvedRecord(), SameColourPair()}),
              "start,end,outcome,attempt,tries,total_tries,tour\n"
              "A1,C2,solved,rotated-90-reversed,70,250,A1 B3 C2\n"
              "H8,A7,unsolved,,,800,\n"
              "A1,B2,same-colour,,,0,\n");

    TPairRecord proved = UnsolvedRecord();
    proved.Verdict = TPairVerdict::NoTour;
    proved.Nodes = 4096;
    TPairRecord colour = SameColourPair();
    colour.Verdict = TPairVerdict::Colour;
    // The flag adds the verdict and nodes columns. A pair settled by colour has no node count, so
    // its row ends with a comma.
    TCsvWriter proving(true);
    EXPECT_EQ(WrittenRecords(proving, {proved, colour}),
              "start,end,outcome,attempt,tries,total_tries,tour,verdict,nodes\n"
              "H8,A7,unsolved,,,800,,no-tour,4096\n"
              "A1,B2,same-colour,,,0,,colour,\n");
}

TEST(RecordWriters, JsonIsOneDocumentWithItsSummary)
{
    TJsonWriter writer(8, 500, false);
    // The text is parsed before it is compared, so spacing and line breaks may change freely while
    // keys and values may not.
    const nlohmann::json document =
        nlohmann::json::parse(WrittenRecords(writer, {SolvedRecord(), UnsolvedRecord(), SameColourPair()}));
    EXPECT_EQ(document["size"], 8);
    EXPECT_EQ(document["budget"], 500);
    // Stops the test on a wrong count, because reading a missing element of a const document by
    // index is undefined.
    ASSERT_EQ(document["pairs"].size(), 3U);
    const nlohmann::json& solved = document["pairs"][0];
    EXPECT_EQ(solved["start"], "A1");
    EXPECT_EQ(solved["end"], "C2");
    EXPECT_EQ(solved["outcome"], "solved");
    EXPECT_EQ(solved["attempt"], "rotated-90-reversed");
    EXPECT_EQ(solved["tries"], 70);
    EXPECT_EQ(solved["total_tries"], 250);
    EXPECT_EQ(solved["tour"], nlohmann::json({"A1", "B3", "C2"}));
    EXPECT_FALSE(solved.contains("verdict")) << "verdicts only in a proving run";
    const nlohmann::json& unsolved = document["pairs"][1];
    EXPECT_TRUE(unsolved["attempt"].is_null());
    EXPECT_TRUE(unsolved["tries"].is_null());
    EXPECT_TRUE(unsolved["tour"].is_null());
    // Objects compare by their contents, so the order of the keys does not matter. Tried leaves
    // out the same-colour pair, which has its own count.
    EXPECT_EQ(document["summary"], nlohmann::json::parse(R"({"tried":2,"solved":1,"unsolved":1,"same_colour":1})"));
}

TEST(RecordWriters, JsonOfAProvingRunCountsTheVerdicts)
{
    TPairRecord ladder = SolvedRecord();
    ladder.Verdict = TPairVerdict::Ladder;
    TPairRecord undecided = UnsolvedRecord();
    undecided.Verdict = TPairVerdict::Undecided;
    undecided.Nodes = 10;
    TJsonWriter writer(6, 100, true);
    const nlohmann::json document = nlohmann::json::parse(WrittenRecords(writer, {ladder, undecided}));
    EXPECT_EQ(document["pairs"][0]["verdict"], "ladder");
    // The ladder found this tour without the complete search, so there are no nodes to report and
    // the field is null, not 0.
    EXPECT_TRUE(document["pairs"][0]["nodes"].is_null());
    EXPECT_EQ(document["pairs"][1]["verdict"], "undecided");
    EXPECT_EQ(document["pairs"][1]["nodes"], 10);
    // All five verdicts are listed, those with no pairs as 0, so whoever reads the document need
    // not handle a missing key.
    EXPECT_EQ(document["summary"]["verdicts"],
              nlohmann::json::parse(R"({"ladder":1,"complete":0,"no-tour":0,"colour":0,"undecided":1})"));
}

// With no records the header, an empty list and the summary must still close into valid JSON.
TEST(RecordWriters, AnEmptyRunIsStillADocument)
{
    TJsonWriter writer(8, 100, false);
    const nlohmann::json document = nlohmann::json::parse(WrittenRecords(writer, {}));
    EXPECT_TRUE(document["pairs"].empty());
    EXPECT_EQ(document["summary"]["tried"], 0);
}

// Texts up to the first pass's buffer and past it come out whole.
TEST(Format, WritesTextsOfAnyLength)
{
    // Zero covers the empty text, the lengths around 256 catch an error of one character at the
    // border, and 4000 lies far beyond it.
    for (const std::size_t length : {0U, 1U, 254U, 255U, 256U, 257U, 4000U}) {
        const std::string text(length, 'x');
        EXPECT_EQ(Format("%s", text.c_str()), text) << length << " characters";
        // The number and the signs add four characters, so 254 becomes 258 and the same lengths
        // meet the border at other places.
        EXPECT_EQ(Format("%d:%s.", 42, text.c_str()), "42:" + text + ".") << length << " characters";
    }
}

// Rounded to minutes and said plainly: never "about less than a minute".
TEST(Format, TimeLeftRoundsToMinutes)
{
    // The seconds must be rounded before hours are split off: 59 min 30 s rounds to 60 minutes and
    // has to read as 1 h 00 min, not 60 min. Minutes after an hour take two digits, and hours run
    // on past a day.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "less than a minute left"},     {29, "less than a minute left"},
        {30, "about 1 min left"},           {12 * 60, "about 12 min left"},
        {59 * 60 + 29, "about 59 min left"}, {59 * 60 + 30, "about 1 h 00 min left"},
        {2 * 3600 + 5 * 60, "about 2 h 05 min left"}, {30 * 3600, "about 30 h 00 min left"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeft(seconds), text) << seconds << " s";
}

}  // namespace
