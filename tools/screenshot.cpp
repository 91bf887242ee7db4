// Shows the window, finds a tour with a quick animation and saves the window as a
// PNG: quorvane-screenshot [--size N] [--path | --map | --proved-map] FILE.png
// The tour runs from A1 to H7 on 8 x 8 and likewise from the corner to the last
// column's last row but one on other boards. --path shows the tour's path on the
// board; --map runs the whole board and saves its results map window instead;
// --proved-map saves the map window of the whole board run as quorvane-batch
// --all --prove runs it, with the complete search's verdicts.
#include "U_Quorvane.h"
#include "pair_runner.h"
#include "results_actions.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The records of the whole board with every pair the budget leaves open proved.
std::vector<TPairRecord> ProvedBoard(int ASize, int ABudget)
{
    TPairRunner runner;
    runner.Size = ASize;
    runner.Budget = ABudget;
    runner.Prove = true;
    runner.Threads = 4;
    std::vector<TPairRecord> records;
    for (const std::vector<TPair>& pairs : BoardBatches(ASize))
        runner.Run(pairs, [&](const TPairResult& AResult) {
            records.push_back(AResult.Record);
            return true;
        });
    return records;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int size = DefaultBoardSize;
    std::string mode;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--size") == 0) {
        size = std::atoi(argv[arg + 1]);
        arg += 2;
    }
    if (arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-')
        mode = argv[arg++];
    if (arg + 1 != argc || size < MinBoardSize || size > MaxBoardSize
        || (!mode.empty() && mode != "--path" && mode != "--map" && mode != "--proved-map")) {
        std::fputs("usage: quorvane-screenshot [--size N] [--path | --map | --proved-map] FILE.png\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[arg]);
    Tf f(size);
    f.ShowMessage = [](const QString&) {};  // a box would wait for a click
    f.show();
    TResultsMapWindow proved(nullptr);
    QTimer::singleShot(300, &f, [&] {
        if (mode == "--proved-map") {
            proved.SetRecords(ProvedBoard(size, f.Board.MaxMoves), {size, 0, f.Board.MaxMoves});
            proved.resize(proved.sizeHint());
            proved.show();
            QTimer::singleShot(300, &f, [&] { app.exit(proved.grab().save(file) ? 0 : 1); });
            return;
        }
        if (mode == "--map") {
            f.FindBoardBtn->click();
            f.Results->ResultsMapAction->trigger();
            QApplication::processEvents();
            QTimer::singleShot(300, &f, [&] { app.exit(f.Results->MapWindow()->grab().save(file) ? 0 : 1); });
            return;
        }
        f.Results->ShowPathAction->setChecked(mode == "--path");
        f.EndEdt->setText(QString::fromLatin1(CellName(size - 1, size - 2)));
        f.Speedbar->setValue(995);
        f.Find1Btn->click();
        QApplication::processEvents();
        app.exit(f.grab().save(file) ? 0 : 1);
    });
    return app.exec();
}
