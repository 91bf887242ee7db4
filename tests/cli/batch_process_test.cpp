// The real quorvane-batch process: output that cannot be written and an
// interrupt, as a shell would bring them about.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class TStdout { DevFull, Closed, ClosedPipe, Pipe };

struct TProcess {
    pid_t Pid = -1;
    int Out = -1;  // read end of standard output, when it is a pipe
    int Err = -1;  // read end of standard error
};

TProcess Start(const std::vector<std::string>& AArgs, TStdout AStdout, const char* AProgram = QUORVANE_BATCH)
{
    int err[2], out[2] = {-1, -1};
    if (pipe(err) != 0 || pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        switch (AStdout) {
        case TStdout::DevFull: dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
        case TStdout::Closed: close(STDOUT_FILENO); break;
        case TStdout::ClosedPipe:
            // A reader that has gone away; SIGPIPE ignored, so writes fail with EPIPE.
            signal(SIGPIPE, SIG_IGN);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            break;
        case TStdout::Pipe: dup2(out[1], STDOUT_FILENO); break;
        }
        std::vector<char*> argv{const_cast<char*>(AProgram)};
        for (const std::string& arg : AArgs)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(AProgram, argv.data());
        _exit(127);
    }
    close(err[1]);
    close(out[1]);
    if (AStdout == TStdout::ClosedPipe) {
        close(out[0]);
        out[0] = -1;
    }
    return {pid, out[0], err[0]};
}

std::string ReadAll(int AFd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; AFd >= 0 && (n = read(AFd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    if (AFd >= 0)
        close(AFd);
    return text;
}

int Wait(pid_t APid)
{
    int status = 0;
    waitpid(APid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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

}  // namespace
