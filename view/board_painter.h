#pragma once

#include "board.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>

#include <vector>

class QPainter;
struct TEndCounts;

// How the board is drawn besides what TBoard holds.
struct TBoardStyle {
    QSize Size{507, 507};  // pixels of the whole board, frame included
    QFont Font;            // the face of names and numbers; the painter sets the sizes
    QPalette Palette;      // the shades of the sunken frame
    bool ShowPath = false;
    // Names and numbers at this many times their designed heights: a board
    // grown past its designed cells scales them with its cells.
    qreal TextScale = 1.0;
    // The path of a closed tour: a whole tour is drawn with the step from its
    // last square back to its first, when that is a knight's move.
    bool ClosedPath = false;
    // Counts from one start square of a board of the shown shape: the board
    // shows them as a heat map instead of its numbers and path, each cell in
    // the colour of its tours with a short figure, and its picture has the heat
    // map's legend under it.
    const TEndCounts* Heat = nullptr;
};

// The face of every text in the program's windows and pictures.
inline constexpr const char* PictureFace = "PT Sans";

// The colour of the path's line and of its end marks.
inline constexpr QColor PathColour{220, 40, 40};

// Side of the whole board of ASize x ASize cells of ACellSize pixels, frame
// included: (cell + 1) * ASize + 3. It is as well the width of a board of ASize
// columns and the height of one of ASize rows.
int BoardSide(int ACellSize, int ASize);
// The whole board of AColumns x ARows cells of ACellSize pixels, frame included.
QSize BoardExtent(int ACellSize, int AColumns, int ARows);
// Display cell (ACol, ARow) in board coordinates of the ASize x ASize board
// ASide pixels wide; 0 <= ACol, ARow < ASize. The cells share the room between
// the frame's lines as evenly as whole pixels allow: where ASide - 3 is no
// multiple of ASize, some are a pixel larger than the others.
QRect BoardCellRect(int ASide, int ASize, int ACol, int ARow);
// The same on a board of AColumns x ARows cells and ABoard pixels, the columns
// sharing its width and the rows its height; 0 <= ACol < AColumns,
// 0 <= ARow < ARows.
QRect BoardCellRect(QSize ABoard, int AColumns, int ARows, int ACol, int ARow);
// The cells' side on that board, whole pixels, on average.
int MeanCell(int ASide, int ASize);
// The same on AColumns x ARows: the smaller of the cells' mean width and mean
// height.
int MeanCell(QSize ABoard, int AColumns, int ARows);

// The display cells of ABoard's moves 1..MoveCount in search order: the path as
// it stands, turned into the user's orientation (cells of ShownColumns() x
// ShownRows()).
std::vector<TPoint> ShownPath(const TBoard& ABoard);

// Draws ABoard as the window shows it, ShownColumns() x ShownRows() cells in
// AStyle.Size pixels, with the frame's top left at (0, 0): only cells that meet
// ADirty are drawn. Reads the board, changes nothing.
void PaintBoard(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle, const QRect& ADirty);
// The same, every cell.
void PaintBoard(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle);

// The pixels between the board and the heat map's legend under it.
inline constexpr int HeatLegendGap = 8;
// Where the heat map's legend lies, on a white card, under a board of
// AStyle.Size pixels: as wide as the board and no narrower than the legend
// needs. Empty without heat.
QRect HeatLegendRect(const TBoardStyle& AStyle);
// The board's picture as the window shows it: the board, and with heat its
// legend under it; the size holds both.
QSize BoardPictureSize(const TBoardStyle& AStyle);
void PaintBoardPicture(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle);
