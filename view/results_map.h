#pragma once

#include "records.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QPointF;

// The picture of a batch: for each start square a small board of its end
// squares, of the board's columns and rows, each coloured by the pair's outcome
// and by the rung that found the tour (or, in a proving batch, by the complete
// search's verdict), placed as the start squares lie on the board, with a
// legend of the colours it shows. It is laid out once at a natural size in
// pixels; whoever shows it scales the painter.
class TResultsMap {
public:
    // The batch read off the records (BatchOf).
    explicit TResultsMap(std::vector<TPairRecord> ARecords = {});
    TResultsMap(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch);

    const std::vector<TPairRecord>& Records() const { return FRecords; }
    const TBatchInfo& Batch() const { return FBatch; }
    QSize Size() const { return FSize; }
    // "Quadrant 1 of the 8 x 8 board, budget 100", "The whole 9 x 6 board".
    QString Heading() const;

    // Draws the whole map with its top left at (0, 0), in natural pixels.
    void Paint(QPainter& APainter) const;

    // The end square's cell of pair (AStart, AEnd) in natural pixels; empty when
    // the map holds no such pair.
    QRect CellRect(TPoint AStart, TPoint AEnd) const;
    // The pair whose cell holds APoint (natural pixels), or none.
    const TPairRecord* RecordAt(const QPointF& APoint) const;
    // The side of an end square's cell in natural pixels.
    static int CellSide();

    struct TLegendEntry {
        QColor Colour;
        QString Text;
        QRect Swatch;  // in natural pixels
    };
    // Which colour is which, for the colours the map shows, in a fixed order.
    std::vector<TLegendEntry> Legend() const;

    // The colour of a pair's cell, as the legend names it.
    static QColor Colour(const TPairRecord& ARecord);
    // One line about a pair: squares, outcome, rung and tries, or the verdict.
    static QString Describe(const TPairRecord& ARecord);
    // A complete batch as its records show it: the board's columns and rows from
    // the squares they name (a square board by its Size, any other by its
    // Columns and Rows), a quadrant when every start square lies in one; no
    // budget.
    static TBatchInfo BatchOf(const std::vector<TPairRecord>& ARecords);

    // The pixel height of the map's smallest text at its natural size.
    static constexpr int SmallestTextHeight = 11;

private:
    struct TBlock {
        TPoint Start;
        QRect Area;                     // the small board's cells
        std::vector<int> RecordOfEnd;   // index into FRecords by row * columns + col, -1 for none
    };
    // "From B1" above the small board.
    static QString LabelOf(const TBlock& ABlock);
    const TBlock* BlockOf(TPoint AStart) const;
    std::vector<TLegendEntry> ShownEntries() const;
    std::vector<QString> TitleLines() const;

    std::vector<TPairRecord> FRecords;
    TBatchInfo FBatch;
    std::vector<TBlock> FBlocks;
    std::vector<int> FBlockOfStart;     // index into FBlocks by row * columns + col, -1 for none
    int FBlockWidth = 0;                // of one column of small boards
    std::vector<TLegendEntry> FLegend;  // with their swatches
    int FLegendWidth = 0;               // of one column
    QSize FSize;
};
