// The check command's core on string streams: its lines, its exit statuses,
// the batch tool's own output checked, and a long input checked as it streams.
#include "batch_run.h"
#include "check_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// The tour the search finds from A1 to H7, as --moves writes it.
constexpr const char* TourA1H7 =
    "A1 B3 C1 A2 B4 A6 B8 D7 F8 G6 H8 F7 D8 B7 A5 C6 A7 C8 E7 G8 H6 G4 H2 F1 D2 B1 A3 C2 E1 G2 H4 F3 "
    "E5 C4 B2 A4 B6 A8 C7 B5 D4 E2 G1 H3 G5 E6 C5 D3 F4 D5 C3 D1 E3 F5 D6 E8 G7 H5 G3 H1 F2 E4 F6 H7";

struct TCheckRun {
    int Status;
    std::string Out;
    std::string Err;
};

TCheckRun Check(const std::string& AInput, TCheckOptions AOptions = {})
{
    std::istringstream in(AInput);
    std::ostringstream out, err;
    const int status = RunCheck(in, "tours.txt", AOptions, out, err);
    return {status, out.str(), err.str()};
}

TEST(CheckCommand, ValidToursExitZero)
{
    const TCheckRun run = Check(std::string(TourA1H7) + "\n\n# and a closed 6 x 6 tour\n"
                                                        " 1 32  9 22  7 30\n"
                                                        "10 23 36 31 16 21\n"
                                                        "33  2 17  8 29  6\n"
                                                        "24 11 26 35 20 15\n"
                                                        " 3 34 13 18  5 28\n"
                                                        "12 25  4 27 14 19\n");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(SplitLines(run.Out),
              (std::vector<std::string>{
                  "tours.txt:1: valid open tour from A1 to H7; symmetries: none; not magic",
                  "tours.txt:4: valid closed tour from A1 to C2; symmetries: rotate-180; not magic",
                  "2 tours checked: 2 valid (1 closed), 0 not tours; 0 records without a tour",
              }));
}

TEST(CheckCommand, ATourThatIsNotValidExitsOne)
{
    const TCheckRun run = Check("start,end,outcome,attempt,tries,total_tries,tour\n"
                                "A1,H7,solved,plain,63,63," + std::string(TourA1H7) + "\n"
                                "A1,B1,same-colour,,,0,\n"
                                "A1,G6,solved,plain,63,63," + std::string(TourA1H7) + "\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(SplitLines(run.Out),
              (std::vector<std::string>{
                  "tours.txt:2: valid open tour from A1 to H7; symmetries: none; not magic",
                  "tours.txt:4: not a tour: ends on H7, where the record says G6",
                  "2 tours checked: 1 valid (0 closed), 1 not a tour; 1 record without a tour",
              }));
}

// The lines of the tours before it, then the line and the reason; no count.
TEST(CheckCommand, UnreadableInputExitsTwoWithTheLineAndTheReason)
{
    const TCheckRun run = Check("A1 B3 A1\n" + std::string(TourA1H7) + " Z0\n", {TTourShape{8, 8}, TCheckFormat::Text});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "tours.txt:1: not a tour: move 3: A1 again, first visited at move 1\n");
    EXPECT_EQ(run.Err, "quorvane-batch: tours.txt:2: 'Z0' is no square name, and the line no row of a grid\n");

    std::istringstream failed(TourA1H7);
    failed.setstate(std::ios::failbit);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(failed, "gone.csv", {}, out, err), 2) << "a file that did not open is no empty input";
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "quorvane-batch: gone.csv: cannot be read\n");

    const TCheckRun empty = Check("");
    EXPECT_EQ(empty.Status, 0) << "nothing to find fault with";
    EXPECT_EQ(empty.Out, "0 tours checked: 0 valid (0 closed), 0 not tours; 0 records without a tour\n");
}

