/*
 * Picks one of the two exact counters, decides beforehand whether it can take a board, and runs
 * it. CountTours ties this together: it checks the squares, asks CountReach, answers with zeros
 * where no tour can exist, and otherwise brings the figures of either counter into one
 * TCountedTours. A refusal travels as a TCountReach that RefusalText puts into words, whether it
 * was foreseen or came when memory ran out during the count.
 */
#include "count_rule.h"

#include "format.h"
#include "tour_messages.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TCounterKind CounterFor(int AColumns, int ARows, std::optional<TCounterKind> AForced)
{
    // A forced counter is not tested here; CountReach judges whether it takes the board.
    if (AForced)
        return *AForced;
    if (AColumns != ARows)
        return TCounterKind::Frontier;
    if (AColumns >= MinCountSize && AColumns <= MaxCountSize)
        return TCounterKind::Search;
    // Only squares outside the enumeration's sizes get here: 4 x 4 goes to the frontier count,
    // while 8 x 8 is past its keys and goes to the enumeration to be refused.
    TFrontierRequest whole;
    whole.Columns = AColumns;
    whole.Rows = ARows;
    return EstimateFrontier(whole).InReach ? TCounterKind::Frontier : TCounterKind::Search;
}

TCountReach CountReach(int AColumns, int ARows, TCounterKind ACounter, std::uint64_t AMemoryLimit)
{
    TCountReach reach;
    reach.Columns = AColumns;
    reach.Rows = ARows;
    reach.Counter = ACounter;
    if (ACounter == TCounterKind::Search) {
        if (AColumns != ARows)
            reach.Refusal = TCountRefusal::NotSquare;
        else if (AColumns < MinCountSize)
            reach.Refusal = TCountRefusal::BelowEnumeration;
        else if (AColumns > MaxCountSize)
            reach.Refusal = TCountRefusal::AboveEnumeration;
        // The enumeration has no estimate, so Estimate and MemoryLimit keep their defaults.
        return reach;
    }
    // EstimateFrontier goes by the sides alone, so the figure also serves a task with start and
    // end squares. It throws std::invalid_argument for a side outside its range.
    TFrontierRequest whole;
    whole.Columns = AColumns;
    whole.Rows = ARows;
    reach.Estimate = EstimateFrontier(whole);
    reach.MemoryLimit = AMemoryLimit > 0 ? AMemoryLimit : DefaultFrontierMemoryLimit();
    // The keys are tested first: past them the estimate's bytes are the largest 64-bit value,
    // which would otherwise read as a lack of memory.
    if (!reach.Estimate.InReach)
        reach.Refusal = TCountRefusal::PastKeys;
    else if (reach.Estimate.Bytes > reach.MemoryLimit)
        reach.Refusal = TCountRefusal::PastMemory;
    return reach;
}

TCountReach RanOutOfMemory(TCountReach AReach, const TFrontierMemoryError& AError)
{
    // The board and its estimate stay; the limit becomes the one the error reports, so that the
    // message's two figures belong together.
    AReach.Refusal = TCountRefusal::RanOutOfMemory;
    AReach.Needed = AError.Needed;
    AReach.MemoryLimit = AError.Limit;
    return AReach;
}

std::string RefusalText(const TCountReach& AReach)
{
    const int columns = AReach.Columns, rows = AReach.Rows;
    switch (AReach.Refusal) {
    case TCountRefusal::None: return {};
    case TCountRefusal::NotSquare:
        return Format("the enumeration counts square boards only; %d x %d goes to the frontier count", columns, rows);
    case TCountRefusal::BelowEnumeration:
        return Format("the enumeration counts boards from %d x %d on; %d x %d goes to the frontier count",
                      MinCountSize, MinCountSize, columns, rows);
    case TCountRefusal::AboveEnumeration:
        return Format("the enumeration counts square boards up to %d x %d, which already has 165,575,218,320 tours "
                      "and takes hours on many cores, and the frontier count reaches boards up to 7 squares across: "
                      "the states of %d x %d do not fit its keys",
                      MaxCountSize, MaxCountSize, columns, rows);
    case TCountRefusal::PastKeys:
        return Format("the frontier count reaches boards up to 7 squares across: the states of %d x %d do not fit "
                      "its keys",
                      columns, rows);
    case TCountRefusal::PastMemory:
        return Format("the frontier count of %d x %d needs about %s for its states (%llu at once), more than the %s "
                      "it may hold",
                      columns, rows, MemoryText(AReach.Estimate.Bytes).c_str(),
                      static_cast<unsigned long long>(AReach.Estimate.States),
                      MemoryText(AReach.MemoryLimit).c_str());
    case TCountRefusal::RanOutOfMemory:
        return Format("out of memory: the frontier count needed %s, more than the %s it may hold",
                      MemoryText(AReach.Needed).c_str(), MemoryText(AReach.MemoryLimit).c_str());
    }
    return {};
}

