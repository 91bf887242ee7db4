#pragma once

#include <functional>
#include <thread>

// An operator new that fails on purpose, for the tests of threaded jobs: on a
// thread that MarkedThreadLauncher started, the allocation that comes when
// AAllocations more have been made throws std::bad_alloc, once. Every other
// allocation is malloc's.
void FailAllocationAfter(int AAllocations);
// No allocation fails any more.
void DisarmAllocationFailure();

// Starts AWork on a thread whose allocations may fail, as a TThreadLauncher.
std::thread MarkedThreadLauncher(std::function<void()> AWork);
