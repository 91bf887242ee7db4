// The batch tool's record formats, the whole-board run and the thread count,
// read back as another program would read them.
#include "batch_output.h"
#include "batch_run.h"
#include "batch_tool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <system_error>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the batch tool on many argument lists and checks its exit status, output and error text
// against one another and against known figures. Most tool tests go through RunTool or, where the
// environment matters, call RunBatchTool with string streams, a stop flag or a map callback. The
// text then passes through the splitting, log-reading and tour-checking helpers, so one format is
// compared with another field by field. The progress line and the time estimate are tested apart
// from the tool, with times handed in by the test, so no test of them waits on a real clock.
std::vector<std::string> Split(const std::string& AText, char ASeparator)
{
    // Empty text gives no fields at all, which is why callers assert that there are lines before
    // they index the result.
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(AText);
    while (std::getline(in, field, ASeparator))
        fields.push_back(field);
    // getline reports no empty field after a last separator, so it is added here.
    // "C3,C3,same-colour,,,0," yields six fields from the loop and the empty tour as the seventh.
    // A newline is left out of this because it ends the last line and does not begin another.
    if (!AText.empty() && AText.back() == ASeparator && ASeparator != '\n')
        fields.emplace_back();
    return fields;
}

// What the text log says of each searched pair: "A1-B1" -> "Solved in 74" or "Unsolved".
std::map<std::string, std::string> LoggedOutcomes(const std::string& AText)
{
    // The match must cover the whole line, so totals and blank lines drop out. The trailing .*
    // lets a solved line carry more text after its count. Only squares up to H8 are recognised, so
    // this reads logs of boards no larger than 8 x 8.
    static const std::regex line(R"(#\d+: From ([A-H][1-8]) to ([A-H][1-8]) (Solved in \d+|Unsolved).*)");
    std::map<std::string, std::string> outcomes;
    for (const std::string& text : Split(AText, '\n')) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            outcomes[m.str(1) + "-" + m.str(2)] = m.str(3);
    }
    return outcomes;
}

// Every square name once, each step a knight's move, from AStart to AEnd.
bool IsTour(const std::vector<std::string>& ANames, const std::string& AStart, const std::string& AEnd)
{
    // The count comes first: it makes front and back valid on an empty list, and together with the
    // check for repeats it proves that the whole board is covered.
    if (ANames.size() != 64 || ANames.front() != AStart || ANames.back() != AEnd)
        return false;
    std::vector<bool> seen(64);
    for (std::size_t k = 0; k < ANames.size(); ++k) {
        const std::string& name = ANames[k];
        // The name has to be in range before it becomes an index, since the vector's operator[]
        // does not check its bounds.
        if (name.size() != 2 || name[0] < 'A' || name[0] > 'H' || name[1] < '1' || name[1] > '8')
            return false;
        // Numbers the squares along the rows: C2 gives 2 + 8 * 1 = 10, and H8 gives 63.
        const int index = (name[0] - 'A') + 8 * (name[1] - '1');
        if (seen[static_cast<std::size_t>(index)])
            return false;
        seen[static_cast<std::size_t>(index)] = true;
        if (k > 0) {
            const int dx = std::abs(name[0] - ANames[k - 1][0]), dy = std::abs(name[1] - ANames[k - 1][1]);
            // Of whole, non-negative distances only 1 and 2 multiply to 2, which is a knight's
            // move. A1 to B3 gives 1 * 2, while A1 to B2 gives 1 and A1 to A3 gives 0.
            if (dx * dy != 2)
                return false;
        }
    }
    return true;
}

// The parameter is the tool's argument list without a format, so that each test can append the
// format it wants and compare runs that are otherwise the same.
class RecordFormatTest : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RecordFormatTest, CsvAgreesWithTheLog)
{
    std::vector<std::string> args = GetParam();
    // This run comes before the format is added to the arguments: its plain text log is the
    // reference for the CSV below.
    const TRun text = RunTool(args);
    const std::map<std::string, std::string> logged = LoggedOutcomes(text.Out);
    args.insert(args.end(), {"--format", "csv"});
    const TRun run = RunTool(args);
    EXPECT_EQ(run.Status, text.Status) << "a pair without a tour exits 1 in every format";

