#pragma once

#include "board_painter.h"
#include "records.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

enum class TPictureFormat { Png, Svg };

// The format a file name asks for by its suffix, ".png" or ".svg" in any case;
// false for any other name.
bool PictureFormatOf(const QString& AFile, TPictureFormat& AFormat);

// Writes the picture that APaint draws on ASize pixels to AFile, as PNG or SVG by
// the file's suffix. The file is written through a temporary one and renamed at
// the end, so a failed write leaves nothing under AFile. On failure AError says
// what went wrong, naming the file. Needs a QGuiApplication (the offscreen
// platform serves).
bool SavePicture(const QString& AFile, QSize ASize, const std::function<void(QPainter&)>& APaint, QString& AError);

// The board as PaintBoard draws it.
bool SaveBoardPicture(const TBoard& ABoard, const TBoardStyle& AStyle, const QString& AFile, QString& AError);

class TResultsMap;

// The results map of ARecords, as TResultsMap draws it.
bool SaveResultsMap(const std::vector<TPairRecord>& ARecords, const QString& AFile, QString& AError);
// The same for a map laid out already.
bool SaveResultsMap(const TResultsMap& AMap, const QString& AFile, QString& AError);
