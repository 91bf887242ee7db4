/*
 * Runs whole quadrant batches of knight's tour searches on the 8 x 8 board against a recording
 * host and checks the log, the records, the counters and the final summary. A checked batch hooks
 * the host's memo callback before it starts, so each pair is judged while its result still stands
 * on the board, and the faults are gathered as texts to be compared once the batch is over. Other
 * tests set the board's tag from the pump callback to stop one pair or the whole batch midway. A
 * last test pins the total number of tries.
 */
#include "board_text.h"
#include "recording_host.h"
#include "signature.h"
#include "tour_validator.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs a quadrant batch and checks each pair's outcome on the board at the moment
// its log line is written.
struct TCheckedBatch {
    TJobsFixture F;
    // Counts the lines that reached the board's tour check. A faulty tour is counted too and shows
    // up in Problems instead.
    int Validated = 0;
    std::vector<std::string> Problems;
    std::set<std::string> Unsolved;
    std::map<std::string, int> Rungs;  // rung name -> pairs it solved
    std::vector<std::string> Pairs;    // "A1-B1" in the order searched

    // The whole batch runs inside the constructor, so the results are complete once the object
    // exists. The callback must be in place before FindAllInQuadrant, and it captures this, so the
    // object must stay where it was built.
    TCheckedBatch(int AQuadrant, int ABudget) : F(ABudget)
    {
        // Groups 1 to 4 are the tour number, start, end and outcome. regex_match needs the entire
        // line to fit, so the extra line of a rotated success and the summary lines fall through
        // the callback uncounted.
        static const std::regex line(R"(#(\d+): From ([A-H][1-8]) to ([A-H][1-8]) (Solved in \d+ move attempts|Unsolved))");
        F.Host.OnMemoLine = [this](const std::string& AText) {
            std::smatch m;
            if (!std::regex_match(AText, m, line))
                return;
            const std::string s = m[2], e = m[3];
            Pairs.push_back(s + "-" + e);
            // The pair was added just above, so the size is already its number: the first line
            // must say #1.
            if (std::stoi(m[1]) != static_cast<int>(Pairs.size()))
                Problems.push_back("tour number out of step: " + AText);
            // Taken now because the next pair's search uses the same board.
            const TShownBoard shown = ShownBoard(F.Board);
            CheckRecord(AText, m[4] == "Unsolved");
            if (m[4] == "Unsolved") {
                Unsolved.insert(s + "-" + e);
                std::vector<int> numbers;
                for (const auto& column : shown)
                    for (const int number : column)
                        if (number != 0)
                            numbers.push_back(number);
                // Move 1 of the last attempt, shown as 64 when that attempt ran reversed.
                if (F.Board.MoveCount != 1 || numbers.size() != 1 || (numbers[0] != 1 && numbers[0] != 64))
                    Problems.push_back(AText + ": the board shows more than move 1");
                return;
            }
            // Names turn into coordinates from zero, so C7 becomes column 2, row 6. An empty text
            // back means the tour is valid.
            const std::string fault = ValidateTour(shown, s[0] - 'A', s[1] - '1', e[0] - 'A', e[1] - '1');
            if (!fault.empty())
                Problems.push_back(AText + ": " + fault);
            ++Validated;
            // Rotation counts quarter turns: 1 with Reversed set gives "90 reversed", and 0
            // without it gives plain "0".
            const std::string rung = std::to_string(F.Board.Rotation * 90) + (F.Board.Reversed ? " reversed" : "");
            ++Rungs[rung];
        };
        F.Jobs.FindAllInQuadrant(AQuadrant);
    }

