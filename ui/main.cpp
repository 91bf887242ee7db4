#include "U_Quorvane.h"
#include "display_guard.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv)
{
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Knight's tours from every square to every square."));
    parser.addHelpOption();
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Start on the N x N board, 5 to 16 (default 8)."),
                                        QStringLiteral("N"), QString::number(DefaultBoardSize));
    parser.addOption(sizeOption);
    parser.process(app);
    bool isNumber = false;
    const int size = parser.value(sizeOption).toInt(&isNumber);
    if (!isNumber || size < MinBoardSize || size > MaxBoardSize) {
        std::fprintf(stderr, "quorvane: --size takes a board of 5 to 16 squares a side, not '%s'\n",
                     qPrintable(parser.value(sizeOption)));
        return 2;
    }

    Tf f(size);
    f.show();
    return app.exec();
}
