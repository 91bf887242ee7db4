/*
 * Gathers what the batch tool needs from the process into one TBatchEnvironment: the stop flags,
 * what the standard streams are connected to and, in a build with pictures, the functions that
 * draw maps. RunBatchTool then does the work, and its result becomes the exit status.
 */
#include "batch_output.h"
#include "batch_tool.h"
#include "signals.h"
#ifdef QUORVANE_PICTURES
#include "map_module.h"
#endif

#include <iostream>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    CatchStopSignals();

    TFdStreambuf outBuffer(STDOUT_FILENO, &StopRequested());
    std::ostream out(&outBuffer);
    TBatchEnvironment environment;
    environment.Stop = &StopRequested();
    environment.StopSignal = &StopSignal();
    environment.ErrIsTerminal = isatty(STDERR_FILENO) == 1;
    environment.OutIsTerminal = isatty(STDOUT_FILENO) == 1;
    // The width is read anew at each call, so a resized terminal is followed; 0 means that it
    // could not be learned.
    environment.ErrColumns = [] {
        winsize size{};
        return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? static_cast<int>(size.ws_col) : 0;
    };
#ifdef QUORVANE_PICTURES
    environment.SaveMap = [](const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                             const std::string& AFile, std::string& AError) {
        // On nullptr, LoadMapModule has already put the reason into AError, and the && keeps the
        // call from going through a missing entry.
        const TMapModule* module = LoadMapModule(AError);
        return module && module->SaveMap(ARecords, ABatch, AFile, AError);
    };
    environment.SaveCountMap = [](const TEndCounts& ACounts, const std::string& AFile, std::string& AError) {
        const TMapModule* module = LoadMapModule(AError);
        return module && module->SaveCountMap(ACounts, AFile, AError);
    };
    environment.PicturesReady = [](std::string& AError) { return LoadMapModule(AError) != nullptr; };
#endif
    return RunBatchTool(args, out, std::cerr, environment);
}
