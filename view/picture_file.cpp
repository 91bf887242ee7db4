#include "picture_file.h"

#include "results_map.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

QString CannotSave(const QString& AFile, const QString& AReason)
{
    return QStringLiteral("Cannot save \"%1\": %2").arg(AFile, AReason);
}

}  // namespace

bool PictureFormatOf(const QString& AFile, TPictureFormat& AFormat)
{
    // A name before the suffix: ".png" alone is a hidden file without a format.
    const QString name = QFileInfo(AFile).fileName();
    if (name.size() <= 4)
        return false;
    if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        AFormat = TPictureFormat::Png;
        return true;
    }
    if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        AFormat = TPictureFormat::Svg;
        return true;
    }
    return false;
}

bool SavePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AError)
{
    TPictureFormat format = TPictureFormat::Png;
    if (!PictureFormatOf(AFile, format)) {
        AError = CannotSave(AFile, QStringLiteral("the name must end in .png or .svg"));
        return false;
    }
    QSaveFile file(AFile);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = CannotSave(AFile, file.errorString());
        return false;
    }

    if (format == TPictureFormat::Png) {
        QImage image(ASize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            APaint(painter);
        }
        if (!image.save(&file, "PNG")) {
            file.cancelWriting();
            AError = CannotSave(AFile, file.error() != QFileDevice::NoError ? file.errorString()
                                                                            : QStringLiteral("the picture could not be written"));
            return false;
        }
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // Sizes are written in millimetres: at 96 pixels per inch a browser shows
        // the picture at its size in pixels.
        svg.setResolution(96);
        svg.setSize(ASize);
        svg.setViewBox(QRect(QPoint(0, 0), ASize));
        svg.setTitle(QStringLiteral("Quorvane"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            file.cancelWriting();
            AError = CannotSave(AFile, QStringLiteral("the picture could not be written"));
            return false;
        }
        APaint(painter);
        painter.end();
    }

    if (!file.commit()) {
        AError = CannotSave(AFile, file.errorString());
        return false;
    }
    return true;
}

bool SaveBoardPicture(const TBoard& ABoard, const TBoardStyle& AStyle, const QString& AFile, QString& AError)
{
    const int side = BoardSide(AStyle.CellSize, ABoard.BoardSize);
    return SavePicture(AFile, QSize(side, side), [&](QPainter& APainter) { PaintBoard(APainter, ABoard, AStyle); }, AError);
}

bool SaveResultsMap(const std::vector<TPairRecord>& ARecords, const QString& AFile, QString& AError)
{
    return SaveResultsMap(TResultsMap(ARecords), AFile, AError);
}

bool SaveResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AError)
{
    return SavePicture(AFile, AMap.Size(), [&](QPainter& APainter) { AMap.Paint(APainter); }, AError);
}
