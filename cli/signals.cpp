#include "signals.h"

#include <csignal>

namespace {

std::atomic<bool> Requested{false};
std::atomic<int> Signal{0};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

extern "C" void OnStopSignal(int ASignal)
{
    int none = 0;
    // Stores only over 0, so the first signal wins. It precedes the flag, so whoever sees the flag
    // finds a number.
    Signal.compare_exchange_strong(none, ASignal);
    Requested = true;
}

}  // namespace

void CatchStopSignals()
{
    constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    // While one stop signal is handled the others wait, so that the first to
    // come is the one kept even when they arrive together.
    sigemptyset(&action.sa_mask);
    for (const int stop : stopSignals)
        sigaddset(&action.sa_mask, stop);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write ends with EINTR
    for (const int stop : stopSignals)
        sigaction(stop, &action, nullptr);
    // A file past the size limit (ulimit -f) fails its write with EFBIG, which
    // the tool reports with the file's name, instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
}

const std::atomic<bool>& StopRequested()
{
    return Requested;
}

const std::atomic<int>& StopSignal()
{
    return Signal;
}
