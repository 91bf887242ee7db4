/*
 * Streams pair records as CSV or JSON while a batch runs. A caller sends Begin once, Write for
 * each record and then End, all to one stream; WrittenRecords drives the same sequence into a
 * string. The JSON writer carries its counts and the comma state from call to call, so one object
 * serves one document, while the CSV writer changes nothing in itself.
 */
#include "record_writers.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

std::string WrittenRecords(TRecordWriter& AWriter, const std::vector<TPairRecord>& ARecords)
{
    std::ostringstream out;
    AWriter.Begin(out);
    for (const TPairRecord& record : ARecords)
        AWriter.Write(out, record);
    AWriter.End(out);
    return out.str();
}

void TCsvWriter::Begin(std::ostream& AOut)
{
    AOut << "start,end,outcome,attempt,tries,total_tries,tour" << (Proving ? ",verdict,nodes\n" : "\n");
}

void TCsvWriter::Write(std::ostream& AOut, const TPairRecord& ARecord)
{
    // Attempt and Tries mean something only in a solved record, so otherwise their cells stay
    // empty, but their commas are still written.
    const bool solved = ARecord.Outcome == TOutcome::Solved;
    AOut << CellName(ARecord.Start) << ',' << CellName(ARecord.End) << ','
         << OutcomeName(ARecord.Outcome) << ',' << (solved ? AttemptName(ARecord.Attempt) : "") << ',';
    if (solved)
        AOut << ARecord.Tries;
    AOut << ',' << ARecord.TotalTries << ',' << MoveList(ARecord.Tour);
    if (Proving) {
        // A missing verdict or node count also keeps its comma, so a proving row has nine columns
        // like its header.
        AOut << ',' << (ARecord.Verdict ? VerdictName(*ARecord.Verdict) : "") << ',';
        if (ARecord.Nodes)
            AOut << *ARecord.Nodes;
    }
    AOut << '\n';
}

void TJsonWriter::Begin(std::ostream& AOut)
{
    if (Columns == Rows)
        AOut << "{\"size\": " << Columns;
    else
        AOut << "{\"columns\": " << Columns << ", \"rows\": " << Rows;
    AOut << ", \"budget\": " << Budget << ", \"pairs\": [";
}

void TJsonWriter::Write(std::ostream& AOut, const TPairRecord& ARecord)
{
    // End builds its summary from these counts, so a record that skips Write is missing there too.
    FCounts.Add(ARecord);
    const bool solved = ARecord.Outcome == TOutcome::Solved;
    nlohmann::ordered_json pair;
    pair["start"] = CellName(ARecord.Start);
    pair["end"] = CellName(ARecord.End);
    pair["outcome"] = OutcomeName(ARecord.Outcome);
    pair["attempt"] = solved ? nlohmann::ordered_json(AttemptName(ARecord.Attempt)) : nullptr;
    pair["tries"] = solved ? nlohmann::ordered_json(ARecord.Tries) : nullptr;
    pair["total_tries"] = ARecord.TotalTries;
    // No tour is null, as the other fields without a value are.
    auto& tour = pair["tour"] = ARecord.Tour.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json::array();
    // ordered_json stores its members in a vector, so adding a key can invalidate the reference
    // tour; fill the array before verdict is set.
    for (const TPoint& square : ARecord.Tour)
        tour.push_back(CellName(square));
    if (Proving) {
        pair["verdict"] = ARecord.Verdict ? nlohmann::ordered_json(VerdictName(*ARecord.Verdict)) : nullptr;
        pair["nodes"] = ARecord.Nodes ? nlohmann::ordered_json(*ARecord.Nodes) : nullptr;
    }
    // The separator goes before the element, so no comma trails the last one and End need not know
    // which that was.
    AOut << (FFirst ? "\n" : ",\n") << pair.dump();
    FFirst = false;
}

void TJsonWriter::End(std::ostream& AOut)
{
    nlohmann::ordered_json summary;
    summary["tried"] = FCounts.Stats.Tried;
    summary["solved"] = FCounts.Stats.Solved;
    summary["unsolved"] = FCounts.Stats.Unsolved;
    summary["same_colour"] = FCounts.Stats.SameColor;
    if (Proving) {
        auto& verdicts = summary["verdicts"] = nlohmann::ordered_json::object();
        for (const TPairVerdict verdict : {TPairVerdict::Ladder, TPairVerdict::Complete, TPairVerdict::NoTour,
                                           TPairVerdict::Colour, TPairVerdict::Undecided})
            verdicts[std::string(VerdictName(verdict))] = FCounts.Verdict(verdict);
    }
    AOut << "\n], \"summary\": " << summary.dump() << "}\n";
}
