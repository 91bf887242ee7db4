#pragma once

#include <iosfwd>
#include <span>
#include <string>

// The headless batch tool: AArgs are the command-line arguments without the
// program name. Returns the exit status: 0 done, 1 no tour found, 2 bad usage.
int RunBatchTool(std::span<const std::string> AArgs, std::ostream& AOut, std::ostream& AErr);
