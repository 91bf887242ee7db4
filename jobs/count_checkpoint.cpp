#include "count_checkpoint.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace {

constexpr std::string_view StateMagic = "quorvane count state";
constexpr int StateVersion = 1;

}  // namespace

std::string StateChecksum(std::string_view AText)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : AText) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string CountStateText(std::string_view ARequestLine, const std::vector<TSavedPiece>& APieces)
{
    std::string text = std::string(StateMagic) + " " + std::to_string(StateVersion) + "\n";
    text.append(ARequestLine) += '\n';
    for (const TSavedPiece& piece : APieces) {
        text += "piece " + std::to_string(piece.Piece) + " " + std::to_string(piece.Nodes);
        for (const std::int64_t tours : piece.EndCounts)
            text += " " + std::to_string(tours);
        text += "\n";
    }
    return text + "check " + StateChecksum(text) + "\n";
}

bool ReadCountState(std::string_view AState, std::string_view ARequestLine, std::size_t ASquares,
                    const std::function<bool(std::size_t APiece)>& AAccepts, std::vector<TSavedPiece>& APieces,
                    std::string& AProblem)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < AState.size();) {
        const std::size_t next = AState.find('\n', at);
        if (next == std::string_view::npos) {
            AProblem = "it is damaged (cut off)";
            return false;
        }
        lines.push_back(AState.substr(at, next - at));
        at = next + 1;
    }
    const std::string magic = std::string(StateMagic) + " ";
    if (lines.empty() || !lines[0].starts_with(magic)) {
        AProblem = "it is not a saved count";
        return false;
    }
    if (lines[0] != magic + std::to_string(StateVersion)) {
        AProblem = "it was saved in a format this version does not read (" + std::string(lines[0]) + ")";
        return false;
    }
    const std::string_view last = lines.back();
    const std::size_t body = AState.size() - last.size() - 1;
    if (lines.size() < 3 || !last.starts_with("check ") || last.substr(6) != StateChecksum(AState.substr(0, body))) {
        AProblem = "it is damaged (its checksum does not match)";
        return false;
    }
    if (lines[1] != ARequestLine) {
        AProblem = "it belongs to another count (" + std::string(lines[1]) + ")";
        return false;
    }
    std::vector<TSavedPiece> pieces;
    std::set<std::size_t> read;
    for (std::size_t l = 2; l + 1 < lines.size(); ++l) {
        std::string_view line = lines[l];
        std::vector<std::int64_t> numbers;
        bool good = line.starts_with("piece ");
        for (line.remove_prefix(good ? 6 : 0); good && !line.empty();) {
            std::int64_t value = 0;
            const auto [ptr, error] = std::from_chars(line.data(), line.data() + line.size(), value);
            good = error == std::errc() && value >= 0 && (ptr == line.data() + line.size() || *ptr == ' ');
            numbers.push_back(value);
            line.remove_prefix(static_cast<std::size_t>(ptr - line.data()) + (ptr < line.data() + line.size()));
        }
        good = good && numbers.size() == ASquares + 2;
        const auto piece = good ? static_cast<std::size_t>(numbers[0]) : 0;
        good = good && AAccepts(piece) && read.insert(piece).second;
        if (!good) {
            AProblem = "it is damaged (line " + std::to_string(l + 1) + ")";
            return false;
        }
        pieces.push_back({piece, numbers[1], {numbers.begin() + 2, numbers.end()}});
    }
    APieces = std::move(pieces);
    return true;
}
