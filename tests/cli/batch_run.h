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

// AText's lines, without their line feeds.
inline std::vector<std::string> SplitLines(const std::string& AText)
{
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline TRun RunTool(std::vector<std::string> AArgs)
{
    std::ostringstream out, err;
    const int status = RunBatchTool(AArgs, out, err);
    return {status, out.str(), err.str()};
}

// The same with AInput as its standard input.
inline TRun RunToolWithInput(const std::vector<std::string>& AArgs, const std::string& AInput)
{
    std::istringstream in(AInput);
    std::ostringstream out, err;
    TBatchEnvironment environment;
    environment.In = &in;
    const int status = RunBatchTool(AArgs, out, err, environment);
    return {status, out.str(), err.str()};
}
