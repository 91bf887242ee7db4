#pragma once

#include "end_counts.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QPointF;

// The heat of the tour counts from one start square: each end square coloured
// on a logarithmic ramp from the smallest count above 0 (lightest) to the
// largest (darkest), so that 12 tours and 12 billion stand apart; the squares
// without a tour and the start square in neutral colours of their own.

// The heat of a count above 0, from 0 (the least of the map) to 1 (the most).
class THeatScale {
public:
    explicit THeatScale(const TEndCounts& ACounts);
    THeatScale(TExactCount ALeast, TExactCount AMost);

    // Whether any end square has a tour; without one the ramp has no ends.
    bool HasTours() const { return FMost > 0; }
    TExactCount Least() const { return FLeast; }
    TExactCount Most() const { return FMost; }
    // 0 .. 1 by the logarithm of ATours; 1 for every count when all are equal.
    double Heat(TExactCount ATours) const;
    // The ramp's colour of ATours above 0.
    QColor Colour(TExactCount ATours) const { return RampColour(Heat(ATours)); }

    // The ramp itself, light to dark; AHeat is clamped to 0 .. 1.
    static QColor RampColour(double AHeat);

private:
    TExactCount FLeast = 0;
    TExactCount FMost = 0;
};

// The neutral colours: a square with no tour (by the colour rule or none
// found), and the start square.
inline constexpr QColor NoTourColour{222, 222, 222};
inline constexpr QColor StartSquareColour{70, 70, 70};

// The colour of square ASquare of ACounts: its heat, or a neutral colour.
QColor CountColour(const TEndCounts& ACounts, TPoint ASquare);
// Black or white, whichever reads better on ABackground.
QColor TextColourOn(const QColor& ABackground);

// A figure short enough for a cell: "304", "1,728", "12.3k", "4.56M", "6.1e10".
QString ShortCount(TExactCount ATours);
// Every digit, grouped in threes: "12,345".
QString GroupedCount(TExactCount ATours);
// What a square holds, in a line: "C5: 12,345 tours from A1", "B2: no tour from
// A1 (same colour)", "A1: the start square".
QString CountTip(const TEndCounts& ACounts, TPoint ASquare);

// The legend's natural height in pixels, and its least width.
inline constexpr int CountLegendHeight = 64;
inline constexpr int CountLegendWidth = 280;
// Draws the legend of ACounts into ARect: the ramp with its end figures, then
// the swatches of "no tour" and of the start square.
void PaintCountLegend(QPainter& APainter, const TEndCounts& ACounts, const QRect& ARect);
// Marks the start square in its cell ACell (a ring), as the map and its legend do.
void PaintStartMark(QPainter& APainter, const QRect& ACell);

// The picture of one start square's counts: a title (board, start, exact
// total), the board's cells coloured by their heat with their names and short
// figures, A1 at the top left as on the board, and the legend below. It is laid out once at
// a natural size in pixels; whoever shows it scales the painter.
class TCountMap {
public:
    explicit TCountMap(TEndCounts ACounts);

    const TEndCounts& Counts() const { return FCounts; }
    QSize Size() const { return FSize; }
    // "Tours from A1 on the 5 x 5 board", "304 tours in all".
    std::vector<QString> TitleLines() const;

    // Draws the whole map with its top left at (0, 0), in natural pixels.
    void Paint(QPainter& APainter) const;

    // The cell of ASquare in natural pixels; empty for a square off the board.
    QRect CellRect(TPoint ASquare) const;
    // The square whose cell holds APoint (natural pixels), or none.
    std::optional<TPoint> EndAt(const QPointF& APoint) const;
    // CountTip of ASquare.
    QString Tip(TPoint ASquare) const { return CountTip(FCounts, ASquare); }

    // The side of a cell in natural pixels.
    static constexpr int CellSide = 47;

private:
    TEndCounts FCounts;
    QRect FBoard;   // every cell, without the frame
    QRect FLegend;
    QSize FSize;
};
