// The records of a batch read back from what the record writers wrote: every
// field of every pair, what the batch was, and the line and reason of a
// damaged file.
#include "batch_plan.h"
#include "pair_runner.h"
#include "record_reader.h"
#include "record_writers.h"
#include "tour_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives the tests real search results to write. Each record is moved out of its result in the
// callback, so the result must not be read for its record afterwards.
std::vector<TPairRecord> RunPairs(int AColumns, int ARows, const std::vector<TPair>& APairs, int ABudget,
                                  bool AProving)
{
    TPairRunner runner;
    runner.Columns = AColumns;
    runner.Rows = ARows;
    runner.Budget = ABudget;
    runner.Prove = AProving;
    std::vector<TPairRecord> records;
    runner.Run(APairs, [&](TPairResult& AResult) {
        records.push_back(std::move(AResult.Record));
        return true;
    });
    return records;
}

// Only the JSON writer is told the board and the budget. The CSV writer learns no more than
// whether verdicts are wanted, so a reader has to work out the board from the squares and cannot
// know the budget.
std::string Written(const std::vector<TPairRecord>& ARecords, bool AJson, int AColumns, int ARows, int ABudget,
                    bool AProving)
{
    std::unique_ptr<TRecordWriter> writer;
    if (AJson)
        writer = std::make_unique<TJsonWriter>(AColumns, ARows, ABudget, AProving);
    else
        writer = std::make_unique<TCsvWriter>(AProving);
    return WrittenRecords(*writer, ARecords);
}

// A string stream stands in for the file. A damaged text leaves here as the reader's
// TTourReadError.
TRecordFile Read(const std::string& AText)
{
    std::istringstream in(AText);
    return ReadRecordFile(in);
}

// Must return void, because ASSERT_EQ leaves the function with a plain return. That return also
// keeps the loop from indexing past the shorter list.
void ExpectSameRecords(const std::vector<TPairRecord>& AActual, const std::vector<TPairRecord>& AExpected)
{
    ASSERT_EQ(AActual.size(), AExpected.size());
    for (std::size_t k = 0; k < AActual.size(); ++k) {
        const TPairRecord& actual = AActual[k];
        const TPairRecord& expected = AExpected[k];
        SCOPED_TRACE(CellName(expected.Start) + "-" + CellName(expected.End));
        EXPECT_EQ(actual.Start, expected.Start);
        EXPECT_EQ(actual.End, expected.End);
        EXPECT_EQ(actual.Outcome, expected.Outcome);
        // For any other outcome the writers leave attempt and tries blank or null, so there is
        // nothing to read back and compare.
        if (expected.Outcome == TOutcome::Solved) {
            EXPECT_EQ(actual.Attempt, expected.Attempt);
            EXPECT_EQ(actual.Tries, expected.Tries);
        }
        EXPECT_EQ(actual.TotalTries, expected.TotalTries);
        EXPECT_EQ(actual.Tour, expected.Tour);
        EXPECT_EQ(actual.Verdict, expected.Verdict);
        EXPECT_EQ(actual.Nodes, expected.Nodes);
    }
}

// Name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct TBatchCase {
    const char* Name;
    int Columns;
    int Rows;
    int Quadrant;  // 0: the whole board
    int Budget;
    bool Proving;
};

// Mixes odd and even boards, squares and rectangles, whole boards and quadrants, with and without
// proving, because the reader has to recover each of these from the text.
const TBatchCase BatchCases[] = {
    {"WholeOdd", 5, 5, 0, 100, false},
    {"WholeOddProving", 5, 5, 0, 100, true},
    {"Quadrant2", 6, 6, 2, 1000, false},
    {"WholeEven", 6, 6, 0, 100, false},
    {"RectangleQuadrant3", 6, 4, 3, 100, false},
    {"WholeRectangleProving", 5, 4, 0, 100, true},
    {"WholeBoardWithoutATourProving", 3, 5, 0, 100, true},
};

// Stands in the same namespace as TBatchCase, where GoogleTest finds it through the argument's
// type.
void PrintTo(const TBatchCase& ACase, std::ostream* AOut)
{
    *AOut << ACase.Name;
}

class TRecordRoundTrip : public testing::TestWithParam<TBatchCase> {};

