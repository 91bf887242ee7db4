/*
 * Turns the batch tool's argument list into a TOptions, or into one message for the user, and
 * builds the help text from the same table of options. ParseOptions first looks for a request for
 * help or the version, then walks the words: each option gets a TOptionReader, which shares the
 * walk's index, and its OptionTable entry says how to read it. An option's reader looks at its own
 * value alone; which options go together is tested after the whole line is read. Messages that
 * quote the user's text pass it through ShownArgument, so that it stays on one line. Squares are
 * kept as text while the options are read, and ReadSquare turns such text into a point once the
 * board's sides are known.
 */
#include "batch_options.h"

#include "arguments.h"
#include "cell_input.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Counts characters of the argument, not bytes of the result: an escape such as \x01 is four
// characters long but counts as one, so the shown text can be longer than this.
constexpr std::size_t LongestShownArgument = 40;

// A size in bytes: plain digits, or digits and K, M, G or T (powers of 1024),
// in any case; at least 1 MiB and at most 2^60 bytes.
std::optional<std::uint64_t> ParseMemorySize(const std::string& AText)
{
    // The order gives the power: the unit at index i stands for a shift of 10 * (i + 1) bits, so k
    // is 10 and t is 40.
    constexpr std::string_view units = "kmgt";
    std::string digits = AText;
    int shift = 0;
    if (!digits.empty()) {
        // Setting this bit turns an ASCII capital into its small letter and leaves the digits 0 to
        // 9 as they are, since they already have it.
        const char last = static_cast<char>(digits.back() | 0x20);
        if (const std::size_t unit = units.find(last); unit != std::string_view::npos) {
            shift = 10 * static_cast<int>(unit + 1);
            digits.pop_back();
        }
    }
    // The limit is divided by the unit before the number is read, so the shift below cannot
    // overflow. With T the number may be at most 2^60 >> 40 = 1048576, with no unit 2^60 itself.
    constexpr std::uint64_t most = std::uint64_t{1} << 60;
    const auto value = ParseWholeNumber(digits, 1, static_cast<std::int64_t>(most >> shift));
    // Text that is no number in range becomes 0 here and is then refused by the minimum, so one
    // test covers both cases. 8G gives 8 << 30 = 8589934592; 1023K gives 1047552, less than
    // 1048576, and is refused, while 1024K is just enough.
    const std::uint64_t bytes = static_cast<std::uint64_t>(value.value_or(0)) << shift;
    if (bytes < (std::uint64_t{1} << 20))
        return std::nullopt;
    return bytes;
}

std::string Quoted(const std::string& AText)
{
    return "'" + ShownArgument(AText) + "'";
}

// Whether a word on the command line is an option (or the "--" that ends them).
bool IsOption(const std::string& AText)
{
    // A lone "-" is not an option, so --check and --merge can take it as a value, and neither is
    // "-5", which reaches the number parser and is reported as an invalid value rather than a
    // missing one.
    return AText.starts_with("--") || AText == "-h";
}

// ASCII letters in lower case: option values are read in any case.
std::string Lowercase(std::string AText)
{
    // Bytes from 0x80 up are left alone, so UTF-8 text stays well formed, and the result does not
    // depend on the locale.
    for (char& c : AText)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return AText;
}

