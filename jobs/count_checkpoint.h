#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The text a count keeps its finished pieces in, so that a stopped count goes on
// where it was: "quorvane count state 1", the line that names the request, one
// line per piece ("piece <number> <nodes> <tours to each square>..."), and a
// checksum of all before it.

// One finished piece as the state keeps it.
struct TSavedPiece {
    std::size_t Piece = 0;  // its number in the count
    std::int64_t Nodes = 0;
    std::vector<std::int64_t> EndCounts;  // by square number
};

// The state of a count whose request ARequestLine names, with APieces done.
std::string CountStateText(std::string_view ARequestLine, const std::vector<TSavedPiece>& APieces);

// Where the first state in AText ends: after the first checksum line that
// bears the checksum of all before it; npos when there is none.
std::size_t CountStateEnd(std::string_view AText);

// Checks that AState is a whole state as CountStateText writes them, of this
// version, with its checksum, and gives its request line; otherwise returns
// false with the reason (not a state, another version, cut off, changed, or
// with more after its end).
bool CheckCountState(std::string_view AState, std::string_view& ARequestLine, std::string& AProblem);

// Reads the state CountStateText wrote for ARequestLine, ASquares end counts a
// piece, into APieces; AAccepts says whether a piece's number belongs to the
// count and is still to do. On anything else (damaged, another program's,
// another count's, a piece twice) returns false with the reason, APieces
// untouched.
bool ReadCountState(std::string_view AState, std::string_view ARequestLine, std::size_t ASquares,
                    const std::function<bool(std::size_t APiece)>& AAccepts, std::vector<TSavedPiece>& APieces,
                    std::string& AProblem);

// The FNV-1a hash of AText in 16 hexadecimal digits: the state's checksum, and
// the key by which the request line names the count's pieces.
std::string StateChecksum(std::string_view AText);