TEST_P(TRecordRoundTrip, ReadsBackWhatEitherWriterWrote)
{
    const TBatchCase& batch = GetParam();
    // Quadrant 0 counts as false and selects the pairs of the whole board.
    const std::vector<TPair> pairs = batch.Quadrant ? QuadrantPairs(batch.Columns, batch.Rows, batch.Quadrant)
                                                    : BoardPairs(batch.Columns, batch.Rows);
    const std::vector<TPairRecord> records = RunPairs(batch.Columns, batch.Rows, pairs, batch.Budget, batch.Proving);
    const bool square = batch.Columns == batch.Rows;
    // The pairs are searched once and the same records go through both writers, so a difference
    // between the two passes comes from writing or reading.
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "JSON" : "CSV");
        const TRecordFile file = Read(Written(records, json, batch.Columns, batch.Rows, batch.Budget, batch.Proving));
        // Size is set for square boards only. For 6 x 4 it is 0, and the columns and rows carry
        // the shape.
        EXPECT_EQ(file.Batch.Size, square ? batch.Columns : 0);
        EXPECT_EQ(file.Batch.BoardColumns(), batch.Columns);
        EXPECT_EQ(file.Batch.BoardRows(), batch.Rows);
        // Neither writer is given the quadrant, so the reader must deduce it from the pairs
        // themselves.
        EXPECT_EQ(file.Batch.Quadrant, batch.Quadrant);
        // A table has no place for the budget, which therefore reads as 0.
        EXPECT_EQ(file.Batch.Budget, json ? batch.Budget : 0);
        EXPECT_EQ(file.Proving, batch.Proving);
        ExpectSameRecords(file.Records, records);
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, TRecordRoundTrip, testing::ValuesIn(BatchCases),
                         [](const testing::TestParamInfo<TBatchCase>& AInfo) { return std::string(AInfo.param.Name); });

// One solved pair of 5 x 5 and one not: small enough to damage by hand.
const std::string Tour5 = "A1 B3 A5 C4 E5 D3 E1 C2 D4 B5 A3 B1 D2 E4 C5 A4 B2 D1 E3 D5 B4 A2 C3 E2 C1";
// Seven columns, without the verdict and nodes of a proving run. The damage tests count on this
// number.
const std::string CsvHeader = "start,end,outcome,attempt,tries,total_tries,tour\n";
// Built from Tour5, which has to stay above it: the globals of one source file are initialised in
// the order they are defined.
const std::string CsvSolved = "A1,C1,solved,plain,40,40," + Tour5 + "\n";
const std::string CsvUnsolved = "A1,E5,unsolved,,,800,\n";
const std::string JsonHeader = "{\"size\": 5, \"budget\": 100, \"pairs\": [\n";
const std::string JsonSolved = "{\"start\":\"A1\",\"end\":\"C1\",\"outcome\":\"solved\",\"attempt\":\"plain\",\"tries\":40,"
                               "\"total_tries\":40,\"tour\":[\"" + [] {
                                   // Turns the spaced list into the inside of a JSON array: "A1
                                   // B3" becomes A1","B3, and the outer quotes come from the text
                                   // around it.
                                   std::string names = Tour5;
                                   // Searching again from the same position is enough, since the
                                   // replacement holds no space and cannot be found twice.
                                   for (std::size_t at = names.find(' '); at != std::string::npos; at = names.find(' ', at))
                                       names.replace(at, 1, "\",\"");
                                   return names;
                               }() + "\"]}";
const std::string JsonUnsolved =
    "{\"start\":\"A1\",\"end\":\"E5\",\"outcome\":\"unsolved\",\"attempt\":null,\"tries\":null,\"total_tries\":800,"
    "\"tour\":null}";
// These counts must agree with the two records above, or the reader refuses the document.
const std::string JsonSummary = "], \"summary\": {\"tried\":2,\"solved\":1,\"unsolved\":1,\"same_colour\":0}}\n";

TEST(RecordReader, ReadsTheHandWrittenFiles)
{
    for (const std::string& text :
         {CsvHeader + CsvSolved + CsvUnsolved, JsonHeader + JsonSolved + ",\n" + JsonUnsolved + "\n" + JsonSummary}) {
        const TRecordFile file = Read(text);
        ASSERT_EQ(file.Records.size(), 2U);
        EXPECT_EQ(file.Batch.Size, 5);
        EXPECT_EQ(MoveList(file.Records[0].Tour), Tour5);
        EXPECT_EQ(file.Records[0].Tries, 40);
        EXPECT_EQ(file.Records[1].Outcome, TOutcome::Unsolved);
        EXPECT_EQ(file.Records[1].TotalTries, 800);
    }
}

