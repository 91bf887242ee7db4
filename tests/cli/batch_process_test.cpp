// The real quorvane-batch process: output that cannot be written and an
// interrupt, as a shell would bring them about.
#include "batch_process.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TLostOutputCase {
    const char* Name;
    std::vector<std::string> Args;
    friend void PrintTo(const TLostOutputCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class LostOutputTest : public testing::TestWithParam<TLostOutputCase> {};

TEST_P(LostOutputTest, ExitsThreeWithOneMessage)
{
    for (const auto& [mode, reason] : {std::pair{TStdout::DevFull, "No space left on device"},
                                       std::pair{TStdout::Closed, "Bad file descriptor"},
                                       std::pair{TStdout::ClosedPipe, "Broken pipe"}}) {
        const TProcess process = Start(GetParam().Args, mode);
        ASSERT_GT(process.Pid, 0);
        const std::string err = ReadAll(process.Err);
        EXPECT_EQ(Wait(process.Pid), 3) << reason;
        EXPECT_EQ(err, std::string("quorvane-batch: cannot write output: ") + reason + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(BatchProcess, LostOutputTest,
                         testing::Values(TLostOutputCase{"Quadrant", {"--quadrant", "1"}},
                                         TLostOutputCase{"PairWithBoard", {"--pair", "A1", "H7", "--board"}},
                                         TLostOutputCase{"Help", {"--help"}},
                                         TLostOutputCase{"Signature", {"--signature"}},
                                         TLostOutputCase{"AllAsJson", {"--all", "--format", "json"}}),
                         [](const testing::TestParamInfo<TLostOutputCase>& info) { return info.param.Name; });

// A budget this large keeps some pair busy for minutes, so the interrupt falls
// inside a search; every line written before it must be whole.
TEST(BatchProcess, InterruptEndsTheRunWithWholeLines)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--all", "--budget", "2147483647", "--jobs", "2"},
          std::vector<std::string>{"--pair", "C2", "C7", "--budget", "2147483647"}}) {
        const TProcess process = Start(args, TStdout::Pipe);
        ASSERT_GT(process.Pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(process.Pid, SIGINT);
        const std::string out = ReadAll(process.Out);
        const std::string err = ReadAll(process.Err);
        EXPECT_EQ(Wait(process.Pid), 130) << args[0];
        EXPECT_EQ(err, "quorvane-batch: stopped\n") << args[0];
        EXPECT_TRUE(out.empty() || out.back() == '\n') << args[0];
        if (args[0] == "--all") {
            EXPECT_EQ(out.rfind("#1: From A1 to B1 Solved in 74 move attempts\n", 0), 0U)
                << "finished pairs are written as they finish";
        }
    }
}


// A reader that went away ends the tool by SIGPIPE, as it ends other filters,
// unless SIGPIPE is ignored (above): then the write fails and the tool says so.
TEST(BatchProcess, AReaderThatWentAwayEndsTheToolBySigpipe)
{
    const TProcess process = Start({"--all"}, TStdout::GonePipe);
    ASSERT_GT(process.Pid, 0);
    EXPECT_EQ(ReadAll(process.Err), "");
    EXPECT_EQ(Wait(process.Pid), 128 + SIGPIPE);
}

struct TStopCase {
    const char* Name;
    int Signal;
    int Status;
    friend void PrintTo(const TStopCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class StopSignalTest : public testing::TestWithParam<TStopCase> {};

// Bytes waiting in the pipe whose read end is AFd.
int Waiting(int AFd)
{
    int bytes = 0;
    return ioctl(AFd, FIONREAD, &bytes) == 0 ? bytes : 0;
}

// Nobody reads the tool's output: the pipe fills and the tool waits in its
// write. The signal still ends it, with its message and its status, and the
// write it broke off is no lost output.
TEST_P(StopSignalTest, EndsAToolBlockedOnAFullPipe)
{
    const TProcess process = Start({"--all", "--format", "csv", "--jobs", "2"}, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    // Blocked: half the pipe or more holds output, and no more comes for half a second.
    const int capacity = fcntl(process.Out, F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int waiting = -1;
    for (int still = 0; still < 5 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int now = Waiting(process.Out);
        still = now == waiting && now >= capacity / 2 ? still + 1 : 0;
        waiting = now;
    }
    ASSERT_GE(waiting, capacity / 2) << "the pipe never filled";

    kill(process.Pid, GetParam().Signal);
    EXPECT_EQ(WaitAtMostTenSeconds(process.Pid), GetParam().Status);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: stopped\n");
    close(process.Out);
}

INSTANTIATE_TEST_SUITE_P(BatchProcess, StopSignalTest,
                         testing::Values(TStopCase{"Interrupt", SIGINT, 130}, TStopCase{"Terminate", SIGTERM, 143}),
                         [](const testing::TestParamInfo<TStopCase>& info) { return info.param.Name; });

struct TStoppedFormatCase {
    const char* Name;
    std::vector<std::string> Args;
    friend void PrintTo(const TStoppedFormatCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class StoppedFormatTest : public testing::TestWithParam<TStoppedFormatCase> {};

// The pair takes minutes at this budget: stopped in its search, it has no
// outcome, and none is written; a record format still closes what it opened.
TEST_P(StoppedFormatTest, WritesNoOutcomeForThePairCutShort)
{
    std::vector<std::string> args = GetParam().Args;
    args.insert(args.end(), {"--budget", "2147483647"});
    const TProcess process = Start(args, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(process.Pid, SIGINT);
    const std::string out = ReadAll(process.Out);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: stopped\n");
    EXPECT_EQ(Wait(process.Pid), 130);

    const std::string format = args[std::find(args.begin(), args.end(), "--format") - args.begin() + 1];
    if (format == "text") {
        EXPECT_EQ(out, "");
    } else if (format == "csv") {
        EXPECT_EQ(out, "start,end,outcome,attempt,tries,total_tries,tour\n");
    } else {
        const nlohmann::json doc = nlohmann::json::parse(out);
        const nlohmann::json& pairs = doc.at("pairs");
        const nlohmann::json& summary = doc.at("summary");
        EXPECT_EQ(pairs.size(), summary.at("tried").get<std::size_t>() + summary.at("same_colour").get<std::size_t>())
            << "the summary counts the pairs written";
        if (args[0] == "--pair") {
            EXPECT_TRUE(pairs.empty()) << out;
        } else {
            ASSERT_FALSE(pairs.empty()) << "pairs done before the interrupt are kept";
            EXPECT_EQ(pairs[0].at("start"), "A1");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BatchProcess, StoppedFormatTest,
    testing::Values(TStoppedFormatCase{"PairAsText", {"--pair", "C2", "C7", "--format", "text"}},
                    TStoppedFormatCase{"PairAsCsv", {"--pair", "C2", "C7", "--format", "csv"}},
                    TStoppedFormatCase{"PairAsJson", {"--pair", "C2", "C7", "--format", "json"}},
                    TStoppedFormatCase{"AllAsJson", {"--all", "--jobs", "2", "--format", "json"}}),
    [](const testing::TestParamInfo<TStoppedFormatCase>& info) { return info.param.Name; });

// Standard error a terminal: the progress line shows after a second, and the
// stop's message comes on a cleared line, not over it.
TEST(BatchProcess, StopClearsTheProgressLineFirst)
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(screen, 0);
    const TProcess process =
        Start({"--pair", "C2", "C7", "--budget", "2147483647"}, TStdout::Pipe, QUORVANE_BATCH, {}, screen);
    close(screen);
    ASSERT_GT(process.Pid, 0);

    // What the terminal shows, read until AEnough says so or the tool is gone.
    std::string shown;
    const auto readUntil = [&](const std::function<bool()>& AEnough) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!AEnough() && std::chrono::steady_clock::now() < until) {
            pollfd ready{terminal, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                return;
            shown.append(buffer, static_cast<std::size_t>(n));
        }
    };
    readUntil([&] { return shown.find(" tries, ") != std::string::npos; });
    ASSERT_EQ(shown.rfind("\r0 of 1 pairs, ", 0), 0U) << shown;
    kill(process.Pid, SIGINT);
    readUntil([&] { return shown.ends_with("\n"); });
    EXPECT_EQ(Wait(process.Pid), 130);
    EXPECT_EQ(ReadAll(process.Out), "");
    ReadAll(process.Err);
    close(terminal);
    EXPECT_TRUE(std::regex_match(shown, std::regex("\r0 of 1 pairs, [^\r]*\r +\rquorvane-batch: stopped\r\n")))
        << shown;
}

// Under a limit on its address space, threads the tool asks for cannot all be
// started: it runs on those it has, or ends with one message; it never aborts.
// One malloc arena keeps a started thread from needing more than its stack.
TEST(BatchProcess, ThreadsThatCannotStartNeverAbortTheTool)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the limit";
#endif
    const TProcess unlimited = Start({"--quadrant", "1"}, TStdout::Pipe);
    const std::string expected = ReadAll(unlimited.Out);
    ReadAll(unlimited.Err);
    ASSERT_EQ(Wait(unlimited.Pid), 0);

    const TProcess process = Start({"--quadrant", "1", "--jobs", "15"}, TStdout::Pipe, QUORVANE_BATCH, [] {
        setenv("MALLOC_ARENA_MAX", "1", 1);
        const rlimit limit{40 << 20, 40 << 20};
        setrlimit(RLIMIT_AS, &limit);
    });
    ASSERT_GT(process.Pid, 0);
    const std::string out = ReadAll(process.Out);
    const std::string err = ReadAll(process.Err);
    const int status = Wait(process.Pid);
    ASSERT_TRUE(status == 0 || status == 3) << status << ": " << err;
    EXPECT_EQ(err.rfind("quorvane-batch: ", 0), 0U) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    if (status == 0) {
        EXPECT_EQ(out, expected) << "fewer threads, the same output";
    }
}

}  // namespace

namespace {

std::string TempFolder()
{
    char name[] = "/tmp/quorvane-map-XXXXXX";
    return mkdtemp(name) ? name : "";
}

// The map is drawn by the window's painter on the offscreen platform: no
// display is needed, and nothing is left behind when the file cannot be made.
TEST(BatchProcess, MapIsDrawnWithoutADisplay)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    for (const std::string name : {"map.svg", "map.png"}) {
        const std::string file = folder + "/" + name;
        const TProcess process = Start({"--quadrant", "2", "--map", file}, TStdout::Pipe);
        ASSERT_GT(process.Pid, 0);
        const std::string out = ReadAll(process.Out);
        EXPECT_EQ(ReadAll(process.Err), "") << name;
        EXPECT_EQ(Wait(process.Pid), 0) << name;
        EXPECT_TRUE(out.ends_with("Tried 512, Solved 502, Not solved 10\n")) << name;
        const int fd = open(file.c_str(), O_RDONLY);
        const std::string picture = ReadAll(fd);
        EXPECT_TRUE(name.ends_with("svg") ? picture.starts_with("<?xml") : picture.starts_with("\x89PNG")) << name;
        unlink(file.c_str());
    }

    const std::string missing = folder + "/missing/map.svg";
    const TProcess process = Start({"--all", "--map", missing}, TStdout::Pipe);
    const std::string out = ReadAll(process.Out);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: cannot write the map into " + folder
                                        + "/missing: No such file or directory\n");
    EXPECT_EQ(Wait(process.Pid), 3);
    EXPECT_EQ(out, "") << "refused before the run";
    EXPECT_NE(access((folder + "/missing").c_str(), F_OK), 0);
    rmdir(folder.c_str());
}

// The heat map of a count from one start square, by either counter and on a
// board that is not square, is drawn by the picture module too.
TEST(BatchProcess, CountMapIsDrawnWithoutADisplay)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const struct {
        std::vector<std::string> Args;
        const char* File;
        const char* Total;
    } cases[] = {
        {{"--size", "5", "--count", "A1"}, "x.png", "Total: 304 tours\n"},
        {{"--size", "4x5", "--count", "A1", "--counter", "frontier"}, "x.svg", "Total: 32 tours\n"},
    };
    for (const auto& c : cases) {
        const std::string file = folder + "/" + c.File;
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--map", file});
        const TProcess process = Start(args, TStdout::Pipe);
        ASSERT_GT(process.Pid, 0);
        const std::string out = ReadAll(process.Out);
        EXPECT_EQ(ReadAll(process.Err), "") << c.File;
        EXPECT_EQ(Wait(process.Pid), 0) << c.File;
        EXPECT_TRUE(out.ends_with(c.Total)) << out;
        const std::string picture = ReadAll(open(file.c_str(), O_RDONLY));
        if (std::string(c.File).ends_with("svg")) {
            EXPECT_TRUE(picture.starts_with("<?xml"));
            EXPECT_NE(picture.find(">Tours from A1 on the 4 x 5 board<"), std::string::npos);
            EXPECT_NE(picture.find(">32 tours in all<"), std::string::npos);
        } else {
            EXPECT_TRUE(picture.starts_with("\x89PNG"));
        }
        unlink(file.c_str());
    }
    rmdir(folder.c_str());
}

// Every board has its map, and a proving run's map shows the verdicts: the 48
// pairs of 6 x 6 that the budget leaves open are found by the complete search.
TEST(BatchProcess, ProvingMapOfAnyBoardShowsTheVerdicts)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string file = folder + "/map.svg";
    const TProcess process = Start({"--size", "6", "--all", "--prove", "--map", file}, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    ReadAll(process.Out);
    EXPECT_EQ(ReadAll(process.Err), "");
    EXPECT_EQ(Wait(process.Pid), 0);
    const int fd = open(file.c_str(), O_RDONLY);
    const std::string picture = ReadAll(fd);
    EXPECT_NE(picture.find("The whole 6 x 6 board"), std::string::npos);
    EXPECT_NE(picture.find("48 found by the complete search"), std::string::npos);
    EXPECT_NE(picture.find("Found by the complete search"), std::string::npos);
    EXPECT_EQ(picture.find("Not solved<"), std::string::npos) << "no pair is left without a verdict";
    unlink(file.c_str());
    rmdir(folder.c_str());
}

// A rectangle's map names its board and has a small board for every start
// square; its PNG is the size that its SVG's view box gives.
TEST(BatchProcess, MapOfARectangleIsDrawn)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string file = folder + (i == 0 ? "/map.svg" : "/map.png");
        const TProcess process = Start({"--size", "9x6", "--all", "--map", file}, TStdout::Pipe);
        ASSERT_GT(process.Pid, 0);
        const std::string out = ReadAll(process.Out);
        EXPECT_EQ(ReadAll(process.Err), "");
        EXPECT_EQ(Wait(process.Pid), 0);
        EXPECT_TRUE(out.ends_with("Board: Tried 1458, Solved 1402, Not solved 56\n")) << out.substr(out.size() - 60);
        pictures[i] = ReadAll(open(file.c_str(), O_RDONLY));
        unlink(file.c_str());
    }
    rmdir(folder.c_str());
    const std::string& svg = pictures[0];
    for (const char* text : {"The whole 9 x 6 board, budget 100", "From A1<", "From I1<", "From A6<", "From I6<"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("From A7<"), std::string::npos);
    EXPECT_EQ(svg.find("From J1<"), std::string::npos);

    const std::string& png = pictures[1];
    ASSERT_GE(png.size(), 24U);
    ASSERT_TRUE(png.starts_with("\x89PNG"));
    const auto bigEndian = [&](std::size_t AAt) {
        unsigned value = 0;
        for (std::size_t i = AAt; i < AAt + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png[i]);
        return value;
    };
    const std::size_t box = svg.find("viewBox=\"0 0 ");
    ASSERT_NE(box, std::string::npos);
    unsigned width = 0, height = 0;
    ASSERT_EQ(std::sscanf(svg.c_str() + box, "viewBox=\"0 0 %u %u\"", &width, &height), 2);
    EXPECT_EQ(bigEndian(16), width);
    EXPECT_EQ(bigEndian(20), height);
}

// A tool whose picture module is missing says so before it runs anything.
TEST(BatchProcess, MissingPictureModuleStopsTheRunBeforeItStarts)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string tool = folder + "/quorvane-batch";
    {
        const int from = open(QUORVANE_BATCH, O_RDONLY);
        const int to = open(tool.c_str(), O_WRONLY | O_CREAT, 0755);
        ASSERT_GE(from, 0);
        ASSERT_GE(to, 0);
        char buffer[1 << 16];
        for (ssize_t n; (n = read(from, buffer, sizeof buffer)) > 0;)
            ASSERT_EQ(write(to, buffer, static_cast<std::size_t>(n)), n);
        close(from);
        close(to);
    }
    const TProcess process = Start({"--map", folder + "/map.svg"}, TStdout::Pipe, tool.c_str());
    ASSERT_GT(process.Pid, 0);
    const std::string written = ReadAll(process.Out);
    const std::string message = ReadAll(process.Err);
    EXPECT_EQ(Wait(process.Pid), 3);
    EXPECT_EQ(written, "");
    EXPECT_EQ(message.rfind("quorvane-batch: cannot draw pictures: ", 0), 0U) << message;
    EXPECT_NE(access((folder + "/map.svg").c_str(), F_OK), 0);
    unlink(tool.c_str());
    rmdir(folder.c_str());
}


struct TFullDiskCase {
    const char* Name;
    bool Tmpfs;          // a small file system, filled; otherwise a limit on file sizes
    const char* Suffix;  // of the picture
    const char* Reason;
    friend void PrintTo(const TFullDiskCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class FullDiskTest : public testing::TestWithParam<TFullDiskCase> {};

// The names in AFolder.
std::vector<std::string> FolderNames(const std::string& AFolder)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(AFolder.c_str())) {
        while (const dirent* entry = readdir(folder))
            if (std::string name = entry->d_name; name != "." && name != "..")
                names.push_back(name);
        closedir(folder);
    }
    return names;
}

// A picture that does not fit: one message with the system's reason, exit 3,
// and neither the picture nor a piece of it is left in the folder.
TEST_P(FullDiskTest, PictureThatDoesNotFitLeavesNothing)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const TFullDiskCase& c = GetParam();
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::function<void()> setup;
    std::vector<std::string> before;
    if (c.Tmpfs) {
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
            rmdir(folder.c_str());
            GTEST_SKIP() << "no file system can be mounted here: " << std::strerror(errno);
        }
        const int filler = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::vector<char> block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
        before = {"filler"};
    } else {
        setup = [] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
        };
    }

    const std::string file = folder + "/map." + c.Suffix;
    const TProcess process = Start({"--quadrant", "2", "--map", file}, TStdout::Pipe, QUORVANE_BATCH, setup);
    ASSERT_GT(process.Pid, 0);
    const std::string out = ReadAll(process.Out);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: cannot write " + file + ": " + c.Reason + "\n");
    EXPECT_EQ(Wait(process.Pid), 3);
    EXPECT_TRUE(out.ends_with("Tried 512, Solved 502, Not solved 10\n")) << "the log is whole";
    EXPECT_EQ(FolderNames(folder), before);

    if (c.Tmpfs) {
        unlink((folder + "/filler").c_str());
        umount(folder.c_str());
    }
    rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    BatchProcess, FullDiskTest,
    testing::Values(TFullDiskCase{"SvgOnAFullDisk", true, "svg", "No space left on device"},
                    TFullDiskCase{"PngOnAFullDisk", true, "png", "No space left on device"},
                    TFullDiskCase{"SvgPastTheSizeLimit", false, "svg", "File too large"},
                    TFullDiskCase{"PngPastTheSizeLimit", false, "png", "File too large"}),
    [](const testing::TestParamInfo<TFullDiskCase>& info) { return info.param.Name; });

