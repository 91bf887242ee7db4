/*
 * Lays out and paints a heat map of how many tours lead from one start square to each end square
 * of a board. The constructor of TCountMap takes the counts and fixes the rectangles of board and
 * legend once; Paint, CellRect and EndAt work from those rectangles, so that what is drawn and
 * what is hit agree. A cell's colour comes from CountColour, which builds a THeatScale from the
 * counts; the legend builds its scale from the same counts, so its end figures belong to the
 * colours of the cells. Only the layout is kept: title, colours and figures are worked out anew at
 * each paint.
 */
#include "count_map.h"

#include "board_painter.h"
#include "map_title.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace {

constexpr int Pitch = TCountMap::CellSide + 1;  // a white line between cells
constexpr int LegendGap = 16;
constexpr int NameHeight = 11;
constexpr int FigureHeight = 12;
constexpr int Swatch = 12;
constexpr int SwatchGap = 7;
constexpr QColor LineColour{120, 120, 120};

// The ramp, light to dark at even steps of heat: the upper four fifths of the
// magma colour map, reversed, whose lightness falls evenly to the eye.
constexpr std::array<QColor, 9> Ramp{{
    {252, 253, 191},
    {254, 207, 146},
    {254, 159, 109},
    {247, 112, 92},
    {222, 73, 104},
    {183, 55, 121},
    {140, 41, 129},
    {100, 26, 128},
    {59, 15, 112},
}};

QString Name(TPoint ASquare)
{
    return QString::fromLatin1(CellName(ASquare));
}

bool OnBoard(const TEndCounts& ACounts, TPoint ASquare)
{
    return ASquare.X >= 0 && ASquare.X < ACounts.Columns && ASquare.Y >= 0 && ASquare.Y < ACounts.Rows;
}

// AValue, 1 <= AValue < 999.5, to three significant figures.
QString ThreeFigures(double AValue)
{
    // The bounds sit where rounding would add a digit: 9.996 with two decimals would read "10.00",
    // so it takes one and reads "10.0"; 99.96 takes none and reads "100".
    return QString::number(AValue, 'f', AValue < 9.995 ? 2 : AValue < 99.95 ? 1 : 0);
}

}  // namespace

// Finds the least and greatest count above 0 in one pass. Counts of 0, 4, 2 and 9 give 2 and 9;
// with nothing but zeros both ends stay 0, which HasTours reports as no tours.
THeatScale::THeatScale(const TEndCounts& ACounts)
{
    for (const TExactCount tours : ACounts.Tours) {
        if (tours == 0)
            continue;
        // A least count of 0 means that none was met yet. This works because zero counts are
        // skipped above; otherwise std::min would hold the least at 0.
        FLeast = FLeast == 0 ? tours : std::min(FLeast, tours);
        FMost = std::max(FMost, tours);
    }
}

THeatScale::THeatScale(TExactCount ALeast, TExactCount AMost)
    : FLeast(ALeast)
    , FMost(AMost)
{
}

// Places a count between the logarithms of the two ends: on a scale from 10 to 100,000 a count of
// 1,000 is at (3 - 1) / (5 - 1) = 0.5. When the ends differ the least must be above 0, as the
// logarithm of 0 is not finite.
double THeatScale::Heat(TExactCount ATours) const
{
    // Equal ends would make the division below 0 by 0. The test also catches the scale without
    // tours, whose ends are both 0.
    if (FLeast == FMost)
        return 1.0;
    const double least = std::log(static_cast<double>(FLeast));
    const double most = std::log(static_cast<double>(FMost));
    // A count of 0 is taken as 1 to keep its logarithm finite; the clamp then gives it the heat of
    // the least count.
    const double tours = std::log(static_cast<double>(std::max<TExactCount>(ATours, 1)));
    return std::clamp((tours - least) / (most - least), 0.0, 1.0);
}

