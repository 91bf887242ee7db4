// Shows the window, finds the tour from A1 to H7 with a quick animation and saves
// the window as a PNG: quorvane-screenshot FILE.png
#include "U_Quorvane.h"

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quorvane-screenshot FILE.png\n", stderr);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    Tf f;
    f.show();
    QTimer::singleShot(300, &f, [&] {
        f.Speedbar->setValue(995);
        f.Find1Btn->click();
        QApplication::processEvents();
        app.exit(f.grab().save(file) ? 0 : 1);
    });
    return app.exec();
}
