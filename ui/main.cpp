#include "U_Quorvane.h"
#include "display_guard.h"
#include "quorvane_version.h"
#include "settings.h"
#include "window_options.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Written in full, or the program fails.
int Answer(const std::string& AText)
{
    return std::fputs(AText.c_str(), stdout) < 0 || std::fflush(stdout) != 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Help and the version are answered before the platform starts, so that
    // they need no display.
    if (const auto answer = EarlyAnswer(std::vector<std::string>(argv + 1, argv + argc)))
        return Answer(*answer == TWindowAnswer::Version ? std::string("quorvane " QUORVANE_VERSION_TEXT "\n")
                                                        : WindowHelpText(*answer == TWindowAnswer::HelpAll));
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    // The settings land where the desktop keeps them: ~/.config/Quorvane/quorvane.conf.
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION_TEXT));

    // Qt has taken its own options out of the command line; the rest is ours.
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments().mid(1))
        args.push_back(arg.toStdString());
    TWindowOptions options;
    if (const auto problem = ParseWindowOptions(args, options)) {
        std::fprintf(stderr, "quorvane: %s\nTry 'quorvane --help'.\n", problem->c_str());
        return 2;
    }
    if (options.ResetSettings)
        TSettings::Reset();

    const TTourShape shape = options.Size.value_or(TSettings().BoardShape());
    Tf f(shape.Columns, shape.Rows);
    f.show();
    return app.exec();
}