    const std::vector<std::string> lines = Split(run.Out, '\n');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "start,end,outcome,attempt,tries,total_tries,tour");
    std::map<std::string, int> outcomes;
    std::size_t searched = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = Split(lines[k], ',');
        ASSERT_EQ(f.size(), 7U) << lines[k];
        ++outcomes[f[2]];
        const std::string pair = f[0] + "-" + f[1];
        // A pair of one colour is never searched. Its attempt, tries and tour are joined so that
        // one comparison shows all three empty, and its total is 0 and not blank. The log has no
        // outcome for it, hence the continue before the lookup.
        if (f[2] == "same-colour") {
            EXPECT_EQ(f[3] + f[4] + f[6], "") << lines[k];
            EXPECT_EQ(f[5], "0") << lines[k];
            continue;
        }
        ++searched;
        // Stops the test here for a pair the log lacks, because at() below would throw for it.
        ASSERT_TRUE(logged.count(pair)) << pair;
        if (f[2] == "solved") {
            EXPECT_EQ(logged.at(pair), "Solved in " + f[4]) << lines[k];
            EXPECT_TRUE(std::regex_match(f[3], std::regex("plain|reversed|rotated-(90|180|270)(-reversed)?")))
                << lines[k];
            // The total may exceed the tries of the successful attempt but can never be below
            // them.
            EXPECT_GE(std::stoll(f[5]), std::stoll(f[4])) << lines[k];
            EXPECT_TRUE(IsTour(Split(f[6], ' '), f[0], f[1])) << lines[k];
        } else {
            EXPECT_EQ(f[2], "unsolved") << lines[k];
            EXPECT_EQ(logged.at(pair), "Unsolved") << lines[k];
            EXPECT_EQ(f[3] + f[4] + f[6], "") << lines[k];
        }
    }
    // The loop shows that the searched rows are in the log; equal counts then show that the log
    // holds no pair the CSV leaves out.
    EXPECT_EQ(searched, logged.size());
    // Holds only when a start is paired with every square of the board: 32 of the 64 share its
    // colour, itself included, and 32 do not. Quadrant 2 therefore has 16 * 32 = 512 of each. A
    // single pair has no such balance.
    if (GetParam()[0] != "--pair") {
        EXPECT_EQ(outcomes["same-colour"], outcomes["solved"] + outcomes["unsolved"]) << "as many of each colour";
    }
}

TEST_P(RecordFormatTest, JsonAgreesWithCsv)
{
    std::vector<std::string> args = GetParam();
    std::vector<std::string> csvArgs = args;
    csvArgs.insert(csvArgs.end(), {"--format", "csv"});
    const std::vector<std::string> csv = Split(RunTool(csvArgs).Out, '\n');
    args.insert(args.end(), {"--format", "json"});
    const TRun run = RunTool(args);

    const nlohmann::json doc = nlohmann::json::parse(run.Out);
    EXPECT_EQ(doc.at("size"), 8);
    EXPECT_EQ(doc.at("budget"), 100);
    const nlohmann::json& pairs = doc.at("pairs");
    // The extra one is the CSV's header, which is also why pair k is read from line k + 1. A
    // mismatch has to stop the test, or that index could run past the end.
    ASSERT_EQ(pairs.size() + 1, csv.size());
    int solved = 0, unsolved = 0, sameColour = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const nlohmann::json& p = pairs[k];
        const std::vector<std::string> f = Split(csv[k + 1], ',');
        EXPECT_EQ(p.at("start"), f[0]);
        EXPECT_EQ(p.at("end"), f[1]);
        EXPECT_EQ(p.at("outcome"), f[2]);
        EXPECT_EQ(p.at("total_tries"), std::stoll(f[5]));
        EXPECT_EQ(p.at("tour").is_null(), f[6].empty()) << "no tour is null";
        std::string tour;
        // Iterating over a JSON null visits nothing, so a pair without a tour leaves the string
        // empty and still equals the empty CSV field.
        for (const auto& name : p.at("tour"))
            tour += (tour.empty() ? "" : " ") + name.get<std::string>();
        EXPECT_EQ(tour, f[6]);
        if (f[2] == "solved") {
            ++solved;
            EXPECT_EQ(p.at("attempt"), f[3]);
            EXPECT_EQ(p.at("tries"), std::stoll(f[4]));
        } else {
            (f[2] == "unsolved" ? unsolved : sameColour) += 1;
            EXPECT_TRUE(p.at("attempt").is_null());
            EXPECT_TRUE(p.at("tries").is_null());
        }
    }
    const nlohmann::json& summary = doc.at("summary");
    // Tried counts searched pairs only; pairs of one colour are reported apart from it.
    EXPECT_EQ(summary.at("tried"), solved + unsolved);
    EXPECT_EQ(summary.at("solved"), solved);
    EXPECT_EQ(summary.at("unsolved"), unsolved);
    EXPECT_EQ(summary.at("same_colour"), sameColour);
}

// Two runs over many starts and three single pairs. B1 to C7 is a pair the ladder leaves unsolved
// at the default budget, and C3 to C3 is refused by colour, so the branches for pairs without a
// tour are reached by single pairs too.
INSTANTIATE_TEST_SUITE_P(BatchTool, RecordFormatTest,
                         testing::Values(std::vector<std::string>{"--quadrant", "2"},
                                         std::vector<std::string>{"--all"},
                                         std::vector<std::string>{"--pair", "A1", "A8"},
                                         std::vector<std::string>{"--pair", "B1", "C7"},
                                         std::vector<std::string>{"--pair", "C3", "C3"}),
                         [](const testing::TestParamInfo<std::vector<std::string>>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, so the dashes are dropped: "--pair", "A1",
                             // "A8" becomes pairA1A8.
                             std::string name;
                             for (const std::string& arg : info.param)
                                 for (const char c : arg)
                                     if (std::isalnum(static_cast<unsigned char>(c)))
                                         name += c;
                             return name;
                         });

