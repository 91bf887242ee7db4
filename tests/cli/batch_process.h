#pragma once

// The real quorvane-batch process, started as a shell would start it, with
// its standard output and error read back.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Given: the descriptor passed as AOutFd.
enum class TStdout { DevFull, Closed, ClosedPipe, GonePipe, Pipe, Given };

struct TProcess {
    pid_t Pid = -1;
    int Out = -1;  // read end of standard output, when it is a pipe
    int Err = -1;  // read end of standard error
};

// Starts the tool with AArgs; ASetup, when given, runs in the child just before
// the tool does (limits, signals, the environment). AErrFd, when given, is the
// child's standard error instead of a pipe.
inline TProcess Start(const std::vector<std::string>& AArgs, TStdout AStdout, const char* AProgram = QUORVANE_BATCH,
                      const std::function<void()>& ASetup = {}, int AErrFd = -1, int AOutFd = -1)
{
    int err[2], out[2] = {-1, -1};
    if (pipe(err) != 0 || pipe(out) != 0)
        return {};
    // A reader that has gone away holds no read end from the start: had the
    // parent closed its copy only after the fork, a child quick to write a
    // short output (--help) could fill the pipe before it did.
    if (AStdout == TStdout::ClosedPipe || AStdout == TStdout::GonePipe) {
        close(out[0]);
        out[0] = -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(AErrFd >= 0 ? AErrFd : err[1], STDERR_FILENO);
        switch (AStdout) {
        case TStdout::DevFull: dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
        case TStdout::Closed: close(STDOUT_FILENO); break;
        case TStdout::ClosedPipe:
            // A reader that has gone away; SIGPIPE ignored, so writes fail with EPIPE.
            signal(SIGPIPE, SIG_IGN);
            dup2(out[1], STDOUT_FILENO);
            break;
        case TStdout::GonePipe:
            // The same with SIGPIPE as a shell leaves it.
            signal(SIGPIPE, SIG_DFL);
            dup2(out[1], STDOUT_FILENO);
            break;
        case TStdout::Pipe: dup2(out[1], STDOUT_FILENO); break;
        case TStdout::Given: dup2(AOutFd, STDOUT_FILENO); break;
        }
        if (ASetup)
            ASetup();
        std::vector<char*> argv{const_cast<char*>(AProgram)};
        for (const std::string& arg : AArgs)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(AProgram, argv.data());
        _exit(127);
    }
    close(err[1]);
    close(out[1]);
    return {pid, out[0], err[0]};
}

inline std::string ReadAll(int AFd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; AFd >= 0 && (n = read(AFd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    if (AFd >= 0)
        close(AFd);
    return text;
}

inline int Wait(pid_t APid)
{
    int status = 0;
    waitpid(APid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The status once the process has ended, as a shell gives it; -1 (and the
// process killed) when it has not ended within a generous ten seconds.
inline int WaitAtMostTenSeconds(pid_t APid)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(APid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(APid, SIGKILL);
            waitpid(APid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
