/*
 * Draws the results of a batch as a grid of small boards, one for each start square, whose cells
 * are coloured by the record of that start and end. The constructor does all the layout: it groups
 * the records into FBlocks, finds the legend lines in use, and gives each block its Area. Paint,
 * CellRect and RecordAt then only read that layout. Blocks refer to records by their index in
 * FRecords, so the records must not be reordered or removed once the map is built. Colour picks
 * the colour of a record both for its cell and for the choice of legend lines.
 */
#include "results_map.h"

#include "batch_plan.h"
#include "board_painter.h"
#include "map_title.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int LabelHeight = 14;
constexpr int Pitch = 10;  // end cells are Pitch - 1 pixels with a white line between
constexpr int Gap = 12;
constexpr int LegendGap = 16;
constexpr int LegendLine = 18;
constexpr int LegendWidth = 220;  // at least; wider for a longer line
constexpr int SwatchGap = 7;
constexpr int Swatch = 12;
// A grid at least this many legend columns wide has its legend above it, in
// columns, rather than beside it.
constexpr int LegendAboveFrom = 3;

// Indexed by the value of a TAttempt, in Colour as in LegendEntries, so the order here must follow
// the values of that type.
constexpr std::array<QColor, 8> AttemptColours{{
    {46, 160, 67},    // plain
    {150, 210, 100},  // reversed
    {31, 119, 180},   // rotated 90
    {130, 190, 235},  // rotated 90 reversed
    {128, 80, 180},   // rotated 180
    {200, 160, 230},  // rotated 180 reversed
    {230, 120, 0},    // rotated 270
    {250, 200, 120},  // rotated 270 reversed
}};
// ShownEntries matches cells to legend lines by their RGB value alone, so no two of these colours,
// nor one of them and an attempt's, may be equal.
constexpr QColor CompleteColour{231, 41, 138};
constexpr QColor UnsolvedColour{214, 39, 40};
constexpr QColor NoTourColour{90, 50, 20};
constexpr QColor UndecidedColour{245, 215, 0};
constexpr QColor SameColourColour{232, 232, 232};
constexpr QColor StartColour{64, 64, 64};
// The same white as the background: a square that was not run looks empty within the frame of its
// board.
constexpr QColor NotRunColour{255, 255, 255};
constexpr QColor LineColour{120, 120, 120};

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare));
}

// "rotated 90 reversed" for rotated-90-reversed.
QString AttemptText(TAttempt AAttempt)
{
    const std::string_view name = AttemptName(AAttempt);
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).replace(QLatin1Char('-'), QLatin1Char(' '));
}

using TLegendEntry = TResultsMap::TLegendEntry;

// Every line the legend can have, in its order, without places. The colour rule
// of a board of an odd number of squares is not one of two colours, so its line
// says so.
std::vector<TLegendEntry> LegendEntries(int ASquares)
{
    std::vector<TLegendEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({AttemptColours[static_cast<std::size_t>(i)],
                           QStringLiteral("Solved, ") + AttemptText(static_cast<TAttempt>(i)), {}});
    entries.push_back({CompleteColour, QStringLiteral("Found by the complete search"), {}});
    entries.push_back({UnsolvedColour, QStringLiteral("Not solved"), {}});
    entries.push_back({NoTourColour, QStringLiteral("No tour exists"), {}});
    entries.push_back({UndecidedColour, QStringLiteral("Undecided"), {}});
    entries.push_back({SameColourColour,
                       ASquares % 2 == 0 ? QStringLiteral("Same colour, not searched")
                                         : QStringLiteral("Ruled out by the colour rule, not searched"),
                       {}});
    entries.push_back({StartColour, QStringLiteral("The start square"), {}});
    entries.push_back({NotRunColour, QStringLiteral("Not run (batch stopped)"), {}});
    return entries;
}

