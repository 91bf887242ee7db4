/*
 * Reads a results file, a CSV table or a JSON document, back into pair records and a description
 * of the batch they belong to. The first line that is not blank decides the format, and both
 * formats reduce a record to the same text fields, from which one function builds the record.
 * Checks that need the board's size wait until all records are read, because a table shows its
 * size only through the squares it names. The first fault ends the reading with a TTourReadError
 * that carries the line number.
 */
#include "record_reader.h"

#include "batch_plan.h"
#include "format.h"
#include "tour_check.h"
#include "tour_reader.h"
#include "verdicts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace {

// Compared with the whole first line, so the order of the columns is fixed and ReadCsv can pick
// cells by index.
const std::string CsvHeader = "start,end,outcome,attempt,tries,total_tries,tour";
const std::string ProvingColumns = ",verdict,nodes";
// Begins with the bracket that closes the list of pairs, so a line holding a record, which is a
// JSON object, cannot be mistaken for it.
const std::string SummaryStart = "], \"summary\": ";

// A record as read, with the line it came from, before its board is known.
struct TReadRecord {
    // Kept because CheckRecords runs after the last line is read and still has to name the line a
    // bad record stood on.
    int Line = 0;
    TPairRecord Record;
};

// Being noreturn, it lets functions such as Named and Text end in a failure without a value to
// return.
[[noreturn]] void Fail(int ALine, const std::string& AReason)
{
    throw TTourReadError(ALine, AReason);
}

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part. The
// parts are views into AText's characters, so they must not outlive the text behind them.
std::vector<std::string_view> Split(std::string_view AText, char ASeparator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = AText.find(ASeparator);
        parts.push_back(AText.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        AText.remove_prefix(at + 1);
    }
}

// Tests only against the largest board, since the real size of a table's board is not known yet;
// CheckRecords compares the start and end with the actual board.
TPoint Square(int ALine, std::string_view AText)
{
    const std::optional<TPoint> square = ReadSquareName(AText);
    if (!square)
        Fail(ALine, Format("\"%.*s\" is not a square's name", static_cast<int>(AText.size()), AText.data()));
    if (square->X >= MaxBoardSize || square->Y >= MaxBoardSize)
        Fail(ALine, Format("%.*s is off every board of 5 x 5 to 16 x 16", static_cast<int>(AText.size()), AText.data()));
    return *square;
}

std::int64_t Count(int ALine, std::string_view AField, std::string_view AText)
{
    std::int64_t value = 0;
    // from_chars skips neither a space nor a plus sign and stops at the first character that is no
    // digit, so " 5", "+5" and "12x" all fail below; a number too large for 64 bits comes back as
    // an error.
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    if (AText.empty() || error != std::errc() || end != AText.data() + AText.size() || value < 0)
        Fail(ALine, Format("%.*s \"%.*s\" is not a whole number", static_cast<int>(AField.size()), AField.data(),
                           static_cast<int>(AText.size()), AText.data()));
    return value;
}

// The value of AText among the names ANameOf gives AValues.
template <typename T, std::size_t N, typename TNameOf>
T Named(int ALine, std::string_view AField, std::string_view AText, const std::array<T, N>& AValues, TNameOf ANameOf)
{
    // The names come from ANameOf itself, so there is no second list of spellings here to keep in
    // step with it.
    for (const T value : AValues)
        if (ANameOf(value) == AText)
            return value;
    Fail(ALine, Format("unknown %.*s \"%.*s\"", static_cast<int>(AField.size()), AField.data(),
                       static_cast<int>(AText.size()), AText.data()));
}

// A value missing from one of these lists is refused as unknown when read, so a new enumerator has
// to be added here too.
constexpr std::array<TOutcome, 3> Outcomes{TOutcome::Solved, TOutcome::Unsolved, TOutcome::SameColour};
constexpr std::array<TAttempt, 8> Attempts{
    TAttempt::Plain,      TAttempt::Reversed,           TAttempt::Rotated90,  TAttempt::Rotated90Reversed,
    TAttempt::Rotated180, TAttempt::Rotated180Reversed, TAttempt::Rotated270, TAttempt::Rotated270Reversed,
};
constexpr std::array<TPairVerdict, 5> Verdicts{TPairVerdict::Ladder, TPairVerdict::Complete, TPairVerdict::NoTour,
                                               TPairVerdict::Colour, TPairVerdict::Undecided};

// The fields of one record as text, empty for a field without a value; the
// same for both formats.
struct TFields {
    std::string Start, End, Outcome, Attempt, Tries, TotalTries;
    std::vector<std::string> Tour;
    std::string Verdict, Nodes;
};

