/*
 * Turns the words of a command line into a TOptions, or into one message that says what is wrong
 * with them. ParseOptions goes over the words twice: a first scan for help and version, then a
 * loop in which small lambdas sharing the index and the attached value consume each option with
 * its values. Rules on which options go together run last, on the filled TOptions. Numbers pass
 * through ParseWholeNumber, and user text quoted in a message passes through ShownArgument, which
 * escapes control characters and broken UTF-8 and cuts long words.
 */
#include "batch_options.h"

#include "cell_input.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Counted in characters of the input, not in bytes: an escape such as \x1B counts as one.
constexpr std::size_t LongestShownArgument = 40;

// A whole number written in plain digits, within [AMin, AMax].
template <typename TNumber>
std::optional<TNumber> ParseWholeNumber(const std::string& AText, TNumber AMin, TNumber AMax)
{
    // The digit test is needed because from_chars would accept a leading minus sign. Empty text
    // needs its own test, as all_of is true for an empty range.
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    // Digits too many for a long long come back as an error rather than a wrapped number. Leading
    // zeros do no harm: "007" gives 7.
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    if (error != std::errc() || end != AText.data() + AText.size() || value < AMin || value > AMax)
        return std::nullopt;
    // The value lies between two TNumber bounds here, so the cast loses nothing.
    return static_cast<TNumber>(value);
}

std::string Quoted(const std::string& AText)
{
    return "'" + ShownArgument(AText) + "'";
}

// Whether a word on the command line is an option (or the "--" that ends them).
bool IsOption(const std::string& AText)
{
    // A single dash does not make an option, except for -h: "-5" can be taken as a value, and a
    // number option then refuses it by its own message.
    return AText.starts_with("--") || AText == "-h";
}

// ASCII letters in lower case: option values are read in any case.
std::string Lowercase(std::string AText)
{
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
    const auto byte = [&](std::size_t AOffset) { return static_cast<unsigned char>(AText[AAt + AOffset]); };
    // AAt must lie inside the text; the bytes after the lead are read only once the length is
    // known to fit.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // C0 and C1 are left out, since they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // ED followed by A0 or more would encode a surrogate: ED A0 80 stands for U+D800. Likewise
        // E0 followed by less than A0 would be an overlong form.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // F4 90 80 80 would be U+110000, one past the last code point, so the second byte stops at
        // 8F after F4.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test must come first: it keeps byte(1) from being read past a sequence that the
    // text cuts off.
    if (AAt + length > AText.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

// Walks the text one character at a time: well-formed printable sequences are copied whole, the
// rest is written as visible escapes, so the message stays on one line.
std::string ShownArgument(const std::string& AText)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < AText.size();) {
        // Exactly 40 characters are shown in full; the dots appear only when a 41st begins.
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
        // A bad byte has length 0 but must still be stepped over, or the same byte would be shown
        // again until the limit; the next byte is then judged afresh.
        i += std::max<std::size_t>(length, 1);
    }
    return shown;
}

std::optional<TPoint> ParseSquare(const std::string& AText, int ASize, const std::string& AShown,
                                  std::string& AMessage)
{
    TPoint square;
    if (!ParseCell(AText, ASize, square.X, square.Y, AMessage, AShown))
        return std::nullopt;
    return square;
}