std::string MemoryText(std::uint64_t ABytes)
{
    const double bytes = static_cast<double>(ABytes);
    // Decimal units: 1,500,000,000 bytes give "1.5 GB", and 400,000 bytes are raised to "1 MB"
    // rather than shown as 0.
    if (bytes >= 1e9)
        return Format("%.1f GB", bytes / 1e9);
    return Format("%.0f MB", std::max(1.0, bytes / 1e6));
}

std::string FrontierProgressText(const TFrontierProgress& AProgress)
{
    // The squares are summed over all passes: on 6 x 6, from one start to every end, 18 passes of
    // 36 squares make 648.
    return Format("%d of %d squares, %llu states, %s", AProgress.StepsDone, AProgress.Steps,
                  static_cast<unsigned long long>(AProgress.States), MemoryText(AProgress.Bytes).c_str());
}

namespace {

TCountedTours Stopped()
{
    TCountedTours counted;
    counted.Stopped = true;
    return counted;
}

TCountedTours Refused(const TCountReach& AReach)
{
    TCountedTours counted;
    counted.Refusal = AReach.Refusal;
    counted.Reason = RefusalText(AReach);
    return counted;
}

}  // namespace

TCountedTours CountTours(const TCountTask& ATask, const TCountStatusFn& AOnStatus)
{
    // Wrapping the start in an optional lets one test serve both squares. It runs before the reach
    // is asked, so a square off the board throws even where the board would be refused.
    for (const auto& square : {std::optional<TPoint>(ATask.Start), ATask.End})
        if (square && (square->X < 0 || square->X >= ATask.Columns || square->Y < 0 || square->Y >= ATask.Rows))
            throw std::invalid_argument("square (" + std::to_string(square->X) + ", " + std::to_string(square->Y)
                                        + ") is off the board");

    const TCountReach reach = CountReach(ATask.Columns, ATask.Rows, ATask.Counter, ATask.MemoryLimit);
    if (!reach.InReach())
        return Refused(reach);
    TCountedTours counted;
    // Sized before the early return, so that an answer of zeros still has an entry for every
    // square, unlike a stopped or refused count.
    counted.Ends = TEndCounts(ATask.Columns, ATask.Rows, ATask.Start);
    // Nothing to count: every figure is 0.
    if (!HasOpenTour(ATask.Columns, ATask.Rows)
        || (ATask.End && !ColoursAllowTour(ATask.Columns, ATask.Rows, ATask.Start, *ATask.End)))
        return counted;

    TCountStatus status;
    status.Counter = ATask.Counter;
    if (ATask.Counter == TCounterKind::Search) {
        // The callback fills only its own counter's part of the shared status; AOnStatus may be
        // empty, and calling an empty std::function would throw.
        const auto onProgress = [&](const TCountProgress& AProgress) {
            status.Search = AProgress;
            if (AOnStatus)
                AOnStatus(status);
        };
        // One side is enough here, since CountReach has refused the enumeration any board that is
        // not square.
        const TTourCount count =
            ATask.End ? CountPairTours(ATask.Columns, ATask.Start, *ATask.End, ATask.Threads, ATask.Stop, onProgress)
                      : CountToursFrom(ATask.Columns, ATask.Start, ATask.Threads, ATask.Stop, onProgress);
        // Partial figures are dropped: Stopped() starts from an empty result.
        if (count.Stopped)
            return Stopped();
        for (const TPairCount& pair : count.Pairs)
            counted.Ends.At(pair.End) = static_cast<TExactCount>(pair.Tours);
        counted.Tours = static_cast<TExactCount>(count.Total);
        return counted;
    }

    TFrontierRequest request;
    request.Columns = ATask.Columns;
    request.Rows = ATask.Rows;
    request.Start = ATask.Start;
    request.End = ATask.End;
    request.Threads = ATask.Threads;
    // The limit that CountReach settled on is passed along, so a default is not measured a second
    // time with another outcome.
    request.MemoryLimit = reach.MemoryLimit;
    request.Stop = ATask.Stop;
    TFrontierHooks hooks;
    hooks.OnProgress = [&](const TFrontierProgress& AProgress) {
        status.Frontier = AProgress;
        if (AOnStatus)
            AOnStatus(status);
    };
    TFrontierCount count;
    // Only the memory error becomes a refusal; others, such as the overflow error of a count past
    // 2^128 - 1, go on to the caller.
    try {
        count = CountFrontier(request, hooks);
    } catch (const TFrontierMemoryError& error) {
        return Refused(RanOutOfMemory(reach, error));
    }
    if (count.Stopped)
        return Stopped();
    // With an end square CountFrontier leaves its Ends list empty, so the total is entered here
    // and the loop below adds nothing.
    if (ATask.End)
        counted.Ends.At(*ATask.End) = count.Total;
    for (const TFrontierEnd& end : count.Ends)
        counted.Ends.At(end.End) = end.Tours;
    counted.Tours = count.Total;
    return counted;
}
