#include "tool_command.h"

#include "format.h"

#include <ostream>

TToolCommand::TToolCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                           const TBatchEnvironment& AEnvironment)
    : Options(AOptions), Out(AOut), Err(AErr), Environment(AEnvironment)
{
    Progress.SharesTerminal = Environment.OutIsTerminal;
    Progress.Columns = Environment.ErrColumns;
}

int TToolCommand::Finish(int AStatus)
{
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
