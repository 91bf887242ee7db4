/*
 * Carries what the commands have in common at their edges: checks before a long run, messages on
 * the error stream, and the exit status at its end. Finish weighs the output's state against the
 * stop flag, so a command passes its own status through it last.
 */
#include "tool_command.h"

#include "format.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

TToolCommand::TToolCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                           const TBatchEnvironment& AEnvironment)
    : Options(AOptions), Out(AOut), Err(AErr), Environment(AEnvironment)
{
    Progress.SharesTerminal = Environment.OutIsTerminal;
    Progress.Columns = Environment.ErrColumns;
}

int TToolCommand::Finish(int AStatus)
{
    // Lost output outranks a stop, and a stop outranks both an incomplete delivery and AStatus.
    // The progress line is cleared before the stop message goes to the same stream.
    const bool delivered = Output.Delivered();
    Progress.Clear();
    if (Output.Lost())
        return ExitOutputLost;
    if (Stopped()) {
        Err << "quorvane-batch: stopped" << StopNote << '\n';
        return StopStatus(Environment);
    }
    return delivered ? AStatus : ExitOutputLost;
}

bool TToolCommand::Refuse(const std::string& AMessage)
{
    Err << "quorvane-batch: " << AMessage << '\n';
    return false;
}

void TToolCommand::SayFewerThreads(int AStarted, int AAsked)
{
    Progress.Clear();
    if (AStarted == 0)
        Err << Format("quorvane-batch: no thread of the %d asked for could be started: the run goes on in one\n",
                      AAsked);
    else
        Err << Format("quorvane-batch: %d of the %d threads asked for could be started: the run goes on with %s\n",
                      AStarted, AAsked, AStarted == 1 ? "it" : "them");
}

bool TToolCommand::CanWriteInto(const std::string& AFile)
{
    // A failed look at the path counts as no directory and leaves the verdict to the folder test
    // below. EISDIR is named outright because no failed call has set errno here.
    if (std::error_code error; std::filesystem::is_directory(AFile, error)) {
        Err << "quorvane-batch: cannot write " << ShownArgument(AFile) << ": " << std::strerror(EISDIR) << '\n';
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(AFile).parent_path();
    // A bare name such as map.png has no parent path, so the working folder is tested.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    if (::access(name.c_str(), W_OK | X_OK) == 0)
        return true;
    Err << "quorvane-batch: cannot write the map into " << ShownArgument(name) << ": " << std::strerror(errno) << '\n';
    return false;
}
