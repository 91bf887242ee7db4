#include "U_Quorvane.h"
#include "display_guard.h"
#include "quorvane_version.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::puts("quorvane " QUORVANE_VERSION_TEXT) < 0 || std::fflush(stdout) != 0;
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    Tf f;
    f.show();
    return app.exec();
}
