// The batch tool's counts: shares and their merge, checkpoints, the lines that
// go out as they are counted, and the requests it refuses.
#include "batch_run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class CountFiles : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        Folder = fs::temp_directory_path() / (std::string("quorvane-count-") + info->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    std::string File(const std::string& AName) const { return (Folder / AName).string(); }
    static std::string Read(const std::string& AFile)
    {
        std::ifstream in(AFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& AFile, const std::string& AText)
    {
        std::ofstream(AFile, std::ios::binary) << AText;
    }

    fs::path Folder;
};

std::vector<std::string> With(std::vector<std::string> AArgs, const std::vector<std::string>& AMore)
{
    AArgs.insert(AArgs.end(), AMore.begin(), AMore.end());
    return AArgs;
}

// Standard output that sets the stop request once it has taken ALines lines, as
// an interrupt would in the middle of a count.
class TStoppingBuffer : public std::streambuf {
public:
    TStoppingBuffer(std::atomic<bool>& AStop, int ALines) : Stop(AStop), Lines(ALines) {}
    const std::string& str() const { return Text; }

protected:
    int_type overflow(int_type ACharacter) override
    {
        if (traits_type::eq_int_type(ACharacter, traits_type::eof()))
            return traits_type::not_eof(ACharacter);
        Text += traits_type::to_char_type(ACharacter);
        if (ACharacter == '\n' && --Lines == 0)
            Stop = true;
        return ACharacter;
    }

private:
    std::atomic<bool>& Stop;
    int Lines;
    std::string Text;
};

TRun RunStoppedAfter(const std::vector<std::string>& AArgs, int ALines)
{
    std::atomic<bool> stop{ALines == 0};
    TStoppingBuffer buffer(stop, ALines);
    std::ostream out(&buffer);
    std::ostringstream err;
    TBatchEnvironment environment;
    environment.Stop = &stop;
    const int status = RunBatchTool(AArgs, out, err, environment);
    return {status, buffer.str(), err.str()};
}

// Every share of a count, N = 1, 3 and 7, merged: the very output of the whole
// count, in each format.
TEST_F(CountFiles, MergedSharesAreTheWholeCount)
{
    for (const std::vector<std::string>& count : {std::vector<std::string>{"--size", "5", "--count"},
                                                 std::vector<std::string>{"--size", "6", "--count", "A1"},
                                                 std::vector<std::string>{"--size", "6", "--count", "A1", "B3"}}) {
        const TRun whole = RunTool(count);
        ASSERT_EQ(whole.Status, 0) << whole.Err;
        for (const int shares : {1, 3, 7}) {
            std::vector<std::string> files;
            long long partTotal = 0;
            for (int k = 1; k <= shares; ++k) {
                const std::string share = std::to_string(k) + "/" + std::to_string(shares);
                const TRun run = RunTool(With(count, {"--share", share, "--format", "csv"}));
                ASSERT_EQ(run.Status, 0) << run.Err;
                EXPECT_TRUE(run.Out.starts_with("# quorvane-batch --size")) << run.Out;
                files.push_back(File("share-" + std::to_string(k) + ".csv"));
                Write(files.back(), run.Out);
                const TRun text = RunTool(With(count, {"--share", share}));
                const std::string last = text.Out.substr(text.Out.rfind("Total: "));
                EXPECT_NE(last.find("in share " + std::to_string(k) + " of " + std::to_string(shares)),
                          std::string::npos)
                    << last;
                partTotal += std::stoll(last.substr(7));
            }
            EXPECT_EQ("Total: " + std::to_string(partTotal) + " tours\n", whole.Out.substr(whole.Out.rfind("Total: ")));
            // The files in any order.
            std::reverse(files.begin(), files.end());
            for (const char* format : {"text", "csv", "json"}) {
                const TRun merged = RunTool(With(With({"--merge"}, files), {"--format", format}));
                EXPECT_EQ(merged.Status, 0) << merged.Err;
                EXPECT_EQ(merged.Out, RunTool(With(count, {"--format", format})).Out)
                    << count.back() << ", " << shares << " shares, " << format;
            }
        }
    }
}

