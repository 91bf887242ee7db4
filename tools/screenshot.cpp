// Shows the window, finds the tour from A1 to H7 with a quick animation and saves
// the window as a PNG: quorvane-screenshot [--path | --map] FILE.png
// --path shows the tour's path on the board; --map runs the quadrant 1 batch and
// saves its results map window instead.
#include "U_Quorvane.h"
#include "results_actions.h"
#include "results_map_window.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool path = argc == 3 && std::strcmp(argv[1], "--path") == 0;
    const bool map = argc == 3 && std::strcmp(argv[1], "--map") == 0;
    if (argc != 2 && !path && !map) {
        std::fputs("usage: quorvane-screenshot [--path | --map] FILE.png\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[argc - 1]);
    Tf f;
    f.show();
    QTimer::singleShot(300, &f, [&] {
        if (map) {
            f.ShowMessage = [](const QString&) {};  // the batch's summary box
            f.FindAllBtn->click();
            f.Results->ResultsMapAction->trigger();
            QApplication::processEvents();
            QTimer::singleShot(300, &f, [&] { app.exit(f.Results->MapWindow()->grab().save(file) ? 0 : 1); });
            return;
        }
        f.Results->ShowPathAction->setChecked(path);
        f.Speedbar->setValue(995);
        f.Find1Btn->click();
        QApplication::processEvents();
        app.exit(f.grab().save(file) ? 0 : 1);
    });
    return app.exec();
}
