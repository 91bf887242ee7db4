/*
 * Turns a stream into knight's tours, one for each call of Next. The first line with content fixes
 * the form in FState, so one reader serves only JSON, only CSV or only text; each later call runs
 * that form's method until it has a record or the input ends. ReadLine feeds them through FText
 * and FLine, and FPending hands a line back to be taken once more. The string views passed between
 * the methods point into FText, so they hold only until the next line is fetched.
 */
#include "tour_reader.h"

#include "format.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view Blanks = " \t";

// A line of nothing but blanks gives an empty view, which Skipped then takes for a separator. The
// result points into AText and copies nothing.
std::string_view Trimmed(std::string_view AText)
{
    const std::size_t first = AText.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return AText.substr(first, AText.find_last_not_of(Blanks) - first + 1);
}

// Blank lines part records; '#' begins a comment line, as the count's shares
// begin their CSV.
bool Skipped(std::string_view ATrimmed)
{
    return ATrimmed.empty() || ATrimmed.front() == '#';
}

// A run of blanks counts as one separator, so no word is empty, and text without words gives an
// empty list. A caller that takes front() must rule that out first, as the Skipped tests do.
std::vector<std::string_view> Words(std::string_view AText)
{
    std::vector<std::string_view> words;
    std::size_t at = AText.find_first_not_of(Blanks);
    while (at != std::string_view::npos) {
        // The last word may have no blank behind it: find_first_of then gives npos, which min
        // brings down to the text's size.
        const std::size_t end = std::min(AText.find_first_of(Blanks, at), AText.size());
        words.push_back(AText.substr(at, end - at));
        at = AText.find_first_not_of(Blanks, end);
    }
    return words;
}

// Unlike Words, this keeps empty fields, so that a field's position matches its column: "a,,b"
// gives three fields and "a," gives two. Quotes have no special meaning, so a comma inside them
// splits as well.
std::vector<std::string_view> Fields(std::string_view AText)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (std::size_t comma = AText.find(','); comma != std::string_view::npos; comma = AText.find(',', at)) {
        fields.push_back(AText.substr(at, comma - at));
        at = comma + 1;
    }
    fields.push_back(AText.substr(at));
    return fields;
}

