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

// Qt's platform plugins say so in a message of their own when the display
// itself cannot be reached.
bool NamesTheDisplay(const QString& AText)
{
    return AText.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive)
        || AText.contains(QLatin1String("wl_display"));
}

// Qt cannot start its platform: the display is named only when it is the cause;
// otherwise Qt's own explanation, with what it said before, is passed on.
[[noreturn]] void FailToStart(const QMessageLogContext& AContext, const QString& AText)
{
    bool display = false;
    for (const THeldMessage& message : Held)
        display = display || NamesTheDisplay(message.Text);
    if (display) {
        std::fputs("quorvane: cannot open a display (is DISPLAY set?); "
                   "to run without one, start it as: xvfb-run -a quorvane\n",
                   stderr);
    } else {
        std::fputs("quorvane: cannot start Qt's platform plugin:\n", stderr);
        for (const THeldMessage& message : Held) {
            const QMessageLogContext context(message.File, message.Line, message.Function, message.Category);
            std::fprintf(stderr, "%s\n", qFormatLogMessage(message.Type, context, message.Text).toLocal8Bit().constData());
        }
        std::fprintf(stderr, "%s\n", qFormatLogMessage(QtFatalMsg, AContext, AText).toLocal8Bit().constData());
    }
    std::_Exit(1);
}

void HoldMessage(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText)
{
    if (AType == QtFatalMsg)
        FailToStart(AContext, AText);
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