    // The record of the pair whose line AText is must say what the line and the
    // board say, and its tour must be valid on its own.
    void CheckRecord(const std::string& AText, bool AUnsolved)
    {
        // Calling back() on an empty vector is undefined, so the check ends here.
        if (F.Jobs.Records.empty()) {
            Problems.push_back(AText + ": no record");
            return;
        }
        const TPairRecord& record = F.Jobs.Records.back();
        const std::string pair = CellName(record.Start.X, record.Start.Y) + " to " + CellName(record.End.X, record.End.Y);
        if (AText.find("From " + pair + " ") == std::string::npos)
            Problems.push_back(AText + ": the last record is " + pair);
        if (AUnsolved) {
            if (record.Outcome != TOutcome::Unsolved || !record.Tour.empty())
                Problems.push_back(AText + ": the record is not unsolved");
            return;
        }
        // The text carries everything from the word Solved on, so a record of 70 tries cannot
        // match the end of a line that says 170.
        const std::string tries = " Solved in " + std::to_string(record.Tries) + " move attempts";
        // Packs turn and numbering into one number, so rotation 1 reversed gives 1 * 2 + 1 = 3.
        // This relies on TAttempt listing the plain attempt and then the reversed one for each
        // quarter turn.
        const auto rung = static_cast<TAttempt>(F.Board.Rotation * 2 + (F.Board.Reversed ? 1 : 0));
        if (record.Outcome != TOutcome::Solved || !AText.ends_with(tries) || record.Attempt != rung
            || record.TotalTries < record.Tries)
            Problems.push_back(AText + ": the record says " + std::string(AttemptName(record.Attempt)) + " after "
                               + std::to_string(record.Tries) + " of " + std::to_string(record.TotalTries));
        // Checked before the drawing, since a tour of another length could not fill the board and
        // would only add a second, less clear complaint.
        if (record.Tour.size() != static_cast<std::size_t>(F.Board.SquareCount)) {
            Problems.push_back(AText + ": the recorded tour has " + std::to_string(record.Tour.size()) + " squares");
            return;
        }
        // Starts with zeros, and the loop numbers the squares from 1. If the tour named a square
        // twice, the later number would overwrite the earlier one and some other square would stay
        // 0.
        TShownBoard drawn{};
        for (std::size_t k = 0; k < record.Tour.size(); ++k)
            drawn[record.Tour[k].X][record.Tour[k].Y] = static_cast<int>(k) + 1;
        const std::string fault = ValidateTour(drawn, record.Start.X, record.Start.Y, record.End.X, record.End.Y);
        if (!fault.empty())
            Problems.push_back(AText + ": recorded tour: " + fault);
    }
};

// The same text ends the memo and, with one space added, fills the message box.
std::string SummaryLine(const TStatsrec& AStats)
{
    return "Tried " + std::to_string(AStats.Tried) + ", Solved " + std::to_string(AStats.Solved) + ", Not solved "
           + std::to_string(AStats.Unsolved);
}

// Solved is the expected count. The friend function is found by GoogleTest through the argument's
// type and makes a failing case readable.
struct TQuadrantCase {
    int Quadrant;
    int Budget;
    int Solved;
    friend void PrintTo(const TQuadrantCase& ACase, std::ostream* AOut)
    {
        *AOut << "quadrant " << ACase.Quadrant << " at budget " << ACase.Budget;
    }
};

class QuadrantTest : public testing::TestWithParam<TQuadrantCase> {};

TEST_P(QuadrantTest, SolvesTheKnownNumberOfPairsWithValidTours)
{
    const TQuadrantCase& c = GetParam();
    TCheckedBatch batch(c.Quadrant, c.Budget);
    const TStatsrec& stats = batch.F.Jobs.Stats;
    // Compared with an empty vector instead of tested with empty(), so a failure prints the
    // problems themselves.
    EXPECT_EQ(batch.Problems, std::vector<std::string>{});
    // Each of the 16 starts meets 64 ends, 32 of them on the other colour: 16 * 32 = 512 searched,
    // and as many skipped, the start itself among them.
    EXPECT_EQ(stats.Tried, 512);
    EXPECT_EQ(stats.Solved, c.Solved);
    EXPECT_EQ(stats.Unsolved, 512 - c.Solved);
    EXPECT_EQ(stats.SameColor, 512);
    EXPECT_EQ(batch.Validated, c.Solved);

    // A record for every pair, searched or not, in the order of the batch.
    const std::vector<TPairRecord>& records = batch.F.Jobs.Records;
    ASSERT_EQ(records.size(), 1024U);
    const TPoint base = QuadrantBase(c.Quadrant);
    int sameColour = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Record k belongs to start k / 64 and end k % 64, both counted row by row. In quadrant 1,
        // k = 70 gives i = 1 and j = 6, which is B1 to G1.
        const int i = static_cast<int>(k) / 64, j = static_cast<int>(k) % 64;
        EXPECT_EQ(records[k].Start, (TPoint{base.X + i % 4, base.Y + i / 4})) << k;
        EXPECT_EQ(records[k].End, (TPoint{j % 8, j / 8})) << k;
        if (records[k].Outcome == TOutcome::SameColour) {
            ++sameColour;
            EXPECT_EQ(records[k].TotalTries, 0) << k;
        }
    }
    EXPECT_EQ(sameColour, 512);

    // One line per pair, a second per rotated success, then the three summary lines.
    const std::vector<std::string>& memo = batch.F.Host.Memo;
    // Both unrotated rungs begin with "0", while 90, 180 and 270 do not. Quadrant 1 at budget 100
    // has 1 + 9 + 3 = 13 rotated successes, so its memo holds 512 + 13 + 3 = 528 lines.
    int rotated = 0;
    for (const auto& [rung, count] : batch.Rungs)
        if (!rung.starts_with("0"))
            rotated += count;
    ASSERT_EQ(static_cast<int>(memo.size()), 512 + rotated + 3);
    EXPECT_EQ(memo[memo.size() - 3], "");
    EXPECT_EQ(memo[memo.size() - 2], "-----------------------------");
    EXPECT_EQ(memo.back(), SummaryLine(stats));
    EXPECT_EQ(batch.F.Host.Messages, std::vector<std::string>{SummaryLine(stats) + " "});
}