QColor THeatScale::RampColour(double AHeat)
{
    // Eight steps lie between the nine colours: a heat of 0.4 is at 3.2, so the result is a fifth
    // of the way from Ramp[3] to Ramp[4], with red 247 - 25 * 0.2 = 242.
    const double at = std::clamp(AHeat, 0.0, 1.0) * static_cast<double>(Ramp.size() - 1);
    // At heat 1 the position is 8, and Ramp[low + 1] would lie past the end. Held at 7, low leaves
    // a part of 1, which gives exactly the last colour.
    const std::size_t low = std::min(static_cast<std::size_t>(at), Ramp.size() - 2);
    const double part = at - static_cast<double>(low);
    const QColor& a = Ramp[low];
    const QColor& b = Ramp[low + 1];
    const auto mix = [part](int AFrom, int ATo) { return static_cast<int>(std::lround(AFrom + (ATo - AFrom) * part)); };
    return {mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())};
}

// The start square is tested first, so it keeps its neutral colour whatever count is stored for
// it. Each call for a square with tours scans all the counts to build its scale; a caller that
// colours many squares pays for that scan each time.
QColor CountColour(const TEndCounts& ACounts, TPoint ASquare)
{
    if (ASquare == ACounts.Start)
        return StartSquareColour;
    const TExactCount tours = ACounts.At(ASquare);
    return tours == 0 ? NoTourColour : THeatScale(ACounts).Colour(tours);
}

QColor TextColourOn(const QColor& ABackground)
{
    // The relative luminance of sRGB, and the one of black and white whose
    // contrast with it is the greater: never below 4.5 to 1.
    const auto linear = [](int AChannel) {
        const double c = AChannel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Grey 70, the start square's colour, has a luminance of about 0.061: white on it has a
    // contrast of 1.05 / 0.111, about 9.4, and black about 2.2, so white is taken.
    const double luminance =
        0.2126 * linear(ABackground.red()) + 0.7152 * linear(ABackground.green()) + 0.0722 * linear(ABackground.blue());
    const double onWhite = 1.05 / (luminance + 0.05);
    const double onBlack = (luminance + 0.05) / 0.05;
    return onWhite > onBlack ? QColor(Qt::white) : QColor(Qt::black);
}

QString GroupedCount(TExactCount ATours)
{
    const std::string digits = ExactCountText(ATours);
    QString text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in "12345" that is at index 2. Without i > 0, "123456" would begin with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += QLatin1Char(',');
        text += QLatin1Char(digits[i]);
    }
    return text;
}

QString ShortCount(TExactCount ATours)
{
    if (ATours < 10000)
        return GroupedCount(ATours);
    // Thousands and millions to three figures; beyond, a power of ten.
    const double tours = static_cast<double>(ATours);
    // The bound is 999.5 and not 1000, since 999,600 would round to "1000k"; it goes on to the
    // millions and reads "1.00M". In the same way 999.7 million goes on to the power of ten and
    // reads "1.0e9".
    if (tours / 1e3 < 999.5)
        return ThreeFigures(tours / 1e3) + QLatin1Char('k');
    if (tours / 1e6 < 999.5)
        return ThreeFigures(tours / 1e6) + QLatin1Char('M');
    char text[32];
    std::snprintf(text, sizeof text, "%.1e", tours);
    const QString written = QString::fromLatin1(text);
    const qsizetype e = written.indexOf(QLatin1Char('e'));
    // Reading the exponent as a number drops its plus sign and leading zeros: "6.1e+10" becomes
    // "6.1e10", and "1.0e+09" becomes "1.0e9".
    return written.left(e + 1) + QString::number(written.mid(e + 1).toInt());
}

// The cases run from the most special to the plainest, and the order matters: a square off the
// board must leave before At is asked for its count, and the start square before its count could
// be told as tours.
QString CountTip(const TEndCounts& ACounts, TPoint ASquare)
{
    if (!OnBoard(ACounts, ASquare))
        return {};
    const QString square = Name(ASquare);
    const QString start = Name(ACounts.Start);
    if (ASquare == ACounts.Start)
        return square + QStringLiteral(": the start square");
    const TExactCount tours = ACounts.At(ASquare);
    if (tours > 0)
        return QStringLiteral("%1: %2 %3 from %4")
            .arg(square, GroupedCount(tours), tours == 1 ? QStringLiteral("tour") : QStringLiteral("tours"), start);
    // Only a count of 0 gets here. The reason is given when colours alone forbid the tour, in
    // words that follow the number of squares: "same colour" on 6 x 6 with its 36, "colour rule"
    // on 5 x 5 with its 25.
    if (!ColoursAllowTour(ACounts.Columns, ACounts.Rows, ACounts.Start, ASquare))
        return QStringLiteral("%1: no tour from %2 (%3)")
            .arg(square, start,
                 ACounts.Columns * ACounts.Rows % 2 == 0 ? QStringLiteral("same colour")
                                                         : QStringLiteral("colour rule"));
    return QStringLiteral("%1: no tour from %2").arg(square, start);
}

