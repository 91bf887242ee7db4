/*
 * Runs the program from its command line to its event loop. A lone --version is answered first;
 * otherwise the application object is created under the display guard, the options are read, and a
 * requested reset is done before the board size is taken from the settings or from --size. The
 * window then opens on that size, and app.exec() gives the exit status.
 */
#include "U_Quorvane.h"
#include "display_guard.h"
#include "quorvane_version.h"
#include "settings.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // Answered before the platform starts, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::puts("quorvane " QUORVANE_VERSION_TEXT) < 0 || std::fflush(stdout) != 0;
    // Must stand before QApplication, whose constructor starts the platform plugin; the release
    // right after it lets later messages out at once.
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    // The settings land where the desktop keeps them: ~/.config/Quorvane/quorvane.conf.
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION_TEXT));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Knight's tours between any two squares of the board."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption reset(QStringLiteral("reset-settings"),
                                   QStringLiteral("Start from the defaults, forgetting every stored setting."));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Start on the N x N board, 5 to 16 (default: the last one, 8 at first)."),
                                        QStringLiteral("N"));
    options.addOption(reset);
    options.addOption(sizeOption);
    options.process(app);
    if (options.isSet(reset))
        TSettings::Reset();

    // Read after the reset, so that --reset-settings without --size opens on the default size.
    int size = TSettings().Int(TSetting::BoardSize);
    if (options.isSet(sizeOption)) {
        bool isNumber = false;
        // For text such as 8x toInt gives 0 and sets isNumber to false, so the message quotes the
        // text as typed.
        size = options.value(sizeOption).toInt(&isNumber);
        if (!isNumber || size < MinBoardSize || size > MaxBoardSize) {
            std::fprintf(stderr, "quorvane: --size takes a board of 5 to 16 squares a side, not '%s'\n",
                         qPrintable(options.value(sizeOption)));
            return 2;
        }
    }

    // Declared after app, so the window is destroyed before it, as Qt requires of widgets.
    Tf f(size);
    f.show();
    return app.exec();
}