INSTANTIATE_TEST_SUITE_P(Batch, QuadrantTest,
                         testing::Values(TQuadrantCase{1, 100, 502}, TQuadrantCase{2, 100, 502},
                                         TQuadrantCase{3, 100, 502}, TQuadrantCase{4, 100, 502},
                                         TQuadrantCase{1, 1000, 512}, TQuadrantCase{2, 1000, 512},
                                         TQuadrantCase{3, 1000, 512}, TQuadrantCase{4, 1000, 512},
                                         TQuadrantCase{1, 5000, 512}, TQuadrantCase{2, 5000, 512},
                                         TQuadrantCase{3, 5000, 512}, TQuadrantCase{4, 5000, 512}),
                         [](const testing::TestParamInfo<TQuadrantCase>& info) {
                             // GoogleTest wants unique names of letters and digits here, such as
                             // Quadrant1Budget100.
                             return "Quadrant" + std::to_string(info.param.Quadrant) + "Budget"
                                    + std::to_string(info.param.Budget);
                         });

TEST(Batch, QuadrantOneAtBudget100)
{
    TCheckedBatch batch(1, 100);
    const std::set<std::string> unsolved{"B1-C7", "B1-B8", "D1-E1", "D1-D8", "A2-H2",
                                         "A2-G3", "C2-B8", "B3-H2", "A4-H4", "A4-A5"};
    EXPECT_EQ(batch.Unsolved, unsolved);
    // The rungs add up to 389 + 100 + 1 + 9 + 3 = 502, which with the ten unsolved pairs makes
    // 512.
    const std::map<std::string, int> rungs{{"0", 389}, {"0 reversed", 100}, {"90", 1}, {"90 reversed", 9}, {"180", 3}};
    EXPECT_EQ(batch.Rungs, rungs);
    ASSERT_EQ(batch.Pairs.size(), 512U);
    // A1 to A1 comes first in the batch but is skipped for its colour, and so is D4 to H8 at the
    // far end.
    EXPECT_EQ(batch.Pairs.front(), "A1-B1");
    EXPECT_EQ(batch.Pairs.back(), "D4-G8");
}

TEST(Batch, QuadrantFourStartsOnE5)
{
    TCheckedBatch batch(4, 100);
    std::vector<std::string> starts;
    for (const std::string& pair : batch.Pairs) {
        const std::string start = pair.substr(0, 2);
        // Keeps one entry per run of equal starts, so a start that came back later would appear
        // twice and fail the comparison.
        if (starts.empty() || starts.back() != start)
            starts.push_back(start);
    }
    const std::vector<std::string> expected{"E5", "F5", "G5", "H5", "E6", "F6", "G6", "H6",
                                            "E7", "F7", "G7", "H7", "E8", "F8", "G8", "H8"};
    EXPECT_EQ(starts, expected);
}

