/*
 * Writes a count's finished pieces as lines of text closed by a checksum, and takes such text back
 * only after checking it. The writer hashes everything before its last line; CountStateEnd finds
 * that line again by recomputing the hash, CheckCountState turns the result into a verdict and a
 * request line, and ReadCountState runs that check before it parses a piece.
 */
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
        // The cast keeps a byte above 127 from being sign-extended, which would change the upper
        // bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // Room for 16 digits and the terminating zero; padding with zeros keeps the width that
    // CountStateEnd counts on.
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

std::size_t CountStateEnd(std::string_view AText)
{
    // The first "check" line, not the request's, that bears the checksum of all before it.
    constexpr std::string_view check = "\ncheck ";
    // A match at the first newline would be the request line itself beginning with "check ".
    const std::size_t request = AText.find('\n');
    for (std::size_t at = AText.find(check); at != std::string_view::npos; at = AText.find(check, at + 1)) {
        // One past the line's own newline: 7 characters of marker, 16 digits and 1 newline, so a
        // match at 100 ends at 124.
        const std::size_t end = at + check.size() + 16 + 1;
        if (at != request && end <= AText.size() && AText[end - 1] == '\n'
            && AText.substr(at + check.size(), 16) == StateChecksum(AText.substr(0, at + 1)))
            return end;
    }
    return std::string_view::npos;
}

bool CheckCountState(std::string_view AState, std::string_view& ARequestLine, std::string& AProblem)
{
    const std::string magic = std::string(StateMagic) + " ";
    const std::string_view head = AState.substr(0, AState.find('\n'));
    // A first line cut short, such as "quorvane cou", passes here as a beginning of the magic, so
    // that it is reported below as cut off.
    if (head.empty() || !(head.starts_with(magic) || std::string_view(magic).starts_with(head))) {
        AProblem = "it is not a saved count";
        return false;
    }
    if (head.size() < AState.size() && head != magic + std::to_string(StateVersion)) {
        AProblem = "it was saved in a format this version does not read (" + std::string(head) + ")";
        return false;
    }
    // The state ends with its checksum line: whatever comes after it was added,
    // and a state without one was cut off or changed.
    const std::size_t end = CountStateEnd(AState);
    // npos is the largest size there is, so a state without a valid end fails this test and the
    // next and falls through to the last part.
    if (end < AState.size()) {
        const std::size_t more = AState.size() - end;
        AProblem = "it is damaged (" + std::to_string(more) + (more == 1 ? " byte follows" : " bytes follow")
                   + " its end)";
        return false;
    }
    if (end == AState.size()) {
        // CountStateEnd never accepts a match at the first newline, so a second line with its
        // newline exists here.
        const std::size_t second = head.size() + 1;
        ARequestLine = AState.substr(second, AState.find('\n', second) - second);
        return true;
    }
    constexpr std::string_view check = "check ";
    // The search starts before the final character to skip a closing newline; with no earlier
    // newline, npos + 1 wraps to 0.
    const std::size_t lastLine = AState.rfind('\n', AState.size() - 2) + 1;
    const bool whole = AState.ends_with('\n') && AState.size() - lastLine == check.size() + 16 + 1
                       && AState.substr(lastLine).starts_with(check);
    AProblem = whole ? "it is damaged (its checksum does not match)" : "it is damaged (cut off)";
    return false;
}

bool ReadCountState(std::string_view AState, std::string_view ARequestLine, std::size_t ASquares,
                    const std::function<bool(std::size_t APiece)>& AAccepts, std::vector<TSavedPiece>& APieces,
                    std::string& AProblem)
{
    std::string_view requestLine;
    if (!CheckCountState(AState, requestLine, AProblem))
        return false;
    if (requestLine != ARequestLine) {
        AProblem = "it belongs to another count (" + std::string(requestLine) + ")";
        return false;
    }
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < AState.size();) {
        const std::size_t next = AState.find('\n', at);
        lines.push_back(AState.substr(at, next - at));
        at = next + 1;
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
            // A number past 64 bits, a negative one, or one followed by anything but a space or
            // the line's end spoils the line.
            good = error == std::errc() && value >= 0 && (ptr == line.data() + line.size() || *ptr == ' ');
            numbers.push_back(value);
            line.remove_prefix(static_cast<std::size_t>(ptr - line.data()) + (ptr < line.data() + line.size()));
        }
        // Piece number, nodes and one count per square: 36 squares make 38 numbers. This comes
        // first because numbers[0] may not exist otherwise.
        good = good && numbers.size() == ASquares + 2;
        const auto piece = good ? static_cast<std::size_t>(numbers[0]) : 0;
        good = good && AAccepts(piece) && read.insert(piece).second;
        if (!good) {
            AProblem = "it is damaged (line " + std::to_string(l + 1) + ")";
            return false;
        }
        pieces.push_back({piece, numbers[1], {numbers.begin() + 2, numbers.end()}});
    }
    // The caller's list is replaced only now that every line has passed.
    APieces = std::move(pieces);
    return true;
}