// Returns nothing on success and the message on failure, when AOptions may be partly filled.
// AOptions must come in fresh, because a field that is already set reads as an option given twice.
std::optional<std::string> ParseOptions(std::span<const std::string> AArgs, TOptions& AOptions)
{
    // --help and --version answer whatever else the command line holds; the
    // first of them given wins.
    for (const std::string& arg : AArgs) {
        // Help after "--" is not answered: "-- --help" ends as an unexpected argument in the loop
        // below.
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

    // takeValue moves i on as well, so the step here goes past the last word the option used.
    for (std::size_t i = 0; i < AArgs.size(); ++i) {
        if (AArgs[i] == "--") {
            // The tool takes no arguments besides its options.
            if (i + 1 < AArgs.size())
                return "unexpected argument " + Quoted(AArgs[i + 1]) + " after --";
            break;
        }
        // "--name=value" gives the option its value, whatever the value looks like.
        const std::size_t equals = AArgs[i].starts_with("--") ? AArgs[i].find('=') : std::string::npos;
        // Only the first equals sign splits: "--map=a=b.svg" gives "--map" and "a=b.svg". Without
        // one, npos makes substr take the whole word.
        const std::string arg = AArgs[i].substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos)
            attached = AArgs[i].substr(equals + 1);
        // The next word, unless it is an option: an option is never taken for a value.
        const auto nextWord = [&]() -> const std::string* {
            return i + 1 < AArgs.size() && !IsOption(AArgs[i + 1]) ? &AArgs[i + 1] : nullptr;
        };
        // The option's value, attached or the next word.
        const auto takeValue = [&]() -> std::optional<std::string> {
            // Handing out the attached value also clears it, so a second call goes on to the next
            // word: "--pair=A1 H7" yields A1, then H7. A value still attached after the branch was
            // not wanted, and is refused at the end of the loop body.
            if (attached)
                return std::exchange(attached, std::nullopt);
            if (const std::string* next = nextWord()) {
                ++i;
                return *next;
            }
            return std::nullopt;
        };
        const auto flag = [&](bool& AFlag) -> std::optional<std::string> {
            if (AFlag)
                return "option " + arg + " is given twice";
            AFlag = true;
            return std::nullopt;
        };
        // An option's value, once.
        std::string text;
        const auto needValue = [&](const auto& AHas) -> std::optional<std::string> {
            // Tested before any value is taken, so a repeated option is reported as such even when
            // its value is missing.
            if (AHas)
                return "option " + arg + " is given twice";
            const auto taken = takeValue();
            if (!taken)
                return "option " + arg + " needs a value";
            text = *taken;
            return std::nullopt;
        };

        // An option's whole-number value within [AMin, AMax].
        const auto wholeNumber = [&]<typename TNumber>(std::optional<TNumber>& AValue, TNumber AMin, TNumber AMax,
                                                       const char* AWhat, const char* ARange) -> std::optional<std::string> {
            if (const auto missing = needValue(AValue))
                return missing;
            // A failed parse leaves AValue empty, which is how the next line detects it.
            AValue = ParseWholeNumber(text, AMin, AMax);
            if (!AValue)
                return std::string("invalid ") + AWhat + " " + Quoted(text) + ": must be " + ARange;
            return std::nullopt;
        };

        std::optional<std::string> problem;
        if (arg == "--help") {
            // Only "--help=..." comes here: --help itself answered above.
        } else if (arg == "--version") {
            // Only "--version=..." comes here.
        } else if (arg == "--signature") {
            problem = flag(AOptions.Signature);
        } else if (arg == "--board") {
            problem = flag(AOptions.Board);
        } else if (arg == "--moves") {
            problem = flag(AOptions.Moves);
        } else if (arg == "--all") {
            problem = flag(AOptions.All);
        } else if (arg == "--budget") {
            problem = wholeNumber(AOptions.Budget, 1, INT_MAX, "budget", "a whole number from 1 to 2147483647");
        } else if (arg == "--quadrant") {
            problem = wholeNumber(AOptions.Quadrant, 1, 4, "quadrant", "1, 2, 3 or 4");
        } else if (arg == "--jobs") {
            problem = wholeNumber(AOptions.Jobs, 1, 1024, "number of jobs", "a whole number from 1 to 1024");
        } else if (arg == "--size") {
            problem = wholeNumber(AOptions.Size, 5, 16, "board size", "a whole number from 5 to 16");
        } else if (arg == "--prove") {
            problem = flag(AOptions.Prove);
        } else if (arg == "--prove-limit") {
            // Both bounds must have the type held by the optional: a plain 1 would make TNumber
            // int as well, and the deduction would fail.
            problem = wholeNumber(AOptions.ProveLimit, std::int64_t{1}, std::int64_t{INT64_MAX}, "node limit",
                                  "a whole number from 1 to 9223372036854775807");
        } else if (arg == "--count") {
            // The squares are stored as text, not checked here, because --size may still follow on
            // the command line.
            problem = flag(AOptions.Count);
            // Up to two squares may follow: a start, and its end.
            if (!problem)
                if ((AOptions.CountStart = takeValue()))
                    AOptions.CountEnd = takeValue();
        } else if (arg == "--checkpoint") {
            if (!(problem = needValue(AOptions.Checkpoint)))
                AOptions.Checkpoint = text;
        } else if (arg == "--share") {
            if (!(problem = needValue(AOptions.Share))) {
                const std::size_t slash = text.find('/');
                // N is read first because it bounds K: "3/8" gives 8, then 3 within 1 to 8, while
                // "9/8" fails.
                const auto shares = ParseWholeNumber(text.substr(slash == std::string::npos ? 0 : slash + 1), 1, 10000);
                // A bad N becomes the upper bound 0, which leaves no valid K, so this one result
                // covers both numbers. Text without a slash, such as "5", would pass as 5/5 and is
                // caught by the test for the slash.
                const auto share = ParseWholeNumber(text.substr(0, slash), 1, shares.value_or(0));
                if (slash == std::string::npos || !share)
                    problem = "invalid share " + Quoted(text) + ": must be K/N, K from 1 to N and N from 1 to 10000";
                else
                    AOptions.Share = {*share, *shares};
            }
        } else if (arg == "--merge") {
            if (AOptions.Merge) {
                problem = "option --merge is given twice";
            } else {
                // Set before the files are read, so that a second --merge is recognised; the loop
                // then takes every word up to the next option.
                AOptions.Merge.emplace();
                while (const std::optional<std::string> file = takeValue())
                    AOptions.Merge->push_back(*file);
                if (AOptions.Merge->empty())
                    problem = "option --merge needs the files of the shares";
            }
        } else if (arg == "--format") {
            if (!(problem = needValue(AOptions.Format))) {
                const std::string name = Lowercase(text);
                if (name == "text")
                    AOptions.Format = TFormat::Text;
                else if (name == "csv")
                    AOptions.Format = TFormat::Csv;
                else if (name == "json")
                    AOptions.Format = TFormat::Json;
                else
                    return "invalid format " + Quoted(text) + ": must be text, csv or json";
            }
        } else if (arg == "--map") {
            if (!(problem = needValue(AOptions.Map))) {
                const std::string name = Lowercase(text);
                // The length test refuses a bare ".svg", which has no name before its ending.
                if (name.size() <= 4 || !(name.ends_with(".svg") || name.ends_with(".png")))
                    return "invalid map file " + Quoted(text) + ": the name must end in .svg or .png";
                // Stored as typed: the lower-case copy serves only to test the ending, as file
                // names can depend on case.
                AOptions.Map = text;
            }
        } else if (arg == "--pair") {
            if (AOptions.PairStart)
                return "option --pair is given twice";
            AOptions.PairStart = takeValue();
            AOptions.PairEnd = takeValue();
            // One test covers both squares: when the first is missing, there is no second either.
            if (!AOptions.PairEnd)
                return "option --pair needs two squares, such as --pair A1 H7";
        } else {
            return "unknown argument " + Quoted(AArgs[i]);
        }
        if (problem)
            return problem;
        if (attached)
            return "option " + arg + " takes no value";
    }

    // These rules wait until every word is read, so the order of options does not matter. When
    // several are broken, the first one here gives the message.
    const TOptions& o = AOptions;
    const bool batch = o.Quadrant || o.All;
    if (o.Count && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Map || o.Prove || o.ProveLimit
                    || o.Signature || o.Merge))
        return "option --count goes with --size, --format, --jobs, --checkpoint and --share only";
    if ((o.Checkpoint || o.Share) && !o.Count)
        return std::string("option ") + (o.Checkpoint ? "--checkpoint" : "--share") + " goes with --count";
    // ProveLimit need not be listed: together with --prove this rule already applies, and without
    // it the next rule refuses it. The same holds for --signature below.
    if (o.Merge && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Map || o.Prove || o.Signature
                    || o.Jobs || o.Size))
        return "option --merge goes with --format only";
    if (o.ProveLimit && !o.Prove)
        return "option --prove-limit goes with --prove";
    if (o.Signature && (o.Budget || batch || o.PairStart || o.Board || o.Moves || o.Format || o.Map || o.Jobs || o.Size
                        || o.Prove))
        return "option --signature stands alone";
    if (o.PairStart && batch)
        return std::string("options --pair and ") + (o.All ? "--all" : "--quadrant") + " cannot be combined";
    if (o.Quadrant && o.All)
        return "options --quadrant and --all cannot be combined";
    if (o.Board && !o.PairStart)
        return "option --board goes with --pair";
    if (o.Moves && !o.PairStart)
        return "option --moves goes with --pair";
    if ((o.Board || o.Moves) && o.Format && *o.Format != TFormat::Text)
        return std::string("option ") + (o.Board ? "--board" : "--moves") + " goes with the text format";
    if (o.Map && o.PairStart)
        return "option --map goes with --quadrant or --all";
    // An empty command line gets here too, since each rule needs some option to be set.
    return std::nullopt;
}