TEST(CheckCommand, JsonHasOneObjectATour)
{
    const TCheckRun run = Check(std::string(TourA1H7) + "\nA1 B3 D5\n", {TTourShape{8, 8}, TCheckFormat::Json});
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = SplitLines(run.Out);
    ASSERT_EQ(lines.size(), 2U) << run.Out;
    const nlohmann::json valid = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(valid.at("line"), 1);
    EXPECT_EQ(valid.at("valid"), true);
    EXPECT_EQ(valid.at("closed"), false);
    EXPECT_EQ(valid.at("start"), "A1");
    EXPECT_EQ(valid.at("end"), "H7");
    EXPECT_TRUE(valid.at("fault").is_null());
    EXPECT_EQ(valid.at("symmetries"), nlohmann::json::array());
    EXPECT_EQ(valid.at("magic"), false);
    EXPECT_EQ(valid.at("semi_magic"), false);
    const nlohmann::json invalid = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(invalid.at("line"), 2);
    EXPECT_EQ(invalid.at("valid"), false);
    EXPECT_EQ(invalid.at("fault").at("kind"), "not-knight-move");
    EXPECT_EQ(invalid.at("fault").at("move"), 3);
    EXPECT_EQ(invalid.at("fault").at("text"), "move 3: B3 to D5 is not a knight's move");
    for (const char* field : {"closed", "start", "end", "symmetries", "magic", "semi_magic"})
        EXPECT_TRUE(invalid.at(field).is_null()) << field;
}

// What the batch tool writes, checked: every tour it found is valid.
TEST(CheckCommand, TheBatchToolsRecordsAreValidTours)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--size", "5", "--all", "--format", "json"},
          std::vector<std::string>{"--size", "6", "--all", "--format", "csv", "--prove"},
          std::vector<std::string>{"--quadrant", "3", "--format", "csv"},
          std::vector<std::string>{"--size", "10", "--pair", "A1", "J9", "--board", "--moves"},
          std::vector<std::string>{"--size", "9x6", "--all", "--format", "json"},
          std::vector<std::string>{"--size", "3x8", "--all", "--format", "csv", "--prove"},
          std::vector<std::string>{"--size", "5x6", "--pair", "A1", "E6", "--board", "--moves"}}) {
        const TRun batch = RunTool(args);
        ASSERT_EQ(batch.Status, 0) << batch.Err;
        const TCheckRun run = Check(batch.Out);
        EXPECT_EQ(run.Status, 0) << run.Err << run.Out;
        const std::vector<std::string> lines = SplitLines(run.Out);
        const auto tours = std::count_if(lines.begin(), lines.end(), [](const std::string& ALine) {
            return ALine.find(": valid open tour from ") != std::string::npos
                   || ALine.find(": valid closed tour from ") != std::string::npos;
        });
        EXPECT_EQ(static_cast<std::size_t>(tours) + 1, lines.size()) << "every line but the count a valid tour";
        EXPECT_GT(tours, 0);
    }
}

// A CSV of many records made as it is read: a record of the tour from A1 to
// H7, then one without a tour, by turns, and last a tour that ends elsewhere
// than its record says. It counts the records it has handed out.
class TRecordSource : public std::streambuf {
public:
    explicit TRecordSource(int ARecords) : Records(ARecords) {}
    int HandedOut = 0;  // records, the header not counted

protected:
    int_type underflow() override
    {
        if (FNext > Records)
            return traits_type::eof();
        const std::string tour = TourA1H7;
        if (FNext == 0)
            FLine = "start,end,outcome,attempt,tries,total_tries,tour\n";
        else if (FNext == Records)
            FLine = "A1,G6,solved,plain,63,63," + tour + "\n";
        else if (FNext % 2 == 1)
            FLine = "A1,H7,solved,plain,63,63," + tour + "\n";
        else
            FLine = "A1,B1,same-colour,,,0,\n";
        HandedOut = FNext++;
        setg(FLine.data(), FLine.data(), FLine.data() + FLine.size());
        return traits_type::to_int_type(FLine.front());
    }

private:
    int Records;
    int FNext = 0;
    std::string FLine;
};

// Counts the lines written, and at each one how far the input was read.
class TLineCounter : public std::streambuf {
public:
    explicit TLineCounter(const TRecordSource& ASource) : Source(ASource) {}
    int Lines = 0;
    int MostAhead = 0;  // records read beyond the one a line was written for
    std::string Last;   // the last whole line

protected:
    int_type overflow(int_type ACharacter) override
    {
        if (ACharacter == '\n') {
            ++Lines;
            // Line k is of record 2k - 1, tours and tour-less records by turns.
            MostAhead = std::max(MostAhead, Source.HandedOut - (2 * Lines - 1));
            Last = std::move(FCurrent);
            FCurrent.clear();
        } else {
            FCurrent += traits_type::to_char_type(ACharacter);
        }
        return ACharacter;
    }

private:
    const TRecordSource& Source;
    std::string FCurrent;
};

