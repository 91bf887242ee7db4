#pragma once

#include "record_writers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

// A buffered stream onto a file descriptor that keeps the reason of a failed
// write, so that the tool can say why its output was lost. It waits for the
// descriptor to take more (a pipe that is full) in short steps, and once AStop
// is raised it gives up a wait that does not end: the output is then abandoned,
// which is no write error.
class TFdStreambuf : public std::streambuf {
public:
    explicit TFdStreambuf(int AFd, const std::atomic<bool>* AStop = nullptr);
    ~TFdStreambuf() override;

    int Error() const { return FError; }  // errno of the first failed write, 0 if none
    bool Abandoned() const { return FAbandoned; }

protected:
    int_type overflow(int_type ACharacter) override;
    int sync() override;

private:
    bool Drain();

    int FFd;
    const std::atomic<bool>* FStop;
    int FError = 0;
    bool FAbandoned = false;
    std::array<char, 1 << 16> FBuffer;
};

// Why writes to AOut failed: the system's reason when AOut writes to a file
// descriptor, otherwise a plain statement.
std::string WriteFailureReason(const std::ostream& AOut);

// Whether AOut writes to a file descriptor whose output was given up after a stop.
bool OutputAbandoned(const std::ostream& AOut);

// Standard output as the tool's commands write it: a flush that fails is said
// once on AErr ("cannot write output: " and the reason) and the output stays
// lost; output given up after a stop is no failure.
class TCheckedOutput {
public:
    TCheckedOutput(std::ostream& AOut, std::ostream& AErr)
        : Out(AOut)
        , Err(AErr)
    {
    }
    // Flushes; false when the output is lost or was given up.
    bool Delivered();
    bool Lost() const { return FLost; }

private:
    std::ostream& Out;
    std::ostream& Err;
    bool FLost = false;
};

// The one progress line of a long run on a terminal's standard error: pairs
// done of the total, tries so far, time taken. Shown only after the first
// second, redrawn at most a few times a second, and cleared at the end.
class TProgressLine {
public:
    using TClock = std::chrono::steady_clock;

    TProgressLine(std::ostream& AErr, bool AEnabled, TClock::time_point AStarted = TClock::now())
        : Err(AErr), Enabled(AEnabled), Started(AStarted)
    {
    }
    ~TProgressLine() { Clear(); }

    void Show(std::int64_t ADone, std::int64_t ATotal, std::int64_t ATries, TClock::time_point ANow = TClock::now());
    // The same for a line of the caller's.
    void ShowText(const std::string& ALine, TClock::time_point ANow = TClock::now());
    void Clear();
    // Called before anything is written to standard output: when that is the
    // same terminal, the line makes way, to come back at the next Show.
    void BeforeOutput();

    bool SharesTerminal = false;  // standard output is a terminal too

private:
    std::ostream& Err;
    bool Enabled;
    TClock::time_point Started;
    TClock::time_point FLastShown{};
    std::size_t FShownLength = 0;
};
