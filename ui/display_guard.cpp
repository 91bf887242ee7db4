#include "display_guard.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct THeldMessage {
    QtMsgType Type;
    const char* File;  // the context's texts are literals of the code that logged
    int Line;
    const char* Function;
    const char* Category;
    QString Text;
};

QtMessageHandler PreviousHandler = nullptr;
bool Guarding = false;
std::vector<THeldMessage> Held;

void HoldMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText)
{
    if (AType == QtFatalMsg) {
        std::fputs("quorvane: cannot open a display (is DISPLAY set?); "
                   "to run without one, start it as: xvfb-run -a quorvane\n",
                   stderr);
        std::_Exit(1);
    }
    Held.push_back({AType, AContext.file, AContext.line, AContext.function, AContext.category, AText});
}

}  // namespace

TDisplayGuard::TDisplayGuard()
{
    PreviousHandler = qInstallMessageHandler(HoldMessage);
    Guarding = true;
}

TDisplayGuard::~TDisplayGuard()
{
    Release();
}

void TDisplayGuard::Release()
{
    if (!Guarding)
        return;
    Guarding = false;
    qInstallMessageHandler(PreviousHandler);
    for (const THeldMessage& message : Held) {
        const QMessageLogContext context(message.File, message.Line, message.Function, message.Category);
        qt_message_output(message.Type, context, message.Text);
    }
    Held.clear();
}