// The length of the well-formed UTF-8 sequence that begins at AText[AAt]: 1 to
// 4, or 0 when none does (a stray continuation byte, an overlong form, a
// surrogate, a code past U+10FFFF, a cut-off sequence).
std::size_t Utf8Length(const std::string& AText, std::size_t AAt)
{
    // The cast matters where char is signed: a lead byte such as 0xE2 would be negative there, and
    // the range tests below would fail.
    const auto byte = [&](std::size_t AOffset) { return static_cast<unsigned char>(AText[AAt + AOffset]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a code below U+0800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // After 0xED a second byte from 0xA0 up would give a surrogate: 0xED 0xA0 0x80 would be
        // U+D800.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same two limits for four bytes: 0xF0 0x90 begins at U+10000, the first code that
        // needs four, and 0xF4 0x8F ends at U+10FFFF, the last code there is.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first: it keeps byte(1), and byte(k) in the loop below, from
    // reading past the end of a text that is cut off within a sequence.
    if (AAt + length > AText.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

// Goes through the text one character at a time, where a byte that starts no valid sequence counts
// as a character of its own. A backslash the user typed is not escaped, so the result is meant for
// reading and cannot be turned back into the argument.
std::string ShownArgument(const std::string& AText)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < AText.size();) {
        // The cut is made when a 41st character is met, not when the 40th is written, so a text of
        // exactly 40 characters is shown whole and without the dots.
        if (++characters > LongestShownArgument)
            return shown + "...";
        const auto c = static_cast<unsigned char>(AText[i]);
        const std::size_t length = Utf8Length(AText, i);
        char escaped[8];
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (length == 0 || c < 0x20 || c == 0x7F) {
            // A control character, or a byte that is not UTF-8.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(AText[i + 1]) < 0xA0) {
            // A control character of the range U+0080 to U+009F.
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(AText[i + 1]));
            shown += escaped;
        } else
            shown.append(AText, i, length);
        // An invalid byte has length 0 and must still move the index, or the loop would stay on it
        // until the character limit. Just that byte is skipped, so what follows is read afresh:
        // 0xE2 followed by "(" shows as \xE2( and keeps the bracket.
        i += std::max<std::size_t>(length, 1);
    }
    return shown;
}

std::optional<TPoint> ReadSquare(const std::string& AText, int ASize, std::string& AMessage)
{
    return ReadSquare(AText, ASize, ASize, AMessage);
}

std::optional<TPoint> ReadSquare(const std::string& AText, int AColumns, int ARows, std::string& AMessage)
{
    // The capitals are made in a copy, because AText is still needed as the user typed it.
    std::string capitals = AText;
    for (char& c : capitals)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    TPoint square;
    // The cell is read from the capitals, but the word handed on beside them is the user's own,
    // escaped and cut to length.
    const bool read = ParseCell(capitals, AColumns, ARows, square.X, square.Y, AMessage, ShownArgument(AText));
    // The window breaks its box's text at the carriage return; a message of
    // the tool is one line.
    std::erase(AMessage, '\r');
    if (!read)
        return std::nullopt;
    return square;
}

namespace {

// Reads one option of the command line: its name as given, and its value,
// attached after '=' or the next word.
class TOptionReader {
public:
    TOptionReader(std::span<const std::string> AArgs, std::size_t& AAt, std::string AName,
                  std::optional<std::string> AAttached)
        : Name(std::move(AName)), Args(AArgs), At(AAt), Attached(std::move(AAttached))
    {
    }

    const std::string Name;

    // The option's value, attached or the next word; an option is never taken
    // for a value.
    std::optional<std::string> TakeValue()
    {
        // The attached value is given out once and then forgotten, so a second call goes on to the
        // next word: --pair=A1 H7 yields A1, then H7. It is not tested with IsOption, which makes
        // '=' the way to pass a value that begins with "--".
        if (Attached)
            return std::exchange(Attached, std::nullopt);
        // Moving At also moves ParseOptions' loop, which is how a consumed value is kept from
        // being read as an argument of its own. When there is nothing to take, At stays where it
        // is and a further call finds nothing either.
        if (At + 1 < Args.size() && !IsOption(Args[At + 1]))
            return Args[++At];
        return std::nullopt;
    }
    // Whether a value was attached that the option did not take.
    bool ValueLeft() const { return Attached.has_value(); }

    // Always holds a message; the type is that of the other readers, so that they can return it as
    // it is.
    std::optional<std::string> Twice() const { return "option " + Name + " is given twice"; }
    std::optional<std::string> Flag(bool& AFlag)
    {
        if (AFlag)
            return Twice();
        AFlag = true;
        return std::nullopt;
    }
    // An option's value, once, into AText.
    std::optional<std::string> NeedValue(bool AGiven, std::string& AText)
    {
        // A repeated option is reported before its value is taken, so the first value stays in
        // AOptions and the message is about the repetition even if the second value is missing or
        // wrong.
        if (AGiven)
            return Twice();
        const auto taken = TakeValue();
        if (!taken)
            return "option " + Name + " needs a value";
        AText = *taken;
        return std::nullopt;
    }
    // An option's value, once, as one of the named choices (in any case);
    // otherwise "invalid AWhat 'text': must be AList".
    template <typename TValue, std::size_t N>
    std::optional<std::string> OneOf(std::optional<TValue>& AValue,
                                     const std::array<std::pair<const char*, TValue>, N>& AChoices, const char* AWhat,
                                     const char* AList)
    {
        std::string text;
        if (auto problem = NeedValue(AValue.has_value(), text))
            return problem;
        // Only the user's text is put into lower case, so the names in AChoices must be written in
        // lower case to be found. The message below quotes the text as it was typed.
        const std::string name = Lowercase(text);
        for (const auto& [choice, value] : AChoices)
            if (name == choice) {
                AValue = value;
                return std::nullopt;
            }
        return std::string("invalid ") + AWhat + " " + Quoted(text) + ": must be " + AList;
    }
    // A board's shape: N for N x N, or COLUMNSxROWS (x or X), each side from
    // MinBoardSide to MaxBoardSide.
    std::optional<std::string> BoardShape(std::optional<int>& AColumns, std::optional<int>& ARows)
    {
        std::string text;
        if (const auto missing = NeedValue(AColumns.has_value(), text))
            return missing;
        const auto shape = ParseBoardShape(text);
        if (!shape)
            return "invalid board size " + Quoted(text)
                   + ": must be N or COLUMNSxROWS, each a whole number from 3 to 16";
        // Both sides are set together, so a test of Size alone tells whether --size was given,
        // here for a repetition and in ParseOptions for the combinations.
        AColumns = shape->Columns;
        ARows = shape->Rows;
        return std::nullopt;
    }
    // An option's whole-number value within [AMin, AMax].
    template <typename TNumber>
    std::optional<std::string> WholeNumber(std::optional<TNumber>& AValue, TNumber AMin, TNumber AMax,
                                           const char* AWhat, const char* ARange)
    {
        std::string text;
        if (const auto missing = NeedValue(AValue.has_value(), text))
            return missing;
        // NeedValue has already returned if AValue held something, so AValue is empty here, and if
        // it is still empty afterwards the text was no whole number in the range.
        if (const auto value = ParseWholeNumber(text, AMin, AMax))
            AValue = static_cast<TNumber>(*value);
        if (!AValue)
            return std::string("invalid ") + AWhat + " " + Quoted(text) + ": must be " + ARange;
        return std::nullopt;
    }

private:
    std::span<const std::string> Args;
    // A reference to the loop index in ParseOptions, not a copy: taking a value must move that
    // loop too.
    std::size_t& At;
    std::optional<std::string> Attached;
};

using TProblem = std::optional<std::string>;

// One option: its name and value as --help shows them, its lines there (none
// for those the synopsis names alone), and how it is read.
struct TOptionEntry {
    // Compared exactly, in the case given. The table's length is written out by hand, and an entry
    // too few would leave a null name at its end, which the comparison cannot take; the length
    // must change with each option added or removed.
    const char* Name;
    // Empty, not null, for an option without a value: OptionLines looks at its first character.
    const char* Value;
    const char* Help;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work
    // through their two arguments alone. An empty result means success.
    TProblem (*Read)(TOptionReader& AReader, TOptions& AOptions);
};

// The options in the order --help lists them.
constexpr std::array<TOptionEntry, 24> OptionTable{{
    {"--size", "N|CxR",
     "the board: N x N squares, or C columns by R rows (such as\n16x3), each side 3 to 16 (default 8); squares are "
     "named\nA1 to P16, a column letter, then a row number",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.BoardShape(AOptions.Size, AOptions.Rows); }},
    {"--budget", "N", "move attempts per search attempt, 1 to 2147483647 (default 100)",
     [](TOptionReader& AReader, TOptions& AOptions) {
         return AReader.WholeNumber(AOptions.Budget, 1, INT_MAX, "budget", "a whole number from 1 to 2147483647");
     }},
    {"--quadrant", "Q",
     "run the batch of quadrant Q, 1 to 4 (default 1): the start\nsquares of one quarter against every end square, "
     "ending in a\nsummary (even boards only)",
     [](TOptionReader& AReader, TOptions& AOptions) {
         return AReader.WholeNumber(AOptions.Quadrant, 1, 4, "quadrant", "1, 2, 3 or 4");
     }},
    {"--all", "", "run quadrants 1 to 4 one after another, then a board summary;\nan odd board runs whole",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.All); }},
    {"--pair", "S E", "search one tour from square S to square E, such as A1 H7",
     [](TOptionReader& AReader, TOptions& AOptions) -> TProblem {
         if (AOptions.PairStart)
             return AReader.Twice();
         // The order of the two calls is the order of the squares. If the first call finds no
         // value the second finds none either, so testing PairEnd alone below covers both a
         // missing pair and a missing half.
         AOptions.PairStart = AReader.TakeValue();
         AOptions.PairEnd = AReader.TakeValue();
         if (!AOptions.PairEnd)
             return "option --pair needs two squares, such as --pair A1 H7";
         return std::nullopt;
     }},
    {"--closed", "[START]",
     "search a closed tour from START, which ends a knight's move\nfrom it: the pairs of START and each of its knight's\n"
     "neighbours, until one is solved; with --all from every square",
     [](TOptionReader& AReader, TOptions& AOptions) {
         // The flag comes first so that a second --closed cannot replace the square of the first.
         // The square may be missing, as in --closed --all, and ParseOptions later decides whether
         // it was needed.
         const TProblem problem = AReader.Flag(AOptions.Closed);
         if (!problem)
             AOptions.ClosedStart = AReader.TakeValue();
         return problem;
     }},
    {"--board", "", "after a single tour, write the board as it is shown",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.Board); }},
    {"--moves", "", "after a single tour, write its squares in move order",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.Moves); }},
    {"--prove", "",
     "give every pair the search leaves unsolved to a complete\nsearch, which finds a tour or proves that none exists",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.Prove); }},
    {"--prove-limit", "N", "let the complete search give up after N nodes a pair",
     [](TOptionReader& AReader, TOptions& AOptions) {
         // The template takes one TNumber from ProveLimit and both bounds, so the bounds must be
         // std::int64_t as well; a plain 1 would be an int and would not compile.
         return AReader.WholeNumber(AOptions.ProveLimit, std::int64_t{1}, std::int64_t{INT64_MAX}, "node limit",
                                    "a whole number from 1 to 9223372036854775807");
     }},
    {"--count", "",
     "count every open tour exactly: of the whole board, from START\nto every end square, or from START to END "
     "(every board a\ncounter reaches); with --closed the board's closed tours,\neach once",
     [](TOptionReader& AReader, TOptions& AOptions) {
         const TProblem problem = AReader.Flag(AOptions.Count);
         // Up to two squares may follow: a start, and its end.
         if (!problem)
             if ((AOptions.CountStart = AReader.TakeValue()))
                 AOptions.CountEnd = AReader.TakeValue();
         return problem;
     }},
    {"--counter", "C",
     "count by search (the enumeration of tours) or frontier (a\ncount of the states where the counted part meets the rest);\n"
     "by default the enumeration on the squares 5 x 5 to 7 x 7, the\nfrontier count on every other board",
     [](TOptionReader& AReader, TOptions& AOptions) {
         return AReader.OneOf(AOptions.Counter,
                              std::array{std::pair{"search", TCounterKind::Search},
                                         std::pair{"frontier", TCounterKind::Frontier}},
                              "counter", "search or frontier");
     }},
    {"--memory", "SIZE",
     "the memory the frontier count may hold, such as 512M or 8G\n(default: three quarters of the memory free)",
     [](TOptionReader& AReader, TOptions& AOptions) {
         std::string text;
         if (TProblem problem = AReader.NeedValue(AOptions.Memory.has_value(), text))
             return problem;
         AOptions.Memory = ParseMemorySize(text);
         if (!AOptions.Memory)
             return TProblem("invalid memory size " + Quoted(text)
                             + ": must be a whole number of bytes, or of K, M, G or T (1024 each), at least 1M");
         return TProblem();
     }},
    {"--checkpoint", "FILE",
     "keep the count's state in FILE, at intervals and when a\nsignal stops it; the same command resumes from it",
     [](TOptionReader& AReader, TOptions& AOptions) {
         std::string text;
         TProblem problem = AReader.NeedValue(AOptions.Checkpoint.has_value(), text);
         // An empty name can arrive as --checkpoint= or as an empty quoted word, both of which
         // NeedValue accepts as a value.
         if (!problem && text.empty())
             problem = "option --checkpoint needs the name of a file, not an empty one";
         if (!problem)
             AOptions.Checkpoint = text;
         return problem;
     }},
    {"--share", "K/N", "count only the K-th of N disjoint shares of the work",
     [](TOptionReader& AReader, TOptions& AOptions) {
         std::string text;
         if (TProblem problem = AReader.NeedValue(AOptions.Share.has_value(), text))
             return problem;
         // N is read before K because it is K's upper limit: 3/8 reads 8, then 3 within 1 to 8,
         // while 9/8 is refused. If N is invalid, K's range is 1 to 0, which no number fits, so a
         // share that was read means that N was read too.
         const std::size_t slash = text.find('/');
         const auto shares = ParseWholeNumber(text.substr(slash == std::string::npos ? 0 : slash + 1), 1, 10000);
         const auto share = ParseWholeNumber(text.substr(0, slash), 1, shares.value_or(0));
         // The slash needs its own test: without one both calls read the whole text, and a plain 5
         // would pass as 5/5.
         if (slash == std::string::npos || !share)
             return TProblem("invalid share " + Quoted(text) + ": must be K/N, K from 1 to N and N from 1 to 10000");
         AOptions.Share = {static_cast<int>(*share), static_cast<int>(*shares)};
         return TProblem();
     }},
    {"--merge", "FILE...",
     "add up the finished checkpoints of every share of a count\ninto the whole (- reads them from standard input)",
     [](TOptionReader& AReader, TOptions& AOptions) -> TProblem {
         if (AOptions.Merge)
             return AReader.Twice();
         AOptions.Merge.emplace();
         // Takes every word up to the next option or the end, so --merge a b --format json merges
         // a and b. The first file may also be attached with '='.
         while (const std::optional<std::string> file = AReader.TakeValue())
             AOptions.Merge->push_back(*file);
         if (AOptions.Merge->empty())
             return "option --merge needs the files of the shares";
         return std::nullopt;
     }},
    {"--check", "[FILE]",
     "check the tours in FILE (standard input when it is - or not\ngiven), written as --moves, --board, csv or json write them",
     [](TOptionReader& AReader, TOptions& AOptions) -> TProblem {
         if (AOptions.Check)
             return AReader.Twice();
         // Check doubles as the flag: filling in "-" when no file follows keeps it set, so that
         // the repetition test and the checks in ParseOptions see the option.
         AOptions.Check = AReader.TakeValue().value_or("-");
         return std::nullopt;
     }},
    {"--format", "F", "text (the log, default), csv or json: one record per pair",
     [](TOptionReader& AReader, TOptions& AOptions) {
         return AReader.OneOf(AOptions.Format,
                              std::array{std::pair{"text", TFormat::Text}, std::pair{"csv", TFormat::Csv},
                                         std::pair{"json", TFormat::Json}},
                              "format", "text, csv or json");
     }},
    {"--map", "FILE",
     "draw the results map of the batch into FILE.svg or FILE.png;\nwith --count START, the heat map of its tours to each end\n"
     "square",
     [](TOptionReader& AReader, TOptions& AOptions) {
         std::string text;
         if (TProblem problem = AReader.NeedValue(AOptions.Map.has_value(), text))
             return problem;
         // The ending is tested in lower case, so Tour.SVG is accepted, but the name is stored as
         // typed, since file names can depend on case.
         const std::string name = Lowercase(text);
         if (!(name.ends_with(".svg") || name.ends_with(".png")))
             return TProblem("invalid map file " + Quoted(text) + ": the name must end in .svg or .png");
         // The name is at least four characters long once its ending has matched, and exactly four
         // is tested first, so the index size - 5 stays within the text. This refuses both ".svg"
         // and "out/.svg".
         if (name.size() == 4 || name[name.size() - 5] == '/')
             return TProblem("invalid map file " + Quoted(text) + ": the name needs more than its extension");
         AOptions.Map = text;
         return TProblem();
     }},
    {"--jobs", "K",
     "search on K threads (default: every CPU the process may run\non); the output is the same for every K (a single pair runs\non one)",
     [](TOptionReader& AReader, TOptions& AOptions) {
         return AReader.WholeNumber(AOptions.Jobs, 1, 1024, "number of jobs", "a whole number from 1 to 1024");
     }},
    {"--progress", "",
     "when standard error is not a terminal (a job's log), write\na progress line there every 10 seconds",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.Progress); }},
    {"--signature", "",
     "run quadrants 1 to 4 at budgets 100, 1000 and 5000 and write\nthe tries of all their attempts and the time "
     "they took",
     [](TOptionReader& AReader, TOptions& AOptions) { return AReader.Flag(AOptions.Signature); }},
    // --help and --version answer before any other option is read: only
    // "--help=..." and "--version=..." come to these.
    {"--help", "", nullptr, [](TOptionReader&, TOptions&) { return TProblem(); }},
    {"--version", "", nullptr, [](TOptionReader&, TOptions&) { return TProblem(); }},
}};

