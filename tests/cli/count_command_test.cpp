// The batch tool's counts: shares and their merge, checkpoints, the lines that
// go out as they are counted, and the requests it refuses.
#include "batch_run.h"
#include "count_checkpoint.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test and each process, removed afterwards, so
// that two runs of the tests at once keep apart.
class CountFiles : public testing::Test {
protected:
    // The process id and the test's name make the folder's name. A folder left by an earlier
    // process with the same id is cleared first, since a checkpoint found in it would be taken up
    // again.
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        Folder = fs::temp_directory_path()
                 / ("quorvane-count-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }

    std::string File(const std::string& AName) const { return (Folder / AName).string(); }
    // Reads the bytes as they are, without line-end conversion, because checkpoints are compared
    // byte for byte. A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string& AFile)
    {
        std::ifstream in(AFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces what the file held. The stream is a temporary that ends with the statement, so the
    // text is flushed and the file closed before the next line runs.
    static void Write(const std::string& AFile, const std::string& AText)
    {
        std::ofstream(AFile, std::ios::binary) << AText;
    }

    fs::path Folder;
};

// Takes the base list by value and returns the longer copy, so one count can be extended many
// times. Calls nest where the order matters, as in --merge, then the files, then --format.
std::vector<std::string> With(std::vector<std::string> AArgs, const std::vector<std::string>& AMore)
{
    AArgs.insert(AArgs.end(), AMore.begin(), AMore.end());
    return AArgs;
}

// Standard output that sets the stop request once it has taken ALines lines, as
// an interrupt would in the middle of a count.
class TStoppingBuffer : public std::streambuf {
public:
    // No put area is set, so the base class hands characters to overflow one by one, and the stop
    // is raised on the very newline that completes the count. The flag is held by reference and
    // must outlive the buffer.
    TStoppingBuffer(std::atomic<bool>& AStop, int ALines) : Stop(AStop), Lines(ALines) {}
    const std::string& str() const { return Text; }

protected:
    // Takes one character. An end-of-file argument carries none, and is answered with a value that
    // does not signal failure.
    int_type overflow(int_type ACharacter) override
    {
        if (traits_type::eq_int_type(ACharacter, traits_type::eof()))
            return traits_type::not_eof(ACharacter);
        Text += traits_type::to_char_type(ACharacter);
        // The count goes down on newlines only. From 3 it reads 2, 1, 0 and the stop is set at the
        // third line; later lines take it below zero and change nothing. From 0 it would go to -1
        // and never match, which is why RunStoppedAfter handles that case itself.
        if (ACharacter == '\n' && --Lines == 0)
            Stop = true;
        return ACharacter;
    }

private:
    std::atomic<bool>& Stop;
    int Lines;
    std::string Text;
};

// Runs the tool in this process with a stop flag tied to its output. ALines of 0 means stopped
// before the start, and a number beyond the output's lines means not stopped at all, as with the
// 1000000 used below.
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

// Every share of a count, N = 1, 3 and 7, merged from the checkpoints the
// shares' counts kept: the very output of the whole count, in each format. Each
// share's CSV is the plain table of its figures, which add up to its total.
TEST_F(CountFiles, MergedSharesAreTheWholeCount)
{
    for (const std::vector<std::string>& count : {std::vector<std::string>{"--size", "5", "--count"},
                                                 std::vector<std::string>{"--size", "6", "--count", "A1"},
                                                 std::vector<std::string>{"--size", "6", "--count", "A1", "B3"}}) {
        const TRun whole = RunTool(count);
        ASSERT_EQ(whole.Status, 0) << whole.Err;
        const std::string wholeCsv = RunTool(With(count, {"--format", "csv"})).Out;
        for (const int shares : {1, 3, 7}) {
            std::vector<std::string> files;
            std::string states;
            long long partTotal = 0;
            for (int k = 1; k <= shares; ++k) {
                const std::string share = std::to_string(k) + "/" + std::to_string(shares);
                files.push_back(File("state-" + std::to_string(k)));
                // The names repeat from one round to the next. A state left by the round before
                // belongs to another count or share and would be refused on resuming.
                fs::remove(files.back());
                const TRun run = RunTool(With(count, {"--share", share, "--format", "csv", "--checkpoint", files.back()}));
                ASSERT_EQ(run.Status, 0) << run.Err;
                states += Read(files.back());
                // The table a CSV reader takes: the header, then start,end,tours
                // for the pairs of the whole count, in its order.
                std::istringstream table(run.Out), wholeTable(wholeCsv);
                std::string row, wholeRow;
                long long csvTotal = 0;
                // When the share's table ends, && leaves the whole table unread, so a row still
                // waiting there fails the check after the loop.
                while (std::getline(table, row) && std::getline(wholeTable, wholeRow)) {
                    const std::size_t comma = row.rfind(',');
                    // Cuts both rows at their last comma and compares start and end; the figures
                    // may differ, as a share holds a part of the tours. The header passes the same
                    // way.
                    ASSERT_EQ(row.substr(0, comma), wholeRow.substr(0, wholeRow.rfind(','))) << row;
                    if (row != "start,end,tours")
                        csvTotal += std::stoll(row.substr(comma + 1));
                }
                EXPECT_FALSE(std::getline(wholeTable, wholeRow)) << "a row for every pair";
                const TRun text = RunTool(With(count, {"--share", share}));
                const std::string last = text.Out.substr(text.Out.rfind("Total: "));
                EXPECT_NE(last.find("in share " + std::to_string(k) + " of " + std::to_string(shares)),
                          std::string::npos)
                    << last;
                // Seven characters is the length of "Total: "; stoll then reads the number and
                // stops at the space after it.
                EXPECT_EQ(std::stoll(last.substr(7)), csvTotal) << share;
                partTotal += csvTotal;
            }
            // A tour must fall into exactly one share: one lost or counted twice shows here as a
            // different sum.
            EXPECT_EQ("Total: " + std::to_string(partTotal) + " tours\n", whole.Out.substr(whole.Out.rfind("Total: ")));
            // The files in any order, or all of them on standard input.
            std::reverse(files.begin(), files.end());
            for (const char* format : {"text", "csv", "json"}) {
                const std::string expected = RunTool(With(count, {"--format", format})).Out;
                const TRun merged = RunTool(With(With({"--merge"}, files), {"--format", format}));
                EXPECT_EQ(merged.Status, 0) << merged.Err;
                EXPECT_EQ(merged.Out, expected) << count.back() << ", " << shares << " shares, " << format;
                // A single - stands for all the states: standard input carries them back to back,
                // and the tool must find where one ends and the next begins.
                const TRun piped = RunToolWithInput({"--merge", "-", "--format", format}, states);
                EXPECT_EQ(piped.Status, 0) << piped.Err;
                EXPECT_EQ(piped.Out, expected) << "from standard input, " << shares << " shares, " << format;
            }
        }
    }
}

// A state whose body is changed and whose checksum is made to match again.
std::string Resealed(std::string AText, const std::string& AFrom, const std::string& ATo)
{
    std::string body = AText.substr(0, AText.rfind("check "));
    // AFrom must occur in the body: find would otherwise give npos and replace would throw. The
    // first occurrence is the one changed.
    body.replace(body.find(AFrom), AFrom.size(), ATo);
    // The sum covers the body with its last newline and comes from the same StateChecksum the
    // tool's states use, so the damage check passes and the figures themselves are judged.
    return body + "check " + StateChecksum(body) + "\n";
}

// Every way a share can fail to be one of the whole: each refused with exit 2,
// nothing written, and its own reason.
TEST_F(CountFiles, MergeRefusesSharesThatDoNotMakeTheWhole)
{
    const std::vector<std::string> count{"--size", "5", "--count", "A1"};
    // Index 0 stays unused so that share[k] is the file of share k.
    std::vector<std::string> share(4);
    for (int k = 1; k <= 3; ++k) {
        share[k] = File("s" + std::to_string(k));
        RunTool(With(count, {"--share", std::to_string(k) + "/3", "--checkpoint", share[k]}));
    }
    const auto stateOf = [&](const std::string& AName, const std::vector<std::string>& ACount) {
        RunTool(With(ACount, {"--checkpoint", File(AName)}));
        return File(AName);
    };
    const std::string other = stateOf("other", {"--size", "5", "--count", "C3", "--share", "2/3"});
    const std::string ofFour = stateOf("four", With(count, {"--share", "2/4"}));
    const std::string csv = File("share.csv");
    Write(csv, RunTool(With(count, {"--share", "2/3", "--format", "csv"})).Out);
    const std::string text = Read(share[2]);
    const std::string edited = File("edited");
    std::string changed = text;
    // The newline and "piece " are 7 characters; the search starts 2 further on and takes the
    // first non-zero digit from there. Swapping it for another digit, such as 4 for 9, keeps the
    // line well formed and leaves the checksum to notice the change.
    const std::size_t figure = changed.find_first_of("123456789", changed.find("\npiece ") + 9);
    changed[figure] = changed[figure] == '9' ? '8' : '9';
    Write(edited, changed);
    const std::string junk = File("junk");
    // The added row is 8 characters and a newline, the 9 bytes of the expected message. The state
    // before them is whole.
    Write(junk, text + "A1,C1,14\n");
    const std::string unfinished = File("unfinished");
    // The stop is set before the run begins, so the saved state has no piece finished, hence "0 of
    // its " below.
    RunStoppedAfter(With(count, {"--share", "2/3", "--checkpoint", unfinished}), 0);
    // Figures made huge, the checksum made right again: a share whose own sums
    // pass 64 bits, and two whose sum does.
    const std::size_t line = text.find("\npiece ") + 1;
    const std::string pieceLine = text.substr(line, text.find('\n', line) - line);
    const std::string overflowing = File("overflowing");
    // Everything up to the line's last space is kept, and the final figure becomes 2 to the 63rd
    // minus 1, the most a signed 64-bit number holds.
    Write(overflowing, Resealed(text, pieceLine, pieceLine.substr(0, pieceLine.rfind(' ')) + " 9223372036854775807"));
    // A figure of 3000000000000000000 counts for a class of two first moves, so it stands for
    // 6000000000000000000 tours. That is under the signed 64-bit limit of about 9.22e18, so one
    // such share can still be merged, while two make 12000000000000000000 and cannot.
    std::vector<std::string> huge(4);
    for (int k = 1; k <= 3; ++k) {
        const std::string state = Read(share[k]);
        const std::size_t at = state.find("\npiece ") + 1;
        const std::string piece = state.substr(at, state.find('\n', at) - at);
        huge[k] = File("huge" + std::to_string(k));
        // A1 stands for itself only, and its first moves are one class of two.
        Write(huge[k], Resealed(state, piece, piece.substr(0, piece.rfind(' ')) + " 3000000000000000000"));
    }
    const std::string running = File("running");
    fs::copy_file(share[2], running);
    // The lock file is the checkpoint's name between a dot and .lock, in the same folder. A flock
    // belongs to the open file description, so the lock taken here also holds against a second
    // open by the tool in the same process.
    const int lock = open(File(".running.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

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
        {"a share's CSV", {share[1], csv, share[3]}, "it is not a saved count"},
        {"an edited number", {share[1], edited, share[3]}, "it is damaged (its checksum does not match)"},
        {"more after its end", {share[1], junk, share[3]}, "it is damaged (9 bytes follow its end)"},
        {"still running", {share[1], running, share[3]}, "it is still being counted"},
        {"not finished", {share[1], unfinished, share[3]}, "it is not finished: 0 of its "},
        {"sums past 64 bits", {share[1], overflowing, share[3]}, "its figures add up to more than 64 bits hold"},
        {"two sums past 64 bits", {huge[1], huge[2], huge[3]}, "add up to more tours than 64 bits hold"},
        {"no such file", {share[1], File("none"), share[3]}, "No such file or directory"},
        {"a folder", {share[1], Folder.string(), share[3]}, "it is a folder, not a regular file"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunTool(With({"--merge"}, c.Files));
        EXPECT_EQ(run.Status, 2) << c.What;
        EXPECT_EQ(run.Out, "") << c.What;
        EXPECT_TRUE(run.Err.starts_with("quorvane-batch: ")) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
    }
    // Closing the descriptor drops the lock; the same three files then merge, so the lock was the
    // one reason for the refusal.
    close(lock);
    EXPECT_EQ(RunTool({"--merge", share[1], running, share[3]}).Status, 0) << "merged once its count is gone";
    EXPECT_EQ(RunTool({"--merge", share[1], huge[2], share[3]}).Status, 0) << "one huge share still fits";

    // Cut anywhere, inside its last number included: never merged. Every byte
    // of the first two and the last two lines, every 61st in between.
    const std::size_t head = text.find('\n', text.find('\n') + 1);
    // size() - 2 steps over the final newline; the two searches back give the newline before the
    // last line and then the one before the line above it.
    const std::size_t tail = text.rfind('\n', text.rfind('\n', text.size() - 2) - 1);
    // The step is chosen by the whole condition: 1 byte up to the end of the second line and from
    // tail on, 61 in between. The loop's bound leaves out the full length, as that file is good.
    for (std::size_t size = 0; size < text.size(); size += size < head || size >= tail ? 1 : 61) {
        // This overwrites share 2's real file, so checks that need it whole come before this loop;
        // text still holds the good state.
        Write(share[2], text.substr(0, size));
        const TRun run = RunTool({"--merge", share[1], share[2], share[3]});
        ASSERT_EQ(run.Status, 2) << "cut to " << size << " bytes";
        EXPECT_EQ(run.Out, "");
        // An empty file has no first line to know it by, so for size 0 either refusal will do;
        // from one byte on it must be recognised as a state cut off.
        const bool reason = run.Err.find("it is damaged (cut off)") != std::string::npos
                            || (size == 0 && run.Err.find("it is not a saved count") != std::string::npos);
        EXPECT_TRUE(reason) << size << ": " << run.Err;
    }
    // Standard input: a stream cut short, and nothing at all.
    EXPECT_NE(RunToolWithInput({"--merge", share[1], "-", share[3]}, text.substr(0, text.size() - 2))
                  .Err.find("standard input: it is damaged (cut off)"),
              std::string::npos);
    EXPECT_EQ(RunToolWithInput({"--merge", "-"}, "").Status, 2);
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
        // The first round leaves a finished state under this name; the second must start counting
        // from nothing for the stop to interrupt it.
        fs::remove(checkpoint);
        const auto args = With(count, {"--checkpoint", checkpoint});
        const TRun cut = RunStoppedAfter(args, 3);
        // 130 is 128 plus 2, the number of SIGINT: the status shells report for an interrupted
        // command.
        EXPECT_EQ(cut.Status, 130) << cut.Err;
        EXPECT_NE(cut.Err.find("stopped"), std::string::npos) << cut.Err;
        // At least 3, not exactly 3: lines already counted may still go out between the stop being
        // set and the tool noticing it.
        EXPECT_GE(std::count(cut.Out.begin(), cut.Out.end(), '\n'), 3);
        EXPECT_TRUE(whole.Out.starts_with(cut.Out)) << cut.Out;
        EXPECT_EQ(cut.Out.find("Total"), std::string::npos);
        ASSERT_TRUE(fs::exists(checkpoint));
        EXPECT_FALSE(fs::exists(checkpoint + ".part"));

        // Stopped again at once: what was saved stays.
        const std::string saved = Read(checkpoint);
        // Run with the stop already set, so no work is added. The same bytes as before show that
        // taking up a state and stopping loses nothing.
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
    // The last two rows use the undamaged state: the file is good, but the command asks for
    // something else. The same start with a share is another count too.
    const TCase cases[] = {
        {"another program's", "P6\n3 2\n255\n", same, "it is not a saved count"},
        {"empty", "", same, "it is not a saved count"},
        {"damaged", flipped, same, "it is damaged"},
        {"cut off", saved.substr(0, saved.size() - 3), same, "it is damaged (cut off)"},
        {"more after its end", saved + "x", same, "it is damaged (1 byte follows its end)"},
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
        // A refused file may be something else the user named by mistake, so not one byte of it
        // may change.
        EXPECT_EQ(Read(checkpoint), c.Text) << c.What << ": left as it was";
    }
}

// Names that cannot hold a count's state are refused before the count begins,
// with nothing written and the name left as it was.
TEST_F(CountFiles, RefusesACheckpointThatIsNoFile)
{
    const std::string fifo = File("fifo");
    // Opening a FIFO to read waits for a writer, so the tool has to look at the kind of file
    // first; otherwise this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string saved = File("saved");
    // A real state of the very count requested below, so that the link to it is refused for being
    // a link and not for what it holds.
    RunTool({"--size", "5", "--count", "--checkpoint", saved});
    const std::string link = File("link");
    fs::create_symlink(saved, link);
    const std::string large = File("large");
    // 4 << 20 is 4194304 bytes, more than the limit for this count.
    Write(large, std::string(4 << 20, 'x'));
    // The test creates the lock file alone: held itself does not exist, so the refusal rests on
    // the lock.
    const std::string held = File("held");
    const int lock = open(File(".held.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    struct TCase {
        const char* What;
        std::string Name;
        int Status;
        std::string Message;
    };
    // A name that cannot serve is refused with 2, like a wrong option; a folder that is not there
    // is a failure of the file system and gives 3.
    const TCase cases[] = {
        {"a folder", Folder.string(), 2, ": it is a folder, not a regular file"},
        {"a device", "/dev/zero", 2, "cannot use the checkpoint /dev/zero: it is a device, not a regular file"},
        {"a FIFO", fifo, 2, ": it is a FIFO, not a regular file"},
        {"a symbolic link", link, 2, ": it is a symbolic link, not a regular file (a save writes a new file"},
        {"larger than any state", large, 2, ": it is larger than any state of this count (at most "},
        {"in use", held, 2, ": another count is using it (it holds "},
        {"in a folder that is not there", File("none/count.state"), 3,
         ": No such file or directory"},
        {"an empty name", "", 2, "option --checkpoint needs the name of a file, not an empty one"},
    };
    for (const TCase& c : cases) {
        // Only regular files are read back: a FIFO would block and /dev/zero has no end.
        // is_regular_file follows links, so for the link it is the target's content that must stay
        // unchanged.
        const bool file = !c.Name.empty() && fs::is_regular_file(c.Name);
        const std::string before = file ? Read(c.Name) : "";
        const TRun run = RunTool({"--size", "5", "--count", "--checkpoint", c.Name});
        EXPECT_EQ(run.Status, c.Status) << c.What;
        EXPECT_EQ(run.Out, "") << c.What << ": refused before the count";
        EXPECT_TRUE(run.Err.starts_with("quorvane-batch: ")) << run.Err;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
        // A refusal is one line. The empty name is a wrong option, and those are followed by the
        // line that points to --help, which makes two.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), c.Name.empty() ? 2 : 1) << run.Err;
        if (file) {
            EXPECT_EQ(Read(c.Name), before) << c.What;
        }
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(File("none")));
    close(lock);
    EXPECT_EQ(RunTool({"--size", "5", "--count", "A1", "--checkpoint", held}).Status, 0) << "free once let go";
    // The test itself created this lock file, and it is still removed by the count that took the
    // lock.
    EXPECT_FALSE(fs::exists(File(".held.lock"))) << "a count removes its lock file";
}

// A save keeps the mode the user gave the file.
TEST_F(CountFiles, SaveKeepsTheCheckpointsMode)
{
    const std::string checkpoint = File("count.state");
    RunStoppedAfter({"--size", "6", "--count", "--checkpoint", checkpoint, "--jobs", "2"}, 2);
    ASSERT_TRUE(fs::exists(checkpoint));
    // Modes 0600 and 0646. With the common umask of 022 a new file gets 0644, which differs from
    // both, so a save that left the mode to the system would show.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                     | fs::perms::others_read | fs::perms::others_write}) {
        // Set after the first save, because the next save writes a new file and has to carry the
        // mode over to it.
        fs::permissions(checkpoint, mode);
        EXPECT_EQ(RunStoppedAfter({"--size", "6", "--count", "--checkpoint", checkpoint, "--jobs", "2"}, 20).Status,
                  130);
        EXPECT_EQ(fs::status(checkpoint).permissions(), mode);
    }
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
    // parse throws on text that breaks off, which fails the test, so the document must have been
    // closed properly despite the stop.
    const nlohmann::json doc = nlohmann::json::parse(json.Out);
    EXPECT_FALSE(doc.contains("total"));
    EXPECT_TRUE(doc.at("pairs").empty());
}

struct TNoTourCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Err;
    // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its
    // raw bytes.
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

// On 5 x 5 the corners' colour has 13 squares and the other 12. A tour changes colour at every
// move, so it must start and end on the 13, and B1 is one of the 12. C3 twice has the right colour
// but is refused as one square. A1 and B1 differ in colour, which an even board asks for, and
// still fail on 7 x 7.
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

// A share K/N needs K from 1 to N: 0/3 and 4/3 lie just outside, and 1/0 leaves no K at all. The
// size limit here is the enumeration's and exits with 2; the frontier count refuses 8 x 8 with 3.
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

namespace {

// The frontier count writes what the enumeration writes, pair for pair, for a
// pair and for a start; a whole board's count is its total alone.
TEST(CountCounters, FrontierWritesTheEnumerationsFigures)
{
    const std::vector<std::vector<std::string>> requests{
        {"--size", "5", "--count", "A1"},          {"--size", "5", "--count", "C3", "--format", "csv"},
        {"--size", "6", "--count", "A1", "C2"},    {"--size", "5", "--count", "E3", "--format", "json"},
        {"--size", "5", "--count", "B2", "--format", "csv"},
    };
    for (const std::vector<std::string>& request : requests) {
        const TRun search = RunTool(With(request, {"--counter", "search"}));
        // The value is attached with = and capitalised, so this also checks that both spellings
        // are read.
        const TRun frontier = RunTool(With(request, {"--counter=Frontier", "--jobs", "2"}));
        ASSERT_EQ(search.Status, 0) << search.Err;
        EXPECT_EQ(frontier.Status, 0) << frontier.Err;
        EXPECT_EQ(frontier.Out, search.Out) << testing::PrintToString(request);
        EXPECT_EQ(RunTool(request).Out, search.Out) << "the enumeration is the default";
    }
    // 1728 sums the tours over every start square, so a tour and its reverse count as two. A1
    // alone has 304, and by symmetry the four corners have 1216 of them.
    const struct {
        const char* Format;
        const char* Out;
    } wholeBoard[] = {
        {"text", "Total: 1728 tours\n"},
        {"csv", "tours\n1728\n"},
        {"json", "{\"size\":5,\"total\":1728}\n"},
    };
    for (const auto& c : wholeBoard) {
        const TRun run = RunTool({"--size", "5", "--count", "--counter", "frontier", "--format", c.Format});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Format;
    }
}

TEST(CountCounters, RefusesWhatTheFrontierCountCannotHold)
{
    // Status 3 is for a well-formed request beyond the counter's reach or memory, 2 for a wrong
    // command line, which also gets the line on --help. 1M passes as an option and is then too
    // little for 6 x 6, while 512k is below the smallest size taken.
    const struct {
        std::vector<std::string> Args;
        int Status;
        const char* Err;
    } cases[] = {
        {{"--size", "8", "--count", "--counter", "frontier"},
         3,
         "quorvane-batch: the frontier count reaches boards up to 7 squares across: the states of 8 x 8 do not fit "
         "its keys\n"},
        {{"--size", "6", "--count", "--counter", "frontier", "--memory", "1M"},
         3,
         "quorvane-batch: the frontier count of 6 x 6 needs about 817 MB for its states (9282800 at once), more than "
         "the 1 MB it may hold (--memory)\n"},
        {{"--size", "6", "--count", "--memory", "8G"},
         2,
         "quorvane-batch: option --memory goes with the frontier count (--counter frontier)\n"
         "Try 'quorvane-batch --help'.\n"},
        {{"--size", "6", "--count", "--counter", "frontier", "--share", "1/2"},
         2,
         "quorvane-batch: option --share goes with the enumeration (--counter search): the frontier count keeps no "
         "state between its steps that a file could hold, nor splits into shares\nTry 'quorvane-batch --help'.\n"},
        {{"--counter", "frontier"}, 2, "quorvane-batch: option --counter goes with --count\nTry 'quorvane-batch --help'.\n"},
        {{"--size", "6", "--count", "--counter", "guess"},
         2,
         "quorvane-batch: invalid counter 'guess': must be search or frontier\nTry 'quorvane-batch --help'.\n"},
        {{"--size", "6", "--count", "--counter", "frontier", "--memory", "512k"},
         2,
         "quorvane-batch: invalid memory size '512k': must be a whole number of bytes, or of K, M, G or T (1024 "
         "each), at least 1M\nTry 'quorvane-batch --help'.\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, c.Status) << testing::PrintToString(c.Args);
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_EQ(run.Out, "");
    }
    // Sizes in bytes and in each unit are taken.
    for (const char* size : {"67108864", "65536K", "64m", "2G", "1T"})
        EXPECT_EQ(RunTool({"--size", "5", "--count", "A1", "E5", "--counter", "frontier", "--memory", size}).Status, 0)
            << size;
}

}  // namespace

namespace {

// The closed tours of a board, each once: by the enumeration of the open tours
// from A1 to its neighbours, and by the frontier count of cycles.
TEST(CountClosed, BothCountersGiveThePublishedFigures)
{
    // A closed tour passes the corner A1 by both its neighbours, so cutting it there gives one
    // open tour to B3 and one to C2. The open tours from A1 to the two together are therefore
    // twice the closed ones: on 6 x 6 they are 19724, and the figure to write is 9862.
    const struct {
        const char* Size;
        const char* Format;
        const char* Out;
    } cases[] = {
        {"6", "text", "Total: 9862 closed tours\n"},
        {"6", "csv", "closed_tours\n9862\n"},
        {"6", "json", "{\"size\":6,\"closed_tours\":9862}\n"},
        {"5", "text", "Total: 0 closed tours\n"},
        {"7", "json", "{\"size\":7,\"closed_tours\":0}\n"},
    };
    for (const auto& c : cases)
        for (const char* counter : {"search", "frontier"}) {
            const TRun run = RunTool({"--size", c.Size, "--count", "--closed", "--counter", counter, "--format", c.Format});
            // An odd board is counted as 0 with status 0, whereas the search for a closed tour on
            // one is refused with status 1.
            EXPECT_EQ(run.Status, 0) << run.Err;
            EXPECT_EQ(run.Out, c.Out) << c.Size << " " << counter << " " << c.Format;
        }
    EXPECT_EQ(RunTool({"--size", "6", "--count", "--closed"}).Out, "Total: 9862 closed tours\n");
}

TEST(CountClosed, RefusesASquareAndTheFilesOfOpenCounts)
{
    const struct {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"--size", "6", "--count", "A1", "--closed"},
         "quorvane-batch: option --count --closed counts the closed tours of the whole board: it takes no square\n"},
        {{"--size", "6", "--count", "--closed", "--share", "1/2"},
         "quorvane-batch: option --share goes with a count of open tours\n"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err, std::string(c.Err) + "Try 'quorvane-batch --help'.\n");
    }
}

}  // namespace

namespace {

// A run with a map saver that keeps what it was given.
struct TMapRun {
    // Counts and File mean something only when Drawn is above 0. Drawn is a counter, not a flag,
    // so that a map saved twice would show.
    TRun Run;
    int Drawn = 0;
    TEndCounts Counts;
    std::string File;
};

// AStop may be null for a run that is not interrupted. A non-empty AFailure makes the saver report
// that text and fail, after it has recorded what it was given.
TMapRun RunWithMap(const std::vector<std::string>& AArgs, const std::atomic<bool>* AStop = nullptr,
                   const std::string& AFailure = "")
{
    TMapRun result;
    TBatchEnvironment environment;
    environment.Stop = AStop;
    // Captures by reference: result and AFailure live until this function returns, and the
    // environment that holds the saver is gone by then too.
    environment.SaveCountMap = [&](const TEndCounts& ACounts, const std::string& AFile, std::string& AError) {
        ++result.Drawn;
        result.Counts = ACounts;
        result.File = AFile;
        AError = AFailure;
        return AFailure.empty();
    };
    std::ostringstream out, err;
    const int status = RunBatchTool(AArgs, out, err, environment);
    result.Run = {status, out.str(), err.str()};
    return result;
}

// The heat map gets every end square's count from the start, by either counter
// and on any board, and the count's output is that of a count without a map.
TEST(CountMap, GetsTheCountOfEveryEndSquare)
{
    // Zeros are listed as well as counts. From A1 on 5 x 5, {1, 0} is of the wrong colour for an
    // end. On 4 x 5 the same square has the right colour and still no tour, so that zero comes
    // from counting and not from the colour rule.
    const struct {
        std::vector<std::string> Args;
        int Columns, Rows;
        TExactCount Total;
        std::vector<std::pair<TPoint, TExactCount>> Ends;
    } cases[] = {
        {{"--size", "5", "--count", "A1"}, 5, 5, 304, {{{4, 0}, 60}, {{4, 4}, 56}, {{3, 3}, 12}, {{1, 0}, 0}}},
        {{"--size", "5", "--count", "A1", "--counter", "frontier", "--format", "csv"},
         5, 5, 304, {{{4, 0}, 60}, {{2, 2}, 16}}},
        {{"--size", "4x5", "--count", "A1", "--counter", "frontier"},
         4, 5, 32, {{{3, 0}, 12}, {{0, 1}, 3}, {{1, 0}, 0}, {{2, 0}, 0}}},
        {{"--size", "6", "--count", "C3", "--jobs", "3", "--format", "json"},
         6, 6, 52662, {{{1, 0}, 4918}, {{0, 5}, 8424}, {{4, 5}, 4229}, {{3, 3}, 0}}},
    };
    for (const auto& c : cases) {
        const TMapRun run = RunWithMap(With(c.Args, {"--map", "heat.svg"}));
        const TRun plain = RunTool(c.Args);
        EXPECT_EQ(run.Run.Status, 0) << run.Run.Err;
        EXPECT_EQ(run.Run.Err, "");
        EXPECT_EQ(run.Run.Out, plain.Out) << testing::PrintToString(c.Args);
        ASSERT_EQ(run.Drawn, 1) << testing::PrintToString(c.Args);
        EXPECT_EQ(run.File, "heat.svg");
        EXPECT_EQ(run.Counts.Columns, c.Columns);
        EXPECT_EQ(run.Counts.Rows, c.Rows);
        // Reads the start from Args[3], so it must stay the fourth argument of a case. "C3" gives
        // {2, 2}; this works for rows of one digit.
        EXPECT_EQ(run.Counts.Start, (TPoint{c.Args[3][0] - 'A', c.Args[3][1] - '1'}));
        // The start's own entry can be asked for and is zero, as no open tour ends where it began.
        EXPECT_EQ(run.Counts.At(run.Counts.Start), 0U);
        for (const auto& [end, tours] : c.Ends)
            EXPECT_EQ(ExactCountText(run.Counts.At(end)), ExactCountText(tours)) << CellName(end);
        EXPECT_EQ(ExactCountText(run.Counts.Total()), ExactCountText(c.Total));
    }
}

// The map draws one start square's whole count: without START, with an END, a
// share or the closed tours it is a usage error before anything is counted.
TEST(CountMap, NeedsAStartAndNoEnd)
{
    const std::string needs = "quorvane-batch: option --map with --count draws the tours from one start square to "
                              "every end square: it needs START and no END, such as --count A1 --map tours.svg\n"
                              "Try 'quorvane-batch --help'.\n";
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"--size", "5", "--count", "--map", "m.png"}, needs},
        {{"--size", "6", "--count", "A1", "B3", "--map", "m.png"}, needs},
        {{"--size", "4x5", "--count", "A1", "D1", "--counter", "frontier", "--map", "m.svg"}, needs},
        {{"--size", "6", "--count", "--closed", "--map", "m.svg"}, needs},
        {{"--size", "6", "--count", "A1", "--closed", "--map", "m.svg"}, needs},
        {{"--size", "5", "--count", "A1", "--share", "1/2", "--map", "m.svg"},
         "quorvane-batch: option --map with --count needs the whole count, not a share of it (--share)\n"
         "Try 'quorvane-batch --help'.\n"},
        {{"--size", "5", "--count", "A1", "--map", "m.pdf"},
         "quorvane-batch: invalid map file 'm.pdf': the name must end in .svg or .png\nTry 'quorvane-batch --help'.\n"},
    };
    for (const auto& c : cases) {
        const TMapRun run = RunWithMap(c.Args);
        EXPECT_EQ(run.Run.Status, 2) << testing::PrintToString(c.Args);
        EXPECT_EQ(run.Run.Err, c.Err);
        EXPECT_EQ(run.Run.Out, "");
        EXPECT_EQ(run.Drawn, 0);
    }
    // A build without pictures says so before it counts.
    const TRun withoutPictures = RunTool({"--size", "5", "--count", "A1", "--map", "m.svg"});
    EXPECT_EQ(withoutPictures.Status, 2);
    EXPECT_EQ(withoutPictures.Err,
              "quorvane-batch: option --map needs a build with pictures (Qt)\nTry 'quorvane-batch --help'.\n");
    EXPECT_EQ(withoutPictures.Out, "");
}

// A count that is refused or stopped draws nothing; a map that cannot be
// written fails the run after the count's output.
TEST(CountMap, DrawsOnlyAWholeCount)
{
    const TMapRun noTour = RunWithMap({"--size", "5", "--count", "B1", "--map", "m.svg"});
    EXPECT_EQ(noTour.Run.Status, 1);
    EXPECT_EQ(noTour.Drawn, 0);

    const TMapRun tooLarge =
        RunWithMap({"--size", "6", "--count", "A1", "--counter", "frontier", "--memory", "1M", "--map", "m.svg"});
    EXPECT_EQ(tooLarge.Run.Status, 3);
    EXPECT_NE(tooLarge.Run.Err.find("more than the 1 MB it may hold"), std::string::npos) << tooLarge.Run.Err;
    EXPECT_EQ(tooLarge.Drawn, 0);

    for (const char* counter : {"search", "frontier"}) {
        // The flag is set before the run, and both counters must heed it; a map of part of the
        // tours would look like a whole one.
        const std::atomic<bool> stop{true};
        const TMapRun stopped =
            RunWithMap({"--size", "5", "--count", "A1", "--counter", counter, "--map", "m.svg"}, &stop);
        EXPECT_EQ(stopped.Run.Status, 130) << counter;
        EXPECT_EQ(stopped.Run.Err, "quorvane-batch: stopped\n");
        EXPECT_EQ(stopped.Drawn, 0) << counter;
    }

    // The saver itself fails here, after the count: the output already written stays whole, and
    // status 3 and the error line tell of the map.
    const TMapRun failed =
        RunWithMap({"--size", "5", "--count", "A1", "--map", "m.svg"}, nullptr, "No space left on device");
    EXPECT_EQ(failed.Run.Status, 3);
    EXPECT_TRUE(failed.Run.Out.ends_with("Total: 304 tours\n")) << failed.Run.Out;
    EXPECT_EQ(failed.Run.Err, "quorvane-batch: cannot write m.svg: No space left on device\n");

    // A missing folder can be known beforehand, so it is reported before a count that may take
    // long, and the saver is not called.
    const TMapRun folder = RunWithMap({"--size", "5", "--count", "A1", "--map", "/nonexistent-folder/m.svg"});
    EXPECT_EQ(folder.Run.Status, 3);
    EXPECT_EQ(folder.Run.Out, "") << "refused before the count";
    EXPECT_EQ(folder.Run.Err,
              "quorvane-batch: cannot write the map into /nonexistent-folder: No such file or directory\n");
    EXPECT_EQ(folder.Drawn, 0);
}

}  // namespace
