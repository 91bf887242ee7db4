#include "batch_output.h"
#include "batch_tool.h"
#ifdef QUORVANE_PICTURES
#include "map_module.h"
#endif

#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> Interrupted{false};

extern "C" void OnInterrupt(int)
{
    Interrupted = true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    TFdStreambuf outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    TBatchEnvironment environment;
    environment.Stop = &Interrupted;
    environment.ErrIsTerminal = isatty(STDERR_FILENO) == 1;
    environment.OutIsTerminal = isatty(STDOUT_FILENO) == 1;
#ifdef QUORVANE_PICTURES
    environment.SaveMap = [](const std::vector<TPairRecord>& ARecords, const std::string& AFile, std::string& AError) {
        const TSaveMapPicture save = LoadMapModule(AError);
        return save && save(ARecords, AFile, AError);
    };
    environment.PicturesReady = [](std::string& AError) { return LoadMapModule(AError) != nullptr; };
#endif
    return RunBatchTool(args, out, std::cerr, environment);
}