// Draws a ring with a radius of a quarter of the shorter side. In a legend swatch of 12 pixels the
// radius is 3 and the line is held at 1 pixel; in the map's 47 x 36 area it is 9 with a line of
// about 2.6. Saving and restoring the painter keeps the antialiasing from the caller's later
// drawing.
void PaintStartMark(QPainter& APainter, const QRect& ACell)
{
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(ACell.width(), ACell.height());
    APainter.setPen(QPen(Qt::white, std::max(1.0, side / 14)));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(QRectF(ACell).center(), side / 4, side / 4);
    APainter.restore();
}

// Stacks the heading, the bar at 18, its figures at 33 and the swatches at 50 pixels below the top
// of ARect. The height of ARect is not read, so these offsets and CountLegendHeight have to change
// together.
void PaintCountLegend(QPainter& APainter, const TEndCounts& ACounts, const QRect& ARect)
{
    const THeatScale scale(ACounts);
    APainter.save();
    APainter.setFont(MapFont(11));
    APainter.setPen(Qt::black);
    const int left = ARect.left();
    const int width = ARect.width();
    APainter.drawText(QRect(left, ARect.top(), width, 16), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("Tours to each end square, on a logarithmic scale"));

    const QRect bar(left, ARect.top() + 18, width, 14);
    if (scale.HasTours()) {
        // The ramp from the least count to the most, with its stops as the cells take them.
        QLinearGradient ramp(bar.topLeft(), bar.topRight());
        for (std::size_t i = 0; i < Ramp.size(); ++i)
            ramp.setColorAt(static_cast<double>(i) / static_cast<double>(Ramp.size() - 1), Ramp[i]);
        APainter.fillRect(bar, ramp);
        APainter.setPen(LineColour);
        // A rectangle drawn with a one pixel pen covers one pixel more than its width and height,
        // so it is made smaller by one to keep the outline on the bar.
        APainter.drawRect(bar.adjusted(0, 0, -1, -1));
        APainter.setPen(Qt::black);
        const QRect figures(left, bar.bottom() + 2, width, 14);
        APainter.drawText(figures, Qt::AlignLeft | Qt::AlignTop, ShortCount(scale.Least()));
        APainter.drawText(figures, Qt::AlignRight | Qt::AlignTop, ShortCount(scale.Most()));
    } else {
        APainter.drawText(bar, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No end square has a tour"));
    }

    const int swatchTop = ARect.top() + 50;
    const QRect noTour(left, swatchTop, Swatch, Swatch);
    const QString noTourText = QStringLiteral("No tour");
    // Measured with the painter's own font, so the legend's font has to be set before this. The
    // second swatch is placed after the measured text and cannot run into it.
    const int noTourWidth = QFontMetrics(APainter.font()).horizontalAdvance(noTourText);
    const QRect start(noTour.right() + 1 + SwatchGap + noTourWidth + 3 * SwatchGap, swatchTop, Swatch, Swatch);
    for (const auto& [swatch, colour, text] :
         {std::tuple{noTour, NoTourColour, noTourText},
          std::tuple{start, StartSquareColour, QStringLiteral("The start square, ") + Name(ACounts.Start)}}) {
        APainter.fillRect(swatch, colour);
        APainter.setPen(LineColour);
        APainter.drawRect(swatch.adjusted(0, 0, -1, -1));
        APainter.setPen(Qt::black);
        APainter.drawText(QRect(swatch.right() + 1 + SwatchGap, swatchTop - 1, ARect.right() - swatch.right(), 16),
                          Qt::AlignLeft | Qt::AlignTop, text);
    }
    // The ring comes after the loop, as the swatch's fill would cover it.
    PaintStartMark(APainter, start);
    APainter.restore();
}

// Lays out title, board and legend from top to bottom. For 5 x 5 the title takes 44 pixels, the
// board is 5 * 48 - 1 = 239 square with its top at 56, and the legend starts at 311; the map is
// 387 high, and 304 wide unless the title needs more than the legend's 280.
TCountMap::TCountMap(TEndCounts ACounts)
    : FCounts(std::move(ACounts))
{
    const std::vector<QString> title = TitleLines();
    const int titleHeight = MapTitleHeight(title);
    const int titleWidth = MapTitleWidth(title);
    FBoard = QRect(MapMargin, MapMargin + titleHeight, FCounts.Columns * Pitch - 1, FCounts.Rows * Pitch - 1);
    const int width = std::max({FBoard.width(), CountLegendWidth, titleWidth});
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first row
    // below it, here and for the size.
    FLegend = QRect(MapMargin, FBoard.bottom() + 1 + LegendGap, width, CountLegendHeight);
    FSize = QSize(2 * MapMargin + width, FLegend.bottom() + 1 + MapMargin);
}

std::vector<QString> TCountMap::TitleLines() const
{
    const QString board = QStringLiteral("%1 x %2").arg(FCounts.Columns).arg(FCounts.Rows);
    const TExactCount total = FCounts.Total();
    return {QStringLiteral("Tours from %1 on the %2 board").arg(Name(FCounts.Start), board),
            total == 0   ? QStringLiteral("No tour at all")
            : total == 1 ? QStringLiteral("1 tour in all")
                         : GroupedCount(total) + QStringLiteral(" tours in all")};
}

QRect TCountMap::CellRect(TPoint ASquare) const
{
    if (!OnBoard(FCounts, ASquare))
        return {};
    // Row 0 (rank 1) at the top, as the board shows it.
    return {FBoard.left() + ASquare.X * Pitch, FBoard.top() + ASquare.Y * Pitch, CellSide, CellSide};
}

// Cells are found by whole steps of Pitch, so the white line after a cell counts as part of it: an
// offset of 47.5 is still column 0. The start square is returned like any other.
std::optional<TPoint> TCountMap::EndAt(const QPointF& APoint) const
{
    if (!QRectF(FBoard).contains(APoint))
        return std::nullopt;
    const int col = std::clamp(static_cast<int>((APoint.x() - FBoard.left()) / Pitch), 0, FCounts.Columns - 1);
    const int row = std::clamp(static_cast<int>((APoint.y() - FBoard.top()) / Pitch), 0, FCounts.Rows - 1);
    return TPoint{col, row};
}

void TCountMap::Paint(QPainter& APainter) const
{
    APainter.save();
    APainter.fillRect(QRect(QPoint(0, 0), FSize), Qt::white);

    PaintMapTitle(APainter, TitleLines(), FSize.width());

    const QFont nameFont = MapFont(NameHeight);
    const QFont figureFont = MapFont(FigureHeight, true);
    for (int row = 0; row < FCounts.Rows; ++row)
        for (int col = 0; col < FCounts.Columns; ++col) {
            const TPoint square{col, row};
            const QRect cell = CellRect(square);
            const TExactCount tours = FCounts.At(square);
            const bool start = square == FCounts.Start;
            const QColor colour = CountColour(FCounts, square);
            APainter.fillRect(cell, colour);
            APainter.setPen(TextColourOn(colour));
            APainter.setFont(nameFont);
            APainter.drawText(cell.adjusted(3, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop, Name(square));
            if (start) {
                // The ring is centred in the part of the cell below the name, so that the two do
                // not overlap.
                PaintStartMark(APainter, cell.adjusted(0, NameHeight, 0, 0));
                continue;
            }
            // A square that the colour rule rules out shows no figure; one that
            // could have had a tour shows its 0.
            if (tours == 0 && !ColoursAllowTour(FCounts.Columns, FCounts.Rows, FCounts.Start, square))
                continue;
            APainter.setFont(figureFont);
            APainter.drawText(cell.adjusted(0, NameHeight + 2, 0, -2), Qt::AlignCenter, ShortCount(tours));
        }
    APainter.setPen(LineColour);
    APainter.setBrush(Qt::NoBrush);
    // The frame runs one pixel outside the board on all four sides, so it covers no cell.
    APainter.drawRect(FBoard.adjusted(-1, -1, 0, 0));

    PaintCountLegend(APainter, FCounts, FLegend);
    APainter.restore();
}
