#pragma once

#include "end_counts.h"
#include "records.h"
#include "threads.h"

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// What every command of the batch tool shares: its exit statuses, the hint
// after a bad argument, and how the tool is run besides its arguments.

// Exit statuses of the batch tool.
enum TExitStatus : int {
    ExitDone = 0,
    ExitNoTour = 1,       // --pair found no tour
    ExitBadUsage = 2,
    ExitOutputLost = 3,   // standard output or a file could not be written, or memory ran out
    ExitHungUp = 129,     // SIGHUP: the terminal or the ssh connection went away
    ExitStopped = 130,    // interrupted (Ctrl+C, SIGINT)
    ExitTerminated = 143, // SIGTERM
};

// The last line of every message about a bad argument.
inline constexpr const char* TryHelp = "Try 'quorvane-batch --help'.\n";

// A command line the tool cannot take: AMessage, and where to look. Returns ExitBadUsage.
int BadUsage(std::ostream& AErr, const std::string& AMessage);

// Draws the results map of ARecords, a batch as ABatch describes it, into AFile
// (.svg or .png); on failure AError says why (the system's reason, such as "No
// space left on device").
using TMapSaver = std::function<bool(const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                                     const std::string& AFile, std::string& AError)>;

// Draws the heat map of the tour counts ACounts into AFile (.svg or .png); on
// failure AError says why.
using TCountMapSaver = std::function<bool(const TEndCounts& ACounts, const std::string& AFile, std::string& AError)>;

// How the tool is run besides its arguments.
struct TBatchEnvironment {
    const std::atomic<bool>* Stop = nullptr;       // set by an interrupt
    const std::atomic<int>* StopSignal = nullptr;  // the signal that set it
    bool ErrIsTerminal = false;               // progress lines go to standard error
    bool OutIsTerminal = false;               // ... and make way for the output there
    std::function<int()> ErrColumns;          // the width of standard error's terminal, 0 if not known
    std::istream* In = nullptr;               // what --check - reads; standard input when none
    TMapSaver SaveMap;                        // none in a build without pictures
    TCountMapSaver SaveCountMap;              // the same
    // Whether SaveMap and SaveCountMap can draw at all, asked before a run that
    // ends in a map; AError says why not.
    std::function<bool(std::string& AError)> PicturesReady;
    TThreadLauncher Launch;                   // starts the run's threads; empty: std::thread
};

// The status of a run that a stop ended: 143 for SIGTERM, 129 for SIGHUP, else 130.
int StopStatus(const TBatchEnvironment& AEnvironment);