// Turns the text fields into a record and refuses combinations that contradict each other. The
// outcome is read before the attempt and the tries, because only a solved pair may have those two.
TPairRecord RecordOf(int ALine, const TFields& AFields, bool AProving)
{
    TPairRecord record;
    record.Start = Square(ALine, AFields.Start);
    record.End = Square(ALine, AFields.End);
    record.Outcome = Named(ALine, "outcome", AFields.Outcome, Outcomes, OutcomeName);
    const bool solved = record.Outcome == TOutcome::Solved;
    if (solved) {
        record.Attempt = Named(ALine, "attempt", AFields.Attempt, Attempts, AttemptName);
        record.Tries = Count(ALine, "tries", AFields.Tries);
    } else if (!AFields.Attempt.empty() || !AFields.Tries.empty()) {
        Fail(ALine, "a pair not solved has no attempt and no tries");
    }
    // Required for every outcome: an empty field fails in Count.
    record.TotalTries = Count(ALine, "total_tries", AFields.TotalTries);
    for (const std::string& name : AFields.Tour)
        record.Tour.push_back(Square(ALine, name));
    if (solved && record.Tour.empty())
        Fail(ALine, "a solved pair without its tour");
    // Even in a proving file both fields may be empty; the record then keeps its default for them.
    if (AProving) {
        if (!AFields.Verdict.empty())
            record.Verdict = Named(ALine, "verdict", AFields.Verdict, Verdicts, VerdictName);
        if (!AFields.Nodes.empty())
            record.Nodes = Count(ALine, "nodes", AFields.Nodes);
    }
    // An unsolved pair may carry a tour only if its verdict says the complete search found it, so
    // this test has to follow the reading of the verdict.
    if (!record.Tour.empty() && !solved && record.Verdict != TPairVerdict::Complete)
        Fail(ALine, "a tour of a pair neither solved nor found by the complete search");
    return record;
}

class TRecordFileReader {
public:
    explicit TRecordFileReader(std::istream& AIn) : In(AIn) {}

    // The order matters: the format's reader sets the board's size, CheckRecords and
    // QuadrantOfStarts use it, and TakeRecords empties the records last.
    TRecordFile Read()
    {
        if (!NextLine())
            Fail(1, "the file is empty");
        if (FText.starts_with('{'))
            ReadJson();
        else
            ReadCsv();
        if (FRecords.empty())
            Fail(FLine, "the file holds no pairs");
        CheckRecords();
        const bool square = FColumns == FRows;
        // A square board is given by its size alone, with columns and rows 0; a 5 x 7 board gives
        // size 0, columns 5 and rows 7.
        const TBatchInfo batch{square ? FColumns : 0, QuadrantOfStarts(), FBudget, square ? 0 : FColumns,
                               square ? 0 : FRows};
        return TRecordFile{batch, FProving, TakeRecords()};
    }

private:
    // The next line that is not blank, without its line break.
    bool NextLine()
    {
        while (std::getline(In, FText)) {
            // Blank lines are counted as well, so the number in a message is the line's place in
            // the file.
            ++FLine;
            // getline leaves the carriage return of a line that ends in CR LF; it would spoil the
            // comparison with the header and the last cell.
            if (!FText.empty() && FText.back() == '\r')
                FText.pop_back();
            if (FText.find_first_not_of(" \t") != std::string::npos)
                return true;
        }
        // FLine stays at the last line read, which is why ReadJson reports a document that ends
        // too early at FLine + 1.
        FText.clear();
        return false;
    }

    void ReadCsv()
    {
        if (FText == CsvHeader + ProvingColumns)
            FProving = true;
        else if (FText != CsvHeader)
            Fail(FLine, "not a table of results: the first line is neither \"" + CsvHeader + "\" nor that with \""
                            + ProvingColumns + "\", nor a JSON document's");
        const std::size_t columns = FProving ? 9 : 7;
        while (NextLine()) {
            // The cells point into FText, which the next NextLine overwrites, so they are copied
            // into strings for the fields.
            const std::vector<std::string_view> cells = Split(FText, ',');
            if (cells.size() != columns)
                Fail(FLine, Format("%zu fields where the header has %zu", cells.size(), columns));
            TFields fields{std::string(cells[0]), std::string(cells[1]), std::string(cells[2]),
                           std::string(cells[3]), std::string(cells[4]), std::string(cells[5]),
                           {},                    FProving ? std::string(cells[7]) : std::string(),
                           FProving ? std::string(cells[8]) : std::string()};
            // Without this test, splitting an empty cell would give one empty name, which Square
            // refuses.
            if (!cells[6].empty())
                for (const std::string_view name : Split(cells[6], ' '))
                    fields.Tour.emplace_back(name);
            FRecords.push_back({FLine, RecordOf(FLine, fields, FProving)});
        }
        // The board is the smallest that holds every square named.
        const auto hold = [this](TPoint ASquare) {
            // Coordinates count from 0, so a square with X 7 and Y 5 needs at least 8 columns and
            // 6 rows.
            FColumns = std::max(FColumns, ASquare.X + 1);
            FRows = std::max(FRows, ASquare.Y + 1);
        };
        for (const TReadRecord& read : FRecords) {
            hold(read.Record.Start);
            hold(read.Record.End);
            for (const TPoint& square : read.Record.Tour)
                hold(square);
        }
        // A table without records is left to Read to report, as front() must not be called on an
        // empty vector.
        if (!FRecords.empty() && (FColumns < MinBoardSide || FRows < MinBoardSide))
            Fail(FRecords.front().Line,
                 Format("the squares named lie on a %d x %d board; boards have 3 to 16 columns and 3 to 16 rows",
                        FColumns, FRows));
    }

