#pragma once

#include "batch_options.h"
#include "batch_environment.h"

#include <iosfwd>

// The batch tool's exact counts: --count, with --checkpoint and --share, and
// --merge of the shares' finished checkpoints. Each returns the exit status.
int RunCountCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                    const TBatchEnvironment& AEnvironment);
int RunMergeCommand(const TOptions& AOptions, std::ostream& AOut, std::ostream& AErr,
                    const TBatchEnvironment& AEnvironment);