TEST_F(CountFiles, MergeRefusesSharesThatDoNotMakeTheWhole)
{
    const std::vector<std::string> count{"--size", "5", "--count", "A1"};
    std::vector<std::string> share(4);
    for (int k = 1; k <= 3; ++k) {
        share[k] = File("s" + std::to_string(k) + ".csv");
        Write(share[k], RunTool(With(count, {"--share", std::to_string(k) + "/3", "--format", "csv"})).Out);
    }
    const std::string other = File("other.csv");
    Write(other, RunTool({"--size", "5", "--count", "C3", "--share", "2/3", "--format", "csv"}).Out);
    const std::string ofFour = File("four.csv");
    Write(ofFour, RunTool(With(count, {"--share", "2/4", "--format", "csv"})).Out);
    const std::string plain = File("plain.csv");
    Write(plain, RunTool(With(count, {"--format", "csv"})).Out);
    const std::string text = Read(share[2]);
    const std::string cut = File("cut.csv");
    Write(cut, text.substr(0, text.rfind('\n', text.size() - 2) + 1));
    const std::string damaged = File("damaged.csv");
    std::string edited = text;
    edited.replace(edited.rfind(',') + 1, 1, "x");
    Write(damaged, edited);

    struct TCase {
        const char* What;
        std::vector<std::string> Files;
        std::string Message;
    };
    const TCase cases[] = {
        {"a share missing", {share[1], share[3]}, "share 2 of 3 is missing"},
        {"two missing", {share[2]}, "shares 1, 3 of 3 are missing"},
        {"a share twice", {share[1], share[2], share[3], share[2]}, "share 2/3 is given twice"},
        {"another count", {share[1], other, share[3]}, "is a share of another count"},
        {"another number of shares", {share[1], ofFour, share[3]}, "is a share of another count"},
        {"no share", {share[1], plain, share[3]}, "is not the CSV of a share"},
        {"cut off", {share[1], cut, share[3]}, "is incomplete: it has 11 of the 12 pairs"},
        {"a damaged line", {share[1], damaged, share[3]}, "is damaged: line 14"},
        {"no such file", {share[1], File("none.csv"), share[3]}, "No such file or directory"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunTool(With({"--merge"}, c.Files));
        EXPECT_EQ(run.Status, 2) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
        EXPECT_TRUE(run.Err.starts_with("quorvane-batch: ")) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
    }
}

// Each line goes out when it and every line before it are counted: an interrupt
// leaves the lines finished, whole and right, and no total; the checkpoint then
// lets the same command finish with what a count never stopped writes.
TEST_F(CountFiles, InterruptedCountResumesFromItsCheckpoint)
{
    for (const std::vector<std::string>& count : {std::vector<std::string>{"--size", "6", "--count", "--jobs", "1"},
                                                 std::vector<std::string>{"--size", "6", "--count", "--jobs", "4"}}) {
        const TRun whole = RunTool(count);
        ASSERT_EQ(whole.Status, 0);
        const std::string checkpoint = File("count.state");
        fs::remove(checkpoint);
        const auto args = With(count, {"--checkpoint", checkpoint});
        const TRun cut = RunStoppedAfter(args, 3);
        EXPECT_EQ(cut.Status, 130) << cut.Err;
        EXPECT_NE(cut.Err.find("stopped"), std::string::npos) << cut.Err;
        EXPECT_GE(std::count(cut.Out.begin(), cut.Out.end(), '\n'), 3);
        EXPECT_TRUE(whole.Out.starts_with(cut.Out)) << cut.Out;
        EXPECT_EQ(cut.Out.find("Total"), std::string::npos);
        ASSERT_TRUE(fs::exists(checkpoint));
        EXPECT_FALSE(fs::exists(checkpoint + ".part"));

        // Stopped again at once: what was saved stays.
        const std::string saved = Read(checkpoint);
        EXPECT_EQ(RunStoppedAfter(args, 0).Status, 130);
        EXPECT_EQ(Read(checkpoint), saved);

        const TRun resumed = RunTool(args);
        EXPECT_EQ(resumed.Status, 0) << resumed.Err;
        EXPECT_EQ(resumed.Out, whole.Out);
        // Done: the same command again only writes the result.
        EXPECT_EQ(RunStoppedAfter(args, 1000000).Out, whole.Out);
    }
}

TEST_F(CountFiles, RefusesACheckpointItCannotTrust)
{
    const std::string checkpoint = File("count.state");
    RunStoppedAfter({"--size", "5", "--count", "A1", "--checkpoint", checkpoint}, 2);
    const std::string saved = Read(checkpoint);
    ASSERT_TRUE(saved.starts_with("quorvane count state 1\n")) << saved;
    std::string flipped = saved;
    flipped[flipped.size() / 2] ^= 1;

    struct TCase {
        const char* What;
        std::string Text;
        std::vector<std::string> Count;
        std::string Message;
    };
    const std::vector<std::string> same{"--size", "5", "--count", "A1"};
    const TCase cases[] = {
        {"another program's", "P6\n3 2\n255\n", same, "it is not a saved count"},
        {"empty", "", same, "it is not a saved count"},
        {"damaged", flipped, same, "it is damaged"},
        {"cut off", saved.substr(0, saved.size() - 3), same, "it is damaged"},
        {"another count", saved, {"--size", "5", "--count", "C3"}, "it belongs to another count"},
        {"another share", saved, {"--size", "5", "--count", "A1", "--share", "1/2"}, "it belongs to another count"},
    };
    for (const TCase& c : cases) {
        Write(checkpoint, c.Text);
        const TRun run = RunTool(With(c.Count, {"--checkpoint", checkpoint}));
        EXPECT_EQ(run.Status, 2) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
        EXPECT_TRUE(run.Err.starts_with("quorvane-batch: cannot resume from the checkpoint ")) << run.Err;
        EXPECT_NE(run.Err.find(": " + c.Message), std::string::npos) << c.What << ": " << run.Err;
        EXPECT_EQ(Read(checkpoint), c.Text) << c.What << ": left as it was";
    }
    // A folder is no checkpoint; one that cannot be saved ends the count.
    const TRun folder = RunTool({"--size", "5", "--count", "--checkpoint", Folder.string()});
    EXPECT_EQ(folder.Status, 2) << folder.Err;
    EXPECT_NE(folder.Err.find("cannot read the checkpoint"), std::string::npos) << folder.Err;
    const TRun unsaved = RunTool({"--size", "5", "--count", "--checkpoint", File("none/count.state")});
    EXPECT_EQ(unsaved.Status, 3);
    EXPECT_NE(unsaved.Err.find("cannot save the checkpoint"), std::string::npos) << unsaved.Err;
}

// A count cut off writes no total; JSON still closes so that what was written parses.
TEST(CountCommand, StoppedCountHasNoTotal)
{
    const TRun text = RunStoppedAfter({"--size", "7", "--count", "A1"}, 0);
    EXPECT_EQ(text.Status, 130);
    EXPECT_EQ(text.Out, "");
    EXPECT_EQ(text.Err, "quorvane-batch: stopped\n");
    const TRun json = RunStoppedAfter({"--size", "6", "--count", "--format", "json", "--jobs", "2"}, 0);
    EXPECT_EQ(json.Status, 130);
    const nlohmann::json doc = nlohmann::json::parse(json.Out);
    EXPECT_FALSE(doc.contains("total"));
    EXPECT_TRUE(doc.at("pairs").empty());
}

struct TNoTourCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Err;
    friend void PrintTo(const TNoTourCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class CountNoTourTest : public testing::TestWithParam<TNoTourCase> {};

// A count that the colour rule leaves without a tour says why, as --pair does.
TEST_P(CountNoTourTest, SaysWhyAndExitsOne)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "quorvane-batch: " + GetParam().Err + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    CountCommand, CountNoTourTest,
    testing::Values(
        TNoTourCase{"SquareTwice", {"--count", "A1", "A1", "--size", "6"},
                    "No tour from A1 to A1: an open tour needs two different squares"},
        TNoTourCase{"SameColour", {"--count", "a1", "C3", "--size", "6"},
                    "No tour from A1 to C3: both squares are of the same colour, and an open tour needs squares of "
                    "opposite colours"},
        TNoTourCase{"SquareTwiceOnAnOddBoard", {"--count", "C3", "C3", "--size", "5"},
                    "No tour from C3 to C3: an open tour needs two different squares"},
        TNoTourCase{"EndOffTheCornersColour", {"--count", "A1", "B1", "--size", "7"},
                    "No tour from A1 to B1: on a board of odd size an open tour starts and ends on squares of the "
                    "corners' colour"},
        TNoTourCase{"StartOffTheCornersColour", {"--count", "B1", "--size", "5"},
                    "No tour from B1: on a board of odd size an open tour starts and ends on squares of the corners' "
                    "colour"}),
    [](const testing::TestParamInfo<TNoTourCase>& info) { return info.param.Name; });

struct TBadCountCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Message;
    friend void PrintTo(const TBadCountCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadCountArgsTest : public testing::TestWithParam<TBadCountCase> {};

TEST_P(BadCountArgsTest, ExitsTwoNamingTheProblem)
{
    const TRun run = RunTool(GetParam().Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("quorvane-batch: ")) << run.Err;
    EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    CountCommand, BadCountArgsTest,
    testing::Values(
        TBadCountCase{"ShareZero", {"--size", "5", "--count", "--share", "0/3"}, "invalid share '0/3'"},
        TBadCountCase{"SharePastTheLast", {"--size", "5", "--count", "--share", "4/3"}, "invalid share '4/3'"},
        TBadCountCase{"ShareWithoutSlash", {"--size", "5", "--count", "--share", "3"}, "invalid share '3'"},
        TBadCountCase{"NoShares", {"--size", "5", "--count", "--share", "1/0"}, "invalid share '1/0'"},
        TBadCountCase{"TooManyShares", {"--size", "5", "--count", "--share", "1/10001"}, "invalid share"},
        TBadCountCase{"ShareWithoutValue", {"--size", "5", "--count", "--share"}, "--share needs a value"},
        TBadCountCase{"ShareTwice", {"--size", "5", "--count", "--share", "1/2", "--share", "2/2"},
                      "--share is given twice"},
        TBadCountCase{"ShareWithoutCount", {"--share", "1/2"}, "--share goes with --count"},
        TBadCountCase{"CheckpointWithoutCount", {"--all", "--checkpoint", "c"}, "--checkpoint goes with --count"},
        TBadCountCase{"CheckpointWithoutValue", {"--size", "5", "--count", "--checkpoint"},
                      "--checkpoint needs a value"},
        TBadCountCase{"MergeWithoutFiles", {"--merge"}, "--merge needs the files of the shares"},
        TBadCountCase{"MergeWithCount", {"--count", "--merge", "a.csv"}, "--count goes with"},
        TBadCountCase{"MergeWithSize", {"--merge", "a.csv", "--size", "6"}, "--merge goes with --format only"},
        TBadCountCase{"EightByEight", {"--count", "--size", "8"}, "counts boards up to 7 x 7"}),
    [](const testing::TestParamInfo<TBadCountCase>& info) { return info.param.Name; });

}  // namespace