// Unlike the option lines, this text is not made from OptionTable: a new option, or a changed rule
// about which options go together, has to be written here by hand.
constexpr const char* Synopsis =
    "Usage:\n"
    "  quorvane-batch [--size N|CxR] [--budget N] [--quadrant Q | --all] [--prove [--prove-limit N]]\n"
    "                 [--format F] [--map FILE] [--jobs K] [--progress]\n"
    "  quorvane-batch [--size N|CxR] [--budget N] --pair START END [--prove [--prove-limit N]]\n"
    "                 [--board] [--moves] [--format F] [--jobs K] [--progress]\n"
    "  quorvane-batch [--size N|CxR] [--budget N] --closed START [--board] [--moves]\n"
    "                 [--format F] [--jobs K]\n"
    "  quorvane-batch [--size N|CxR] [--budget N] --all --closed [--format F] [--jobs K]\n"
    "  quorvane-batch --size N|CxR --count [START [END]] [--format F] [--jobs K]\n"
    "                 [--counter C] [--memory SIZE] [--checkpoint FILE] [--share K/N] [--progress]\n"
    "  quorvane-batch --size N|CxR --count START --map FILE [--format F] [--jobs K]\n"
    "                 [--counter C] [--memory SIZE] [--checkpoint FILE] [--progress]\n"
    "  quorvane-batch --size N|CxR --count --closed [--format F] [--jobs K] [--counter C] [--memory SIZE]\n"
    "  quorvane-batch --merge FILE... [--format F]\n"
    "  quorvane-batch --check [FILE|-] [--size N|CxR] [--format F]\n"
    "  quorvane-batch --signature\n"
    "  quorvane-batch --help | -h\n"
    "  quorvane-batch --version\n"
    "\n"
    "Searches knight's tours as the Quorvane window does and writes the lines of\n"
    "its log to standard output.\n"
    "\n";

