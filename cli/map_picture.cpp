#include "map_picture.h"

#include "board_painter.h"
#include "picture_file.h"
#include "results_map.h"

#include <QFont>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's notes about its own setting up (a runtime folder it makes for itself, and
// the like) are no concern of the tool's user; its errors still show, as the
// tool's other messages do.
void QuietNotes(QtMsgType AType, const QMessageLogContext&, const QString& AText)
{
    if (AType == QtCriticalMsg || AType == QtFatalMsg)
        std::fprintf(stderr, "quorvane-batch: %s\n", qPrintable(AText));
}

}  // namespace

extern "C" bool QuorvaneSaveMapPicture(const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                                       const std::string& AFile, std::string& AError)
{
    // The batch tool never shows a window: the offscreen platform draws the same.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietNotes);
    int argc = 1;
    char name[] = "quorvane-batch";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    // The window's face, where it is installed, for the picture's every text.
    QGuiApplication::setFont(QFont(QString::fromLatin1(PictureFace)));
    QString reason;
    if (WriteResultsMap(TResultsMap(ARecords, ABatch), QString::fromLocal8Bit(AFile.data(), static_cast<qsizetype>(AFile.size())), reason))
        return true;
    AError = reason.toStdString();
    return false;
}
