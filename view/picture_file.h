#pragma once

#include "board_painter.h"
#include "records.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

enum class TPictureFormat { Png, Svg };

// The format a file name asks for by its suffix, ".png" or ".svg" in any case;
// false for any other name.
bool PictureFormatOf(const QString& AFile, TPictureFormat& AFormat);

// The picture that APaint draws on ASize pixels, encoded as AFormat; empty when
// it cannot be. Needs a QGuiApplication (the offscreen platform serves).
QByteArray EncodePicture(TPictureFormat AFormat, QSize ASize, const std::function<void(QPainter&)>& APaint);

// Writes AData to AFile through a temporary file beside it that takes AFile's
// name only once every byte is written and the file closed, so a failed write
// leaves nothing under AFile; on failure AReason is the system's reason ("No
// space left on device").
bool WriteWholeFile(const QString& AFile, const QByteArray& AData, QString& AReason);

// Writes the picture that APaint draws on ASize pixels to AFile, as PNG or SVG by
// the file's suffix, as WriteWholeFile writes; on failure AReason says why.
// Needs a QGuiApplication (the offscreen platform serves).
bool WritePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AReason);
// The same, with a failure told as a message that names the file.
bool SavePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AError);

// The board as PaintBoardPicture draws it, on BoardPictureSize pixels.
bool SaveBoardPicture(const TBoard& ABoard, const TBoardStyle& AStyle, const QString& AFile, QString& AError);

class TResultsMap;

// The results map of ARecords, as TResultsMap draws it.
bool SaveResultsMap(const std::vector<TPairRecord>& ARecords, const QString& AFile, QString& AError);
// The same for a map laid out already.
bool SaveResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AError);
// The same, with only the reason of a failure in AReason.
bool WriteResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AReason);
