#pragma once

#include "records.h"
#include "verdicts.h"

#include <ostream>
#include <string>
#include <vector>

// Record output: one line or one JSON element per pair, written as the pairs
// are done.
class TRecordWriter {
public:
    virtual ~TRecordWriter() = default;
    virtual void Begin(std::ostream& AOut) = 0;
    virtual void Write(std::ostream& AOut, const TPairRecord& ARecord) = 0;
    virtual void End(std::ostream& AOut) = 0;
};

// The whole document AWriter makes of ARecords, as a run that wrote them one by
// one would have written it.
std::string WrittenRecords(TRecordWriter& AWriter, const std::vector<TPairRecord>& ARecords);

// CSV with the header start,end,outcome,attempt,tries,total_tries,tour, and
// verdict,nodes after them in a proving run.
class TCsvWriter : public TRecordWriter {
public:
    explicit TCsvWriter(bool AProving) : Proving(AProving) {}
    void Begin(std::ostream& AOut) override;
    void Write(std::ostream& AOut, const TPairRecord& ARecord) override;
    void End(std::ostream&) override {}

private:
    bool Proving;
};

// One JSON document: {"size", "budget", "pairs": [...], "summary": {...}}; in a
// proving run each pair has its verdict and nodes, the summary the verdicts. A
// board that is not square names "columns" and "rows" in place of "size".
class TJsonWriter : public TRecordWriter {
public:
    TJsonWriter(int ASize, int ABudget, bool AProving) : TJsonWriter(ASize, ASize, ABudget, AProving) {}
    TJsonWriter(int AColumns, int ARows, int ABudget, bool AProving)
        : Columns(AColumns), Rows(ARows), Budget(ABudget), Proving(AProving)
    {
    }
    void Begin(std::ostream& AOut) override;
    void Write(std::ostream& AOut, const TPairRecord& ARecord) override;
    void End(std::ostream& AOut) override;

private:
    int Columns;
    int Rows;
    int Budget;
    bool Proving;
    bool FFirst = true;
    TRunCounts FCounts;
};
