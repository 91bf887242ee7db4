#include "U_Quorvane.h"
#include "display_guard.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TDisplayGuard guard;
    QApplication app(argc, argv);
    guard.Release();
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    Tf f;
    f.show();
    return app.exec();
}
