#include "batch_options.h"

#include "cell_input.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::size_t LongestShownArgument = 40;

// A whole number written in plain digits, within [AMin, AMax].
template <typename TNumber>
std::optional<TNumber> ParseWholeNumber(const std::string& AText, TNumber AMin, TNumber AMax)
{
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    if (error != std::errc() || end != AText.data() + AText.size() || value < AMin || value > AMax)
        return std::nullopt;
    return static_cast<TNumber>(value);
}

std::string Quoted(const std::string& AText)
{
    return "'" + ShownArgument(AText) + "'";
}

bool IsOption(const std::string* AText)
{
    return AText && AText->starts_with("--");
}

}  // namespace

std::string ShownArgument(const std::string& AText)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < AText.size(); ++i) {
        const auto c = static_cast<unsigned char>(AText[i]);
        // Count characters, not bytes: UTF-8 continuation bytes belong to the one before.
        if ((c & 0xC0) != 0x80 && ++characters > LongestShownArgument)
            return shown + "...";
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        } else
            shown += AText[i];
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

std::optional<std::string> ParseOptions(std::span<const std::string> AArgs, TOptions& AOptions)
{
    for (std::size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        const auto value = [&](std::size_t AOffset) -> const std::string* {
            return i + AOffset < AArgs.size() ? &AArgs[i + AOffset] : nullptr;
        };
        const auto flag = [&](bool& AFlag) -> std::optional<std::string> {
            if (AFlag)
                return "option " + arg + " is given twice";
            AFlag = true;
            return std::nullopt;
        };
        // An option's value; a following option is not taken for it.
        const auto needValue = [&](const auto& AHas) -> std::optional<std::string> {
            if (AHas)
                return "option " + arg + " is given twice";
            if (!value(1) || IsOption(value(1)))
                return "option " + arg + " needs a value";
            return std::nullopt;
        };

        // An option's whole-number value within [AMin, AMax].
        const auto wholeNumber = [&]<typename TNumber>(std::optional<TNumber>& AValue, TNumber AMin, TNumber AMax,
                                                       const char* AWhat, const char* ARange) -> std::optional<std::string> {
            if (const auto missing = needValue(AValue))
                return missing;
            const std::string& text = *value(1);
            AValue = ParseWholeNumber(text, AMin, AMax);
            if (!AValue)
                return std::string("invalid ") + AWhat + " " + Quoted(text) + ": must be " + ARange;
            ++i;
            return std::nullopt;
        };

        std::optional<std::string> problem;
        if (arg == "--help") {
            AOptions.Help = true;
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
            problem = wholeNumber(AOptions.ProveLimit, std::int64_t{1}, std::int64_t{INT64_MAX}, "node limit",
                                  "a whole number from 1 to 9223372036854775807");
        } else if (arg == "--count") {
            problem = flag(AOptions.Count);
            // Up to two squares may follow: a start, and its end.
            if (!problem && value(1) && !IsOption(value(1))) {
                AOptions.CountStart = *value(1);
                ++i;
                if (value(1) && !IsOption(value(1))) {
                    AOptions.CountEnd = *value(1);
                    ++i;
                }
            }
        } else if (arg == "--checkpoint") {
            if (!(problem = needValue(AOptions.Checkpoint))) {
                AOptions.Checkpoint = *value(1);
                ++i;
            }
        } else if (arg == "--share") {
            if (!(problem = needValue(AOptions.Share))) {
                const std::string& text = *value(1);
                const std::size_t slash = text.find('/');
                const auto shares = ParseWholeNumber(text.substr(slash == std::string::npos ? 0 : slash + 1), 1, 10000);
                const auto share = ParseWholeNumber(text.substr(0, slash), 1, shares.value_or(0));
                if (slash == std::string::npos || !share)
                    return "invalid share " + Quoted(text) + ": must be K/N, K from 1 to N and N from 1 to 10000";
                AOptions.Share = {*share, *shares};
                ++i;
            }
        } else if (arg == "--merge") {
            if (AOptions.Merge)
                return "option --merge is given twice";
            AOptions.Merge.emplace();
            for (; value(1) && !IsOption(value(1)); ++i)
                AOptions.Merge->push_back(*value(1));
            if (AOptions.Merge->empty())
                return "option --merge needs the files of the shares";
        } else if (arg == "--format") {
            if (!(problem = needValue(AOptions.Format))) {
                const std::string& text = *value(1);
                if (text == "text")
                    AOptions.Format = TFormat::Text;
                else if (text == "csv")
                    AOptions.Format = TFormat::Csv;
                else if (text == "json")
                    AOptions.Format = TFormat::Json;
                else
                    return "invalid format " + Quoted(text) + ": must be text, csv or json";
                ++i;
            }
        } else if (arg == "--map") {
            if (!(problem = needValue(AOptions.Map))) {
                const std::string& text = *value(1);
                const auto endsWith = [&](std::string_view ASuffix) {
                    return text.size() > ASuffix.size()
                           && std::equal(ASuffix.rbegin(), ASuffix.rend(), text.rbegin(),
                                         [](char a, char b) { return a == (b | 0x20); });
                };
                if (!endsWith(".svg") && !endsWith(".png"))
                    return "invalid map file " + Quoted(text) + ": the name must end in .svg or .png";
                AOptions.Map = text;
                ++i;
            }
        } else if (arg == "--pair") {
            if (AOptions.PairStart)
                return "option --pair is given twice";
            if (!value(1) || !value(2) || IsOption(value(1)) || IsOption(value(2)))
                return "option --pair needs two squares, such as --pair A1 H7";
            AOptions.PairStart = *value(1);
            AOptions.PairEnd = *value(2);
            i += 2;
        } else {
            return "unknown argument " + Quoted(arg);
        }
        if (problem)
            return problem;
    }

    const TOptions& o = AOptions;
    const bool batch = o.Quadrant || o.All;
    if (o.Count && (batch || o.PairStart || o.Budget || o.Board || o.Moves || o.Map || o.Prove || o.ProveLimit
                    || o.Signature || o.Merge))
        return "option --count goes with --size, --format, --jobs, --checkpoint and --share only";
    if ((o.Checkpoint || o.Share) && !o.Count)
        return std::string("option ") + (o.Checkpoint ? "--checkpoint" : "--share") + " goes with --count";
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
    if (o.Jobs && o.PairStart)
        return "option --jobs goes with --quadrant, --all or --count";
    return std::nullopt;
}
