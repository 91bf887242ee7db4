#include "board_painter.h"

#include "count_map.h"

#include <QHash>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

bool IsKnightStep(TPoint A, TPoint B)
{
    const int dx = std::abs(A.X - B.X);
    const int dy = std::abs(A.Y - B.Y);
    return (dx == 1 && dy == 2) || (dx == 2 && dy == 1);
}

constexpr int FrameWidth = 2;
constexpr QColor Silver{192, 192, 192};
constexpr QColor Black{0, 0, 0};
constexpr QColor White{255, 255, 255};
// Pixel heights of the window's 8-point text and of the move numbers: 12 points
// up to 8 x 8, 10 points on boards with a longer side.
constexpr int NameHeight = 11;
constexpr int NumberHeight = 16;
constexpr int LargeBoardNumberHeight = 13;

int Scaled(int AHeight, const TBoardStyle& AStyle)
{
    return std::max(1, qRound(AHeight * AStyle.TextScale));
}

int NameHeightOf(const TBoardStyle& AStyle)
{
    return Scaled(NameHeight, AStyle);
}

bool IsLight(int ACol, int ARow)
{
    return ACol % 2 == ARow % 2;
}

// The heat that AStyle asks ABoard to show: none unless its counts are of the
// shape shown.
const TEndCounts* HeatOf(const TBoard& ABoard, const TBoardStyle& AStyle)
{
    const TEndCounts* heat = AStyle.Heat;
    return heat && heat->Columns == ABoard.ShownColumns() && heat->Rows == ABoard.ShownRows() ? heat : nullptr;
}

QColor CellFill(const TEndCounts* AHeat, int ACol, int ARow)
{
    if (AHeat)
        return CountColour(*AHeat, {ACol, ARow});
    return IsLight(ACol, ARow) ? Silver : Black;
}

QColor CellText(const TEndCounts* AHeat, int ACol, int ARow)
{
    if (AHeat)
        return TextColourOn(CountColour(*AHeat, {ACol, ARow}));
    return IsLight(ACol, ARow) ? Black : White;
}

// The sunken two-pixel frame of a Windows panel: dark and light outside,
// shadow and midlight inside.
void DrawFrame(QPainter& APainter, QSize ASize, const QPalette& APalette)
{
    const int right = ASize.width() - 1;
    const int bottom = ASize.height() - 1;
    const auto polyline = [&](const QColor& AColour, QPoint A, QPoint B, QPoint C) {
        const QPoint points[3] = {A, B, C};
        APainter.setPen(AColour);
        APainter.drawPolyline(points, 3);
    };
    polyline(APalette.dark().color(), {0, bottom - 1}, {0, 0}, {right - 1, 0});
    polyline(APalette.light().color(), {0, bottom}, {right, bottom}, {right, 0});
    polyline(APalette.shadow().color(), {1, bottom - 2}, {1, 1}, {right - 2, 1});
    polyline(APalette.midlight().color(), {1, bottom - 1}, {right - 1, bottom - 1}, {right - 1, 1});
}

// Display cell (ACol, ARow) of ABoard as AStyle draws it.
QRect CellRect(const TBoard& ABoard, const TBoardStyle& AStyle, int ACol, int ARow)
{
    return BoardCellRect(AStyle.Size, ABoard.ShownColumns(), ABoard.ShownRows(), ACol, ARow);
}

// The names and numbers of a board in one font, laid out and measured once: a
// board's texts are painted again and again in the few fonts of its sizes, and
// laying each one out costs far more than drawing it.
class TTexts {
public:
    struct TText {
        QStaticText Laid;
        int Advance;  // as QFontMetrics measures it
    };

    // A board that grows by a pixel at a time takes new fonts all the while:
    // the texts of only so many are kept.
    static constexpr qsizetype KeptFonts = 8;

    explicit TTexts(const QFont& AFont)
        : FFont(AFont)
        , FMetrics(AFont)
    {
        thread_local QHash<QString, std::shared_ptr<QHash<QString, TText>>> fonts;
        std::shared_ptr<QHash<QString, TText>>& texts = fonts[AFont.key()];
        if (!texts) {
            if (fonts.size() > KeptFonts) {
                fonts.clear();
                FTexts = fonts[AFont.key()] = std::make_shared<QHash<QString, TText>>();
                return;
            }
            texts = std::make_shared<QHash<QString, TText>>();
        }
        FTexts = texts;
    }