bool HoldsSquare(int AColumns, int ARows, TPoint ASquare)
{
    return ASquare.X >= 0 && ASquare.X < AColumns && ASquare.Y >= 0 && ASquare.Y < ARows;
}

// Index of ASquare in a table of a board AColumns wide, row by row.
std::size_t IndexOf(int AColumns, TPoint ASquare)
{
    // The square must be on the board. With 5 columns, {2, 3} gives 17, but {5, 0} would give 5,
    // the index of {0, 1}, with no sign of the mistake.
    return static_cast<std::size_t>(ASquare.Y * AColumns + ASquare.X);
}

}  // namespace

// Infers the board from the records alone: the smallest one that holds every start and end, within
// the limits on a side. Squares are counted from 0, so a highest column of 7 means 8 columns. No
// budget is set here.
TBatchInfo TResultsMap::BatchOf(const std::vector<TPairRecord>& ARecords)
{
    TBatchInfo batch;
    if (ARecords.empty())
        return batch;
    int highestCol = 0, highestRow = 0;
    for (const TPairRecord& record : ARecords) {
        highestCol = std::max({highestCol, record.Start.X, record.End.X});
        highestRow = std::max({highestRow, record.Start.Y, record.End.Y});
    }
    const int columns = std::clamp(highestCol + 1, MinBoardSide, MaxBoardSide);
    const int rows = std::clamp(highestRow + 1, MinBoardSide, MaxBoardSide);
    if (columns == rows) {
        batch.Size = columns;
    } else {
        // A Size of 0 goes with a board that is not square, whose sides are in Columns and Rows; a
        // square board sets Size alone.
        batch.Size = 0;
        batch.Columns = columns;
        batch.Rows = rows;
    }
    const int boardColumns = batch.BoardColumns();
    const int boardRows = batch.BoardRows();
    if (!HasQuadrants(boardColumns, boardRows))
        return batch;
    const int halfColumns = boardColumns / 2;
    const int halfRows = boardRows / 2;
    // Takes the first quadrant that holds every start; the ends are not looked at, as they may lie
    // anywhere. On 8 x 8 a quadrant with its base at {4, 0} accepts columns 4 to 7 and rows 0 to
    // 3. If none fits, Quadrant keeps its default.
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
        const TPoint base = QuadrantBase(quadrant, boardColumns, boardRows);
        if (std::all_of(ARecords.begin(), ARecords.end(), [&](const TPairRecord& ARecord) {
                return ARecord.Start.X >= base.X && ARecord.Start.X < base.X + halfColumns && ARecord.Start.Y >= base.Y
                       && ARecord.Start.Y < base.Y + halfRows;
            })) {
            batch.Quadrant = quadrant;
            break;
        }
    }
    return batch;
}

// ARecords is copied into the other constructor and not moved, because the order in which the two
// arguments are evaluated is not fixed: a move could empty the records before BatchOf reads them.
TResultsMap::TResultsMap(std::vector<TPairRecord> ARecords)
    : TResultsMap(ARecords, BatchOf(ARecords))
{
}