// 65,001 records: each tour's line is written while the records after it are
// still to be made, so the input is never held whole.
TEST(CheckCommand, ALongInputIsCheckedAsItStreams)
{
    constexpr int Records = 65001;
    TRecordSource source(Records);
    std::istream in(&source);
    TLineCounter counter(source);
    std::ostream out(&counter);
    std::ostringstream err;
    const int status = RunCheck(in, "-", {}, out, err);
    EXPECT_EQ(status, 1) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(source.HandedOut, Records);
    EXPECT_EQ(counter.Lines, 32501 + 1);
    EXPECT_LE(counter.MostAhead, 1);
    EXPECT_EQ(counter.Last, "32501 tours checked: 32500 valid (0 closed), 1 not a tour; 32500 records without a tour");
}

// Output that cannot be written is said once, and the check ends with status 3.
TEST(CheckCommand, LostOutputExitsThree)
{
    std::istringstream in(std::string(TourA1H7) + "\n" + TourA1H7 + "\n");
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCheck(in, "-", {}, out, err), 3);
    EXPECT_EQ(err.str(), "quorvane-batch: cannot write output: the output stream failed\n");
}

}  // namespace

// --check as the command line gives it: standard input, a file, and what it refuses.

TEST(CheckOption, ReadsStandardInputWithoutAFileOrWithADash)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--check"}, {"--check", "-"}, {"--check=-"}}) {
        const TRun run = RunToolWithInput(args, std::string(TourA1H7) + "\n");
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(SplitLines(run.Out), (std::vector<std::string>{
                                        "-:1: valid open tour from A1 to H7; symmetries: none; not magic",
                                        "1 tour checked: 1 valid (0 closed), 0 not tours; 0 records without a tour",
                                    }));
    }
}

TEST(CheckOption, SizeGivesTheBoardOfAPartialListAndAFaultExitsOne)
{
    // Without --size a list of five squares names no board.
    EXPECT_EQ(RunToolWithInput({"--check"}, "A1 B3 C5 D3 E1\n").Status, 2);
    const TRun run = RunToolWithInput({"--check", "--size", "5"}, "A1 B3 C5 D3 E1\n");
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("-:1: not a tour: squares missing"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("1 not a tour;"), std::string::npos) << run.Out;
    // COLUMNSxROWS names a rectangle: the tour of 4 x 3 fits it and not its transpose.
    const std::string tour = "A1 C2 A3 B1 D2 B3 C1 A2 C3 D1 B2 D3\n";
    EXPECT_EQ(RunToolWithInput({"--check", "--size", "4x3"}, tour).Status, 0);
    const TRun turned = RunToolWithInput({"--check", "--size", "3x4"}, tour);
    EXPECT_EQ(turned.Status, 1);
    EXPECT_NE(turned.Out.find("off the 3 x 4 board"), std::string::npos) << turned.Out;
}

TEST(CheckOption, ReadsAFileAndRefusesWhatCannotBeRead)
{
    const std::string file = testing::TempDir() + "check-option-tour.txt";
    std::ofstream(file) << TourA1H7 << '\n';
    const TRun read = RunTool({"--check", file, "--format", "json"});
    EXPECT_EQ(read.Status, 0) << read.Err;
    EXPECT_EQ(nlohmann::json::parse(read.Out)["end"], "H7");

    const TRun folder = RunTool({"--check", testing::TempDir()});
    EXPECT_EQ(folder.Status, 2);
    EXPECT_NE(folder.Err.find("Is a directory"), std::string::npos) << folder.Err;
    const TRun missing = RunTool({"--check", file + ".none"});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos) << missing.Err;
}

TEST(CheckOption, GoesWithSizeAndTextOrJsonOnly)
{
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--check", "--format", "csv"}, "option --check writes text or json"},
        {{"--check", "--all"}, "option --check goes with --size and --format only"},
        {{"--check", "--jobs", "2"}, "option --check goes with --size and --format only"},
        {{"--check", "--pair", "A1", "H7"}, "option --check goes with --size and --format only"},
        {{"--check", "a", "--check", "b"}, "option --check is given twice"},
    };
    for (const auto& c : cases) {
        const TRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 2) << c.Message;
        EXPECT_EQ(run.Err, std::string("quorvane-batch: ") + c.Message + "\nTry 'quorvane-batch --help'.\n");
    }
}
