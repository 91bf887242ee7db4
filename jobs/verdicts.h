#pragma once

#include "frontier_count.h"
#include "records.h"
#include "tour_count.h"
#include "tour_host.h"

#include <array>
#include <optional>
#include <string>

// The texts of definite answers, shared by the window and the batch tool.

// Counts of a run, for the summaries; the verdicts only of a proving run.
struct TRunCounts {
    TStatsrec Stats;                // Note unused
    std::array<int, 5> Verdicts{};  // by TPairVerdict
    void Add(const TPairRecord& ARecord);
    void Add(const TRunCounts& ACounts);
    int Verdict(TPairVerdict AVerdict) const { return Verdicts[static_cast<std::size_t>(AVerdict)]; }
};

// The line a proving run adds for a pair that the complete search decided:
// "#%d: From %s to %s Found by the complete search in %lld nodes" or "... No
// tour exists (proved in %lld nodes)"; none for any other record.
std::optional<std::string> VerdictLine(int ATourNumber, const TPairRecord& ARecord);
// "Verdicts: %d found by the ladder, ..." after APrefix ("" or "Board: ").
std::string VerdictSummary(const char* APrefix, const TRunCounts& ACounts);
// The answer to the program's question over the whole board.
std::string BoardAnswer(const TRunCounts& ACounts);

// Why a single pair has no tour after its complete search: it proved that none
// exists, or it gave up after ANodes nodes.
std::string NoTourProvedMessage(TPoint AStart, TPoint AEnd);
std::string UndecidedMessage(TPoint AStart, TPoint AEnd, std::int64_t ANodes);

// "From %s to %s: %s tours", as an exact count writes a pair, and "Total: %s
// tours" after the pairs of a start; the figures exact.
std::string CountLine(TPoint AStart, TPoint AEnd, TExactCount ATours);
std::string CountTotalLine(TExactCount ATours);
