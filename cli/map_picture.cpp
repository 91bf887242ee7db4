#include "map_picture.h"

#include "board_painter.h"
#include "count_map.h"
#include "picture_file.h"
#include "results_map.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace {

// Qt's notes about its own setting up (a runtime folder it makes for itself, and
// the like) are no concern of the tool's user; its errors still show, as the
// tool's other messages do.
void QuietNotes(QtMsgType AType, const QMessageLogContext&, const QString& AText)
{
    if (AType == QtCriticalMsg || AType == QtFatalMsg)
        std::fprintf(stderr, "quorvane-batch: %s\n", qPrintable(AText));
}

// Draws a picture with Qt's GUI up on the offscreen platform (the batch tool
// never shows a window: the offscreen platform draws the same): ADraw writes
// into the file it is given, or fails with the reason, which goes into AError.
// The maps measure their texts as they are laid out, so ADraw makes them.
bool DrawOffscreen(const std::string& AFile, const std::function<bool(const QString& AFile, QString& AReason)>& ADraw,
                   std::string& AError)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietNotes);
    int argc = 1;
    char name[] = "quorvane-batch";
    char* argv[] = {name, nullptr};
    const QGuiApplication application(argc, argv);
    // The window's face, where it is installed, for the picture's every text.
    QGuiApplication::setFont(QFont(QString::fromLatin1(PictureFace)));
    QString reason;
    if (ADraw(QString::fromLocal8Bit(AFile.data(), static_cast<qsizetype>(AFile.size())), reason))
        return true;
    AError = reason.toStdString();
    return false;
}

}  // namespace

extern "C" bool QuorvaneSaveMapPicture(const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                                       const std::string& AFile, std::string& AError)
{
    return DrawOffscreen(
        AFile,
        [&](const QString& AName, QString& AReason) {
            return WriteResultsMap(TResultsMap(ARecords, ABatch), AName, AReason);
        },
        AError);
}

extern "C" bool QuorvaneSaveCountMapPicture(const TEndCounts& ACounts, const std::string& AFile, std::string& AError)
{
    return DrawOffscreen(
        AFile,
        [&](const QString& AName, QString& AReason) {
            const TCountMap map(ACounts);
            return WritePicture(AName, map.Size(), [&](QPainter& APainter) { map.Paint(APainter); }, AReason);
        },
        AError);
}
