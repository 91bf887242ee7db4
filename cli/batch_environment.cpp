#include "batch_environment.h"

#include <csignal>
#include <ostream>

int BadUsage(std::ostream& AErr, const std::string& AMessage)
{
    AErr << "quorvane-batch: " << AMessage << '\n' << TryHelp;
    return ExitBadUsage;
}

int StopStatus(const TBatchEnvironment& AEnvironment)
{
    return AEnvironment.StopSignal && AEnvironment.StopSignal->load() == SIGTERM ? ExitTerminated : ExitStopped;
}
