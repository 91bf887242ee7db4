// The text a count keeps its finished pieces in: what it writes reads back, and
// anything else is refused with its reason.
#include "count_checkpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The reader compares this line with the one in the saved text, and a difference means that the
// state belongs to another count.
constexpr std::string_view Request = "request size 5 start - end - share 1/1 pieces 4 key 0123456789abcdef";
constexpr std::size_t Squares = 3;  // end counts a piece: a small stand-in for a board's N * N

// Pieces 0 to 3 belong to the count and none is done yet.
bool Accepts(std::size_t APiece)
{
    return APiece < 4;
}

// Piece 2 stands before piece 0 on purpose: the order in which pieces are saved must survive
// writing and reading. Each has as many end counts as Squares asks for.
std::vector<TSavedPiece> Saved()
{
    return {{2, 1500, {0, 7, 12}}, {0, 9, {3, 0, 0}}};
}

TEST(CountCheckpoint, ReadsBackWhatItWrote)
{
    const std::string text = CountStateText(Request, Saved());
    EXPECT_EQ(text.rfind("quorvane count state 1\n" + std::string(Request) + "\npiece 2 1500 0 7 12\npiece 0 9 3 0 0\n"
                         "check ", 0),
              0U)
        << text;
    std::vector<TSavedPiece> pieces;
    std::string problem;
    ASSERT_TRUE(ReadCountState(text, Request, Squares, Accepts, pieces, problem)) << problem;
    ASSERT_EQ(pieces.size(), 2U);
    EXPECT_EQ(pieces[0].Piece, 2U);
    EXPECT_EQ(pieces[0].Nodes, 1500);
    EXPECT_EQ(pieces[0].EndCounts, (std::vector<std::int64_t>{0, 7, 12}));
    EXPECT_EQ(pieces[1].Piece, 0U);

    // The vector still holds two pieces from the first read, so finding it empty shows that a
    // successful read replaces the contents instead of adding to them.
    ASSERT_TRUE(ReadCountState(CountStateText(Request, {}), Request, Squares, Accepts, pieces, problem)) << problem;
    EXPECT_TRUE(pieces.empty()) << "a state with no piece done";
}

// A state whose body is changed and whose checksum is made to match again, so
// that what is refused is the body itself.
std::string Resealed(std::string AText, const std::string& AFrom, const std::string& ATo)
{
    // The checksum covers everything before its own line, including the newline that ends the last
    // piece.
    const std::size_t check = AText.rfind("check ");
    std::string body = AText.substr(0, check);
    // Changes the first match only. AFrom must occur in the body, or replace would be given npos
    // and throw.
    body.replace(body.find(AFrom), AFrom.size(), ATo);
    return body + "check " + StateChecksum(body) + "\n";
}

TEST(CountCheckpoint, RefusesWhatItDidNotWrite)
{
    const std::string good = CountStateText(Request, Saved());
    struct TCase {
        const char* Name;
        std::string Text;
        std::string Problem;
    };
    // The expected reasons also fix the order of the tests. The later version keeps the old
    // checksum and is still reported by its format, so the format is tested before the checksum.
    // The figure changed to 1501 is not resealed and fails on the checksum; the resealed texts
    // pass it and are refused for their request or for a numbered line. The 16 bytes are the 15
    // characters of the added piece line and its newline.
    const std::vector<TCase> cases{
        {"empty", "", "it is not a saved count"},
        {"another file", "start,end,tours\n", "it is not a saved count"},
        {"cut off", good.substr(0, good.size() - 1), "it is damaged (cut off)"},
        {"cut inside its checksum", good.substr(0, good.size() - 5), "it is damaged (cut off)"},
        {"without its checksum line", good.substr(0, good.rfind("check ")), "it is damaged (cut off)"},
        {"cut inside its first line", good.substr(0, 8), "it is damaged (cut off)"},
        {"more after its end", good + "piece 1 0 0 0 0\n", "it is damaged (16 bytes follow its end)"},
        {"a byte after its end", good + "\n", "it is damaged (1 byte follows its end)"},
        {"two states", good + good, "it is damaged (" + std::to_string(good.size()) + " bytes follow its end)"},
        {"a later version", "quorvane count state 2\n" + good.substr(good.find('\n') + 1),
         "it was saved in a format this version does not read (quorvane count state 2)"},
        {"a changed figure", std::string(good).replace(good.find("1500"), 4, "1501"),
         "it is damaged (its checksum does not match)"},
        {"another count", Resealed(good, "size 5", "size 6"),
         "it belongs to another count (request size 6 start - end - share 1/1 pieces 4 key 0123456789abcdef)"},
        {"a piece twice", Resealed(good, "piece 0 ", "piece 2 "), "it is damaged (line 4)"},
        {"a piece not of the count", Resealed(good, "piece 2 ", "piece 4 "), "it is damaged (line 3)"},
        {"a count too few", Resealed(good, " 0 7 12", " 0 7"), "it is damaged (line 3)"},
        {"a negative count", Resealed(good, " 7 12", " -7 12"), "it is damaged (line 3)"},
        {"not a number", Resealed(good, " 7 12", " 7x 12"), "it is damaged (line 3)"},
        {"a stray line", Resealed(good, "piece 0", "pieces 0"), "it is damaged (line 4)"},
    };
    for (const TCase& c : cases) {
        // Starts with a piece of its own, so that a refused read which cleared or partly filled
        // the vector would be noticed.
        std::vector<TSavedPiece> pieces{{3, 1, {1, 1, 1}}};
        std::string problem;
        EXPECT_FALSE(ReadCountState(c.Text, Request, Squares, Accepts, pieces, problem)) << c.Name;
        EXPECT_EQ(problem, c.Problem) << c.Name;
        EXPECT_EQ(pieces.size(), 1U) << c.Name << ": what was read before stays";
    }
}

// Where the first of several states one after another ends.
TEST(CountCheckpoint, FindsWhereAStateEnds)
{
    const std::string one = CountStateText(Request, Saved());
    const std::string two = CountStateText(Request, {});
    // The end is the offset just past the state's last newline, which is where the next state
    // begins. Without that newline the state counts as unfinished and npos is returned.
    EXPECT_EQ(CountStateEnd(one + two), one.size());
    EXPECT_EQ(CountStateEnd(two), two.size());
    EXPECT_EQ(CountStateEnd(one.substr(0, one.size() - 1)), std::string::npos);
    EXPECT_EQ(CountStateEnd(""), std::string::npos);
    std::string_view requestLine;
    std::string problem;
    // Checks a state without being told which count to expect and hands back its request line, so
    // a caller can learn whose state it is.
    ASSERT_TRUE(CheckCountState(one, requestLine, problem)) << problem;
    EXPECT_EQ(requestLine, Request);
}

// These are the published 64-bit FNV-1a values; for empty input the hash is its starting value.
// Changing the function would make states saved earlier fail their checksum.
TEST(CountCheckpoint, ChecksumIsFnv1a)
{
    EXPECT_EQ(StateChecksum(""), "cbf29ce484222325");
    EXPECT_EQ(StateChecksum("a"), "af63dc4c8601ec8c");
}

}  // namespace