// A folder named as the map is refused before the run, not after it.
TEST(BatchProcess, MapNamingAFolderIsRefusedBeforeTheRun)
{
#ifndef QUORVANE_PICTURES
    GTEST_SKIP() << "built without pictures";
#endif
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string named = folder + "/map.svg";
    ASSERT_EQ(mkdir(named.c_str(), 0755), 0);
    const TProcess process = Start({"--all", "--map", named}, TStdout::Pipe);
    EXPECT_EQ(ReadAll(process.Out), "");
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: cannot write " + named + ": Is a directory\n");
    EXPECT_EQ(Wait(process.Pid), 3);
    rmdir(named.c_str());
    rmdir(folder.c_str());
}

// The text of AFile, empty when there is none.
std::string FileText(const std::string& AFile)
{
    return ReadAll(open(AFile.c_str(), O_RDONLY | O_NONBLOCK));
}

// Waits up to ten seconds for AFile to appear.
bool AppearsWithinTenSeconds(const std::string& AFile)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (access(AFile.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return access(AFile.c_str(), F_OK) == 0;
}

struct TCountStopCase {
    const char* Name;
    int Signal;
    int Status;
    friend void PrintTo(const TCountStopCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class CountStopSignalTest : public testing::TestWithParam<TCountStopCase> {};

// A count with a checkpoint that a signal stops (a dropped ssh connection, a
// scheduler's preemption, Ctrl+C) saves its state first and says so; a process
// the signal killed would have saved nothing.
TEST_P(CountStopSignalTest, SavesTheCheckpointAndEnds)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string checkpoint = folder + "/state";
    const TProcess process =
        Start({"--size", "7", "--count", "A1", "--jobs", "2", "--checkpoint", checkpoint}, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    ASSERT_TRUE(AppearsWithinTenSeconds(folder + "/.state.lock")) << "the count took its lock";
    kill(process.Pid, GetParam().Signal);
    EXPECT_EQ(WaitAtMostTenSeconds(process.Pid), GetParam().Status);
    EXPECT_EQ(ReadAll(process.Out), "");
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: stopped; " + checkpoint
                                        + " keeps the count so far, and the same command goes on from there\n");
    EXPECT_EQ(FileText(checkpoint).rfind("quorvane count state 1\nrequest size 7 start A1 ", 0), 0U);
    EXPECT_NE(access((folder + "/.state.lock").c_str(), F_OK), 0) << "the lock file is removed";
    unlink(checkpoint.c_str());
    rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(BatchProcess, CountStopSignalTest,
                         testing::Values(TCountStopCase{"Interrupt", SIGINT, 130},
                                         TCountStopCase{"Terminate", SIGTERM, 143},
                                         TCountStopCase{"HangUp", SIGHUP, 129}),
                         [](const testing::TestParamInfo<TCountStopCase>& info) { return info.param.Name; });

// While a count holds its checkpoint, a second count on it is refused, and so
// is a merge of it; once the first has ended, both may go on.
TEST(BatchProcess, CountHoldsItsCheckpoint)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string checkpoint = folder + "/state";
    const std::vector<std::string> count{"--size", "7", "--count", "A1", "--jobs", "1", "--checkpoint", checkpoint};
    const TProcess first = Start(count, TStdout::Pipe);
    ASSERT_GT(first.Pid, 0);
    ASSERT_TRUE(AppearsWithinTenSeconds(folder + "/.state.lock"));

    const TProcess second = Start(count, TStdout::Pipe);
    EXPECT_EQ(ReadAll(second.Out), "");
    EXPECT_EQ(ReadAll(second.Err), "quorvane-batch: cannot use the checkpoint " + checkpoint
                                       + ": another count is using it (it holds " + folder + "/.state.lock)\n");
    EXPECT_EQ(WaitAtMostTenSeconds(second.Pid), 2);
    const TProcess merge = Start({"--merge", checkpoint}, TStdout::Pipe);
    EXPECT_EQ(ReadAll(merge.Out), "");
    EXPECT_EQ(ReadAll(merge.Err), "quorvane-batch: cannot merge " + checkpoint
                                      + ": it is still being counted (a count holds " + folder + "/.state.lock)\n");
    EXPECT_EQ(WaitAtMostTenSeconds(merge.Pid), 2);

    kill(first.Pid, SIGINT);
    EXPECT_EQ(WaitAtMostTenSeconds(first.Pid), 130);
    ReadAll(first.Out);
    ReadAll(first.Err);
    const TProcess after = Start({"--merge", checkpoint}, TStdout::Pipe);
    EXPECT_NE(ReadAll(after.Err).find(": it is not finished: "), std::string::npos) << "no longer in use";
    EXPECT_EQ(WaitAtMostTenSeconds(after.Pid), 2);
    ReadAll(after.Out);
    unlink(checkpoint.c_str());
    rmdir(folder.c_str());
}

struct TBadCheckpointCase {
    const char* Name;
    const char* File;  // in a folder of its own; "fifo" is made a FIFO there
    int Status;
    const char* Reason;
    friend void PrintTo(const TBadCheckpointCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class BadCheckpointTest : public testing::TestWithParam<TBadCheckpointCase> {};

// A checkpoint that cannot be one ends the tool at once, with its reason and
// nothing counted: never a read without end, a wait on a FIFO, or a failure
// at the first save half a minute later.
TEST_P(BadCheckpointTest, EndsTheToolAtOnce)
{
    const TBadCheckpointCase& c = GetParam();
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = c.File[0] == '/' ? c.File : folder + "/" + c.File;
    if (std::string(c.File) == "fifo") {
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0);
    }
    const TProcess process = Start({"--size", "7", "--count", "--checkpoint", name}, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    EXPECT_EQ(WaitAtMostTenSeconds(process.Pid), c.Status);
    EXPECT_EQ(ReadAll(process.Out), "");
    const std::string err = ReadAll(process.Err);
    EXPECT_EQ(err.rfind("quorvane-batch: cannot ", 0), 0U) << err;
    EXPECT_TRUE(err.ends_with(std::string(": ") + c.Reason + "\n")) << err;
    unlink((folder + "/fifo").c_str());
    rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    BatchProcess, BadCheckpointTest,
    testing::Values(TBadCheckpointCase{"Device", "/dev/zero", 2, "it is a device, not a regular file"},
                    TBadCheckpointCase{"Fifo", "fifo", 2, "it is a FIFO, not a regular file"},
                    TBadCheckpointCase{"MissingFolder", "missing/state", 3, "No such file or directory"}),
    [](const testing::TestParamInfo<TBadCheckpointCase>& info) { return info.param.Name; });

}  // namespace