    const TText& Find(const QString& AText)
    {
        auto found = FTexts->find(AText);
        if (found == FTexts->end()) {
            QStaticText laid(AText);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), FFont);
            found = FTexts->insert(AText, {laid, FMetrics.horizontalAdvance(AText)});
        }
        return *found;
    }

    int Height() const { return FMetrics.height(); }

    // AText at the top left of ABox, as drawText puts it there; a text that
    // does not fit in the box is cut off at its edges, as drawText does it.
    void Draw(QPainter& APainter, const QRect& ABox, const QString& AText)
    {
        const QStaticText& laid = Find(AText).Laid;
        const QSizeF size = laid.size();
        if (size.width() <= ABox.width() && size.height() <= ABox.height()) {
            APainter.drawStaticText(ABox.topLeft(), laid);
            return;
        }
        APainter.save();
        APainter.setClipRect(ABox, Qt::IntersectClip);
        APainter.drawStaticText(ABox.topLeft(), laid);
        APainter.restore();
    }

private:
    QFont FFont;
    QFontMetrics FMetrics;
    std::shared_ptr<QHash<QString, TText>> FTexts;
};

void DrawName(QPainter& APainter, TTexts& ATexts, const TBoard& ABoard, const TBoardStyle& AStyle, int ACol, int ARow)
{
    const QRect cell = CellRect(ABoard, AStyle, ACol, ARow);
    APainter.setPen(CellText(HeatOf(ABoard, AStyle), ACol, ARow));
    ATexts.Draw(APainter, QRect(cell.left() + 1, cell.top() + 1, cell.width() - 1, cell.height() - 1),
                QString::fromLatin1(CellName(ACol, ARow)));
}

// AText centred by integer halves of the measured text (in the painter's font,
// that of ATexts); in a cell too small for that to clear the name, just below
// the name.
void DrawCentred(QPainter& APainter, TTexts& ATexts, const TBoardStyle& AStyle, const QRect& ACell, const QString& AText)
{
    const int w = ATexts.Find(AText).Advance;
    const int h = ATexts.Height();
    const int belowName = ACell.top() + 1 + NameHeightOf(AStyle);
    const QRect box(ACell.left() + (ACell.width() - w) / 2,
                    std::max(ACell.top() + (ACell.height() - h) / 2, std::min(belowName, ACell.bottom() + 1 - h)), w,
                    h);
    ATexts.Draw(APainter, box, AText);
}

void DrawNumber(QPainter& APainter, TTexts& ATexts, const TBoard& ABoard, const TBoardStyle& AStyle, int ACol,
                int ARow)
{
    const std::string_view number = ABoard.ShownText(ACol, ARow);
    if (number.empty())
        return;
    APainter.setPen(IsLight(ACol, ARow) ? Black : White);
    DrawCentred(APainter, ATexts, AStyle, CellRect(ABoard, AStyle, ACol, ARow),
                QString::fromLatin1(number.data(), static_cast<qsizetype>(number.size())));
}

// A heat cell's figure, as the heat map shows it: the start square's mark, no
// figure where the colour rule rules a square out, else the short count.
void DrawHeatFigure(QPainter& APainter, TTexts& ATexts, const TBoard& ABoard, const TBoardStyle& AStyle,
                    const TEndCounts& AHeat, int ACol, int ARow)
{
    const TPoint square{ACol, ARow};
    const QRect cell = CellRect(ABoard, AStyle, ACol, ARow);
    if (square == AHeat.Start) {
        PaintStartMark(APainter, cell.adjusted(0, NameHeightOf(AStyle) / 2, 0, 0));
        return;
    }
    const TExactCount tours = AHeat.At(square);
    if (tours == 0 && !ColoursAllowTour(AHeat.Columns, AHeat.Rows, AHeat.Start, square))
        return;
    APainter.setPen(CellText(&AHeat, ACol, ARow));
    DrawCentred(APainter, ATexts, AStyle, cell, ShortCount(tours));
}