TEST(Batch, StopAllDuringTheFirstPairEndsTheBatch)
{
    TJobsFixture f(100);
    // This line must be gone afterwards: a batch begins with an emptied memo.
    f.Host.Memo = {"introduction"};
    // Sets the tag at the first pump, while A1 to B1 is being searched. That pair counts as
    // unsolved, and the summary is still written.
    f.Host.OnPump = [&](int APump) {
        if (APump == 1)
            f.Board.Tag = StopEverything;
    };
    f.Jobs.FindAllInQuadrant(1);
    const std::vector<std::string> memo{"#1: From A1 to B1 Unsolved", "", "-----------------------------",
                                        "Tried 1, Solved 0, Not solved 1"};
    EXPECT_EQ(f.Host.Memo, memo);
    EXPECT_EQ(f.Host.Messages, std::vector<std::string>{"Tried 1, Solved 0, Not solved 1 "});
    EXPECT_EQ(f.Jobs.Stats.SameColor, 1) << "only A1 to A1 came before";
}

TEST(Batch, StopCurrentFailsOnePairAndGoesOn)
{
    TJobsFixture f(100);
    f.Host.OnPump = [&](int) {
        // From A1 the searched ends are B1, D1, F1, H1 and then A2, so the fifth pair is A1 to A2.
        // It is solvable at this budget, hence 502 - 1 = 501 solved.
        if (f.Jobs.Stats.Tried == 5)
            f.Board.Tag = StopThisTour;
    };
    f.Jobs.FindAllInQuadrant(1);
    EXPECT_EQ(f.Jobs.Stats.Tried, 512);
    EXPECT_EQ(f.Jobs.Stats.Solved, 501);
    EXPECT_EQ(f.Jobs.Stats.Unsolved, 11);
    EXPECT_NE(std::find(f.Host.Memo.begin(), f.Host.Memo.end(), "#5: From A1 to A2 Unsolved"), f.Host.Memo.end());
}

// The window shows a batch's records as soon as they are complete, before the
// summary box and lines.
TEST(Batch, EndsBeforeItsSummary)
{
    // Notes how much had been recorded, logged and shown at the moment BatchEnded is called, since
    // the final counts alone could not prove the order.
    struct THost : TRecordingHost {
        const TTourJobs* Jobs = nullptr;
        std::vector<std::string> Ends;
        void BatchEnded() override
        {
            Ends.push_back(std::to_string(Jobs->Records.size()) + " records, " + std::to_string(Memo.size()) +
                           " lines, " + std::to_string(Messages.size()) + " boxes");
        }
    } host;
    TBoard board(&host);
    board.MaxMoves = 100;
    TTourJobs jobs(board, host);
    // The jobs need the host to be built, so the pointer back can only be set now, and it must be
    // set before the batch because BatchEnded follows it.
    host.Jobs = &jobs;
    host.OnPump = [&](int APump) {
        if (APump == 1)
            board.Tag = StopEverything;
    };
    jobs.FindAllInQuadrant(1);
    // The two records are A1 to A1, skipped for its colour, and A1 to B1, stopped. The three
    // summary lines and the box come later, which makes 4 lines and 1 box.
    EXPECT_EQ(host.Ends, std::vector<std::string>{"2 records, 1 lines, 0 boxes"});
    EXPECT_EQ(host.Messages.size(), 1U);
    EXPECT_EQ(host.Memo.size(), 4U);
}

// Two batches share one fixture. Counters that carried over would read 1024, and a memo that
// carried over would still begin with a pair of quadrant 2.
TEST(Batch, CountersStartAgainWithEveryBatch)
{
    TJobsFixture f(100);
    f.Jobs.FindAllInQuadrant(2);
    f.Jobs.FindAllInQuadrant(3);
    EXPECT_EQ(f.Jobs.Stats.Tried, 512);
    EXPECT_EQ(f.Jobs.Stats.SameColor, 512);
    EXPECT_EQ(f.Host.Memo.front().rfind("#1: From A5 to B1 ", 0), 0U) << f.Host.Memo.front();
}

}  // namespace

namespace {

// A change to the search's order or bounds shows here first. When the change is
// meant, take the new figure from `quorvane-batch --signature` and say why in the
// commit that changes it.
TEST(Signature, PinsTheTriesOfTheTwelveFixedBatches)
{
    EXPECT_EQ(SignatureTries(), 1969150);
}

}  // namespace
