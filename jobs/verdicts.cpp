/*
 * Adds up the results of a run and words its answers. Records go one by one into a TRunCounts, and
 * whole counts can be added to one another, so partial sums may be joined in any order.
 * VerdictSummary and BoardAnswer then read the totals, while the remaining functions word the
 * result of a single pair or an exact count and keep no state.
 */
#include "verdicts.h"

#include "format.h"

void TRunCounts::Add(const TPairRecord& ARecord)
{
    // Tried grows only for pairs that are solved or unsolved, so it stays equal to their sum; a
    // pair ruled out by colour is counted apart.
    switch (ARecord.Outcome) {
    case TOutcome::Solved: ++Stats.Tried, ++Stats.Solved; break;
    case TOutcome::Unsolved: ++Stats.Tried, ++Stats.Unsolved; break;
    case TOutcome::SameColour: ++Stats.SameColor; break;
    }
    // A record without a verdict still counts in Stats, so the verdicts may add up to less than
    // the pairs.
    if (ARecord.Verdict)
        ++Verdicts[static_cast<std::size_t>(*ARecord.Verdict)];
}

void TRunCounts::Add(const TRunCounts& ACounts)
{
    Stats.Tried += ACounts.Stats.Tried;
    Stats.Solved += ACounts.Stats.Solved;
    Stats.Unsolved += ACounts.Stats.Unsolved;
    Stats.SameColor += ACounts.Stats.SameColor;
    for (std::size_t k = 0; k < Verdicts.size(); ++k)
        Verdicts[k] += ACounts.Verdicts[k];
}

std::optional<std::string> VerdictLine(int ATourNumber, const TPairRecord& ARecord)
{
    // Both values are optional and are read below, so a record lacking either gets no line.
    if (!ARecord.Verdict || !ARecord.Nodes)
        return std::nullopt;
    const std::string pair =
        Format("#%d: From %s to %s ", ATourNumber, CellName(ARecord.Start).c_str(), CellName(ARecord.End).c_str());
    const long long nodes = *ARecord.Nodes;
    switch (*ARecord.Verdict) {
    case TPairVerdict::Complete: return pair + Format("Found by the complete search in %lld nodes", nodes);
    case TPairVerdict::NoTour: return pair + Format("No tour exists (proved in %lld nodes)", nodes);
    default: return std::nullopt;
    }
}

std::string VerdictSummary(const char* APrefix, const TRunCounts& ACounts)
{
    return Format("%sVerdicts: %d found by the ladder, %d found by the complete search, %d no tour, %d undecided, "
                  "%d impossible by colour",
                  APrefix, ACounts.Verdict(TPairVerdict::Ladder), ACounts.Verdict(TPairVerdict::Complete),
                  ACounts.Verdict(TPairVerdict::NoTour), ACounts.Verdict(TPairVerdict::Undecided),
                  ACounts.Verdict(TPairVerdict::Colour));
}

std::string BoardAnswer(const TRunCounts& ACounts)
{
    const int noTour = ACounts.Verdict(TPairVerdict::NoTour);
    const int undecided = ACounts.Verdict(TPairVerdict::Undecided);
    // The order of the tests carries the logic: one pair without a tour settles the question
    // whatever is undecided, so 2 without a tour and 5 undecided still give "no".
    if (noTour > 0)
        return Format(noTour == 1 ? "Answer: no, %d pair of squares that the colour rule allows has no tour"
                                  : "Answer: no, %d pairs of squares that the colour rule allows have no tour",
                      noTour);
    if (undecided > 0)
        return Format(undecided == 1 ? "Answer: not known, %d pair is undecided"
                                     : "Answer: not known, %d pairs are undecided",
                      undecided);
    // Reached whenever both counts are zero, which also holds for counts without any verdict, so
    // the caller must pass those of a finished proving run.
    return "Answer: yes, a tour joins every pair of squares that the colour rule allows";
}

std::string NoTourProvedMessage(TPoint AStart, TPoint AEnd)
{
    return Format("No tour from %s to %s exists: the complete search tried every continuation",
                  CellName(AStart).c_str(), CellName(AEnd).c_str());
}

std::string UndecidedMessage(TPoint AStart, TPoint AEnd, std::int64_t ANodes)
{
    // std::int64_t need not be long long on every platform, and %lld requires exactly that type,
    // hence the cast.
    return Format("No tour found from %s to %s: the complete search gave up after %lld %s", CellName(AStart).c_str(),
                  CellName(AEnd).c_str(), static_cast<long long>(ANodes), ANodes == 1 ? "node" : "nodes");
}

std::string CountLine(TPoint AStart, TPoint AEnd, TExactCount ATours)
{
    return "From " + CellName(AStart) + " to " + CellName(AEnd) + ": " + ExactCountText(ATours) + " tours";
}

std::string CountTotalLine(TExactCount ATours)
{
    return "Total: " + ExactCountText(ATours) + " tours";
}