    void ReadJson()
    {
        // The header line stops inside the open list of pairs; adding "]}" closes the list and the
        // object, so the line can be parsed by itself.
        const nlohmann::json header = Parse(FText + "]}", "the header is not the one of a document of results");
        // The field is looked up only once it is known to exist, since indexing a constant JSON
        // object with a missing key is undefined. A fraction or a number in quotes does not count.
        const auto number = [&](const char* AField) {
            return header.is_object() && header.contains(AField) && header[AField].is_number_integer();
        };
        // A board that is not square names its columns and rows.
        const bool rectangle = number("columns") && number("rows");
        if (!FText.ends_with("\"pairs\": [") || !(rectangle || number("size")) || !number("budget"))
            Fail(FLine, "the header is not the one of a document of results");
        FColumns = header[rectangle ? "columns" : "size"].get<int>();
        FRows = header[rectangle ? "rows" : "size"].get<int>();
        FBudget = header["budget"].get<int>();
        const auto fits = [](int ASide) { return ASide >= MinBoardSide && ASide <= MaxBoardSide; };
        if (!fits(FColumns) || !fits(FRows))
            Fail(FLine, Format("a board of %d x %d; boards have 3 to 16 columns and 3 to 16 rows", FColumns, FRows));
        if (FBudget < 0)
            Fail(FLine, "the budget is below 0");
        for (;;) {
            if (!NextLine())
                Fail(FLine + 1, "the document ends before its summary");
            if (FText.starts_with(SummaryStart))
                break;
            // Each record is parsed as a document of its own, so the comma that separates it from
            // the next has to go first.
            std::string text = FText;
            if (text.ends_with(','))
                text.pop_back();
            const nlohmann::json pair = Parse(text, "a record that is not JSON");
            // The first record decides for the whole document, and must do so before FieldsOf,
            // which reads FProving.
            if (FRecords.empty())
                FProving = pair.is_object() && pair.contains("verdict");
            FRecords.push_back({FLine, RecordOf(FLine, FieldsOf(pair), FProving)});
        }
        // Works on the line still in FText, so it has to run before the next NextLine.
        CheckSummary();
        if (NextLine())
            Fail(FLine, "text after the end of the document");
    }

    nlohmann::json Parse(const std::string& AText, const std::string& AReason) const
    {
        // With false as the last argument the parser returns a discarded value instead of
        // throwing, so the failure can be reported with its line.
        nlohmann::json value = nlohmann::json::parse(AText, nullptr, false);
        if (value.is_discarded())
            Fail(FLine, AReason);
        return value;
    }

    // A field's text: a string as it is, a whole number in digits, null empty.
    std::string Text(const nlohmann::json& APair, const char* AField) const
    {
        if (!APair.contains(AField))
            Fail(FLine, Format("the record has no \"%s\"", AField));
        const nlohmann::json& value = APair[AField];
        if (value.is_null())
            return {};
        // An empty string falls through to the failure at the end: a missing value has to be
        // written as null.
        if (value.is_string() && !value.get<std::string>().empty())
            return value.get<std::string>();
        if (value.is_number_integer())
            return std::to_string(value.get<std::int64_t>());
        Fail(FLine, Format("the record's \"%s\" is %s", AField, value.dump().c_str()));
    }

    TFields FieldsOf(const nlohmann::json& APair) const
    {
        if (!APair.is_object())
            Fail(FLine, "a record that is not a JSON object");
        // Braces evaluate from left to right, so of several bad fields the first in this order is
        // the one reported.
        TFields fields{Text(APair, "start"), Text(APair, "end"), Text(APair, "outcome"), Text(APair, "attempt"),
                       Text(APair, "tries"), Text(APair, "total_tries"), {}, {}, {}};
        if (!APair.contains("tour"))
            Fail(FLine, "the record has no \"tour\"");
        const nlohmann::json& tour = APair["tour"];
        if (!tour.is_null() && !tour.is_array())
            Fail(FLine, "the record's \"tour\" is not a list of squares");
        if (tour.is_array())
            for (const nlohmann::json& square : tour) {
                if (!square.is_string())
                    Fail(FLine, "the record's \"tour\" is not a list of squares");
                fields.Tour.push_back(square.get<std::string>());
            }
        if (FProving) {
            fields.Verdict = Text(APair, "verdict");
            fields.Nodes = Text(APair, "nodes");
        } else if (APair.contains("verdict")) {
            // Refused rather than ignored, so that a document cannot mix records with and without
            // verdicts.
            Fail(FLine, "a verdict where the first record has none");
        }
        return fields;
    }