// Works in an order that later steps rely on: blocks first, then the width of their labels, then
// the size of the grid, which decides where the legend goes, and last the Area of each block,
// which depends on the legend's height.
TResultsMap::TResultsMap(std::vector<TPairRecord> ARecords, const TBatchInfo& ABatch)
    : FRecords(std::move(ARecords))
    , FBatch(ABatch)
{
    const int columns = FBatch.BoardColumns();
    const int rows = FBatch.BoardRows();
    const QSize smallBoard(Pitch * columns, Pitch * rows);
    const std::size_t squares = static_cast<std::size_t>(columns * rows);

    // One small board per start square, in the order the batch reached them.
    FBlockOfStart.assign(squares, -1);
    int minCol = INT_MAX, minRow = INT_MAX, maxCol = INT_MIN, maxRow = INT_MIN;
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        const TPairRecord& record = FRecords[i];
        // A record whose start is off the board gets no block and is not drawn, but it stays in
        // FRecords and is still counted in the title.
        if (!HoldsSquare(columns, rows, record.Start))
            continue;
        // The reference is into FBlockOfStart, which does not grow here, so it stays valid while
        // FBlocks does.
        int& block = FBlockOfStart[IndexOf(columns, record.Start)];
        if (block < 0) {
            block = static_cast<int>(FBlocks.size());
            // The table of ends starts at -1, which stands for a square without a record in Paint,
            // CellRect and RecordAt.
            FBlocks.push_back({record.Start, {}, std::vector<int>(squares, -1)});
            minCol = std::min(minCol, record.Start.X);
            minRow = std::min(minRow, record.Start.Y);
            maxCol = std::max(maxCol, record.Start.X);
            maxRow = std::max(maxRow, record.Start.Y);
        }
        // When two records have the same start and end, the later one takes the cell.
        if (HoldsSquare(columns, rows, record.End))
            FBlocks[static_cast<std::size_t>(block)].RecordOfEnd[IndexOf(columns, record.End)] = static_cast<int>(i);
    }

    // A board of few columns is narrower than its label: its column of the grid
    // is as wide as the widest label.
    FBlockWidth = smallBoard.width();
    const QFontMetrics labels(MapFont(SmallestTextHeight));
    for (const TBlock& block : FBlocks)
        FBlockWidth = std::max(FBlockWidth, labels.horizontalAdvance(LabelOf(block)));

    const std::vector<QString> title = TitleLines();
    const int titleHeight = MapTitleHeight(title);
    // The grid spans only the columns and rows from the lowest start to the highest. Four columns
    // of blocks 80 pixels wide take 4 * 92 - 12 = 356, as no gap follows the last. Without blocks
    // the extremes still hold their first values and their difference would overflow, so that case
    // is kept apart.
    const int gridWidth = FBlocks.empty() ? 160 : (maxCol - minCol + 1) * (FBlockWidth + Gap) - Gap;
    const int gridHeight = FBlocks.empty() ? 0 : (maxRow - minRow + 1) * (LabelHeight + smallBoard.height() + Gap) - Gap;

    // The legend goes beside a narrow grid and above a wide one, in as many
    // columns as the grid is wide.
    const std::vector<TLegendEntry> shown = ShownEntries();
    const int count = static_cast<int>(shown.size());
    FLegendWidth = LegendWidth;
    for (const TLegendEntry& entry : shown)
        FLegendWidth = std::max(FLegendWidth, Swatch + SwatchGap + QFontMetrics(MapFont(11)).horizontalAdvance(entry.Text) + Gap);
    // With the least legend width of 220 the legend moves above the grid from a grid width of 660
    // on. The legend's width must be final by now, since it sets both this bound and the number of
    // columns.
    const bool above = gridWidth >= LegendAboveFrom * FLegendWidth;
    const int legendColumns = above ? gridWidth / FLegendWidth : 1;
    // Rounds up: 7 lines in 3 columns need (7 + 2) / 3 = 3 rows.
    const int legendRows = (count + legendColumns - 1) / legendColumns;
    const int legendHeight = legendRows * LegendLine;
    const QPoint legend = above ? QPoint(MapMargin, MapMargin + titleHeight) : QPoint(MapMargin + gridWidth + LegendGap, MapMargin + titleHeight);
    for (int i = 0; i < count; ++i) {
        TLegendEntry entry = shown[static_cast<std::size_t>(i)];
        entry.Swatch = QRect(legend.x() + (i / legendRows) * FLegendWidth, legend.y() + (i % legendRows) * LegendLine + 1,
                             Swatch, Swatch);
        FLegend.push_back(entry);
    }

    const int titleWidth = MapTitleWidth(title);
    const int width = above ? gridWidth : gridWidth + LegendGap + FLegendWidth;
    const int height = above ? legendHeight + LegendGap + gridHeight : std::max(gridHeight, legendHeight);
    FSize = QSize(2 * MapMargin + std::max(width, titleWidth), 2 * MapMargin + titleHeight + height);

    // Each small board sits where its start square lies on the board.
    const QPoint origin(MapMargin, MapMargin + titleHeight + (above ? legendHeight + LegendGap : 0));
    for (TBlock& block : FBlocks) {
        // Counts from the lowest start, so columns and rows of the board before it take no room.
        // With blocks 80 pixels wide, a start in column 4 when the lowest is 2 lies 2 * 92 = 184
        // pixels to the right.
        const QPoint corner = origin + QPoint((block.Start.X - minCol) * (FBlockWidth + Gap),
                                              (block.Start.Y - minRow) * (LabelHeight + smallBoard.height() + Gap));
        // Area holds the cells alone; the label is in the LabelHeight pixels above it, where Paint
        // draws it.
        block.Area = QRect(corner + QPoint(0, LabelHeight), smallBoard);
    }
}

