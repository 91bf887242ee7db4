#pragma once

#include "records.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QPointF;

// The picture of a batch: for each start square a small 8 x 8 board of its end
// squares, each coloured by the pair's outcome and by the rung that found the
// tour, placed as the start squares lie on the board, with a legend. It is laid
// out once at a natural size in pixels; whoever shows it scales the painter.
class TResultsMap {
public:
    explicit TResultsMap(std::vector<TPairRecord> ARecords = {});

    const std::vector<TPairRecord>& Records() const { return FRecords; }
    QSize Size() const { return FSize; }

    // Draws the whole map with its top left at (0, 0), in natural pixels.
    void Paint(QPainter& APainter) const;

    // The end square's cell of pair (AStart, AEnd) in natural pixels; empty when
    // the map holds no such pair.
    QRect CellRect(TPoint AStart, TPoint AEnd) const;
    // The pair whose cell holds APoint (natural pixels), or none.
    const TPairRecord* RecordAt(const QPointF& APoint) const;

    struct TLegendEntry {
        QColor Colour;
        QString Text;
        QRect Swatch;  // in natural pixels
    };
    // Which colour is which, in the order the legend lists them.
    std::vector<TLegendEntry> Legend() const;

    // The colour of a pair's cell, as the legend names it.
    static QColor Colour(const TPairRecord& ARecord);
    // One line about a pair: squares, outcome, rung and tries.
    static QString Describe(const TPairRecord& ARecord);

    // The pixel height of the map's smallest text at its natural size.
    static constexpr int SmallestTextHeight = 11;

private:
    struct TBlock {
        TPoint Start;
        QRect Area;                     // the small board's 64 cells
        std::vector<int> RecordOfEnd;   // index into FRecords by row * 8 + col, -1 for none
    };
    const TBlock* BlockOf(TPoint AStart) const;

    std::vector<TPairRecord> FRecords;
    std::vector<TBlock> FBlocks;
    QRect FLegend;
    QSize FSize;
};
