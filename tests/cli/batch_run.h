#pragma once

#include "batch_tool.h"

#include <sstream>
#include <string>
#include <vector>

// One run of the batch tool in this process, with what it wrote.
struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

inline TRun RunTool(std::vector<std::string> AArgs)
{
    std::ostringstream out, err;
    const int status = RunBatchTool(AArgs, out, err);
    return {status, out.str(), err.str()};
}