int TResultsMap::CellSide()
{
    return Pitch - 1;
}

QString TResultsMap::Heading() const
{
    const QString board = QStringLiteral("%1 x %2 board").arg(FBatch.BoardColumns()).arg(FBatch.BoardRows());
    QString heading = FBatch.Quadrant > 0 ? QStringLiteral("Quadrant %1 of the %2").arg(FBatch.Quadrant).arg(board)
                                          : QStringLiteral("The whole ") + board;
    if (FBatch.Budget > 0)
        heading += QStringLiteral(", budget %1").arg(FBatch.Budget);
    return heading;
}

std::vector<QString> TResultsMap::TitleLines() const
{
    if (FRecords.empty())
        return {QStringLiteral("No batch has run yet")};
    int tried = 0, solved = 0, unsolved = 0, complete = 0, noTour = 0, undecided = 0;
    bool proving = false;
    // Each comparison adds 0 or 1. A record without a verdict equals none of the verdicts and so
    // adds nothing to the last three counts, while a single verdict of whatever kind is enough for
    // the third title line.
    for (const TPairRecord& record : FRecords) {
        tried += record.Outcome != TOutcome::SameColour;
        solved += record.Outcome == TOutcome::Solved;
        unsolved += record.Outcome == TOutcome::Unsolved;
        proving = proving || record.Verdict.has_value();
        complete += record.Verdict == TPairVerdict::Complete;
        noTour += record.Verdict == TPairVerdict::NoTour;
        undecided += record.Verdict == TPairVerdict::Undecided;
    }
    std::vector<QString> lines{Heading(),
                               QStringLiteral("Tried %1, Solved %2, Not solved %3").arg(tried).arg(solved).arg(unsolved)};
    if (proving)
        lines.push_back(QStringLiteral("Of those not solved: %1 found by the complete search, %2 no tour, %3 undecided")
                            .arg(complete)
                            .arg(noTour)
                            .arg(undecided));
    return lines;
}

// The lines of the legend whose colours some cell shows.
std::vector<TLegendEntry> TResultsMap::ShownEntries() const
{
    std::vector<QRgb> used;
    const auto use = [&](const QColor& AColour) {
        if (std::find(used.begin(), used.end(), AColour.rgb()) == used.end())
            used.push_back(AColour.rgb());
    };
    for (const TPairRecord& record : FRecords)
        use(Colour(record));
    // A single end without a record in some block is enough to bring in the line for squares not
    // run.
    if (std::any_of(FBlocks.begin(), FBlocks.end(), [](const TBlock& ABlock) {
            return std::find(ABlock.RecordOfEnd.begin(), ABlock.RecordOfEnd.end(), -1) != ABlock.RecordOfEnd.end();
        }))
        use(NotRunColour);

    std::vector<TLegendEntry> entries;
    // Goes through the full list and not through the colours found, so the legend keeps its order
    // whatever the order of the records.
    for (const TLegendEntry& entry : LegendEntries(FBatch.BoardColumns() * FBatch.BoardRows()))
        if (std::find(used.begin(), used.end(), entry.Colour.rgb()) != used.end())
            entries.push_back(entry);
    return entries;
}