// A line through the centres of the path's cells, a disc on the square that
// shows 1 and a ring on the one that shows 64.
void DrawPath(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle)
{
    const std::vector<TPoint> path = ShownPath(ABoard);
    if (path.empty())
        return;
    const auto centre = [&](TPoint ACell) {
        return QRectF(CellRect(ABoard, AStyle, ACell.X, ACell.Y)).center();
    };
    const int cellSize = MeanCell(AStyle.Size, ABoard.ShownColumns(), ABoard.ShownRows());
    const qreal width = std::max(2, cellSize / 15);

    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing, true);
    // Straight strokes with flat ends and a dot on every corner look as one line
    // with round joins, at a small part of the stroker's cost for round caps or
    // for one path of 63 crossing steps.
    QPen pen(PathColour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    APainter.setPen(pen);
    APainter.setBrush(Qt::NoBrush);
    QList<QLineF> steps;
    steps.reserve(static_cast<qsizetype>(path.size()));
    for (std::size_t i = 1; i < path.size(); ++i)
        steps.append(QLineF(centre(path[i - 1]), centre(path[i])));
    if (AStyle.ClosedPath && std::cmp_equal(path.size(), ABoard.SquareCount)
        && IsKnightStep(path.back(), path.front()))
        steps.append(QLineF(centre(path.back()), centre(path.front())));
    APainter.drawLines(steps);
    APainter.setPen(Qt::NoPen);
    APainter.setBrush(PathColour);
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        APainter.drawEllipse(centre(path[i]), width / 2, width / 2);

    const auto mark = [&](TPoint ACell, int AMove) {
        const int shown = ABoard.Reversed ? ABoard.SquareCount + 1 - AMove : AMove;
        if (shown == 1) {
            const qreal radius = cellSize * 0.18;
            APainter.setPen(Qt::NoPen);
            APainter.setBrush(PathColour);
            APainter.drawEllipse(centre(ACell), radius, radius);
        } else if (shown == ABoard.SquareCount) {
            const qreal radius = cellSize * 0.24;
            APainter.setPen(pen);
            APainter.setBrush(Qt::NoBrush);
            APainter.drawEllipse(centre(ACell), radius, radius);
        }
    };
    mark(path.front(), 1);
    if (path.size() > 1)
        mark(path.back(), static_cast<int>(path.size()));
    APainter.restore();
}

}  // namespace

int BoardSide(int ACellSize, int ASize)
{
    return (ACellSize + 1) * ASize + 3;
}

QSize BoardExtent(int ACellSize, int AColumns, int ARows)
{
    return {BoardSide(ACellSize, AColumns), BoardSide(ACellSize, ARows)};
}

QRect BoardCellRect(int ASide, int ASize, int ACol, int ARow)
{
    return BoardCellRect(QSize(ASide, ASide), ASize, ASize, ACol, ARow);
}

// Cell i of N begins at FrameWidth + i * span / N, where span, the room inside
// the frame plus one line, is N cells and N lines: along the width for the
// columns, along the height for the rows.
QRect BoardCellRect(QSize ABoard, int AColumns, int ARows, int ACol, int ARow)
{
    const auto start = [](int ALength, int ACount, int AIndex) { return FrameWidth + AIndex * (ALength - 3) / ACount; };
    const int left = start(ABoard.width(), AColumns, ACol);
    const int top = start(ABoard.height(), ARows, ARow);
    return {left, top, start(ABoard.width(), AColumns, ACol + 1) - left - 1, start(ABoard.height(), ARows, ARow + 1) - top - 1};
}

int MeanCell(int ASide, int ASize)
{
    return (ASide - 3) / ASize - 1;
}

int MeanCell(QSize ABoard, int AColumns, int ARows)
{
    return std::min(MeanCell(ABoard.width(), AColumns), MeanCell(ABoard.height(), ARows));
}

