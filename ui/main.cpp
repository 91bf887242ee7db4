#include "U_Quorvane.h"
#include "display_guard.h"
#include "settings.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    // The settings land where the desktop keeps them: ~/.config/Quorvane/quorvane.conf.
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Knight's tours between any two squares of the board."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption reset(QStringLiteral("reset-settings"),
                                   QStringLiteral("Start from the defaults, forgetting every stored setting."));
    options.addOption(reset);
    options.process(app);
    if (options.isSet(reset))
        TSettings::Reset();

    Tf f;
    f.show();
    return app.exec();
}