TEST(BatchTool, AllIsTheFourQuadrantsAndABoardLine)
{
    const TRun all = RunTool({"--all"});
    // Unsolved pairs do not fail a run over the whole board: it exits 0 with 40 of them, where a
    // single pair without a tour exits 1.
    ASSERT_EQ(all.Status, 0) << all.Err;
    std::string expected;
    for (const char* quadrant : {"1", "2", "3", "4"})
        expected += RunTool({"--quadrant", quadrant}).Out;
    // The figures follow from the board: 64 starts with 32 ends of the other colour each make 2048
    // searched pairs, and 2008 + 40 is that number again.
    expected += "\n-----------------------------\nBoard: Tried 2048, Solved 2008, Not solved 40\n";
    EXPECT_EQ(all.Out, expected);
}

// The output must not depend on how many threads share the work.
TEST(BatchTool, OutputIsTheSameForEveryThreadCount)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--quadrant", "3", "--budget", "1000"}, std::vector<std::string>{"--all"},
          std::vector<std::string>{"--all", "--format", "csv"},
          std::vector<std::string>{"--all", "--size", "10", "--budget", "1000"},
          std::vector<std::string>{"--all", "--size", "7", "--prove", "--format", "json"}}) {
        // Both lists are copies, so args itself stays without a thread count and its run below
        // covers the tool's own default. Seven threads do not divide the work evenly, which gives
        // them reason to finish out of order.
        std::vector<std::string> one = args, many = args;
        one.insert(one.end(), {"--jobs", "1"});
        many.insert(many.end(), {"--jobs", "7"});
        const TRun first = RunTool(one);
        EXPECT_EQ(first.Status, 0);
        EXPECT_EQ(RunTool(many).Out, first.Out) << args[0];
        EXPECT_EQ(RunTool(args).Out, first.Out) << args[0];
    }
}

TEST(BatchTool, AnInterruptEndsARunWithoutAPartialLine)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--all"}, std::vector<std::string>{"--pair", "A1", "H7"}}) {
        // The flag is already set when the run starts, so the outcome does not depend on timing.
        // It must outlive the call, as the environment holds only its address.
        std::atomic<bool> stop{true};
        TBatchEnvironment environment;
        environment.Stop = &stop;
        std::ostringstream out, err;
        // 130 is what a shell reports for a process ended by an interrupt: 128 plus signal number
        // 2.
        EXPECT_EQ(RunBatchTool(args, out, err, environment), 130) << args[0];
        EXPECT_EQ(err.str(), "quorvane-batch: stopped\n");
        // Emptiness is tested first because back() on an empty string is undefined. Whatever was
        // written before the stop has to end in a complete line.
        EXPECT_TRUE(out.str().empty() || out.str().back() == '\n');
    }
}

using TClock = TProgressLine::TClock;

TEST(ProgressLine, ShowsAfterASecondOnOneLineAndClearsIt)
{
    const TClock::time_point start{};
    std::ostringstream err;
    {
        // The inner block ends the object's life before the last check, since its destructor is
        // what wipes the line.
        TProgressLine progress(err, TProgressMode::Terminal, start);
        progress.Show(1, 10, 500, start + std::chrono::milliseconds(900));
        EXPECT_EQ(err.str(), "") << "nothing in the first second";
        progress.Show(12, 1024, 123456, start + std::chrono::seconds(2));
        EXPECT_EQ(err.str(), "\r12 of 1024 pairs, 123456 tries, 2 s");
        // Only 100 ms after the last drawing, less than the quarter second that has to pass, so
        // this state is dropped and the text stays as it was.
        progress.Show(13, 1024, 123999, start + std::chrono::milliseconds(2100));
        EXPECT_EQ(err.str(), "\r12 of 1024 pairs, 123456 tries, 2 s") << "redrawn at most four times a second";
        // The new text is shorter, 27 characters against 35, so eight spaces must follow it to
        // cover the old tail. The destructor then blanks all 35 columns and returns the cursor to
        // the start.
        progress.Show(9, 10, 7, start + std::chrono::seconds(3));
    }
    const std::string longest = "12 of 1024 pairs, 123456 tries, 2 s";
    const std::string shorter = "9 of 10 pairs, 7 tries, 3 s";
    EXPECT_EQ(err.str(), "\r" + longest + "\r" + shorter + std::string(longest.size() - shorter.size(), ' ') + "\r"
                             + std::string(longest.size(), ' ') + "\r");
}