std::vector<TPoint> ShownPath(const TBoard& ABoard)
{
    // A display cell shows search square RotatePoint(Rotation, ...); the turn
    // back the other way gives the cell of a search square.
    const int back = (4 - ABoard.Rotation % 4) % 4;
    std::vector<TPoint> path;
    path.reserve(static_cast<std::size_t>(std::max(ABoard.MoveCount, 0)));
    for (int move = 1; move <= ABoard.MoveCount && move <= ABoard.SquareCount; ++move) {
        const TPoint square = ABoard.Moves[static_cast<std::size_t>(move)];
        path.push_back(RotatePoint(back, ABoard.Columns, ABoard.Rows, square.X, square.Y));
    }
    return path;
}

void PaintBoard(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle, const QRect& ADirty)
{
    const QSize size = AStyle.Size;
    const TEndCounts* heat = HeatOf(ABoard, AStyle);
    DrawFrame(APainter, size, AStyle.Palette);
    APainter.fillRect(QRect(FrameWidth, FrameWidth, size.width() - 2 * FrameWidth, size.height() - 2 * FrameWidth), Silver);

    // Fills, then the path, then names and numbers on top of it.
    const auto eachDirtyCell = [&](auto ADraw) {
        for (int row = 0; row < ABoard.ShownRows(); ++row)
            for (int col = 0; col < ABoard.ShownColumns(); ++col)
                if (ADirty.intersects(CellRect(ABoard, AStyle, col, row)))
                    ADraw(col, row);
    };
    eachDirtyCell([&](int ACol, int ARow) {
        APainter.fillRect(CellRect(ABoard, AStyle, ACol, ARow), CellFill(heat, ACol, ARow));
    });
    if (AStyle.ShowPath && !heat)
        DrawPath(APainter, ABoard, AStyle);
    // Every name in the board's font at the names' size, every number in bold.
    QFont font = AStyle.Font;
    font.setPixelSize(NameHeightOf(AStyle));
    APainter.setFont(font);
    TTexts names(font);
    eachDirtyCell([&](int ACol, int ARow) { DrawName(APainter, names, ABoard, AStyle, ACol, ARow); });
    font = AStyle.Font;
    font.setBold(true);
    const bool upToDefault = std::max(ABoard.Columns, ABoard.Rows) <= DefaultBoardSize;
    // A heat map's figures run to six characters: they take the smaller size.
    font.setPixelSize(Scaled(upToDefault && !heat ? NumberHeight : LargeBoardNumberHeight, AStyle));
    APainter.setFont(font);
    TTexts numbers(font);
    eachDirtyCell([&](int ACol, int ARow) {
        if (heat)
            DrawHeatFigure(APainter, numbers, ABoard, AStyle, *heat, ACol, ARow);
        else
            DrawNumber(APainter, numbers, ABoard, AStyle, ACol, ARow);
    });
}

void PaintBoard(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle)
{
    PaintBoard(APainter, ABoard, AStyle, QRect(QPoint(0, 0), AStyle.Size));
}

// The legend lies on a white card whatever the window's colours, as its texts
// are black, with this margin around it.
constexpr int LegendMargin = 6;

QRect HeatLegendRect(const TBoardStyle& AStyle)
{
    if (!AStyle.Heat)
        return {};
    return {0, AStyle.Size.height() + HeatLegendGap,
            std::max(AStyle.Size.width(), CountLegendWidth + 2 * LegendMargin), CountLegendHeight + LegendMargin};
}

QSize BoardPictureSize(const TBoardStyle& AStyle)
{
    if (!AStyle.Heat)
        return AStyle.Size;
    const QRect legend = HeatLegendRect(AStyle);
    return {legend.width(), legend.bottom() + 1};
}

void PaintBoardPicture(QPainter& APainter, const TBoard& ABoard, const TBoardStyle& AStyle)
{
    PaintBoard(APainter, ABoard, AStyle);
    if (!AStyle.Heat)
        return;
    const QSize size = BoardPictureSize(AStyle);
    const QSize board = AStyle.Size;
    const QColor background = AStyle.Palette.window().color();
    APainter.fillRect(QRect(board.width(), 0, size.width() - board.width(), board.height()), background);
    APainter.fillRect(QRect(0, board.height(), size.width(), size.height() - board.height()), background);
    const QRect card = HeatLegendRect(AStyle);
    APainter.fillRect(card, White);
    PaintCountLegend(APainter, *AStyle.Heat, card.adjusted(LegendMargin, LegendMargin / 2, -LegendMargin, 0));
}
