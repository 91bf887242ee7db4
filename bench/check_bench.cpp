// Reading and checking tours as the check command does: 4096 records of one
// 16 x 16 tour, as CSV and as JSON, read a tour at a time and each checked.
#include "record_writers.h"
#include "tour_check.h"
#include "tour_jobs.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// The records as the batch tool writes them, as CSV or JSON; empty when the
// search finds no tour.
std::string Records(bool AJson)
{
    TTourHost host;
    TBoard board(16);
    TTourJobs jobs(board, host);
    if (!jobs.FindSingleTour(0, 0, 14, 15))
        return {};
    const TPairRecord& record = jobs.Records.back();
    TCsvWriter csv(false);
    TJsonWriter json(16, 1000, false);
    TRecordWriter& writer = AJson ? static_cast<TRecordWriter&>(json) : csv;
    std::ostringstream out;
    writer.Begin(out);
    for (int k = 0; k < 4096; ++k)
        writer.Write(out, record);
    writer.End(out);
    return out.str();
}

void BM_CheckRecords(benchmark::State& AState)
{
    const std::string text = Records(AState.range(0) == 1);
    if (text.empty()) {
        AState.SkipWithError("no tour from A1 to O16");
        return;
    }
    std::int64_t valid = 0;
    for (auto _ : AState) {
        std::istringstream in(text);
        TTourReader reader(in);
        while (const auto tour = reader.Next())
            valid += CheckTour(*tour).Valid() ? 1 : 0;
    }
    benchmark::DoNotOptimize(valid);
    AState.SetItemsProcessed(AState.iterations() * 4096);
    AState.SetBytesProcessed(AState.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckRecords)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
