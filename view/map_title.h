#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QPainter;

// What the pictures of maps share: their face, their margin and the title lines
// at their top, the first larger and bold.

// The face of the pictures at APixelHeight pixels.
QFont MapFont(int APixelHeight, bool ABold = false);

// The white margin around a map.
inline constexpr int MapMargin = 12;

// The height of the title lines with the gap under them, and the width of the
// longest.
int MapTitleHeight(const std::vector<QString>& ALines);
int MapTitleWidth(const std::vector<QString>& ALines);
// Paints the title lines in the margin's corner of a map AWidth pixels wide.
void PaintMapTitle(QPainter& APainter, const std::vector<QString>& ALines, int AWidth);