// A field of a grid row: "." or a number.
bool IsGridField(std::string_view AWord)
{
    return AWord == "." || std::all_of(AWord.begin(), AWord.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A word as a message quotes it: at most 20 bytes, each that is not printable
// ASCII shown as '?'.
std::string Quoted(std::string_view AWord)
{
    std::string shown(AWord.substr(0, 20));
    // Where char is signed, bytes from 0x80 up are negative and fall under c < ' '; where it is
    // unsigned, c > '~' catches them.
    std::replace_if(shown.begin(), shown.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
    return "'" + shown + (AWord.size() > 20 ? "...'" : "'");
}

// The columns and rows up to the last that ASquares name.
TTourShape Reach(const std::vector<TPoint>& ASquares)
{
    // Coordinates are 0-based, hence the + 1 below: E3 is X 4 and Y 2 and reaches 5 x 3. An empty
    // list stays at 0 x 0, which is below the smallest side.
    TTourShape reach{0, 0};
    for (const TPoint& square : ASquares) {
        reach.Columns = std::max(reach.Columns, square.X + 1);
        reach.Rows = std::max(reach.Rows, square.Y + 1);
    }
    return reach;
}

std::string ShapeText(TTourShape AShape)
{
    return Format("%d x %d", AShape.Columns, AShape.Rows);
}

}  // namespace

std::string SquareName(TPoint ASquare)
{
    return static_cast<char>('A' + ASquare.X) + std::to_string(ASquare.Y + 1);
}

std::optional<TPoint> ReadSquareName(std::string_view AText)
{
    // The size test comes first so that AText[1] exists. Refusing a '0' there turns away "A0" and
    // "A07", which keeps row - 1 from going negative below.
    if (AText.size() < 2 || AText.size() > 3 || AText[1] == '0')
        return std::nullopt;
    const char letter = AText[0];
    int col = 0;
    if (letter >= 'A' && letter <= 'Z')
        col = letter - 'A';
    else if (letter >= 'a' && letter <= 'z')
        col = letter - 'a';
    else
        return std::nullopt;
    int row = 0;
    for (const char digit : AText.substr(1)) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        row = row * 10 + (digit - '0');
    }
    // Names count rows from 1, points from 0: "h10" gives column 7 and row 9.
    return TPoint{col, row - 1};
}

// For example, 15 squares reaching E3 give 5 x 3, while 14 squares with the same reach give
// nullopt. Only the count is compared, so whether a square is named twice is not looked at here.
std::optional<TTourShape> ShapeOfSquares(const std::vector<TPoint>& ASquares)
{
    const TTourShape shape = Reach(ASquares);
    const auto fits = [](int ASide) { return ASide >= MinTourSide && ASide <= MaxTourSide; };
    if (!fits(shape.Columns) || !fits(shape.Rows) || static_cast<std::size_t>(shape.SquareCount()) != ASquares.size())
        return std::nullopt;
    return shape;
}

// The stream is held by reference and must outlive the reader. AShape is used by ShapeFor alone,
// so it has no effect on JSON records and grids, which bring their own board.
TTourReader::TTourReader(std::istream& AIn, std::optional<TTourShape> AShape)
    : In(AIn), Shape(AShape)
{
}

bool TTourReader::ReadLine()
{
    // A line handed back is given out again with FText and FLine unchanged, so errors still name
    // the right line. There is room for one such line only.
    if (FPending) {
        FPending = false;
        return true;
    }
    if (!std::getline(In, FText)) {
        // getline fails both at the end of the input and on a read error, and bad() tells the two
        // apart. FLine still counts the last line read, so the failing one is the next.
        if (In.bad())
            throw TTourReadError(FLine + 1, "the input could not be read");
        return false;
    }
    ++FLine;
    // getline splits at the line feed, so CR LF input leaves a '\r' that would otherwise stick to
    // the line's last word.
    if (!FText.empty() && FText.back() == '\r')
        FText.pop_back();
    return true;
}

std::optional<TReadTour> TTourReader::Next()
{
    // If only blank lines and comments come, the state stays Start and the switch below reports
    // the end of the input.
    if (FState == TState::Start) {
        // The first line that holds anything tells the form.
        while (FState == TState::Start && ReadLine()) {
            const std::string_view text = Trimmed(FText);
            if (Skipped(text))
                continue;
            // A JSON header holds commas too, so the brace must be tested before the comma.
            if (text.front() == '{') {
                FState = TState::JsonHeader;
                // NextJson reads the header itself, so the line goes back. A CSV header is used up
                // right here and must not.
                FPending = true;
            } else if (text.find(',') != std::string_view::npos) {
                ReadCsvHeader(text);
                FState = TState::Csv;
            } else {
                FState = TState::Text;
                // This line is already a move list or the first row of a grid, so NextText has to
                // see it again.
                FPending = true;
            }
        }
    }
    switch (FState) {
    case TState::Start: return std::nullopt;
    case TState::JsonHeader:
    case TState::JsonRecords: return NextJson();
    case TState::Csv: return NextCsv();
    case TState::Text: return NextText();
    }
    return std::nullopt;
}

// AMoves must hold at least one square, since the message turns the last column reached into a
// letter. Both callers see to that: a move list comes from a line that is not blank, and a CSV
// record asks only when it has moves.
TTourShape TTourReader::ShapeFor(const std::vector<TPoint>& AMoves) const
{
    if (Shape)
        return *Shape;
    if (const auto shape = ShapeOfSquares(AMoves))
        return *shape;
    const TTourShape named = Reach(AMoves);
    throw TTourReadError(FLine, Format("the board cannot be told from %zu squares reaching column %c and row %d: "
                                       "give its size",
                                       AMoves.size(), static_cast<char>('A' + named.Columns - 1), named.Rows));
}

TPoint TTourReader::ReadSquare(std::string_view AText) const
{
    if (const auto square = ReadSquareName(AText))
        return *square;
    throw TTourReadError(FLine, Quoted(AText) + " is no square name");
}

// Blank text gives an empty list, by which ReadCsvRecord tells a record without a tour.
std::vector<TPoint> TTourReader::ReadSquares(std::string_view AText) const
{
    std::vector<TPoint> squares;
    for (const std::string_view word : Words(AText))
        squares.push_back(ReadSquare(word));
    return squares;
}

// JSON

void TTourReader::ReadJsonHeader(std::string_view AText)
{
    constexpr const char* Expected = "expected the header of a JSON document: {\"size\": N, ..., \"pairs\": [ "
                                     "or {\"columns\": C, \"rows\": R, ..., \"pairs\": [";
    if (AText.back() != '[')
        throw TTourReadError(FLine, Expected);
    // The header line leaves its list and object open, so closing them makes it parse by itself:
    // {"size": 8, "pairs": [ becomes {"size": 8, "pairs": []}. With exceptions off, bad JSON comes
    // back as a discarded value.
    const nlohmann::json header = nlohmann::json::parse(std::string(AText) + "]}", nullptr, false);
    if (header.is_discarded() || !header.is_object())
        throw TTourReadError(FLine, Expected);
    // A square board names its size; any other its columns and rows.
    const auto side = [&](const char* AName) {
        const auto field = header.find(AName);
        if (field == header.end() || !field->is_number_integer())
            throw TTourReadError(FLine, Expected);
        const auto value = field->get<std::int64_t>();
        if (value < MinTourSide || value > MaxTourSide)
            throw TTourReadError(FLine, std::string_view(AName) == "size"
                                            ? Format("a board of size %lld: a side has %d to %d squares",
                                                     static_cast<long long>(value), MinTourSide, MaxTourSide)
                                            : Format("a board of %lld %s: a side has %d to %d squares",
                                                     static_cast<long long>(value), AName, MinTourSide, MaxTourSide));
        return static_cast<int>(value);
    };
    // When a header has both "size" and "columns", the size decides and the columns are not read.
    if (header.contains("size")) {
        const int size = side("size");
        FDocumentShape = TTourShape{size, size};
    } else {
        const int columns = side("columns");
        FDocumentShape = TTourShape{columns, side("rows")};
    }
}

// Each call returns after one record, while FState and FDocumentShape carry the place in the
// document and its board over to the next call.
std::optional<TReadTour> TTourReader::NextJson()
{
    while (ReadLine()) {
        const std::string_view text = Trimmed(FText);
        if (Skipped(text))
            continue;
        if (FState == TState::JsonHeader) {
            ReadJsonHeader(text);
            FState = TState::JsonRecords;
        } else if (text.front() == ']') {
            // The summary's line closes the document; another may follow.
            FState = TState::JsonHeader;
        } else {
            return ReadJsonRecord(text);
        }
    }
    // Running out of lines is a proper end only between documents, in the JsonHeader state; here
    // the closing ']' has not come.
    if (FState == TState::JsonRecords)
        throw TTourReadError(FLine, "the document ends before its list of pairs is closed");
    return std::nullopt;
}

TReadTour TTourReader::ReadJsonRecord(std::string_view AText) const
{
    // The tool ends every record but the last with a comma.
    std::string_view text = AText;
    // A line's trailing comma belongs to the list around the record and would make the record
    // alone bad JSON.
    if (text.back() == ',')
        text.remove_suffix(1);
    nlohmann::json record;
    try {
        record = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts from 1 within the text it was given.
        const std::size_t column = static_cast<std::size_t>(text.data() - FText.data()) + error.byte;
        throw TTourReadError(FLine, Format("not a JSON record: bad JSON at column %zu", column));
    }
    if (!record.is_object())
        throw TTourReadError(FLine, "a JSON record must be an object");

    TReadTour tour;
    tour.Line = FLine;
    tour.Form = TTourForm::Json;
    tour.Shape = FDocumentShape.value_or(TTourShape{});
    // A missing field and a null both mean that the record does not say; any other value must be a
    // string that names a square.
    const auto squareField = [&](const char* AName) -> std::optional<TPoint> {
        const auto field = record.find(AName);
        if (field == record.end() || field->is_null())
            return std::nullopt;
        if (!field->is_string())
            throw TTourReadError(FLine, Format("the record's \"%s\" must be a square name", AName));
        return ReadSquare(field->get_ref<const std::string&>());
    };
    tour.Start = squareField("start");
    tour.End = squareField("end");

    const auto moves = record.find("tour");
    if (moves == record.end())
        throw TTourReadError(FLine, "a record without a \"tour\" field");
    // Start and End are already filled in at this point, so a record without a tour still tells
    // which pair it is about.
    if (moves->is_null()) {
        tour.HasTour = false;
        return tour;
    }
    if (!moves->is_array())
        throw TTourReadError(FLine, "the record's \"tour\" must be a list of square names or null");
    tour.Moves.reserve(moves->size());
    for (const nlohmann::json& square : *moves) {
        if (!square.is_string())
            throw TTourReadError(FLine, "the record's \"tour\" must be a list of square names or null");
        tour.Moves.push_back(ReadSquare(square.get_ref<const std::string&>()));
    }
    return tour;
}

// CSV

void TTourReader::ReadCsvHeader(std::string_view AText)
{
    const std::vector<std::string_view> names = Fields(AText);
    // Kept in trimmed form, because NextCsv compares trimmed lines with it to find a repeated
    // header.
    FCsvHeader = AText;
    FCsvFields = static_cast<int>(names.size());
    for (int k = 0; k < FCsvFields; ++k) {
        const std::string_view name = Trimmed(names[static_cast<std::size_t>(k)]);
        // The first column of a name wins, since an index already set is left alone, and columns
        // of other names are ignored. The header "start,end,tour" sets the indices 0, 1 and 2.
        for (auto [column, want] : {std::pair{&FCsvTour, "tour"}, std::pair{&FCsvStart, "start"},
                                    std::pair{&FCsvEnd, "end"}})
            if (name == want && *column < 0)
                *column = k;
    }
    if (FCsvTour < 0)
        throw TTourReadError(FLine, "a CSV header without a \"tour\" column");
}

std::optional<TReadTour> TTourReader::NextCsv()
{
    while (ReadLine()) {
        const std::string_view text = Trimmed(FText);
        // A second header: files of records put one after another.
        if (Skipped(text) || text == FCsvHeader)
            continue;
        return ReadCsvRecord(text);
    }
    return std::nullopt;
}

TReadTour TTourReader::ReadCsvRecord(std::string_view AText) const
{
    const std::vector<std::string_view> fields = Fields(AText);
    // This check is what lets the lambda below index fields by any column found in the header.
    if (static_cast<int>(fields.size()) != FCsvFields)
        throw TTourReadError(FLine, Format("%zu fields where the header has %d", fields.size(), FCsvFields));
    // A column that the header lacks has index -1 and reads as empty, the same as a blank field.
    const auto field = [&](int AColumn) {
        return AColumn < 0 ? std::string_view() : Trimmed(fields[static_cast<std::size_t>(AColumn)]);
    };
    TReadTour tour;
    tour.Line = FLine;
    tour.Form = TTourForm::Csv;
    if (const std::string_view start = field(FCsvStart); !start.empty())
        tour.Start = ReadSquare(start);
    if (const std::string_view end = field(FCsvEnd); !end.empty())
        tour.End = ReadSquare(end);
    tour.Moves = ReadSquares(field(FCsvTour));
    tour.HasTour = !tour.Moves.empty();
    // Without moves there is nothing to work a board out from, so Shape keeps its default for such
    // a record.
    if (tour.HasTour)
        tour.Shape = ShapeFor(tour.Moves);
    return tour;
}

// Text: move lists and grids

std::optional<TReadTour> TTourReader::NextText()
{
    while (ReadLine()) {
        const std::string_view text = Trimmed(FText);
        if (Skipped(text))
            continue;
        // The first word alone decides between the two forms, since a square name begins with a
        // letter. ReadGrid takes its rows through ReadLine, so the first one is handed back.
        if (IsGridField(Words(text).front())) {
            FPending = true;
            return ReadGrid();
        }
        return ReadMoveList(text);
    }
    return std::nullopt;
}

// One line is one whole tour. Names are read here and not through ReadSquares, because the error
// must also say that the line is no grid row.
TReadTour TTourReader::ReadMoveList(std::string_view AText) const
{
    TReadTour tour;
    tour.Line = FLine;
    tour.Form = TTourForm::Moves;
    for (const std::string_view word : Words(AText)) {
        const auto square = ReadSquareName(word);
        if (!square)
            throw TTourReadError(FLine, Quoted(word) + " is no square name, and the line no row of a grid");
        tour.Moves.push_back(*square);
    }
    tour.Shape = ShapeFor(tour.Moves);
    return tour;
}

// Must be called with a grid row pending, so that rows holds at least one row when the loop ends
// and rows.front() is valid. The limits that depend on the board's size can be tested only after
// the last row.
TReadTour TTourReader::ReadGrid()
{
    TReadTour tour;
    tour.Form = TTourForm::Grid;
    // The numbers of each row (0 for "."), and its line, until a line that is no row.
    std::vector<std::vector<int>> rows;
    std::vector<int> rowLines;
    while (ReadLine()) {
        const std::string_view text = Trimmed(FText);
        if (Skipped(text))
            break;
        const std::vector<std::string_view> words = Words(text);
        if (!IsGridField(words.front())) {
            // A line of another kind ends the grid and is the start of the next tour, so it goes
            // back; a blank or comment line is used up.
            FPending = true;
            break;
        }
        if (rows.empty())
            tour.Line = FLine;
        else if (words.size() != rows.front().size())
            throw TTourReadError(FLine, Format("a row of %zu squares where the grid's first row has %zu",
                                               words.size(), rows.front().size()));
        // Tested before the row is added, so that a long run of number lines stops at the first
        // row too many and is not all held in memory.
        if (rows.size() == static_cast<std::size_t>(MaxTourSide))
            throw TTourReadError(FLine, Format("a grid of more than %d rows", MaxTourSide));
        std::vector<int>& row = rows.emplace_back();
        for (const std::string_view word : words) {
            int number = 0;
            if (word != ".") {
                const char* end = word.data() + word.size();
                const auto [stop, error] = std::from_chars(word.data(), end, number);
                // Only a row's first word was tested as a grid field, so others may hold letters:
                // "3x" stops short of end. A number too large for int sets error, and 0 is refused
                // because it stands for "." in Numbers.
                if (error != std::errc() || stop != end || number < 1)
                    throw TTourReadError(FLine, Quoted(word) + " is neither a move number nor '.'");
            }
            row.push_back(number);
        }
        rowLines.push_back(FLine);
    }
    tour.Shape = {static_cast<int>(rows.front().size()), static_cast<int>(rows.size())};
    // No upper test for Rows is needed, as the loop already stops at MaxTourSide.
    if (tour.Shape.Columns < MinTourSide || tour.Shape.Columns > MaxTourSide || tour.Shape.Rows < MinTourSide)
        throw TTourReadError(tour.Line, Format("a grid of %s squares: a side has %d to %d",
                                               ShapeText(tour.Shape).c_str(), MinTourSide, MaxTourSide));
    const int count = tour.Shape.SquareCount();
    tour.Numbers.reserve(static_cast<std::size_t>(count));
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (const int number : rows[row]) {
            // The highest move is the number of squares, known only now, so rowLines supplies the
            // line for the error: on a 5 x 6 grid, 30 passes and 31 does not. Repeated numbers are
            // kept as they stand.
            if (number > count)
                throw TTourReadError(rowLines[row], Format("move %d on a board of %s squares: the moves are 1 to %d",
                                                           number, ShapeText(tour.Shape).c_str(), count));
            tour.Numbers.push_back(number);
        }
    return tour;
}