// On a terminal that standard output shares, the line makes way for the output
// and comes back at most four times a second.
TEST(ProgressLine, MakesWayForOutputOnTheSameTerminal)
{
    const TClock::time_point start{};
    for (const bool shares : {false, true}) {
        std::ostringstream err;
        TProgressLine progress(err, TProgressMode::Terminal, start);
        // With false, BeforeOutput must write nothing, since output that goes elsewhere cannot
        // collide with the line.
        progress.SharesTerminal = shares;
        progress.Show(1, 4, 10, start + std::chrono::seconds(2));
        progress.BeforeOutput();
        // Wiping the line does not reset the limit on redrawing: 100 ms after the drawing at two
        // seconds nothing appears, while the call at 2300 ms is 300 ms after it and draws.
        progress.Show(2, 4, 20, start + std::chrono::milliseconds(2100));
        progress.Show(3, 4, 30, start + std::chrono::milliseconds(2300));
        const std::string first = "\r1 of 4 pairs, 10 tries, 2 s";
        // The blanks leave out the leading carriage return, which takes no column: one space for
        // each visible character, then back to the start.
        const std::string wiped = "\r" + std::string(first.size() - 1, ' ') + "\r";
        EXPECT_EQ(err.str(), shares ? first + wiped + "\r3 of 4 pairs, 30 tries, 2 s" : first + "\r3 of 4 pairs, 30 tries, 2 s")
            << shares;
    }
}

// On a narrow terminal the line is cut a column short of its width, so that
// it never wraps, and what wipes it is as short.
TEST(ProgressLine, CutToTheTerminalsWidth)
{
    const TClock::time_point start{};
    std::ostringstream err;
    int columns = 12;
    {
        TProgressLine progress(err, TProgressMode::Terminal, start);
        // The width is asked for through a callback and not stored, so a terminal resized during a
        // run is followed. The lambda refers to a local declared before the object, which
        // therefore outlives it.
        progress.Columns = [&] { return columns; };
        // Twelve columns leave room for eleven characters, "12 of 1024 " with its trailing space.
        // Once the width is 8, seven remain, "13 of 1", and the final wipe is seven spaces too.
        progress.Show(12, 1024, 123456, start + std::chrono::seconds(2));
        EXPECT_EQ(err.str(), "\r12 of 1024 ");
        columns = 8;
        progress.Show(13, 1024, 123999, start + std::chrono::seconds(3));
        EXPECT_EQ(err.str(), "\r12 of 1024 \r13 of 1");
    }
    EXPECT_EQ(err.str(), "\r12 of 1024 \r13 of 1\r       \r");
}

// For a job's log: a plain line of its own every ten seconds, from the tenth
// on, never a carriage return, nothing to clear.
TEST(ProgressLine, LogGetsAPlainLineEveryTenSeconds)
{
    const TClock::time_point start{};
    std::ostringstream err;
    {
        TProgressLine progress(err, TProgressMode::Log, start);
        // Set on purpose: even when told that it shares a terminal, and with BeforeOutput called
        // after each step, log mode must write no wiping characters.
        progress.SharesTerminal = true;
        // Simulates 25 seconds in steps of 100 ms, with the step also serving as the number of
        // pairs done. Lines fall due at steps 100 and 200, hence 700 and 1400 tries; a third would
        // need 30 seconds.
        for (int tenths = 0; tenths <= 250; ++tenths) {
            progress.Show(tenths, 300, tenths * 7, start + std::chrono::milliseconds(100 * tenths));
            progress.BeforeOutput();
        }
    }
    EXPECT_EQ(err.str(), "quorvane-batch: 100 of 300 pairs, 700 tries, 10 s\n"
                         "quorvane-batch: 200 of 300 pairs, 1400 tries, 20 s\n");
}

// The time left shows once its estimates have agreed for thirty seconds, and
// from then on; estimates that swing, or none yet, show nothing.
TEST(SteadyEstimate, ShowsOnlyOnceSteady)
{
    TSteadyEstimate swinging;
    // The estimates jump between 2160 and 8880 each second, so even a full minute of them, twice
    // the time required, shows nothing.
    for (int s = 0; s <= 60; ++s)
        EXPECT_EQ(swinging.Add(s, s % 2 == 0 ? 2160 : 8880), std::nullopt) << s << " s";

    TSteadyEstimate steady;
    // A negative value means that there is no estimate yet. It returns nothing and does not start
    // the thirty seconds, which is why the first value comes out at second 31 and not at 30.
    EXPECT_EQ(steady.Add(0, -1), std::nullopt);
    // Falling estimates can still agree, because what matters is the end they point to: second
    // plus estimate stays between 1000 and 1100 here. At s = 2 it is 2 + 998 + 100 = 1100, at s =
    // 3 it is 1000.
    for (int s = 1; s < 31; ++s)
        EXPECT_EQ(steady.Add(s, 1000 - s + (s % 3) * 50), std::nullopt) << s << " s";
    EXPECT_EQ(steady.Add(31, 969), 969.0);
    EXPECT_EQ(steady.Add(32, 5000), 5000.0) << "once steady, every estimate is shown";

    // Short times left agree within ten seconds.
    TSteadyEstimate ending;
    // The predicted end alternates between 40 and 48 seconds, a swing of 8. That is large beside
    // the 10 seconds left at the end, yet within the ten seconds allowed, so the estimate still
    // becomes steady at second 30.
    for (int s = 0; s < 30; ++s)
        EXPECT_EQ(ending.Add(s, 40 - s + (s % 2) * 8), std::nullopt) << s << " s";
    EXPECT_EQ(ending.Add(30, 10), 10.0);
}

