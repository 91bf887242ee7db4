// A whole quadrant batch and a whole board in the window (offscreen, slider at its
// maximum, the pairs on every core) against the batch tool on the same pairs and
// budget, also on every core; the painters of the board, with and without the
// path, and of a quadrant's results map. Run with QT_QPA_PLATFORM=offscreen.
#include "U_Quorvane.h"
#include "batch_tool.h"
#include "board_painter.h"
#include "board_view.h"
#include "command_runner.h"
#include "results_map.h"
#include "window_commands.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

int BudgetIndex(int ABudget)
{
    return ABudget == 100 ? 0 : ABudget == 1000 ? 1 : 2;
}

void BM_WindowQuadrant(benchmark::State& AState)
{
    Tf f;
    f.Model.ShowMessage = [](const QString&) {};
    f.show();
    QCoreApplication::processEvents();
    f.RadioItems[BudgetIndex(static_cast<int>(AState.range(0)))]->click();
    for (auto _ : AState)
        f.FindAllBtn->click();
    AState.counters["tried"] = f.Model.Jobs.Stats.Tried;
}

void BM_BatchToolQuadrant(benchmark::State& AState)
{
    const std::vector<std::string> args{"--quadrant", "1", "--budget", std::to_string(AState.range(0))};
    for (auto _ : AState) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunBatchTool(args, out, err));
    }
}

// A shown window on the ASize x ASize board at budget 1000, its boxes unseen.
std::unique_ptr<Tf> BoardWindow(int ASize)
{
    auto f = std::make_unique<Tf>(ASize);
    f->Model.ShowMessage = [](const QString&) {};
    f->show();
    QCoreApplication::processEvents();
    f->RadioItems[BudgetIndex(1000)]->click();
    return f;
}

// Every start square against every end square at budget 1000, as
// `quorvane-batch --all --size N --budget 1000` runs them.
void BM_WindowBoard(benchmark::State& AState)
{
    const int size = static_cast<int>(AState.range(0));
    const std::unique_ptr<Tf> f = BoardWindow(size);
    const std::vector<TPair> pairs = BoardPairs(size);
    for (auto _ : AState)
        f->Commands->RunBatch(pairs, TSummaryKind::Board);
    AState.counters["tried"] = static_cast<double>(f->Model.Records().size());
}

void BM_BatchToolBoard(benchmark::State& AState)
{
    const std::vector<std::string> args{"--all", "--size", std::to_string(AState.range(0)), "--budget", "1000"};
    for (auto _ : AState) {
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunBatchTool(args, out, err));
    }
}

// The whole board in the window and in the batch tool by turns, each pair of
// runs timed together, so that a machine that other work slows slows both: the
// medians of the two times and of their ratio, window over tool.
void BM_WindowAgainstBatchTool(benchmark::State& AState)
{
    const int size = static_cast<int>(AState.range(0));
    const std::unique_ptr<Tf> f = BoardWindow(size);
    const std::vector<TPair> pairs = BoardPairs(size);
    const std::vector<std::string> args{"--all", "--size", std::to_string(size), "--budget", "1000"};
    using TClock = std::chrono::steady_clock;
    std::vector<double> window, tool, ratios;
    for (auto _ : AState) {
        const TClock::time_point start = TClock::now();
        f->Commands->RunBatch(pairs, TSummaryKind::Board);
        const TClock::time_point between = TClock::now();
        std::ostringstream out, err;
        benchmark::DoNotOptimize(RunBatchTool(args, out, err));
        const TClock::time_point end = TClock::now();
        window.push_back(std::chrono::duration<double, std::milli>(between - start).count());
        tool.push_back(std::chrono::duration<double, std::milli>(end - between).count());
        ratios.push_back(window.back() / tool.back());
    }
    const auto median = [](std::vector<double> AValues) {
        std::nth_element(AValues.begin(), AValues.begin() + static_cast<std::ptrdiff_t>(AValues.size() / 2), AValues.end());
        return AValues[AValues.size() / 2];
    };
    AState.counters["window_ms"] = median(window);
    AState.counters["tool_ms"] = median(tool);
    AState.counters["ratio"] = median(ratios);
}

// One whole repaint of the board at its designed size, showing the tour from
// A1 to the last column's last row but one (H7 on 8 x 8).
void BM_PaintBoard(benchmark::State& AState)
{
    const int size = static_cast<int>(AState.range(0));
    TBoard board(size);
    TTourHost host;
    TTourJobs jobs(board, host);
    if (!jobs.FindSingleTour(0, 0, size - 1, size - 2)) {
        AState.SkipWithError("no tour to show");
        return;
    }
    // The board's designed place in the window.
    TBoardView view(board, QRect(0, 0, 513, 505), nullptr);
    view.setFont(Tf::WindowFont(11));
    view.SetShowPath(AState.range(1) != 0);
    const TBoardStyle style = view.Style();
    QImage image(style.Size, QImage::Format_RGB32);
    for (auto _ : AState) {
        QPainter painter(&image);
        PaintBoard(painter, board, style);
    }
}

void BM_PaintResultsMap(benchmark::State& AState)
{
    TBoard board;
    TTourHost host;
    TTourJobs jobs(board, host);
    board.MaxMoves = 100;
    jobs.FindAllInQuadrant(1);
    const TResultsMap map(jobs.Records);
    QImage image(map.Size(), QImage::Format_RGB32);
    for (auto _ : AState) {
        QPainter painter(&image);
        map.Paint(painter);
    }
}

}  // namespace

// On a shared machine the fastest of several repetitions is the steadiest figure.
double Fastest(const std::vector<double>& ATimes)
{
    return *std::min_element(ATimes.begin(), ATimes.end());
}

BENCHMARK(BM_WindowQuadrant)
    ->ArgName("budget")->Arg(100)->Arg(1000)->Arg(5000)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BatchToolQuadrant)
    ->ArgName("budget")->Arg(100)->Arg(1000)->Arg(5000)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);

BENCHMARK(BM_WindowBoard)
    ->ArgName("size")->Arg(8)->Arg(12)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_BatchToolBoard)
    ->ArgName("size")->Arg(8)->Arg(12)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);

BENCHMARK(BM_WindowAgainstBatchTool)->ArgName("size")->Arg(8)->Arg(12)->Iterations(60)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PaintBoard)
    ->ArgNames({"size", "path"})->Args({8, 0})->Args({8, 1})->Args({12, 0})
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_PaintResultsMap)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ComputeStatistics("min", Fastest);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
