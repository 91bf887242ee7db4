/*
 * Reports bad arguments and maps the stopping signal to an exit status.
 */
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
    // Without a StopSignal pointer the value is 0, which like SIGINT gives 130.
    switch (AEnvironment.StopSignal ? AEnvironment.StopSignal->load() : 0) {
    case SIGTERM: return ExitTerminated;
    case SIGHUP: return ExitHungUp;
    default: return ExitStopped;
    }
}