TEST(ProgressLine, NeverShownWhenNotATerminal)
{
    std::ostringstream err;
    TProgressLine progress(err, TProgressMode::Off, TClock::time_point{});
    // Thirty seconds is late enough for both other modes to have written something, so the silence
    // comes from the mode and not from the time. Clear has to stay silent as well.
    progress.Show(5, 10, 99, TClock::time_point{} + std::chrono::seconds(30));
    progress.Clear();
    EXPECT_EQ(err.str(), "");
}

}  // namespace

namespace {

// The program's own question, answered for the whole board: the ladder leaves 40
// pairs open at budget 100, and the complete search finds a tour for each.
TEST(BatchTool, ProveAllAnswersYes)
{
    const TRun run = RunTool({"--all", "--prove"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, '\n');
    ASSERT_GE(lines.size(), 3U);
    // Reading from the back keeps the three closing lines independent of how many pair lines
    // precede them; the size check above keeps the unsigned subtraction from wrapping.
    EXPECT_EQ(lines[lines.size() - 3], "Board: Tried 2048, Solved 2008, Not solved 40");
    EXPECT_EQ(lines[lines.size() - 2], "Board: Verdicts: 2008 found by the ladder, 40 found by the complete search, "
                                       "0 no tour, 0 undecided, 2048 impossible by colour");
    EXPECT_EQ(lines.back(), "Answer: yes, a tour joins every pair of squares that the colour rule allows");
    // Each unsolved pair's line is followed by the complete search's.
    static const std::regex found(R"(#(\d+): From ([A-H][1-8]) to ([A-H][1-8]) Found by the complete search in \d+ nodes)");
    int decided = 0;
    // Starts at the second line because a match looks at the line before it. The rebuilt text uses
    // the captured number and squares, so a result printed under the wrong pair fails.
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::smatch m;
        if (!std::regex_match(lines[k], m, found))
            continue;
        ++decided;
        EXPECT_EQ(lines[k - 1], "#" + m.str(1) + ": From " + m.str(2) + " to " + m.str(3) + " Unsolved");
    }
    EXPECT_EQ(decided, 40);
}

TEST(BatchTool, ProvingCsvHasAVerdictForEveryPair)
{
    const TRun run = RunTool({"--quadrant", "1", "--prove", "--format", "csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, '\n');
    // A quadrant has 16 starts with 64 ends each, 1024 rows, plus the header.
    ASSERT_EQ(lines.size(), 1025U);
    EXPECT_EQ(lines[0], "start,end,outcome,attempt,tries,total_tries,tour,verdict,nodes");
    std::map<std::string, int> verdicts;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::vector<std::string> f = Split(lines[k], ',');
        ASSERT_EQ(f.size(), 9U) << lines[k];
        ++verdicts[f[7]];
        // The verdict follows from the ladder's outcome: solved, refused by colour, or else handed
        // to the complete search. The outcome column keeps saying "unsolved" for the last kind
        // even though its tour column is filled.
        const std::string expected = f[2] == "solved" ? "ladder" : f[2] == "same-colour" ? "colour" : "complete";
        EXPECT_EQ(f[7], expected) << lines[k];
        EXPECT_EQ(f[8].empty(), f[7] != "complete") << "nodes only where the complete search ran: " << lines[k];
        if (f[7] == "complete") {
            EXPECT_TRUE(IsTour(Split(f[6], ' '), f[0], f[1])) << lines[k];
        }
    }
    // Comparing the whole map also catches a verdict that should not occur at all, since an extra
    // key makes the maps differ. The three counts add up to the 1024 pairs.
    EXPECT_EQ(verdicts, (std::map<std::string, int>{{"colour", 512}, {"complete", 10}, {"ladder", 502}}));

    const nlohmann::json doc = nlohmann::json::parse(RunTool({"--quadrant", "1", "--prove", "--format", "json"}).Out);
    EXPECT_EQ(doc.at("summary").at("verdicts"),
              nlohmann::json::parse(R"({"ladder": 502, "complete": 10, "no-tour": 0, "colour": 512, "undecided": 0})"));
    EXPECT_EQ(doc.at("pairs")[0].at("verdict"), "colour");
    EXPECT_TRUE(doc.at("pairs")[0].at("nodes").is_null());
}

TEST(BatchTool, ProvedPairShowsTheTourTheCompleteSearchFound)
{
    const TRun run = RunTool({"--pair", "B1", "C7", "--prove", "--moves"});
    // A tour found by the complete search counts as success, so the status is 0 although the first
    // line still says Unsolved.
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, '\n');
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "#1: From B1 to C7 Unsolved");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(#1: From B1 to C7 Found by the complete search in \d+ nodes)")))
        << lines[1];
    EXPECT_TRUE(IsTour(Split(lines[2], ' '), "B1", "C7")) << lines[2];
}

TEST(BatchTool, NodeLimitLeavesAPairUndecided)
{
    const TRun run = RunTool({"--pair", "B1", "C7", "--prove", "--prove-limit", "5"});
    // With only five nodes allowed the question stays open, and an open question exits 1 just as a
    // missing tour does. The message goes to standard error, and its node count is matched by
    // pattern and not fixed.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "#1: From B1 to C7 Unsolved\n") << "an undecided pair gets no verdict line";
    EXPECT_TRUE(std::regex_match(run.Err, std::regex("quorvane-batch: No tour found from B1 to C7: the complete search gave up "
                                                     "after \\d+ nodes\n")))
        << run.Err;
}

struct TCountCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Total;  // the last line
    std::size_t Pairs;
    // GoogleTest finds this through the argument's type and prints the case's name in a failure,
    // where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const TCountCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class CountTest : public testing::TestWithParam<TCountCase> {};

// Published figures: 1,728 directed open tours on 5 x 5, 304 of them from a
// corner, 64 from the centre; on 6 x 6, 9,862 from a corner to a knight's move
// away, as many as the board has closed tours.
TEST_P(CountTest, CountsThePublishedFigures)
{
    const TRun run = RunTool(GetParam().Args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, '\n');
    // One line for each pair, then a blank line and the total.
    ASSERT_EQ(lines.size(), GetParam().Pairs + 2);
    EXPECT_EQ(lines.back(), GetParam().Total);
    EXPECT_EQ(lines[lines.size() - 2], "");
    long long sum = 0;
    static const std::regex line(R"(From [A-F][1-6] to [A-F][1-6]: (\d+) tours)");
    // Written as k + 2 < size so that the last two lines are skipped without subtracting from an
    // unsigned size.
    for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[k], m, line)) << lines[k];
        sum += std::stoll(m.str(1));
    }
    // Adding up the pair lines checks that the printed total belongs to them, besides being the
    // expected figure.
    EXPECT_EQ("Total: " + std::to_string(sum) + " tours", GetParam().Total);
}

