#pragma once

#include "record_writers.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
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

// Where a run's progress goes: nowhere, a line redrawn on a terminal, or a
// line of its own every LogInterval for a log file (--progress).
enum class TProgressMode { Off, Terminal, Log };

// The progress of a long run on standard error: pairs done of the total, tries
// so far, time taken. On a terminal one line, shown only after the first
// second, redrawn at most a few times a second, cut to the terminal's width and
// cleared at the end; for a log a plain line every LogInterval.
class TProgressLine {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds LogInterval{10};

    TProgressLine(std::ostream& AErr, TProgressMode AMode, TClock::time_point AStarted = TClock::now())
        : Err(AErr), Mode(AMode), Started(AStarted)
    {
    }
    ~TProgressLine() { Clear(); }

    void Show(std::int64_t ADone, std::int64_t ATotal, std::int64_t ATries, TClock::time_point ANow = TClock::now());
    // The same for a line of the caller's.
    void ShowText(const std::string& ALine, TClock::time_point ANow = TClock::now());
    void Clear();
    // Called before anything is written to standard output: when that is the
    // same terminal, the line makes way, to come back at the next Show, which
    // the caller makes only once what it wrote is flushed.
    void BeforeOutput();

    bool SharesTerminal = false;  // standard output is a terminal too
    std::function<int()> Columns; // the terminal's width; none or 0: not known

private:
    std::ostream& Err;
    TProgressMode Mode;
    TClock::time_point Started;
    TClock::time_point FLastShown{};
    std::size_t FShownLength = 0;
};

// The time a run has left, shown only once its estimates are steady: for
// SteadyFor seconds every estimate put the end within a quarter of the time
// now left (or of MinimumSpread) of where the newest puts it. From then on
// every estimate is shown.
class TSteadyEstimate {
public:
    static constexpr double SteadyFor = 30;
    static constexpr double MinimumSpread = 10;

    // The estimate ASecondsLeft made ASeconds into the run (negative: none
    // yet); what is to be shown of it, nothing while it is not steady.
    std::optional<double> Add(double ASeconds, double ASecondsLeft);

private:
    std::deque<std::pair<double, double>> FRecent;  // when, and the end it foresaw
    bool FSteady = false;
};