constexpr const char* Epilogue =
    "\n"
    "An option's value may follow it as the next argument or after '=' (--budget=500);\n"
    "values are read in any case. '--' ends the options.\n"
    "\n"
    "Exit status: 0 done, 1 no tour found for --pair or --closed START (or none by\n"
    "colour for --count or --closed, or a tour that --check finds wrong), 2 bad\n"
    "arguments, checkpoint or share files that cannot be used, or input that\n"
    "--check cannot read,\n"
    "3 output, a picture or a checkpoint that could not be written, or memory or\n"
    "threads ran out, 129 hung up (SIGHUP), 130 interrupted (SIGINT), 143\n"
    "terminated (SIGTERM); a count with --checkpoint saves before it ends so.\n";

// Where an option's lines begin in --help.
constexpr std::size_t HelpColumn = 18;

std::string OptionLines()
{
    std::string lines;
    for (const TOptionEntry& entry : OptionTable) {
        // --help and --version have no lines of their own here; the synopsis names them.
        if (!entry.Help)
            continue;
        std::string head = std::string("  ") + entry.Name + (*entry.Value ? " " : "") + entry.Value;
        // A head that reaches the column gets two blanks instead, and its first line starts
        // further right. "  --size N|CxR" is 14 long and gets 4 blanks; "  --checkpoint FILE" is
        // 19 long, so its text starts after 21 characters and its next line after 18.
        head.append(head.size() < HelpColumn ? HelpColumn - head.size() : 2, ' ');
        std::string_view help = entry.Help;
        for (;;) {
            const std::size_t end = help.find('\n');
            lines.append(head).append(help.substr(0, end)) += '\n';
            if (end == std::string_view::npos)
                break;
            help.remove_prefix(end + 1);
            // The option's name stands before its first line only; blanks take its place from the
            // second line on.
            head.assign(HelpColumn, ' ');
        }
    }
    return lines;
}

}  // namespace

