#include "results_map.h"

#include "board_painter.h"

#include <QFont>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int Margin = 12;
constexpr int TitleHeight = 26;
constexpr int LabelHeight = 14;
constexpr int Pitch = 10;  // end cells are Pitch - 1 pixels with a white line between
constexpr int SmallBoard = Pitch * DefaultBoardSize;
constexpr int Gap = 12;
constexpr int LegendGap = 16;
constexpr int LegendLine = 18;
constexpr int LegendWidth = 200;
constexpr int Swatch = 12;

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
constexpr QColor UnsolvedColour{214, 39, 40};
constexpr QColor SameColourColour{232, 232, 232};
constexpr QColor StartColour{64, 64, 64};
constexpr QColor NotRunColour{255, 255, 255};
constexpr QColor LineColour{120, 120, 120};

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare.X, ASquare.Y));
}

// "rotated 90 reversed" for rotated-90-reversed.
QString AttemptText(TAttempt AAttempt)
{
    const std::string_view name = AttemptName(AAttempt);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).replace(QLatin1Char('-'), QLatin1Char(' '));
}

QFont MapFont(int APixelHeight, bool ABold = false)
{
    QFont font(QString::fromLatin1(PictureFace));
    font.setPixelSize(APixelHeight);
    font.setBold(ABold);
    return font;
}

using TLegendEntry = TResultsMap::TLegendEntry;

// The legend's lines without their places.
std::vector<TLegendEntry> LegendEntries()
{
    std::vector<TLegendEntry> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({AttemptColours[static_cast<std::size_t>(i)],
                           QStringLiteral("Solved, ") + AttemptText(static_cast<TAttempt>(i)), {}});
    entries.push_back({UnsolvedColour, QStringLiteral("Not solved"), {}});
    entries.push_back({SameColourColour, QStringLiteral("Same colour, not searched"), {}});
    entries.push_back({StartColour, QStringLiteral("The start square"), {}});
    entries.push_back({NotRunColour, QStringLiteral("Not run (batch stopped)"), {}});
    return entries;
}

}  // namespace

TResultsMap::TResultsMap(std::vector<TPairRecord> ARecords)
    : FRecords(std::move(ARecords))
{
    int minCol = INT_MAX, minRow = INT_MAX, maxCol = INT_MIN, maxRow = INT_MIN;
    for (const TPairRecord& record : FRecords) {
        minCol = std::min(minCol, record.Start.X);
        minRow = std::min(minRow, record.Start.Y);
        maxCol = std::max(maxCol, record.Start.X);
        maxRow = std::max(maxRow, record.Start.Y);
    }
    const int legendHeight = static_cast<int>(LegendEntries().size()) * LegendLine;
    if (FRecords.empty()) {
        FSize = QSize(2 * Margin + LegendWidth + 160, 2 * Margin + TitleHeight + legendHeight);
        FLegend = QRect(Margin, Margin + TitleHeight, LegendWidth, legendHeight);
        return;
    }

    // Each start square's small board sits where the square lies on the board.
    const QPoint origin(Margin, Margin + TitleHeight);
    for (std::size_t i = 0; i < FRecords.size(); ++i) {
        const TPairRecord& record = FRecords[i];
        auto block = std::find_if(FBlocks.begin(), FBlocks.end(), [&](const TBlock& ABlock) { return ABlock.Start == record.Start; });
        if (block == FBlocks.end()) {
            const QPoint corner = origin + QPoint((record.Start.X - minCol) * (SmallBoard + Gap),
                                                  (record.Start.Y - minRow) * (LabelHeight + SmallBoard + Gap));
            FBlocks.push_back({record.Start, QRect(corner + QPoint(0, LabelHeight), QSize(SmallBoard, SmallBoard)),
                               std::vector<int>(DefaultBoardSize * DefaultBoardSize, -1)});
            block = FBlocks.end() - 1;
        }
        if (record.End.X >= 0 && record.End.X < DefaultBoardSize && record.End.Y >= 0 && record.End.Y < DefaultBoardSize)
            block->RecordOfEnd[static_cast<std::size_t>(record.End.Y * DefaultBoardSize + record.End.X)] = static_cast<int>(i);
    }
    const int columns = maxCol - minCol + 1;
    const int rows = maxRow - minRow + 1;
    const int gridWidth = columns * (SmallBoard + Gap) - Gap;
    const int gridHeight = rows * (LabelHeight + SmallBoard + Gap) - Gap;
    FLegend = QRect(origin.x() + gridWidth + LegendGap, origin.y(), LegendWidth, legendHeight);
    FSize = QSize(FLegend.right() + 1 + Margin, origin.y() + std::max(gridHeight, legendHeight) + Margin);
}

const TResultsMap::TBlock* TResultsMap::BlockOf(TPoint AStart) const
{
    for (const TBlock& block : FBlocks)
        if (block.Start == AStart)
            return &block;
    return nullptr;
}

