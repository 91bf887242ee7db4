#pragma once

#include "count_rule.h"
#include "knight.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

enum class TFormat { Text, Csv, Json };

// The batch tool's command line, as read.
struct TOptions {
    std::optional<int> Budget;
    std::optional<int> Quadrant;
    bool All = false;
    std::optional<std::string> PairStart;
    std::optional<std::string> PairEnd;
    bool Board = false;
    bool Moves = false;
    std::optional<TFormat> Format;
    std::optional<std::string> Map;
    std::optional<int> Jobs;
    bool Progress = false;  // progress lines for a log, when standard error is no terminal
    // --size: the board's columns, and its rows (as many for N x N).
    std::optional<int> Size;
    std::optional<int> Rows;
    bool Prove = false;
    std::optional<std::int64_t> ProveLimit;
    bool Count = false;
    std::optional<std::string> CountStart;  // --count START [END]
    std::optional<std::string> CountEnd;
    // A count's checkpoint file, its share of the work (K of N), the shares' files to merge.
    std::optional<TCounterKind> Counter;       // --counter: the count's method, when forced
    std::optional<std::uint64_t> Memory;       // --memory: bytes the frontier count may hold
    std::optional<std::string> Checkpoint;
    std::optional<std::pair<int, int>> Share;
    std::optional<std::vector<std::string>> Merge;
    // --check's input: a file's name, or "-" (also when none is given) for standard input.
    std::optional<std::string> Check;
    // --closed [START]: a closed tour from START, or with --all from every square.
    bool Closed = false;
    std::optional<std::string> ClosedStart;
    bool Signature = false;
    bool Help = false;
    bool Version = false;
};

// What --help writes: the synopsis, then a line or more for every option.
const std::string& HelpText();

// Reads AArgs into AOptions; on failure returns the message for the user.
std::optional<std::string> ParseOptions(std::span<const std::string> AArgs, TOptions& AOptions);

// A square named on the command line on an ASize x ASize board ("A1" .. "P16"),
// read as the window reads it once its edit boxes have turned letters into
// capitals; nullopt with the window's message for the user, on one line, when
// it is no square.
std::optional<TPoint> ReadSquare(const std::string& AText, int ASize, std::string& AMessage);
// The same on a board of AColumns x ARows.
std::optional<TPoint> ReadSquare(const std::string& AText, int AColumns, int ARows, std::string& AMessage);

// An argument as a message names it: control characters escaped (\n, \t, \x01,
// \u0085), so are bytes that are not UTF-8 (\xFF), and anything past 40
// characters cut off with "...".
std::string ShownArgument(const std::string& AText);