// On 5 x 5 the corners' colour has 13 squares and the other 12, so an open tour of 25 squares must
// start and end on the corners' colour. That gives 13 * 12 = 156 ordered pairs, and 12 ends for a
// fixed start. The cases also vary the order of the options, the case of the letters and the
// thread count.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, CountTest,
    testing::Values(TCountCase{"WholeFiveByFive", {"--count", "--size", "5"}, "Total: 1728 tours", 156},
                    TCountCase{"FromTheCorner", {"--size", "5", "--count", "a1"}, "Total: 304 tours", 12},
                    TCountCase{"FromTheCentre", {"--count", "C3", "--size", "5"}, "Total: 64 tours", 12},
                    TCountCase{"CornerToKnightsMove", {"--count", "A1", "B3", "--size", "6"}, "Total: 9862 tours", 1},
                    TCountCase{"CornerToTheOtherKnightsMove", {"--count", "A1", "C2", "--size", "6", "--jobs", "3"},
                               "Total: 9862 tours", 1}),
    [](const testing::TestParamInfo<TCountCase>& info) { return info.param.Name; });

TEST(BatchTool, CountAsCsvAndJson)
{
    EXPECT_EQ(RunTool({"--count", "A1", "B3", "--size", "6", "--format", "csv"}).Out, "start,end,tours\nA1,B3,9862\n");
    const nlohmann::json doc = nlohmann::json::parse(RunTool({"--count", "A1", "--size", "5", "--format", "json"}).Out);
    EXPECT_EQ(doc.at("size"), 5);
    EXPECT_EQ(doc.at("total"), 304);
    EXPECT_EQ(doc.at("pairs").size(), 12U);
}

// The map gets every record of the run, and what the run was: its board (a
// square by its size, any other by its columns and rows), its quadrant (0 for
// the whole board) and its budget, which the picture names.
TEST(BatchTool, MapGetsEveryRecordOfTheRun)
{
    struct TCase {
        std::vector<std::string> Args;
        std::size_t Records;
        TBatchInfo Batch;
    };
    // The record count is starts times squares. The whole 8 x 8 board gives 64 * 64 = 4096, a
    // quadrant of 10 x 10 gives 25 * 100 = 2500, and a quadrant of 6 x 4 gives 6 * 24 = 144. A
    // board that is not square has size 0 and is described by its columns and rows instead.
    for (const TCase& run : {TCase{{"--quadrant", "4", "--map", "q.svg"}, 1024U, {8, 4, 100}},
                             TCase{{"--all", "--budget", "1000", "--map", "all.PNG"}, 4096U, {8, 0, 1000}},
                             TCase{{"--size", "5", "--all", "--map", "5.svg"}, 625U, {5, 0, 100}},
                             TCase{{"--size", "10", "--quadrant", "2", "--map", "10.svg"}, 2500U, {10, 2, 100}},
                             TCase{{"--size", "6x4", "--quadrant", "1", "--map", "r.svg"}, 144U, {0, 1, 100, 6, 4}},
                             TCase{{"--size", "4x6", "--quadrant", "3", "--map", "r.png"}, 144U, {0, 3, 100, 4, 6}},
                             TCase{{"--size", "5x3", "--all", "--budget", "50", "--map", "w.svg"}, 225U, {0, 0, 50, 5, 3}}}) {
        std::vector<TPairRecord> drawn;
        TBatchInfo batch;
        std::string named;
        TBatchEnvironment environment;
        // Takes the place of the drawing code and writes no file. It copies what it is given so
        // that the checks can run after the tool has returned, and its true tells the tool that
        // the map was saved.
        environment.SaveMap = [&](const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                                  const std::string& AFile, std::string&) {
            drawn = ARecords;
            batch = ABatch;
            named = AFile;
            return true;
        };
        std::ostringstream out, err;
        EXPECT_EQ(RunBatchTool(run.Args, out, err, environment), 0) << err.str();
        EXPECT_EQ(drawn.size(), run.Records);
        EXPECT_EQ(named, run.Args.back());
        EXPECT_EQ(batch.Size, run.Batch.Size);
        EXPECT_EQ(batch.Quadrant, run.Batch.Quadrant);
        EXPECT_EQ(batch.Budget, run.Batch.Budget);
        EXPECT_EQ(batch.Columns, run.Batch.Columns);
        EXPECT_EQ(batch.Rows, run.Batch.Rows);
    }
}