QRect TResultsMap::CellRect(TPoint AStart, TPoint AEnd) const
{
    const TBlock* block = BlockOf(AStart);
    if (!block || AEnd.X < 0 || AEnd.X >= DefaultBoardSize || AEnd.Y < 0 || AEnd.Y >= DefaultBoardSize
        || block->RecordOfEnd[static_cast<std::size_t>(AEnd.Y * DefaultBoardSize + AEnd.X)] < 0)
        return {};
    return {block->Area.left() + AEnd.X * Pitch, block->Area.top() + AEnd.Y * Pitch, Pitch - 1, Pitch - 1};
}

const TPairRecord* TResultsMap::RecordAt(const QPointF& APoint) const
{
    for (const TBlock& block : FBlocks) {
        if (!QRectF(block.Area).contains(APoint))
            continue;
        const int col = std::clamp(static_cast<int>((APoint.x() - block.Area.left()) / Pitch), 0, DefaultBoardSize - 1);
        const int row = std::clamp(static_cast<int>((APoint.y() - block.Area.top()) / Pitch), 0, DefaultBoardSize - 1);
        const int index = block.RecordOfEnd[static_cast<std::size_t>(row * DefaultBoardSize + col)];
        return index < 0 ? nullptr : &FRecords[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

std::vector<TLegendEntry> TResultsMap::Legend() const
{
    std::vector<TLegendEntry> entries = LegendEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].Swatch = QRect(FLegend.left(), FLegend.top() + static_cast<int>(i) * LegendLine + 1, Swatch, Swatch);
    return entries;
}

QColor TResultsMap::Colour(const TPairRecord& ARecord)
{
    switch (ARecord.Outcome) {
    case TOutcome::Solved: return AttemptColours[static_cast<std::size_t>(ARecord.Attempt)];
    case TOutcome::Unsolved: return UnsolvedColour;
    case TOutcome::SameColour: return ARecord.Start == ARecord.End ? StartColour : SameColourColour;
    }
    return NotRunColour;
}

QString TResultsMap::Describe(const TPairRecord& ARecord)
{
    const QString pair = Name(ARecord.Start) + QStringLiteral(" to ") + Name(ARecord.End);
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
    if (ARecord.Start == ARecord.End)
        return pair + QStringLiteral(": the start square");
    return pair + QStringLiteral(": same colour, not searched");
}

void TResultsMap::Paint(QPainter& APainter) const
{
    APainter.save();
    APainter.fillRect(QRect(QPoint(0, 0), FSize), Qt::white);

    int tried = 0, solved = 0, unsolved = 0;
    for (const TPairRecord& record : FRecords) {
        tried += record.Outcome != TOutcome::SameColour;
        solved += record.Outcome == TOutcome::Solved;
        unsolved += record.Outcome == TOutcome::Unsolved;
    }
    APainter.setPen(Qt::black);
    APainter.setFont(MapFont(13, true));
    const QString title = FRecords.empty() ? QStringLiteral("No batch has run yet")
                                           : QStringLiteral("Tried %1, Solved %2, Not solved %3")
                                                 .arg(tried)
                                                 .arg(solved)
                                                 .arg(unsolved);
    APainter.drawText(QRect(Margin, Margin, FSize.width() - 2 * Margin, TitleHeight), Qt::AlignLeft | Qt::AlignTop, title);

    APainter.setFont(MapFont(SmallestTextHeight));
    for (const TBlock& block : FBlocks) {
        APainter.setPen(Qt::black);
        APainter.drawText(QRect(block.Area.left(), block.Area.top() - LabelHeight, SmallBoard, LabelHeight),
                          Qt::AlignLeft | Qt::AlignTop, QStringLiteral("From ") + Name(block.Start));
        for (int row = 0; row < DefaultBoardSize; ++row)
            for (int col = 0; col < DefaultBoardSize; ++col) {
                const int index = block.RecordOfEnd[static_cast<std::size_t>(row * DefaultBoardSize + col)];
                const QColor colour = index < 0 ? NotRunColour : Colour(FRecords[static_cast<std::size_t>(index)]);
                APainter.fillRect(QRect(block.Area.left() + col * Pitch, block.Area.top() + row * Pitch, Pitch - 1, Pitch - 1),
                                  colour);
            }
        APainter.setPen(LineColour);
        APainter.setBrush(Qt::NoBrush);
        APainter.drawRect(block.Area.adjusted(-1, -1, -1, -1));
    }

    for (const TLegendEntry& entry : Legend()) {
        APainter.fillRect(entry.Swatch, entry.Colour);
        APainter.setPen(LineColour);
        APainter.drawRect(entry.Swatch.adjusted(0, 0, -1, -1));
        APainter.setPen(Qt::black);
        APainter.drawText(QRect(entry.Swatch.right() + 7, entry.Swatch.top() - 1, LegendWidth - Swatch - 7, LegendLine),
                          Qt::AlignLeft | Qt::AlignTop, entry.Text);
    }
    APainter.restore();
}
