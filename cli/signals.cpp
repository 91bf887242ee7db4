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
    Signal.compare_exchange_strong(none, ASignal);
    Requested = true;
}

}  // namespace

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write ends with EINTR
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

const std::atomic<bool>& StopRequested()
{
    return Requested;
}

const std::atomic<int>& StopSignal()
{
    return Signal;
}