struct TInconsistencyCase {
    const char* Name;
    std::vector<std::string> Args;  // FOLDER stands for a folder that exists
    int Status;
    std::string Out;  // what standard output holds; empty: nothing
    std::string Err;  // all of standard error
    friend void PrintTo(const TInconsistencyCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class InconsistencyTest : public testing::TestWithParam<TInconsistencyCase> {};

// Where the formats and the tool's checks disagreed, each now says the same.
TEST_P(InconsistencyTest, AgreesWithTheRest)
{
    // A writable array and not a string literal, because mkdtemp puts the real name over the X's
    // in place.
    char folder[] = "/tmp/quorvane-folder-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string named = std::string(folder) + "/map.svg";
    // The folder is given a picture's name, so the file ending is acceptable and the refusal can
    // only come from its being a folder.
    ASSERT_EQ(mkdir(named.c_str(), 0755), 0);
    std::vector<std::string> args = GetParam().Args;
    for (std::string& arg : args)
        if (arg == "FOLDER")
            arg = named;
    bool drawn = false;
    TBatchEnvironment environment;
    environment.SaveMap = [&](const std::vector<TPairRecord>&, const TBatchInfo&, const std::string&, std::string&) {
        // Assigns and returns true at once: the callback notes that it was reached and reports
        // success.
        return drawn = true;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunBatchTool(args, out, err, environment), GetParam().Status);
    if (GetParam().Out.empty()) {
        EXPECT_EQ(out.str(), "") << "refused before the run";
    } else {
        EXPECT_NE(out.str().find(GetParam().Out), std::string::npos) << out.str();
    }
    std::string expectedErr = GetParam().Err;
    // The expected message is written before the temporary name is known, so the placeholder's six
    // letters are replaced here. Cases without it are left unchanged.
    if (const std::size_t at = expectedErr.find("FOLDER"); at != std::string::npos)
        expectedErr.replace(at, 6, named);
    EXPECT_EQ(err.str(), expectedErr);
    EXPECT_FALSE(drawn);
    // The inner folder goes first, since rmdir removes only empty folders.
    rmdir(named.c_str());
    rmdir(folder);
}

// The first budget is chosen just too small: 64 squares need 63 moves, so 61 cannot succeed, and
// the tool warns before it reports the failure. The statuses differ by kind: 1 for a single pair
// without a tour, 0 for a batch that contains such pairs, 3 for a map that cannot be written.
INSTANTIATE_TEST_SUITE_P(
    BatchTool, InconsistencyTest,
    testing::Values(
        TInconsistencyCase{"JsonUnsolvedPairHasANullTour", {"--budget", "61", "--pair", "A1", "H7", "--format", "json"},
                           1, R"("total_tries":1324,"tour":null})",
                           "quorvane-batch: budget 61 is below the 63 moves a tour of 8 x 8 needs; no pair can be "
                           "solved\nquorvane-batch: No solution found after 61 move attempts\n"},
        TInconsistencyCase{"JsonSameColourPairHasANullTour", {"--pair", "C3", "C3", "--format", "json"}, 1,
                           R"("total_tries":0,"tour":null})",
                           "quorvane-batch: No tour from C3 to C3: an open tour needs two different squares\n"},
        TInconsistencyCase{"JsonBatchHasNullTours", {"--quadrant", "1", "--format", "json"}, 0,
                           R"({"start":"A1","end":"A1","outcome":"same-colour","attempt":null,"tries":null,"total_tries":0,"tour":null})",
                           ""},
        TInconsistencyCase{"MapNamingAFolderBeforeTheRun", {"--all", "--map", "FOLDER"}, 3, "",
                           "quorvane-batch: cannot write FOLDER: Is a directory\n"}),
    [](const testing::TestParamInfo<TInconsistencyCase>& info) { return info.param.Name; });

// What the run cannot get from the system (memory, a thread) ends it with one
// message and status 3, never an abort.
TEST(BatchTool, ResourcesThatRunOutEndTheRunWithOneMessage)
{
    // The lambdas are wrapped in std::function because each lambda has a type of its own, and the
    // list in the loop needs elements of one type.
    for (const auto& [thrown, message] :
         {std::pair{std::function<void()>([] { throw std::bad_alloc(); }), "quorvane-batch: out of memory\n"},
          std::pair{std::function<void()>([] {
                        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                    }),
                    "quorvane-batch: out of resources: Resource temporarily unavailable\n"}}) {
        TBatchEnvironment environment;
        environment.SaveMap = [&](const std::vector<TPairRecord>&, const TBatchInfo&, const std::string&, std::string&) {
            // Throws from inside the map callback, so the exception has to pass out through the
            // tool's own code; the return after it is never reached but gives the lambda its bool
            // result.
            thrown();
            return true;
        };
        std::ostringstream out, err;
        EXPECT_EQ(RunBatchTool(std::vector<std::string>{"--map", "m.svg"}, out, err, environment), 3);
        EXPECT_EQ(err.str(), message);
    }
}

TEST(BatchTool, MapThatCannotBeDrawnFailsTheRun)
{
    TBatchEnvironment environment;
    environment.SaveMap = [](const std::vector<TPairRecord>&, const TBatchInfo&, const std::string&, std::string& AError) {
        // The reason travels back through the last parameter, and the tool puts it after the
        // file's name in its message.
        AError = "No space left on device";
        return false;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunBatchTool(std::vector<std::string>{"--map", "m.svg"}, out, err, environment), 3);
    EXPECT_EQ(err.str(), "quorvane-batch: cannot write m.svg: No space left on device\n");

    const TRun withoutPictures = RunTool({"--map", "m.svg"});
    // Without a map callback the request is refused with status 2 and no output, unlike the status
    // 3 of a drawing that was tried and failed.
    EXPECT_EQ(withoutPictures.Status, 2) << "a build without Qt draws no map";
    EXPECT_EQ(withoutPictures.Out, "");
}

}  // namespace

namespace {

// On 6 x 6 every pair of opposite colours has a tour: the ladder leaves 48
// open at budget 100, and the complete search finds each of them.
TEST(BatchTool, SixBySixHasATourForEveryPair)
{
    const TRun run = RunTool({"--size", "6", "--all", "--prove"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = Split(run.Out, '\n');
    ASSERT_GE(lines.size(), 3U);
    // 36 starts with 18 ends of the other colour each give 648 searched pairs, 600 + 48, and as
    // many again are ruled out by colour.
    EXPECT_EQ(lines[lines.size() - 3], "Board: Tried 648, Solved 600, Not solved 48");
    EXPECT_EQ(lines[lines.size() - 2], "Board: Verdicts: 600 found by the ladder, 48 found by the complete search, "
                                       "0 no tour, 0 undecided, 648 impossible by colour");
    EXPECT_EQ(lines.back(), "Answer: yes, a tour joins every pair of squares that the colour rule allows");
}

// On 5 x 5 many pairs of the corners' colour have no tour at all: each verdict
// agrees with the exact count of the pair's tours.
TEST(BatchTool, FiveByFiveVerdictsAgreeWithTheCounts)
{
    // Holds the exact number of tours for each pair, zeros included, as the reference for the
    // verdicts of the second run.
    std::map<std::string, long long> tours;
    for (const std::string& line : Split(RunTool({"--size", "5", "--count", "--format", "csv"}).Out, '\n')) {
        const std::vector<std::string> f = Split(line, ',');
        if (f[0] != "start")
            tours[f[0] + "-" + f[1]] = std::stoll(f[2]);
    }
    ASSERT_EQ(tours.size(), 156U) << "pairs of the corners' colour";

    const TRun run = RunTool({"--size", "5", "--all", "--prove", "--format", "csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::map<std::string, int> verdicts;
    for (const std::string& line : Split(run.Out, '\n')) {
        const std::vector<std::string> f = Split(line, ',');
        if (f[0] == "start" || f[7] == "colour")
            continue;
        const std::string pair = f[0] + "-" + f[1];
        ++verdicts[f[7]];
        // Has to come before tours[pair], which would insert a zero for an unknown pair and make
        // it look like one without a tour.
        ASSERT_TRUE(tours.count(pair)) << pair;
        // Compares two truths, so it fails both when a tour is denied that exists and when one is
        // claimed where the count is zero.
        EXPECT_EQ(f[7] == "no-tour", tours[pair] == 0) << line;
        if (f[7] != "no-tour") {
            // Only the length is checked, as IsTour accepts nothing but the 64 squares of the full
            // board.
            EXPECT_EQ(Split(f[6], ' ').size(), 25U) << line;
        }
    }
    EXPECT_EQ(verdicts["undecided"], 0);
    EXPECT_GT(verdicts["no-tour"], 0);
    // With none undecided, the other three verdicts must account for all 156 pairs that the count
    // covers.
    EXPECT_EQ(verdicts["ladder"] + verdicts["complete"] + verdicts["no-tour"], 156);
}

TEST(BatchTool, OddBoardsHaveNoQuadrants)
{
    const TRun run = RunTool({"--size", "7", "--quadrant", "1"});
    // A request that the board cannot satisfy is refused with status 2 before anything is printed:
    // seven columns and rows cannot be halved.
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("no quadrants"), std::string::npos) << run.Err;
}

}  // namespace
