#pragma once

#include "records.h"

#include <istream>
#include <vector>

// A batch's records as the batch tool writes them (TCsvWriter, TJsonWriter),
// read back: what the batch was, and its pairs in the order written.
struct TRecordFile {
    // The board; the quadrant whose squares every start lies in on an even
    // board, else 0 (the whole board); the budget of the JSON header, 0 in CSV,
    // which does not name it.
    TBatchInfo Batch;
    bool Proving = false;  // the records have their verdicts and nodes
    std::vector<TPairRecord> Records;
};

// Reads the CSV table or the JSON document of a batch of any board of 3 to 16
// columns by 3 to 16 rows. The CSV's board is the smallest that holds every
// square it names.
// Every tour is checked to be one from its pair's start to its end, and the
// JSON summary to count the records. Anything else throws TTourReadError with
// the 1-based line and the reason.
TRecordFile ReadRecordFile(std::istream& AIn);