    // The summary's counts are the records'.
    void CheckSummary() const
    {
        // ReadJson stops only at a line that starts with SummaryStart, so the cut is in range.
        // What is left is the summary object and the brace that closes the document, which is
        // taken off below.
        std::string text = FText.substr(SummaryStart.size());
        if (!text.ends_with('}'))
            Fail(FLine, "the summary does not end the document");
        text.pop_back();
        const nlohmann::json summary = Parse(text, "the summary is not JSON");
        // The records are counted afresh and compared with the summary, which exposes a document
        // that lost or gained records.
        TRunCounts counts;
        for (const TReadRecord& read : FRecords)
            counts.Add(read.Record);
        const std::array<std::pair<const char*, int>, 4> expected{{{"tried", counts.Stats.Tried},
                                                                   {"solved", counts.Stats.Solved},
                                                                   {"unsolved", counts.Stats.Unsolved},
                                                                   {"same_colour", counts.Stats.SameColor}}};
        for (const auto& [name, count] : expected)
            if (!summary.is_object() || !summary.contains(name) || summary[name] != count)
                Fail(FLine, Format("the summary's \"%s\" is not the records' %d", name, count));
    }

    // Every square on the board, and every tour one from its start to its end.
    void CheckRecords() const
    {
        const TTourShape shape{FColumns, FRows};
        for (const TReadRecord& read : FRecords) {
            const TPairRecord& record = read.Record;
            // Can fail only for a JSON document, whose header sets the size; a table's board was
            // made large enough for its squares.
            for (const TPoint square : {record.Start, record.End})
                if (square.X >= FColumns || square.Y >= FRows)
                    Fail(read.Line, Format("%s is off the %d x %d board", CellName(square).c_str(), FColumns, FRows));
            if (record.Tour.empty())
                continue;
            TReadTour tour;
            tour.Line = read.Line;
            tour.Shape = shape;
            tour.Moves = record.Tour;
            // Start and end come from the record, not from the first and last moves, so the tour
            // is checked against the pair it is listed under.
            tour.Start = record.Start;
            tour.End = record.End;
            const TTourCheck check = CheckTour(tour);
            if (!check.Valid())
                Fail(read.Line, Format("the tour from %s to %s is not one: %s", CellName(record.Start).c_str(),
                                       CellName(record.End).c_str(), FaultText(*check.Fault, shape).c_str()));
        }
    }

    // Neither format's reader takes in a quadrant, so it is worked out: the quadrant that holds
    // every start, or 0 when the starts share none or the board has no quadrants.
    int QuadrantOfStarts() const
    {
        if (!HasQuadrants(FColumns, FRows))
            return 0;
        const int halfColumns = FColumns / 2;
        const int halfRows = FRows / 2;
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            const TPoint base = QuadrantBase(quadrant, FColumns, FRows);
            // On an 8 x 8 board a quadrant with its base at X 4, Y 0 takes starts with X 4 to 7
            // and Y 0 to 3. all_of would accept an empty list, but Read has refused a file without
            // pairs by now.
            const bool inside = std::all_of(FRecords.begin(), FRecords.end(), [&](const TReadRecord& ARead) {
                const TPoint start = ARead.Record.Start;
                return start.X >= base.X && start.X < base.X + halfColumns && start.Y >= base.Y
                       && start.Y < base.Y + halfRows;
            });
            if (inside)
                return quadrant;
        }
        return 0;
    }

    // Moves the records out, which leaves FRecords unfit for further checks.
    std::vector<TPairRecord> TakeRecords()
    {
        std::vector<TPairRecord> records;
        records.reserve(FRecords.size());
        for (TReadRecord& read : FRecords)
            records.push_back(std::move(read.Record));
        return records;
    }

    // Only a reference: the stream belongs to the caller and must outlive the reader.
    std::istream& In;
    std::string FText;
    int FLine = 0;
    int FColumns = 0;
    int FRows = 0;
    // Stays 0 for a table, which has no column for it.
    int FBudget = 0;
    bool FProving = false;
    std::vector<TReadRecord> FRecords;
};

}  // namespace

// Builds a new reader for each call, because the line count, the board and the records it gathers
// hold for one file only.
TRecordFile ReadRecordFile(std::istream& AIn)
{
    return TRecordFileReader(AIn).Read();
}
