#pragma once

#include <atomic>

// SIGINT, SIGTERM and SIGHUP ask the batch tool to stop. Their handler only
// raises the flag and keeps the signal's number; it is installed without
// SA_RESTART, so a system call blocked at that moment (a write to a full pipe)
// returns at once and the caller sees the flag. SIGXFSZ is ignored, so that a
// write past the file-size limit fails and is reported.
void CatchStopSignals();

// Raised by the first of them.
const std::atomic<bool>& StopRequested();

// The signal that raised the flag, 0 before one came.
const std::atomic<int>& StopSignal();