const std::string& HelpText()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string text = Synopsis + OptionLines() + Epilogue;
    return text;
}

// Expects a fresh TOptions: a field that is already set would be reported as an option given
// twice. After a failure AOptions holds whatever was read before it and should not be used.
// Squares are not tested against the board here, since --size may come after them on the command
// line.
std::optional<std::string> ParseOptions(std::span<const std::string> AArgs, TOptions& AOptions)
{
    // --help and --version answer whatever else the command line holds; the
    // first of them given wins.
    for (const std::string& arg : AArgs) {
        // What follows "--" is not searched for --help; the loop below reports it as an unexpected
        // argument.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            AOptions.Help = true;
            return std::nullopt;
        }
        if (arg == "--version") {
            AOptions.Version = true;
            return std::nullopt;
        }
    }

    for (std::size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--") {
            // The tool takes no arguments besides its options.
            if (i + 1 < AArgs.size())
                return "unexpected argument " + Quoted(AArgs[i + 1]) + " after --";
            break;
        }
        // "--name=value" gives the option its value, whatever the value looks like.
        const std::size_t equals = AArgs[i].starts_with("--") ? AArgs[i].find('=') : std::string::npos;
        // Split at the first '=', so a value may hold more of them: --checkpoint=a=b names the
        // file a=b. An attached empty value, as in --map=, differs from none: it is set, and the
        // next word is not taken in its place.
        std::optional<std::string> attached;
        if (equals != std::string::npos)
            attached = AArgs[i].substr(equals + 1);
        // The reader moves i onto the last word it takes, and the loop's own step then passes it:
        // with --pair A1 H7 --board, i goes from 0 to 2 and then to 3.
        TOptionReader reader(AArgs, i, AArgs[i].substr(0, equals), std::move(attached));
        const auto entry = std::find_if(OptionTable.begin(), OptionTable.end(),
                                       [&](const TOptionEntry& AEntry) { return reader.Name == AEntry.Name; });
        if (entry == OptionTable.end())
            return "unknown argument " + Quoted(AArgs[i]);
        if (const TProblem problem = entry->Read(reader, AOptions))
            return problem;
        // Asked after the read, because it is the entry's function that takes the value: --all=yes
        // leaves "yes" behind, and so does --help=x.
        if (reader.ValueLeft())
            return "option " + reader.Name + " takes no value";
    }

    // From here on the order of the checks decides which message the user gets when several rules
    // are broken, and later checks rely on earlier ones having returned. A new option must be
    // considered in each list below that should refuse it.
    const TOptions& o = AOptions;
    const bool batch = o.Quadrant || o.All;
    if (o.Count && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Prove || o.ProveLimit || o.Signature
                    || o.Merge))
        return "option --count goes with --size, --format, --jobs, --counter, --memory, --checkpoint, --share, "
               "--closed, --map and --progress only";
    // The heat map shows one start square's tours to every end square, each
    // figure whole.
    if (o.Count && o.Map && (!o.CountStart || o.CountEnd || o.Closed))
        return "option --map with --count draws the tours from one start square to every end square: it needs "
               "START and no END, such as --count A1 --map tours.svg";
    if (o.Count && o.Map && o.Share)
        return "option --map with --count needs the whole count, not a share of it (--share)";
    if ((o.Counter || o.Memory) && !o.Count)
        return std::string("option ") + (o.Counter ? "--counter" : "--memory") + " goes with --count";
    // An unset Counter does not compare equal to Search, so --memory without --counter passes
    // here.
    if (o.Memory && o.Counter == TCounterKind::Search)
        return "option --memory goes with the frontier count (--counter frontier)";
    // --count --closed without a square is the count's own (closed tours).
    if (o.Closed && (o.PairStart || o.Quadrant || o.Prove || o.ProveLimit || o.Map || (o.Progress && !o.Count)
                     || o.Signature || o.Merge || o.Check || (o.Count && o.ClosedStart)))
        return "option --closed goes with --size, --budget, --board, --moves, --format, --jobs and --all only";
    // True when both or neither of --all and a start square are given; exactly one of them is
    // wanted. A count is left out, since its closed tours belong to the whole board and a square
    // was refused above.
    if (o.Closed && !o.Count && o.All == o.ClosedStart.has_value())
        return o.All ? "option --closed takes no start square with --all"
                     : "option --closed needs a start square, such as --closed A1, or --all";
    if ((o.Checkpoint || o.Share) && !o.Count)
        return std::string("option ") + (o.Checkpoint ? "--checkpoint" : "--share") + " goes with --count";
    // Options missing from this list are refused by other checks: --count and --closed above,
    // --check, --progress and --prove-limit below, and those that need --count by that need.
    if (o.Merge && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Map || o.Prove || o.Signature
                    || o.Jobs || o.Size))
        return "option --merge goes with --format only";
    if (o.Check && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Map || o.Prove || o.ProveLimit
                    || o.Signature || o.Merge || o.Count || o.Jobs))
        return "option --check goes with --size and --format only";
    if (o.Check && o.Format == TFormat::Csv)
        return "option --check writes text or json";
    if (o.Progress && (o.Merge || o.Check || o.Signature))
        return "option --progress goes with a batch, --pair or --count";
    if (o.ProveLimit && !o.Prove)
        return "option --prove-limit goes with --prove";
    if (o.Signature && (o.Budget || batch || o.PairStart || o.Board || o.Moves || o.Format || o.Map || o.Jobs || o.Size
                        || o.Prove))
        return "option --signature stands alone";
    if (o.PairStart && batch)
        return std::string("options --pair and ") + (o.All ? "--all" : "--quadrant") + " cannot be combined";
    if (o.Quadrant && o.All)
        return "options --quadrant and --all cannot be combined";
    if (o.Board && !o.PairStart && !o.ClosedStart)
        return "option --board goes with --pair or --closed START";
    if (o.Moves && !o.PairStart && !o.ClosedStart)
        return "option --moves goes with --pair or --closed START";
    // An unset Format means text and passes, as does --format text given outright.
    if ((o.Board || o.Moves) && o.Format && *o.Format != TFormat::Text)
        return std::string("option ") + (o.Board ? "--board" : "--moves") + " goes with the text format";
    // By now --map has been refused with --merge, --check, --closed and --signature, and --count
    // has had its own check, so a single pair is the one case left to refuse.
    if (o.Map && o.PairStart)
        return "option --map goes with --quadrant, --all or --count START";
    return std::nullopt;
}
