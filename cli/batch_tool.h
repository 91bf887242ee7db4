#pragma once

#include "batch_environment.h"

#include <iosfwd>
#include <span>
#include <string>

// The headless batch tool: AArgs are the command-line arguments without the
// program name. Returns the exit status.
int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr,
                 const TBatchEnvironment& AEnvironment = {});
