// The real quorvane-batch process under the limits a shell, a batch scheduler
// or a crowded machine set: memory, threads, file sizes, the CPUs it may use,
// two stop signals at once, and a terminal that its output and its progress
// share.
#include "batch_process.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& AText)
{
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string TempFolder()
{
    char name[] = "/tmp/quorvane-limits-XXXXXX";
    return mkdtemp(name) ? name : "";
}

struct TRunResult {
    int Status;
    std::string Out;
    std::string Err;
};

TRunResult RunProcess(const std::vector<std::string>& AArgs, const std::function<void()>& ASetup = {})
{
    const TProcess process = Start(AArgs, TStdout::Pipe, QUORVANE_BATCH, ASetup);
    std::string out = ReadAll(process.Out);
    std::string err = ReadAll(process.Err);
    return {Wait(process.Pid), std::move(out), std::move(err)};
}

// Under a limit on its address space, wherever the limit falls (before the
// threads, between them, in the count's tables), a count either ends with its
// figures or says what ran out and exits 3: never an abort.
TEST(BatchLimits, MemoryRunningOutInACountIsOneMessageAndExitThree)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under the limit";
#endif
    const std::vector<std::string> args{"--count", "A1", "--size", "6", "--jobs", "4"};
    const TRunResult whole = RunProcess(args);
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    int outOfMemory = 0, done = 0;
    for (rlim_t megabytes = 10; megabytes <= 48; megabytes += 2) {
        const TRunResult run = RunProcess(args, [megabytes] {
            setenv("MALLOC_ARENA_MAX", "1", 1);
            const rlimit limit{megabytes << 20, megabytes << 20};
            setrlimit(RLIMIT_AS, &limit);
        });
        const std::vector<std::string> lines = Lines(run.Err);
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind("quorvane-batch: ", 0), 0U) << megabytes << " MB: " << run.Err;
        if (run.Status == 0) {
            ++done;
            EXPECT_EQ(run.Out, whole.Out) << megabytes << " MB";
        } else {
            ASSERT_EQ(run.Status, 3) << megabytes << " MB: " << run.Err;
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "quorvane-batch: out of memory") << megabytes << " MB";
            outOfMemory += lines.back() == "quorvane-batch: out of memory";
        }
    }
    EXPECT_GT(outOfMemory, 0) << "some limit let the count start and then ran out";
    EXPECT_GT(done, 0);
}

// The tool as a user of its own whose processes and threads are limited to
// two: one thread can start besides the main one. A user id that nothing else
// runs as keeps the limit to this process.
void RunAsLimitedUser(int AProcesses)
{
    constexpr uid_t user = 4'000'321;
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
        _exit(126);
    const rlimit limit{static_cast<rlim_t>(AProcesses), static_cast<rlim_t>(AProcesses)};
    setrlimit(RLIMIT_NPROC, &limit);
}

// The first ACpus CPUs this process may run on.
cpu_set_t FirstCpus(int ACpus)
{
    cpu_set_t mine, first;
    CPU_ZERO(&first);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0)
        return first;
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < ACpus; ++cpu)
        if (CPU_ISSET(cpu, &mine))
            CPU_SET(cpu, &first);
    return first;
}

// Threads that cannot start (the user's process limit): a batch and a count
// say so once and run on the one that started, with the same output. The
// number asked for by default is that of the CPUs the affinity mask allows,
// as Slurm, taskset and cgroups narrow it.
TEST(BatchLimits, ThreadsThatCannotStartAreSaidAndTheDefaultFollowsTheAffinity)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can run the tool as a user of its own under a process limit";
    const cpu_set_t cpus = FirstCpus(3);
    const int allowed = CPU_COUNT(&cpus);
    if (allowed < 2)
        GTEST_SKIP() << "one CPU: the default is one thread, which needs no other";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--quadrant", "1"}, std::vector<std::string>{"--count", "A1", "--size", "6"}}) {
        const TRunResult whole = RunProcess(args);
        ASSERT_EQ(whole.Status, 0) << whole.Err;
        const TRunResult run = RunProcess(args, [cpus] {
            sched_setaffinity(0, sizeof cpus, &cpus);
            RunAsLimitedUser(2);
        });
        EXPECT_EQ(run.Status, 0) << args[0] << ": " << run.Err;
        EXPECT_EQ(run.Err, "quorvane-batch: 1 of the " + std::to_string(allowed)
                               + " threads asked for could be started: the run goes on with it\n")
            << args[0];
        EXPECT_EQ(run.Out, whole.Out) << args[0];
    }
}

