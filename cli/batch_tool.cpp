#include "batch_tool.h"

#include "board.h"
#include "cell_input.h"
#include "tour_jobs.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <climits>
#include <optional>
#include <ostream>

namespace {

constexpr const char* Usage =
    "Usage:\n"
    "  quorvane-batch [--budget N] [--quadrant Q]\n"
    "  quorvane-batch [--budget N] --pair START END [--board]\n"
    "  quorvane-batch --signature\n"
    "  quorvane-batch --help\n"
    "\n"
    "Searches knight's tours on the 8 x 8 board as the Quorvane window does and\n"
    "writes the lines of its log to standard output.\n"
    "\n"
    "  --budget N      move attempts per search attempt, 1 to 2147483647 (default 100)\n"
    "  --quadrant Q    run the batch of quadrant Q, 1 to 4 (default 1): 16 start\n"
    "                  squares against all 64 end squares, ending in a summary\n"
    "  --pair S E      search one tour from square S to square E, such as A1 H7\n"
    "  --board         after a single tour, write the board as it is shown\n"
    "  --signature     run quadrants 1 to 4 at budgets 100, 1000 and 5000 and write\n"
    "                  the tries of all their attempts and the time they took\n"
    "\n"
    "Exit status: 0 done, 1 no tour found for --pair, 2 bad arguments.\n";

class TStreamHost : public TTourHost {
public:
    explicit TStreamHost(std::ostream& AOut) : Out(AOut) {}
    void AppendMemo(std::string_view ALine) override { Out << ALine << '\n'; }

private:
    std::ostream& Out;
};

struct TOptions {
    std::optional<int> Budget;
    std::optional<int> Quadrant;
    std::optional<std::string> PairStart;
    std::optional<std::string> PairEnd;
    bool Board = false;
    bool Signature = false;
    bool Help = false;
};

// A whole number written in plain digits, within [AMin, AMax].
std::optional<int> ParseWholeNumber(const std::string& AText, int AMin, int AMax)
{
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    if (error != std::errc() || end != AText.data() + AText.size() || value < AMin || value > AMax)
        return std::nullopt;
    return static_cast<int>(value);
}

// Parses AArgs into AOptions; on failure returns the message for the user.
std::optional<std::string> ParseOptions(std::span<const std::string> AArgs, TOptions& AOptions)
{
    for (std::size_t i = 0; i < AArgs.size(); ++i) {
        const std::string& arg = AArgs[i];
        const auto value = [&](std::size_t AOffset) -> const std::string* {
            return i + AOffset < AArgs.size() ? &AArgs[i + AOffset] : nullptr;
        };
        if (arg == "--help") {
            AOptions.Help = true;
        } else if (arg == "--signature") {
            if (AOptions.Signature)
                return "option --signature is given twice";
            AOptions.Signature = true;
        } else if (arg == "--board") {
            if (AOptions.Board)
                return "option --board is given twice";
            AOptions.Board = true;
        } else if (arg == "--budget") {
            if (AOptions.Budget)
                return "option --budget is given twice";
            const std::string* text = value(1);
            if (!text)
                return "option --budget needs a value";
            AOptions.Budget = ParseWholeNumber(*text, 1, INT_MAX);
            if (!AOptions.Budget)
                return "invalid budget '" + *text + "': must be a whole number from 1 to 2147483647";
            ++i;
        } else if (arg == "--quadrant") {
            if (AOptions.Quadrant)
                return "option --quadrant is given twice";
            const std::string* text = value(1);
            if (!text)
                return "option --quadrant needs a value";
            AOptions.Quadrant = ParseWholeNumber(*text, 1, 4);
            if (!AOptions.Quadrant)
                return "invalid quadrant '" + *text + "': must be 1, 2, 3 or 4";
            ++i;
        } else if (arg == "--pair") {
            if (AOptions.PairStart)
                return "option --pair is given twice";
            if (!value(1) || !value(2))
                return "option --pair needs two squares, such as --pair A1 H7";
            AOptions.PairStart = *value(1);
            AOptions.PairEnd = *value(2);
            i += 2;
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    if (AOptions.Signature && (AOptions.Budget || AOptions.Quadrant || AOptions.PairStart || AOptions.Board))
        return "option --signature stands alone";
    if (AOptions.PairStart && AOptions.Quadrant)
        return "options --pair and --quadrant cannot be combined";
    if (AOptions.Board && !AOptions.PairStart)
        return "option --board goes with --pair";
    return std::nullopt;
}

// The window's message, with its carriage return as a line break.
std::string AsLines(std::string AMessage)
{
    std::replace(AMessage.begin(), AMessage.end(), '\r', '\n');
    return AMessage;
}

void WriteBoard(const TBoard& ABoard, std::ostream& AOut)
{
    for (int row = 0; row < ABoard.BoardSize; ++row) {
        for (int col = 0; col < ABoard.BoardSize; ++col) {
            const std::string_view text = ABoard.ShownText(col, row);
            if (col > 0)
                AOut << ' ';
            if (text.empty())
                AOut << " .";
            else
                AOut << std::string(2 - std::min<std::size_t>(text.size(), 2), ' ') << text;
        }
        AOut << '\n';
    }
}

}  // namespace

int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr)
{
    TOptions options;
    if (const auto problem = ParseOptions(AArgs, options)) {
        AErr << "quorvane-batch: " << *problem << " (see --help)\n";
        return 2;
    }
    if (options.Help) {
        AOut << Usage;
        return 0;
    }

    if (options.Signature) {
        const auto started = std::chrono::steady_clock::now();
        const std::int64_t tries = SignatureTries();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", took.count());
        AOut << "Tries: " << tries << "\nTime: " << time << " s\n";
        return 0;
    }

    int startCol = 0, startRow = 0, endCol = 0, endRow = 0;
    if (options.PairStart) {
        std::string message;
        if (!ParseCell(*options.PairStart, startCol, startRow, message)
            || !ParseCell(*options.PairEnd, endCol, endRow, message)) {
            AErr << AsLines(message) << '\n';
            return 2;
        }
    }

    TBoard board;
    board.MaxMoves = options.Budget.value_or(100);
    TStreamHost host(AOut);
    TTourJobs jobs(board, host);

    if (!options.PairStart) {
        jobs.FindAllInQuadrant(options.Quadrant.value_or(1));
        return 0;
    }
    const bool solved = jobs.FindSingleTour(startCol, startRow, endCol, endRow);
    if (options.Board)
        WriteBoard(board, AOut);
    if (!solved) {
        AErr << NoTourMessage(board.MaxMoves) << '\n';
        return 1;
    }
    return 0;
}
