/*
 * Draws a picture into memory as PNG or SVG and then writes the bytes to a file. The savers hand a
 * size and a paint function to WritePicture, which takes the format from the name, encodes, and
 * only then opens the file, so a picture that fails to encode leaves the disk untouched. Reasons
 * of failure travel up as bare text, and SavePicture puts the file's name to them.
 */
#include "picture_file.h"

#include "results_map.h"

#include <QBuffer>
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
    // Both suffixes have four characters, so one test serves both. AFormat is left as it was
    // whenever the result is false.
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

QByteArray EncodePicture(TPictureFormat AFormat, QSize ASize, const std::function<void(QPainter&)>& APaint)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (AFormat == TPictureFormat::Png) {
        QImage image(ASize, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so whatever APaint leaves out would otherwise show
        // garbage.
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is saved.
            QPainter painter(&image);
            APaint(painter);
        }
        // An image of empty size is null and fails here.
        if (!image.save(&buffer, "PNG"))
            return {};
    } else {
        QSvgGenerator svg;
        // QSvgGenerator takes its device, size and view box only before painting begins, so all of
        // them are set ahead of begin().
        svg.setOutputDevice(&buffer);
        // Sizes are written in millimetres: at 96 pixels per inch a browser shows
        // the picture at its size in pixels.
        svg.setResolution(96);
        svg.setSize(ASize);
        svg.setViewBox(QRect(QPoint(0, 0), ASize));
        svg.setTitle(QStringLiteral("Quorvane"));
        QPainter painter;
        if (!painter.begin(&svg))
            return {};
        APaint(painter);
        // The document is completed when painting ends, so this must come before the data is
        // returned.
        painter.end();
    }
    return data;
}

bool WriteWholeFile(const QString& AFile, const QByteArray& AData, QString& AReason)
{
    // Unbuffered, so that every failed write is seen here and not lost in a
    // flush; the file appears under its name only at the commit.
    QSaveFile file(AFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        AReason = file.errorString();
        return false;
    }
    // One write may take only part of the data, so the loop goes on from where it stopped. Empty
    // data skips the loop and commits an empty file.
    for (qint64 done = 0; done < AData.size();) {
        const qint64 written = file.write(AData.constData() + done, AData.size() - done);
        if (written <= 0) {
            AReason = file.errorString();
            // Drops the temporary file, so AFile keeps whatever it held before.
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        AReason = file.errorString();
        return false;
    }
    return true;
}

bool WritePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AReason)
{
    TPictureFormat format = TPictureFormat::Png;
    if (!PictureFormatOf(AFile, format)) {
        AReason = QStringLiteral("the name must end in .png or .svg");
        return false;
    }
    const QByteArray data = EncodePicture(format, ASize, APaint);
    // Empty data is the one sign of failure that EncodePicture gives.
    if (data.isEmpty()) {
        AReason = QStringLiteral("the picture could not be drawn");
        return false;
    }
    return WriteWholeFile(AFile, data, AReason);
}

bool SavePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AError)
{
    QString reason;
    if (WritePicture(AFile, ASize, APaint, reason))
        return true;
    AError = CannotSave(AFile, reason);
    return false;
}

bool SaveBoardPicture(const TBoard& ABoard, const TBoardStyle& AStyle, const QString& AFile, QString& AError)
{
    // The function captures by reference, which holds because SavePicture calls it before it
    // returns.
    return SavePicture(AFile, BoardPictureSize(AStyle),
                       [&](QPainter& APainter) { PaintBoardPicture(APainter, ABoard, AStyle); }, AError);
}

bool SaveResultsMap(const std::vector<TPairRecord>& ARecords, const QString& AFile, QString& AError)
{
    return SaveResultsMap(TResultsMap(ARecords), AFile, AError);
}

bool SaveResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AError)
{
    return SavePicture(AFile, AMap.Size(), [&](QPainter& APainter) { AMap.Paint(APainter); }, AError);
}

bool WriteResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AReason)
{
    return WritePicture(AFile, AMap.Size(), [&](QPainter& APainter) { AMap.Paint(APainter); }, AReason);
}
