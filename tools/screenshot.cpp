// Shows the window, finds a tour with a quick animation and saves the window as a
// PNG: quorvane-screenshot [--size N|CxR] [--path | --map | --proved-map | --heat] FILE.png
// The tour runs from A1 to H7 on 8 x 8 and likewise from the corner to the last
// column's last row but one on other square boards; on any other board between
// the squares the window offers. --path shows the tour's path on the
// board; --map runs the whole board and saves its results map window instead;
// --proved-map does the same with "Prove what the budget leaves open" checked,
// so that the map shows the complete search's verdicts; --heat counts the tours
// from A1 to every end square and shows them as the board's heat map.
#include "U_Quorvane.h"
#include "answer_controls.h"
#include "arguments.h"
#include "results_actions.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::optional<TTourShape> shape = TTourShape();
    std::string mode;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--size") == 0) {
        shape = ParseBoardShape(argv[arg + 1]);
        arg += 2;
    }
    if (arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-')
        mode = argv[arg++];
    if (arg + 1 != argc || !shape
        || (!mode.empty() && mode != "--path" && mode != "--map" && mode != "--proved-map" && mode != "--heat")) {
        std::fputs("usage: quorvane-screenshot [--size N|CxR] [--path | --map | --proved-map | --heat] FILE.png\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[arg]);
    Tf f(shape->Columns, shape->Rows);
    f.Model.ShowMessage = [](const QString&) {};  // a box would wait for a click
    f.show();
    QTimer::singleShot(300, &f, [&] {
        if (mode == "--map" || mode == "--proved-map") {
            f.Answers->ProveBox->setChecked(mode == "--proved-map");
            f.FindBoardBtn->click();
            f.Results->ResultsMapAction->trigger();
            QApplication::processEvents();
            QTimer::singleShot(300, &f, [&] { app.exit(f.Results->MapWindow()->grab().save(file) ? 0 : 1); });
            return;
        }
        if (mode == "--heat") {
            f.EndEdt->clear();
            f.Answers->CountBtn->click();
            QApplication::processEvents();
            app.exit(f.grab().save(file) ? 0 : 1);
            return;
        }
        f.Results->ShowPathAction->setChecked(mode == "--path");
        if (shape->Columns == shape->Rows && shape->Columns >= MinBoardSize)
            f.EndEdt->setText(QString::fromLatin1(CellName(shape->Columns - 1, shape->Columns - 2)));
        f.Speedbar->setValue(995);
        f.Find1Btn->click();
        QApplication::processEvents();
        app.exit(f.grab().save(file) ? 0 : 1);
    });
    return app.exec();
}