// Changes the first match only, in a copy. If the text to damage is not there, the test fails and
// the copy comes back unchanged, where replace() at npos would throw.
std::string Replaced(std::string AText, const std::string& AFrom, const std::string& ATo)
{
    const std::size_t at = AText.find(AFrom);
    EXPECT_NE(at, std::string::npos) << AFrom;
    return at == std::string::npos ? AText : AText.replace(at, AFrom.size(), ATo);
}

struct TDamage {
    const char* Name;
    std::string Text;
    int Line;
    const char* Reason;  // the start of the reason
};

TEST(RecordReader, RefusesADamagedFileWithItsLineAndReason)
{
    const std::string csv = CsvHeader + CsvSolved + CsvUnsolved;
    const std::string json = JsonHeader + JsonSolved + ",\n" + JsonUnsolved + "\n" + JsonSummary;
    const TDamage damages[] = {
        {"empty", "", 1, "the file is empty"},
        {"no header", CsvSolved, 1, "not a table of results"},
        {"no pairs", CsvHeader, 1, "the file holds no pairs"},
        {"a field short", csv + "A1,B1,same-colour,,,0\n", 4, "6 fields where the header has 7"},
        {"unknown outcome", Replaced(csv, "unsolved", "lost"), 3, "unknown outcome \"lost\""},
        {"unknown attempt", Replaced(csv, "plain", "sideways"), 2, "unknown attempt \"sideways\""},
        {"tries not a number", Replaced(csv, ",40,40,", ",4x,40,"), 2, "tries \"4x\" is not a whole number"},
        {"solved without a tour", Replaced(csv, Tour5, ""), 2, "a solved pair without its tour"},
        {"tour not a knight's", Replaced(csv, "A1 B3 A5", "A1 B2 A5"), 2, "the tour from A1 to C1 is not one: "},
        {"tour to another end", Replaced(csv, "A1,C1,", "A1,C3,"), 2, "the tour from A1 to C3 is not one: "},
        {"not a square", Replaced(csv, "A1,E5", "A1,E0"), 3, "\"E0\" is not a square's name"},
        {"off every board", Replaced(csv, "A1,E5", "A1,Q5"), 3, "Q5 is off every board"},
        {"small board", CsvHeader + "A1,B3,unsolved,,,8,\n", 2, "the squares named lie on a 2 x 3 board"},
        {"JSON header", Replaced(json, "\"size\": 5", "\"size\": \"5\""), 1, "the header is not the one"},
        {"JSON board", Replaced(json, "\"size\": 5", "\"size\": 17"), 1, "a board of 17 x 17"},
        {"JSON rectangle", Replaced(json, "\"size\": 5", "\"columns\": 6, \"rows\": 17"), 1, "a board of 6 x 17"},
        {"JSON half a shape", Replaced(json, "\"size\": 5", "\"columns\": 6"), 1, "the header is not the one"},
        {"JSON record", Replaced(json, "\"total_tries\":800", "\"total_tries\":800,"), 3, "a record that is not JSON"},
        {"JSON field missing", Replaced(json, ",\"total_tries\":800", ""), 3, "the record has no \"total_tries\""},
        {"JSON off the board", Replaced(json, "\"end\":\"E5\"", "\"end\":\"F5\""), 3, "F5 is off the 5 x 5 board"},
        {"JSON cut short", JsonHeader + JsonSolved + ",\n", 3, "the document ends before its summary"},
        {"JSON summary", Replaced(json, "\"solved\":1", "\"solved\":2"), 4, "the summary's \"solved\" is not"},
        {"JSON after the end", json + "{}\n", 5, "text after the end of the document"},
    };
    for (const TDamage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        try {
            Read(damage.Text);
            // Reached only when the damaged text was read without an exception.
            ADD_FAILURE() << "read";
        } catch (const TTourReadError& error) {
            EXPECT_EQ(error.Line, damage.Line);
            // Only the beginning is compared, because some reasons go on with details, such as why
            // a tour is not one.
            EXPECT_TRUE(error.Reason.starts_with(damage.Reason)) << error.Reason;
        }
    }
}

}  // namespace