QString TResultsMap::LabelOf(const TBlock& ABlock)
{
    return QStringLiteral("From ") + Name(ABlock.Start);
}

// Gives null both for a square off the board and for one from which no record starts. The board
// test has to come first, since IndexOf does not check its square.
const TResultsMap::TBlock* TResultsMap::BlockOf(TPoint AStart) const
{
    if (!HoldsSquare(FBatch.BoardColumns(), FBatch.BoardRows(), AStart))
        return nullptr;
    const int block = FBlockOfStart[IndexOf(FBatch.BoardColumns(), AStart)];
    return block < 0 ? nullptr : &FBlocks[static_cast<std::size_t>(block)];
}

// Gives an empty rectangle for an end without a record too, although Paint fills that cell. The
// null test of the block must stay ahead of the look into its table.
QRect TResultsMap::CellRect(TPoint AStart, TPoint AEnd) const
{
    const int columns = FBatch.BoardColumns();
    const TBlock* block = BlockOf(AStart);
    if (!block || !HoldsSquare(columns, FBatch.BoardRows(), AEnd) || block->RecordOfEnd[IndexOf(columns, AEnd)] < 0)
        return {};
    return {block->Area.left() + AEnd.X * Pitch, block->Area.top() + AEnd.Y * Pitch, Pitch - 1, Pitch - 1};
}

