#pragma once

#include <functional>
#include <thread>

// What the threaded jobs share: how many threads they use when none are asked
// for, and how they start them.

// The CPUs this process may run on (its affinity mask, which taskset, cgroups
// and batch schedulers narrow), at least 1; the machine's cores when the mask
// cannot be read.
int AvailableCpus();

// Starts a thread that runs AWork, or throws std::system_error as std::thread does.
using TThreadLauncher = std::function<std::thread(std::function<void()> AWork)>;