// Past the limit on file sizes (ulimit -f) the write fails instead of the
// process: exit 3 and one message naming the file, for the checkpoint of a
// count as for standard output.
TEST(BatchLimits, FileSizeLimitEndsInExitThreeNamingTheFile)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const auto limited = [] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    const std::string state = folder + "/state";
    const TRunResult count = RunProcess({"--count", "--size", "5", "--checkpoint", state}, limited);
    EXPECT_EQ(count.Status, 3) << count.Err;
    EXPECT_EQ(Lines(count.Err).size(), 1U) << count.Err;
    EXPECT_NE(count.Err.find(state), std::string::npos) << count.Err;
    EXPECT_NE(count.Err.find("File too large"), std::string::npos) << count.Err;

    const std::string file = folder + "/pairs.txt";
    const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const TProcess process = Start({"--all"}, TStdout::Given, QUORVANE_BATCH, limited, -1, out);
    close(out);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: cannot write output: File too large\n");
    EXPECT_EQ(Wait(process.Pid), 3);

    for (const std::string name : {"state", "state.part", "pairs.txt"})
        unlink((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

// SIGINT, then SIGTERM before the tool could end: the first is the one that
// counts, 130, as a second Ctrl+C or a scheduler's SIGTERM would not change it.
TEST(BatchLimits, FirstOfTwoStopSignalsWins)
{
    const TProcess process = Start({"--pair", "C2", "C7", "--budget", "2147483647"}, TStdout::Pipe);
    ASSERT_GT(process.Pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(process.Pid, SIGINT);
    kill(process.Pid, SIGTERM);
    EXPECT_EQ(ReadAll(process.Err), "quorvane-batch: stopped\n");
    ReadAll(process.Out);
    EXPECT_EQ(Wait(process.Pid), 130);
}

// Standard output and error on one narrow terminal: every line of output
// stands alone, never after progress text, and the progress line never
// reaches the terminal's last column. On one thread every pair's line is
// flushed at once; on two, pairs ready together go out in one write.
TEST(BatchLimits, OutputLinesNeverFollowProgressOnASharedTerminal)
{
    // Whether progress is drawn between two lines depends on the threads'
    // timing; each run must keep the lines apart, and the runs together must
    // have drawn progress for that to say anything.
    int drawnInAll = 0;
    for (const char* jobs : {"1", "2"}) {
        int terminal = -1, screen = -1;
        winsize size{};
        size.ws_col = 40;
        size.ws_row = 24;
        ASSERT_EQ(openpty(&terminal, &screen, nullptr, nullptr, &size), 0);
        const TProcess process = Start({"--size", "16", "--all", "--budget", "1000", "--jobs", jobs}, TStdout::Given,
                                       QUORVANE_BATCH, {}, screen, screen);
        close(screen);
        ASSERT_GT(process.Pid, 0);
        std::string shown;
        for (;;) {
            pollfd ready{terminal, POLLIN, 0};
            if (poll(&ready, 1, 30000) <= 0)
                break;
            char buffer[4096];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, static_cast<std::size_t>(n));
        }
        close(terminal);
        ReadAll(process.Out);
        ReadAll(process.Err);
        EXPECT_EQ(Wait(process.Pid), 0) << jobs;

        int progress = 0, output = 0;
        for (std::string line : Lines(shown)) {
            if (line.ends_with('\r'))
                line.pop_back();  // the terminal's own, before its line feed
            std::size_t from = 0;
            for (std::size_t at; (at = line.find('\r', from)) != std::string::npos; from = at + 1) {
                const std::string drawn = line.substr(from, at - from);
                if (drawn.find(" pairs, ") != std::string::npos) {
                    ++progress;
                    EXPECT_LT(drawn.size(), 40U) << drawn;
                }
            }
            const std::string last = line.substr(from);
            ++output;
            EXPECT_EQ(last.find(" pairs, "), std::string::npos) << jobs << ": an output line after progress: " << last;
        }
        drawnInAll += progress;
        EXPECT_GT(output, 30000) << jobs;
    }
    EXPECT_GT(drawnInAll, 0) << "the runs were long enough to show their progress";
}

}  // namespace