// Returns null for a point on a label or in a gap, and for a cell without a record. The areas of
// the blocks do not overlap, so the first that holds the point settles the answer. The pointer is
// into FRecords and lasts no longer than the map.
const TPairRecord* TResultsMap::RecordAt(const QPointF& APoint) const
{
    const int columns = FBatch.BoardColumns();
    const int rows = FBatch.BoardRows();
    for (const TBlock& block : FBlocks) {
        if (!QRectF(block.Area).contains(APoint))
            continue;
        // The clamp is needed at the far edge, which QRectF counts as inside: on 8 columns the
        // area is 80 wide, and a point at offset 80 would give column 8, one past the last.
        const int col = std::clamp(static_cast<int>((APoint.x() - block.Area.left()) / Pitch), 0, columns - 1);
        const int row = std::clamp(static_cast<int>((APoint.y() - block.Area.top()) / Pitch), 0, rows - 1);
        const int index = block.RecordOfEnd[IndexOf(columns, {col, row})];
        return index < 0 ? nullptr : &FRecords[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

std::vector<TLegendEntry> TResultsMap::Legend() const
{
    return FLegend;
}

QColor TResultsMap::Colour(const TPairRecord& ARecord)
{
    // A verdict of the complete search outranks the ladder's outcome.
    if (ARecord.Verdict) {
        switch (*ARecord.Verdict) {
        case TPairVerdict::Complete: return CompleteColour;
        case TPairVerdict::NoTour: return NoTourColour;
        case TPairVerdict::Undecided: return UndecidedColour;
        // These two verdicts have no colour of their own, so the outcome below decides.
        case TPairVerdict::Ladder:
        case TPairVerdict::Colour: break;
        }
    }
    switch (ARecord.Outcome) {
    case TOutcome::Solved: return AttemptColours[static_cast<std::size_t>(ARecord.Attempt)];
    case TOutcome::Unsolved: return UnsolvedColour;
    // The pair of a square with itself comes under this outcome too and is told apart here, which
    // gives the start square its dark cell.
    case TOutcome::SameColour: return ARecord.Start == ARecord.End ? StartColour : SameColourColour;
    }
    return NotRunColour;
}

QString TResultsMap::Describe(const TPairRecord& ARecord)
{
    const QString pair = Name(ARecord.Start) + QStringLiteral(" to ") + Name(ARecord.End);
    // The verdict is told only together with its count of nodes; without one the text falls back
    // on the outcome.
    if (ARecord.Verdict && ARecord.Nodes) {
        switch (*ARecord.Verdict) {
        case TPairVerdict::Complete:
            return QStringLiteral("%1: found by the complete search in %2 nodes").arg(pair).arg(*ARecord.Nodes);
        case TPairVerdict::NoTour:
            return QStringLiteral("%1: no tour exists (proved in %2 nodes)").arg(pair).arg(*ARecord.Nodes);
        case TPairVerdict::Undecided:
            return QStringLiteral("%1: undecided after %2 nodes of the complete search").arg(pair).arg(*ARecord.Nodes);
        case TPairVerdict::Ladder:
        case TPairVerdict::Colour: break;
        }
    }
    switch (ARecord.Outcome) {
    case TOutcome::Solved:
        return QStringLiteral("%1: solved %2 in %3 move attempts (%4 in all)")
            .arg(pair, AttemptText(ARecord.Attempt))
            .arg(ARecord.Tries)
            .arg(ARecord.TotalTries);
    case TOutcome::Unsolved:
        return QStringLiteral("%1: not solved after %2 move attempts").arg(pair).arg(ARecord.TotalTries);
    case TOutcome::SameColour: break;
    }
    // Reached by pairs that were not searched; the start square is named before the general
    // wording.
    if (ARecord.Start == ARecord.End)
        return pair + QStringLiteral(": the start square");
    return pair + QStringLiteral(": same colour, not searched");
}

void TResultsMap::Paint(QPainter& APainter) const
{
    const int columns = FBatch.BoardColumns();
    const int rows = FBatch.BoardRows();
    APainter.save();
    APainter.fillRect(QRect(QPoint(0, 0), FSize), Qt::white);

    PaintMapTitle(APainter, TitleLines(), FSize.width());

    APainter.setFont(MapFont(SmallestTextHeight));
    for (const TBlock& block : FBlocks) {
        APainter.setPen(Qt::black);
        // The label may be wider than a narrow board, so it gets FBlockWidth and not the width of
        // Area.
        APainter.drawText(QRect(block.Area.left(), block.Area.top() - LabelHeight, FBlockWidth, LabelHeight),
                          Qt::AlignLeft | Qt::AlignTop, LabelOf(block));
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < columns; ++col) {
                const int index = block.RecordOfEnd[IndexOf(columns, {col, row})];
                const QColor colour = index < 0 ? NotRunColour : Colour(FRecords[static_cast<std::size_t>(index)]);
                // Each fill stops one pixel short of the next cell, and the white background left
                // between them makes the grid lines.
                APainter.fillRect(QRect(block.Area.left() + col * Pitch, block.Area.top() + row * Pitch, Pitch - 1, Pitch - 1),
                                  colour);
            }
        APainter.setPen(LineColour);
        APainter.setBrush(Qt::NoBrush);
        // Moves the rectangle up and left by one. On an area 80 wide the left line falls just
        // outside it and the right one at offset 79, the blank pixel after the last cell, so no
        // cell is covered.
        APainter.drawRect(block.Area.adjusted(-1, -1, -1, -1));
    }

    for (const TLegendEntry& entry : FLegend) {
        APainter.fillRect(entry.Swatch, entry.Colour);
        APainter.setPen(LineColour);
        APainter.drawRect(entry.Swatch.adjusted(0, 0, -1, -1));
        APainter.setPen(Qt::black);
        // The text starts one pixel above the swatch, which takes back the pixel that the
        // constructor added to the swatch's top.
        APainter.drawText(QRect(entry.Swatch.right() + SwatchGap, entry.Swatch.top() - 1, FLegendWidth - Swatch - SwatchGap,
                                LegendLine),
                          Qt::AlignLeft | Qt::AlignTop, entry.Text);
    }
    APainter.restore();
}
